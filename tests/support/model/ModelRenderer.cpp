/*
 * Draws a model off screen as one complete frame and reads it back as an image. Render brings the
 * model up to date, derives the camera from the shot and keeps it in m_sView, which the shadow
 * pass, DrawScene and DrawGround all read, so it has to be set before them. Every image ends with
 * a check of the OpenGL state. AddSampleMaterial stands apart and gives a model a textured
 * material to draw with.
 */
#include "support/model/ModelRenderer.h"

#include "assets/Assets.h"
#include "framework/ScopedValue.h"
#include "framework/app/RylSysApp.h"
#include "gl/ShaderManager.h"
#include "model/TreeModel.h"
#include "model/render/DrawState.h"

#include <gtest/gtest.h>

namespace
{
constexpr float c_fRadiansPerDegree = c_fTwoPi / 360.0f;

SCameraView MakeView(const SShot& shot, RylBoundingBox box)
{
    // A model without extents gets a box of side 2 standing on the ground, so the camera still has
    // something to frame.
    if (!box.IsValid())
        box = {{-1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 2.0f}};
    const float fAzimuth = shot.m_fAzimuth * c_fRadiansPerDegree;
    const float fElevation = shot.m_fElevation * c_fRadiansPerDegree;
    // The box of side 2 has a diagonal of 3.46, which gives a distance of 4.86, a near plane at
    // 0.24 and a far plane at 243. The added 0.01 keeps all three above zero when the box is a
    // single point.
    const float fDistance = 1.4f * box.GetSize().Length() + 0.01f;

    SCameraView view;
    view.m_sViewport = {0, 0, shot.m_nSize, shot.m_nSize};
    view.m_fFieldOfView = 35.0f;
    view.m_fNear = 0.05f * fDistance;
    view.m_fFar = 50.0f * fDistance;
    view.m_vecRight = {std::cos(fAzimuth), std::sin(fAzimuth), 0.0f};
    // Azimuth 0 and elevation 0 give a right vector of +x and a direction of +y. The right vector
    // does not depend on the elevation, so the up vector stays defined even when looking straight
    // down.
    view.m_vecDirection = Cross(c_vecUnitZ, view.m_vecRight) * std::cos(fElevation) - c_vecUnitZ * std::sin(fElevation);
    view.m_vecUp = Cross(view.m_vecRight, view.m_vecDirection);
    view.m_vecPosition = box.GetCenter() - view.m_vecDirection * fDistance;
    // An OpenGL camera looks along its negative z axis, hence the negated direction.
    view.m_matCamera = RylMatrix4(RylMatrix3(view.m_vecRight, view.m_vecUp, -view.m_vecDirection), view.m_vecPosition);
    view.m_matModelView = view.m_matCamera.Inverted();

    const float f = 1.0f / std::tan(0.5f * view.m_fFieldOfView * c_fRadiansPerDegree);
    const float fDepth = view.m_fNear - view.m_fFar;
    // Column by column, as OpenGL reads it. Both scales are the same f, about 3.17 for 35 degrees,
    // because the image is square.
    const float afProjection[] = {f,
                                  0,
                                  0,
                                  0,
                                  0,
                                  f,
                                  0,
                                  0,
                                  0,
                                  0,
                                  (view.m_fFar + view.m_fNear) / fDepth,
                                  -1,
                                  0,
                                  0,
                                  2 * view.m_fFar * view.m_fNear / fDepth,
                                  0};
    view.m_matProjection = RylMatrix4::FromArray(afProjection);
    return view;
}

void ExpectCleanState()
{
    const GLenum eError = glGetError();
    EXPECT_EQ(eError, GLenum(GL_NO_ERROR)) << GetGlErrorText(eError);
    // A context starts with both stacks at depth 0 and no program bound, so any other number is a
    // push without its pop or a program left in use.
    for (const GLenum eStack : {GL_ATTRIB_STACK_DEPTH, GL_CLIENT_ATTRIB_STACK_DEPTH, GL_CURRENT_PROGRAM})
    {
        GLint nValue = 0;
        glGetIntegerv(eStack, &nValue);
        EXPECT_EQ(nValue, 0) << eStack;
    }
}
} // namespace

CModelRenderer::CModelRenderer(CTreeModel& model) : m_model(model)
{
    // GLEW can only be initialised with a current context, so the second call depends on the
    // first.
    EXPECT_TRUE(m_context.MakeCurrent() && InitializeGlew()) << "Rendering needs a display with OpenGL.";
    m_model.InitGraphics();
}

