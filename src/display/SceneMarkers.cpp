/*
 * Draws the shadow disc, the ruler with figure and height text, and the fan's source point. Each
 * entry point first decides whether there is anything to show, then opens a COverlayState, whose
 * end undoes the depth, width and culling changes made by the helpers. The helpers therefore
 * restore little themselves and must run inside such a scope. The ground is the plane z = 0, and
 * heights are measured from there.
 */
#include "display/SceneMarkers.h"

#include "display/Axis.h"
#include "display/OverlayDraw.h"
#include "display/ViewMath.h"
#include "framework/app/RylSysApp.h"
#include "gl/RylGrid.h"
#include "gl/RylTexture.h"
#include "gl/RylTextureText.h"
#include "gl/Shader.h"
#include "model/TreeModel.h"
#include "model/wind/Fan.h"
#include "model/wind/WindState.h"

namespace
{
constexpr int c_nMostTicks = 1000;

void DrawGroundDisc(const RylVector3& vecCenter, float fRadius)
{
    constexpr float c_fFadedRadius = 3.0f;
    // The count follows the radius: 10 gives 50 points, below 4 the lower limit of 20 holds, and
    // from 200 on the upper limit of 1000. MakeCircle() returns one point more than its segments,
    // hence the minus one.
    const int nPoints = Clamp(TruncateToInt(5.0f * fRadius), 20, 1000);
    const auto vRim = MakeCircle(vecCenter, c_vecUnitX * fRadius, c_vecUnitY * fRadius, nPoints - 1);
    const auto Emit = [](const RylVector3& vecPoint, float fAlpha) {
        glColor4f(0.0f, 0.0f, 0.0f, fAlpha);
        glVertex3fv(vecPoint.Data());
    };

    {
        const CGlPrimitiveGuard fan(GL_TRIANGLE_FAN);
        Emit(vecCenter, 1.0f);
        for (const RylVector3& vecPoint : vRim)
            Emit(vecPoint, 1.0f);
    }
    // A ring around the solid disc, from opaque at the rim to clear at three times the radius.
    // Lerp() with a factor of 3 runs on past the rim point.
    const CGlPrimitiveGuard strip(GL_TRIANGLE_STRIP);
    for (const RylVector3& vecPoint : vRim)
    {
        Emit(vecPoint, 1.0f);
        Emit(Lerp(vecCenter, vecPoint, c_fFadedRadius), 0.0f);
    }
}

void DrawRuler(const RylVector3& vecTop, float fSpacing)
{
    const RylVector3 vecFoot(vecTop.x, 0.0f, 0.0f);
    glLineWidth(2.0f);
    DrawLine(vecFoot, vecTop);
    // Checking the spacing first avoids a division by zero. Too many ticks means none at all: a
    // height of 20 with a spacing of 0.01 would need 2000.
    if (fSpacing > 0.0f && vecTop.z / fSpacing <= float(c_nMostTicks))
    {
        // Neither end gets a tick: a height of 20 with a spacing of 5 has them at 5, 10 and 15.
        for (int i = 1; float(i) * fSpacing < vecTop.z; ++i)
        {
            const RylVector3 vecTick = vecFoot + c_vecUnitZ * (float(i) * fSpacing);
            DrawLine(vecTick, vecTick + c_vecUnitX * (0.075f * fSpacing));
        }
    }
    glLineWidth(3.0f);
    DrawLine({}, vecFoot);
}

// The figure stands upright and turns to face the viewer.
void DrawFigure(const SCameraView& view, const RylTexture& figure, float x, float fHeight)
{
    constexpr float c_fPartOfImage = 0.945f; // that the figure fills, from its soles to its head
    const CGlMatrixGuard modelView;
    glTranslatef(x, 0.0f, 0.0f);
    // OpenGL applies the last rotation first: the quad is raised from the XY plane until its y
    // axis points up, then turned about Z until its x axis follows the view's right.
    glRotatef(RadToDeg(std::atan2(view.m_vecRight.y, view.m_vecRight.x)), 0.0f, 0.0f, 1.0f);
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);

    const CGlEnableGuard texturing(GL_TEXTURE_2D, true);
    const CGlTextureGuard texture(figure.GetGlName());
    // The image must be taller than the figure in it: for a figure of 1.8 it is 1.8 / 0.945, about
    // 1.905.
    const float fImageHeight = fHeight / c_fPartOfImage;
    // The quad's clear parts would otherwise enter the depth buffer and hide what is drawn behind
    // them later.
    glDepthMask(GL_FALSE);
    DrawTexturedQuad(RylVector2(-0.042f, -0.033f) * fImageHeight, RylVector2(0.458f, 0.967f) * fImageHeight);
}

