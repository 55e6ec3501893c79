// The look of the gizmo.
#include "display/manipulators/TransformManipulator.h"

#include "display/OverlayDraw.h"
#include "display/ViewMath.h"
#include "framework/text/Format.h"
#include "gl/RylTextureText.h"

namespace
{
constexpr float c_fAlpha = 0.65f;
constexpr RylColor c_colorLit(1.0f, 1.0f, 0.0f, c_fAlpha);
constexpr RylColor c_aAxisColors[] = {{1, 0, 0, c_fAlpha}, {0, 1, 0, c_fAlpha}, {0, 0, 1, c_fAlpha}};
// A default matrix is the identity, so Row(n) is the unit vector of axis n.
constexpr RylMatrix3 c_matAxes;

// Of the length of an arm.
constexpr float c_fConeLength = 0.2f;
constexpr float c_fConeRadius = 0.025f;
constexpr int c_nConeSegments = 11;

constexpr float c_fReadoutSpacing = 25.0f; // pixels
// Indexed by the value of ECoordinateSystem in DrawReadouts, so the order must follow that enum.
constexpr const char* c_apszSystemNames[] = {"global", "parent", "local"};

RylColor SetAxisPen(int nAxis, bool bLit)
{
    const RylColor color = bLit ? c_colorLit : c_aAxisColors[nAxis];
    glColor4fv(color.Data());
    glLineWidth(bLit ? 2.0f : 1.0f);
    return color;
}

void DrawArm(int nAxis, float fLength, bool bLit)
{
    const RylVector3 vecTip = c_matAxes.Row(nAxis) * fLength;
    // The cone takes the last fifth of the arm: for a length of 10 it runs from 8 to 10 with a
    // radius of 0.25.
    const RylVector3 vecBase = vecTip * (1.0f - c_fConeLength);
    const RylVector3 vecFirst = c_matAxes.Row((nAxis + 1) % 3) * (c_fConeRadius * fLength);
    const RylVector3 vecSecond = c_matAxes.Row((nAxis + 2) % 3) * (c_fConeRadius * fLength);

    const RylColor color = SetAxisPen(nAxis, bLit);
    DrawLine({}, vecBase);
    DrawFan(vecTip, MakeCircle(vecBase, vecFirst, vecSecond, c_nConeSegments));
    glColor4fv((color * RylColor(0.4f, 0.4f, 0.4f, 0.4f)).Data());
    // The two radius vectors are swapped to reverse the winding, so that the base faces away from
    // the tip. DrawArms turns on culling, which would otherwise hide it from behind.
    DrawFan(vecBase, MakeCircle(vecBase, vecSecond, vecFirst, c_nConeSegments));
}

void DrawBracket(const RylVector3& vecCorner, float fLeg)
{
    for (int nAxis = 0; nAxis < 3; ++nAxis)
    {
        // A zero component has no leg: a corner at (L, L, 0) gets one leg back along x and one
        // along y.
        if (vecCorner[nAxis] == 0.0f)
            continue;
        SetAxisPen(nAxis, /*bLit=*/false);
        DrawLine(vecCorner - c_matAxes.Row(nAxis) * fLeg, vecCorner);
    }
}

// Black text on a pale, framed plate, centred on a pixel.
void DrawLabel(const std::string& strText, const RylVector2& vecPixel)
{
    if (strText.empty())
        return;

    RylTextureText text;
    text.SetHeight(16.0f);
    text.SetAnchor(ETextAnchor::MiddleCenter);
    // Half the text plus a margin of 3 pixels: a text 80 pixels wide gets x = 43, a plate 86 wide.
    const float x = 0.5f * text.GetTextWidth(strText) + 3.0f;
    const float y = 0.5f * text.GetHeight() + 3.0f;
    const RylVector3 avecCorners[] = {{-x, -y, 0.0f}, {x, -y, 0.0f}, {x, y, 0.0f}, {-x, y, 0.0f}};

    const CGlMatrixGuard modelView;
    // Whole pixels keep the text from being smeared between neighbouring ones.
    glTranslatef(std::round(vecPixel.x), std::round(vecPixel.y), 0.0f);
    glDisable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
    DrawVertices(GL_QUADS, avecCorners);
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    DrawVertices(GL_LINE_LOOP, avecCorners);
    RylTextureText::BeginDraw();
    text.Draw(strText);
}
} // namespace

