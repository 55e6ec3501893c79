// The slider at the left edge of the view, which shows the level of detail and, in the manual style, sets it.
#pragma once

#include "framework/math/RylVector2.h"
#include "tree_window/hud/SliderTrack.h"

#include <utility>

class CHudCanvas;
struct SLodState;

class CLodSlider
{
public:
    explicit CLodSlider(SLodState& lod) : m_lod(lod) {}

    // Places the slider below that height, when it is wanted and the model has levels to show.
    void LayOut(bool bWanted, float fSplitY);
    void Draw(CHudCanvas& canvas) const;
    const SSliderTrack& GetTrack() const { return m_sTrack; }

    bool HitTest(const RylVector2& vecPixel) const;
    bool IsManual() const;
    void SetHovered(bool bHovered) { m_bHovered = bHovered; }
    bool IsHovered() const { return m_bHovered; }
    bool IsOnHandle(const RylVector2& vecPixel) const { return SSliderTrack::IsNear(vecPixel.y, GetHandleY()); }

    // Only a hovered handle is grabbed.
    void BeginDrag(const RylVector2& vecPixel);
    void Drag(const RylVector2& vecPixel);
    bool EndDrag() { return std::exchange(m_bDragging, false); }
    bool IsDragging() const { return m_bDragging; }

private:
    bool GoesByDistance() const;
    float GetDistanceY(float fDistance) const;
    float GetHandleY() const;
    void DrawLevels(CHudCanvas& canvas, const SSliderTrack& levels) const;
    void DrawDistances(CHudCanvas& canvas) const;
    void DrawHandle(CHudCanvas& canvas) const;

    SLodState& m_lod;
    SSliderTrack m_sTrack;
    bool m_bHovered = false;
    bool m_bDragging = false;
    float m_fGrabOffset = 0.0f;
};
