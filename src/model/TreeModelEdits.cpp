// Edits of the scene as a whole.

#include "framework/app/RylSysApp.h"
#include "framework/files/Paths.h"
#include "framework/properties/SplineProperty.h"
#include "framework/text/Format.h"
#include "framework/text/Text.h"
#include "model/TreeModel.h"
#include "model/forces/CollisionObject.h"
#include "model/forces/ForceObject.h"
#include "model/graph/Generator.h"
#include "model/nodes/root/StartNode.h"
#include "model/wind/Fan.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <optional>

namespace
{
enum class ESetResult
{
    Set,
    NoTextForm, // a type that has no form as plain text
    NotAValue,  // text that is not a whole value of the property's type
    NotAChoice, // a whole number that is none of the choices that are all the property can take
};

// A value is read as it stands, white space and all.
bool IsBareText(std::string_view strText)
{
    return !strText.empty() && Trim(strText).size() == strText.size();
}

// The whole text as a finite number; nothing for "12x", "nan", "inf", an overflow or an empty text.
std::optional<double> ReadFiniteNumber(std::string_view strText)
{
    double dValue = 0.0;
    if (!IsBareText(strText) || !ConsumeDouble(strText, dValue) || !strText.empty() || !std::isfinite(dValue))
        return std::nullopt;
    return dValue;
}

// The whole text as a whole number, held to the range that the property bar's spin box keeps to.
std::optional<int> ReadWholeNumber(std::string_view strText)
{
    int64_t nValue = 0;
    if (!IsBareText(strText) || !ConsumeInteger(strText, nValue) || !strText.empty())
        return std::nullopt;
    return static_cast<int>(std::clamp<int64_t>(nValue, -INT_MAX, INT_MAX));
}

// The property's own setters hold a value to its range, as they do for the property bar.
ESetResult SetFromText(RylProperty& cProperty, const std::string& strValue)
{
    if (auto* pCurve = dynamic_cast<CSplineProperty*>(&cProperty))
    {
        const std::optional<double> dValue = ReadFiniteNumber(strValue);
        if (!dValue)
            return ESetResult::NotAValue;
        pCurve->SetCurveValue(static_cast<float>(std::clamp<double>(*dValue, -FLT_MAX, FLT_MAX)));
        return ESetResult::Set;
    }
    if (cProperty.IsMultiProperty())
        return ESetResult::NoTextForm;

    switch (cProperty.GetType())
    {
    case RylPropertyType::Boolean:
        if (strValue != "true" && strValue != "false")
            return ESetResult::NotAValue;
        cProperty.SetBool(strValue == "true");
        return ESetResult::Set;
    case RylPropertyType::Integer:
        if (const std::optional<int> nValue = ReadWholeNumber(strValue))
        {
            if (cProperty.FindNearestChoice(*nValue))
                return ESetResult::NotAChoice;
            cProperty.SetInt(*nValue);
            return ESetResult::Set;
        }
        return ESetResult::NotAValue;
    case RylPropertyType::Real:
        if (const std::optional<double> dValue = ReadFiniteNumber(strValue))
        {
            cProperty.SetFloat(*dValue);
            return ESetResult::Set;
        }
        return ESetResult::NotAValue;
    case RylPropertyType::String:
    case RylPropertyType::Filename:
        cProperty.SetString(strValue);
        return ESetResult::Set;
    default:
        return ESetResult::NoTextForm;
    }
}

const char* DescribeValuesOf(const RylProperty& cProperty)
{
    if (dynamic_cast<const CSplineProperty*>(&cProperty))
        return "a finite number";
    switch (cProperty.GetType())
    {
    case RylPropertyType::Boolean:
        return "true or false";
    case RylPropertyType::Integer:
        return "a whole number";
    default:
        return "a finite number";
    }
}
} // namespace

void CTreeModel::Randomize(int32_t nSeed)
{
    CGenerator::SetSeedSource(static_cast<uint32_t>(nSeed));
    for (CGenerator* pGenerator : m_vGenerators)
        pGenerator->Randomize();
    MarkBatchesForRebuild();
    Invalidate();
    SysApp().RequestRedraw();
}

