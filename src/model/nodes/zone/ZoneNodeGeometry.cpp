// The outline of a disc and the skins of a mesh, with their part in ambient occlusion and the lightmap.
#include "assets/Assets.h"
#include "geometry/LightmapCharts.h"
#include "model/TreeModel.h"
#include "model/UnwrapSettings.h"
#include "model/graph/Generator.h"
#include "model/graph/NodeGeometryTypes.h"
#include "model/nodes/shared/CurveProperty.h"
#include "model/nodes/zone/ZoneNode.h"

namespace
{
constexpr float c_fRayReach = 20.0f; // in sizes of the asking child

constexpr int c_nFewestSegments = 32;
constexpr int c_nMostSegments = 4096;
constexpr float c_fSegmentsPerUnit = 10.0f; // of the radius

// Gathering and applying must use the same mode and part for a skin, so both take them from
// GetChartPlace.
struct SChartPlace
{
    EChartMode m_eMode;
    uint32_t m_uiPart;
};

SChartPlace GetChartPlace(EGeometryKind eKind)
{
    const SUnwrapSettings& settings = GetUnwrapSettings();
    if (eKind == GEOMETRY_BRANCHES)
        return {static_cast<EChartMode>(settings.m_nBranches), 2};
    return {static_cast<EChartMode>(settings.m_nMeshes), 1};
}
} // namespace

void CZoneNode::BuildLodBasis(CGenerator& generator)
{
    generator.SetLodBasis(MeasureSizes(CurveOf(generator.GetKindProperties(), EZone::Size)));
}

// ---- The mesh ----

void CZoneNode::BuildMeshSkins(const SAssetMesh* pMesh)
{
    // There is at least one skin even when no levels are computed, because UpdateExtents reads the
    // first without asking.
    const int nCount = std::max(GetTreeModel()->GetComputedLodCount(), 1);
    // Replacing the vector also discards what ReadXml loaded into the skins, so it happens only
    // when the count changes.
    if (std::ssize(m_vLodSkins) != nCount)
        m_vLodSkins = std::vector<CSkin>(nCount);

    for (int nLod = 0; nLod < nCount; ++nLod)
    {
        CSkin& skin = m_vLodSkins[nLod];
        // A level without a mesh keeps its empty skin, so that the index of a skin remains its
        // level.
        skin.Clear();
        // Four levels give 0, 1/3, 2/3 and 1. A single level would divide by zero and takes 0.
        const float t = nCount > 1 ? static_cast<float>(nLod) / static_cast<float>(nCount - 1) : 0.0f;
        if (const SAssetMeshLod* pLevel = pMesh ? ChooseMeshLevel(*pMesh, t) : nullptr)
        {
            BuildMeshSkin(*pMesh, *pLevel, skin);
            // This must follow BuildMeshSkin, which resets the occlusion of every vertex.
            skin.ApplyStoredAmbientOcclusion(/*bResetWhenAbsent=*/false, /*bClearPending=*/true);
            GetTreeModel()->m_cComputeBudget.KeepWithinReach(skin);
        }
    }
}

// None where the curve is negative: the zone has no mesh at that level of detail.
const SAssetMeshLod* CZoneNode::ChooseMeshLevel(const SAssetMesh& mesh, float t) const
{
    constexpr int c_nLast = c_nMeshLodCount - 1;
    const float fCoarseness = 1.0f - Edit(EZone::MeshLod).EvaluateCurve(t);
    if (fCoarseness > 1.0f)
        return nullptr;

    // A curve value of 1 means the finest level, 0. If the last level is 2, a value of 0.6 gives 2
    // * 0.4 + 0.5 = 1.3, hence level 1.
    int nLevel = Clamp(TruncateToInt(c_nLast * fCoarseness + 0.5f), 0, c_nLast);
    // A level without vertices gives way to the next finer one. Level 0 is returned even if it is
    // empty.
    while (nLevel > 0 && mesh.Lods[nLevel].Vertices.empty())
        --nLevel;
    return &mesh.Lods[nLevel];
}

float CZoneNode::GetMeshScale(const SAssetMesh& mesh, const SAssetMeshLod& level) const
{
    if (mesh.Collection)
        return mesh.GetLodScale(level);
    // The actual size replaces the Size property, but the size scalar applies to both. A
    // collection, handled above, takes neither.
    return (IsOn(EZone::UseActualSize) ? mesh.GetLodScale(level) : Value(EZone::Size)) * GetSizeScalar();
}

