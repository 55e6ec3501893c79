// The model's frame, and the drawing of its batches.
#include "gl/GlState.h"

#include "framework/ScopedValue.h"
#include "framework/app/RylSysApp.h"
#include "framework/math/RylColor.h"
#include "gl/CameraView.h"
#include "model/TreeModel.h"
#include "model/forces/ForceObject.h"
#include "model/graph/Generator.h"
#include "model/nodes/root/StartNode.h"
#include "model/render/DrawState.h"
#include "model/render/RenderResources.h"

namespace
{
bool IsTargetMultisampled()
{
    GLint nSampleBuffers = 0;
    if (GLEW_ARB_multisample)
        glGetIntegerv(GL_SAMPLE_BUFFERS, &nSampleBuffers);
    return nSampleBuffers > 0;
}

void SetTransparencyState(ETransparencyStyle eStyle)
{
    using enum ETransparencyStyle;
    if (eStyle < AlphaToCoverage || eStyle > Opaque)
    {
        Printf("<error>[INTERNAL ERROR] Invalid transparency style [%d].\n", int(eStyle));
        return;
    }

    const bool bCoverage = eStyle == AlphaToCoverage && IsTargetMultisampled();
    const bool bBlend = eStyle == Blend || eStyle == BlendAndAlphaTest;
    if (bCoverage)
        glEnable(GL_MULTISAMPLE);
    SetAlphaToCoverage(bCoverage);
    SetAlphaBlending(bBlend);
    SetGlEnabled(GL_ALPHA_TEST, eStyle != Blend && eStyle != Opaque);
    glAlphaFunc(GL_GREATER, bCoverage || bBlend ? c_fSoftAlphaThreshold : c_fHardAlphaThreshold);
}

void SetKindState(EGeometryKind eKind)
{
    // Surfaces step back a little, so that the lines drawn on them show.
    switch (eKind)
    {
    case GEOMETRY_SUBD_BRANCHES:
    case GEOMETRY_SUBD_CAPS:
        break;
    case GEOMETRY_ZONES:
        SetPolygonOffset(2.0f, 4.0f);
        SetPlainColorState(true);
        break;
    case GEOMETRY_OUTLINES:
        SetPlainColorState(true);
        break;
    default:
        SetPolygonOffset(1.0f, 2.0f);
        break;
    }
}
} // namespace

void CTreeModel::Draw(int, bool, const SCameraView& sView)
{
    const SDegradationSettings& degradation = m_sDegradation;
    if (m_bComputing ||
        (!sView.m_bPicking && m_bRenderingShadowMap && degradation.m_bLowDetailNavigation && degradation.m_bFrameOnly))
        return;

    m_pRenderResources->m_bUsedGraphics = true;
    if (std::exchange(m_bTemplateAdded, false))
        m_bHighlightPending = true;
    UpdateBillboardMatrix(sView);
    if (UsesShaders())
        SetViewShaderConstants(sView);

    // The nodes draw themselves for picking.
    if (sView.m_bPicking && !m_bRenderingShadowMap)
    {
        DisableMultisampling();
        return;
    }

    if (!m_bRenderingShadowMap)
        TimeFrame();

    const bool bSkinsHeldBack = degradation.m_bInteractiveEditing && degradation.m_bInteractiveEnabled &&
                                !degradation.m_bInteractiveAllowSkinCompute;
    const CScopedValue frameOnly(m_bDrawingFrameOnly, bSkinsHeldBack || degradation.m_bFrameOnly);
    const CScopedValue flags(m_uiDrawFlags, m_uiDrawFlags | (m_bDrawingFrameOnly ? DRAW_FRAME : 0u));
    const CGlAttribGuard color(GL_CURRENT_BIT);
    DrawTree();
    if (m_bRenderingOcclusionSamples)
        return;

    DrawBillboardOutline(sView);
    if (!m_bDrawingFrameOnly)
    {
        DrawSelectionHighlight();
        DrawEditTargetOutline();
    }
    DrawFrameLines();
    if (m_bDrawingFrameOnly)
        DrawFrameOnlyBoxes();
    m_bRedrawRequested = false;
}

