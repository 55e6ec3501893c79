// The model-wide passes over a branch's finished skins: bounds, mesh assets, ambient occlusion and the lightmap.
#include "assets/Assets.h"
#include "geometry/LightmapCharts.h"
#include "model/TreeModel.h"
#include "model/UnwrapSettings.h"
#include "model/graph/NodeGeometryTypes.h"
#include "model/nodes/branch/SpineNode.h"

namespace
{
// The settings keep the modes as plain integers that are cast here. A kind that is neither branch
// nor cap takes the frond setting.
EChartMode GetChartMode(EGeometryKind eKind)
{
    const SUnwrapSettings& settings = GetUnwrapSettings();
    if (eKind == GEOMETRY_BRANCHES)
        return static_cast<EChartMode>(settings.m_nBranches);
    return static_cast<EChartMode>(eKind == GEOMETRY_CAPS ? settings.m_nCaps : settings.m_nFronds);
}

// Gives each surface of a node its own chart number: part 1 gets 1 for the branch, 11 for the
// frond and 21 for the cap. The numbers stay distinct while a node has at most ten parts.
// Gathering and applying both call this, so a chart is found again under the number it was
// registered with.
uint32_t GetChartIndex(EGeometryKind eKind, int nPart)
{
    return static_cast<uint32_t>(nPart + (eKind == GEOMETRY_FRONDS ? 10 : eKind == GEOMETRY_CAPS ? 20 : 0));
}

// Vertices that follow one another in a skin. The last vertex of a ring repeats its first.
struct SVertexRun
{
    // An empty run fails this test too. Callers rely on that when they take the first or last
    // vertex of a run, so test with LiesIn before calling Extras.
    bool LiesIn(const CSkin& skin) const
    {
        return m_nStart >= 0 && m_nCount > 0 && m_nStart + m_nCount <= static_cast<int>(skin.GetVertexCount());
    }
    std::span<SSkinVertexExtra> Extras(CSkin& skin) const { return skin.Extras().subspan(m_nStart, m_nCount); }
    // A ring stored as 9 vertices has 8 distinct ones, because the ninth closes it.
    int GetDistinctCount() const { return m_bRing ? m_nCount - 1 : m_nCount; }

    int m_nStart = 0;
    int m_nCount = 0;
    bool m_bRing = true;
};

SVertexRun GetRing(const SSpinePoint& sample)
{
    return {sample.m_nRingStart, sample.m_nRingVertexCount};
}

// The border of the cap is one more ring at the end of the branch skin.
SVertexRun GetBorderRing(const SSpinePart& part)
{
    // Without samples the default run has a count of 0, which LiesIn rejects.
    if (part.m_vSamples.empty())
        return {};
    const SVertexRun last = GetRing(part.m_vSamples.back());
    // The border is taken to start right behind the last ring and to be as long: a last ring at 40
    // with 9 vertices puts it at 49 to 57. This is plain arithmetic, so a skin without a border
    // yields a run past its end, and callers must test it with LiesIn.
    return {last.m_nStart + last.m_nCount, last.m_nCount};
}

// Calls visit(skin, run) for the vertices of one surface that get occlusion, in the order of their results.
template <typename TVisit>
void ForEachOccludedRun(EGeometryKind eKind, CSkin& skin, const SSpinePart& part, uint32_t uiMask, const TVisit& visit)
{
    // Caps have no bit of their own and follow the bit for branches.
    if (!(uiMask & (eKind == GEOMETRY_FRONDS ? OCCLUDE_FRONDS : OCCLUDE_BRANCHES)))
        return;
    const auto Visit = [&](CSkin& owner, const SVertexRun& run) {
        if (run.LiesIn(owner))
            visit(owner, run);
    };

    if (eKind == GEOMETRY_BRANCHES)
    {
        // Walks the rings of the samples only. The border ring behind them lies in the same skin
        // but is left to the cap, so that it isn't visited twice.
        for (const SSpinePoint& sample : part.m_vSamples)
            Visit(skin, GetRing(sample));
        return;
    }
    // The border belongs to the branch skin, so the visitor gets that skin here and not the cap's.
    // Visitors must therefore use the skin they are handed.
    if (eKind == GEOMETRY_CAPS && part.m_pBranchSkin)
        Visit(*part.m_pBranchSkin, GetBorderRing(part));
    // The whole skin goes as one run that is not a ring, so no vertex is left out as a repeat.
    Visit(skin, {0, static_cast<int>(skin.GetVertexCount()), false});
}

// Takes the twist out of the unwrapped tube, which would shear its chart.
void StraightenRings(CSkin& skin, const SSpinePart& part)
{
    for (const SSpinePoint& sample : part.m_vSamples)
    {
        SVertexRun run = GetRing(sample);
        if (!run.LiesIn(skin))
            continue;
        // The border ring has no sample of its own, so the last ring takes it along: 9 vertices
        // become 18, all moved by the same amount. Left behind, the border would no longer line up
        // with the ring it continues.
        if (&sample == &part.m_vSamples.back() && GetBorderRing(part).LiesIn(skin))
            run.m_nCount *= 2;
        // Taken by value before the loop, because the loop sets the first vertex itself to 0. A
        // ring that runs from 0.25 to 1.25 ends up at 0 to 1.
        const float fFirst = run.Extras(skin).front().m_vecUnwrappedUv.x;
        for (SSkinVertexExtra& extra : run.Extras(skin))
            extra.m_vecUnwrappedUv.x -= fFirst;
    }
}
} // namespace

