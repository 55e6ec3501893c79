// The normals that make separate leaves shade as one crown, and the leaf's part in ambient occlusion and the lightmap.
//
// Normals are bent from where a leaf was placed, not from where spreading has moved it: spreading rebuilds nothing,
// so the shading would otherwise depend on whether the leaf has been rebuilt since.
#include "assets/Assets.h"
#include "geometry/LightmapCharts.h"
#include "geometry/Skin.h"
#include "model/TreeModel.h"
#include "model/UnwrapSettings.h"
#include "model/graph/Generator.h"
#include "model/graph/NodeGeometryTypes.h"
#include "model/nodes/leaf/LeafNode.h"
#include "model/nodes/shared/CurveProperty.h"
#include "model/nodes/shared/Orientation.h"

#include <algorithm>

namespace
{
// A leaf that turns with the camera is sampled at these places round its anchor.
constexpr RylVector3 c_avecFacingSamples[] = {{},          c_vecUnitX, -c_vecUnitX, c_vecUnitY,
                                              -c_vecUnitY, c_vecUnitZ, -c_vecUnitZ};

// Gathering and applying both pick the mode here, so the two lightmap passes agree on how a given
// leaf is charted.
EChartMode GetChartMode(bool bCameraFacing)
{
    const SUnwrapSettings& settings = GetUnwrapSettings();
    return static_cast<EChartMode>(bCameraFacing ? settings.m_nFacingLeaves : settings.m_nNonFacingLeaves);
}

bool HasDistinctLevels(const SAssetMesh* pMesh)
{
    // A level is distinct when it has vertices and differs from level 0 in vertex count or file
    // name. Empty levels don't count, since ChooseMeshLevel steps past them, and a missing mesh
    // has no distinct levels.
    return pMesh && std::ranges::any_of(pMesh->Lods, [&full = pMesh->Lods[0]](const SAssetMeshLod& level) {
               return !level.Vertices.empty() &&
                      (level.Vertices.size() != full.Vertices.size() || level.Filename != full.Filename);
           });
}

// Gives each vertex of the target the occlusion of the source's vertices, the nearest counting most.
void BlendOcclusion(const CSkin& source, float fSourceScale, bool bTwoSided, CSkin& target)
{
    // The weight is one over the fourth power of the distance, so 0.1 weighs 10000 and 0.2 only
    // 625. Below a distance of 0.01 it is held at this limit, which also keeps coincident vertices
    // from dividing by zero.
    constexpr float c_fMaxWeight = 1e8f;
    for (size_t k = 0; k < target.GetVertexCount(); ++k)
    {
        const SSkinVertex& vertex = target.Vertices()[k];
        RylVector3 vecDirection;
        float fOpenness = 0.0f;
        float fWeights = 0.0f;
        for (size_t i = 0; i < source.GetVertexCount(); ++i)
        {
            const SSkinVertex& other = source.Vertices()[i];
            // On a one-sided material a source vertex that faces the other way, or exactly
            // sideways, says nothing about this one.
            if (!bTwoSided && !(Dot(vertex.m_vecNormal, other.m_vecNormal) > 0.0f))
                continue;
            const float fFalloff = Square(DistanceSquared(vertex.m_vecPosition, other.m_vecPosition * fSourceScale));
            const float fWeight = fFalloff < 1.0f / c_fMaxWeight ? c_fMaxWeight : 1.0f / fFalloff;
            const RylVector4& vecOcclusion = source.Extras()[i].m_vecOcclusion;
            vecDirection += vecOcclusion.Xyz() * fWeight;
            fOpenness += vecOcclusion.w * fWeight;
            fWeights += fWeight;
        }
        // If every source vertex was skipped the weights sum to zero, and w becomes 0 instead of a
        // division by zero.
        target.Extras()[k].m_vecOcclusion = {Normalized(vecDirection), fWeights > 0.0f ? fOpenness / fWeights : 0.0f};
    }
}
} // namespace

// ---- Reference points ----

std::optional<RylVector3> CLeafNode::FindPointOn(const CNode& ancestor, float fPercent) const
{
    // The ancestor is asked to place this leaf as if it were its own child, with the leaf's seed
    // and generator. Callers must handle an empty result, which means the ancestor offered no
    // place.
    SPlacementSpot spot;
    if (!ancestor.PlaceChild({.m_fPercent = fPercent, .m_uiSeedId = m_uiSeedId, .m_pGenerator = m_pGenerator}, spot))
        return std::nullopt;
    return spot.m_vecPosition;
}

