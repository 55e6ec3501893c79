/*
 * Divides the window by up to two borders, whose places are kept as fractions so that they follow
 * a change of size. GetRect, DetermineProjection, HitTestSplitter and DrawBorders derive their
 * pixels from the same border positions and so agree with one another. A drag passes the result of
 * HitTestSplitter to MoveSplit. When a stored state is restored, SetLayout must come before
 * SetActive, because a divided layout resets the active viewport.
 */
#include "display/ViewportLayout.h"

#include "display/OverlayDraw.h"

namespace
{
constexpr int c_nLargestUndividedWindow = 10;
constexpr float c_fSmallestSplit = 0.1f;
constexpr float c_fLargestSplit = 0.9f;

bool IsOnTheRight(EViewportPosition ePosition)
{
    return ePosition == PT_UPPER_RIGHT || ePosition == PT_LOWER_RIGHT;
}

bool IsAtTheTop(EViewportPosition ePosition)
{
    return ePosition == PT_UPPER_LEFT || ePosition == PT_UPPER_RIGHT;
}

void DrawEdge(int x0, int y0, int x1, int y1)
{
    // Through the centres of the pixels, so that rounding cannot choose the row.
    DrawLine({float(x0) + 0.5f, float(y0) + 0.5f, 0.0f}, {float(x1) + 0.5f, float(y1) + 0.5f, 0.0f});
}
} // namespace

void CViewportLayout::SetWindowSize(int nWidth, int nHeight)
{
    m_nWidth = std::max(nWidth, 0);
    m_nHeight = std::max(nHeight, 0);
}

void CViewportLayout::SetLayout(EViewportLayout eLayout)
{
    if (eLayout < LO_ONE || eLayout > LO_TWO_VERTICAL)
        eLayout = LO_ONE;

    // The previous layout thus differs from the current one, so ToggleSingleViewport has somewhere
    // to go. Going from LO_FOUR to LO_ONE remembers LO_FOUR; setting LO_ONE again also leaves
    // LO_FOUR.
    if (eLayout != m_eLayout)
        m_ePreviousLayout = std::exchange(m_eLayout, eLayout);
    else
        m_ePreviousLayout = eLayout == LO_ONE ? LO_FOUR : LO_ONE;

    if (eLayout != LO_ONE)
        m_eActive = PT_UPPER_RIGHT;
}

void CViewportLayout::ToggleSingleViewport()
{
    SetLayout(m_eLayout == LO_ONE ? m_ePreviousLayout : LO_ONE);
}

void CViewportLayout::SetActive(EViewportPosition ePosition)
{
    const auto viewports = GetViewports();
    // Under LO_ONE, GetViewports lists just the active viewport and would refuse a change to
    // another, so the range of the value is tested instead.
    const bool bShown = m_eLayout == LO_ONE ? ePosition >= 0 && ePosition < c_nViewportCount
                                            : std::ranges::find(viewports, ePosition) != viewports.end();
    m_eActive = bShown ? ePosition : PT_UPPER_RIGHT;
}

std::span<const EViewportPosition> CViewportLayout::GetViewports() const
{
    static constexpr EViewportPosition c_aeFour[] = {PT_UPPER_RIGHT, PT_UPPER_LEFT, PT_LOWER_LEFT, PT_LOWER_RIGHT};
    static constexpr EViewportPosition c_aeOverUnder[] = {PT_UPPER_RIGHT, PT_LOWER_RIGHT};
    static constexpr EViewportPosition c_aeSideBySide[] = {PT_UPPER_RIGHT, PT_UPPER_LEFT};
    switch (m_eLayout)
    {
    case LO_FOUR:
        return c_aeFour;
    case LO_TWO_HORIZONTAL:
        return c_aeOverUnder;
    case LO_TWO_VERTICAL:
        return c_aeSideBySide;
    default:
        // This span points at the member itself: it shows later changes of m_eActive and must not
        // outlive the layout.
        return {&m_eActive, 1};
    }
}

bool CViewportLayout::IsTooSmall() const
{
    return m_eLayout != LO_ONE && std::min(m_nWidth, m_nHeight) <= c_nLargestUndividedWindow;
}

