/*
 * Looks straight along one world axis, with the other two as right and up. RylGrid holds the
 * visible rectangle, so panning, zooming and framing go to the grid, and UpdateView turns its
 * rectangle into the projection matrix. A left drag spans a rectangle that either zooms the grid
 * or, on release, becomes a selection box; pan and zoom gestures and the middle button cancel it.
 */
#include "display/projections/OrthoProjection.h"

#include "display/OverlayDraw.h"
#include "display/ViewMath.h"
#include "framework/app/RylMouseState.h"
#include "gl/RylGrid.h"

namespace
{
constexpr float c_fDepthMargin = 4.0f; // times the scene's reach along the view
} // namespace

COrthoProjection::COrthoProjection(RylGrid& grid, SCameraView& view, int nRightAxis, int nUpAxis)
    : CProjection(grid, view), m_nRightAxis(nRightAxis), m_nUpAxis(nUpAxis)
{
}

// ---- The view ----

void COrthoProjection::Resize(int nWidth, int nHeight)
{
    CProjection::Resize(nWidth, nHeight);
    m_grid.SetMapSize(m_nWidth, m_nHeight);
    m_grid.FitViewWidthToAspect();
}

void COrthoProjection::UpdateView()
{
    const RylVector3 vecRight = RylMatrix3().Row(m_nRightAxis);
    const RylVector3 vecUp = RylMatrix3().Row(m_nUpAxis);
    SetCameraFrame(RylMatrix4(RylMatrix3(vecRight, vecUp, Cross(vecRight, vecUp))));

    const RylRect& rect = m_grid.GetView();
    m_view.m_bOrthographic = true;
    // The depth range reaches equally far to both sides of the frame's origin, so objects behind
    // it are shown too.
    m_view.m_matProjection = MakeOrthoMatrix(rect.m_vecMin, rect.m_vecMax, -m_fDepth, m_fDepth);
}

void COrthoProjection::SetExtents(const RylBoundingBox& box)
{
    CProjection::SetExtents(box);
    // The axis numbers 0, 1 and 2 add up to 3: right 0 and up 2 leave 1.
    const int nDepthAxis = 3 - m_nRightAxis - m_nUpAxis;
    const float fDepth =
        c_fDepthMargin * std::max(std::abs(box.m_vecMin[nDepthAxis]), std::abs(box.m_vecMax[nDepthAxis]));
    // A box from -2 to 5 along the view gives a depth of 20. A result of zero, infinity or NaN is
    // refused and the earlier depth stays, since a flat range would give no usable projection.
    if (std::isnormal(fDepth))
        m_fDepth = fDepth;
    m_grid.SetClipPlanes(-m_fDepth, m_fDepth);
}

void COrthoProjection::ZoomExtents(const RylVector3& vecDirection, const RylVector3& vecUp, float /*fScale*/)
{
    ZoomBox(m_boxExtents, vecDirection, vecUp, 1.0f);
}

void COrthoProjection::ZoomBox(const RylBoundingBox& box, const RylVector3&, const RylVector3&, float fScale)
{
    const auto OnPlane = [this](const RylVector3& v) { return RylVector2(v[m_nRightAxis], v[m_nUpAxis]); };
    const RylVector2 vecCenter = OnPlane(box.GetCenter());
    // At a scale of 1 the box is framed exactly; at 2 the framed rectangle is twice as wide and
    // high.
    const RylVector2 vecHalfSize = OnPlane(box.GetSize()) * (0.5f * fScale);
    m_grid.FrameRect({vecCenter - vecHalfSize, vecCenter + vecHalfSize});
}

// ---- Drawing ----

void COrthoProjection::Apply()
{
    m_grid.Draw();
    CProjection::Apply();
}

void COrthoProjection::DrawOverlay(bool bActive, bool bDrawLabel)
{
    {
        const COverlayState state;
        m_grid.DrawZoomRect();
    }
    CProjection::DrawOverlay(bActive, bDrawLabel);
}

// ---- The mouse ----

