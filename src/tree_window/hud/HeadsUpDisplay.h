// What is drawn over the viewports of a tree window, and the controls among it. Positions are window pixels, counted
// from the bottom left. A control is where the last frame showed it; one that was not shown takes no input.
#pragma once

#include "framework/math/RylBoundingBox.h"
#include "gl/RylTexture.h"
#include "tree_window/hud/LodSlider.h"
#include "tree_window/hud/WindWidget.h"

class C3dDisplaySystem;
class CWindowProperties;
class RylDisplayObject;

struct SHudResponse
{
    bool m_bTaken = false; // the move is not for the scene
    bool m_bRedraw = false;
};

class CHeadsUpDisplay
{
public:
    CHeadsUpDisplay(CTreeModel& model, const CWindowProperties& properties, C3dDisplaySystem& display);

    void InitGraphics();
    void Draw(int nWidth, int nHeight);

    CLodSlider& GetLodSlider() { return m_cLodSlider; }
    CWindWidget& GetWindWidget() { return m_cWindWidget; }

    // A selecting click on the fan or on the axis indicator belongs to the scene, which picks the fan or the light.
    bool HitTestLodSlider(const RylVector2& vecPixel) const { return m_cLodSlider.HitTest(vecPixel); }
    bool HitTestWindWidget(const RylVector2& vecPixel) const;
    bool HitTestAxisIndicator(const RylVector2& vecPixel) const;
    bool HitTestLightmapView(const RylVector2& vecPixel) const;
    // The node or force whose chart lies there in the lightmap legend, or null.
    RylDisplayObject* FindLightmapOwner(const RylVector2& vecPixel) const;

    SHudResponse MouseMove(const RylVector2& vecPixel, const RylVector2& vecDelta);
    // True when a handle was being dragged.
    bool EndDrag();
    bool IsHandleHovered() const;

private:
    // The squares at the right edge, counted from the top.
    bool IsInCornerSquare(const RylVector2& vecPixel, int nSquare) const;
    RylRect GetLightmapSquare() const;
    void DrawTiming(CHudCanvas& canvas) const;
    void DrawLightmapLegend(CHudCanvas& canvas) const;
    void DrawHandleName(CHudCanvas& canvas) const;
    void DrawSafeFrame(CHudCanvas& canvas) const;
    void DrawMessages(CHudCanvas& canvas) const;

    CTreeModel& m_model;
    const CWindowProperties& m_properties;
    C3dDisplaySystem& m_display;
    RylVector2 m_vecSize;
    bool m_bLegendShown = false;
    CLodSlider m_cLodSlider;
    CWindWidget m_cWindWidget;
    RylTexture m_cHandleTexture;
    RylTexture m_cHandleOutlineTexture;
};