void CTreeModel::ScaleScene(float fFactor, const std::string& strLabel)
{
    if (!m_pRootNode)
        return;

    CModelOwner& cOwner = GetOwner();
    cOwner.RecordUndo(m_pRootNode, strLabel);
    cOwner.RecordUndo(m_pRootNode->GetGenerator(), strLabel);
    cOwner.RecordUndo(GetFan(), strLabel);
    m_pRootNode->ScaleOffsets(fFactor, strLabel);
    m_pFan->Scale(fFactor);

    for (CForceObject* pForce : m_vForceObjects)
    {
        cOwner.RecordUndo(pForce, strLabel);
        pForce->Scale(fFactor);
    }
    for (CCollisionObject* pObject : m_vCollisionObjects)
    {
        cOwner.RecordUndo(pObject, strLabel);
        pObject->Scale(fFactor);
    }
    DirtyRootNode();
}

bool CTreeModel::SetPropertyByName(const std::string& strGenerator, const std::string& strProperty,
                                   const std::string& strValue)
{
    // Names and values come from the command line, and are shown as a message shows any name.
    const std::string strShownGenerator = ShowInMessage(strGenerator);
    const std::string strShownProperty = ShowInMessage(strProperty);
    const auto it = std::ranges::find(m_vGenerators, strGenerator, &CGenerator::GetName);
    if (it == m_vGenerators.end())
    {
        std::fprintf(stderr, "<quercoria error> Unable to set property '%s': the model has no generator '%s'.\n",
                     strShownProperty.c_str(), strShownGenerator.c_str());
        return false;
    }
    RylProperty* pProperty = (*it)->FindProperty(strProperty);
    if (!pProperty)
    {
        std::fprintf(stderr,
                     "<quercoria error> Unable to set property '%s' on generator '%s': it has no such property.\n",
                     strShownProperty.c_str(), strShownGenerator.c_str());
        return false;
    }
    const ESetResult eResult = SetFromText(*pProperty, strValue);
    if (eResult == ESetResult::NotAValue)
    {
        std::fprintf(stderr, "<quercoria error> Property '%s' on generator '%s' takes %s, not '%s'.\n",
                     strShownProperty.c_str(), strShownGenerator.c_str(), DescribeValuesOf(*pProperty),
                     ShowInMessage(strValue).c_str());
        return false;
    }
    if (eResult == ESetResult::NotAChoice)
    {
        std::vector<std::string> vNames;
        std::vector<int> vValues;
        pProperty->GetEnumeration(vNames, vValues);
        std::string strChoices;
        for (size_t i = 0; i < vValues.size(); ++i)
            strChoices += FormatString("%s%d (%s)", i == 0 ? "" : ", ", vValues[i], ShowInMessage(vNames[i]));
        std::fprintf(stderr, "<quercoria error> Property '%s' on generator '%s' takes one of %s, not '%s'.\n",
                     strShownProperty.c_str(), strShownGenerator.c_str(), ShowInMessage(strChoices).c_str(),
                     ShowInMessage(strValue).c_str());
        return false;
    }
    if (eResult != ESetResult::Set)
    {
        std::fprintf(stderr,
                     "<quercoria error> Unable to set property '%s' on generator '%s': a %s cannot be set from text.\n",
                     strShownProperty.c_str(), strShownGenerator.c_str(),
                     pProperty->IsMultiProperty() ? "list property" : "property of this type");
        return false;
    }

    // Several edits in a row take effect in their order.
    (*it)->RefreshIfDirty();
    return true;
}

void CTreeModel::RefreshAllGenerators()
{
    if (m_pRootNode)
    {
        for (CGenerator* pGenerator : m_vGenerators)
            pGenerator->ResetKindCurves();
        m_pRootNode->ResetKindEdits();
    }
    SysApp().UpdatePropertyBar(/*bRebuild=*/false, /*bImmediate=*/false);
}
