// One frame: shaders, light, the model's update, the shadow map, the viewports and the heads-up display.
#include "gl/GlState.h"

#include "display/3dDisplaySystem.h"
#include "framework/properties/RylProperty.h"
#include "gl/ShaderManager.h"
#include "model/forces/RylLight.h"
#include "tree_window/ShadowPass.h"
#include "tree_window/TreeWindow.h"
#include "tree_window/hud/HeadsUpDisplay.h"

#include <QWidget>

namespace
{
std::array<float, 4> ToArray(const RylColor& color)
{
    return {color.r, color.g, color.b, color.a};
}

bool ShowsShadows(ERenderMode eMode)
{
    return eMode == ERenderMode::Realistic || eMode == ERenderMode::UntexturedShadowed;
}

// In these modes every colour on the screen has a meaning.
bool HidesGrid(ERenderMode eMode)
{
    return eMode == ERenderMode::GeometryNormalMap || eMode == ERenderMode::NormalMap || eMode == ERenderMode::Overdraw;
}
} // namespace

bool CTreeWindow::IsBusy() const
{
    return m_cTreeModel.IsComputing() || m_cTreeModel.m_bAoRunning || m_cTreeModel.m_bFixedTimeRendering ||
           m_bRenderingScreenshot || SysApp().IsLoadingDocument();
}

bool CTreeWindow::Redraw()
{
    // A false result means that nothing was refreshed, picked or computed in this call.
    if (IsBusy())
        return false;
    RefreshIfDirty();
    // Picks run before the compute, so whatever they change in the model is part of this same
    // pass.
    RunPendingPicks();
    m_cTreeModel.ComputeAndCull();
    QWidget* pwHost = GetHostWidget();
    // QWidget::update only queues a paint event; nothing is drawn here. Without a host widget the
    // work above is still done, but the result is false.
    if (pwHost)
        pwHost->update();
    return pwHost != nullptr;
}

void CTreeWindow::Render()
{
    // Read and cleared in one step at the start, so a request made while this frame is being drawn
    // is kept for the next one.
    m_bRepeatDraw = std::exchange(m_bExtraPassRequested, false);
    if (m_cTreeModel.m_bFixedTimeRendering)
        return;

    CTreeModel& model = m_cTreeModel;
    C3dDisplaySystem& display = *m_pDisplaySystem;
    RefreshIfDirty();
    UpdateShaders();
    ApplyLightToShaders();
    ApplyTransparency();
    // OpenGL keeps its state between frames, so a clip plane or stencil test left on would cut
    // into this one.
    for (const GLenum eCapability : {GL_CLIP_PLANE0, GL_CLIP_PLANE1, GL_CLIP_PLANE2, GL_CLIP_PLANE3, GL_CLIP_PLANE4,
                                     GL_CLIP_PLANE5, GL_STENCIL_TEST})
        glDisable(eCapability);

    // The views come first because the model's update below is given the active one.
    display.UpdateViews();
    model.AdvanceWindForFrame();
    model.UpdateForFrame(display.GetActiveView());
    // The exchange stores the new count and hands back the old one. If 7 builds were seen and the
    // model now stands at 9, the manipulators are refreshed once; if it still stands at 7, not at
    // all.
    if (std::exchange(m_uiBatchBuildsSeen, model.m_uiBatchBuildCount) != model.m_uiBatchBuildCount)
        display.GetNodeManipulators().RequestFullRefresh();
    UpdateShaders(); // a compute may change the wind effects in use
    RenderShadowMap();

    // The grid setting is changed for this one draw and put back after it, so a mode that hides
    // the grid does not switch it off for good.
    const bool bGridWasDrawn = display.IsGridRenderingEnabled();
    display.SetGridRenderingEnabled(IsGridOn() && !HidesGrid(model.m_eRenderMode));
    display.m_sSettings.m_bGroundShadowEnabled = true;
    display.Render();
    display.SetGridRenderingEnabled(bGridWasDrawn);
    model.GetShaderManager().SetVector3(EShaderUniformSlot::Fog, 0.0f, 0.0f, 1.0f);

    int nWidth = 0;
    int nHeight = 0;
    GetViewportSize(nWidth, nHeight);
    m_pHud->Draw(nWidth, nHeight);
    model.m_vLodErrors.clear();
    ActOnPicks();
}

void CTreeWindow::UpdateShaders()
{
    using enum EWindow;
    const auto Get = [this](EWindow eProperty) { return m_cProperties.GetFloat(eProperty); };
    std::array<float, 12>& afAssist = m_cTreeModel.m_afScreenshotAssist;
    const float fWasEnabled = afAssist[0];
    // Ten of the twelve floats are listed; the last two become zero. The hue variation is halved
    // on the way, 0.4 giving 0.2, and a seed of 47 arrives as about 100.
    afAssist = {m_cProperties.GetBool(AssistEnabled) ? 1.0f : 0.0f,
                0.5f * Get(AssistVariationHue),
                Get(AssistVariationSaturation),
                Get(AssistVariationValue),
                Get(AssistBoostHue),
                Get(AssistBoostSaturation),
                Get(AssistBoostValue),
                Get(AssistBoostNormal),
                float(m_cProperties.GetInt(AssistSeed)) / 0.47f,
                Get(AssistVariationChance)};

    // Only switching the assist on or off forces a rebuild; its other values just change in the
    // array. Render calls this method twice a frame, and the second call sees no switch because
    // the first has already stored the new state.
    if (m_cTreeModel.m_bShadersOutOfDate || afAssist[0] != fWasEnabled)
    {
        m_cTreeModel.ResetRenderBatches();
        m_cTreeModel.BuildShaders();
    }
}

