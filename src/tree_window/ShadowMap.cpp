/*
 * Renders the scene's depth as the light sees it into a square texture, and hands that texture and
 * its matrix to the shaders. Prepare makes the framebuffer and texture for a size and has to
 * succeed before Update is called. Update compares a description of the scene with the one last
 * drawn, and calls Draw only when they differ or wind is on. Release drops the GL objects together
 * with the remembered scene. Creating, drawing and releasing need a current GL context.
 */
#include "gl/GlState.h"

#include "tree_window/ShadowMap.h"

#include "display/3dDisplaySystem.h"
#include "framework/ScopedValue.h"
#include "gl/ShaderManager.h"
#include "model/TreeModel.h"
#include "model/forces/ForceObject.h"
#include "model/forces/RylLight.h"

namespace
{
constexpr int c_nSmallestSize = 64;

void DefineDepthTexture(int nSize)
{
    constexpr GLfloat c_afFarthest[] = {1.0f, 1.0f, 1.0f, 1.0f}; // nothing outside the map casts a shadow
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, nSize, nSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Turns a lookup into a comparison: it gives 1 where the point's depth is at most the stored
    // one, and 0 where something nearer to the light was drawn.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_R_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glTexParameteri(GL_TEXTURE_2D, GL_DEPTH_TEXTURE_MODE, GL_LUMINANCE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, c_afFarthest);
}
} // namespace

std::vector<int> CShadowMap::ListSizes()
{
    GLint nLimit = 0;
    if (GLEW_EXT_framebuffer_object)
        glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &nLimit);

    std::vector<int> vSizes;
    // Counts in 64 bits, since doubling 2^30 would overflow an int. A limit of 1000 gives 64, 128,
    // 256 and 512; without framebuffer objects the limit stays 0 and the list empty.
    for (int64_t nSize = c_nSmallestSize; nSize < nLimit; nSize *= 2)
        vSizes.push_back(int(nSize));
    return vSizes;
}

bool CShadowMap::Prepare(int nSize)
{
    if (nSize != m_nSize)
    {
        Release();
        m_nSize = nSize;
        if (nSize >= c_nSmallestSize && !CreateTarget())
        {
            // Frees what the failed attempt left, then notes the size again, because Release has
            // set it to 0. Without that, each call with this size would try again and report the
            // failure anew.
            Release();
            m_nSize = nSize;
        }
    }
    return m_uiFramebuffer != 0;
}

void CShadowMap::Release()
{
    if (m_uiFramebuffer != 0)
        glDeleteFramebuffers(1, &m_uiFramebuffer);
    if (m_uiTexture != 0)
        glDeleteTextures(1, &m_uiTexture);
    m_uiFramebuffer = m_uiTexture = 0;
    m_nSize = 0;
    Invalidate();
}

bool CShadowMap::CreateTarget()
{
    glGenTextures(1, &m_uiTexture);
    if (m_uiTexture == 0)
    {
        Printf("<warning> Failed to create shadow buffer texture (depth shadows disabled)\n.");
        return false;
    }
    const CGlTextureGuard texture(m_uiTexture);
    DefineDepthTexture(m_nSize);

    glGenFramebuffers(1, &m_uiFramebuffer);
    if (m_uiFramebuffer == 0)
    {
        Printf("<error>Failed to create depth shadow framebuffer -- depth shadows disabled.\n");
        return false;
    }
    const CGlFramebufferGuard framebuffer(m_uiFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_uiTexture, 0);
    // There is no colour attachment, so drawing and reading of colour are switched off; otherwise
    // the framebuffer could count as incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);

    const GLenum eStatus = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (eStatus == GL_FRAMEBUFFER_UNSUPPORTED)
        Printf("<warning>OpenGL framebuffer configuration not supported -- depth shadows disabled.\n");
    else if (eStatus != GL_FRAMEBUFFER_COMPLETE)
        Printf("<error>Failed to create depth shadow framebuffer and attach it to texture -- depth shadows disabled.\n");
    return eStatus == GL_FRAMEBUFFER_COMPLETE;
}

