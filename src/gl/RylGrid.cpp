/*
 * Computes which rectangle of the world a window shows and how mouse input changes it. Panning,
 * zooming and jumps build a new rectangle and pass it to SetViewLimited, which refuses unusable
 * ones and enforces the smallest size. FitViewToMapSize then restores the window's proportions
 * where they were lost, for the saved views as well. BeginZoomRect and EndZoomRect share the stack
 * of saved views, so a box that is too small can be undone. The snapping unit also sets the
 * spacing of the grid.
 */
#include "gl/RylGrid.h"

namespace
{

constexpr float c_fFrameMarginPixels = 10.0f;
constexpr float c_fSmallestZoomBoxPixels = 10.0f;

// Demands an ordered rectangle of finite size. A NaN fails the comparisons, and an overflowing
// size fails isfinite.
bool IsUsableView(const RylRect& rect)
{
    const RylVector2 vecSize = rect.GetSize();
    return vecSize.x > 0.0f && vecSize.y > 0.0f && std::isfinite(vecSize.x) && std::isfinite(vecSize.y);
}

RylRect Grown(const RylRect& rect, const RylVector2& vecMargin)
{
    return {rect.m_vecMin - vecMargin, rect.m_vecMax + vecMargin};
}

// Keeps the centre: a rectangle from -10 to 10 set to width 30 runs from -15 to 15. A smaller
// width gives a negative margin and shrinks it.
RylRect WithWidth(const RylRect& rect, float fWidth)
{
    return Grown(rect, {(fWidth - rect.GetWidth()) * 0.5f, 0.0f});
}

RylRect WithHeight(const RylRect& rect, float fHeight)
{
    return Grown(rect, {0.0f, (fHeight - rect.GetHeight()) * 0.5f});
}

void ReplaceIfUsable(RylRect& rect, const RylRect& replacement)
{
    if (IsUsableView(replacement))
        rect = replacement;
}

} // namespace

// The view keeps its shape here; FitViewToMapSize or FitViewWidthToAspect adapts it to the new
// size.
void RylGrid::SetMapSize(int nWidth, int nHeight)
{
    m_nMapWidth = nWidth;
    m_nMapHeight = nHeight;
}

float RylGrid::GetUnitsPerPixel() const
{
    return m_nMapWidth > 0 ? m_cView.GetWidth() / float(m_nMapWidth) : 0.0f;
}

void RylGrid::SetClipPlanes(float fNear, float fFar)
{
    m_fNearClip = fNear;
    m_fFarClip = fFar;
}

// In a window of 200 by 100 pixels showing -10 to 10 and -5 to 5, pixel (50, 50) is the fraction
// (0.25, 0.5) and maps to (-5, 0).
RylVector2 RylGrid::PixelToView(const RylVector2& vecPixel) const
{
    if (!HasMapSize())
        return {};
    const RylVector2 vecFraction(vecPixel.x / float(m_nMapWidth), vecPixel.y / float(m_nMapHeight));
    return m_cView.m_vecMin + ComponentProduct(vecFraction, m_cView.GetSize());
}

// Only grows, so the whole rectangle stays visible. For a 200 by 100 window, 40 by 10 becomes 40
// by 20, and 10 by 10 becomes 20 by 10.
RylRect RylGrid::FitRectToAspect(const RylRect& rect) const
{
    if (!HasMapSize())
        return rect;
    const float fAspect = float(m_nMapHeight) / float(m_nMapWidth);
    const float fHeight = rect.GetWidth() * fAspect;
    return fHeight >= rect.GetHeight() ? WithHeight(rect, fHeight) : WithWidth(rect, rect.GetHeight() / fAspect);
}

// Returns false and leaves the view untouched if the rectangle is unusable, before or after the
// limit is applied.
bool RylGrid::SetViewLimited(RylRect view)
{
    if (!IsUsableView(view))
        return false;

    // A little above the threshold, so that rounding cannot leave the view below it.
    const float fSmallest = m_fZoomThreshhold * 1.002f;
    const bool bNarrow = view.GetWidth() < m_fZoomThreshhold;
    const bool bLow = view.GetHeight() < m_fZoomThreshhold;
    if (bNarrow)
        view = WithWidth(view, fSmallest);
    if (bLow)
        view = WithHeight(view, fSmallest);
    if (!IsUsableView(view))
        return false;

    m_cView = view;
    // Raising a side changes the proportions. With a threshold of 1, a view of 0.5 by 0.25 becomes
    // 1.002 square, and in a 200 by 100 window the fit widens it to 2.004.
    if (bNarrow || bLow)
        FitViewToMapSize();
    return true;
}

// The start and target are recorded even if SetViewLimited then refuses the target.
void RylGrid::MoveViewTo(const RylRect& target)
{
    m_cOriginal = m_cView;
    m_cTarget = target;
    SetViewLimited(target);
}

void RylGrid::FitViewToMapSize()
{
    for (RylRect& saved : m_vSavedViews)
        ReplaceIfUsable(saved, FitRectToAspect(saved));
    ReplaceIfUsable(m_cView, FitRectToAspect(m_cView));
}

// A window without a width counts as square, and one without a height changes nothing. The result
// says whether the current view is usable.
bool RylGrid::FitViewWidthToAspect()
{
    const float fAspect = m_nMapWidth < 1 ? 1.0f : float(m_nMapHeight) / float(m_nMapWidth);
    if (fAspect > 0.0f)
    {
        for (RylRect& saved : m_vSavedViews)
            ReplaceIfUsable(saved, WithWidth(saved, saved.GetHeight() / fAspect));
        ReplaceIfUsable(m_cView, WithWidth(m_cView, m_cView.GetHeight() / fAspect));
    }
    return IsUsableView(m_cView);
}

