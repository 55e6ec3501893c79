// Edits of the scene as a whole.

#include "framework/app/RylSysApp.h"
#include "framework/properties/SplineProperty.h"
#include "framework/text/Text.h"
#include "model/TreeModel.h"
#include "model/forces/CollisionObject.h"
#include "model/forces/ForceObject.h"
#include "model/graph/Generator.h"
#include "model/nodes/root/StartNode.h"
#include "model/wind/Fan.h"

#include <cstdio>

namespace
{
// False for a type that has no form as plain text.
bool SetFromText(RylProperty& cProperty, const std::string& strValue)
{
    if (auto* pCurve = dynamic_cast<CSplineProperty*>(&cProperty))
    {
        pCurve->SetCurveValue(static_cast<float>(ParseDouble(strValue)));
        return true;
    }
    if (cProperty.IsMultiProperty())
        return false;

    switch (cProperty.GetType())
    {
    case RylPropertyType::Boolean:
        cProperty.SetBool(strValue == "true");
        return true;
    case RylPropertyType::Integer:
        cProperty.SetInt(ParseInt(strValue));
        return true;
    case RylPropertyType::Real:
        cProperty.SetFloat(ParseDouble(strValue));
        return true;
    case RylPropertyType::String:
    case RylPropertyType::Filename:
        cProperty.SetString(strValue);
        return true;
    default:
        return false;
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
    const auto it = std::ranges::find(m_vGenerators, strGenerator, &CGenerator::GetName);
    RylProperty* pProperty = it == m_vGenerators.end() ? nullptr : (*it)->FindProperty(strProperty);
    if (!pProperty || !SetFromText(*pProperty, strValue))
    {
        std::fprintf(stderr, "<quercoria error> Unable to set property '%s' on generator '%s'.\n", strProperty.c_str(),
                     strGenerator.c_str());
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
