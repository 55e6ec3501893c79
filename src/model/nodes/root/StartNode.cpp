#include "model/nodes/root/StartNode.h"

#include "framework/xml/RylXMLInterface.h"
#include "model/TreeModel.h"
#include "model/graph/Generator.h"
#include "model/graph/NodeGeometryTypes.h"

#include <cmath>

namespace
{
constexpr int c_nMinSegments = 32;
constexpr int c_nMaxSegments = 4096;
constexpr float c_fSegmentsPerUnit = 10.0f;
} // namespace

CStartNode::CStartNode() : CNode(GetStartNodeTable()) {}

SObjectGuid CStartNode::GetClassGuid() const
{
    return {{0x1D80ED0C, 0x48A7BDC0, 0x6D1D8D82, 0xB2D625F3}};
}

SObjectGuid CStartNode::GetKindId() const
{
    return {{0xC61B68C2, 0x46969775, 0x2A203BB7, 0x80AB75ED}};
}

std::unique_ptr<CNode> CStartNode::CreateInstance() const
{
    return std::make_unique<CStartNode>();
}

std::string CStartNode::GetIconFileName(const PropertyList&, const CGenerator&) const
{
    return "generator_tree.tga";
}

// ---- Documents ----

void CStartNode::WriteXml(RylXMLInterface& xml)
{
    CNode::WriteXml(xml);
    xml.WriteFloat("m_fRadius", m_fRadius);

    // For other programs that read documents; the settings themselves travel with the generator.
    xml.WriteBool("LOD_enabled", Edit(ETree::LodEnabled).GetBool());
    xml.WriteFloat("LOD_near", Edit(ETree::LodNear).GetFloat());
    xml.WriteFloat("LOD_far", Edit(ETree::LodFar).GetFloat());
    xml.WriteFloat("LOD_BB_start", Edit(ETree::LodBillboardStart).GetFloat());
    xml.WriteFloat("LOD_BB_end", Edit(ETree::LodBillboardEnd).GetFloat());
    xml.WriteString("UserData1", Edit(ETree::UserData1).GetString());
    xml.WriteString("UserData2", Edit(ETree::UserData2).GetString());
    xml.WriteString("UserData3", Edit(ETree::UserData3).GetString());
    xml.WriteString("UserData4", Edit(ETree::UserData4).GetString());
    xml.WriteString("UserData5", Edit(ETree::UserData5).GetString());
    xml.WriteBool("GeometryEmbedded", Edit(ETree::EmbedGeometry).GetBool());
}

void CStartNode::ReadXml(RylXMLInterface& xml)
{
    CNode::ReadXml(xml);
    m_fRadius = xml.ReadFloat("m_fRadius", 0.0f);
}

// ---- The disc ----

void CStartNode::Compute()
{
    m_bValidPosition = true;
    m_nGrowthStartFrame = 0;
    m_fRadius = GetSizeScalar() * Edit(ETree::Radius).GetFloat();
    BuildShapeSkin();
}

int CStartNode::GetSegmentCount() const
{
    return c_nMinSegments + Clamp(TruncateToInt(m_fRadius * c_fSegmentsPerUnit), 0, c_nMaxSegments - c_nMinSegments);
}

RylVector3 CStartNode::GetDiscPoint(float fRadians, float fDistance) const
{
    return {std::cos(fRadians) * fDistance, std::sin(fRadians) * fDistance, -Edit(ETree::Sink).GetFloat()};
}

// In half turns, within one turn: a roll of any size, even one too large for a turn in radians, gives a direction.
float CStartNode::GetRoll() const
{
    const float fRoll = Edit(ETree::Roll).GetFloat();
    return std::isfinite(fRoll) ? std::remainder(fRoll, 2.0f) : 0.0f;
}

void CStartNode::BuildShapeSkin()
{
    const uint32_t uiSegments = GetSegmentCount();
    const uint32_t uiCentre = uiSegments + 1;
    const float fRollTurns = GetRoll() * 0.5f;

    m_cShapeSkin.Clear();
    m_cShapeSkin.ResizeVertices(uiSegments + 2);
    for (uint32_t i = 0; i <= uiCentre; ++i)
    {
        const float fTurn = static_cast<float>(i) / static_cast<float>(uiSegments) + fRollTurns;
        SSkinVertex& vertex = m_cShapeSkin.Vertices()[i];
        vertex.m_vecPosition = GetDiscPoint(fTurn * c_fTwoPi, i < uiCentre ? m_fRadius : 0.0f);
        vertex.m_fBlendWeight = 1.0f;
    }

    m_cShapeSkin.ResizeIndices(2 * uiSegments + 2);
    const std::span<uint32_t> indices = m_cShapeSkin.Indices();
    for (uint32_t i = 0; i < uiSegments; ++i)
    {
        indices[2 * i] = i;
        indices[2 * i + 1] = i + 1;
    }
    indices[2 * uiSegments] = uiCentre;
    indices[2 * uiSegments + 1] = 0;
}

// Never 0, so that trunks still grow on a disc without radius.
float CStartNode::GetLength() const
{
    return m_fRadius + 0.001f;
}

float CStartNode::GetReferenceLength(const CGenerator& generator) const
{
    return static_cast<float>(PropertyOf(generator.GetKindProperties(), ETree::Radius)->GetFloat());
}

bool CStartNode::PlaceChild(const SPlacementRequest& request, SPlacementSpot& spot) const
{
    const float fRoll = GetRoll();
    const float fTurn = ReduceAngle(request.m_fTurn, 1.0f);
    spot = {};
    spot.m_vecPosition = GetDiscPoint(fTurn * c_fTwoPi + fRoll * c_fPi, request.m_fPercent * m_fRadius);
    spot.m_matFrame.RotateAxisAngle(c_vecUnitZ, fTurn * 360.0f + 90.0f + fRoll * 180.0f);
    spot.m_matStartInverse = spot.m_matFrame;
    return true;
}

// ---- Picking ----

SPlane CStartNode::GetGroundPlane() const
{
    return {c_vecUnitZ, Edit(ETree::Sink).GetFloat()};
}

bool CStartNode::IntersectRay(const SRay& ray, const SSurfaceSearch&, SSurfaceHit& hit) const
{
    RylVector3 vecPoint;
    if (!RayPlaneIntersectPositive(GetGroundPlane(), ray, vecPoint))
        return false;
    hit = {}; // a vertex starts with the frame of the ground
    hit.m_sVertex.m_vecPosition = vecPoint;
    return true;
}

std::optional<SSpinePick> CStartNode::PickSpine(const SSpinePickRequest& request) const
{
    const float fDistance = Distance(request.m_vecPoint, GetDiscPoint(0.0f, 0.0f));
    if (!(GetTreeModel()->m_uiDrawFlags & DRAW_ZONES) || !(fDistance < m_fRadius))
        return std::nullopt;

    RylMatrix3 matDisc = m_matStart;
    matDisc.RotateZ(GetRoll() * 180.0f);
    const RylVector3 vecLocal = request.m_vecPoint * matDisc.Inverted();
    return SSpinePick{.m_fPercent = fDistance / m_fRadius, .m_fTurn = std::atan2(vecLocal.y, vecLocal.x) / c_fTwoPi};
}