void CZoneNode::BuildMeshSkin(const SAssetMesh& mesh, const SAssetMeshLod& level, CSkin& skin) const
{
    const CTreeModel& model = *GetTreeModel();
    const bool bWind = IsOn(EZone::ApplyWind);
    // The choice of quads follows the kind the mesh is drawn as, just as GetMeshKind does.
    const bool bQuads = bWind ? model.UseQuadsForBranches() : model.UseQuadsForFrondsAndLeaves();
    skin.ResizeVertices(static_cast<uint32_t>(level.Vertices.size()));
    SetFaces(skin, level.Indices, bQuads ? std::span(level.QuadIndices) : std::span<const uint32_t>());

    // A collection is in model space already. Branches are drawn without an anchor.
    const RylMatrix3 matFrame = mesh.Collection ? RylMatrix3() : m_matStart;
    const RylVector3 vecCenter = mesh.Collection ? RylVector3() : m_vecCenter;
    // Anchor and shift together always make up the centre. With a centre of (5, 0, 0), a still
    // mesh has its anchor there and its vertices around zero; a mesh in the wind has its anchor at
    // zero and its vertices moved by 5.
    const RylVector3 vecShift = bWind ? vecCenter : RylVector3();
    skin.SetAnchor(vecCenter - vecShift, /*bRelative=*/mesh.Collection || !bWind);

    const float fScale = GetMeshScale(mesh, level);
    // The qualified call passes over the zone's own override. The values are taken once, at the
    // zone's start, and every vertex gets the same ones.
    const SNodeWindData wind = CNode::GetWindDataAtPercent(m_fAbsoluteStartPercent, m_uiSeedId);
    const std::span<SSkinVertex> vertices = skin.Vertices();
    const std::span<SSkinVertexExtra> extras = skin.Extras();
    for (size_t i = 0; i < level.Vertices.size(); ++i)
    {
        const SAssetMeshVertex& source = level.Vertices[i];
        SSkinVertex& vertex = vertices[i];
        vertex.m_vecPosition = (source.Position * fScale) * matFrame + vecShift;
        // The scale is uniform and leaves directions alone, so these three are only turned.
        vertex.m_vecNormal = source.Normal * matFrame;
        vertex.m_vecTangent = source.Tangent * matFrame;
        vertex.m_vecBinormal = source.Binormal * matFrame;
        vertex.m_vecBaseUv = source.TexCoord;
        vertex.m_vecDetailUv = source.TexCoord2;
        vertex.m_fBlendWeight = 1.0f;
        vertex.m_vecWind = {wind.m_afValues[0], wind.m_afValues[1], wind.m_afValues[2], wind.m_afValues[3]};

        extras[i].m_vecOcclusion = c_vecResetOcclusion;
        extras[i].m_vecUnwrappedUv = source.LightmapTexCoord;
    }
    skin.ClearLodBlends();
}

// ---- The disc ----

// The circle, and a line from the centre to its first point.
void CZoneNode::BuildOutline()
{
    // A radius of 5 gives 32 + 50 = 82 segments. The count stops at 4096, however large the disc.
    const auto uiSegments =
        static_cast<uint32_t>(c_nFewestSegments + Clamp(TruncateToInt(c_fSegmentsPerUnit * m_fRadius), 0,
                                                        c_nMostSegments - c_nFewestSegments));
    // With 32 segments, vertices 0 to 32 are the circle and 33 is the centre. Vertex 32 lies on
    // vertex 0 again, so the pair {31, 32} closes the circle without wrapping an index.
    const uint32_t uiCenter = uiSegments + 1;
    m_cOutlineSkin.ResizeVertices(uiSegments + 2);
    for (uint32_t i = 0; i <= uiCenter; ++i)
    {
        const float fAngle = c_fTwoPi * static_cast<float>(i) / static_cast<float>(uiSegments);
        // The disc lies in the x-y plane of the start frame.
        const RylVector3 vecOut = RylVector3(std::cos(fAngle), std::sin(fAngle), 0.0f) * m_matStart;
        SSkinVertex& vertex = m_cOutlineSkin.Vertices()[i];
        vertex.m_vecPosition = i == uiCenter ? m_vecCenter : m_vecCenter + vecOut * m_fRadius;
        vertex.m_fBlendWeight = 1.0f;
    }
    m_cOutlineSkin.ClearLodBlends();

    std::vector<uint32_t> vIndices;
    for (uint32_t i = 0; i < uiSegments; ++i)
        vIndices.insert(vIndices.end(), {i, i + 1});
    vIndices.insert(vIndices.end(), {uiCenter, 0});
    m_cOutlineSkin.SetIndices(vIndices);
}

void CZoneNode::UpdateExtents()
{
    // Without a valid position the box is handed on as it was constructed.
    RylBoundingBox box;
    if (m_bValidPosition && m_bMeshMode)
    {
        m_vLodSkins.front().GrowBox(box);
    }
    else if (m_bValidPosition)
    {
        // A cube around the centre holds the disc however it is tilted, though it is larger than a
        // flat disc needs.
        const RylVector3 vecReach(m_fRadius, m_fRadius, m_fRadius);
        box.Grow(m_vecCenter - vecReach);
        box.Grow(m_vecCenter + vecReach);
    }
    SetExtents(box);
}

// ---- Queries ----

