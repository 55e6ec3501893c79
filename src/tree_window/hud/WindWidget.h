// The slider at the right edge of the view, which shows how hard the wind blows and sets its strength and its gusts.
#pragma once

#include "framework/math/RylVector2.h"
#include "tree_window/hud/SliderTrack.h"

#include <utility>

class CHudCanvas;
class CTreeModel;

enum class EWindHandle
{
    None,
    Strength,
    GustStrength,
    GustFrequency,
    GustVariance
};

class CWindWidget
{
public:
    explicit CWindWidget(CTreeModel& model) : m_model(model) {}

    // Places the widget between that height and the fan, when it is wanted and the wind is on.
    void LayOut(bool bWanted, const RylVector2& vecWindowSize, float fSplitY);
    void Draw(CHudCanvas& canvas) const;
    const SSliderTrack& GetTrack() const { return m_sTrack; }

    bool HitTest(const RylVector2& vecPixel) const;
    EWindHandle FindHandle(const RylVector2& vecPixel) const;
    void SetHovered(EWindHandle eHandle) { m_eHovered = eHandle; }
    EWindHandle GetHovered() const { return m_eHovered; }

    // Grabs the hovered handle, if there is one.
    void BeginDrag(const RylVector2& vecPixel);
    void Drag(const RylVector2& vecPixel, const RylVector2& vecDelta);
    bool EndDrag() { return std::exchange(m_eDragged, EWindHandle::None) != EWindHandle::None; }
    bool IsDragging() const { return m_eDragged != EWindHandle::None; }

private:
    float GetStrength() const;
    // For the variance, the middle of its band.
    float GetHandleY(EWindHandle eHandle) const;
    SSliderTrack GetVarianceBand() const;
    void DrawLabels(CHudCanvas& canvas) const;
    void DrawColumn(CHudCanvas& canvas) const;
    void DrawHandles(CHudCanvas& canvas) const;

    CTreeModel& m_model;
    SSliderTrack m_sTrack;
    float m_fColumnLeft = 0.0f;
    float m_fColumnRight = 0.0f;
    EWindHandle m_eHovered = EWindHandle::None;
    EWindHandle m_eDragged = EWindHandle::None;
    float m_fGrabOffset = 0.0f;
};