CShadowMap::SScene CShadowMap::Describe(const CTreeModel& model, const RylBoundingBox& box)
{
    SScene scene{.m_matLight = model.GetLight()->GetMatrix(),
                 .m_box = box,
                 .m_uiBatchBuildCount = model.m_uiBatchBuildCount,
                 .m_uiDrawFlags = model.m_uiDrawFlags,
                 .m_nLod = model.m_sLod.m_nCurrentIndex,
                 .m_fLodBlend = model.m_sLod.m_fTransitionBlend,
                 .m_bFrameOnly = model.m_sDegradation.m_bFrameOnly,
                 .m_bWind = model.IsWindOn()};
    // A hidden force keeps its place as an empty entry: moving it causes no redraw, but hiding or
    // showing it does.
    for (const CForceObject* pForce : model.m_vForceObjects)
        scene.m_vForces.push_back(pForce->IsHidden() ? std::nullopt : std::optional(pForce->GetMatrix()));
    return scene;
}

void CShadowMap::Update(CTreeModel& model, C3dDisplaySystem& display)
{
    // Over a sequence the box only grows, so that the shadows do not shimmer.
    const RylBoundingBox boxScene = display.ComputeSceneExtents();
    if (model.m_bFixedTimeRendering)
        display.m_boxGround.Grow(boxScene);
    else
        display.m_boxGround = boxScene;

    SScene scene = Describe(model, display.m_boxGround);
    // Wind moves the tree without changing the description, so it forces a drawing each time.
    if (scene.m_bWind || scene != m_drawnScene)
    {
        Draw(model, display, scene);
        m_drawnScene = std::move(scene);
        ++m_nDrawCount;
    }
    model.m_uiShadowTexture = m_uiTexture;
    CShaderManager::SetTexture(m_uiTexture, ETextureUnit::Shadow);
    model.GetShaderManager().SetMatrixTransposed(EShaderUniformSlot::ShadowMatrix, model.m_matShadow);
}

void CShadowMap::Draw(CTreeModel& model, C3dDisplaySystem& display, const SScene& scene)
{
    // The light's camera stands just outside the box, and sees half as much again as its longest edge.
    const RylVector3 vecSize = scene.m_box.GetSize();
    // A box of 10 x 4 x 6 gives a half width of 7.5, an eye 8.5 from the centre and a far plane at
    // 75. The floor of 0.2 keeps the volume from collapsing for a tiny box: the far plane then
    // lies at 2, still beyond the near plane at 1.
    const float fHalfWidth = std::max(0.75f * std::max({vecSize.x, vecSize.y, vecSize.z}), 0.2f);
    RylMatrix3 matOrientation = scene.m_matLight.GetBasis();
    // Removes any scale from the light's matrix, so that distances along its axes remain scene
    // units.
    matOrientation.Orthonormalize();
    const RylVector3 vecEye = scene.m_box.GetCenter() + matOrientation.Row(2) * (fHalfWidth + 1.0f);
    const RylMatrix4 matView = RylMatrix4(matOrientation, vecEye).Inverted();
    model.m_matShadowSecond =
        MakeOrthoMatrix({-fHalfWidth, -fHalfWidth}, {fHalfWidth, fHalfWidth}, 1.0f, 10.0f * fHalfWidth);
    model.m_matShadow = matView * model.m_matShadowSecond;

    const CScopedValue shadowPass(model.m_bRenderingShadowMap, true);
    // Takes the map away from the shaders, since reading a texture while drawing into it is
    // undefined in OpenGL.
    CShaderManager::SetTexture(0, ETextureUnit::Shadow);
    const CGlFramebufferGuard framebuffer(m_uiFramebuffer);
    const CGlAttribGuard state(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_VIEWPORT_BIT | GL_SCISSOR_BIT);
    // The scissor test must be off before glClear, which would otherwise clear only the scissor
    // rectangle.
    for (const GLenum eCapability : {GL_LIGHTING, GL_TEXTURE_2D, GL_ALPHA_TEST, GL_BLEND, GL_SCISSOR_TEST,
                                     GL_SAMPLE_ALPHA_TO_COVERAGE, GL_MULTISAMPLE})
        glDisable(eCapability);
    glEnable(GL_DEPTH_TEST);
    glViewport(0, 0, m_nSize, m_nSize);
    glClear(GL_DEPTH_BUFFER_BIT);

    const CGlMatrixGuard projection(GL_PROJECTION);
    glLoadMatrixf(model.m_matShadowSecond.Data());
    const CGlMatrixGuard modelView(GL_MODELVIEW);
    glLoadMatrixf(matView.Data());
    display.RenderSquare(m_nSize);
}