// Visits each non-empty surface of one level once, part by part, and nothing if the level doesn't
// exist. The order is part of the contract: passes that hand out results or charts in sequence
// must ask for the same order in both halves.
void CSpineNode::ForEachSurface(int nLod, const std::function<void(const SSurface&)>& visit, ESurfaceOrder eOrder) const
{
    const SSpineLod* pLod = FindLod(nLod);
    for (int nPart = 0; pLod && nPart < m_sShape.GetPartCount(); ++nPart)
    {
        const SSpinePart& part = pLod->Part(nPart);
        const auto Visit = [&](EGeometryKind eKind, CSkin* pSkin, int nMaterialId) {
            if (pSkin && pSkin->HasGeometry())
                visit({eKind, *pSkin, part, nPart, nMaterialId});
        };
        Visit(GEOMETRY_BRANCHES, part.m_pBranchSkin.get(), m_nBranchMaterial);
        if (eOrder == ESurfaceOrder::CapBeforeFronds)
            Visit(GEOMETRY_CAPS, part.GetCapSkin(), m_nCapMaterial);
        Visit(GEOMETRY_FRONDS, part.GetFrondGeometry(), m_nFrondMaterial);
        if (eOrder == ESurfaceOrder::CapLast)
            Visit(GEOMETRY_CAPS, part.GetCapSkin(), m_nCapMaterial);
    }
}

void CSpineNode::ExtendBounds(RylBoundingBox& box) const
{
    CNode::ExtendBounds(box);
    if (!IsEffectivelyValid())
        return;
    // Covers all levels of detail, so the box holds whichever one is drawn.
    for (int nLod = 0; nLod < std::ssize(m_vLods); ++nLod)
        ForEachSurface(nLod, [&](const SSurface& surface) { surface.m_cSkin.GrowBox(box); });
}

// Appends to the piece, so the surfaces of several parts, and of earlier calls, end up in one
// mesh. If it returns false, the piece is unchanged.
bool CSpineNode::GetMeshAssetGeometry(EGeometryKind eKind, int nLod, SMeshAssetPiece& piece) const
{
    if (!IsEffectivelyValid())
        return false;

    bool bAny = false;
    ForEachSurface(nLod, [&](const SSurface& surface) {
        if (surface.m_eKind != eKind)
            return;
        std::vector<SSkinVertex> vVertices;
        std::vector<uint32_t> vIndices;
        surface.m_cSkin.CopyGeometry(vVertices, vIndices);
        // The indices must be shifted before the vertices are appended, while the size still tells
        // where this surface begins. With 100 vertices in the piece, index 3 becomes 103.
        for (const uint32_t uiIndex : vIndices)
            piece.m_vIndices.push_back(uiIndex + static_cast<uint32_t>(piece.m_vVertices.size()));
        piece.m_vVertices.insert(piece.m_vVertices.end(), vVertices.begin(), vVertices.end());
        piece.m_nMaterialId = surface.m_nMaterialId;
        bAny = true;
    });
    return bAny;
}

void CSpineNode::ApplyToBranchSkins(const std::vector<RylVector3>& vPoints)
{
    // Only the finest level, 0, and only its branch skins take the distances.
    ForEachSurface(0, [&](const SSurface& surface) {
        if (surface.m_eKind == GEOMETRY_BRANCHES)
            surface.m_cSkin.StoreDistanceToPoints(vPoints);
    });
    CNode::ApplyToBranchSkins(vPoints);
}

// ---- Ambient occlusion ----

void CSpineNode::CollectOcclusionGeometry(int nLod, uint32_t uiMask, SOcclusionPoints& points) const
{
    // The base class comes first here and in ApplyOcclusionResults. Results are matched to points
    // by order alone, so both must keep the same sequence.
    CNode::CollectOcclusionGeometry(nLod, uiMask, points);
    if (!IsEffectivelyValid())
        return;

    ForEachSurface(nLod, [&](const SSurface& surface) {
        const bool bTwoSided = GetTreeModel()->GetAssets().IsMaterialTwoSided(surface.m_nMaterialId);
        ForEachOccludedRun(
            surface.m_eKind, surface.m_cSkin, surface.m_sPart, uiMask, [&](CSkin& skin, const SVertexRun& run) {
                // The closing vertex of a ring is left out, so one result serves both ends of the
                // seam. The origin is added because the skin stores its positions relative to it.
                for (const SSkinVertex& vertex : skin.Vertices().subspan(run.m_nStart, run.GetDistinctCount()))
                    points.Add(vertex.m_vecPosition + skin.GetOrigin(), vertex.m_vecNormal, bTwoSided);
            });
    });
}