RylVector2 COrthoProjection::MapToPlane(int x, int y) const
{
    // Although const, this moves the grid's mouse position, from which the snapped point is then
    // read.
    m_grid.SetMousePixel(x, y);
    return m_grid.GetSnappedMouse();
}

RylBoundingBox COrthoProjection::MakeSelectionBox(const RylVector2& vecFirst, const RylVector2& vecSecond) const
{
    // Stays unbounded along the view axis, so depth does not limit the selection. The other two
    // axes are sorted, as the drag may run in either direction.
    RylBoundingBox box{{-FLT_MAX, -FLT_MAX, -FLT_MAX}, {FLT_MAX, FLT_MAX, FLT_MAX}};
    std::tie(box.m_vecMin[m_nRightAxis], box.m_vecMax[m_nRightAxis]) = std::minmax(vecFirst.x, vecSecond.x);
    std::tie(box.m_vecMin[m_nUpAxis], box.m_vecMax[m_nUpAxis]) = std::minmax(vecFirst.y, vecSecond.y);
    return box;
}

void COrthoProjection::DropRectangle()
{
    m_selectionBox.reset();
    m_grid.SetZoomRectMode(EZoomRectMode::None);
}

void COrthoProjection::LeftPress(int x, int y, const RylMouseState& mouse)
{
    CProjection::LeftPress(x, y, mouse);
    DropRectangle();
    m_vecPress = MapToPlane(x, y);
    if (!m_bMiddleDown)
        m_grid.BeginZoomRect(x, y, SysApp().IsShiftDown() ? EZoomRectMode::Zoom : EZoomRectMode::Select);
}

bool COrthoProjection::LeftRelease(int x, int y, const RylMouseState& mouse)
{
    // Read before DropRectangle resets the mode. A click without a drag counts as None and makes
    // no selection box.
    const EZoomRectMode eMode = HasDragged() ? m_grid.GetZoomRectMode() : EZoomRectMode::None;
    if (eMode == EZoomRectMode::Zoom)
        m_grid.EndZoomRect();
    DropRectangle();
    // Set after DropRectangle, which would clear it, and before the base class handles the
    // release.
    if (eMode == EZoomRectMode::Select)
        m_selectionBox = MakeSelectionBox(m_vecPress, MapToPlane(x, y));
    return CProjection::LeftRelease(x, y, mouse);
}

void COrthoProjection::MiddlePress(int x, int y, const RylMouseState& mouse)
{
    CProjection::MiddlePress(x, y, mouse);
    DropRectangle();
}

void COrthoProjection::MiddleRelease(const RylMouseState& mouse)
{
    CProjection::MiddleRelease(mouse);
    DropRectangle();
}

void COrthoProjection::MouseMove(int x, int y, const RylVector2& vecDelta, const RylMouseState& mouse)
{
    CProjection::MouseMove(x, y, vecDelta, mouse);

    // A left button that pans or zooms, with Alt, must not also select when it is let go.
    const SReverseNavigation reverse = GetReverseNavigation();
    if (SysApp().IsPanGesture(false))
    {
        DropRectangle();
        const RylVector2 vecPan = reverse.m_bPanning ? -vecDelta : vecDelta;
        m_grid.Pan(vecPan.x, vecPan.y);
    }
    else if (SysApp().IsZoomGesture(false))
    {
        DropRectangle();
        const RylVector2 vecZoom = reverse.m_bZooming ? -vecDelta : vecDelta;
        m_grid.Zoom(vecZoom.x, SysApp().IsZoomDragReversed() ? -vecZoom.y : vecZoom.y);
    }
    else
    {
        m_grid.SetZoomRectEnd(x, y);
    }
}

void COrthoProjection::MouseWheel(int nDelta, const RylMouseState& /*mouse*/)
{
    // The two settings cancel out: the direction flips only when exactly one of them is on. A
    // delta of 120 zooms by 60 pixels, or by -60 when flipped.
    const bool bFlip = GetReverseNavigation().m_bZooming != SysApp().IsAutodeskControlScheme();
    const int nPixels = nDelta / 2;
    m_grid.Zoom(0.0f, float(bFlip ? -nPixels : nPixels));
}
