// The light's place in OpenGL, and its widget.

#include "assets/MeshDisplayList.h"
#include "framework/app/RylSysApp.h"
#include "framework/files/Paths.h"
#include "framework/text/Format.h"
#include "gl/CameraView.h"
#include "gl/GlLights.h"
#include "gl/GlState.h"
#include "gl/RylTextureText.h"
#include "model/forces/FixedMaterial.h"
#include "model/forces/LightWidget.h"
#include "model/forces/RylLight.h"
#include "model/render/DrawState.h"

namespace
{
constexpr int c_nWidgetPixels = 65;
// With a field of view of 45 degrees, about 1.28 units (3.1 * tan 22.5) are visible to each side
// of the center at this distance.
constexpr float c_fWidgetDistance = 3.1f;

CDisplayList LoadPart(const std::string& strFile)
{
    return CDisplayList(LoadModelDisplayList(GetAppDataPath("Scene Objects/" + strFile)));
}

// Looks at the origin the way the view looks at the scene.
RylMatrix4 GetWidgetModelView(const SCameraView& view)
{
    // OpenGL looks along -Z, hence the negated direction as the third axis. Once the axes are
    // orthonormal, the transpose is the inverse, which turns world directions into camera
    // directions.
    RylMatrix3 matCamera(view.m_vecRight, view.m_vecUp, -view.m_vecDirection);
    matCamera.Orthonormalize();
    return RylMatrix4(matCamera.Transposed(), {0.0f, 0.0f, -c_fWidgetDistance});
}

void DrawGlowingPart(const CDisplayList& part, const RylColor& color)
{
    const RylColor dimmed = ScaleRgb(color, 0.35f).WithAlpha(1.0f);
    SFixedMaterial{dimmed, dimmed, color, dimmed, 60.0f}.Apply();
    part.Call();
}

// Replaces the model-view matrix and changes depth range and enables without restoring them, so it
// must run inside the caller's guards.
void DrawScalar(float fScalar)
{
    // Squeezes the label into the nearest thousandth of the depth range, so that the lamp does not
    // cover it.
    glDepthRange(0.0, 0.001);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glLoadIdentity();
    glTranslatef(0.0f, -0.7f, -c_fWidgetDistance);
    glColor4f(0.0f, 0.0f, 0.0f, 0.5f);

    RylTextureText label;
    label.SetHeight(0.4f);
    label.SetAnchor(ETextAnchor::TopLeft);
    RylTextureText::BeginDraw();
    label.Draw(FormatString("%.2f", fScalar));
}
} // namespace

// Needs a current OpenGL context, since it loads display lists and a texture.
CLightWidget::CLightWidget()
    : m_cHousing(LoadPart("Light.qhg")), m_cDiffusePart(LoadPart("LightDiffuse.qhg")),
      m_cAmbientPart(LoadPart("LightAmbient.qhg")), m_cSpecularPart(LoadPart("LightSpecular.qhg"))
{
    m_cTexture.Load(GetAppDataPath("Scene Objects/LightMap.dds"));
    RylTextureText::LoadDefaultFont();
}

void CLightWidget::DrawDirectionWidget(const RylLight& light, const SCameraView& view) const
{
    // The viewport bit also saves the depth range that DrawScalar changes. Matrices are not part
    // of the attribute stack and need the guards further down.
    const CGlAttribGuard state(GL_ENABLE_BIT | GL_VIEWPORT_BIT | GL_LIGHTING_BIT | GL_COLOR_BUFFER_BIT |
                               GL_POLYGON_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT);
    const SViewportRect& rect = view.m_sViewport;
    // OpenGL counts from the bottom left, so this is the top right corner: a view of 800 by 600 at
    // the origin puts the widget at 735, 535.
    glViewport(rect.m_nX + rect.m_nWidth - c_nWidgetPixels, rect.m_nY + rect.m_nHeight - c_nWidgetPixels,
               c_nWidgetPixels, c_nWidgetPixels);

    // The near plane of an orthographic view need not lie in front of the camera.
    const CGlMatrixGuard projection(GL_PROJECTION);
    glLoadIdentity();
    // With the near plane at 2, this keeps the view's ratio of far to near: planes at 0.5 and 100
    // give a far plane of 400.
    gluPerspective(45.0, 1.0, 2.0, view.m_fNear > 0.0f ? std::max(2.0f * view.m_fFar / view.m_fNear, 10.0f) : 1000.0f);
    const CGlMatrixGuard modelView(GL_MODELVIEW);
    glLoadMatrixf(GetWidgetModelView(view).Data());

    SetIconState();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawLamp(light);
    DrawScalar(light.GetColorScalar());
}