CModelRenderer::~CModelRenderer()
{
    // The members are destroyed after this body in reverse order, the shadow map and the target
    // before the context, so the context is still there while they go.
    m_context.MakeCurrent();
    // The model outlives the renderer and must not keep the name of a texture from this context.
    m_model.m_uiShadowTexture = 0;
}

RylImage CModelRenderer::Render(const SShot& shot)
{
    m_context.MakeCurrent();
    // Has to precede the framing below, which reads the extents of the computed model.
    m_model.ComputeAndCull();
    m_model.UpdateRenderBatches();
    m_sView = MakeView(shot, shot.m_boxFramed.IsValid() ? shot.m_boxFramed : m_model.GetExtents());
    if (m_model.m_bShadersOutOfDate)
        m_model.BuildShaders();
    m_model.UpdateForFrame(m_sView);

    // Stays in force until Render returns, so the wind takes its time from the shot and not from a
    // running clock.
    const CScopedValue fixedClock(m_model.m_bFixedTimeRendering, true);
    m_model.m_fFixedTime = shot.m_fTime;
    m_model.AdvanceWindForFrame();

    CShaderManager& shaders = m_model.GetShaderManager();
    const RylVector3 vecLight = shot.m_vecLight.Normalized();
    shaders.GetLight() = {
        {vecLight.x, vecLight.y, vecLight.z}, {0.81f, 0.81f, 0.81f, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    // Decides three things together: the flag handed to the shaders, the shadow pass, and whether
    // the ground is drawn to receive the shadow.
    const bool bShadows = m_model.UsesShaders() && (m_model.m_eRenderMode == ERenderMode::Realistic ||
                                                    m_model.m_eRenderMode == ERenderMode::UntexturedShadowed);
    // The second number is the width of one shadow map texel, 1/1024 by default, and must follow
    // the size used below.
    shaders.SetVector4(EShaderUniformSlot::ShadowParameters, 0.001f, 1.0f / float(shot.m_nShadowMapSize), 0.0f,
                       bShadows ? 1 : 0);
    shaders.SetComponent(EShaderUniformSlot::Miscellaneous, 3, 0.25f);
    if (bShadows && m_cShadowMap.GetSize() != shot.m_nShadowMapSize)
        m_cShadowMap.Create(shot.m_nShadowMapSize);
    if (bShadows)
        m_cShadowMap.Render(m_model, m_model.GetExtents(), [this] { m_model.Draw(0, false, m_sView); });

    m_cTarget.Create(shot.m_nSize, shot.m_nSize);
    {
        const COffscreenTarget::CScope target(m_cTarget);
        const RylColor& color = shot.m_colorBackground;
        glClearColor(color.r, color.g, color.b, color.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        DrawScene();
        if (bShadows)
            DrawGround();
    }
    ExpectCleanState();
    return m_cTarget.ReadImage(false);
}

void CModelRenderer::DrawScene()
{
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(m_sView.m_matProjection.Data());
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_LIGHT0); // from the camera, for the fixed-function pipeline
    glLoadMatrixf(m_sView.m_matModelView.Data());
    glEnable(GL_DEPTH_TEST);
    m_model.Draw(0, false, m_sView);
}

void CModelRenderer::DrawGround()
{
    const CGlAttribGuard state(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
    SetPlainColorState(true);
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    m_model.GetGroundPlaneShader()->Bind();
    // The far plane lies 50 camera distances away, so the ground reaches 25 of them from the
    // origin to each side, in the plane z = 0.
    const float fReach = 0.5f * m_sView.m_fFar;
    glRectf(-fReach, -fReach, fReach, fReach);
    CShader::Unbind();
}

int AddSampleMaterial(CTreeModel& model, const std::string& strFile)
{
    CAssets& assets = model.GetAssets();
    // AddColorSet answers a position in the list, whereas the material is given the ID found
    // there.
    const int nColorSet = assets.GetColorSets()[size_t(assets.AddColorSet(strFile))].ID;
    const int nId = assets.AddMaterialFromImage(SysApp().GetApplicationFolder() + "/../samples/textures/" + strFile,
                                                nColorSet, true);
    assets.RequestTextureUpdate();
    assets.UpdateTextures();
    return nId;
}
