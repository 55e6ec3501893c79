// One frame of the display system.
#include "display/3dDisplaySystem.h"

#include "display/OverlayDraw.h"
#include "display/SceneMarkers.h"
#include "display/SceneTraversal.h"
#include "framework/files/Paths.h"
#include "gl/DepthPick.h"
#include "gl/Ryl3dCamera.h"
#include "gl/RylTextureText.h"
#include "gl/ShaderManager.h"
#include "model/TreeModel.h"
#include "model/forces/CollisionObject.h"

#include <array>

namespace
{
// The model's shaders give the clip planes their vertices in the model's space, in which the planes are set with an
// identity model-view matrix.
void EnableModelClipPlanes(const std::vector<RylVector4>& vPlanes)
{
    if (vPlanes.empty())
        return;
    // glClipPlane multiplies an equation by the inverse of the model-view matrix current at the
    // call, so under any other matrix the planes would be turned and shifted.
    const CGlMatrixGuard modelSpace(GL_MODELVIEW);
    glLoadIdentity();
    for (size_t i = 0; i < vPlanes.size(); ++i)
    {
        // The index has no bound here. OpenGL promises six user clip planes, which is where the
        // limit stated at SetModelClipPlanes comes from.
        const std::array<double, 4> adEquation{vPlanes[i].x, vPlanes[i].y, vPlanes[i].z, vPlanes[i].w};
        glClipPlane(GL_CLIP_PLANE0 + GLenum(i), adEquation.data());
        glEnable(GL_CLIP_PLANE0 + GLenum(i));
    }
}

constexpr float c_fIconSizePerFarClip = 0.01f;
constexpr float c_fLetterboxShade = 0.85f;

// These modes show data, which a picture or a marker would falsify.
bool ShowsData(ERenderMode eMode)
{
    return eMode == ERenderMode::GeometryNormalMap || eMode == ERenderMode::Overdraw || eMode == ERenderMode::NormalMap;
}

// The largest rectangle of that shape in the middle of another; all of it for an aspect that is not above 0.
SViewportRect Letterbox(const SViewportRect& rect, float fAspectRatio)
{
    // Written as a negation so that NaN also ends here and the whole rectangle is kept.
    if (!(fAspectRatio > 0.0f))
        return rect;

    SViewportRect inner = rect;
    // In a rectangle of 800 x 600, an aspect of 2 is wider than 1.33, so the width stays and the
    // height becomes 400; an aspect of 1 keeps the height and gives a width of 600. The floor of 1
    // keeps an extreme aspect from leaving an empty side.
    if (fAspectRatio > float(rect.m_nWidth) / float(rect.m_nHeight))
        inner.m_nHeight = std::max(TruncateToInt(float(rect.m_nWidth) / fAspectRatio), 1);
    else
        inner.m_nWidth = std::max(TruncateToInt(float(rect.m_nHeight) * fAspectRatio), 1);
    // The halves are whole pixels: of 201 spare ones, 100 go to the left or the bottom and 101 to
    // the other side.
    inner.m_nX += (rect.m_nWidth - inner.m_nWidth) / 2;
    inner.m_nY += (rect.m_nHeight - inner.m_nHeight) / 2;
    return inner;
}

// Leaves the viewport and the scissor box at rect, so the caller must set its own again
// afterwards.
void FillViewportQuad(const SViewportRect& rect, const RylColor& color)
{
    SetViewportAndScissor(rect);
    const CGlOrthoGuard unitSquare(0.0, 1.0, 0.0, 1.0);
    const COverlayState state;
    glDisable(GL_BLEND);
    // Without the depth test OpenGL writes no depth either, so the quad cannot hide the scene that
    // is drawn over it.
    glDisable(GL_DEPTH_TEST);
    glColor4fv(color.Data());
    glRectf(0.0f, 0.0f, 1.0f, 1.0f);
}

void SetFogConstants(CShaderManager& shaders, const SDisplaySettings& settings, float fFar)
{
    // With a far plane of 101 and a start of 0.25, fog begins at 25 and the scale is 1 / 75. A
    // start of 1 or more, or a far plane no further than 1, gives a scale of 0 instead of a
    // division by zero or a negative range.
    const float fStart = (fFar - 1.0f) * settings.m_fFogStart;
    const float fDepth = (fFar - 1.0f) - fStart;
    const float fScale = settings.m_fFogStart < 1.0f && fDepth > 0.0f ? 1.0f / fDepth : 0.0f;
    shaders.SetVector3(EShaderUniformSlot::Fog, fStart, fScale, settings.m_fFogExponent);
}
} // namespace

// ---- The views ----