void CLightWidget::DrawLamp(const RylLight& light) const
{
    UseOnlyHeadlight(GL_LIGHT7);
    // The matrix named last acts first: the turn by 90 degrees takes the mesh's Y axis to +Z, and
    // then the light's rotation applies.
    glMultMatrixf(light.GetMatrix().Data());
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f); // the meshes have Y up
    SetGlEnabled(GL_TEXTURE_2D, m_cTexture.Bind());

    const SFixedMaterial sHousing{.m_cAmbient = {0.1941175f, 0.227451f, 0.2588235f},
                                  .m_cDiffuse = {0.5f, 0.5f, 0.5f},
                                  .m_cSpecular = {0.388235f, 0.454902f, 0.517647f},
                                  .m_fShininess = 60.0f};
    sHousing.Apply();
    m_cHousing.Call();
    DrawGlowingPart(m_cDiffusePart, light.GetDiffuse());
    DrawGlowingPart(m_cAmbientPart, light.GetAmbient());

    const RylColor specular = light.GetSpecular().WithAlpha(1.0f);
    const SFixedMaterial sSpecular{.m_cAmbient = ScaleRgb(specular, 0.25f),
                                   .m_cDiffuse = ScaleRgb(specular, 0.5f),
                                   .m_cSpecular = ScaleRgb(specular, 0.5f),
                                   .m_fShininess = 60.0f};
    sSpecular.Apply();
    m_cSpecularPart.Call();
}

void RylLight::InitGraphics()
{
    // Draw comes here each time it shows the icon, so the widget is built once and again after
    // ReleaseGraphics.
    if (!m_pWidget)
        m_pWidget = std::make_unique<CLightWidget>();
}

void RylLight::ReleaseGraphics()
{
    m_pWidget.reset();
}

void RylLight::Draw(int /*nPass*/, bool /*bCulled*/, const SCameraView& view)
{
    // Returning here skips ApplyToOpenGL too, so in these cases Draw sets up no light.
    if (view.m_bSquarePass || SysApp().IsRenderingScreenshot())
        return;

    // The widget relies on fixed-function lighting and materials, which a bound shader program
    // would bypass.
    glUseProgram(0);
    if (view.ShowsIcon(IsSelected()))
    {
        InitGraphics();
        m_pWidget->DrawDirectionWidget(*this, view);
    }
    // Must stay outside the widget's attribute guard, which would undo the light settings on
    // leaving. It runs whether or not the icon is shown.
    ApplyToOpenGL();
}

void RylLight::ApplyToOpenGL() const
{
    // A negative result means that no light is free, and this one is then left out without an
    // error.
    const int nLight = FindFreeGLLight();
    if (nLight < 0)
        return;

    glEnable(nLight);
    glLightfv(nLight, GL_AMBIENT, GetAmbient().Data());
    glLightfv(nLight, GL_DIFFUSE, GetDiffuse().Data());
    glLightfv(nLight, GL_SPECULAR, GetSpecular().Data());
    glLightf(nLight, GL_CONSTANT_ATTENUATION, GetFloat(ELight::ConstantAttenuation));
    glLightf(nLight, GL_LINEAR_ATTENUATION, GetFloat(ELight::LinearAttenuation));
    glLightf(nLight, GL_QUADRATIC_ATTENUATION, GetFloat(ELight::QuadraticAttenuation));

    // The fourth component decides: 1 makes a position, 0 a direction towards the light. Light
    // coming from +Z shines along -Z, and the current model-view matrix transforms both vectors
    // when they are set.
    constexpr float c_afOrigin[] = {0.0f, 0.0f, 0.0f, 1.0f};
    constexpr float c_afFarAbove[] = {0.0f, 0.0f, 1.0f, 0.0f};
    switch (GetLightType())
    {
    case ELightType::Point:
    case ELightType::Directional:
        // 180 is OpenGL's special value for no cone. It is set each time because the slot may
        // still hold the cutoff of a spot light.
        glLightf(nLight, GL_SPOT_CUTOFF, 180.0f);
        glLightfv(nLight, GL_POSITION, GetLightType() == ELightType::Point ? c_afOrigin : c_afFarAbove);
        break;
    case ELightType::Spot:
        // The cutoff is measured from the axis, so 45 degrees light a cone 90 degrees wide. The
        // exponent may run from 0 to 128, so a focus of 0.25 becomes 32.
        glLightf(nLight, GL_SPOT_CUTOFF, GetFloat(ELight::SpotAngle));
        glLightf(nLight, GL_SPOT_EXPONENT, GetFloat(ELight::SpotFocus) * 128.0f);
        glLightfv(nLight, GL_SPOT_DIRECTION, (-c_vecUnitZ).Data());
        glLightfv(nLight, GL_POSITION, c_afOrigin);
        break;
    }
}