void CTreeModel::TimeFrame()
{
    if (std::exchange(m_pRenderResources->m_bFrameTimerRunning, true))
    {
        m_cFrameTimer.Stop();
        m_fFrameMilliseconds = m_cFrameTimer.GetElapsedMilliseconds();
    }
    m_cFrameTimer.Start();
}

void CTreeModel::DrawTree()
{
    glDisable(GL_CULL_FACE);
    const CGlAttribGuard state(GL_ENABLE_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_POLYGON_BIT | GL_COLOR_BUFFER_BIT);
    SetUpBatchState();
    DrawRenderBatches();
    if (!m_bRenderingShadowMap && !m_bRenderingOcclusionSamples)
        DrawNodeAndForceOverlays();
}

void CTreeModel::SetUpBatchState()
{
    // These two matter only to the fixed-function pipeline.
    SetGlEnabled(GL_TEXTURE_2D, m_uiDrawFlags & DRAW_TEXTURES);
    SetGlEnabled(GL_LIGHTING, m_uiDrawFlags & DRAW_LIGHTING);
    SetHighlightColor(RylColor());

    if (m_eRenderMode == ERenderMode::Wireframe)
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    if (m_bRenderingShadowMap)
    {
        // The pick program cuts the leaves out itself.
        SetPlainColorState(false);
        DisableMultisampling();
    }
    else if (m_eRenderMode == ERenderMode::Overdraw)
    {
        SetPlainColorState(true);
        glDisable(GL_DEPTH_TEST);
    }
    else if (!m_bRenderingOcclusionSamples)
    {
        SetTransparencyState(m_eTransparencyStyle);
    }
}

void CTreeModel::DrawRenderBatches()
{
    RenderBatchRow* pRow = m_pRenderResources->FindRow(m_sLod.m_nCurrentIndex);
    // Low-detail navigation shows the frame in place of the tree.
    if (!pRow || m_sDegradation.m_bFrameOnly)
        return;

    const bool bLeavesFirst = DrawsLeavesFirst();
    if (bLeavesFirst)
    {
        bool bDrawn = false;
        for (auto& [key, batch] : *pRow)
            bDrawn = (IsLeafCardKind(key.m_eKind) && DrawRowBatch(key, batch)) || bDrawn;
        // Hands the cards to the graphics at once: a renderer that draws in software then shades them while this
        // thread sets up the rest.
        if (bDrawn)
            glFlush();
    }
    for (auto& [key, batch] : *pRow)
        if (!bLeavesFirst || !IsLeafCardKind(key.m_eKind))
            DrawRowBatch(key, batch);
    CShader::Unbind();
}

// Without blending the depth test keeps the nearest surface in whatever order the batches come, so the leaf cards,
// whose cut-out pixels cost the most, can go first and be shaded while the branches' many vertices are still being set
// up. Only two surfaces at the same depth in a pixel would show the other one: leaf meshes, whose stems sit in the
// bark, did so in one pixel of a sample, so they keep their place after the branches. Where a program draws the cards
// they also go nearest first (CRenderBuffer::DrawNearestFirst), which changes only which of two cards at the very same
// depth shows, where neither order is the right one. The shadow map, the occlusion samples and the highlight gain
// nothing from it and keep the batches' order.
bool CTreeModel::DrawsLeavesFirst() const
{
    using enum ETransparencyStyle;
    return !m_bRenderingShadowMap && !m_bRenderingOcclusionSamples && !m_bDrawingHighlight &&
           m_eRenderMode != ERenderMode::Wireframe && m_eRenderMode != ERenderMode::Overdraw &&
           m_eTransparencyStyle != Blend && m_eTransparencyStyle != BlendAndAlphaTest;
}