void CTransformManipulator::Draw(const SCameraView& view, bool bActiveView) const
{
    // For an overlay target the gizmo appears in the active view alone; for other objects it
    // appears in the inactive views as well.
    if (m_vObjects.empty() || (IsOverlayTarget() && !bActiveView))
        return;

    const COverlayState state;
    // Without the depth test, geometry in front of the gizmo cannot hide it.
    glDisable(GL_DEPTH_TEST);
    for (const GLenum eCapability : {GL_BLEND, GL_LINE_SMOOTH, GL_POINT_SMOOTH})
        SetGlEnabled(eCapability, m_bSmoothLines);

    if (m_eMode == EManipulatorMode::Rotate)
        DrawRings(view, ComputeSize(view));
    else
        DrawArms(ComputeSize(view));
    if (m_bShowReadouts && bActiveView)
        DrawReadouts(view);
}

void CTransformManipulator::DrawArms(float fLength) const
{
    const CGlEnableGuard culling(GL_CULL_FACE, true);
    const CGlMatrixGuard modelView;
    // The drag offset is in world space, so it is applied after the display frame. ResetDrag sets
    // it to zero, and only Translate changes it during a drag.
    glMultMatrixf((GetDisplayFrame() * RylMatrix4::Translation(m_vecDragOffset)).Data());

    const RylVector3& vecLit = GetHandleInfo(GetLitHandle()).m_vecAxes;
    const RylVector3 vecCorner(fLength, fLength, fLength);
    for (int nAxis = 0; nAxis < 3; ++nAxis)
    {
        DrawArm(nAxis, fLength, vecLit[nAxis] != 0.0f);
        // Leaving out one axis gives the far corner of the square between the other two: for x it
        // is (0, L, L).
        DrawBracket(vecCorner - c_matAxes.Row(nAxis) * fLength, c_fBracketFraction * fLength);
    }
    if (m_eMode == EManipulatorMode::Scale)
        DrawBracket(vecCorner, c_fBracketFraction * fLength);
}

void CTransformManipulator::DrawRings(const SCameraView& view, float fRadius) const
{
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glPointSize(3.0f);
    DrawPoint(m_vecCenter);

    const bool bTumble = GetLitHandle() == EHandleKind::RotateTumble;
    const float fGrey = bTumble ? 0.75f : 0.25f;
    DrawFacingDisc(view, m_vecCenter, fRadius, {fGrey, fGrey, fGrey, 0.15f * c_fAlpha},
                   bTumble ? c_colorLit : RylColor(0.75f, 0.75f, 0.75f, c_fAlpha), bTumble ? 2.0f : 1.0f);

    // The clip takes the centre in world space, so it is set up before the gizmo's frame is
    // multiplied in. The point and the disc are drawn earlier and stay whole.
    const CFrontHalfClip clip(view, m_vecCenter);
    const CGlMatrixGuard modelView;
    glMultMatrixf(GetDisplayFrame().Data());
    for (int nAxis = 0; nAxis < 3; ++nAxis)
    {
        SetAxisPen(nAxis, GetHandleInfo(GetLitHandle()).m_vecAxes[nAxis] != 0.0f);
        DrawVertices(GL_LINE_STRIP, MakeRing(nAxis, fRadius));
    }
}

void CTransformManipulator::DrawReadouts(const SCameraView& view) const
{
    const SViewportRect& rect = view.m_sViewport;
    // One unit is one pixel of the viewport here, which lets the labels be placed at the pixel
    // that ProjectToPixel returns.
    const CGlOrthoGuard pixels(rect.m_nX, rect.m_nX + rect.m_nWidth, rect.m_nY, rect.m_nY + rect.m_nHeight);
    glEnable(GL_BLEND);
    glDisable(GL_LINE_SMOOTH);
    glLineWidth(1.0f);

    const RylVector2 vecAnchor = ProjectToPixel(view, m_vecCenter);
    const RylVector2 vecRow(0.0f, c_fReadoutSpacing);
    if (IsDragging())
    {
        DrawLabel(m_strRelativeReadout, vecAnchor + vecRow);
        // With several objects the absolute readout holds just the value of the last one written,
        // so a fixed text replaces it.
        DrawLabel(m_vObjects.size() > 1 ? "a[multiple selections]" : m_strAbsoluteReadout, vecAnchor - vecRow);
    }
    if (m_eHovered != EHandleKind::None)
    {
        // Scale adds to an object's own scale factors whatever the coordinate system, and the
        // label says so when another system is chosen.
        const bool bOverruled = m_eMode == EManipulatorMode::Scale && m_eSystem != ECoordinateSystem::Local;
        DrawLabel(FormatString(bOverruled ? "%s (using local for scale): %s" : "%s: %s",
                               c_apszSystemNames[static_cast<size_t>(m_eSystem)], GetHandleInfo(m_eHovered).m_pszName),
                  vecAnchor + vecRow * 2.0f);
    }
}
