/*
 * Shows the fan's wind settings as handles on an upright track, beside a column filled with the
 * wind that blows at the moment, and lets the mouse change them. LayOut sets the track and the
 * column, which everything else relies on. FindHandle tells what lies under the mouse, BeginDrag
 * takes up the handle that is hovered, and Drag writes to the fan. No setting is stored here:
 * handle positions are worked out from the fan each time, so a change made elsewhere shows at the
 * next drawing.
 */
#include "tree_window/hud/WindWidget.h"

#include "framework/app/RylSysApp.h"
#include "framework/properties/RylProperty.h"
#include "model/TreeModel.h"
#include "model/wind/Fan.h"
#include "model/wind/WindState.h"
#include "tree_window/hud/HudCanvas.h"

using enum EWindHandle;

namespace
{
constexpr float c_fRoomAbove = 65.0f + 58.5f + 5.0f; // for the axis indicator and the fan
constexpr float c_fLongestTrack = 400.0f;
constexpr float c_fColumnWidth = 15.0f;
// The least gust strength that a drag can set.
constexpr float c_fWeakestGust = 0.026f;

constexpr RylColor c_colorStrength(0.239f, 0.404f, 0.576f, 0.75f);

RylColor GetGustColor(bool bGusting)
{
    return bGusting ? RylColor(0.2f, 0.8f, 0.6f, 0.75f) : RylColor(0.2f, 0.2f, 0.2f, 0.75f);
}

const char* GetHandleName(EWindHandle eHandle)
{
    // The value of the handle is the index, so the names must keep to the order of EWindHandle,
    // with one for each value.
    constexpr const char* c_apszNames[] = {"", "Wind strength", "Gust strength", "Gust frequency",
                                           "Gust variance (double click = gust)"};
    return c_apszNames[size_t(eHandle)];
}
} // namespace

void CWindWidget::LayOut(bool bWanted, const RylVector2& vecWindowSize, float fSplitY)
{
    // An empty track counts as not shown, and it stays so unless all the conditions below hold.
    m_sTrack = {};
    if (bWanted && m_model.IsWindOn() && SysApp().GetFanVisibility() != EFanVisibility::Never)
    {
        m_sTrack.m_fTop = vecWindowSize.y - c_fRoomAbove;
        // The track is at most 400 long and shrinks when the split comes near. In a window 800
        // high its top is at 671.5; a split at 100 puts the bottom at 271.5, a split at 300 puts
        // it at 325.
        m_sTrack.m_fBottom = std::max(fSplitY + 25.0f, m_sTrack.m_fTop - c_fLongestTrack);
    }
    m_fColumnRight = vecWindowSize.x - 19.0f;
    m_fColumnLeft = m_fColumnRight - c_fColumnWidth;
    // A handle that is no longer shown must not stay hovered or dragged.
    if (!m_sTrack.IsShown())
        m_eHovered = m_eDragged = None;
}

float CWindWidget::GetStrength() const
{
    // The fan is used without a test for null here and in the methods below, so they need a model
    // that has one.
    return float(m_model.GetFan()->GetWindProperties().m_sSettings.m_pStrength->GetFloat());
}

float CWindWidget::GetHandleY(EWindHandle eHandle) const
{
    const CFan& fan = *m_model.GetFan();
    if (eHandle == GustFrequency)
        return m_sTrack.GetY(fan.GetWindWidgetValue());
    // The gust stands on top of the strength, and the sum is cut off at the top of the track:
    // strength 0.7 with gust 0.5 is shown at 1. The frequency has the whole track as a scale of
    // its own.
    return m_sTrack.GetY(std::min(GetStrength() + (eHandle == Strength ? 0.0f : fan.GetGustStrength()), 1.0f));
}