void DrawHeightText(const SCameraView& view, const RylVector3& vecTop, bool bAxisIndicatorShown)
{
    // In a perspective view, a point behind the camera would project to a mirrored place on the
    // screen. Orthographic projection has no such case.
    if (!view.m_bOrthographic && Dot(vecTop - view.m_vecPosition, view.m_vecDirection) <= 0.0f)
        return;

    constexpr float c_fTextHeight = 12.0f;
    RylTextureText text;
    text.SetAnchor(ETextAnchor::BottomCenter);
    text.SetHeight(c_fTextHeight);
    const std::string strHeight = FormatString("%4.2f", vecTop.z);

    const SViewportRect& rect = view.m_sViewport;
    RylVector2 vecPixel = ProjectToPixel(view, vecTop);
    if (bAxisIndicatorShown)
    {
        const RylVector2 vecSize(text.GetTextWidth(strHeight), c_fTextHeight);
        vecPixel = KeepLabelClearOf(vecPixel, vecSize, GetAxisIndicatorRect(rect));
    }
    const CGlOrthoGuard pixels(rect.m_nX, rect.m_nX + rect.m_nWidth, rect.m_nY, rect.m_nY + rect.m_nHeight);
    // Whole pixels keep the glyphs from being blurred between two of them.
    glTranslatef(std::round(vecPixel.x), std::round(vecPixel.y), 0.0f);
    glDisable(GL_DEPTH_TEST);
    glColor4f(0.0f, 0.0f, 0.0f, 0.5f);
    RylTextureText::BeginDraw();
    text.Draw(strHeight);
}
} // namespace

void DrawGroundShadow(CTreeModel& model, const SCameraView& view, const RylBoundingBox& box)
{
    const CShader* pShader = model.UsesShaders() ? model.GetGroundPlaneShader() : nullptr;
    if (!pShader || !box.IsValid())
        return;

    const COverlayState state;
    // The disc winds counter-clockwise seen from above, so with back faces culled it doesn't cover
    // the tree in a view from below.
    glEnable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the disc back in depth, so that lines drawn at ground height win over it.
    glPolygonOffset(1.0f, 2.0f);

    model.SetViewShaderConstants(view);
    // Must follow the COverlayState, which switches to no program when it is made.
    pShader->Bind();
    const RylVector3 vecSize = box.GetSize();
    // The solid part's radius is the largest side of the box: a box of 10 by 8 by 20 gives 20, and
    // the fade ends at 60.
    DrawGroundDisc({box.GetCenter().x, box.GetCenter().y, 0.0f}, std::max({vecSize.x, vecSize.y, vecSize.z}));
}

RylVector2 KeepLabelClearOf(const RylVector2& vecAnchor, const RylVector2& vecSize, const RylRect& square)
{
    constexpr float c_fGap = 4.0f;
    const float fHalfWidth = 0.5f * vecSize.x;
    const bool bCovers = vecAnchor.x + fHalfWidth > square.m_vecMin.x && vecAnchor.x - fHalfWidth < square.m_vecMax.x &&
                         vecAnchor.y + vecSize.y > square.m_vecMin.y && vecAnchor.y < square.m_vecMax.y;
    // Only x moves. With a label 40 wide and a square that starts at x = 700, the anchor goes to
    // 700 - 4 - 20 = 676, which leaves a gap of 4.
    return bCovers ? RylVector2(square.m_vecMin.x - c_fGap - fHalfWidth, vecAnchor.y) : vecAnchor;
}

void DrawHeightIndicator(const CTreeModel& model, const SCameraView& view, const RylGrid& grid,
                         const RylTexture& figure, bool bAxisIndicatorShown)
{
    const float fSpacing = float(grid.GetSpacing());
    const RylVector3& vecMax = model.GetExtents().m_vecMax;
    const RylVector3 vecTop(vecMax.x + 0.15f * fSpacing, 0.0f, vecMax.z);

    const COverlayState state;
    glDisable(GL_LINE_SMOOTH);
    glColor4fv(grid.GetGridColor().Data());
    DrawRuler(vecTop, fSpacing);

    const float fFigureHeight = SysApp().GetSizeIndicator();
    // A size of zero or less turns off the text as well as the figure; the ruler is already drawn.
    if (fFigureHeight <= 0.0f)
        return;
    // A tree much smaller than the figure goes without it: for a figure of 1.8 the top must be
    // above 1.53.
    if (vecTop.z > 0.85f * fFigureHeight && figure.IsLoaded())
        DrawFigure(view, figure, vecTop.x, fFigureHeight);
    DrawHeightText(view, vecTop, bAxisIndicatorShown);
}

void DrawFanMarker(const CTreeModel& model)
{
    const CFan* pFan = model.GetFan();
    if (!pFan || !pFan->IsSelected() || !pFan->IsEnabled())
        return;

    const COverlayState state;
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_POINT_SMOOTH);
    glPointSize(5.0f);

    const RylVector3 vecSource = model.GetWindState().GetAnchorPosition();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    DrawPoint(vecSource);
    glColor4f(0.0f, 0.0f, 0.0f, 0.25f);
    // The fainter point marks the spot on the ground straight below the source, which shows where
    // it stands in plan.
    DrawPoint({vecSource.x, vecSource.y, 0.0f});
}
