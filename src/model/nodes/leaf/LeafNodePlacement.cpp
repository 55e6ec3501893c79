// Where a leaf sits, when it begins to grow, and how spreading moves it.
#include "assets/AssetMesh.h"
#include "geometry/Skin.h"
#include "model/TreeModel.h"
#include "model/graph/Generator.h"
#include "model/graph/NodeGeometryTypes.h"
#include "model/nodes/leaf/LeafNode.h"
#include "model/nodes/shared/CurveProperty.h"
#include "model/nodes/shared/SpineMath.h"

namespace
{
constexpr float c_fGrowthOffsetLength = 5.0f; // the branch growth that a timing offset of 1 waits for
constexpr float c_fOffOrigin = 0.0001f;       // spreading never leaves an anchor exactly at the origin

// How far the mesh reaches from its origin, at scale 1.
float GetMeshReach(const SAssetMesh* pMesh)
{
    if (!pMesh || pMesh->Lods[0].Vertices.empty() || !pMesh->Lods[0].Extents.IsValid())
        return 0.0f;
    const RylBoundingBox& box = pMesh->Lods[0].Extents;
    return std::max(box.m_vecMin.Length(), box.m_vecMax.Length());
}
} // namespace

float CLeafNode::GetCountMultiplier(const PropertyList& vProperties) const
{
    return GetBandMultiplier(CurveOf(vProperties, ELeaf::MinDistance), CurveOf(vProperties, ELeaf::MaxDistance));
}

void CLeafNode::Compute()
{
    m_bHasSkin = false;
    m_bWelded = false;
    m_bJustPlaced = true;

    const bool bWeld = Edit(ELeaf::Weld).GetBool();
    SSpineLocation location;
    if (!ComputeStartPosition(bWeld ? &location : nullptr) || IsUnborn())
    {
        m_bValidPosition = false;
        for (SLeafLod& lod : m_vLods)
            lod.m_pSkin.reset();
        UpdateExtents();
        return;
    }

    m_matStart.RotateX(Value(ELeaf::Angle) * 180.0f);
    const std::optional<RylVector3> vecOnSurface = bWeld ? WeldToParent(location) : std::nullopt;
    m_bWelded = vecOnSurface.has_value();
    m_vecPlacedPosition = (m_bWelded ? *vecOnSurface : FloatOffParent()) - m_matStart.Row(2) * GetEffectiveSink();

    if (m_bWelded || Edit(ELeaf::IgnoreSpread).GetBool())
        m_vecCollisionOffset = {};
    m_vecPosition = m_vecPlacedPosition + m_vecCollisionOffset;
    UpdateExtents();
}

// Shoots at the parent from outside, and lays the leaf's frame against the surface where it hits.
std::optional<RylVector3> CLeafNode::WeldToParent(const SSpineLocation& location)
{
    const float fSize = Value(ELeaf::Size);
    const RylVector3 vecTip = m_vecStartPos + m_matStart.Row(2) * fSize;
    SSurfaceHit hit;
    if (!GetParentNode()->IntersectRay({vecTip, Normalized(m_vecStartPos - vecTip)},
                                       {.m_uiSeedId = m_uiSeedId, .m_fMaxDistance = fSize, .m_pLocation = &location},
                                       hit))
        return std::nullopt;

    const float fAdhesion = Value(ELeaf::SurfaceAdhesion);
    RylMatrix3 matSurface(hit.m_sVertex.m_vecTangent, hit.m_sVertex.m_vecBinormal, hit.m_sVertex.m_vecNormal);
    matSurface.Orthonormalize();
    if (fAdhesion == 1.0f)
    {
        m_matStart = matSurface;
    }
    else if (fAdhesion != 0.0f)
    {
        m_matStart = LerpFrame(m_matStart, matSurface, fAdhesion);
        m_matStart.Orthonormalize();
    }
    return hit.m_sVertex.m_vecPosition;
}

RylVector3 CLeafNode::FloatOffParent() const
{
    const float fDistance = GetFloatingDistance(Edit(ELeaf::MinDistance), Edit(ELeaf::MaxDistance),
                                                Value(ELeaf::Distance), Value(ELeaf::Exponent));
    return m_vecStartPos + m_matStart.Row(2) * fDistance;
}

// A cube that holds the leaf however it is turned. A leaf that found no place has none.
void CLeafNode::UpdateExtents()
{
    if (!m_bValidPosition)
    {
        SetExtents({});
        return;
    }
    const float fReach = IsCard() ? 0.5f * std::sqrt(Square(m_fWidth) + Square(m_fHeight))
                                  : std::max({m_fWidth, m_fHeight, 0.0f}) * GetMeshReach(FindMesh());
    const RylVector3 vecReach(fReach, fReach, fReach);
    SetExtents({m_vecPosition - vecReach, m_vecPosition + vecReach});
}

