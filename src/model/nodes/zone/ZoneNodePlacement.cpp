// Where a zone sits on its parent, and where its children sit on it.
#include "assets/AssetMesh.h"
#include "model/TreeModel.h"
#include "model/forces/ForceObject.h"
#include "model/graph/Generator.h"
#include "model/nodes/shared/CurveProperty.h"
#include "model/nodes/shared/Orientation.h"
#include "model/nodes/shared/WindValues.h"
#include "model/nodes/zone/ZoneNode.h"
#include "model/nodes/zone/ZoneSurface.h"

#include <algorithm>

namespace
{
// Keeps the disc radius above zero, so that the nominal area taken from it is not zero either.
constexpr float c_fSmallestRadius = 0.0001f;
constexpr float c_fSmallestTilt = 0.001f; // degrees

// Twice the true area: the numbers of children in stored models depend on it.
float GetNominalArea(float fRadius)
{
    return Square(fRadius) * c_fTwoPi;
}

// Measures the mesh in its own units, so one result serves zones of different scales once it is
// multiplied by the square of each scale. Indices left over after the last full triangle are
// ignored.
float GetUnscaledArea(const SAssetMeshLod& level)
{
    double dArea = 0.0;
    for (size_t i = 0; i + 3 <= level.Indices.size(); i += 3)
    {
        const auto Corner = [&](size_t k) { return level.Vertices[level.Indices[i + k]].Position; };
        dArea += 0.5f * Cross(Corner(1) - Corner(0), Corner(2) - Corner(0)).Length();
    }
    return static_cast<float>(dArea);
}

// Clears the mark on the node itself as well as on everything below it.
void ClearCulledSubtree(CNode& node)
{
    node.SetCulled(false);
    for (CNode* pChild : node.GetChildNodes())
        ClearCulledSubtree(*pChild);
}
} // namespace

// ---- The zone itself ----

void CZoneNode::Compute()
{
    // Everything derived is dropped before the start position is known, so the early return below
    // cannot leave a surface, outline or area from the previous compute.
    m_bHasSkin = false;
    m_bMeshMode = IsOn(EZone::MeshEnable);
    m_fRadius = m_fArea = 0.0f;
    m_pSurface.reset();
    m_cOutlineSkin.Clear();
    // Reading the flag also clears it, even when the compute stops early, so it shields the culled
    // children for one compute only.
    const bool bJustRead = std::exchange(m_bJustRead, false);

    if (!ComputeStartPosition())
    {
        m_vLodSkins.clear();
        UpdateExtents();
        return;
    }

    // The frame must come first: the surface takes its relief plane from the centre and the out
    // axis that are set here.
    ComputeZoneFrame();
    m_fRadius = GetDiscRadius() * GetSizeScalar();
    // This value stands for a disc, and for a mesh zone without geometry; BuildSurface replaces it
    // with the real area of the skin.
    m_fArea = GetDiscArea();
    if (m_bMeshMode)
    {
        const SAssetMesh* pMesh = FindMesh();
        BuildMeshSkins(pMesh);
        if (pMesh)
            BuildSurface(*pMesh);
    }
    else
    {
        m_vLodSkins.clear();
        BuildOutline();
    }

    // The children are about to move, unless they have only just come from a document, along with what was culled.
    if (!bJustRead)
        ClearCulledSubtree(*this);
    UpdateExtents();
}

// Sets m_vecCenter and m_matStart. A zone at the origin takes its place from the common properties
// and skips angle, distance, rotations and sink altogether.
void CZoneNode::ComputeZoneFrame()
{
    if (IsOn(EZone::PlaceAtOrigin))
    {
        const SCommonProperties* pCommon = GetCommonProperties();
        m_vecCenter = pCommon
                          ? RylVector3(pCommon->m_pX->GetFloat(), pCommon->m_pY->GetFloat(), pCommon->m_pZ->GetFloat())
                          : RylVector3();
        m_matStart = {};
        return;
    }

    // Angles are in half turns.
    m_matStart.RotateX(Value(EZone::Angle) * 180.0f);
    const float fDistance = GetFloatingDistance(Edit(EZone::MinDistance), Edit(EZone::MaxDistance),
                                                Value(EZone::Distance), Value(EZone::Exponent));
    // The centre moves out along the direction that the angle alone has given. The turns below
    // come later, so they orient the zone without swinging it round its parent.
    m_vecCenter = m_vecStartPos + m_matStart.Row(2) * fDistance;

    // Each step works on the frame that the previous one left, so changing their order changes the
    // final orientation.
    RollTowardsSky(m_matStart, Value(EZone::Alignment));
    TiltTowardsSky(m_matStart, Value(EZone::Hang));
    m_matStart.RotateX(Value(EZone::OutRotation) * 180.0f);
    m_matStart.RotateZ(Value(EZone::UpRotation) * 180.0f);
    m_matStart.RotateY(Value(EZone::RightRotation) * 180.0f);
    // The sink follows the finished out axis, so it has to come after all the turns.
    m_vecCenter -= m_matStart.Row(2) * GetEffectiveSink();
}