bool CTreeModel::DrawRowBatch(const SRenderBatchKey& key, SRenderBatch& batch)
{
    const EGeometryKind eKind = key.m_eKind;
    CRenderBuffer& buffer = m_bDrawingHighlight ? batch.m_cSelected : batch.m_cPlain;
    if (!(m_uiDrawFlags & c_auiKindDrawFlags[eKind]) || buffer.GetIndexCount() == 0 ||
        ((m_bRenderingShadowMap || m_bRenderingOcclusionSamples) && eKind == GEOMETRY_OUTLINES))
        return false;

    const CGlAttribGuard state(GL_ENABLE_BIT | GL_POLYGON_BIT);
    if (!m_bDrawingHighlight)
    {
        const bool bSpikes = m_sDegradation.m_bEnabled && m_sDegradation.m_bDrawProxiesAsSpikes;
        SetKindState(eKind);
        BindBatchMaterial(0, key.m_nMaterialId, bSpikes && eKind == GEOMETRY_PROXIES);
        if (eKind == GEOMETRY_OUTLINES || m_eRenderMode == ERenderMode::Overdraw)
            SetHighlightColor(RylColor());
    }
    // Filled batches are drawn with line and point smoothing off, which changes none of their pixels and spares them a
    // slow path for offset triangles (see CGlFilledSmoothingGuard); lines keep their smoothing.
    std::optional<CGlFilledSmoothingGuard> smoothing;
    if (!buffer.m_bLines)
        smoothing.emplace();
    if (CutsOutHighlight(eKind))
    {
        BindMaterial(0, key.m_nMaterialId);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL); // the outline too is drawn texels, not lines
    }
    DrawBatch(eKind, buffer, m_bDrawingHighlight);
    smoothing.reset(); // before a zone's mesh is drawn as lines, below

    // A zone without a material shows its mesh.
    if (eKind == GEOMETRY_ZONES && key.m_nMaterialId == 0 && !m_bDrawingHighlight && !m_bRenderingShadowMap)
    {
        SetHighlightColor(RylColor());
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        DrawBatch(eKind, buffer, true);
    }
    return true;
}

void CTreeModel::DrawBatch(EGeometryKind eKind, CRenderBuffer& buffer, bool bFlat)
{
    BindShaderForKind(eKind, m_bRenderingShadowMap, bFlat);
    const bool bCards = IsLeafCardKind(eKind);
    const bool bAnchored = eKind > GEOMETRY_FRONDS; // leaves, zones and proxies
    if (bAnchored && !IsGlProgramBound())
        buffer.DrawAnchored(bCards ? m_matView.Transposed().GetBasis() : RylMatrix3());
    else if (bCards && DrawsLeavesFirst())
        buffer.DrawNearestFirst(m_vecViewPosition, m_vecViewDirection); // the crown hides most of its own cards
    else
        buffer.Draw();
}

// Outside node editing a node passes its selection on to its generator, so only generators are selected. Bones show on
// every branch; with cages on, every cage shows while the selection holds a subdivision branch, and every failed join
// while the space bar is held.
bool CTreeModel::CanNodesDrawOverlays() const
{
    const bool bCages = (m_uiDrawFlags & DRAW_CAGES) != 0;
    if (m_bNodeEditing || (m_uiDrawFlags & DRAW_BONES) || (bCages && (m_bSelectionHasSubD || SysApp().IsKeyDown(' '))))
        return true;
    // A selected cage is outlined whatever the flags; a selected branch of one shows its failed join.
    const bool bSelectionOverlays = (m_uiDrawFlags & (DRAW_NORMALS | DRAW_HINTS)) != 0;
    return std::ranges::any_of(m_vGenerators, [&](const CGenerator* pGenerator) {
        const CNode& kind = *pGenerator->GetTemplateNode();
        return pGenerator->IsSelected() && (bSelectionOverlays || kind.IsCageNode() || (bCages && kind.IsSubDivNode()));
    });
}

void CTreeModel::DrawNodeAndForceOverlays()
{
    const CGlAttribGuard state(GL_ENABLE_BIT | GL_LINE_BIT | GL_POINT_BIT);
    SetPlainColorState(true);
    glEnable(GL_LINE_SMOOTH);
    glLineWidth(1.0f);
    if (m_pRootNode && CanNodesDrawOverlays())
        m_pRootNode->DrawOverlay(true, m_sLod.m_nCurrentIndex);
    for (CForceObject* pForce : m_vForceObjects)
        pForce->DrawMeshNormals(m_sLod.m_nCurrentIndex);
}
