/*
 * Lays out, drags and draws a slider whose top stands for fraction 0, the highest detail, and
 * whose bottom stands for 1. LayOut comes first, since hit tests, dragging and drawing all work on
 * the track it leaves behind. A drag writes only the manual fraction in the shared SLodState; the
 * drawing reads the current fraction and the camera distance from there.
 */
#include "tree_window/hud/LodSlider.h"

#include "framework/text/Format.h"
#include "model/ModelSettings.h"
#include "tree_window/hud/HudCanvas.h"

namespace
{
// These are x positions counted from the window's left edge; the margin also serves as a vertical
// distance.
constexpr float c_fMargin = 5.0f;
constexpr float c_fBarRight = 11.0f;
constexpr float c_fTickRight = 20.0f;
constexpr float c_fHitRight = 37.0f;

constexpr RylColor c_colorBar(112.0f / 255.0f, 138.0f / 255.0f, 165.0f / 255.0f, 0.75f);
constexpr RylColor c_colorBarEdge(1.0f, 1.0f, 1.0f, 0.5f);

void DrawBar(CHudCanvas& canvas, float fBottom, float fTop)
{
    const RylRect rect{{c_fMargin, fBottom}, {c_fBarRight, fTop}};
    canvas.Fill(rect, c_colorBar);
    canvas.Outline(rect, c_colorBarEdge);
}

void DrawTick(CHudCanvas& canvas, float y)
{
    canvas.Line({c_fMargin, y}, {c_fTickRight, y});
}
} // namespace

void CLodSlider::LayOut(bool bWanted, float fSplitY)
{
    // At least two levels are needed, as DrawLevels divides by the count less one.
    const bool bHasLevels = m_lod.m_bEnabled && m_lod.m_nCount > 1 && m_lod.m_bValid;
    // A split at 400 gives a track from 5 to 375. At 70 or below the track is too short to be
    // shown.
    m_sTrack = bWanted && bHasLevels ? SSliderTrack{c_fMargin, fSplitY - 25.0f} : SSliderTrack();
    // A hidden slider must not stay hovered or go on being dragged.
    if (!m_sTrack.IsShown())
        m_bHovered = m_bDragging = false;
}

bool CLodSlider::IsManual() const
{
    return m_lod.m_ePreviewStyle == ELodPreviewStyle::Manual;
}

bool CLodSlider::GoesByDistance() const
{
    // The second condition keeps the divisor in GetDistanceY above zero; if it fails, the handle
    // follows the fraction instead.
    return m_lod.m_ePreviewStyle == ELodPreviewStyle::Distance && m_lod.m_fBillboardEnd > m_lod.m_fNear;
}

float CLodSlider::GetDistanceY(float fDistance) const
{
    // With near at 100 and the billboard's end at 500, a distance of 200 lies at 0.75 of the
    // track. Distances outside that range stop at its ends. Call it only when GoesByDistance
    // holds.
    return m_sTrack.GetY(Clamp01(1.0f - (fDistance - m_lod.m_fNear) / (m_lod.m_fBillboardEnd - m_lod.m_fNear)));
}

float CLodSlider::GetHandleY() const
{
    return GoesByDistance() ? GetDistanceY(m_lod.m_fCameraDistance) : m_sTrack.GetY(1.0f - m_lod.m_fFraction);
}

// ---- The mouse ----

bool CLodSlider::HitTest(const RylVector2& vecPixel) const
{
    // There is no lower limit, so the strip below the track, down to the window's edge, counts as
    // well.
    return m_sTrack.IsShown() && vecPixel.x < c_fHitRight && vecPixel.y < m_sTrack.m_fTop + c_fMargin;
}

void CLodSlider::BeginDrag(const RylVector2& vecPixel)
{
    m_bDragging = IsManual() && m_bHovered;
    // Keeps the handle from jumping to the mouse: grabbed at 206 with the handle at 200, it keeps
    // 6 pixels of distance, and a move to 256 puts it at 250.
    m_fGrabOffset = vecPixel.y - GetHandleY();
}

void CLodSlider::Drag(const RylVector2& vecPixel)
{
    // The inverse of the manual case in GetHandleY. GetFraction clamps, so the result stays within
    // 0 and 1 however far the mouse goes.
    m_lod.m_fManualFraction = 1.0f - m_sTrack.GetFraction(vecPixel.y - m_fGrabOffset);
}