std::optional<RylVector3> CLeafNode::GetParentCurveReference() const
{
    const int nLevel = CurveOf(m_pGenerator->GetKindProperties(), ELeaf::GlobalReference).GetParentLevel();
    const CNode* pAncestor = this;
    // Level 0 climbs one step, to the parent, and level 2 climbs three. The climb stops early at a
    // node without a parent, so a level that is too high is harmless.
    for (int i = 0; i <= nLevel && pAncestor->GetParentNode(); ++i)
        pAncestor = pAncestor->GetParentNode();
    return FindPointOn(*pAncestor, Clamp01(Value(ELeaf::GlobalReference)));
}

RylVector3 CLeafNode::GetAnatomicalPoint(float fFraction) const
{
    // The target is measured from the foot of the tree along the path to the leaf. With a path of
    // 10, a fraction of 0.25 gives 7.5, so larger fractions lie nearer the foot. The clamp keeps
    // the target off both ends.
    const float fTarget = m_fPathDistance - m_fPathDistance * Clamp(fFraction, 0.01f, 0.99f);
    RylVector3 vecPoint;
    RylVector3 vecFoot;
    float fGrown = 1.0f;
    bool bSearching = m_fPathDistance > 0.0f;

    // The walk goes on to the top even after the point is found, because vecFoot must end as the
    // start of the lowest ancestor that is not the root.
    for (const CNode* pAncestor = GetParentNode(); pAncestor; pAncestor = pAncestor->GetParentNode())
    {
        const bool bRoot = pAncestor->GetGenerator()->IsRootGenerator();
        if (!bRoot)
            vecFoot = pAncestor->GetStartPosition();
        if (!bSearching)
            continue;

        // The start of the ancestor stands in for the point until one is found that really
        // contains the target.
        vecPoint = vecFoot;
        fGrown *= pAncestor->GetGrowthLengthRatio();
        // With a target of 7.5, an ancestor that starts at path distance 6 and is 4 long gives
        // 1.5, which is 0.375 of its length. Zero or less means that the target lies further down.
        const float fAlong = fTarget - pAncestor->GetPathDistance();
        if (!(fAlong > 0.0f && pAncestor->GetLength() > 0.0f))
            continue;
        if (const std::optional<RylVector3> vecFound = FindPointOn(*pAncestor, fAlong / pAncestor->GetLength()))
        {
            vecPoint = *vecFound;
            bSearching = false;
        }
    }
    // During growth the point climbs from the foot towards its final place. Ancestors grown to 0.5
    // and 0.8 of their length put it 0.4 of the way.
    return m_bGrowthAnimated ? Lerp(vecFoot, vecPoint, fGrown) : vecPoint;
}

std::optional<RylVector3> CLeafNode::GetLightingReferencePoint() const
{
    if (Chosen<ELeafLightingStyle>(ELeaf::GlobalStyle) == ELeafLightingStyle::ParentCurveReference)
        return GetParentCurveReference();
    return GetAnatomicalPoint(Value(ELeaf::GlobalAnchor));
}

// ---- Normals ----

RylVector3 CLeafNode::RemapLightingNormal(const RylVector3& vecNormal) const
{
    // The curve works on z moved from -1..1 to 0..1, and its result is moved back. A z of 0.6 is
    // looked up at 0.8, and a curve value of 0.5 there would make the normal level.
    const float fHeight = Edit(ELeaf::LightingRange).EvaluateCurve(vecNormal.z * 0.5f + 0.5f);
    return Normalized({vecNormal.x, vecNormal.y, (fHeight - 0.5f) * 2.0f});
}