// ---- Growth ----

bool CLeafNode::IsUnborn() const
{
    const int64_t nFrame = GetTreeModel()->m_sTimelineData.m_uiTimelineFrame;
    return m_bGrowthAnimated && nFrame < m_nGrowthStartFrame && Value(ELeaf::StartSize) <= 0.0f;
}

void CLeafNode::ApplyGrowth(float fPercent)
{
    const STimelineData& timeline = GetTreeModel()->m_sTimelineData;
    m_bGrowthAnimated = timeline.m_bGrowth;
    m_uiGrowthIndex = 0;
    if (!m_bGrowthAnimated)
        return;

    const CNode& parent = *GetParentNode();
    m_nGrowthStartFrame = FindGrowthStartFrame(parent, fPercent);
    m_uiGrowthIndex =
        static_cast<uint32_t>(std::max<int64_t>(int64_t{timeline.m_uiTimelineFrame} - m_nGrowthStartFrame, 0));
    if (Chosen<ELeafGrowthSync>(ELeaf::GrowthSync) == ELeafGrowthSync::InPlace)
        return;

    // The leaf rides up with the tip of its parent until that has passed its place.
    SGrowthPlacement placement{m_vecStartPos, m_matStart, {}};
    m_fEffectiveStartPercent =
        parent.GetGrowthPlacement(fPercent, GetRotationOffset() + m_fAngleStartPercent, 1.0f, placement);
    m_vecStartPos = placement.m_vecPosition;
    m_matStart = placement.m_matFrame;
}

int CLeafNode::FindGrowthStartFrame(const CNode& parent, float fPercent) const
{
    const auto eSync = Chosen<ELeafGrowthSync>(ELeaf::GrowthSync);
    if (eSync == ELeafGrowthSync::ParentStartAndEnd)
        return parent.GetGrowthStartFrame();

    const float fStart = Clamp01(Value(ELeaf::GrowthStart));
    const SFrameRange& range = parent.GetGenerator()->GetLevelRange();
    const int nFrame =
        eSync == ELeafGrowthSync::Siblings
            ? TruncateToInt(Lerp(static_cast<float>(range.m_nFirst), static_cast<float>(range.m_nLast), fStart) + 0.5f)
            : parent.ComputeGrowthStartFrame(eSync == ELeafGrowthSync::InPlace ? fPercent : fStart);

    const float fRate = Value(ELeaf::GrowthSpeed) * GetTreeModel()->m_sTimelineData.m_fBranchRate;
    if (!(fRate > 0.0f))
        return nFrame;
    const double dDelay = std::trunc(Value(ELeaf::GrowthOffset) * c_fGrowthOffsetLength / fRate + 0.5f);
    return std::max(TruncateToInt(nFrame + dDelay), 0);
}

// ---- Collision ----

SLeafSphere CLeafNode::GetLeafSphere(bool bPlacedPosition, bool bAccurate) const
{
    if (!bAccurate)
        return {bPlacedPosition ? m_vecPlacedPosition : m_vecPosition, m_fWidth / 3.0f};

    const CSkin* pSkin = FindSkin(0);
    if (!pSkin || pSkin->GetVertexCount() == 0)
        return {};
    RylVector3 vecCentre;
    pSkin->ComputeCentroid(vecCentre);
    if (m_bCameraFacing) // such a skin does not count its anchor
        vecCentre += m_vecPosition;
    return {vecCentre, Distance(vecCentre, m_vecPosition)};
}

void CLeafNode::SetSpreadPosition(const RylVector3& vecPosition)
{
    if (AcceptsSpread())
        SetCollisionOffset((vecPosition.IsZero() ? c_vecUnitZ * c_fOffOrigin : vecPosition) - m_vecPlacedPosition);
}

void CLeafNode::RestorePosition()
{
    if (AcceptsSpread())
        SetCollisionOffset({});
}

// The position is derived as Compute derives it, so that the next compute leaves it the same to the last bit.
void CLeafNode::SetCollisionOffset(const RylVector3& vecOffset)
{
    // The extents move, and the next compute must see them.
    if (vecOffset != m_vecCollisionOffset)
        MarkVisitDue();
    m_vecCollisionOffset = vecOffset;
    m_vecPosition = m_vecPlacedPosition + vecOffset;
    for (const SLeafLod& lod : m_vLods)
    {
        if (lod.m_pSkin)
            lod.m_pSkin->SetAnchor(m_vecPosition, /*bRelative=*/!m_bCameraFacing);
    }
    UpdateExtents();
}
