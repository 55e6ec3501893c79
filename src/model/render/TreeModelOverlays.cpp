// What the model draws over its tree: the selection, the target of hand editing, the frame and the billboard outline.
#include "gl/GlState.h"

#include "framework/ScopedValue.h"
#include "framework/app/RylSysApp.h"
#include "framework/math/RylColor.h"
#include "gl/CameraView.h"
#include "model/TreeModel.h"
#include "model/forces/ForceObject.h"
#include "model/graph/Generator.h"
#include "model/nodes/root/StartNode.h"
#include "model/render/BoxCorners.h"
#include "model/render/DrawGroups.h"
#include "model/render/DrawState.h"
#include "model/render/RenderResources.h"
#include "model/render/ScopedUniform.h"

namespace
{
constexpr RylColor c_colorSelection(0.0f, 1.0f, 1.0f);
constexpr RylColor c_colorComputeFocus(1.0f, 0.5f, 0.0f);

constexpr GLbitfield c_uiOverlayState = GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT |
                                        GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT | GL_LINE_BIT | GL_POINT_BIT;

// Draws the geometry's edges. With bSilhouette only the part of them that lies outside the geometry shows. The draw is
// told whether it draws the edges, or the geometry that hides them.
template <typename TDraw>
void DrawEdges(bool bSilhouette, float fLineWidth, const TDraw& draw)
{
    const CGlStencilGuard stencil;
    const CGlAttribGuard state(c_uiOverlayState);
    SetPlainColorState(false);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    SetGlEnabled(GL_STENCIL_TEST, bSilhouette);
    if (bSilhouette)
    {
        // This guard ends with the block: colour writes are back for the edges, while the stencil
        // settings made here stay in force.
        const CGlAttribGuard colorMask(GL_COLOR_BUFFER_BIT);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        // Without the depth test the mask covers the whole shape, hidden parts too, so no edge
        // shows up inside it.
        glDisable(GL_DEPTH_TEST);
        glStencilFunc(GL_ALWAYS, 1, 1);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        draw(/*bEdges=*/false);
        // Pixels marked by the fill are now refused. A line is centred on its edge, so of 3 pixels
        // on the rim about 1.5 remain visible, outside the shape.
        glStencilFunc(GL_NOTEQUAL, 1, 1);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glLineWidth(fLineWidth);
    glEnable(GL_DEPTH_TEST);
    draw(/*bEdges=*/true);
}

// The target is a node or a generator, and a failed cast to a node is taken to mean a generator.
// HasOutlinedTarget has to be asked first, since it turns away a null target.
std::vector<CNode*> GetOutlinedNodes(const CTreeModel& model, EEditOutlineMode eMode)
{
    std::vector<CNode*> vNodes;
    CNode* pNode = dynamic_cast<CNode*>(model.m_pHandDrawnEditTarget);
    if (!pNode)
        return static_cast<CGenerator*>(model.m_pHandDrawnEditTarget)->GetNodes();
    // In Edit mode all nodes of the generator are outlined, unless single nodes are being edited
    // or the space bar is held.
    if (eMode == EEditOutlineMode::Edit && !model.m_bNodeEditing && !SysApp().IsKeyDown(' '))
        return pNode->GetGenerator()->GetNodes();

    // ComputeFocus climbs through the parents up to the root; the other modes stop after the node
    // itself.
    for (; pNode; pNode = eMode == EEditOutlineMode::ComputeFocus ? pNode->GetParentNode() : nullptr)
        vNodes.push_back(pNode);
    return vNodes;
}

// With the space bar held, a node counts only if it has an editable spine. Null fails both casts
// and gives false.
bool HasOutlinedTarget(const CTreeModel& model)
{
    if (const auto* pNode = dynamic_cast<const CNode*>(model.m_pHandDrawnEditTarget))
        return !SysApp().IsKeyDown(' ') || pNode->HasEditableSpine();
    return dynamic_cast<const CGenerator*>(model.m_pHandDrawnEditTarget) != nullptr;
}

// With bMainBranches, which the frame-only view sets, unselected nodes are taken too, but the
// levels are limited.
void FillFrameLines(SFrameLines& lines, CNode& root, int nLod, bool bMainBranches)
{
    lines.m_cNormal.Reset();
    lines.m_cHighlighted.Reset();
    root.AddFrameLines({.m_nLod = nLod,
                        .m_pBuffers = &lines.m_cNormal,
                        .m_pHighlightBuffers = &lines.m_cHighlighted,
                        .m_bIncludeUnselected = bMainBranches,
                        .m_bLimitLevels = bMainBranches});
    lines.m_cNormal.Finish();
    lines.m_cHighlighted.Finish();
}

void DrawFrameBuffer(CTreeModel& model, const RylImmediateModeBuffer& buffer, RylPrimitive ePrimitive, float fWeight)
{
    if (buffer.IsEmpty())
        return;
    model.SetHighlightColor(c_colorSelection.WithAlpha(fWeight));
    model.BindShaderForKind(GEOMETRY_BRANCHES, false, true);
    buffer.DrawIndexed(ePrimitive);
    CShader::Unbind();
}

void DrawFrameBuffers(CTreeModel& model, const SNodeOverlayBuffers& buffers, float fWeight)
{
    constexpr float c_fRingWeight = 0.25f;
    DrawFrameBuffer(model, buffers.m_cLines, RylPrimitive::Lines, fWeight);
    DrawFrameBuffer(model, buffers.m_cPoints, RylPrimitive::Points, fWeight);
    // The surfaces ignore fWeight, so they are as faint in the highlighted set, drawn at 0.6, as
    // in the normal one at 0.25.
    DrawFrameBuffer(model, buffers.m_cSurfaces, RylPrimitive::Lines, c_fRingWeight);
}
} // namespace

// ---- The selection ----

void CTreeModel::DrawSelectionHighlight()
{
    if (m_bRenderingShadowMap)
        return;
    BuildRenderBatches(m_sLod.m_nCurrentIndex, true); // only what changed
    if (!m_bHighlightPending)
        return;

    if (m_eHighlightStyle == ESelectionStyle::Box)
    {
        const CGlAttribGuard state(c_uiOverlayState);
        SetPlainColorState(true);
        glLineWidth(2.0f);
        glColor4fv(c_colorSelection.Data());
        DrawBoxCorners(m_sStatisticsSecond.m_cExtents);
        return;
    }
    const bool bOutline = m_eHighlightStyle == ESelectionStyle::Outline;
    // The outline is a 3 pixel silhouette; the remaining style is a wireframe of 1 pixel that
    // shows the inner edges as well.
    DrawEdges(bOutline, bOutline ? 3.0f : 1.0f, [this](bool bEdges) { DrawSelectionFlat(bEdges); });
}

// The two flags are read by BindShaderForKind and CutsOutHighlight while the batches draw, where
// they choose between the cut-out programs, and they fall back when this returns.
void CTreeModel::DrawSelectionFlat(bool bEdges)
{
    SetHighlightColor(c_colorSelection);
    const CScopedValue flat(m_bDrawingHighlight, true);
    const CScopedValue edges(m_bDrawingHighlightEdges, bEdges);
    DrawRenderBatches();
}

// The edges of a card are not what it draws, and most of its texels can be clear: the stencil takes only the drawn
// texels, and the outline is the clear texels next to them.
bool CTreeModel::CutsOutHighlight(EGeometryKind eKind) const
{
    // Asking for the ring program tests whether one exists for this kind. If not,
    // BindShaderForKind falls back to Flat and the outline follows the card's edges.
    return m_bDrawingHighlight && m_eHighlightStyle == ESelectionStyle::Outline && UsesShaders() &&
           m_pRenderResources->m_cShaders.GetForKind(eKind, EShaderVariant::CutoutRing);
}

// ---- The target of hand editing ----

void CTreeModel::DrawEditTargetOutline()
{
    if (m_bRenderingShadowMap || !HasOutlinedTarget(*this))
        return;

    const EEditOutlineMode eMode = m_pOwner->GetEditOutlineMode();
    // The buffers are refilled only after a change. They depend on the target, the mode, the space
    // bar and the current level, so whatever changes one of these has to set the flag. The early
    // return above leaves it set for a later draw.
    if (std::exchange(m_bEditTargetChanged, false))
    {
        const std::vector<CNode*> vNodes = GetOutlinedNodes(*this, eMode);
        for (const SDrawGroup& group : GetDrawGroups())
        {
            SNodeOverlayBuffers& buffers = m_pRenderResources->m_aEditedGeometry[group.m_eKind];
            buffers.Reset();
            for (CNode* pNode : vNodes)
                group.AddGeometry(*pNode, m_sLod.m_nCurrentIndex, buffers);
            buffers.Finish();
        }
    }

    // The same geometry serves for the mask and for the edges, so the argument is ignored.
    DrawEdges(true, 4.0f, [&](bool) {
        SetHighlightColor(eMode == EEditOutlineMode::ComputeFocus ? c_colorComputeFocus : RylColor());
        DrawEditedNodeGeometry();
    });
}

void CTreeModel::DrawEditedNodeGeometry()
{
    for (const SDrawGroup& group : GetDrawGroups())
    {
        const SNodeOverlayBuffers& buffers = m_pRenderResources->m_aEditedGeometry[group.m_eKind];
        if (!(m_uiDrawFlags & c_auiKindDrawFlags[group.m_eKind]) || buffers.IsEmpty())
            continue;
        BindShaderForKind(group.m_eKind, false, true);
        buffers.Draw(group.UsesQuads(*this));
    }
    CShader::Unbind();
}

// ---- The frame ----

void CTreeModel::DrawFrameLines()
{
    if (m_bRenderingShadowMap || !(m_uiDrawFlags & DRAW_FRAME) || !m_pRootNode)
        return;

    SRenderResources& resources = *m_pRenderResources;
    // The frame-only view and the ordinary overlay hold different lines, so each has its own
    // buffers and its own flag, and refilling one leaves the other as it was.
    SFrameLines& lines = m_bDrawingFrameOnly ? resources.m_sFrameOnlyLines : resources.m_sFrameLines;
    if (std::exchange(m_bDrawingFrameOnly ? resources.m_bFrameOnlyLinesOutOfDate : m_bOverlaysOutOfDate, false))
        FillFrameLines(lines, *m_pRootNode, m_sLod.m_nCurrentIndex, m_bDrawingFrameOnly);

    const CGlAttribGuard state(c_uiOverlayState);
    SetPlainColorState(true);
    // Without the depth test the frame shows through the surfaces in front of it.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glLineWidth(2.0f);
    glPointSize(8.0f);

    // The lines have no place at the next level of detail to move towards, and the highlighted ones stand still.
    const CScopedUniform noMorph(GetShaderManager(), EShaderUniformSlot::LevelOfDetail, 0, 1.0f);
    DrawFrameBuffers(*this, lines.m_cNormal, 0.25f);
    // Declared after the first draw, so that the normal lines still sway and only the highlighted
    // ones are held at wind time 0.
    const CScopedUniform noWind(GetShaderManager(), EShaderUniformSlot::WindTime, 3, 0.0f);
    DrawFrameBuffers(*this, lines.m_cHighlighted, 0.6f);
}

void CTreeModel::DrawFrameOnlyBoxes()
{
    if (m_bRenderingShadowMap)
        return;

    const CGlAttribGuard state(c_uiOverlayState);
    SetPlainColorState(true);
    glColor4f(0.0f, 0.0f, 0.0f, 0.5f);
    DrawBoxCorners(GetExtents());
    for (const CForceObject* pForce : m_vForceObjects)
    {
        if (!pForce->IsMeshForce())
            continue;
        RylBoundingBox box = pForce->GetExtents();
        // The origin is added while the box is in the force's own space, before the transform: a
        // span of 2 to 3 along x becomes 0 to 3.
        box.Grow(RylVector3());
        box.Transform(pForce->GetDisplayMatrix());
        DrawBoxCorners(box);
    }
}

// ---- The billboard ----

void CTreeModel::DrawBillboardOutline(const SCameraView& sView)
{
    // A view within about 8 degrees of the vertical would see the upright rectangle nearly
    // edge-on.
    constexpr float c_fSteepestView = 0.99f;
    const float fRange = m_sLod.m_fBillboardEnd - m_sLod.m_fBillboardStart;
    const float fBeyondStart = m_sLod.m_fCameraDistance - m_sLod.m_fBillboardStart;
    const RylBoundingBox& box = GetExtents();
    if (m_sLod.m_ePreviewStyle != ELodPreviewStyle::Distance || fRange <= 0.0f || fBeyondStart < 0.0f ||
        m_bRenderingShadowMap || std::abs(sView.m_vecDirection.z) > c_fSteepestView || !box.IsValid())
        return;

    // The width is the diagonal of the footprint, so it does not change as the camera circles: 3
    // by 4 gives 5, or 2.5 to each side of the z axis.
    const float fWidth = std::hypot(box.GetSize().x, box.GetSize().y);
    const RylVector3 vecSide = RylVector3(sView.m_vecRight.x, sView.m_vecRight.y, 0.0f).Normalized() * (0.5f * fWidth);

    const CGlAttribGuard state(c_uiOverlayState);
    SetPlainColorState(true);
    // The outline fades in over the billboard range: with a range of 100 to 150, a distance of 125
    // gives an alpha of 0.5, and beyond 150 it stays at 1. The early return has ruled out a range
    // of zero.
    glColor4f(0.8f, 0.8f, 0.6f, Clamp01(fBeyondStart / fRange));
    const CGlPrimitiveGuard loop(GL_LINE_LOOP);
    glVertex3f(vecSide.x, vecSide.y, box.m_vecMax.z);
    glVertex3f(-vecSide.x, -vecSide.y, box.m_vecMax.z);
    glVertex3f(-vecSide.x, -vecSide.y, box.m_vecMin.z);
    glVertex3f(vecSide.x, vecSide.y, box.m_vecMin.z);
}
