// What happens before the model is drawn: pending work is done, and the level of detail is chosen for the view.

#include "assets/Assets.h"
#include "framework/app/RylSysApp.h"
#include "gl/CameraView.h"
#include "model/LodSelection.h"
#include "model/TreeModel.h"
#include "model/forces/ForceObject.h"

#include <cmath>

namespace
{
// Prepares the model for one frame: it settles pending work, picks the level of detail for the
// view and refreshes flags and batches. UpdateForFrame runs these steps in a fixed order, since
// the level choice uses the computed extents and the batches follow the chosen level. The level
// comes from a manual value, from the projected size of the extents or from the camera distance.
// Changes to the level settings go through SetLodCount, which keeps the count, the computed count
// and the current index consistent.
RylVector2 ProjectToPixels(const SCameraView& sView, const RylVector3& vecPoint)
{
    const RylVector4 vecClip =
        RylVector4{vecPoint.x, vecPoint.y, vecPoint.z, 1.0f} * sView.m_matModelView * sView.m_matProjection;
    // The centre of the viewport is not added, as callers use only the difference of two points.
    // Clip coordinates run from -1 to 1, hence the half: an offset of 0.4 in a viewport 1000
    // pixels high is 200 pixels.
    return {0.5f * static_cast<float>(sView.m_sViewport.m_nWidth) * vecClip.x / vecClip.w,
            0.5f * static_cast<float>(sView.m_sViewport.m_nHeight) * vecClip.y / vecClip.w};
}

// Measures the sphere around the extents, whose radius is half the box diagonal. Invalid or empty
// extents give 0 without projecting anything.
float GetLodFractionForExtents(const SLodState& sLod, const RylBoundingBox& cExtents, const SCameraView& sView)
{
    const float fRadius = cExtents.IsValid() ? 0.5f * cExtents.GetSize().Length() : 0.0f;
    if (fRadius <= 0.0f)
        return 0.0f;

    const RylMatrix4& matView = sView.m_matModelView;
    // Points are row vectors here, so the second column of the view matrix is the camera's up
    // direction in model space. An offset along it lies across the view, which shows the radius at
    // its full size.
    const RylVector3 vecUp(matView(0, 1), matView(1, 1), matView(2, 1));
    const RylVector3 vecCentre = cExtents.GetCenter();
    const RylVector2 vecOnScreen =
        ProjectToPixels(sView, vecCentre + vecUp * fRadius) - ProjectToPixels(sView, vecCentre);
    const float fArea =
        static_cast<float>(sView.m_sViewport.m_nWidth) * static_cast<float>(sView.m_sViewport.m_nHeight);
    return GetLodFractionForScreenSize(sLod, vecOnScreen.Length(), fArea);
}
} // namespace

// Returns false when the frame should not go on, either because a computation is already running
// or because the pending one did not complete.
bool CTreeModel::UpdateForFrame(const SCameraView& sView)
{
    if (m_bComputing)
        return false;

    // While a button is held, a requested redraw is asked for again on every frame. The request
    // ends with the first frame after the release.
    if (!IsSelectingOrNavigating())
        m_bRedrawRequested = false;
    else if (m_bRedrawRequested)
        SysApp().RequestRedraw();

    // Before the compute, so that it takes in the forces changed since the last frame.
    PropagateForceChanges();
    m_pAssets->UpdateTextures();
    if (!ComputeIfPending())
        return false;
    if (m_bWindAnchorDirty)
        UpdateWindAnchor();

    if (!sView.m_bPicking)
        CleanUpControlPoints();
    if (m_bGrowControlPointSelection)
        GrowControlPointSelection();
    if (m_bShrinkControlPointSelection)
        ShrinkControlPointSelection();
    SelectLodAndValidate(sView);
    UpdateDegradationState();
    if (!m_bRenderingOcclusionSamples)
        ApplyRenderModeToDrawFlags();
    UpdateRenderBatches();
    return true;
}

bool CTreeModel::IsSelectingOrNavigating()
{
    return SysApp().IsMouseButtonDown(EMouseAction::Select) || SysApp().IsMouseButtonDown(EMouseAction::Navigate);
}

void CTreeModel::ApplyRenderModeToDrawFlags()
{
    // Clears just the bits that are set again below and leaves the other draw flags alone.
    m_uiDrawFlags &= ~(DRAW_RENDER_MODE_BITS | DRAW_LIT_SHADERS);
    m_uiDrawFlags |= GetRenderModeDrawFlags(m_eRenderMode);
    if (!m_bShaderBuildFailed && !m_bShadersDisabled)
        m_uiDrawFlags |= DRAW_LIT_SHADERS;
}

// ---- Level of detail ----

void CTreeModel::SelectLodAndValidate(const SCameraView& sView)
{
    if (m_bRenderingOcclusionSamples)
    {
        // The occlusion computation chooses the level itself.
        const int32_t nSteps = std::max(m_sLod.m_nComputedCount - 1, 1);
        // With 5 computed levels and index 2 the fraction is 2 / 4 = 0.5. The lower bound of one
        // step avoids a division by zero when there is a single level.
        m_sLod.m_fFraction = static_cast<float>(m_sLod.m_nCurrentIndex) / static_cast<float>(nSteps);
        m_sLod.m_fTransitionBlend = 1.0f;
    }
    else
    {
        const int32_t nIndexBefore = m_sLod.m_nCurrentIndex;
        ApplyLodFraction(m_sLod, ChooseLodFraction(sView));
        if (m_sLod.m_nCurrentIndex != nIndexBefore)
            MarkOverlaysForRebuild();
    }

    if (!m_bRenderingShadowMap)
        m_sLod.m_bValid = ValidateLodDistances(m_sLod, m_vLodErrors);
}

float CTreeModel::ChooseLodFraction(const SCameraView& sView)
{
    switch (m_sLod.m_ePreviewStyle)
    {
    case ELodPreviewStyle::Manual:
        return m_sLod.m_fManualFraction;
    case ELodPreviewStyle::ScreenArea:
        return GetLodFractionForExtents(m_sLod, GetExtents(), sView);
    case ELodPreviewStyle::Distance:
        // Measured from the origin of the model and not from its extents. The distance is also
        // stored in the state.
        m_sLod.m_fCameraDistance = sView.m_vecPosition.Length();
        return GetLodFractionForDistance(m_sLod, m_sLod.m_fCameraDistance);
    default:
        return 0.0f;
    }
}

// The count is kept even while levels are off, when just one level is computed, so switching on
// again restores it. Going from 5 levels to 3 with index 4 moves the index to 2, the last one
// left.
void CTreeModel::SetLodCount(int32_t nCount)
{
    m_sLod.m_nCount = std::max(nCount, 1);
    m_sLod.m_nComputedCount = m_sLod.m_bEnabled ? m_sLod.m_nCount : 1;
    m_sLod.m_nCurrentIndex = std::min(m_sLod.m_nCurrentIndex, m_sLod.m_nComputedCount - 1);
    MarkBatchesForRebuild();

    for (CForceObject* pForce : m_vForceObjects)
        pForce->SetLodCount(m_sLod.m_nCount, m_sLod.m_bEnabled);
    if (m_sLod.m_bEnabled)
        DirtyRootNode();
}

void CTreeModel::SetLodEnabled(bool bEnabled)
{
    // Full detail is built differently when lower levels follow it, so switching off needs a compute too.
    if (std::exchange(m_sLod.m_bEnabled, bEnabled) != bEnabled)
        DirtyRootNode();
    // The count is unchanged, but the computed count, the current index and the forces all depend
    // on the switch and are brought up to date there.
    SetLodCount(m_sLod.m_nCount);
}