// The view moves against the drag, so the content follows the pointer: 10 pixels of 200 shift a
// view 20 units wide by 1 unit.
void RylGrid::Pan(float dx, float dy)
{
    if (!HasMapSize())
        return;
    const RylVector2 vecShift =
        ComponentProduct({dx / float(m_nMapWidth), dy / float(m_nMapHeight)}, m_cView.GetSize());
    SetViewLimited({m_cView.m_vecMin - vecShift, m_cView.m_vecMax - vecShift});
}

// Dragging up or left enlarges the view, down or right shrinks it. The growth applies to every
// side: 10 pixels up in a window of 200 by 100 turn a view of 20 by 10 into 24 by 12. A shrink
// past the centre gives a negative size, which SetViewLimited refuses.
void RylGrid::Zoom(float dx, float dy)
{
    if (!HasMapSize())
        return;
    const float fGrowth = (dy / float(m_nMapHeight) - dx / float(m_nMapWidth)) * m_cView.GetHeight();
    SetViewLimited(Grown(m_cView, {fGrowth * float(m_nMapWidth) / float(m_nMapHeight), fGrowth}));
}

// Divides by the window's width, so callers check HasMapSize first. The extra height is split
// between top and bottom.
void RylGrid::ShowRect(const RylRect& rect, float fExtraHeight)
{
    const float fMargin = rect.GetWidth() / float(m_nMapWidth) * c_fFrameMarginPixels;
    m_cOriginal = m_cView;
    SetViewLimited(Grown(rect, {fMargin, fMargin + fExtraHeight * 0.5f}));
    FitViewToMapSize();
    m_cTarget = m_cView;
}

void RylGrid::FrameRect(const RylRect& rect)
{
    if (!HasMapSize())
        return;
    ShowRect(rect, 0.0f);
    m_vSavedViews.clear();
}

void RylGrid::ZoomToRect(const RylRect& rect, float fUnits, float fPixels)
{
    if (!HasMapSize())
        return;
    PushSavedView();
    const bool bLimited = fUnits != 0.0f && fPixels != 0.0f;
    // In a window 100 pixels high, 2 units per 10 pixels require 20 units, so a rectangle 8 high
    // gets 12 extra.
    ShowRect(rect, bLimited ? std::max(float(m_nMapHeight) * fUnits / fPixels - rect.GetHeight(), 0.0f) : 0.0f);
}

void RylGrid::PopSavedView()
{
    if (m_vSavedViews.empty())
        return;
    const RylRect saved = m_vSavedViews.back();
    m_vSavedViews.pop_back();
    MoveViewTo(saved);
}

void RylGrid::BeginZoomRect(int x, int y, EZoomRectMode eMode)
{
    m_cZoom.m_vecMin = m_cZoom.m_vecMax = {float(x), float(y)};
    m_eZoomRectMode = eMode;
    if (eMode == EZoomRectMode::Zoom)
        PushSavedView();
}

bool RylGrid::EndZoomRect(RylRect* pSelection)
{
    const auto [vecAnchor, vecMoving] = m_cZoom;
    const bool bReversed = vecMoving.x <= vecAnchor.x || vecMoving.y > vecAnchor.y;

    // Only the width is tested. A box under ten pixels counts as a click, and popping takes back
    // the view that BeginZoomRect saved.
    if (m_eZoomRectMode == EZoomRectMode::Zoom && std::abs(vecMoving.x - vecAnchor.x) < c_fSmallestZoomBoxPixels)
    {
        m_eZoomRectMode = EZoomRectMode::None;
        PopSavedView();
        return bReversed;
    }

    // The band's corners are unordered, so they are sorted before conversion.
    m_cTarget = {PixelToView(Min(vecAnchor, vecMoving)), PixelToView(Max(vecAnchor, vecMoving))};
    if (m_eZoomRectMode == EZoomRectMode::Zoom)
        MoveViewTo(FitRectToAspect(m_cTarget));
    else if (m_eZoomRectMode == EZoomRectMode::Select && pSelection)
        *pSelection = m_cTarget;
    m_eZoomRectMode = EZoomRectMode::None;
    return bReversed;
}

// With a unit of 0.5, 1.3 snaps to 1.5. A unit of 0 would divide by zero and returns the raw
// position instead.
RylVector2 RylGrid::GetSnappedMouse(bool bRaw) const
{
    const float fUnit = m_fDensity * m_fUnits;
    if (bRaw || !m_bTransSnap || fUnit == 0.0f)
        return m_vecMouse;
    return {std::round(m_vecMouse.x / fUnit) * fUnit, std::round(m_vecMouse.y / fUnit) * fUnit};
}

void RylGrid::SetTransSnap(bool bEnabled, float fUnit)
{
    m_bTransSnap = bEnabled;
    SetDensity(fUnit);
}

void RylGrid::SetDensity(float fDensity)
{
    m_fDensity = fDensity;
    UpdateGridDensity();
}

void RylGrid::SetSpacing(int nSpacing)
{
    m_nSpacing = nSpacing;
    UpdateGridDensity();
}

// Scales the current unit, not a fixed base: from 1, two calls with 2 give 4.
void RylGrid::SetUnitsScale(float fScale)
{
    m_fUnitsScale = fScale;
    SetDensity(m_fDensity * fScale);
}
