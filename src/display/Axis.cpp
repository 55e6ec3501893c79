/*
 * Draws three coloured, labelled arms in a small square near the viewport's upper right corner,
 * turned the way the scene is seen. Draw decides whether the indicator appears, and DrawIndicator
 * sets up a viewport, projection and model view for it, with guards that restore the previous
 * ones. GetAxisIndicatorRect alone fixes the place of the square.
 */
#include "display/Axis.h"

#include "display/OverlayDraw.h"
#include "display/ViewMath.h"
#include "framework/app/RylSysApp.h"

namespace
{
// In pixels, from the viewport's upper right corner to the indicator's lower left one.
constexpr int c_nInsetX = 117;
constexpr int c_nInsetY = 81;
constexpr int c_nSide = 65;

constexpr float c_fFieldOfView = 20.0f;
constexpr float c_fNear = 2.0f;
constexpr float c_fEyeDistance = 3.1f;
constexpr float c_fArmLength = 0.28f;
constexpr float c_fLabelDistance = 0.36f;
constexpr float c_fLabelScale = 0.016f;

struct SArm
{
    RylVector3 m_vecDirection; // also its colour
    const char* m_pszLabel;
};
constexpr SArm c_aArms[] = {{c_vecUnitX, "X"}, {c_vecUnitY, "Y"}, {c_vecUnitZ, "Z"}};

void SetArmColor(const SArm& arm)
{
    glColor4f(arm.m_vecDirection.x, arm.m_vecDirection.y, arm.m_vecDirection.z, 0.7f);
}
} // namespace

RylRect GetAxisIndicatorRect(const SViewportRect& viewport)
{
    // OpenGL counts y upwards, so the insets are taken from the far edges. A viewport of 800 by
    // 600 at the origin gives a square from (683, 519) to (748, 584).
    const RylVector2 vecMin(float(viewport.m_nX + viewport.m_nWidth - c_nInsetX),
                            float(viewport.m_nY + viewport.m_nHeight - c_nInsetY));
    return {vecMin, vecMin + RylVector2(float(c_nSide), float(c_nSide))};
}

CAxis::CAxis()
{
    SetName("Axis");
    SetExtents({{1.0f, 1.0f, 1.0f}, {-1.0f, -1.0f, -1.0f}});
    m_cLabel.SetHeight(10.0f);
    m_cLabel.SetAnchor(ETextAnchor::MiddleCenter);
}

void CAxis::Draw(int /*nPass*/, bool /*bCulled*/, const SCameraView& view)
{
    if (!view.m_bSquarePass && !SysApp().IsRenderingScreenshot() && view.ShowsIcon(IsSelected()))
        DrawIndicator(view);
}

void CAxis::DrawIndicator(const SCameraView& view) const
{
    const COverlayState state;
    const CGlAttribGuard viewport(GL_VIEWPORT_BIT);
    const RylRect square = GetAxisIndicatorRect(view.m_sViewport);
    glViewport(int(square.m_vecMin.x), int(square.m_vecMin.y), c_nSide, c_nSide);

    const CGlMatrixGuard projection(GL_PROJECTION);
    // The ratio of far to near follows the scene's view: planes at 0.1 and 100 give 2 and 2000
    // here. The lower bound of 6.2 keeps the arms and labels in front of the far plane.
    const float fFar = std::max(c_fNear * view.m_fFar / view.m_fNear, 2.0f * c_fEyeDistance);
    glLoadMatrixf(MakePerspectiveMatrix(c_fFieldOfView, 1.0f, c_fNear, fFar).Data());

    const CGlMatrixGuard modelView;
    const RylMatrix4 matFacing(RylMatrix3(view.m_vecRight, view.m_vecUp, -view.m_vecDirection));
    // Only the orientation of the view enters, not its position, so the indicator turns with the
    // camera but never drifts.
    glLoadMatrixf((RylMatrix4::Translation({0.0f, 0.0f, c_fEyeDistance}) * matFacing).Inverted().Data());

    for (const SArm& arm : c_aArms)
    {
        SetArmColor(arm);
        DrawLine({}, arm.m_vecDirection * c_fArmLength);
    }

    RylTextureText::BeginDraw();
    for (const SArm& arm : c_aArms)
    {
        const CGlMatrixGuard label;
        // The facing matrix cancels the rotation in the model view, so each label stays upright
        // towards the viewer at the end of its arm.
        glMultMatrixf((matFacing * RylMatrix4::Translation(arm.m_vecDirection * c_fLabelDistance)).Data());
        glScalef(c_fLabelScale, c_fLabelScale, c_fLabelScale);
        SetArmColor(arm);
        m_cLabel.Draw(arm.m_pszLabel);
    }
}