// Leans the vertex frames away from the attachment point, then from the heart of the crown, then from the leaf's own
// centre.
void CLeafNode::BendMeshNormals(CSkin& skin, const std::optional<RylVector3>& vecReference) const
{
    // vecAnchor leads from the point to the anchor. A vertex nearer to the point than the limit has no direction.
    const auto LeanAway = [&](const RylVector3& vecAnchor, float fAmount, bool bPerVertex, float fLimitSquared) {
        for (SSkinVertex& vertex : skin.Vertices())
        {
            // Vertex positions are relative to the anchor, so adding one gives the direction from
            // the point to that vertex. Otherwise the whole leaf shares a single direction.
            const RylVector3 vecAway = bPerVertex ? vecAnchor + vertex.m_vecPosition : vecAnchor;
            if (!(vecAway.LengthSquared() > fLimitSquared))
                continue;
            // One turn serves all three axes, but only the normal is remapped afterwards. The
            // remapping belongs to each lean, so with several smoothings active the LightingRange
            // curve is applied several times.
            const RylMatrix3 matTurn = RotationTowards(vertex.m_vecNormal, vecAway, fAmount);
            vertex.m_vecNormal = RemapLightingNormal(vertex.m_vecNormal * matTurn);
            vertex.m_vecTangent = vertex.m_vecTangent * matTurn;
            vertex.m_vecBinormal = vertex.m_vecBinormal * matTurn;
        }
    };

    const bool bPerVertex = Edit(ELeaf::PerVertexSmoothing).GetBool();
    // The limit is compared with squared lengths: a width of 0.4 gives 0.0004, which is a distance
    // of 0.02.
    const float fNear = 0.001f * m_fWidth;
    if (const float fLocal = Value(ELeaf::LocalSmoothing); fLocal > 0.0f)
        LeanAway(m_vecPlacedPosition - m_vecStartPos, fLocal, bPerVertex, fNear);

    if (const float fGlobal = Value(ELeaf::GlobalSmoothing); fGlobal > 0.0f && vecReference)
    {
        // The per-vertex lean needs the true length of this vector, because vertex offsets are
        // added to it. The shared lean needs only its direction, so it is normalised there.
        const RylVector3 vecAnchor = m_vecPlacedPosition - *vecReference;
        if (bPerVertex)
            LeanAway(vecAnchor, fGlobal, true, 0.001f * fNear);
        else
            LeanAway(Normalized(vecAnchor), fGlobal, false, fNear);
    }

    // Taking the mean as the point makes each normal lean away from the middle of the leaf. An
    // empty skin has no mean, hence the count test.
    if (const float fPuffiness = Value(ELeaf::Puffiness); fPuffiness > 0.0f && skin.GetVertexCount() > 0)
        LeanAway(-GetMeanPosition(skin), fPuffiness, true, 0.0f);
}

// ---- Ambient occlusion ----

// Only the full level of detail is sampled; the others take their values from it.
CSkin* CLeafNode::FindOcclusionSkin(int nLod, uint32_t uiMask) const
{
    // Collecting and applying both ask here. They must get the same answer for the same level and
    // mask, or the results would be read out of step with the points.
    const bool bWanted = nLod == 0 && (uiMask & (m_bCameraFacing ? OCCLUDE_FACING_LEAVES : OCCLUDE_ORIENTED_LEAVES));
    CSkin* pSkin = bWanted ? FindSkin(0) : nullptr;
    return pSkin && pSkin->GetVertexCount() > 0 && IsEffectivelyValid() ? pSkin : nullptr;
}

void CLeafNode::CollectOcclusionGeometry(int nLod, uint32_t uiMask, SOcclusionPoints& points) const
{
    CNode::CollectOcclusionGeometry(nLod, uiMask, points);
    const CSkin* pSkin = FindOcclusionSkin(nLod, uiMask);
    if (!pSkin)
        return;

    const bool bTwoSided = GetTreeModel()->GetAssets().IsMaterialTwoSided(GetMaterial());
    if (!m_bCameraFacing)
    {
        for (const SSkinVertex& vertex : pSkin->Vertices())
            points.Add(m_vecPosition + vertex.m_vecPosition, vertex.m_vecNormal, bTwoSided);
        return;
    }

    // The seven samples share the mean normal, since the vertices of a facing leaf have no fixed
    // place round the anchor.
    RylVector3 vecNormal;
    for (const SSkinVertex& vertex : pSkin->Vertices())
        vecNormal += vertex.m_vecNormal;
    vecNormal.Normalize();
    for (const RylVector3& vecSample : c_avecFacingSamples)
        points.Add(m_vecPosition + vecSample * std::max(m_fWidth, m_fHeight), vecNormal, bTwoSided);
}