// ---- Drawing ----

void CLodSlider::Draw(CHudCanvas& canvas) const
{
    if (!m_sTrack.IsShown())
        return;

    // By distance, the levels share the track with the billboard.
    SSliderTrack levels = m_sTrack;
    if (GoesByDistance())
    {
        // The levels end at the far distance, which leaves the lower part of the track to the
        // billboard.
        levels.m_fBottom = GetDistanceY(m_lod.m_fFar);
        DrawDistances(canvas);
    }
    DrawLevels(canvas, levels);

    // The marker shows the fraction on the levels' own stretch, the handle its place on the whole
    // track. The two coincide unless the slider goes by distance.
    const float fMarker = levels.GetY(1.0f - m_lod.m_fFraction);
    canvas.Line({c_fMargin, m_sTrack.m_fBottom}, {c_fMargin, m_sTrack.m_fTop});
    canvas.Line({c_fMargin, fMarker}, {c_fTickRight + 2.0f, fMarker});
    DrawHandle(canvas);
}

void CLodSlider::DrawLevels(CHudCanvas& canvas, const SSliderTrack& levels) const
{
    canvas.UprightText("Low", {c_fTickRight, levels.m_fBottom}, ETextAnchor::TopLeft);
    canvas.UprightText("High", {c_fTickRight, levels.m_fTop}, ETextAnchor::TopRight);

    // A bar is the stretch over which a level holds, before it starts to blend into the next.
    const float fGap = levels.GetLength() / float(m_lod.m_nCount - 1);
    for (int i = 0; i < m_lod.m_nCount; ++i)
    {
        const float y = levels.m_fBottom + float(i) * fGap;
        if (i > 0)
        {
            // With a gap of 150 and a transition width of 0.2, the bar reaches 120 pixels down
            // from its tick and leaves 30 for the blend. The lowest level has nothing below it and
            // gets only a tick.
            const float fEnd = y - fGap * (1.0f - m_lod.m_fTransitionWidth);
            DrawBar(canvas, fEnd, y);
            canvas.Point({0.5f * (c_fMargin + c_fBarRight), fEnd}, 5.0f, c_colorBarEdge.WithAlpha(0.2f));
        }
        DrawTick(canvas, y);
    }
}

void CLodSlider::DrawDistances(CHudCanvas& canvas) const
{
    const float fDistance = m_lod.m_fCameraDistance;
    const bool bInRange = fDistance >= m_lod.m_fNear && fDistance < m_lod.m_fBillboardEnd;
    canvas.UprightText("(LOD level set based on distance)", {32.0f, m_sTrack.GetY(0.5f)}, ETextAnchor::TopCenter);
    canvas.Text(FormatString("%4.2f", fDistance), {c_fMargin, m_sTrack.m_fTop + c_fMargin}, ETextAnchor::BottomLeft,
                bInRange ? RylColor(1.0f, 1.0f, 0.5f, 0.75f) : c_colorHud);

    // The billboard's end is the bottom of the track by the definition of GetDistanceY, so only
    // its start has to be worked out.
    const SSliderTrack billboard{m_sTrack.m_fBottom, GetDistanceY(m_lod.m_fBillboardStart)};
    DrawBar(canvas, billboard.m_fBottom, billboard.m_fTop);
    DrawTick(canvas, billboard.m_fBottom);
    DrawTick(canvas, billboard.m_fTop);
    canvas.UprightText("BB", {15.0f, billboard.GetY(0.5f)}, ETextAnchor::TopCenter);
}

void CLodSlider::DrawHandle(CHudCanvas& canvas) const
{
    RylColor colorFill(1.0f, 1.0f, 1.0f, 0.5f);
    // By distance the fill shows the hovering; in the manual style the outline does.
    if (GoesByDistance())
        colorFill = m_bHovered ? c_colorHudHovered : RylColor(0.2f, 0.8f, 0.6f, 0.5f);
    RylColor colorOutline;
    if (IsManual())
        colorOutline = m_bHovered ? c_colorHudHovered : c_colorHud;
    canvas.Handle({c_fTickRight, GetHandleY()}, /*bBodyToRight=*/true, colorFill, colorOutline);
}
