// The fan in the corner of a view, and the noise texture of the wind shaders.

#include "assets/MeshDisplayList.h"
#include "framework/app/RylSysApp.h"
#include "framework/files/Paths.h"
#include "gl/CameraView.h"
#include "gl/GlState.h"
#include "model/TreeModel.h"
#include "model/forces/FixedMaterial.h"
#include "model/render/DrawState.h"
#include "model/wind/Fan.h"
#include "model/wind/PerlinNoiseKernel.h"
#include "model/wind/WindState.h"

namespace
{
constexpr int c_nInsetSize = 65; // pixels; the light has the square above
constexpr float c_fInsetDistance = 3.1f;
constexpr float c_fIconScale = 1.7f;
constexpr double c_dBladeDegreesPerSecond = 900.0; // at full strength
constexpr int c_nNoiseSize = 256;

// Ambient and diffuse share one grey, so the argument alone sets the brightness: 1.0 for the
// textured body, 0.4 for the darker blades.
void UseMaterial(float fGrey)
{
    const SFixedMaterial sMaterial = {.m_cAmbient = {fGrey, fGrey, fGrey},
                                      .m_cDiffuse = {fGrey, fGrey, fGrey},
                                      .m_cSpecular = {0.352f, 0.352f, 0.352f, 0.352f},
                                      .m_fShininess = 64.0f};
    sMaterial.Apply();
}

// The model-view matrix must be the identity.
void LightFromCamera()
{
    // The fourth component of 1 makes this a positional light. OpenGL transforms the position by
    // the model-view matrix current at the call, so under the identity it sits at the eye.
    constexpr GLfloat c_afAtCamera[] = {0.0f, 0.0f, 0.0f, 1.0f};
    UseOnlyHeadlight(GL_LIGHT7);
    glLightfv(GL_LIGHT7, GL_POSITION, c_afAtCamera);
}

// Looks at the origin from the direction in which the view looks at the scene.
RylMatrix4 GetInsetModelView(const SCameraView& sView)
{
    // OpenGL looks along -Z, hence the negated direction as the third axis. The product places the
    // camera 3.1 units back from the origin along that axis, and its inverse is the view matrix.
    const RylMatrix4 matCamera(RylMatrix3(sView.m_vecRight, sView.m_vecUp, -sView.m_vecDirection));
    return (RylMatrix4::Translation(c_vecUnitZ * c_fInsetDistance) * matCamera).Inverted();
}
} // namespace

void CFan::InitGraphics()
{
    // Contexts share their objects, so a second view finds the lists made.
    if (m_uiFanDisplayList == 0)
    {
        m_uiFanDisplayList = LoadModelDisplayList(GetAppDataPath("Scene Objects/Fan.qhg"));
        m_uiBladesDisplayList = LoadModelDisplayList(GetAppDataPath("Scene Objects/FanBlades.qhg"));
        m_cFanTexture.Load(GetAppDataPath("Scene Objects/FanMap.dds"));
    }
    UpdateWind();
}

void CFan::ReleaseGraphics()
{
    for (uint32_t* puiList : {&m_uiFanDisplayList, &m_uiBladesDisplayList})
    {
        // Zeroing the name lets InitGraphics load the meshes again later.
        if (*puiList != 0)
            glDeleteLists(std::exchange(*puiList, 0), 1);
    }
    // OpenGL ignores the name 0 here, so a texture that was never made needs no test.
    glDeleteTextures(1, &m_uiNoiseTexture);
    m_uiNoiseTexture = 0;
    m_cFanTexture.Release();
}

void CFan::Draw(int, bool, const SCameraView& sView)
{
    if (sView.m_bSquarePass || SysApp().IsRenderingScreenshot())
        return;

    // One view advances the angle, whether or not it shows the icon; views at other positions draw
    // the angle they find.
    if (sView.m_nDrawPosition == 0 && IsEnabled())
        TurnBlades();
    if (sView.ShowsIcon(IsSelected()))
        DrawFanIcon(sView);
}

void CFan::TurnBlades()
{
    // The turn follows elapsed time, not the number of frames. At strength 0.5, a gap of 0.1 s
    // gives 900 * 0.5 * 0.1 = 45 degrees, so an angle of -340 goes to -385 and wraps to -25.
    const double dNow = SysApp().GetElapsedSeconds();
    const double dSeconds = dNow - std::exchange(m_dLastBladeTime, dNow);
    const double dTurn = c_dBladeDegreesPerSecond * m_pTreeModel->GetWindState().GetEffectiveStrength() * dSeconds;
    m_fBladeAngle = static_cast<float>(std::fmod(m_fBladeAngle - dTurn, 360.0));
}

void CFan::DrawFanIcon(const SCameraView& sView) const
{
    const CGlProgramGuard cFixedFunction(0);
    const CGlAttribGuard cState(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LIGHTING_BIT | GL_TEXTURE_BIT | GL_POLYGON_BIT |
                                GL_VIEWPORT_BIT);
    SetIconState();

    const SViewportRect& sRect = sView.m_sViewport;
    // OpenGL counts Y from the bottom, so this is the second square from the top right. In an 800
    // by 600 view at the origin it starts at (735, 470) and ends below Y = 535.
    glViewport(sRect.m_nX + sRect.m_nWidth - c_nInsetSize, sRect.m_nY + sRect.m_nHeight - 2 * c_nInsetSize,
               c_nInsetSize, c_nInsetSize);

    // The far plane must lie behind the icon whatever the view's own planes are; a parallel view's may be negative.
    const CGlMatrixGuard cProjection(GL_PROJECTION);
    glLoadIdentity();
    // Keeps the view's ratio of far to near, with a floor of 5: planes at 1 and 1000 give 2000,
    // while 10 and 20 would give 4 and so get 5.
    gluPerspective(45.0, 1.0, 2.0, sView.m_fNear > 0.0f ? std::max(2.0 * sView.m_fFar / sView.m_fNear, 5.0) : 2000.0);

    const CGlMatrixGuard cModelView(GL_MODELVIEW);
    glLoadIdentity();
    // Must come before the icon's matrix is loaded, or the light would turn with the fan.
    LightFromCamera();

    RylMatrix4 matIcon = GetInsetModelView(sView);
    matIcon.Rotate(GetRotation());
    glLoadMatrixf(matIcon.Data());
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f); // the meshes stand along Y
    glScalef(c_fIconScale, c_fIconScale, c_fIconScale);

    SetGlEnabled(GL_TEXTURE_2D, m_cFanTexture.Bind());
    UseMaterial(1.0f);
    glCallList(m_uiFanDisplayList);

    UseMaterial(0.4f);
    // Applied after the body is drawn, so the spin affects the blades alone.
    glRotatef(m_fBladeAngle, 1.0f, 0.0f, 0.0f);
    glCallList(m_uiBladesDisplayList);
}

uint32_t CFan::GetNoiseTexture()
{
    if (m_uiNoiseTexture != 0)
        return m_uiNoiseTexture;

    glGenTextures(1, &m_uiNoiseTexture);
    const CGlTextureGuard cTexture(m_uiNoiseTexture);
    const CGlTightPixelsGuard cPixels;
    // No mipmaps are uploaded, and OpenGL's default minifying filter would need them for the
    // texture to be complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // The temporary texels live until the end of this statement, by which time OpenGL has copied
    // them.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, c_nNoiseSize, c_nNoiseSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 PerlinNoiseKernel(c_nNoiseSize).MakeTexels().data());
    return m_uiNoiseTexture;
}
