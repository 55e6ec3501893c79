/*
 * Keeps a growing table of properties, in which each instance is a row and each name pattern a
 * column. The constructor checks the patterns and sets up the columns; AddInstance then creates
 * one element per column in the container, and RemoveInstance deletes a row and renumbers those
 * behind it. Rows are complete and their numbers match the element names, which the lookups and
 * renaming rely on. Defaults and choices are stored with the columns, from where CreateElement
 * applies them to new elements.
 */
#include "framework/properties/RylMultiProperty.h"

#include "framework/app/Messages.h"
#include "framework/object/RylPropertyContainer.h"
#include "framework/properties/SplineProperty.h"

#include <algorithm>
#include <string_view>

namespace
{
constexpr std::string_view c_strNumberMark = "%d";

enum class EPattern
{
    Invalid,
    Flat,   // ":Masks %d"
    Grouped // ":%d:Material"
};

EPattern ClassifyPattern(const std::string& strPattern)
{
    const size_t uiNumber = strPattern.find(c_strNumberMark);
    // Starts at 1 to skip a leading colon. In ":Masks %d" no other colon follows, so it is Flat;
    // in ":%d:Material" the mark is at 1 and the colon at 3, so it is Grouped; in ":A:%d" the
    // colon at 2 comes before the mark, so it is Invalid.
    const size_t uiColon = strPattern.find(':', 1);
    if (uiNumber == std::string::npos || uiColon < uiNumber)
        return EPattern::Invalid;
    return uiColon == std::string::npos ? EPattern::Flat : EPattern::Grouped;
}

// A weight that can vary along the parent, and starts out not to.
RylProperty* AddCurveElement(RylPropertyContainer& cContainer, const std::string& strName, bool bSaved)
{
    CSplineProperty* pCurve = cContainer.AddSplineProperty(strName);
    if (pCurve)
    {
        pCurve->SetSaved(bSaved);
        pCurve->SetDeclaredAsCurve();
        pCurve->SetFlag(ESplineFlag::HasParentCurve);
        pCurve->SetParentPreset(ECurvePreset::Max);
    }
    return pCurve;
}
} // namespace

RylMultiProperty::RylMultiProperty(const std::string& strName, RylPropertyContainer* pContainer,
                                   const std::vector<std::string>& vPatterns,
                                   const std::vector<RylPropertyType>& vTypes, bool bSaved)
    : RylProperty(strName, pContainer, RylPropertyType::Integer, bSaved)
{
    const bool bGrouped = std::ranges::all_of(
        vPatterns, [](const std::string& strPattern) { return ClassifyPattern(strPattern) == EPattern::Grouped; });
    const bool bFlat = vPatterns.size() == 1 && ClassifyPattern(vPatterns[0]) == EPattern::Flat;
    // The test for an empty list is needed because all_of is true for one. Flat and grouped
    // patterns cannot be mixed, and a flat one must stand alone. On failure no columns are added.
    if (vPatterns.empty() || vPatterns.size() != vTypes.size() || !(bGrouped || bFlat))
    {
        Printf("<error>Multiproperty [%s] in container [%s] is invalid\n", strName,
               pContainer ? pContainer->GetName().c_str() : "(no container)");
        return;
    }

    for (size_t i = 0; i < vPatterns.size(); ++i)
        m_vColumns.push_back({vPatterns[i], vTypes[i], {}, {}});
}

RylProperty* RylMultiProperty::AddInstance()
{
    if (!IsValid() || !GetContainer())
        return nullptr;

    std::vector<RylProperty*> vRow;
    for (const SColumn& sColumn : m_vColumns)
    {
        // The new row is not stored yet, so the instance count is its index.
        if (RylProperty* pElement = CreateElement(sColumn, GetInstanceCount()))
            vRow.push_back(pElement);
    }

    RylProperty* pFirst = nullptr;
    // A row is kept only when each column got its element, since other methods index rows by
    // column without a check. Otherwise the elements already made are deleted again and null is
    // returned.
    if (vRow.size() == m_vColumns.size())
        pFirst = m_vInstances.emplace_back(std::move(vRow)).front();
    else
        DeleteElements(vRow);
    NotifyStructureChanged();
    return pFirst;
}

void RylMultiProperty::RemoveInstance(int nInstance)
{
    if (!IsValid() || !GetContainer())
        return;

    // With no instances this gives -1, and nothing is removed.
    if (nInstance == c_nLastInstance)
        nInstance = GetInstanceCount() - 1;
    if (nInstance >= 0 && nInstance < GetInstanceCount())
    {
        // The row leaves the table before its elements are deleted, so that the table holds no
        // pointers to deleted properties.
        const std::vector<RylProperty*> vRow = std::move(m_vInstances[nInstance]);
        m_vInstances.erase(m_vInstances.begin() + nInstance);
        DeleteElements(vRow);

        // Goes upwards, so that each row takes names just given up: when row 1 of four is removed,
        // row 2 becomes 1, then row 3 becomes 2.
        for (int nRow = nInstance; nRow < GetInstanceCount(); ++nRow)
        {
            for (int nColumn = 0; nColumn < GetColumnCount(); ++nColumn)
                m_vInstances[nRow][nColumn]->SetName(MakeElementName(m_vColumns[nColumn], nRow));
        }
    }
    NotifyStructureChanged();
}

