/*
 * Draws the background grid, its axes and the rubber band in immediate mode. Draw loads the view's
 * projection itself, while DrawWithCurrentMatrices relies on the matrices the caller has set; both
 * then draw the axes and hand over to DrawPattern. That computes the grid positions for each axis
 * once and passes them to the drawing function for the grid type. Limits on the number of lines
 * and crossings bound the work when the spacing is tiny compared with the view. State changes
 * happen under a guard for the attribute groups in c_uiGridState.
 */
#include "gl/RylGrid.h"

#include "gl/GlState.h"

namespace
{

// Covers what the drawing here changes: enabled capabilities, blend function, line width and
// stipple, point size and colour. A new kind of state change needs its group added.
constexpr GLbitfield c_uiGridState = GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_CURRENT_BIT;
constexpr float c_fSmallestSpacingPixels = 4.0f;

// A finer grid could not be told from a filled plane, and is left out.
constexpr double c_fMostLinesPerAxis = 20000.0;
// Points and crosses grow with columns times rows, so the limit per axis alone would still allow
// some 400 million of them.
constexpr size_t c_uiMostCrossings = 1000000;

// The multiples of the spacing in a range. A start that is not negative is not itself one of them.
std::vector<float> GetGridPositions(double fMin, double fMax, double fSpacing)
{
    // From -2.5 to 2.5 with spacing 1, the first multiple is -2 and the count 5. From 0 to 3 the
    // first is 1 and the count 3, because the start itself is left out.
    const double fFirst = fMin < 0.0 ? std::ceil(fMin / fSpacing) : std::floor(fMin / fSpacing) + 1.0;
    const double fCount = std::floor(fMax / fSpacing) - fFirst + 1.0;

    // The count is checked while still a double, since converting a negative or huge value to
    // size_t would be undefined. The extra 1 is there because a range of 20000 spacings can hold
    // 20001 multiples.
    std::vector<float> vPositions(fCount > 0.0 && fCount <= c_fMostLinesPerAxis + 1.0 ? size_t(fCount) : 0);
    // Each position is computed from its index in double precision, so rounding errors do not add
    // up along the axis.
    for (size_t i = 0; i < vPositions.size(); ++i)
        vPositions[i] = float((fFirst + double(i)) * fSpacing);
    return vPositions;
}

void Segment(float x0, float y0, float x1, float y1)
{
    glVertex2f(x0, y0);
    glVertex2f(x1, y1);
}

void DrawLines(const RylRect& view, const std::vector<float>& vColumns, const std::vector<float>& vRows)
{
    const CGlPrimitiveGuard lines(GL_LINES);
    for (const float x : vColumns)
        Segment(x, view.m_vecMax.y, x, view.m_vecMin.y);
    for (const float y : vRows)
        Segment(view.m_vecMin.x, y, view.m_vecMax.x, y);
}

void DrawPoints(const std::vector<float>& vColumns, const std::vector<float>& vRows)
{
    // Set before the primitive begins, because glPointSize is not allowed between glBegin and
    // glEnd.
    glPointSize(3.0f);
    const CGlPrimitiveGuard points(GL_POINTS);
    for (const float x : vColumns)
        for (const float y : vRows)
            glVertex2f(x, y);
}

// fArm is half the length of a stroke, so each cross is twice that wide and high.
void DrawCrosses(const std::vector<float>& vColumns, const std::vector<float>& vRows, float fArm)
{
    const CGlPrimitiveGuard lines(GL_LINES);
    for (const float x : vColumns)
        for (const float y : vRows)
        {
            Segment(x - fArm, y, x + fArm, y);
            Segment(x, y - fArm, x, y + fArm);
        }
}

// Leaves these settings in place, so callers open their attribute guard first.
void SetUnlitBlending()
{
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// The corners need not be ordered, because the loop closes around the same rectangle whichever way
// the band was dragged.
void DrawOutline(const RylRect& rect, const RylColor& color, float fWidth)
{
    glColor4fv(color.Data());
    glLineWidth(fWidth);
    const CGlPrimitiveGuard loop(GL_LINE_LOOP);
    glVertex2f(rect.m_vecMin.x, rect.m_vecMin.y);
    glVertex2f(rect.m_vecMax.x, rect.m_vecMin.y);
    glVertex2f(rect.m_vecMax.x, rect.m_vecMax.y);
    glVertex2f(rect.m_vecMin.x, rect.m_vecMax.y);
}

} // namespace

void RylGrid::ApplyOrtho() const
{
    LoadGlOrtho(m_cView.m_vecMin.x, m_cView.m_vecMax.x, m_cView.m_vecMin.y, m_cView.m_vecMax.y, m_fNearClip,
                m_fFarClip);
}

void RylGrid::Draw() const
{
    // Comes before the early return, so the view's projection is loaded even when the grid is
    // switched off.
    ApplyOrtho();
    if (!m_bEnableRendering)
        return;

    const CGlAttribGuard state(c_uiGridState);
    SetUnlitBlending();
    for (const GLenum eCapability : {GL_DEPTH_TEST, GL_LINE_SMOOTH, GL_ALPHA_TEST, GL_SAMPLE_ALPHA_TO_COVERAGE})
        glDisable(eCapability);
    glColor4fv(m_vecGridColor.Data());

    const RylVector2 vecCenter = m_cView.GetCenter();
    // The centre's coordinate lies within the view, so each test depends only on the other one:
    // the horizontal axis shows when the view spans y = 0, the vertical when it spans x = 0.
    DrawAxes(m_cView.Contains({vecCenter.x, 0.0f}), m_cView.Contains({0.0f, vecCenter.y}));
    // Leaves out a pattern too dense to read. For a view 20 units wide in 200 pixels, the spacing
    // must exceed 0.4 units.
    if (HasMapSize() && m_fGridDensity > c_fSmallestSpacingPixels * GetUnitsPerPixel())
        DrawPattern();
}

// Applies no limit in pixels, as the caller's matrices decide how large a unit appears; only the
// limits in DrawPattern hold. The depth test stays as the caller set it, and the axes appear
// together or not at all.
void RylGrid::DrawWithCurrentMatrices() const
{
    if (!m_bEnableRendering)
        return;

    const CGlAttribGuard state(c_uiGridState);
    SetUnlitBlending();
    glDisable(GL_FOG);
    glColor4fv(m_vecGridColor.Data());

    const bool bOriginInView = m_cView.Contains({0.0f, 0.0f});
    DrawAxes(bOriginInView, bOriginInView);
    DrawPattern();
}

void RylGrid::DrawAxes(bool bHorizontal, bool bVertical) const
{
    glLineWidth(3.0f);
    const CGlPrimitiveGuard lines(GL_LINES);
    if (bHorizontal)
        Segment(m_cView.m_vecMin.x, 0.0f, m_cView.m_vecMax.x, 0.0f);
    if (bVertical)
        Segment(0.0f, m_cView.m_vecMin.y, 0.0f, m_cView.m_vecMax.y);
}

void RylGrid::DrawPattern() const
{
    const double fExtent = std::max(m_cView.GetWidth(), m_cView.GetHeight());
    // Phrased as a negated condition so that a NaN also ends here. Using the longer side bounds
    // both axes at once.
    if (!(m_fGridDensity > 0.0f && fExtent / m_fGridDensity <= c_fMostLinesPerAxis))
        return;

    const std::vector<float> vColumns = GetGridPositions(m_cView.m_vecMin.x, m_cView.m_vecMax.x, m_fGridDensity);
    const std::vector<float> vRows = GetGridPositions(m_cView.m_vecMin.y, m_cView.m_vecMax.y, m_fGridDensity);
    const bool bCrossingsFit = vColumns.size() * vRows.size() <= c_uiMostCrossings;

    glLineWidth(1.0f);
    if (m_eGridType == EGridType::Lines)
        DrawLines(m_cView, vColumns, vRows);
    else if (m_eGridType == EGridType::Points && bCrossingsFit)
        DrawPoints(vColumns, vRows);
    else if (m_eGridType == EGridType::Crosses && bCrossingsFit)
        DrawCrosses(vColumns, vRows, 0.1f * m_fGridDensity);
}

void RylGrid::DrawZoomRect(bool bColorIndexMode) const
{
    if (m_eZoomRectMode == EZoomRectMode::None)
        return;

    // One unit is one pixel from here on, so the band's corners can be drawn as they are stored.
    LoadGlOrtho(0.0, m_nMapWidth, 0.0, m_nMapHeight);
    if (bColorIndexMode)
    {
        glIndexi(GLint(m_eZoomRectMode));
        return;
    }

    const CGlAttribGuard state(c_uiGridState);
    SetUnlitBlending();
    glDisable(GL_DEPTH_TEST); // The shadow lies at the outline's depth and would hide it.
    if (m_eZoomRectMode != EZoomRectMode::Select)
    {
        DrawOutline(m_cZoom, m_eZoomRectMode == EZoomRectMode::Zoom ? RylColor(1.0f, 0.0f, 0.0f) : RylColor(), 1.0f);
        return;
    }

    // A half-transparent black line, wider than the yellow one that follows, keeps the band
    // visible on bright backgrounds. It is drawn before stippling is enabled and so stays solid.
    DrawOutline(m_cZoom, {0.0f, 0.0f, 0.0f, 0.5f}, 2.0f);
    const auto [vecAnchor, vecMoving] = m_cZoom;
    // Dashes mark a box dragged to the left or upwards. From (10, 50) to (40, 20) the outline is
    // solid, from (40, 50) to (10, 20) it is dashed.
    if (m_bDashedZoomRect && (vecAnchor.x > vecMoving.x || vecMoving.y > vecAnchor.y))
    {
        glEnable(GL_LINE_STIPPLE);
        // The pattern is read from its lowest bit, giving eight pixels off and then eight on.
        glLineStipple(1, 0xFF00);
    }
    DrawOutline(m_cZoom, {1.0f, 1.0f, 0.0f}, 1.0f);
}
