/*
 * Supplies what the projections share: filling the view record, drawing the ground grid and label,
 * passing the mouse to a camera and storing settings as XML. A press records a position, moves
 * measure the distance from it, and the left release tells whether the gesture was a click.
 * Zooming and mouse input reach the camera through GetControlledCamera, so without a usable camera
 * they change no view.
 */
#include "display/projections/Projection.h"

#include "display/OverlayDraw.h"
#include "display/StoredValues.h"
#include "display/ViewMath.h"
#include "framework/app/RylSysApp.h"
#include "gl/Ryl3dCamera.h"
#include "gl/RylGrid.h"
#include "gl/RylTextureText.h"

namespace
{
constexpr int c_nClickTolerance = 3; // pixels
constexpr float c_fWidestFieldOfView = 179.0f;
constexpr float c_fLabelMargin = 4.0f;
} // namespace

// ---- The view ----

bool CProjection::Animate() const
{
    Ryl3dCamera* pCamera = GetCameraObject();
    return pCamera && pCamera->Animate();
}

void CProjection::Resize(int nWidth, int nHeight)
{
    // Leaving early also keeps a zero height out of the division below.
    if (nWidth <= 0 || nHeight <= 0)
        return;
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_fAspectRatio = float(nWidth) / float(nHeight);
}

void CProjection::SetPerspective(float fAspectRatio)
{
    m_view.m_bOrthographic = false;
    // A perspective of 180 degrees has no finite projection, so the angle stops just short. The
    // capped value is written back to the view record.
    m_view.m_fFieldOfView = std::min(m_view.m_fFieldOfView, c_fWidestFieldOfView);
    m_view.m_matProjection = MakePerspectiveMatrix(m_view.m_fFieldOfView, fAspectRatio, m_view.m_fNear, m_view.m_fFar);
}

void CProjection::SetCameraFrame(const RylMatrix4& matCamera)
{
    // A scaled camera object must not distort the view.
    m_view.m_matCamera = matCamera;
    m_view.m_matCamera.Orthonormalize();
    // Everything from here on derives from the orthonormalized matrix, so that the axes, position
    // and model view agree.
    m_view.m_matModelView = m_view.m_matCamera.Inverted();
    m_view.m_vecPosition = m_view.m_matCamera.GetTranslation();
    m_view.m_vecRight = m_view.m_matCamera.Row(0);
    m_view.m_vecUp = m_view.m_matCamera.Row(1);
    // The camera looks along its own negative z axis.
    m_view.m_vecDirection = -m_view.m_matCamera.Row(2);
}

void CProjection::ZoomExtents(const RylVector3& vecDirection, const RylVector3& vecUp, float fScale)
{
    ZoomBox(m_boxExtents, vecDirection, vecUp, fScale);
}

void CProjection::ZoomBox(const RylBoundingBox& box, const RylVector3& vecDirection, const RylVector3& vecUp,
                          float fScale)
{
    if (Ryl3dCamera* pCamera = GetControlledCamera())
        pCamera->FrameBox(box, vecDirection, vecUp, fScale);
}

// ---- Drawing ----

void CProjection::Apply()
{
    LoadViewMatrices(m_view);
}

void CProjection::DrawExtents()
{
    if (!m_boxExtents.IsValid())
        return;

    // The square ends on the first line beyond the extents.
    const RylVector3 vecSize = m_boxExtents.GetSize();
    const float fHalfSize = 0.5f * std::max({vecSize.x, vecSize.y, vecSize.z});
    const float fStep = m_grid.GetTransSnap().m_fUnit * float(m_grid.GetSpacing());
    // Adding 1 before rounding down puts the edge strictly beyond the extents. With a step of 10,
    // a half size of 25 gives 30, and so does exactly 20. Without a positive step the half size is
    // used as it is.
    DrawGroundGrid(fStep > 0.0f ? fStep * std::floor(fHalfSize / fStep + 1.0f) : fHalfSize);
}

void CProjection::DrawGroundGrid(float fHalfSize)
{
    // Rejects zero, infinity and NaN, which would give the grid no usable square.
    if (!std::isnormal(fHalfSize))
        return;

    const COverlayState state;
    glDisable(GL_MULTISAMPLE);
    m_grid.SetView({{-fHalfSize, -fHalfSize}, {fHalfSize, fHalfSize}});
    m_grid.DrawWithCurrentMatrices();
}

void CProjection::DrawOverlay(bool bActive, bool bDrawLabel)
{
    if (!bDrawLabel || SysApp().IsRenderingScreenshot())
        return;

    RylTextureText text;
    text.SetHeight(float(c_nLabelHeight));
    text.SetAnchor(ETextAnchor::TopLeft);
    const std::string strName = GetName();
    // Kept for GetLabelWidth. When the label is not drawn, the early return above leaves the last
    // width in place.
    m_nLabelWidth = TruncateToInt(text.GetTextWidth(strName) + c_fLabelMargin);

    const CGlOrthoGuard pixels(0.0, m_nWidth, 0.0, m_nHeight);
    const COverlayState state;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_MULTISAMPLE);
    glColor4fv((bActive ? RylColor(1.0f, 1.0f, 0.0f) : RylColor(0.2f, 0.2f, 0.2f)).Data());
    // Heights count up from the bottom edge, so the label hangs 2 pixels below the top and 4 in
    // from the left.
    glTranslatef(c_fLabelMargin, float(m_nHeight - 2), 0.0f);
    RylTextureText::BeginDraw();
    text.Draw(strName);
}

