// Gives every skin of the model, at every level of detail, its own chart in one square lightmap.
#include "assets/Assets.h"
#include "framework/ScopedValue.h"
#include "framework/app/ScopedProgress.h"
#include "geometry/LightmapCharts.h"
#include "model/TreeModel.h"
#include "model/UnwrapSettings.h"
#include "model/forces/ForceObject.h"
#include "model/graph/Generator.h"
#include "model/graph/NodeGeometryTypes.h"
#include "model/nodes/root/StartNode.h"

#include <cmath>
#include <optional>

namespace
{
bool Proceed(const char* pszText)
{
    // The step stays at 0 and only the text changes. False means that the user cancelled, and each
    // caller below then gives up.
    return SysApp().UpdateProgress(0, pszText);
}

// Writes into the shared unwrap settings, which keep these values after the call. It runs before
// the parts gather their charts.
void GiveEveryPieceItsOwnChart()
{
    SUnwrapSettings& s = GetUnwrapSettings();
    s.m_nBranches = s.m_nCaps = s.m_nFronds = s.m_nFacingLeaves = s.m_nNonFacingLeaves = s.m_nMeshes =
        static_cast<int32_t>(EChartMode::PerObject);
    s.m_fMargin = 0.05f;
}

// Calls visit(object, level) for the root node and every force, which offer the same operations.
template <class TVisit>
void ForEachLevelOfEachPart(const CTreeModel& model, const TVisit& visit)
{
    // Goes level by level, the root node first and then the forces. The root node is dereferenced
    // without a test, so the caller must have made sure that there is one.
    for (int nLod = 0; nLod < model.GetComputedLodCount(); ++nLod)
    {
        visit(*model.m_pRootNode, nLod);
        for (CForceObject* pForce : model.m_vForceObjects)
            visit(*pForce, nLod);
    }
}

// Gives each chart the side of a square of its area, and returns the largest. Empty when the user cancels.
std::optional<float> MeasureChartSides(CLightmapChartTable& table)
{
    if (!Proceed("Computing area..."))
        return std::nullopt;
    float fLargestSide = 0.0f;
    for (auto& [key, chart] : table)
    {
        chart.m_fSide = std::sqrt(chart.m_fArea);
        fLargestSide = std::max(fLargestSide, chart.m_fSide);
        // Asking once per chart lets a long table be cancelled midway. The sides found so far are
        // then lost with the caller's table, so a partly measured one does no harm.
        if (!Proceed("Computing area..."))
            return std::nullopt;
    }
    return fLargestSide;
}

// A chart asks for the mean of its extent in the texture and its side.
void RequestChartSizes(CLightmapChartTable& table, const CAssets& assets, float fLargestSide)
{
    // The layout raises the sizes to a power, which cannot enlarge any while all are below 1.
    const float fSideScale = fLargestSide > 0.0f && fLargestSide < 1.0f ? 2.0f / fLargestSide : 1.0f;
    for (auto& [key, chart] : table)
    {
        // With a largest side of 0.25 the scale is 2 / 0.25 = 8, so that chart's side becomes 2.
        // Its half alone then brings the mean below to at least 1, before the material's and the
        // chart's own scales apply.
        const float fSide = chart.m_fSide * fSideScale;
        const float fScale = assets.GetMaterialUnwrapScale(static_cast<int>(key.m_uiIndex)) * chart.m_fScale;
        // An extent of 0.5 by 0.25 and a scaled side of 2 give 1.25 by 1.125, times fScale. The
        // side keeps a chart with almost no extent in the texture from asking for almost no room.
        chart.m_vecTexelSize = (chart.m_vecMax - chart.m_vecMin + RylVector2(fSide, fSide)) * 0.5f * fScale;
    }
}

bool PackCharts(CLightmapChartTable& table, const CAssets& assets, RylVector2& vecAtlas, CLightmapLayoutMemo& memo)
{
    const std::optional<float> fLargestSide = MeasureChartSides(table);
    if (!fLargestSide || !Proceed("Computing area..."))
        return false;
    RequestChartSizes(table, assets, *fLargestSide);
    // A cancel after a finished layout still counts as failure. Nothing has been applied at that
    // point, so the caller can still go back.
    return LayoutLightmapCharts(table, vecAtlas, &memo) && Proceed("Applying results...");
}
} // namespace