// Before the size scalar.
float CZoneNode::GetDiscRadius() const
{
    return std::max(c_fSmallestRadius, Value(EZone::Radius));
}

float CZoneNode::GetDiscArea() const
{
    return GetNominalArea(GetDiscRadius()) * GetSizeScalar();
}

// Needs the zone's frame and at least one entry in m_vLodSkins, so Compute calls it after
// ComputeZoneFrame and BuildMeshSkins.
void CZoneNode::BuildSurface(const SAssetMesh& mesh)
{
    // The height range starts inverted, so the first vertex sets both ends. It stays inverted if
    // there is no level or the level has no vertices.
    SZoneRelief relief{SPlane::Through(m_vecCenter, m_matStart.Row(2)), FLT_MAX, -FLT_MAX};
    if (const SAssetMeshLod* pLevel = ChooseMeshLevel(mesh, 0.0f))
    {
        const float fScale = GetMeshScale(mesh, *pLevel);
        for (const SAssetMeshVertex& vertex : pLevel->Vertices)
        {
            relief.m_fMinHeight = std::min(relief.m_fMinHeight, vertex.Position.z * fScale);
            relief.m_fMaxHeight = std::max(relief.m_fMaxHeight, vertex.Position.z * fScale);
        }
    }

    SZoneSurfaceSettings settings{.m_fnPull = {},
                                  .m_fForceInfluence = Value(EZone::ForceInfluence),
                                  .m_bAreaInfluence = IsOn(EZone::AreaInfluence),
                                  .m_bAdaptToMasks = IsOn(EZone::AdaptToMasks),
                                  .m_fIterationScale = Value(EZone::IterationScale)};
    // Without an enabled force the function stays empty, which the surface takes as a sign to
    // weigh no pull and to drop no triangles.
    if (std::ranges::any_of(m_vForceProperties, &SForceProperty::IsEnabled))
        settings.m_fnPull = std::bind_front(&CZoneNode::SumForces, this);

    const CSkin& skin = m_vLodSkins.front();
    m_pSurface = std::make_unique<CZoneSurface>(skin, relief, settings);
    // The ray index and the surface are both built from the first skin, so they describe the same
    // geometry.
    m_cRayIndex.Build(&skin);
    if (skin.HasGeometry())
        m_fArea = m_pSurface->GetArea();
}

// Adds up the offsets of the enabled forces at one point of the surface. Mesh forces are left out;
// if no other force is enabled, the sum stays at its starting value.
RylVector3 CZoneNode::SumForces(const RylVector3& vecPosition, const RylMatrix3& matFrame) const
{
    RylVector3 vecSum;
    for (const SForceProperty& entry : m_vForceProperties)
    {
        if (entry.IsEnabled() && !entry.m_pForce->IsMeshForce())
            vecSum += entry.m_pForce->ComputeOffset(entry.GetStrength(1.0f),
                                                    {vecPosition, matFrame, vecPosition, matFrame, c_vecUnitZ});
    }
    return vecSum;
}

// ---- What the children's generators ask ----

float CZoneNode::GetReferenceLength(const CGenerator& generator) const
{
    // Discs need no look at the nodes: a radius of 1 on the generator's curve gives the square
    // root of 6.283, about 2.507.
    const PropertyList& vProperties = generator.GetKindProperties();
    if (!PropertyOf(vProperties, EZone::MeshEnable)->GetBool())
        return std::sqrt(GetNominalArea(CurveOf(vProperties, EZone::Radius).GetCurveValue()));

    // The mean length of the zones. Other workers are computing them at this moment, so it is found from their values.
    std::map<const SAssetMeshLod*, float> mapAreas;
    double dSum = 0.0;
    int nCount = 0;
    for (const CNode* pNode : generator.GetNodes())
    {
        // Colliding and dormant zones count neither in the sum nor in the divisor.
        if (pNode->GetCollisionMark() || pNode->IsDormant())
            continue;

        const auto& zone = static_cast<const CZoneNode&>(*pNode);
        const SAssetMesh* pMesh = zone.IsOn(EZone::MeshEnable) ? zone.FindMesh() : nullptr;
        const SAssetMeshLod* pLevel = pMesh ? zone.ChooseMeshLevel(*pMesh, 0.0f) : nullptr;
        // The disc's area stands in when the zone has no mesh, no level or no indices.
        float fArea = zone.GetDiscArea();
        if (pLevel && !pLevel->Indices.empty())
        {
            // Zones that share a level share its entry, so its triangles are added up once per
            // call, however many zones use it.
            if (!mapAreas.contains(pLevel))
                mapAreas[pLevel] = GetUnscaledArea(*pLevel);
            fArea = mapAreas[pLevel] * Square(zone.GetMeshScale(*pMesh, *pLevel));
        }
        // Lengths are averaged, not areas: zones of area 4 and 16 give (2 + 4) / 2 = 3, whereas
        // the root of their mean area would be about 3.16.
        dSum += std::sqrt(std::max(fArea, 0.0f));
        ++nCount;
    }
    // With no zone left to count the result is 0, which also avoids a division by zero.
    return nCount > 0 ? static_cast<float>(dSum / nCount) : 0.0f;
}