void C3dDisplaySystem::UpdateViews()
{
    m_cScene.UpdateObjectTransforms();
    // The flag stays set here. Render clears it after drawing and measures again, because the
    // first drawing can change sizes.
    if (m_bExtentsDirty)
        RefreshProjectionExtents();

    int nDrawPosition = 0;
    for (const EViewportPosition ePosition : m_cLayout.GetViewports())
    {
        const SViewportRect rect = m_cLayout.GetRect(ePosition);
        SCameraView& view = m_aViewports[ePosition].m_sView;
        CProjection& projection = GetProjection(ePosition);
        view.m_nDrawPosition = nDrawPosition++;
        // The view record gets the letterboxed rectangle, while Resize below gets the full one. A
        // viewport without width skips both the letterbox and the preparation of its camera.
        view.m_sViewport = rect.m_nWidth > 0 ? Letterbox(rect, projection.PrepareSceneCamera()) : rect;
        ApplyViewSettings(view);
        projection.Resize(rect.m_nWidth, rect.m_nHeight);
        // Comes last, when the record already holds this frame's rectangle and clip distances.
        projection.UpdateView();
    }
}

void C3dDisplaySystem::RefreshProjectionExtents()
{
    m_boxSceneExtents = ComputeSceneExtents();
    // Covers the viewports that the layout hides as well, so that they have current extents when
    // they are shown again.
    for (SViewport& viewport : m_aViewports)
        viewport.m_pProjection->SetExtents(m_boxSceneExtents);
}

void C3dDisplaySystem::ApplyViewSettings(SCameraView& view) const
{
    const SClipSettings& clip = m_sSettings.m_sClip;
    const float fNear = clip.m_bAutomatic ? clip.m_fNearScale * m_fAutomaticNear : clip.m_fManualNear;
    const float fFar = clip.m_bAutomatic ? clip.m_fFarScale * m_fAutomaticFar : clip.m_fManualFar;
    // A manual pair such as near 5 and far 2 fails, as do NaN and infinity. Both distances are
    // then replaced together, since one kept value might not fit the other's substitute.
    const bool bUsable = fNear > 0.0f && fFar > fNear && std::isfinite(fFar);
    view.m_fNear = bUsable ? fNear : m_fAutomaticNear;
    view.m_fFar = bUsable ? fFar : m_fAutomaticFar;

    view.m_eIconMode = m_eIconMode;
    view.m_fIconScale = m_fIconScale;
    // Uses the automatic far distance even with manual planes, so moving those does not resize the
    // icons. With a far distance of 100 and a scale of 1 the size is 1.
    view.m_fIconSize = m_fAutomaticFar * c_fIconSizePerFarClip * m_fIconScale;
}

SSceneContext C3dDisplaySystem::GetContext(const SCameraView& view) const
{
    // The view camera and the printing flag are not set here; RenderSceneGraph fills them in, and
    // RenderSquare does without.
    return {m_cScene, m_model, m_sSettings, view, m_owner.GetMessageSource(), IsFanVisible()};
}

// ---- The frame ----

void C3dDisplaySystem::InitGLState(int nWidth, int nHeight)
{
    SetWindowSize(nWidth, nHeight);
    glEnable(GL_LINE_SMOOTH);
    // Rescales normals to unit length after the model-view matrix, without which scaled objects
    // would be lit too brightly or too darkly.
    glEnable(GL_NORMALIZE);
    glShadeModel(GL_SMOOTH);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
}

void C3dDisplaySystem::InitResources()
{
    RylTextureText::LoadDefaultFont();
    m_cFigureTexture.Load(GetAppDataPath("man.tga"));
}

void C3dDisplaySystem::Render()
{
    UpdateViews();
    // The gizmo follows objects that were moved by other means, and the view when it stands in a corner.
    if (m_cTransformManipulator.HasObjects() || m_bExtentsDirty)
        UpdateManipulators();
    RepairManipulators();

    for (const EViewportPosition ePosition : m_cLayout.GetViewports())
        DrawViewport(ePosition);
    m_cLayout.DrawBorders(m_colorBorder);
    // Opens the whole window again, so that later drawing is not confined to the last viewport.
    SetViewportAndScissor(m_cLayout.GetWindowRect());

    // Some objects learn their size when they are first drawn.
    if (std::exchange(m_bExtentsDirty, false))
        RefreshProjectionExtents();
    // Runs after UpdateViews and the drawing, so the picks see the views of this picture. During a
    // screenshot the requests stay queued for the next ordinary frame.
    if (!SysApp().IsRenderingScreenshot())
        RunPendingPicks();
}