RylProperty* RylMultiProperty::GetElement(int nInstance, int nColumn) const
{
    const std::vector<RylProperty*>& vRow = GetInstance(nInstance);
    return nColumn >= 0 && nColumn < std::ssize(vRow) ? vRow[nColumn] : nullptr;
}

RylProperty* RylMultiProperty::GetElementAt(int nFlatIndex) const
{
    // Counts row by row: with three columns, index 7 is instance 2, column 1. A negative index
    // gives a negative row or column and so null.
    return IsValid() ? GetElement(nFlatIndex / GetColumnCount(), nFlatIndex % GetColumnCount()) : nullptr;
}

const std::vector<RylProperty*>& RylMultiProperty::GetInstance(int nInstance) const
{
    // Static because a reference to it is returned.
    static const std::vector<RylProperty*> c_vNoRow;
    return nInstance >= 0 && nInstance < GetInstanceCount() ? m_vInstances[nInstance] : c_vNoRow;
}

std::vector<RylProperty*> RylMultiProperty::GetAllElements() const
{
    std::vector<RylProperty*> vElements;
    for (const std::vector<RylProperty*>& vRow : m_vInstances)
        vElements.insert(vElements.end(), vRow.begin(), vRow.end());
    return vElements;
}

void RylMultiProperty::SetDefaultValues(const std::vector<RylVariant>& vValues)
{
    if (vValues.size() != m_vColumns.size())
    {
        Printf("<error>RylMultiProperty (%s): size of default values does not match size of children.\n",
               GetFullName());
        return;
    }
    // Reaches only elements created later; existing ones keep their values.
    for (size_t i = 0; i < vValues.size(); ++i)
        m_vColumns[i].m_cDefault = vValues[i];
}

void RylMultiProperty::SetColumnEnumeration(int nColumn, std::vector<std::string> vNames, std::vector<int> vValues)
{
    if (nColumn < 0 || nColumn >= GetColumnCount() || m_vColumns[nColumn].m_eType != RylPropertyType::Integer)
    {
        Printf("<error>RylMultiProperty (%s): index %d is out of range or not an int type.\n", GetFullName(), nColumn);
        return;
    }
    // Existing elements come first, because the names and values are moved into the column
    // afterwards, for elements still to be created.
    for (const std::vector<RylProperty*>& vRow : m_vInstances)
        vRow[nColumn]->SetEnumeration(vNames, vValues);
    m_vColumns[nColumn].m_sChoices = {std::move(vNames), std::move(vValues)};
}

void RylMultiProperty::SetEnabled(bool bEnabled)
{
    for (RylProperty* pElement : GetAllElements())
        pElement->SetEnabled(bEnabled);
}

std::string RylMultiProperty::MakeElementName(const SColumn& sColumn, int nInstance) const
{
    std::string strSuffix = sColumn.m_strPattern;
    // Finds a mark in each column, since the constructor refuses patterns without one. For
    // instance 2, ":Masks %d" becomes ":Masks 2" behind this property's name.
    strSuffix.replace(strSuffix.rfind(c_strNumberMark), c_strNumberMark.size(), std::to_string(nInstance));
    return GetName() + strSuffix;
}

RylProperty* RylMultiProperty::CreateElement(const SColumn& sColumn, int nInstance)
{
    const std::string strName = MakeElementName(sColumn, nInstance);
    const bool bCurve = sColumn.m_eType == RylPropertyType::Curve;
    RylProperty* pElement = bCurve ? AddCurveElement(*GetContainer(), strName, IsSaved())
                                   : GetContainer()->AddProperty(strName, sColumn.m_eType, IsSaved());
    if (!pElement)
        return nullptr;

    pElement->SetListed(IsListed());
    pElement->SetInstanceChild(true);
    if (!sColumn.m_sChoices.m_vNames.empty())
        pElement->SetEnumeration(sColumn.m_sChoices.m_vNames, sColumn.m_sChoices.m_vValues);
    // A curve element keeps the Max preset it was created with, even if its column has a default.
    if (!bCurve && sColumn.m_cDefault.GetType() != RylPropertyType::Uninitialized)
        pElement->SetValue(sColumn.m_cDefault);
    return pElement;
}

void RylMultiProperty::DeleteElements(const std::vector<RylProperty*>& vElements)
{
    for (RylProperty* pElement : vElements)
        GetContainer()->DeleteProperty(pElement);
}

// Needs a container, which both callers check for first. They also call this when no row was added
// or removed.
void RylMultiProperty::NotifyStructureChanged()
{
    MarkChanged();
    GetContainer()->NotifyPropertyChanged(EPropertyChange::ValueAndStructure, this);
}