float CZoneNode::GetCountMultiplier(const PropertyList& vProperties) const
{
    return GetBandMultiplier(CurveOf(vProperties, EZone::MinDistance), CurveOf(vProperties, EZone::MaxDistance));
}

// The whole zone sways with the spot that it sits on.
SNodeWindData CZoneNode::GetWindDataAtPercent(float, uint32_t) const
{
    return GetParentWindData(*this);
}

void CZoneNode::UpdateMaskChoices()
{
    // The surface keeps a triangle list for each set of masks, which would go on being used after
    // the masks change. Disc zones have no surface.
    if (m_pSurface)
        m_pSurface->ForgetMasks();
    CNode::UpdateMaskChoices();
}

// ---- Placing children ----

bool CZoneNode::PlaceChild(const SPlacementRequest& request, SPlacementSpot& spot) const
{
    if (!m_bValidPosition)
        return false;
    // A mesh zone still places on its disc when the request does not allow the mesh. Only the mesh
    // can turn a child down once the zone's own position is valid.
    if (m_bMeshMode && request.m_bAllowMeshPlacement)
        return PlaceOnMesh(request, spot);
    PlaceOnDisc(request, spot);
    return true;
}

// Polar placement: a turn of 0.25 is 90 degrees about the out axis, and a percent of 0.5 on a
// radius of 2 lies 1 from the centre. As the percent is linear in the radius, evenly spread
// percents lie closer together near the centre.
void CZoneNode::PlaceOnDisc(const SPlacementRequest& request, SPlacementSpot& spot) const
{
    spot.m_matFrame = m_matStart;
    spot.m_matFrame.RotateZ(request.m_fTurn * 360.0f);
    spot.m_matStartInverse = spot.m_matFrame;
    spot.m_vecPosition = m_vecCenter + spot.m_matFrame.Row(0) * (request.m_fPercent * m_fRadius);
    spot.m_fPathDistance = m_fPathDistance;
}

bool CZoneNode::PlaceOnMesh(const SPlacementRequest& request, SPlacementSpot& spot) const
{
    std::vector<int> vMaskIds;
    // A request without a generator brings no masks, so the whole surface is open to it.
    if (request.m_pGenerator)
        request.m_pGenerator->CollectMaskIds(vMaskIds);
    // In mesh mode the surface is missing when no mesh was found; the child is then refused, not
    // moved to the disc.
    const std::optional<SZoneSpot> found =
        m_pSurface ? m_pSurface->FindSpot(request, vMaskIds, GetTreeModel()->GetAssets()) : std::nullopt;
    if (!found)
        return false;

    const RylVector3 vecUp = m_matStart.Row(2);
    spot.m_matFrame = m_matStart;
    if (const float fAdhesion = Value(EZone::SurfaceAdhesion); fAdhesion != 0.0f)
    {
        // Turns the zone's frame from its out axis towards the normal of the flat face, by the
        // share that the adhesion gives. At 0 the child keeps the zone's own frame.
        spot.m_matFrame = m_matStart * RotationTowards(vecUp, found->m_vecFaceNormal, fAdhesion, c_fSmallestTilt);
        spot.m_matFrame.Orthonormalize();
    }
    spot.m_matStartInverse = spot.m_matFrame;

    // The slope comes from the normal blended between the corners, so it can vary within one
    // triangle, unlike the face normal used for adhesion.
    const float fSlope = m_pSurface->GetRelief().GetSlope(found->m_sPoint.m_vecNormal);
    // With a constant sink of 0.1, a slope sink of 0.2 and a slope of 0.5, the child sinks by 0.2.
    // A negative slope sink counts as 0.
    const float fSink = Value(EZone::ConstantSink) + std::max(Value(EZone::SlopeSink), 0.0f) * fSlope;
    // The child sinks along the zone's out axis, even if adhesion has tilted its own frame.
    spot.m_vecPosition = found->m_sPoint.m_vecPosition - vecUp * fSink;
    return true;
}
