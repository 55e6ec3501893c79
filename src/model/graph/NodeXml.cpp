// The part of a node that its properties do not carry. Only a node that its generator no longer places stores its
// place: the others get theirs back from their generator.
#include "framework/xml/RylXMLInterface.h"
#include "model/graph/HandDrawnData.h"
#include "model/graph/Node.h"

#include <algorithm>

namespace
{
// A count may exceed its block, and the rest then reads as zeros; but a damaged count must not exhaust the memory.
constexpr size_t c_uiMaxUnbackedCount = 4096;

template <typename T>
void WriteArray(RylXMLInterface& xml, const std::string& strName, const std::vector<T>& v)
{
    xml.WriteInt("Num" + strName, static_cast<int>(v.size()));
    if (!v.empty())
        xml.WriteBinary(strName, v.data(), v.size() * sizeof(T));
}

template <typename T>
std::vector<T> ReadArray(const RylXMLInterface& xml, const std::string& strName)
{
    const size_t uiWanted = std::max(xml.ReadInt("Num" + strName, 0), 0);
    const size_t uiStored = xml.GetBinarySize(strName) / sizeof(T);
    std::vector<T> v(uiWanted <= std::max(uiStored, c_uiMaxUnbackedCount) ? uiWanted : uiStored);
    if (!v.empty())
        xml.ReadBinary(strName, v.data(), v.size() * sizeof(T));
    return v;
}
} // namespace

void CNode::WriteXml(RylXMLInterface& xml)
{
    if (HasProperties())
        xml.WriteBool("HasProperties", true);
    xml.WriteBool("m_bHasSkin", m_bHasSkin);
    xml.WriteBool("m_bValidPosition", m_bValidPosition);
    xml.WriteBool("m_bDeleted", m_bDeleted);
    xml.WriteBool("m_bEdited", m_bEdited);
    xml.WriteBool("m_bCulled", m_bCulled);
    // A node that no compute reaches after a load, as below a hidden node, keeps the number of its place.
    xml.WriteInt("m_uiSeedId", static_cast<int>(m_uiSeedId));
    if (m_pHandDrawn)
    {
        const auto handDrawn = CXmlScope::Add(xml, "HandDrawn");
        WriteHandDrawn(xml);
    }
    else if (HoldsItsPlace())
    {
        const auto placement = CXmlScope::Add(xml, "Placement");
        WritePlacement(xml);
    }
}

void CNode::ReadXml(RylXMLInterface& xml)
{
    // The properties are read next. An undo step may come from before the node had any, and then leaves them neutral.
    const bool bHadProperties = HasProperties();
    if (bHadProperties || xml.ReadBool("HasProperties", false))
        InitializeNodeEdits();
    if (bHadProperties)
    {
        OnSizeScalarChanged();
        SetChildrenDirty();
    }

    m_bHasSkin = xml.ReadBool("m_bHasSkin", m_bHasSkin);
    m_bValidPosition = xml.ReadBool("m_bValidPosition", m_bValidPosition);
    m_bDeleted = xml.ReadBool("m_bDeleted", m_bDeleted);
    m_bEdited = xml.ReadBool("m_bEdited", m_bEdited);
    m_bCulled = xml.ReadBool("m_bCulled", m_bCulled);
    m_uiSeedId = static_cast<uint32_t>(xml.ReadInt("m_uiSeedId", static_cast<int>(m_uiSeedId)));

    if (const auto handDrawn = CXmlScope::Enter(xml, "HandDrawn"))
    {
        ReadHandDrawn(xml);
        return;
    }
    if (m_pHandDrawn)
    {
        ClearHandDrawn();
        // Its generator places it again, which it had left to the drawing.
        if (CNode* pParent = GetParentNode())
            pParent->SetChildrenDirty();
    }
    if (const auto placement = CXmlScope::Enter(xml, "Placement"))
        ReadPlacement(xml);
}