bool CTreeModel::ComputeLightmapUvs()
{
    // The progress report runs the event loop.
    const CScopedValue computing(m_bComputing, true);
    if (!m_pRootNode || !Proceed("Gathering parts..."))
        return false;

    GiveEveryPieceItsOwnChart();
    CLightmapChartTable table;
    // One table takes the charts of all levels, so they share a single atlas, and the apply pass
    // below looks to this same table for the results.
    ForEachLevelOfEachPart(*this, [&](auto& part, int nLod) {
        SLightmapGather gather{.m_cTable = table, .m_nLod = nLod};
        part.GatherLightmapCharts(gather);
    });

    m_iLightmapResolution = m_pRootNode->GetLightmapResolution(/*bDisplaySize=*/false);
    // The layout receives this size by reference, and the size stored further down is read back
    // from it.
    RylVector2 vecAtlas(static_cast<float>(m_iLightmapResolution), static_cast<float>(m_iLightmapResolution));
    if (!PackCharts(table, *m_pAssets, vecAtlas, m_cLightmapLayoutMemo))
    {
        // Reached on a cancel as well as on a failed layout. The UV lists and the atlas size are
        // replaced only after this point, so those of the previous run stay as they were.
        ForEachLevelOfEachPart(*this, [](auto& part, int nLod) { part.RestoreLodTexCoords(nLod); });
        return false;
    }

    m_fLightmapWidth = vecAtlas.x;
    m_fLightmapHeight = vecAtlas.y;
    // Adding a half before truncating rounds to the nearest whole number: 1023.6 becomes 1024. The
    // width alone will do, as the atlas is square.
    m_iLightmapSize = TruncateToInt(vecAtlas.x + 0.5f);
    m_iLightmapDisplaySize = m_pRootNode->GetLightmapResolution(/*bDisplaySize=*/true);
    // Both lists are emptied once, before the pass, because every part and level is handed the
    // same two.
    m_vLightmapUvs.clear();
    m_vLightmapUvOwners.clear();
    ForEachLevelOfEachPart(*this, [&](auto& part, int nLod) {
        SLightmapApply apply{.m_cTable = table,
                             .m_nLod = nLod,
                             .m_bFirstLodOnly = true,
                             .m_pUvs = &m_vLightmapUvs,
                             .m_pOwners = &m_vLightmapUvOwners};
        part.ApplyLightmapCharts(apply);
    });

    if (m_eRenderMode == ERenderMode::LightmapDensity)
        MarkBatchesForRebuild();
    return true;
}

// True means that the caller may go on, not that there are UVs: it is also the answer when the
// user cancels and then agrees to save without them.
bool CTreeModel::EnsureLightmapUvs(bool bAskOnCancel)
{
    // Progress reports run the event loop, so a command can arrive in the middle of a compute. It
    // is turned away here instead of starting a second one.
    if (m_bComputing)
        return false;
    {
        // The block closes the progress display first and clears the flag after it, both before
        // the render mode changes and the question is asked.
        const CScopedValue computing(m_bComputing, true);
        const CScopedProgress cProgress("Lightmap", 0, /*bCancelButton=*/true);
        if (ComputeLightmapUvs())
            return true;
    }

    // The density view needs the UVs that were not made, so the model falls back to the realistic
    // one.
    if (m_eRenderMode == ERenderMode::LightmapDensity)
        SetRenderMode(ERenderMode::Realistic);
    SysApp().RequestRedraw();
    return bAskOnCancel && GetOwner().AskYesNo("Save", "You cancelled lightmap computation.\n\n"
                                                       "Do you wish to save the tree anyway, without lightmap UVs?");
}

// Changes nothing and only collects the objects that carry a scale to reset. The assets enter the
// list as one object, however many scales they hold.
std::vector<RylPropertyContainer*> CTreeModel::FindLightmapScalarsToReset() const
{
    std::vector<RylPropertyContainer*> vObjects;
    for (const CGenerator* pGenerator : m_vGenerators)
    {
        for (CNode* pNode : pGenerator->GetNodes())
        {
            if (pNode->HasLightmapScaleEdit())
                vObjects.push_back(pNode);
        }
    }
    for (CForceObject* pForce : m_vForceObjects)
    {
        if (pForce->HasLightmapScaleToReset())
            vObjects.push_back(pForce);
    }
    for (CGenerator* pGenerator : m_vGenerators)
    {
        if (pGenerator->HasLightmapScaleToReset())
            vObjects.push_back(pGenerator);
    }
    if (m_pAssets->HasUnwrapScalesToReset())
        vObjects.push_back(m_pAssets.get());
    return vObjects;
}

bool CTreeModel::ResetLightmapScalars()
{
    if (!m_pRootNode || m_bComputing)
        return false;

    m_pRootNode->ResetLightmapScale();
    for (CForceObject* pForce : m_vForceObjects)
        pForce->ResetLightmapScale();
    for (CGenerator* pGenerator : m_vGenerators)
        pGenerator->ResetLightmapScale();
    m_pAssets->ResetUnwrapScales();
    // The root is marked before the compute at the end. If that compute fails, the lightmap is not
    // attempted and the scales stay reset.
    DirtyRootNode();
    SysApp().UpdatePropertyBar(/*bRebuild=*/false, /*bImmediate=*/false);
    SysApp().RequestMaterialPaneUpdate();

    // The nodes learn their generators' new scales in a compute.
    return ComputeAndCull() && EnsureLightmapUvs(/*bAskOnCancel=*/false);
}