SSliderTrack CWindWidget::GetVarianceBand() const
{
    // On a track of 400 pixels, a variance of 0.1 reaches 40 pixels to either side of the gust
    // handle. The clamp then keeps the band between the strength handle and the top.
    const float fHalfWidth = m_sTrack.GetLength() * m_model.GetFan()->GetGustVariance();
    const auto Edge = [&](float fOffset) {
        return Clamp(GetHandleY(GustStrength) + fOffset, GetHandleY(Strength), m_sTrack.m_fTop);
    };
    return {Edge(-fHalfWidth), Edge(fHalfWidth)};
}

// ---- The mouse ----

bool CWindWidget::HitTest(const RylVector2& vecPixel) const
{
    // The wind is asked for again because it may have been turned off since the track was laid
    // out. To the right, the area goes on to the window's edge.
    return m_sTrack.IsShown() && m_model.IsWindOn() && vecPixel.x > m_fColumnLeft - 17.0f &&
           vecPixel.y < m_sTrack.m_fTop + 5.0f && vecPixel.y > m_sTrack.m_fBottom - 5.0f;
}

// The order of the tests decides where handles overlap. Strength comes first, so it wins over a
// gust handle at the same height; the band comes last, as it would otherwise hide handles that lie
// across it.
EWindHandle CWindWidget::FindHandle(const RylVector2& vecPixel) const
{
    if (!HitTest(vecPixel))
        return None;

    const auto IsNear = [&](EWindHandle eHandle) { return SSliderTrack::IsNear(vecPixel.y, GetHandleY(eHandle)); };
    if (IsNear(Strength) && vecPixel.x < m_fColumnRight - 1.0f)
        return Strength;
    // Without gusts, the strength is the only handle that can be taken.
    if (!m_model.GetFan()->IsGusting())
        return None;
    if (IsNear(GustStrength) && vecPixel.x < m_fColumnLeft)
        return GustStrength;
    if (IsNear(GustFrequency))
        return GustFrequency;

    const SSliderTrack band = GetVarianceBand();
    const bool bInBand = vecPixel.y > band.m_fBottom - 1.0f && vecPixel.y < band.m_fTop + 1.0f &&
                         vecPixel.x > m_fColumnLeft && vecPixel.x < m_fColumnRight;
    return bInBand ? GustVariance : None;
}

void CWindWidget::BeginDrag(const RylVector2& vecPixel)
{
    m_eDragged = m_eHovered;
    // Keeps a grabbed handle at its distance from the mouse. The variance makes no use of it, as
    // it is dragged by steps.
    m_fGrabOffset = vecPixel.y - GetHandleY(m_eDragged);
}

void CWindWidget::Drag(const RylVector2& vecPixel, const RylVector2& vecDelta)
{
    CFan& fan = *m_model.GetFan();
    const float fFraction = m_sTrack.GetFraction(vecPixel.y - m_fGrabOffset);
    // The gust handle shows a sum, so the strength is taken off again: at fraction 0.7 with
    // strength 0.4 the gust becomes 0.3, and at or below the strength it becomes the weakest gust.
    // The variance has no handle position to follow and grows with each move instead, by 0.02 for
    // 8 pixels on a track of 400.
    if (m_eDragged == Strength)
        fan.GetWindProperties().m_sSettings.m_pStrength->SetFloat(fFraction);
    else if (m_eDragged == GustStrength)
        fan.SetGustStrength(std::max(fFraction - GetStrength(), c_fWeakestGust));
    else if (m_eDragged == GustFrequency)
        fan.SetWindWidgetValue(fFraction);
    else if (m_eDragged == GustVariance)
        fan.SetGustVariance(fan.GetGustVariance() + vecDelta.y / m_sTrack.GetLength());
    SysApp().UpdatePropertyBar(/*bRebuild=*/false, /*bImmediate=*/false);
}

// ---- Drawing ----

void CWindWidget::Draw(CHudCanvas& canvas) const
{
    if (!m_sTrack.IsShown())
        return;
    // The handles come last, so that they lie over the column.
    DrawLabels(canvas);
    DrawColumn(canvas);
    DrawHandles(canvas);
}

