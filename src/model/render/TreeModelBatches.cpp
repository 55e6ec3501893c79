// Gathering the nodes' skins into render batches, and counting them. Nothing here calls OpenGL.
//
// One walk of the tree sorts the skins into their batches; the copying, which is the cost, then runs in parallel. A
// batch therefore holds its skins in tree order whatever the number of threads.
#include "framework/ScopedValue.h"
#include "geometry/Skin.h"
#include "model/TreeModel.h"
#include "model/forces/ForceObject.h"
#include "model/nodes/root/StartNode.h"
#include "model/render/RenderResources.h"
#include "model/wind/Fan.h"

namespace
{
CRenderBuffer& ChooseBuffer(SRenderBatch& batch, bool bSelected)
{
    return bSelected ? batch.m_cSelected : batch.m_cPlain;
}

void AddToStatistics(SModelStatistics& statistics, EGeometryKind eKind, const CRenderBuffer& buffer)
{
    if (const int32_t nPrimitives = buffer.GetPrimitiveCount(); nPrimitives > 0)
    {
        statistics.m_anPrimitiveCounts[eKind] += nPrimitives;
        statistics.m_aePrimitiveTypes[eKind] = buffer.GetPrimitive();
    }
    if (buffer.GetExtents().IsValid())
        statistics.m_cExtents.Grow(buffer.GetExtents());
    statistics.m_nVertexTotal += buffer.m_nVertexTotal;
    statistics.m_nTriangleTotal += buffer.m_nTriangleTotal;
}

constexpr uint32_t c_uiAllKinds = (1u << GEOMETRY_KIND_COUNT) - 1;
} // namespace

void CTreeModel::AddSkinToRenderBatch(EGeometryKind eKind, int32_t nLod, int32_t nMaterialId, CSkin* pSkin,
                                      int32_t nExtraVertices, int32_t nExtraTriangles)
{
    RenderBatchRow* pRow = m_pRenderResources->FindRow(nLod);
    if (!pRow || !pSkin || pSkin->GetVertexCount() == 0 || !(m_uiKindsInBuild & KindBit(eKind)))
        return;

    SRenderBatch& batch = (*pRow)[{eKind, nMaterialId, CRenderBuffer::GetPrimitiveOf(*pSkin)}];
    CRenderBuffer& buffer = ChooseBuffer(batch, m_bBuildingHighlight);
    if (m_bBuildingHighlight && m_eHighlightStyle == ESelectionStyle::Box)
        buffer.AddSkinBounds(*pSkin);
    else
        batch.m_vGathered.push_back(pSkin);
    buffer.m_bLines = eKind == GEOMETRY_OUTLINES;
    buffer.m_nVertexTotal += nExtraVertices;
    buffer.m_nTriangleTotal += nExtraTriangles;
}

void CTreeModel::UpdateRenderBatches()
{
    // A cage is made of its children's polygons, so it cannot be shown with them held back.
    const CScopedValue degradation(m_sDegradation.m_bInteractiveEnabled,
                                   m_sDegradation.m_bInteractiveEnabled && !m_bSelectionHasCage);
    if (m_bBatchesNeedReset || std::ssize(m_pRenderResources->m_vRenderBatches) != m_sLod.m_nComputedCount)
        ResetRenderBatches();

    const int32_t nLod = m_sLod.m_nCurrentIndex;
    if (m_pRenderResources->FindRow(nLod) && m_pRenderResources->m_vuiKindsToBuild[size_t(nLod)] != 0)
        BuildRenderBatches(nLod, false);
    else if (nLod != m_pRenderResources->m_nCountedLod)
        GatherStatistics();
}

