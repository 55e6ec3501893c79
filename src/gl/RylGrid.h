// The two-dimensional view of a viewport or canvas: which rectangle of the world a window shows, with panning, zooming,
// saved views, a rubber band, snapping settings and the background grid. Pixels count from the bottom left.
// Operations that need the window's size change nothing until it is known.
#pragma once

#include "framework/math/RylBoundingBox.h"
#include "framework/math/RylColor.h"

#include <vector>

class RylXMLInterface;

// Documents store these values.
enum class EGridType
{
    Lines = 0,
    Points = 1,
    Crosses = 2
};

enum class EZoomRectMode
{
    None = 0,
    Zoom = 1,
    Select = 2
};

struct SSnapSetting
{
    bool m_bEnabled = false;
    float m_fUnit = 1.0f;
};

class RylGrid
{
public:
    // The view.
    const RylRect& GetView() const { return m_cView; }
    void SetView(const RylRect& view) { m_cView = view; }
    void ResetView() { m_cView = {{-10.0f, -10.0f}, {10.0f, 10.0f}}; }
    void SetMapSize(int nWidth, int nHeight);
    float GetUnitsPerPixel() const;
    void SetClipPlanes(float fNear, float fFar);
    // The smallest width and height to which the view can be zoomed.
    void SetZoomThreshold(float fThreshold) { m_fZoomThreshhold = fThreshold; }

    // These take pixels.
    void Pan(float dx, float dy);
    void Zoom(float dx, float dy);

    // Shows the rectangle with a margin of ten pixels and forgets the saved views.
    void FrameRect(const RylRect& rect);
    // The same after saving the view. With both values non-zero, at least fUnits of height show per fPixels.
    void ZoomToRect(const RylRect& rect, float fUnits = 0.0f, float fPixels = 0.0f);

    // Give the view and the saved views the window's shape: by growing them, or by changing only their width.
    void FitViewToMapSize();
    bool FitViewWidthToAspect();

    void PushSavedView() { m_vSavedViews.push_back(m_cView); }
    void PopSavedView();

    // The rubber band. Ending a zoom box zooms to it; ending a selection box gives it in view coordinates.
    // The result is false only for a box dragged to the right and not upwards.
    void BeginZoomRect(int x, int y, EZoomRectMode eMode);
    void SetZoomRectEnd(int x, int y) { m_cZoom.m_vecMax = {float(x), float(y)}; }
    bool EndZoomRect(RylRect* pSelection = nullptr);
    EZoomRectMode GetZoomRectMode() const { return m_eZoomRectMode; }
    void SetZoomRectMode(EZoomRectMode eMode) { m_eZoomRectMode = eMode; }
    void SetDashedZoomRect(bool bDashed) { m_bDashedZoomRect = bDashed; }

    // The mouse, in view coordinates.
    void SetMousePixel(int x, int y) { m_vecMouse = PixelToView({float(x), float(y)}); }
    const RylVector2& GetMouse() const { return m_vecMouse; }
    RylVector2 GetSnappedMouse(bool bRaw = false) const;

    // Snapping. The grid's lines are so many translation units apart as the spacing says.
    SSnapSetting GetTransSnap() const { return {m_bTransSnap, m_fDensity}; }
    void SetTransSnap(bool bEnabled, float fUnit);
    SSnapSetting GetRotSnap() const { return m_sRotSnap; }
    void SetRotSnap(bool bEnabled, float fDegrees) { m_sRotSnap = {bEnabled, fDegrees}; }
    SSnapSetting GetScaleSnap() const { return m_sScaleSnap; }
    void SetScaleSnap(bool bEnabled, float fUnit) { m_sScaleSnap = {bEnabled, fUnit}; }
    void SetDensity(float fDensity);
    int GetSpacing() const { return m_nSpacing; }
    void SetSpacing(int nSpacing);
    // Multiplies the translation unit.
    void SetUnitsScale(float fScale);

    // The look.
    void SetGridType(EGridType eType) { m_eGridType = eType; }
    const RylColor& GetGridColor() const { return m_vecGridColor; }
    void SetGridColor(const RylColor& color) { m_vecGridColor = color; }
    bool IsRenderingEnabled() const { return m_bEnableRendering; }
    void SetEnableRendering(bool bEnable) { m_bEnableRendering = bEnable; }

    // ApplyOrtho and Draw leave the view's projection loaded, DrawZoomRect that of the window's pixels.
    void ApplyOrtho() const;
    void Draw() const;
    void DrawWithCurrentMatrices() const;
    void DrawZoomRect(bool bColorIndexMode = false) const;

    void WriteXml(RylXMLInterface& xml) const;
    void ReadXml(RylXMLInterface& xml);

private:
    bool HasMapSize() const { return m_nMapWidth > 0 && m_nMapHeight > 0; }
    RylVector2 PixelToView(const RylVector2& vecPixel) const;
    RylRect FitRectToAspect(const RylRect& rect) const;
    bool SetViewLimited(RylRect view);
    void MoveViewTo(const RylRect& target);
    void ShowRect(const RylRect& rect, float fExtraHeight);
    void UpdateGridDensity() { m_fGridDensity = m_fDensity * m_fUnits * float(m_nSpacing); }

    void DrawAxes(bool bHorizontal, bool bVertical) const;
    void DrawPattern() const;

    RylRect m_cView{{-50.0f, -50.0f}, {50.0f, 50.0f}};
    RylRect m_cTarget;   // Where the last jump of the view went,
    RylRect m_cOriginal; // and where it started.
    RylRect m_cZoom;     // The band's anchor and its moving corner, in pixels; not ordered.
    std::vector<RylRect> m_vSavedViews;
    int m_nMapWidth = 0;
    int m_nMapHeight = 0;
    float m_fNearClip = -100.0f;
    float m_fFarClip = 100.0f;
    float m_fZoomThreshhold = 1.0f;
    EZoomRectMode m_eZoomRectMode = EZoomRectMode::None;
    bool m_bDashedZoomRect = true;

    RylVector2 m_vecMouse;
    RylVector2 m_vecAnchor; // Only carried from one document to the next.

    bool m_bTransSnap = false;
    float m_fDensity = 1.0f;
    float m_fUnits = 1.0f;
    float m_fUnitsScale = 1.0f;
    int m_nSpacing = 1;
    float m_fGridDensity = 1.0f;
    SSnapSetting m_sRotSnap{false, 15.0f};
    SSnapSetting m_sScaleSnap{false, 0.5f};

    EGridType m_eGridType = EGridType::Lines;
    RylColor m_vecGridColor{0.4f, 0.4f, 0.4f, 1.0f};
    bool m_bEnableRendering = true;
};