void CTreeWindow::ApplyLightToShaders()
{
    const RylLight& light = *m_cTreeModel.GetLight();
    // The light shines against the third row of its matrix. Normalizing removes any scale the
    // matrix carries.
    const RylVector3 vecDirection = (-light.GetMatrix().Row(2)).Normalized();
    // Diffuse is passed twice, once multiplied by the light's colour scalar and once as it is.
    m_cTreeModel.GetShaderManager().GetLight() = {.m_afDirection = {vecDirection.x, vecDirection.y, vecDirection.z},
                                                  .m_afAmbient = ToArray(light.GetAmbient()),
                                                  .m_afScaledDiffuse =
                                                      ToArray(ScaleRgb(light.GetDiffuse(), light.GetColorScalar())),
                                                  .m_afDiffuse = ToArray(light.GetDiffuse()),
                                                  .m_afSpecular = ToArray(light.GetSpecular())};
}

void CTreeWindow::ApplyTransparency()
{
    using enum ETransparencyStyle;
    const auto eStyle = ETransparencyStyle(m_cProperties.GetInt(EWindow::Transparency));
    m_cTreeModel.m_eTransparencyStyle = eStyle;

    SRenderStates& states = m_pDisplaySystem->m_sSettings.m_sStates;
    // Opaque turns both states off, Blend keeps only blending, and BlendAndAlphaTest sets both.
    // AlphaToCoverage ends up with the alpha test on and blending off.
    states.m_bAlphaTest = eStyle != Blend && eStyle != Opaque;
    states.m_bBlending = eStyle == Blend || eStyle == BlendAndAlphaTest;
    states.m_bStencilMarking = false;
    // OpenGL applies alpha to coverage only while multisampling is enabled. The coverage switch
    // itself is set for every style, so it does not linger after a change to another one.
    if (eStyle == AlphaToCoverage)
        glEnable(GL_MULTISAMPLE);
    SetGlEnabled(GL_SAMPLE_ALPHA_TO_COVERAGE, eStyle == AlphaToCoverage);
}

void CTreeWindow::RenderShadowMap()
{
    if (!m_cTreeModel.UsesShaders())
        return;

    const int nSize = m_cProperties.GetInt(EWindow::ShadowResolution);
    // Prepare is called only in a mode that shows shadows. If it fails, the frame takes the same
    // path as a mode without them.
    const bool bShadows = ShowsShadows(m_cTreeModel.m_eRenderMode) && m_pShadowPass->Prepare(nSize);
    CShaderManager& shaders = m_cTreeModel.GetShaderManager();
    // The second value is the width of one shadow texel, 1/2048 for a resolution of 2048; the
    // maximum avoids a division by zero. The fourth tells the shaders whether there is a shadow
    // map to read.
    shaders.SetVector4(EShaderUniformSlot::ShadowParameters, m_cProperties.GetFloat(EWindow::ShadowBias),
                       1.0f / float(std::max(nSize, 1)), 0.0f, bShadows ? 1.0f : 0.0f);
    shaders.SetComponent(EShaderUniformSlot::Miscellaneous, 3, m_cProperties.GetFloat(EWindow::GroundShadowWeight));
    if (!bShadows)
    {
        m_cTreeModel.m_uiShadowTexture = 0;
        // Edits are not tracked while shadows are off, so the map has to count as stale when they
        // come back.
        m_pShadowPass->Invalidate();
        return;
    }

    // Any edit may reach the shadows: one that is still going on, and one that was undone or redone.
    const std::pair history(GetUndoCount(), GetRedoCount());
    // The exchange stands first so that the new counts are stored even while an undo step is open.
    if (std::exchange(m_historySeen, history) != history || IsUndoStepOpen())
        m_pShadowPass->Invalidate();
    m_pShadowPass->Update(m_cTreeModel, *m_pDisplaySystem);
}

void CTreeWindow::RecordUndo(RylPropertyContainer* pObject, const std::string& strLabel, bool bCreated)
{
    // Comparing the undo and redo counts is not enough: an undo followed by a new edit between two
    // frames can lead back to the same pair, such as 3 and 0. Invalidating here covers that case.
    m_pShadowPass->Invalidate();
    CTreeDocument::RecordUndo(pObject, strLabel, bCreated);
}

// ---- Picks ----

void CTreeWindow::RunPendingPicks()
{
    // This can run outside a paint event, where the OpenGL context need not be current. If it
    // cannot be made current, the picks stay pending.
    if (m_pDisplaySystem->IsPickPending() && MakeContextCurrent())
        m_pDisplaySystem->RunPendingPicks();
    ActOnPicks();
}

void CTreeWindow::ActOnPicks()
{
    const CHandDrawnStroke& stroke = m_pDisplaySystem->GetStroke();
    // The parent doubles as a marker that this stroke has already converted its node, so the
    // conversion runs once per stroke. OnMousePress clears it when no stroke is being drawn.
    if (stroke.IsDrawing() && stroke.GetNode() && !m_cTreeModel.m_pHandDrawParent)
    {
        const SSpinePick sStart = stroke.GetStart();
        m_cTreeModel.m_pHandDrawParent = stroke.GetNode();
        m_cTreeModel.ConvertToHandDrawn(sStart.m_fPercent, sStart.m_fTurn, sStart.m_nPart);
        SysApp().RequestRedraw();
    }

    if (m_pDisplaySystem->TakeManipulatorModeChanged())
    {
        // The mode was changed in the view, so it is written back to the property for the property
        // bar to show.
        Property(EWindow::ManipulatorMode).SetInt(int(m_pDisplaySystem->GetTransformManipulator().GetMode()));
        SysApp().UpdatePropertyBar(/*bRebuild=*/false, /*bImmediate=*/false);
    }
}