void CWindWidget::DrawLabels(CHudCanvas& canvas) const
{
    canvas.UprightText("Min", {m_fColumnLeft, m_sTrack.m_fBottom}, ETextAnchor::BottomLeft);
    canvas.UprightText("Max", {m_fColumnLeft, m_sTrack.m_fTop}, ETextAnchor::BottomRight);
    canvas.UprightText(GetHandleName(m_eHovered), {m_fColumnRight + 1.0f, m_sTrack.m_fBottom}, ETextAnchor::TopLeft);
}

void CWindWidget::DrawColumn(CHudCanvas& canvas) const
{
    const RylColor colorGust = GetGustColor(m_model.GetFan()->IsGusting());
    const SSliderTrack band = GetVarianceBand();
    const RylRect rectBand{{m_fColumnLeft, band.m_fBottom}, {m_fColumnRight, band.m_fTop}};
    // WithAlpha replaces the opacity of either colour, so the band stays faint even when hovered.
    canvas.Fill(rectBand, (m_eHovered == GustVariance ? c_colorHudHovered : colorGust).WithAlpha(0.1125f));
    canvas.Outline(rectBand, c_colorHud);

    // What blows now, with the gust on top of it.
    float fAim = 0.0f;
    float fStrength = 0.0f;
    float fGust = 0.0f;
    // The aim is fetched only because both calls hand it out; the drawing does not use it.
    m_model.GetWindState().GetStrength(fAim, fStrength);
    m_model.GetWindState().GetGust(fAim, fGust);
    // Fills the right half of the column only. Both ends are clamped, so strength 0.8 with a gust
    // of 0.4 is drawn up to 0.8 and from there to 1.
    const auto Fill = [&](float fFrom, float fTo, const RylColor& color) {
        canvas.Fill({{m_fColumnRight - 0.5f * c_fColumnWidth, m_sTrack.GetY(Clamp01(fFrom))},
                     {m_fColumnRight, m_sTrack.GetY(Clamp01(fTo))}},
                    color);
    };
    Fill(0.0f, fStrength, c_colorStrength);
    Fill(fStrength, fStrength + fGust, colorGust);

    for (const float fTick : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
    {
        const float y = m_sTrack.GetY(fTick);
        canvas.Line({m_fColumnRight, y}, {m_fColumnRight - 0.75f * c_fColumnWidth, y});
    }
    canvas.Line({m_fColumnRight, m_sTrack.m_fBottom}, {m_fColumnRight, m_sTrack.m_fTop});
    // Ties the strength handle, left of the column, to the scale at its right edge.
    canvas.Line({m_fColumnRight, GetHandleY(Strength)}, {m_fColumnLeft - 2.0f, GetHandleY(Strength)});
}

void CWindWidget::DrawHandles(CHudCanvas& canvas) const
{
    const auto DrawHandle = [&](EWindHandle eHandle, const RylColor& color) {
        const bool bHovered = eHandle == m_eHovered;
        // The frequency sits to the right of the column and the other two to the left, each with
        // its tip at the column's edge.
        const bool bRight = eHandle == GustFrequency;
        canvas.Handle({bRight ? m_fColumnRight : m_fColumnLeft, GetHandleY(eHandle)}, bRight,
                      bHovered ? c_colorHudHovered : color, bHovered ? c_colorHudHovered : c_colorHud);
    };

    // A gust that cannot rise as far as it is set to is shown brighter.
    const RylColor colorGust = GetGustColor(m_model.GetFan()->IsGusting());
    const bool bCapped = GetHandleY(GustStrength) >= m_sTrack.m_fTop;
    // The gust is drawn before the strength, so where they overlap the strength lies on top, and
    // it is also the one that FindHandle picks.
    DrawHandle(GustStrength, bCapped ? ScaleRgb(colorGust, 1.25f).WithAlpha(1.0f) : colorGust);
    DrawHandle(Strength, c_colorStrength);
    DrawHandle(GustFrequency, colorGust);
}
