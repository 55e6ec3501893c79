/*
 * Draws text, legends and two draggable controls over the view, and tells the caller which mouse
 * moves they take. Draw stores the window size, decides whether the lightmap legend is shown and
 * lays out the slider and the wind widget. The hit tests and MouseMove work from that stored
 * layout, so they answer for the last frame drawn. Positions are pixels with y counted upwards.
 */
#include "tree_window/hud/HeadsUpDisplay.h"

#include "display/3dDisplaySystem.h"
#include "framework/files/Paths.h"
#include "geometry/Intersection.h"
#include "model/TreeModel.h"
#include "model/graph/Generator.h"
#include "model/graph/Node.h"
#include "tree_window/WindowProperties.h"
#include "tree_window/hud/HudCanvas.h"
#include "tree_window/hud/StatisticsBlock.h"

#include <omp.h>

namespace
{
// Side in pixels of the squares stacked downwards from the top right corner: number 0 is the axis
// indicator's, number 1 the wind widget's.
constexpr float c_fCornerSquare = 65.0f;
constexpr RylColor c_colorNotice(1.0f, 0.5f, 0.0f);

bool IsSelecting()
{
    return SysApp().IsMouseButtonDown(EMouseAction::Select);
}

RylVector3 ToLegend(const RylRect& square, const RylVector2& vecUv)
{
    // The width scales both axes, which is right only for a square: from 30 to 130, the coordinate
    // (0.5, 0) lands on (80, 30).
    const RylVector2 vecPixel = square.m_vecMin + vecUv * square.GetWidth();
    return {vecPixel.x, vecPixel.y, 0.0f};
}

// The corners that are there with their owners.
size_t CountChartCorners(const CTreeModel& model)
{
    // The division cuts off an incomplete triangle: 10 coordinates with 8 owners give 6 corners.
    // Callers may therefore read both arrays, and three corners at a time, without further checks.
    return std::min(model.m_vLightmapUvs.size(), model.m_vLightmapUvOwners.size()) / 3 * 3;
}

bool IsChartSelected(const RylDisplayObject* pOwner)
{
    // The cast also gives null for a null owner, which the second half then reports as not
    // selected.
    const auto* pNode = dynamic_cast<const CNode*>(pOwner);
    return pNode ? pNode->IsSelfOrGeneratorSelected() : pOwner && pOwner->IsSelected();
}
} // namespace

CHeadsUpDisplay::CHeadsUpDisplay(CTreeModel& model, const CWindowProperties& properties, C3dDisplaySystem& display)
    : m_model(model), m_properties(properties), m_display(display), m_cLodSlider(model.m_sLod), m_cWindWidget(model)
{
}

void CHeadsUpDisplay::InitGraphics()
{
    RylTextureText::LoadDefaultFont();
    m_cHandleTexture.Load(GetAppDataPath("StrengthIndicator.tga"));
    m_cHandleOutlineTexture.Load(GetAppDataPath("StrengthIndicatorOutline.tga"));
}

// ---- The mouse ----

bool CHeadsUpDisplay::IsInCornerSquare(const RylVector2& vecPixel, int nSquare) const
{
    // In a window of 800 by 600, pixel (760, 520) is (40, 80) from the corner; 40 is below 65 and
    // 80 / 65 truncates to 1, so it lies in square 1.
    const RylVector2 vecFromCorner = m_vecSize - vecPixel;
    return vecFromCorner.x < c_fCornerSquare && int(vecFromCorner.y / c_fCornerSquare) == nSquare;
}

bool CHeadsUpDisplay::HitTestWindWidget(const RylVector2& vecPixel) const
{
    // The widget's own hit test counts even while the select button is down; the corner square
    // around it does not.
    return m_cWindWidget.HitTest(vecPixel) || (!IsSelecting() && IsInCornerSquare(vecPixel, 1));
}

bool CHeadsUpDisplay::HitTestAxisIndicator(const RylVector2& vecPixel) const
{
    return !IsSelecting() && IsInCornerSquare(vecPixel, 0);
}

bool CHeadsUpDisplay::HitTestLightmapView(const RylVector2& vecPixel) const
{
    return m_bLegendShown && IsSelecting() && GetLightmapSquare().Contains(vecPixel);
}

RylRect CHeadsUpDisplay::GetLightmapSquare() const
{
    const float fSide = std::min(m_vecSize.x, m_vecSize.y);
    const float fStart = 0.03f * fSide;
    // With a smaller side of 1000, the square starts at 30 and ends at 97 for a size of 0 and at
    // 970 for a size of 1, which leaves the same margin of 30 at the far end.
    const float fEnd = (0.1f + 0.9f * m_properties.GetFloat(EWindow::LightmapViewSize)) * 0.97f * fSide;
    return {{fStart, fStart}, {fEnd, fEnd}};
}