// With a border at 400 in a window 800 wide, the gap of 3 makes the left viewport 397 wide and
// starts the right one at 403, also 397 wide. A direction without a border keeps the full size of
// the window.
SViewportRect CViewportLayout::GetRect(EViewportPosition ePosition) const
{
    constexpr int c_nGap = c_nBorderHalfWidth + 1;
    SViewportRect rect = GetWindowRect();
    if (HasUprightBorder())
    {
        rect.m_nX = IsOnTheRight(ePosition) ? GetBorderX() + c_nGap : 0;
        rect.m_nWidth = IsOnTheRight(ePosition) ? m_nWidth - rect.m_nX : GetBorderX() - c_nGap;
    }
    if (HasLevelBorder())
    {
        rect.m_nY = IsAtTheTop(ePosition) ? GetBorderY() + c_nGap : 0;
        rect.m_nHeight = IsAtTheTop(ePosition) ? m_nHeight - rect.m_nY : GetBorderY() - c_nGap;
    }
    return IsTooSmall() || rect.m_nWidth <= 0 || rect.m_nHeight <= 0 ? SViewportRect() : rect;
}

EViewportPosition CViewportLayout::DetermineProjection(const RylVector2& vecPixel) const
{
    if (m_eLayout == LO_ONE)
        return m_eActive;

    // A missing border counts as right and top, which matches the positions that GetViewports
    // gives for two viewports. Pixels on a border belong to a viewport too: at 400, x = 399 is
    // left and x = 400 is right.
    const bool bLeft = HasUprightBorder() && vecPixel.x < float(GetBorderX());
    const bool bBelow = HasLevelBorder() && vecPixel.y < float(GetBorderY());
    if (bLeft)
        return bBelow ? PT_LOWER_LEFT : PT_UPPER_LEFT;
    return bBelow ? PT_LOWER_RIGHT : PT_UPPER_RIGHT;
}

int CViewportLayout::GetSplitY() const
{
    return HasLevelBorder() ? GetBorderY() : m_nHeight / 2;
}

SSplitterHit CViewportLayout::HitTestSplitter(const RylVector2& vecPixel) const
{
    // An upright border at 400 is hit from column 398 to column 402.
    const int dx = TruncateToInt(vecPixel.x) - GetBorderX();
    const int dy = TruncateToInt(vecPixel.y) - GetBorderY();
    return {HasUprightBorder() && dx >= -c_nBorderHalfWidth && dx <= c_nBorderHalfWidth,
            HasLevelBorder() && dy > -c_nBorderHalfWidth && dy <= c_nBorderHalfWidth};
}

// Turns pixels into a fraction of the window: 80 pixels of 800 move a split from 0.5 to 0.6. The
// limits keep a viewport from being dragged shut, and the size tests prevent a division by 0.
void CViewportLayout::MoveSplit(const SSplitterHit& splitter, const RylVector2& vecDelta)
{
    if (splitter.m_bUpright && m_nWidth > 0)
        m_vecSplit.x = Clamp(m_vecSplit.x + vecDelta.x / float(m_nWidth), c_fSmallestSplit, c_fLargestSplit);
    if (splitter.m_bLevel && m_nHeight > 0)
        m_vecSplit.y = Clamp(m_vecSplit.y + vecDelta.y / float(m_nHeight), c_fSmallestSplit, c_fLargestSplit);
}

void CViewportLayout::DrawBorders(const RylColor& color) const
{
    if (m_eLayout == LO_ONE || IsTooSmall())
        return;

    // The borders lie outside the rectangles of the viewports, so the scissor must first be opened
    // to the whole window.
    SetViewportAndScissor(GetWindowRect());
    const CGlOrthoGuard pixels(0.0, m_nWidth, 0.0, m_nHeight);
    const COverlayState state;
    for (const GLenum eCapability : {GL_DEPTH_TEST, GL_LINE_SMOOTH, GL_BLEND})
        glDisable(eCapability);

    const int nLeft = GetBorderX() - c_nBorderHalfWidth;
    const int nRight = GetBorderX() + c_nBorderHalfWidth;
    const int nBottom = GetBorderY() - c_nBorderHalfWidth;
    const int nTop = GetBorderY() + c_nBorderHalfWidth;

    // The bars are lit from the upper left. Their faces come last, which leaves the crossing free of edges.
    glColor3f(1.0f, 1.0f, 1.0f);
    if (HasLevelBorder())
        DrawEdge(0, nTop, m_nWidth, nTop);
    if (HasUprightBorder())
        DrawEdge(nLeft, 0, nLeft, m_nHeight);
    glColor3f(0.0f, 0.0f, 0.0f);
    if (HasLevelBorder())
        DrawEdge(0, nBottom, m_nWidth, nBottom);
    if (HasUprightBorder())
        DrawEdge(nRight, 0, nRight, m_nHeight);
    glColor4fv(color.Data());
    // glRecti leaves out its upper limits, so with the border at 300 the face fills rows 299 to
    // 301 between the edges at 298 and 302.
    if (HasLevelBorder())
        glRecti(0, nBottom + 1, m_nWidth, nTop);
    if (HasUprightBorder())
        glRecti(nLeft + 1, 0, nRight, m_nHeight);
}