// ---- The mouse ----

Ryl3dCamera* CProjection::GetControlledCamera() const
{
    Ryl3dCamera* pCamera = GetCameraObject();
    // Any lock other than Normal counts as having no camera, so callers need just one null test.
    return pCamera && pCamera->GetInputLock() == ECameraInputLock::Normal ? pCamera : nullptr;
}

void CProjection::Press(int x, int y, const RylMouseState& mouse)
{
    // The current position is set along with the press, so that the distance starts at zero and
    // not at wherever the last move ended.
    m_nPressX = m_nMouseX = x;
    m_nPressY = m_nMouseY = y;
    if (Ryl3dCamera* pCamera = GetControlledCamera())
        pCamera->OnPress(mouse);
}

void CProjection::LeftPress(int x, int y, const RylMouseState& mouse)
{
    m_bLeftDown = true;
    m_bDragged = false;
    Press(x, y, mouse);
}

bool CProjection::LeftRelease(int /*x*/, int /*y*/, const RylMouseState& mouse)
{
    m_bLeftDown = false;
    if (Ryl3dCamera* pCamera = GetControlledCamera())
        pCamera->OnRelease(mouse);
    // A left release while the middle button is held is no click either.
    return !m_bDragged && !m_bMiddleDown;
}

void CProjection::MiddlePress(int x, int y, const RylMouseState& mouse)
{
    m_bMiddleDown = true;
    // This moves the press point too, but leaves m_bDragged alone, so a left drag in progress does
    // not turn back into a click.
    Press(x, y, mouse);
}

void CProjection::MiddleRelease(const RylMouseState& mouse)
{
    m_bMiddleDown = false;
    if (Ryl3dCamera* pCamera = GetControlledCamera())
        pCamera->OnRelease(mouse);
}

void CProjection::MouseMove(int x, int y, const RylVector2& vecDelta, const RylMouseState& mouse)
{
    m_nMouseX = x;
    m_nMouseY = y;
    // Once set, this holds until the next left press: dragging away and returning to the start is
    // still a drag.
    m_bDragged = m_bDragged || HasDragged();

    bool bHandled = false;
    // The drag scale applies only to views with navigation; others get the raw movement.
    if (Ryl3dCamera* pCamera = GetControlledCamera())
        pCamera->Drag(mouse, HasNavigation() ? vecDelta * m_fDragScale : vecDelta, bHandled);
}

void CProjection::MouseWheel(int nDelta, const RylMouseState& mouse)
{
    if (Ryl3dCamera* pCamera = GetControlledCamera())
        pCamera->Wheel(mouse, nDelta);
}

bool CProjection::HasDragged() const
{
    // Each direction is tested alone: 3 pixels across and 3 down is still a click, while 4 across
    // is a drag.
    return std::abs(m_nPressX - m_nMouseX) > c_nClickTolerance || std::abs(m_nPressY - m_nMouseY) > c_nClickTolerance;
}

// ---- Persistence ----

void CProjection::WriteXml(RylXMLInterface& xml)
{
    // These keys are the stored format and must match those in ReadXml, even where the member has
    // another name, as with m_uiWidth and m_nWidth.
    WriteStoredVector(xml, "m_boxExtents_m_vecMin", m_boxExtents.m_vecMin);
    WriteStoredVector(xml, "m_boxExtents_m_vecMax", m_boxExtents.m_vecMax);
    xml.WriteInt("m_uiWidth", m_nWidth);
    xml.WriteInt("m_uiHeight", m_nHeight);
    xml.WriteFloat("m_fAspectRatio", m_fAspectRatio);
    xml.WriteBool("m_bShowBackground", m_bShowBackground);
}

bool CProjection::ReadXml(RylXMLInterface& xml)
{
    // The defaults put the minimum above the maximum, so missing values give an inverted box and
    // not one around the origin.
    m_boxExtents.m_vecMin = ReadStoredVector(xml, "m_boxExtents_m_vecMin", FLT_MAX);
    m_boxExtents.m_vecMax = ReadStoredVector(xml, "m_boxExtents_m_vecMax", -FLT_MAX);
    m_nWidth = std::max(xml.ReadInt("m_uiWidth", 0), 0);
    m_nHeight = std::max(xml.ReadInt("m_uiHeight", 0), 0);
    const float fAspectRatio = ReadFiniteFloat(xml, "m_fAspectRatio", 1.0f);
    // A zero or negative shape cannot make a projection, so it falls back to square.
    m_fAspectRatio = fAspectRatio > 0.0f ? fAspectRatio : 1.0f;
    m_bShowBackground = xml.ReadBool("m_bShowBackground", true);
    return true;
}
