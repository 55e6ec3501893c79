/*
 * Builds the property tables of the node kinds and supplies the chained calls in which their rows
 * are written. A starting word such as Real makes a row through MakeRecord, the CRow calls change
 * it and hand it back, and the finished row converts to a plain record. CPropertyTable then files
 * the records by index and keeps their written order for display.
 */
#include "model/graph/PropertyRecord.h"

#include <cfloat>
#include <stdexcept>

CPropertyTable::CPropertyTable(std::span<const SPropertyRecord> aRows, std::vector<std::string> vSeedNames,
                               int nSeedPosition)
    : m_vRecords(aRows.size()), m_vSeedNames(std::move(vSeedNames)), m_nSeedPosition(nSeedPosition),
      m_cDefaultLayout(aRows.size())
{
    for (const SPropertyRecord& sRow : aRows)
    {
        // An empty name marks a slot as still free, so every row needs a name. With n rows,
        // indices within 0 .. n - 1 and no repeats, no slot can stay unfilled.
        if (sRow.m_nIndex < 0 || sRow.m_nIndex >= std::ssize(aRows) || !m_vRecords[sRow.m_nIndex].m_strName.empty())
            throw std::logic_error("The index of property '" + sRow.m_strName + "' is taken or outside its table");
        m_vRecords[sRow.m_nIndex] = sRow;
        // Rows written with the indices 2, 0, 1 are filed as 0, 1, 2, while the display order
        // stays 2, 0, 1.
        m_vOrder.push_back(sRow.m_nIndex);
    }
}