bool CZoneNode::IntersectRay(const SRay& ray, const SSurfaceSearch& search, SSurfaceHit& hit) const
{
    hit.m_nPart = 0;
    if (!m_pSurface)
        return false;

    const CSkin& skin = m_vLodSkins.front();
    // The index works on stored positions, so the ray is moved into the skin's frame and the hit
    // is moved back below. The direction does not change, so neither does the distance.
    const SRay stored{ray.m_vecOrigin - skin.GetOrigin(), ray.m_vecDirection};
    float fDistance = 0.0f;
    if (!m_cRayIndex.Intersect(skin, stored, hit.m_sVertex, hit.m_sShape, fDistance, {}))
        return false;
    hit.m_sVertex.m_vecPosition += skin.GetOrigin();
    // A child that searches up to 0.5 may be 10 away. The hit is already filled in when this
    // fails, so callers must go by the result.
    return fDistance <= c_fRayReach * search.m_fMaxDistance;
}

bool CZoneNode::GetMeshAssetGeometry(EGeometryKind eKind, int, SMeshAssetPiece& piece) const
{
    // The level asked for is ignored: the first skin is always the one copied.
    if (eKind != GetMeshKind() || !HasLod(0) || !IsPresent() || IsDormant())
        return false;
    piece.m_nMaterialId = GetMaterial();
    return m_vLodSkins.front().CopyGeometry(piece.m_vVertices, piece.m_vIndices) > 0;
}

// ---- Ambient occlusion ----

bool CZoneNode::TakesOcclusion(int nLod, uint32_t uiMask) const
{
    // Collecting and applying share this test. If they disagreed, the results would be handed to
    // the wrong vertices from there on.
    return (uiMask & OCCLUDE_ORIENTED_LEAVES) && HasLod(nLod) && IsIncluded() && IsEffectivelyValid();
}

void CZoneNode::CollectOcclusionGeometry(int nLod, uint32_t uiMask, SOcclusionPoints& points) const
{
    CNode::CollectOcclusionGeometry(nLod, uiMask, points);
    if (!TakesOcclusion(nLod, uiMask))
        return;

    const CSkin& skin = m_vLodSkins[nLod];
    const bool bTwoSided = GetTreeModel()->GetAssets().IsMaterialTwoSided(GetMaterial());
    // One point is added for each vertex, after those of the base class. ApplyOcclusionResults
    // takes the results in that same order, so change both together.
    for (const SSkinVertex& vertex : skin.Vertices())
        points.Add(vertex.m_vecPosition + skin.GetOrigin(), vertex.m_vecNormal, bTwoSided);
}

void CZoneNode::ApplyOcclusionResults(int nLod, uint32_t uiMask, SOcclusionResults& results)
{
    CNode::ApplyOcclusionResults(nLod, uiMask, results);
    if (!TakesOcclusion(nLod, uiMask))
        return;
    for (SSkinVertexExtra& extra : m_vLodSkins[nLod].Extras())
        extra.m_vecOcclusion = results.Next();
}

// ---- Lightmap ----

CSkin* CZoneNode::FindChartSkin(int nLod, bool bSelectedOnly)
{
    // The level is checked before the skin is indexed below.
    const bool bWanted = HasLod(nLod) && (!bSelectedOnly || IsSelfOrGeneratorSelected());
    return bWanted && m_vLodSkins[nLod].GetVertexCount() > 0 && IsEffectivelyValid() ? &m_vLodSkins[nLod] : nullptr;
}

void CZoneNode::GatherLightmapCharts(SLightmapGather& gather)
{
    if (CSkin* pSkin = FindChartSkin(gather.m_nLod, gather.m_bSelectedOnly))
    {
        const SChartPlace place = GetChartPlace(GetMeshKind());
        // The coordinates are saved before the region is registered, so that RestoreLodTexCoords
        // has something to go back to.
        pSkin->SaveTexCoords();
        RegisterSkinUvRegion(place.m_eMode, gather.m_cTable, this, *pSkin, place.m_uiPart, GetMaterial(),
                             Value(EZone::LightmapScale));
    }
    CNode::GatherLightmapCharts(gather);
}

void CZoneNode::ApplyLightmapCharts(SLightmapApply& apply)
{
    if (CSkin* pSkin = FindChartSkin(apply.m_nLod, apply.m_bSelectedOnly))
    {
        const SChartPlace place = GetChartPlace(GetMeshKind());
        PlaceSkinUvsInRegion(place.m_eMode, apply.m_cTable, this, *pSkin, place.m_uiPart, GetMaterial());
        if (apply.WantsLists())
        {
            pSkin->CollectUnwrappedUvs(apply.m_pUvs, apply.m_pVertices);
            // Resizing names this node only for the entries it adds: with 10 owners and 25
            // coordinates, the last 15 are its own.
            if (apply.m_pUvs && apply.m_pOwners)
                apply.m_pOwners->resize(apply.m_pUvs->size(), this);
        }
    }
    CNode::ApplyLightmapCharts(apply);
}

void CZoneNode::RestoreLodTexCoords(int nLod)
{
    // The selection is not asked about, so a skin is restored even if it was deselected since its
    // charts were gathered.
    if (CSkin* pSkin = FindChartSkin(nLod, /*bSelectedOnly=*/false))
        pSkin->RestoreTexCoords();
    CNode::RestoreLodTexCoords(nLod);
}
