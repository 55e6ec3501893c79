/*
 * Supplies the fixed-function drawing that markers share: scoped state, viewport and matrix setup,
 * and small primitives. A caller makes a COverlayState first, then changes colours, widths and
 * depth settings freely, because the state's end takes them back. The primitives use the current
 * colour and matrices and set neither, except DrawFacingDisc(), which sets colours and line width.
 */
#include "display/OverlayDraw.h"

#include "display/ViewMath.h"
#include "gl/DepthPick.h"

// The guards are members, so they have saved the old state before this body changes it. A state
// changed under a COverlayState must belong to one of these attribute groups to be restored.
COverlayState::COverlayState()
    : m_cAttributes(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_POINT_BIT | GL_LINE_BIT | GL_POLYGON_BIT | GL_COLOR_BUFFER_BIT |
                    GL_DEPTH_BUFFER_BIT)
{
    DisableClipPlanes();
    for (const GLenum eCapability :
         {GL_LIGHTING, GL_TEXTURE_2D, GL_ALPHA_TEST, GL_FOG, GL_CULL_FACE, GL_SAMPLE_ALPHA_TO_COVERAGE})
        glDisable(eCapability);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glLineWidth(1.0f);
}

CFrontHalfClip::CFrontHalfClip(const SCameraView& view, const RylVector3& vecPoint)
{
    const SPlane plane = GetFacingPlane(view, vecPoint);
    // A ring that faces the viewer lies in the plane itself, where rounding would cut it to pieces.
    const double dSlack = 1e-5 * (Distance(view.m_vecPosition, vecPoint) + vecPoint.Length() + 1.0);
    // A larger distance term moves the plane away from the viewer. With the camera 100 away from a
    // point that is 9 from the origin, the slack is 1e-5 * 110 = 0.0011.
    const double adEquation[] = {plane.m_vecNormal.x, plane.m_vecNormal.y, plane.m_vecNormal.z, plane.m_fD + dSlack};
    // OpenGL converts the equation with the model-view matrix current at this call; later matrix
    // changes don't move the plane.
    glClipPlane(GL_CLIP_PLANE0, adEquation);
}

void SetViewportAndScissor(const SViewportRect& rect)
{
    glViewport(rect.m_nX, rect.m_nY, rect.m_nWidth, rect.m_nHeight);
    glScissor(rect.m_nX, rect.m_nY, rect.m_nWidth, rect.m_nHeight);
    // The viewport alone doesn't limit glClear(), but the scissor does. The test stays enabled on
    // return.
    glEnable(GL_SCISSOR_TEST);
}

void LoadViewMatrices(const SCameraView& view)
{
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(view.m_matProjection.Data());
    // Model-view is left as the current mode, so that matrix calls that follow don't alter the
    // projection.
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(view.m_matModelView.Data());
}

void DrawVertices(GLenum eMode, std::span<const RylVector3> vertices)
{
    const CGlPrimitiveGuard primitive(eMode);
    for (const RylVector3& vecVertex : vertices)
        glVertex3fv(vecVertex.Data());
}

void DrawLine(const RylVector3& vecFrom, const RylVector3& vecTo)
{
    DrawVertices(GL_LINES, std::array{vecFrom, vecTo});
}

void DrawPoint(const RylVector3& vecPoint)
{
    DrawVertices(GL_POINTS, {&vecPoint, 1});
}

void DrawFan(const RylVector3& vecApex, std::span<const RylVector3> rim)
{
    const CGlPrimitiveGuard fan(GL_TRIANGLE_FAN);
    glVertex3fv(vecApex.Data());
    for (const RylVector3& vecVertex : rim)
        glVertex3fv(vecVertex.Data());
}

void DrawTexturedQuad(const RylVector2& vecMin, const RylVector2& vecMax)
{
    const CGlPrimitiveGuard quad(GL_QUADS);
    // Each corner serves as texture coordinate and as weight between the two ends: (1, 0) lands on
    // (vecMax.x, vecMin.y).
    for (const RylVector2& vecCorner : {RylVector2(0, 0), RylVector2(1, 0), RylVector2(1, 1), RylVector2(0, 1)})
    {
        glTexCoord2fv(vecCorner.Data());
        glVertex2fv((vecMin + ComponentProduct(vecCorner, vecMax - vecMin)).Data());
    }
}

std::vector<RylVector3> MakeCircle(const RylVector3& vecCenter, const RylVector3& vecFirstRadius,
                                   const RylVector3& vecSecondRadius, int nSegments)
{
    std::vector<RylVector3> vPoints;
    vPoints.reserve(size_t(nSegments) + 1);
    for (int i = 0; i <= nSegments; ++i)
    {
        // The modulo gives the last point angle 0 again instead of a rounded full turn, so the
        // circle closes exactly. nSegments must be at least 1, as it is a divisor here.
        const float fAngle = c_fTwoPi * float(i % nSegments) / float(nSegments);
        vPoints.push_back(vecCenter + vecFirstRadius * std::cos(fAngle) + vecSecondRadius * std::sin(fAngle));
    }
    return vPoints;
}

void DrawFacingDisc(const SCameraView& view, const RylVector3& vecCenter, float fRadius, const RylColor& colorFill,
                    const RylColor& colorOutline, float fOutlineWidth)
{
    constexpr int c_nSegments = 30;
    const auto vRim = MakeCircle(vecCenter, view.m_vecRight * fRadius, view.m_vecUp * fRadius, c_nSegments);
    glColor4fv(colorFill.Data());
    DrawFan(vecCenter, vRim);
    glColor4fv(colorOutline.Data());
    glLineWidth(fOutlineWidth);
    DrawVertices(GL_LINE_STRIP, vRim);
}