void C3dDisplaySystem::DrawViewport(EViewportPosition ePosition)
{
    const SViewportRect rect = m_cLayout.GetRect(ePosition);
    if (rect.m_nWidth == 0)
        return;

    const SViewportRect& inner = GetView(ePosition).m_sViewport;
    CProjection& projection = GetProjection(ePosition);
    ApplyGLState(m_sSettings);
    if (inner != rect)
    {
        // The bars are painted over the full rectangle first and the picture's area on top. A
        // viewport without bars relies on the cleared framebuffer instead.
        FillViewportQuad(rect, ScaleRgb(m_colorBackground, c_fLetterboxShade).WithAlpha(1.0f));
        FillViewportQuad(inner, m_colorBackground);
    }

    SetViewportAndScissor(inner);
    if (projection.m_bShowBackground && !ShowsData(m_model.m_eRenderMode))
        m_cBackground.Draw(inner.m_nWidth, inner.m_nHeight, m_sSettings.m_eBackgroundStyle);
    projection.Apply();
    RenderSceneGraph(ePosition);

    // The overlay gets the full rectangle back, bars included.
    SetViewportAndScissor(rect);
    projection.DrawOverlay(ePosition == GetActiveViewport(),
                           m_owner.IsOverlayOn() && m_sSettings.m_eLabelMode != ELabelMode::Never);
}

void C3dDisplaySystem::RenderSceneGraph(EViewportPosition ePosition)
{
    const SCameraView& view = GetView(ePosition);
    CProjection& projection = GetProjection(ePosition);
    const bool bActive = ePosition == GetActiveViewport();

    SSceneContext context = GetContext(view);
    context.m_pViewCamera = projection.GetCameraObject();
    // Limited to the active viewport, so that four views do not print the graph four times a
    // frame.
    context.m_bPrintSceneGraph = m_sSettings.m_bPrintSceneGraph && bActive;
    if (context.m_bPrintSceneGraph)
        Printf("----Scene graph begin----\n");

    // Set anew for each viewport, because the fog range follows that view's far plane.
    SetFogConstants(m_model.GetShaderManager(), m_sSettings, view.m_fFar);
    if (m_sSettings.m_bShowGround && m_sSettings.m_bGroundShadowEnabled)
        DrawGroundShadow(m_model, view, m_boxGround);
    // Enabled only after the ground's shadow, which the planes would otherwise cut, and disabled
    // again before the translucent shapes.
    EnableModelClipPlanes(m_vModelClipPlanes);
    CSceneTraversal(context).DrawScene(/*bWithModel=*/true);
    DisableClipPlanes();
    CShader::Unbind();
    // Translucent shapes blend with what the framebuffer already holds, so they follow the whole
    // scene.
    for (const RylDisplayObject* pObject : GetObjectList())
    {
        if (const auto* pCollisionObject = dynamic_cast<const CCollisionObject*>(pObject))
            pCollisionObject->DrawTranslucent();
    }

    if (m_sSettings.m_bShowHeight && !ShowsData(m_model.m_eRenderMode) && m_model.GetExtents().IsValid())
    {
        if (!m_model.m_bIsolationActive && !SysApp().IsRenderingScreenshot() &&
            projection.GetType() != EProjectionType::XYPlane)
        {
            const RylDisplayObject* pAxis = m_model.GetAxis();
            const bool bAxisShown = m_sSettings.m_bDrawAxis && pAxis && view.ShowsIcon(pAxis->IsSelected());
            DrawHeightIndicator(m_model, view, GetActive().m_cGrid, m_cFigureTexture, bAxisShown);
        }
        DrawFanMarker(m_model);
    }
    if (Ryl3dCamera* pCamera = projection.GetCameraObject())
        pCamera->OnSceneDrawn();

    DisableClipPlanes();
    projection.DrawExtents();
    m_cTransformManipulator.Draw(view, bActive);
    m_cNodeManipulators.Draw(view);
}

void C3dDisplaySystem::RenderSquare(int nSize)
{
    // Leaf cards turn to the camera of the first viewport, so that they cast the shadows of the cards that are seen.
    UpdateViews();
    // A copy, because the viewport's own record must keep its rectangle for the picks and mouse
    // handlers that read it later.
    SCameraView view = GetView(m_cLayout.GetViewports().front());
    view.m_sViewport = {0, 0, nSize, nSize};
    view.m_bSquarePass = true;

    // Gives the caller its viewport and scissor box back on return.
    const CGlAttribGuard state(GL_VIEWPORT_BIT | GL_SCISSOR_BIT);
    SetViewportAndScissor(view.m_sViewport);
    const SSceneContext context = GetContext(view);
    CSceneTraversal(context).DrawScene(/*bWithModel=*/true);
}
