// The switches that decide how the model is shown.
#include "framework/app/RylSysApp.h"
#include "model/TreeModel.h"
#include "model/nodes/shared/ControlPoint.h"
#include "model/render/RenderResources.h"

namespace
{
// The batches hold these kinds whether they are shown or not: showing and hiding them only counts and draws anew.
constexpr uint32_t c_uiShownKinds = DRAW_BRANCHES | DRAW_FRONDS | DRAW_LEAF_CARDS | DRAW_LEAF_MESHES | DRAW_PROXIES;
} // namespace

void CTreeModel::SetDrawFlags(uint32_t uiFlags)
{
    // The highlight's batches, as the others, are drawn only where their kind is shown.
    const uint32_t uiChanged = std::exchange(m_uiDrawFlags, uiFlags) ^ uiFlags;
    MarkFrameLinesForRebuild();
    if (uiChanged & ~c_uiShownKinds)
    {
        MarkOverlaysForRebuild();
        MarkBatchesForRebuild();
    }
    else
    {
        m_pRenderResources->m_nCountedLod = -1; // the statistics count only what is shown
    }
    SysApp().RequestRedraw();
    SysApp().UpdateUndoRedoUI();
}

void CTreeModel::SetRenderMode(ERenderMode eMode)
{
    if (eMode != m_eRenderMode)
        m_ePreviousRenderMode = std::exchange(m_eRenderMode, eMode);
    MarkOverlaysForRebuild();
    MarkBatchesForRebuild();
    SysApp().MarkTreeWindowStateChanged();
    SysApp().RequestRedraw();

    // In this mode a compute ends with a layout of its own.
    const bool bComputeFollows = (IsComputePending() && !m_bComputeDisabled) || SysApp().IsRestoringObjects();
    if (eMode == ERenderMode::LightmapDensity && !bComputeFollows)
        EnsureLightmapUvs(/*bAskOnCancel=*/false);
}

void CTreeModel::ToggleRenderMode()
{
    SetRenderMode(m_eRenderMode == ERenderMode::Wireframe ? m_ePreviousRenderMode : ERenderMode::Wireframe);
}

void CTreeModel::SetHighlightStyle(int32_t nStyle)
{
    if (nStyle == int32_t(m_eHighlightStyle))
        return;
    if (nStyle <= int32_t(ESelectionStyle::Outline))
        m_eHighlightStyle = ESelectionStyle::Outline;
    else
        m_eHighlightStyle =
            nStyle == int32_t(ESelectionStyle::Wireframe) ? ESelectionStyle::Wireframe : ESelectionStyle::Box;
    MarkOverlaysForRebuild();
    SysApp().RequestRedraw();
}

void CTreeModel::RequestHighlightRebuild()
{
    if (!SysApp().IsSerializingDocument())
        m_bHighlightPending = true;
    MarkOverlaysForRebuild();
    m_iManipulatorMode = 1;
}

void CTreeModel::UpdateControlPointVisibility()
{
    for (CControlPoint* pPoint : m_vControlPoints)
        pPoint->SetHidden(!m_bHighlightPending);
}

void CTreeModel::SetShadersEnabled(bool bEnabled)
{
    m_bShadersDisabled = !bEnabled || m_bShaderBuildFailed;
    m_uiDrawFlags = m_bShadersDisabled ? m_uiDrawFlags & ~DRAW_LIT_SHADERS : m_uiDrawFlags | DRAW_LIT_SHADERS;
    m_bShadersOutOfDate = true;
    MarkBatchesForRebuild();
    SysApp().RequestRedraw();
}