void CLeafNode::ApplyOcclusionResults(int nLod, uint32_t uiMask, SOcclusionResults& results)
{
    CNode::ApplyOcclusionResults(nLod, uiMask, results);
    CSkin* pSkin = FindOcclusionSkin(nLod, uiMask);
    if (!pSkin)
        return;

    RylVector4 vecMean;
    if (m_bCameraFacing)
    {
        // One result is read for each sample that CollectOcclusionGeometry added, so the two loops
        // must keep the same count.
        for (size_t i = 0; i < std::size(c_avecFacingSamples); ++i)
            vecMean += results.Next();
        vecMean *= 1.0f / std::size(c_avecFacingSamples);
        // The dimming of the first vertex limits the mean for the whole leaf.
        vecMean.w = std::min(vecMean.w, pSkin->Extras().front().m_vecOcclusion.w);
    }

    // The dimming that the build put there is a ceiling.
    for (SSkinVertexExtra& extra : pSkin->Extras())
    {
        const RylVector4& vecResult = m_bCameraFacing ? vecMean : results.Next();
        // A built value of 0.7 stays 0.7 under a result of 0.9 and drops to 0.4 under a result of
        // 0.4. The outcome replaces the ceiling, so another run without a rebuild can only lower
        // it.
        extra.m_vecOcclusion = {vecResult.Xyz(), std::min(extra.m_vecOcclusion.w, vecResult.w)};
    }
    PassOcclusionToLowerLods(*pSkin);
}

void CLeafNode::PassOcclusionToLowerLods(const CSkin& source)
{
    const bool bDistinct = HasDistinctLevels(FindMesh());
    const bool bTwoSided = GetTreeModel()->GetAssets().IsMaterialTwoSided(GetMaterial());
    for (size_t uiLod = 1; uiLod < m_vLods.size(); ++uiLod)
    {
        CSkin* pSkin = m_vLods[uiLod].m_pSkin.get();
        if (pSkin && bDistinct)
        {
            // Distinct levels share no vertex order, so values are matched by position. The source
            // is scaled first: a gain of 0.4 at a fraction of 0.5 gives 1.2.
            BlendOcclusion(source, 1.0f + GetLodGain() * GetLodFraction(uiLod), bTwoSided, *pSkin);
        }
        else if (pSkin)
        {
            // Levels made from the same mesh correspond index by index. Vertices beyond the
            // shorter skin keep what the build gave them.
            for (size_t i = 0; i < std::min(source.GetVertexCount(), pSkin->GetVertexCount()); ++i)
                pSkin->Extras()[i].m_vecOcclusion = source.Extras()[i].m_vecOcclusion;
        }
    }
}

// ---- Lightmap ----

CSkin* CLeafNode::FindChartSkin(int nLod, bool bSelectedOnly) const
{
    CSkin* pSkin = !bSelectedOnly || IsSelfOrGeneratorSelected() ? FindSkin(nLod) : nullptr;
    return pSkin && pSkin->GetVertexCount() > 0 && IsEffectivelyValid() ? pSkin : nullptr;
}

void CLeafNode::GatherLightmapCharts(SLightmapGather& gather)
{
    if (CSkin* pSkin = FindChartSkin(gather.m_nLod, gather.m_bSelectedOnly))
    {
        // The coordinates are saved before any chart is placed, so that RestoreLodTexCoords can
        // bring them back.
        pSkin->SaveTexCoords();
        RegisterSkinUvRegion(GetChartMode(m_bCameraFacing), gather.m_cTable, this, *pSkin, /*uiPart=*/0, GetMaterial(),
                             Value(ELeaf::LightmapScale));
    }
    CNode::GatherLightmapCharts(gather);
}

void CLeafNode::ApplyLightmapCharts(SLightmapApply& apply)
{
    if (CSkin* pSkin = FindChartSkin(apply.m_nLod, apply.m_bSelectedOnly))
    {
        // Mode, table, node, part and material must match those given when the region was
        // registered.
        PlaceSkinUvsInRegion(GetChartMode(m_bCameraFacing), apply.m_cTable, this, *pSkin, /*uiPart=*/0, GetMaterial());
        if (apply.WantsLists())
        {
            pSkin->CollectUnwrappedUvs(apply.m_pUvs, apply.m_pVertices);
            // Only the entries just added get this leaf as owner: with 120 owners and 150
            // coordinates, the last 30 are its own.
            if (apply.m_pUvs && apply.m_pOwners)
                apply.m_pOwners->resize(apply.m_pUvs->size(), this);
        }
    }
    CNode::ApplyLightmapCharts(apply);
}

void CLeafNode::RestoreLodTexCoords(int nLod)
{
    // Selection is ignored, so a leaf deselected since gathering still gets its coordinates back.
    if (CSkin* pSkin = FindChartSkin(nLod, /*bSelectedOnly=*/false))
        pSkin->RestoreTexCoords();
    CNode::RestoreLodTexCoords(nLod);
}
