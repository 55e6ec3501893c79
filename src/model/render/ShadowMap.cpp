/*
 * Renders the depth of a scene as seen from the light into a square texture, for depth shadows.
 * Create makes the texture and the framebuffer that draws into it, and keeps both or neither.
 * Render frames a bounding box from the light's direction, stores the matrices and the texture
 * name in the model, and then calls back to draw the scene with depth writes alone in view.
 * Creating, rendering and releasing all call OpenGL directly, so they need a current context.
 */
#include "model/render/ShadowMap.h"

#include "framework/ScopedValue.h"
#include "framework/app/Messages.h"
#include "gl/ShaderManager.h"
#include "model/TreeModel.h"
#include "model/render/DrawState.h"

namespace
{
// The half width of the light's view as a share of the box's longest edge, and its depth in half widths.
constexpr float c_fHalfWidthScale = 0.75f;
// A box with a longest edge of 8 gives a half width of 6 and a depth of 60.
constexpr float c_fDepthScale = 10.0f;
constexpr float c_fNear = 1.0f;

// vecDirection must have unit length. The three axes and the position place the light in the
// world, and the inverse takes world points into its view, which looks along its negative z axis
// as OpenGL expects.
RylMatrix4 GetLightView(const RylVector3& vecPosition, const RylVector3& vecDirection)
{
    // The cross product with a nearly parallel helper would be close to zero and could not be
    // normalized, so a steep light takes y: direction (0, 0, -1) gives right (1, 0, 0) and up (0,
    // 1, 0).
    const RylVector3 vecHelper = std::abs(vecDirection.z) < 0.99f ? c_vecUnitZ : c_vecUnitY;
    const RylVector3 vecRight = Cross(vecDirection, vecHelper).Normalized();
    return RylMatrix4(RylMatrix3(vecRight, Cross(vecRight, vecDirection), -vecDirection), vecPosition).Inverted();
}

// An orthographic projection. With a half width of 6 the depth is 60, so view z = -1 maps to -1
// and z = -61 maps to 1, while x and y of ±6 map to ±1.
RylMatrix4 GetLightProjection(float fHalfWidth)
{
    const float fDepth = c_fDepthScale * fHalfWidth;
    RylMatrix4 matProjection = RylMatrix4::Scaling({1.0f / fHalfWidth, 1.0f / fHalfWidth, -2.0f / fDepth});
    matProjection.SetTranslation({0.0f, 0.0f, -1.0f - 2.0f * c_fNear / fDepth});
    return matProjection;
}
} // namespace

bool CShadowMap::Create(int nSize)
{
    // Frees what an earlier Create made, and leaves both names at 0, on which the checks for
    // failure rely.
    Release();
    m_nSize = nSize;
    if (!CreateTexture() || !CreateFramebuffer())
        Release();
    return IsValid();
}

bool CShadowMap::CreateTexture()
{
    glGenTextures(1, &m_uiTexture);
    if (m_uiTexture == 0)
    {
        Printf("<warning> Failed to create shadow buffer texture (depth shadows disabled)\n.");
        return false;
    }

    const CGlTextureGuard bound(m_uiTexture);
    // Reserves the storage without contents; Render clears it before drawing.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, m_nSize, m_nSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // A lookup returns the result of a comparison instead of the depth: it passes where the point
    // is no farther from the light than the stored surface.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_R_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glTexParameteri(GL_TEXTURE_2D, GL_DEPTH_TEXTURE_MODE, GL_LUMINANCE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    // Lookups outside the map read the farthest depth, so a point at 0.7 passes the comparison
    // there and counts as lit.
    constexpr GLfloat c_afFarthest[] = {1.0f, 1.0f, 1.0f, 1.0f};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, c_afFarthest);
    return true;
}

bool CShadowMap::CreateFramebuffer()
{
    // Without the extension the name stays 0 and the check below reports the failure.
    if (GLEW_ARB_framebuffer_object)
        glGenFramebuffers(1, &m_uiFramebuffer);
    if (m_uiFramebuffer == 0)
    {
        Printf("<error>Failed to create depth shadow framebuffer -- depth shadows disabled.\n");
        return false;
    }

    const CGlFramebufferGuard bound(m_uiFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_uiTexture, 0);
    // There is no colour attachment, and a framebuffer that still names a colour buffer to draw or
    // read can count as incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const GLenum eStatus = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (eStatus == GL_FRAMEBUFFER_UNSUPPORTED)
        Printf("<warning>OpenGL framebuffer configuration not supported -- depth shadows disabled.\n");
    else if (eStatus != GL_FRAMEBUFFER_COMPLETE)
        Printf("<error>Failed to create depth shadow framebuffer and attach it to texture -- depth shadows "
               "disabled.\n");
    return eStatus == GL_FRAMEBUFFER_COMPLETE;
}

void CShadowMap::Release()
{
    if (m_uiFramebuffer != 0)
        glDeleteFramebuffers(1, &m_uiFramebuffer);
    if (m_uiTexture != 0)
        glDeleteTextures(1, &m_uiTexture);
    // With the names at 0, a repeated call deletes nothing.
    m_uiFramebuffer = m_uiTexture = 0;
}

void CShadowMap::Render(CTreeModel& model, const RylBoundingBox& box, const std::function<void()>& drawScene) const
{
    if (!IsValid())
        return;

    const RylBoundingBox boxFramed = box.IsValid() ? box : RylBoundingBox{{}, {}};
    const RylVector3 vecSize = boxFramed.GetSize();
    // The floor of 0.001 keeps the half width above zero for an empty box, as the projection
    // divides by it.
    const float fHalfWidth = c_fHalfWidthScale * std::max({vecSize.x, vecSize.y, vecSize.z, 0.001f});
    const auto [x, y, z] = model.GetShaderManager().GetLight().m_afDirection;
    const RylVector3 vecDirection(x, y, z);
    // The light stands far enough back for the near plane to lie one half width before the centre:
    // with a half width of 6 it is 7 away.
    const RylMatrix4 matView =
        GetLightView(boxFramed.GetCenter() - vecDirection * (fHalfWidth + c_fNear), vecDirection);
    model.m_matShadowSecond = GetLightProjection(fHalfWidth);
    // Vectors multiply from the left, so the view applies first and the projection second.
    model.m_matShadow = matView * model.m_matShadowSecond;
    model.m_uiShadowTexture = m_uiTexture;

    const CScopedValue pass(model.m_bRenderingShadowMap, true);
    const CGlAttribGuard state(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_VIEWPORT_BIT);
    const CGlFramebufferGuard bound(m_uiFramebuffer);
    SetPlainColorState(false);
    DisableMultisampling();
    // A scissor rectangle would limit the clear as well as the drawing.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    // The clear below obeys the depth mask, so writing must be on before it.
    glDepthMask(GL_TRUE);
    glViewport(0, 0, m_nSize, m_nSize);
    glClear(GL_DEPTH_BUFFER_BIT);

    const CGlMatrixGuard projection(GL_PROJECTION);
    // The same two matrices that make up m_matShadow, so that later lookups land where this pass
    // wrote.
    glLoadMatrixf(model.m_matShadowSecond.Data());
    const CGlMatrixGuard modelView(GL_MODELVIEW);
    glLoadMatrixf(matView.Data());
    drawScene();
}