RylDisplayObject* CHeadsUpDisplay::FindLightmapOwner(const RylVector2& vecPixel) const
{
    const RylRect square = GetLightmapSquare();
    const auto Corner = [&](size_t i) { return ToLegend(square, m_model.m_vLightmapUvs[i]); };
    for (size_t i = 0, uiCount = CountChartCorners(m_model); i < uiCount; i += 3)
    {
        // Where charts overlap, the first triangle in the list wins, and its first corner names
        // the owner.
        if (PointInTriangle({vecPixel.x, vecPixel.y, 0.0f}, Corner(i), Corner(i + 1), Corner(i + 2)))
            return m_model.m_vLightmapUvOwners[i];
    }
    return nullptr;
}

SHudResponse CHeadsUpDisplay::MouseMove(const RylVector2& vecPixel, const RylVector2& vecDelta)
{
    // A control being dragged gets the move wherever the pointer is, until EndDrag.
    if (m_cLodSlider.IsDragging() || m_cWindWidget.IsDragging())
    {
        if (m_cLodSlider.IsDragging())
            m_cLodSlider.Drag(vecPixel);
        else
            m_cWindWidget.Drag(vecPixel, vecDelta);
        return {.m_bTaken = true, .m_bRedraw = true};
    }

    // A drag in the scene passes under the controls.
    const bool bFree = !IsSelecting() && !SysApp().IsMouseButtonDown(EMouseAction::Navigate);
    // The slider goes before the wind widget where both lie under the pointer, so at most one of
    // them is hovered.
    const bool bOnSlider = bFree && m_cLodSlider.IsManual() && HitTestLodSlider(vecPixel);
    const bool bOnWidget = bFree && !bOnSlider && HitTestWindWidget(vecPixel);

    // Kept for comparison, so that a redraw is asked for only when a highlight changes. A move
    // along the slider beside its handle is taken but redraws nothing.
    const std::pair before(m_cLodSlider.IsHovered(), m_cWindWidget.GetHovered());
    m_cLodSlider.SetHovered(bOnSlider && m_cLodSlider.IsOnHandle(vecPixel));
    m_cWindWidget.SetHovered(bOnWidget ? m_cWindWidget.FindHandle(vecPixel) : EWindHandle::None);
    return {.m_bTaken = bOnSlider || bOnWidget,
            .m_bRedraw = before != std::pair(m_cLodSlider.IsHovered(), m_cWindWidget.GetHovered())};
}

bool CHeadsUpDisplay::EndDrag()
{
    // The wind widget is asked only if the slider had no drag to end; MouseMove serves them in the
    // same order.
    return m_cLodSlider.EndDrag() || m_cWindWidget.EndDrag();
}

bool CHeadsUpDisplay::IsHandleHovered() const
{
    return m_cLodSlider.IsHovered() || m_cWindWidget.GetHovered() != EWindHandle::None;
}

// ---- Drawing ----

void CHeadsUpDisplay::Draw(int nWidth, int nHeight)
{
    const bool bOverlay = m_properties.GetBool(EWindow::ShowOverlay);
    m_vecSize = {float(nWidth), float(nHeight)};
    m_bLegendShown = bOverlay && m_model.m_eRenderMode == ERenderMode::LightmapDensity;
    // Both controls are laid out even with the overlay off, so that they learn of it and do not
    // keep the layout of an earlier frame.
    m_cLodSlider.LayOut(bOverlay, float(m_display.GetSplitY()));
    m_cWindWidget.LayOut(bOverlay, m_vecSize, float(m_display.GetSplitY()));

    CHudCanvas canvas(nWidth, nHeight, m_cHandleTexture, m_cHandleOutlineTexture);
    if (bOverlay)
    {
        DrawTiming(canvas);
        DrawStatistics(canvas, DescribeStatistics(m_model));
    }
    if (m_bLegendShown)
        DrawLightmapLegend(canvas);
    DrawHandleName(canvas);
    m_cLodSlider.Draw(canvas);
    m_cWindWidget.Draw(canvas);
    if (m_properties.GetBool(EWindow::ShowSafeFrame))
        DrawSafeFrame(canvas);
    // Errors appear even when the overlay is switched off.
    DrawMessages(canvas);
}

void CHeadsUpDisplay::DrawTiming(CHudCanvas& canvas) const
{
    const float fRight = m_vecSize.x - 5.0f;
    if (m_model.m_bComputeDisabled)
    {
        canvas.BackedText("Computing disabled - press F11 to resume", {fRight, 5.0f}, ETextAnchor::BottomRight,
                          {1.0f, 0.75f, 0.0f});
    }
    else
    {
        canvas.BackedText(FormatString("[%d cpu(s), %d thread(s)], Last Compute %4.2f ms (draw to draw %4.2f ms)",
                                       omp_get_num_procs(), omp_get_max_threads(), m_model.m_fComputeMilliseconds,
                                       m_model.m_fFrameMilliseconds),
                          {fRight, 5.0f}, ETextAnchor::BottomRight);
    }
    // One line of 17 pixels above the timing text at 5.
    if (m_properties.GetBool(EWindow::ConserveMemory))
        canvas.BackedText("Conserve graphics card memory: on", {fRight, 22.0f}, ETextAnchor::BottomRight,
                          c_colorNotice);
}