void CTreeModel::BuildRenderBatches(int32_t nLod, bool bHighlight)
{
    RenderBatchRow* pRow = m_pRenderResources->FindRow(nLod);
    if (!pRow || nLod >= m_sLod.m_nComputedCount)
        return;

    // Both the plain batches and the highlight are filled anew only for the kinds whose skins changed; the highlight
    // wholly when the selection, its style or its level changed.
    std::vector<uint32_t>& vuiKinds = m_pRenderResources->m_vuiKindsToBuild;
    vuiKinds.resize(m_pRenderResources->m_vRenderBatches.size(), c_uiAllKinds);
    uint32_t& uiHighlightKinds = m_pRenderResources->m_uiHighlightKindsToBuild;
    if (bHighlight && (std::exchange(m_bHighlightRebuildPending, false) || m_bBatchesNeedReset ||
                       nLod != m_pRenderResources->m_nHighlightLod))
        uiHighlightKinds = c_uiAllKinds;
    const uint32_t uiKinds = bHighlight ? std::exchange(uiHighlightKinds, 0) : vuiKinds[size_t(nLod)];
    if (bHighlight)
        m_pRenderResources->m_nHighlightLod = nLod;
    if (uiKinds == 0)
        return;
    const auto IsBuilt = [&](const SRenderBatchKey& key) { return (uiKinds & KindBit(key.m_eKind)) != 0; };
    for (auto& [key, batch] : *pRow)
    {
        if (IsBuilt(key))
            ChooseBuffer(batch, bHighlight).Clear();
    }

    const CScopedValue building(m_bBuildingHighlight, bHighlight);
    const CScopedValue kinds(m_uiKindsInBuild, uiKinds);
    if (m_pRootNode)
        m_pRootNode->AddSkinsToRenderBatches(*this, {.m_nLod = nLod, .m_bSelectedOnly = bHighlight});
    for (auto& [key, batch] : *pRow)
    {
        if (!IsBuilt(key))
            continue;
        CRenderBuffer& buffer = ChooseBuffer(batch, bHighlight);
        if (m_bBatchesDrawn && !(bHighlight && IsMarkedByCages(key.m_eKind)))
            buffer.AppendSkins(batch.m_vGathered, m_eRenderMode == ERenderMode::LightmapDensity);
        else
            buffer.CountSkins(batch.m_vGathered);
        batch.m_vGathered.clear();
    }

    if (!bHighlight)
    {
        // A material that has gone out of use gives its memory back, and the highlight then fills its kind anew.
        std::erase_if(*pRow, [&](const auto& entry) {
            if (entry.second.m_cPlain.GetVertexCount() != 0)
                return false;
            if (entry.second.m_cSelected.GetVertexCount() != 0 && nLod == m_pRenderResources->m_nHighlightLod)
                uiHighlightKinds |= KindBit(entry.first.m_eKind);
            return true;
        });
        vuiKinds[size_t(nLod)] = 0;
        ++m_uiBatchBuildCount;
        m_pRenderResources->m_bFrameOnlyLinesOutOfDate = true;
        m_bEditTargetChanged = m_bEditTargetChanged || m_pHandDrawnEditTarget;
    }
    GatherStatistics();
}

void CTreeModel::ResetRenderBatches()
{
    m_bBatchesNeedReset = false;
    for (CForceObject* pForce : m_vForceObjects)
        pForce->MarkLodGeometryForRebuild();
    const auto uiRows = static_cast<size_t>(m_sLod.m_nComputedCount);
    m_pRenderResources->m_vRenderBatches.resize(uiRows);
    m_pRenderResources->m_vuiKindsToBuild.assign(uiRows, c_uiAllKinds);
    for (RenderBatchRow& row : m_pRenderResources->m_vRenderBatches)
    {
        for (auto& [key, batch] : row)
        {
            batch.m_cPlain.Clear();
            batch.m_cSelected.Clear();
        }
    }
    MarkOverlaysForRebuild();
}

void CTreeModel::MarkKindsForRebuild(uint32_t uiKinds)
{
    std::vector<uint32_t>& vuiKinds = m_pRenderResources->m_vuiKindsToBuild;
    vuiKinds.resize(m_pRenderResources->m_vRenderBatches.size(), c_uiAllKinds);
    for (uint32_t& uiRow : vuiKinds)
        uiRow |= uiKinds;
    m_pRenderResources->m_uiHighlightKindsToBuild |= uiKinds;
    MarkFrameLinesForRebuild();
}

void CTreeModel::ClearRenderBatches()
{
    m_pRenderResources->m_vRenderBatches.clear();
    m_pRenderResources->m_vuiKindsToBuild.clear();
    m_pRenderResources->m_nHighlightLod = -1;
}

void CTreeModel::GatherStatistics()
{
    const RenderBatchRow* pRow = m_pRenderResources->FindRow(m_sLod.m_nCurrentIndex);
    if (!pRow)
        return;

    m_pRenderResources->m_nCountedLod = m_sLod.m_nCurrentIndex;
    m_sStatistics.Reset();
    m_sStatisticsSecond.Reset();
    for (const auto& [key, batch] : *pRow)
    {
        if (!(m_uiDrawFlags & c_auiKindDrawFlags[key.m_eKind]))
            continue;
        AddToStatistics(m_sStatistics, key.m_eKind, batch.m_cPlain);
        AddToStatistics(m_sStatisticsSecond, key.m_eKind, batch.m_cSelected);
    }
    for (CForceObject* pForce : m_vForceObjects)
        pForce->AddStatistics(m_sStatistics, m_sStatisticsSecond);

    // With nothing on show the extents stay those of the compute, so the camera still has something to frame.
    if (m_sStatistics.m_cExtents.IsValid())
        SetExtents(m_sStatistics.m_cExtents);
    m_pFan->UpdateWind(*m_pWindState);
}