void CSpineNode::ApplyOcclusionResults(int nLod, uint32_t uiMask, SOcclusionResults& results)
{
    CNode::ApplyOcclusionResults(nLod, uiMask, results);
    if (!IsEffectivelyValid())
        return;

    ForEachSurface(nLod, [&](const SSurface& surface) {
        ForEachOccludedRun(surface.m_eKind, surface.m_cSkin, surface.m_sPart, uiMask,
                           [&](CSkin& skin, const SVertexRun& run) {
                               const std::span<SSkinVertexExtra> extras = run.Extras(skin);
                               // Takes exactly one result for each point that
                               // CollectOcclusionGeometry added. Level, mask and geometry must be
                               // the same as in that call, or every later vertex gets a
                               // neighbour's value.
                               for (SSkinVertexExtra& extra : extras.first(run.GetDistinctCount()))
                                   extra.m_vecOcclusion = results.Next();
                               // The closing vertex got no result of its own and repeats the
                               // first, which keeps the seam even.
                               if (run.m_bRing)
                                   extras.back().m_vecOcclusion = extras.front().m_vecOcclusion;
                           });
    });
}

// ---- The lightmap ----

void CSpineNode::GatherLightmapCharts(SLightmapGather& gather)
{
    if (IsEffectivelyValid() && (!gather.m_bSelectedOnly || IsSelfOrGeneratorSelected()))
    {
        const float fScale = Edit(EBranch::LightmapScale).GetFloat();
        ForEachSurface(
            gather.m_nLod,
            [&](const SSurface& surface) {
                // Saved before the rings are straightened and the charts are placed, so that
                // RestoreLodTexCoords can bring back the coordinates from before the lightmap
                // pass.
                surface.m_cSkin.SaveTexCoords();
                if (surface.m_eKind == GEOMETRY_BRANCHES && GetChartMode(GEOMETRY_BRANCHES) == EChartMode::PerObject)
                    StraightenRings(surface.m_cSkin, surface.m_sPart);
                RegisterSkinUvRegion(GetChartMode(surface.m_eKind), gather.m_cTable, this, surface.m_cSkin,
                                     GetChartIndex(surface.m_eKind, surface.m_nPart), surface.m_nMaterialId, fScale);
            },
            ESurfaceOrder::CapLast);
    }
    CNode::GatherLightmapCharts(gather);
}

void CSpineNode::ApplyLightmapCharts(SLightmapApply& apply)
{
    if (IsEffectivelyValid() && (!apply.m_bSelectedOnly || IsSelfOrGeneratorSelected()))
    {
        // The profile of the scale says how the chart's height is shared out along the branch.
        const std::function<float(float)> distribute = [&](float x) {
            // Called back while the charts are placed, so it captures by reference and must not
            // outlive this call.
            return Edit(EBranch::LightmapScale).ComputeDistributionImmediate(x);
        };
        ForEachSurface(
            apply.m_nLod,
            [&](const SSurface& surface) {
                // Finds the region by mode, node, index and material, so these must be the same as
                // when GatherLightmapCharts registered it. A cap gets no distribution, as it has
                // no length along the branch.
                PlaceSkinUvsInRegion(GetChartMode(surface.m_eKind), apply.m_cTable, this, surface.m_cSkin,
                                     GetChartIndex(surface.m_eKind, surface.m_nPart), surface.m_nMaterialId,
                                     surface.m_eKind == GEOMETRY_CAPS ? nullptr : distribute);
                if (apply.WantsLists())
                    surface.m_cSkin.CollectUnwrappedUvs(apply.m_pUvs, apply.m_pVertices);
            },
            ESurfaceOrder::CapLast);
        // Resizing gives this node to just the entries its own surfaces added: with 30 owners and
        // 50 coordinates, the last 20 become this node and the earlier ones keep their owner. It
        // has to happen before another node appends its coordinates.
        if (apply.WantsLists() && apply.m_pOwners && apply.m_pUvs)
            apply.m_pOwners->resize(apply.m_pUvs->size(), this);
    }
    CNode::ApplyLightmapCharts(apply);
}

void CSpineNode::RestoreLodTexCoords(int nLod)
{
    if (IsEffectivelyValid())
        ForEachSurface(nLod, [](const SSurface& surface) { surface.m_cSkin.RestoreTexCoords(); });
    CNode::RestoreLodTexCoords(nLod);
}

void CSpineNode::UseUnwrappedUvsAsBaseTexCoords()
{
    for (int nLod = 0; nLod < std::ssize(m_vLods); ++nLod)
        ForEachSurface(nLod, [](const SSurface& surface) { surface.m_cSkin.UseUnwrappedAsBaseTexCoords(); });
    CNode::UseUnwrappedUvsAsBaseTexCoords();
}