void CHeadsUpDisplay::DrawLightmapLegend(CHudCanvas& canvas) const
{
    const RylRect square = GetLightmapSquare();
    std::string strSizes =
        FormatString("Display: %d, Requested: %d", m_model.m_iLightmapDisplaySize, m_model.m_iLightmapResolution);
    std::string strAdvice;
    if (m_model.m_iLightmapSize != m_model.m_iLightmapResolution)
    {
        strAdvice = FormatString("Min recommended: %d", m_model.m_iLightmapSize);
        strSizes += ", " + strAdvice;
    }
    // Below a small square, the text runs on to the right rather than out of the window.
    const RylVector2 vecTextAt(std::max(square.m_vecMax.x, canvas.MeasureText(strSizes).x + 5.0f),
                               square.m_vecMin.y - 5.0f);
    canvas.Text(strSizes, vecTextAt, ETextAnchor::TopRight);
    // The advice is the tail of strSizes and has the same right anchor, so it lands exactly on its
    // own words and recolours them. It is empty when the sizes agree.
    canvas.Text(strAdvice, vecTextAt, ETextAnchor::TopRight, c_colorNotice);
    canvas.Fill(square, {0.0f, 0.0f, 0.0f, 0.35f});

    const CGlAttribGuard polygons(GL_POLYGON_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    // Declared after the polygon guard and so destroyed before it: the primitive has to end before
    // the attributes are restored, which OpenGL does not allow between glBegin and glEnd.
    const CGlPrimitiveGuard triangles(GL_TRIANGLES);
    for (size_t i = 0, uiCount = CountChartCorners(m_model); i < uiCount; ++i)
    {
        const RylDisplayObject* pOwner = m_model.m_vLightmapUvOwners[i];
        // OpenGL keeps the current colour, so it is set only where the owner changes. Selected
        // charts are cyan, the others white.
        if (i == 0 || pOwner != m_model.m_vLightmapUvOwners[i - 1])
            glColor3f(IsChartSelected(pOwner) ? 0.0f : 1.0f, 1.0f, 1.0f);
        glVertex3fv(ToLegend(square, m_model.m_vLightmapUvs[i]).Data());
    }
}

void CHeadsUpDisplay::DrawHandleName(CHudCanvas& canvas) const
{
    const std::string strName = m_display.GetNodeManipulators().GetHoverLabel();
    if (strName.empty())
        return;

    const RylVector2 vecAt = m_display.GetLastMouseState().GetPosition() + RylVector2(10.0f, -10.0f);
    const RylVector2 vecSize = canvas.MeasureText(strName);
    // The text hangs down from its top left anchor, so the backing runs from 2 pixels below its
    // height to 2 above the anchor.
    canvas.Fill({vecAt + RylVector2(-2.0f, -vecSize.y - 2.0f), vecAt + RylVector2(vecSize.x + 2.0f, 2.0f)}, c_colorHud);
    canvas.Text(strName, vecAt, ETextAnchor::TopLeft, RylColor());
}

void CHeadsUpDisplay::DrawSafeFrame(CHudCanvas& canvas) const
{
    // The frame takes the full window height and derives its width: 1080 high at 16 to 9 gives a
    // half width of 960. A frame wider than the window runs past both sides. The lower bound of 1
    // prevents a division by zero.
    const float fHalfWidth = 0.5f * m_vecSize.y * m_properties.GetFloat(EWindow::SafeFrameWidth) /
                             std::max(m_properties.GetFloat(EWindow::SafeFrameHeight), 1.0f);
    const float fMiddle = 0.5f * m_vecSize.x;
    canvas.Outline({{fMiddle - fHalfWidth, 0.0f}, {fMiddle + fHalfWidth, m_vecSize.y - 1.0f}}, {1.0f, 0.0f, 0.0f},
                   2.0f);
}

void CHeadsUpDisplay::DrawMessages(CHudCanvas& canvas) const
{
    RylVector2 vecAt(0.5f * m_vecSize.x, 24.0f);
    // Going backwards puts the last error lowest, at 24, and earlier ones at 41, 58 and so on, so
    // the list reads from top to bottom in its own order.
    for (auto it = m_model.m_vLodErrors.rbegin(); it != m_model.m_vLodErrors.rend(); ++it, vecAt.y += 17.0f)
        canvas.BackedText(*it, vecAt, ETextAnchor::BottomCenter, {0.75f, 0.0f, 0.0f});
}