void CNode::WriteHandDrawn(RylXMLInterface& xml) const
{
    const SHandDrawnData& data = *m_pHandDrawn;
    WriteArray(xml, "HandDrawnPoints", data.m_vHandDrawnPoints);
    WriteArray(xml, "ControlPoints", data.m_vControlPoints);
    WriteArray(xml, "TransformedControlPoints", data.m_vTransformedControlPoints);
    WriteArray(xml, "ControlPointOffsets", data.m_vControlPointOffsets);
    WriteArray(xml, "ControlPointStyles", data.m_vControlPointStyles);
    xml.WriteBinary("m_vecStartPos", &data.m_vecStartPos, sizeof(data.m_vecStartPos));
    xml.WriteBinary("m_matStart", data.m_matStart.m, sizeof(data.m_matStart.m));
    xml.WriteBinary("m_matStartInverse", data.m_matStartInverse.m, sizeof(data.m_matStartInverse.m));
    xml.WriteFloat("m_fStartSizeScalar", data.m_fStartSizeScalar);
    xml.WriteFloat("m_fControlPointScalar", data.m_fControlPointScalar);
    // Without it a converted branch, and all that grows on it, would come back rolled.
    if (data.m_bAnchorSet)
        xml.WriteBinary("m_vecAnchorDirection", &data.m_sAnchor.m_vecDirection, sizeof(RylVector3));

    WritePlacement(xml);
}

void CNode::WritePlacement(RylXMLInterface& xml) const
{
    xml.WriteFloat("m_fAbsoluteStartPercent", m_fAbsoluteStartPercent);
    xml.WriteFloat("m_fRelativeStartPercent", m_fRelativeStartPercent);
    xml.WriteFloat("m_fAngleStartPercent", m_fAngleStartPercent);
    xml.WriteInt("m_uiSeedId", static_cast<int>(m_uiSeedId));
    xml.WriteFloat("m_fLocalSizeScalar", m_fLocalSizeScalar);
    xml.WriteFloat("m_fSink", m_fSink);
    xml.WriteFloat("m_fInheritedSizeScalar", m_fInheritedSizeScalar);
}

void CNode::ReadHandDrawn(RylXMLInterface& xml)
{
    if (!m_pHandDrawn)
        m_pHandDrawn = std::make_unique<SHandDrawnData>();
    SHandDrawnData& data = *m_pHandDrawn;

    data.m_vHandDrawnPoints = ReadArray<RylVector3>(xml, "HandDrawnPoints");
    data.m_vControlPoints = ReadArray<RylVector3>(xml, "ControlPoints");
    data.m_vTransformedControlPoints = ReadArray<RylVector3>(xml, "TransformedControlPoints");
    data.m_vControlPointOffsets = ReadArray<RylVector3>(xml, "ControlPointOffsets");
    data.m_vControlPointStyles = ReadArray<int>(xml, "ControlPointStyles");
    data.m_vDeletionMarks.clear();
    // A path has 3k + 1 points.
    if (const size_t uiCount = data.m_vTransformedControlPoints.size())
        data.m_vTransformedControlPoints.resize(uiCount - (uiCount - 1) % 3);
    data.FitOffsetsAndStyles();

    xml.ReadBinary("m_vecStartPos", &data.m_vecStartPos, sizeof(data.m_vecStartPos));
    xml.ReadBinary("m_matStart", data.m_matStart.m, sizeof(data.m_matStart.m));
    xml.ReadBinary("m_matStartInverse", data.m_matStartInverse.m, sizeof(data.m_matStartInverse.m));
    data.m_fStartSizeScalar = xml.ReadFloat("m_fStartSizeScalar", data.m_fStartSizeScalar);
    data.m_fControlPointScalar = xml.ReadFloat("m_fControlPointScalar", data.m_fControlPointScalar);
    data.m_bAnchorSet = xml.ReadBinary("m_vecAnchorDirection", &data.m_sAnchor.m_vecDirection, sizeof(RylVector3));
    ReadPlacement(xml);

    // The objects that the user drags are made anew from what was read.
    RemoveControlPoints(true);
}

void CNode::ReadPlacement(const RylXMLInterface& xml)
{
    m_fAbsoluteStartPercent = xml.ReadFloat("m_fAbsoluteStartPercent", 0.0f);
    m_fRelativeStartPercent = xml.ReadFloat("m_fRelativeStartPercent", 0.0f);
    m_fAngleStartPercent = xml.ReadFloat("m_fAngleStartPercent", 0.0f);
    m_uiSeedId = static_cast<uint32_t>(xml.ReadInt("m_uiSeedId", 0));
    m_fLocalSizeScalar = xml.ReadFloat("m_fLocalSizeScalar", 1.0f);
    m_fSink = xml.ReadFloat("m_fSink", 0.0f);
    m_fInheritedSizeScalar = xml.ReadFloat("m_fInheritedSizeScalar", 1.0f);
    m_bValuesStale = true;
}