namespace Records
{
namespace
{
constexpr double c_dNodeSeedSpread = 15000.0;
// 2^31 is a power of two, so the cast to float in Max keeps it exact.
constexpr double c_dLargestNodeSeed = 2147483648.0;

SPropertyRecord MakeRecord(SNumber sIndex, const char* pszName, RylPropertyType eType)
{
    SPropertyRecord sRecord;
    sRecord.m_nIndex = sIndex.m_nValue;
    sRecord.m_strName = pszName;
    sRecord.m_eType = eType;
    sRecord.m_vDefault = RylVariant(eType);
    // The struct itself starts with the range 0 to 1 and with variance on, so both must be
    // overwritten here.
    sRecord.m_fMin = -FLT_MAX;
    sRecord.m_fMax = FLT_MAX;
    sRecord.m_bHasVariance = false;
    return sRecord;
}

SPropertyRecord MakeMaterialList(SNumber sIndex, const char* pszName)
{
    SPropertyRecord sRecord = Material(sIndex, pszName);
    sRecord.m_bMaterialGroup = true;
    return sRecord;
}
} // namespace

// Converts the number to the row's type: 1 becomes true in a Flag, and 2.7 becomes 2 in an
// Integer, because the cast drops the fraction.
CRow& CRow::Value(double dValue)
{
    if (m_sRecord.m_eType == RylPropertyType::Boolean)
        m_sRecord.m_vDefault = dValue != 0.0;
    else if (m_sRecord.m_eType == RylPropertyType::Integer)
        m_sRecord.m_vDefault = static_cast<int>(dValue);
    else
        m_sRecord.m_vDefault = dValue;
    return *this;
}

// Even Variance(0) turns the variance on; a row stays without it only if this call is left out.
CRow& CRow::Variance(double dVariance)
{
    m_sRecord.m_vDefaultVariance = dVariance;
    return Set(&SPropertyRecord::m_bHasVariance);
}

CRow& CRow::Min(double dMin)
{
    m_sRecord.m_fMin = static_cast<float>(dMin);
    return *this;
}

CRow& CRow::Max(double dMax)
{
    m_sRecord.m_fMax = static_cast<float>(dMax);
    return *this;
}

CRow& CRow::Seed(SNumber sSeed)
{
    m_sRecord.m_nSeedIndex = sSeed.m_nValue;
    return *this;
}

CRow& CRow::Parent(SNumber sPreset)
{
    m_sRecord.m_nParentPreset = sPreset.m_nValue;
    return Set(&SPropertyRecord::m_bParentCurve);
}

// The second flag keeps IsCurve() true for a row that now has neither a parent curve nor a
// profile.
CRow& CRow::NoParent()
{
    return Set(&SPropertyRecord::m_bParentCurve, false).Set(&SPropertyRecord::m_bCurveRecord);
}

CRow& CRow::Profile(SNumber sPreset)
{
    m_sRecord.m_nProfilePreset = sPreset.m_nValue;
    return Set(&SPropertyRecord::m_bProfileCurve);
}

CRow& CRow::Cascade(double dCascade)
{
    m_sRecord.m_fParentCascade = static_cast<float>(dCascade);
    return *this;
}

CRow& CRow::ParentLevel(int nLevel)
{
    m_sRecord.m_nParentLevel = nLevel;
    return *this;
}

CRow& CRow::DropTarget(SNumber sDisplacementRecord)
{
    m_sRecord.m_nDropTargetIndex = sDisplacementRecord.m_nValue;
    return *this;
}

CRow& CRow::Set(bool SPropertyRecord::*pFlag, bool bValue)
{
    m_sRecord.*pFlag = bValue;
    return *this;
}

CRow Flag(SNumber sIndex, const char* pszName)
{
    return CRow(MakeRecord(sIndex, pszName, RylPropertyType::Boolean));
}

CRow Integer(SNumber sIndex, const char* pszName)
{
    return CRow(MakeRecord(sIndex, pszName, RylPropertyType::Integer));
}

CRow Real(SNumber sIndex, const char* pszName)
{
    return CRow(MakeRecord(sIndex, pszName, RylPropertyType::Real));
}

CRow Text(SNumber sIndex, const char* pszName)
{
    return CRow(MakeRecord(sIndex, pszName, RylPropertyType::String));
}

CRow Filename(SNumber sIndex, const char* pszName)
{
    return CRow(MakeRecord(sIndex, pszName, RylPropertyType::Filename));
}

CRow Choice(SNumber sIndex, const char* pszName, std::vector<std::string> vChoices)
{
    SPropertyRecord sRecord = Integer(sIndex, pszName);
    sRecord.m_vChoiceNames = std::move(vChoices);
    return CRow(std::move(sRecord));
}

CRow Curve(SNumber sIndex, const char* pszName)
{
    // The chain yields a reference to a temporary row, which the return by value copies before the
    // temporary ends. A later Parent() in the table replaces this preset.
    return Real(sIndex, pszName).Parent(ECurvePreset::Max);
}

CRow IntegerCurve(SNumber sIndex, const char* pszName)
{
    return Integer(sIndex, pszName).Parent(ECurvePreset::Max);
}

CRow ProfileCurve(SNumber sIndex, const char* pszName, SNumber sPreset)
{
    return Real(sIndex, pszName).Value(1).HideValue().Profile(sPreset);
}

// Value and Variance are equal, so taking the whole variance off still leaves 0, the lower bound.
// The row has no seed index until the table adds Seed().
CRow NodeSeed(SNumber sIndex, const char* pszName)
{
    return IntegerCurve(sIndex, pszName)
        .Value(c_dNodeSeedSpread)
        .Variance(c_dNodeSeedSpread)
        .Range(0, c_dLargestNodeSeed);
}

CRow Material(SNumber sIndex, const char* pszName)
{
    SPropertyRecord sRecord = Integer(sIndex, pszName);
    sRecord.m_bMaterialChoice = true;
    return CRow(std::move(sRecord));
}

CRow Displacement(SNumber sIndex, const char* pszName)
{
    SPropertyRecord sRecord = Integer(sIndex, pszName);
    sRecord.m_bDisplacementChoice = true;
    return CRow(std::move(sRecord));
}

CRow MaterialList(SNumber sIndex, const char* pszName)
{
    return CRow(MakeMaterialList(sIndex, pszName));
}

CRow MeshList(SNumber sIndex, const char* pszName)
{
    // Starting from the material list gives the row the material choice and group flags as well as
    // the geometry column.
    SPropertyRecord sRecord = MakeMaterialList(sIndex, pszName);
    sRecord.m_bGeometryColumn = true;
    return CRow(std::move(sRecord));
}

} // namespace Records
