// A control point shows as a dot that faces the camera, joined to its knot by a line.
#include "gl/GlState.h"

#include "framework/app/RylSysApp.h"
#include "gl/CameraView.h"
#include "gl/RylTexture.h"
#include "model/nodes/shared/ControlPoint.h"

namespace
{
const RylTexture& GetDotTexture()
{
    // Loaded on the first call and kept until the program ends, so later dots reuse the same
    // texture.
    static const RylTexture s_cTexture = [] {
        RylTexture texture;
        texture.Load(SysApp().GetApplicationFolder() + "/../app_data/ControlPoint.png");
        return texture;
    }();
    return s_cTexture;
}

void DrawDot(const RylVector3& vecCentre, float fHalfSize, const SCameraView& view)
{
    // Texturing depends on what Bind answers; if it is false, the dot is drawn as a plain square
    // in the current colour.
    SetGlEnabled(GL_TEXTURE_2D, GetDotTexture().Bind());
    // Multiplies the image by the current colour, which is how one texture serves for all the dot
    // colours.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    const CGlPrimitiveGuard quad(GL_QUADS);
    for (const RylVector2& uv : {RylVector2{1, 1}, RylVector2{0, 1}, RylVector2{0, 0}, RylVector2{1, 0}})
    {
        // Maps 0 to 1 onto -1 to 1 along the camera's axes, so uv (1, 0) becomes right minus up.
        // The four corners follow one another around the edge, as GL_QUADS requires.
        const RylVector3 vecToCorner = view.m_vecRight * (2.0f * uv.x - 1.0f) + view.m_vecUp * (2.0f * uv.y - 1.0f);
        glTexCoord2f(uv.x, uv.y);
        glVertex3fv((vecCentre + vecToCorner * fHalfSize).Data());
    }
}
} // namespace

void CControlPoint::Draw(int, bool, const SCameraView& view)
{
    if (view.m_bSquarePass || IsHidden())
        return;

    // The guards put attributes and matrix back on every way out, including the early return for
    // the first point.
    const CGlAttribGuard state(GL_ALL_ATTRIB_BITS);
    const CGlMatrixGuard matrix;
    // Replaces the current matrix, since the points are already in model space.
    glLoadMatrixf(view.m_matModelView.m);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    for (const GLenum eCapability : {GL_LIGHTING, GL_MULTISAMPLE, GL_CULL_FACE, GL_TEXTURE_2D})
        glDisable(eCapability);
    for (const GLenum eCapability : {GL_LINE_SMOOTH, GL_POINT_SMOOTH, GL_BLEND})
        glEnable(eCapability);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Always in front, except when a drag needs the point's true depth.
    if (!view.m_bPicking || !SysApp().IsMouseButtonDown(EMouseAction::Select))
        glDepthRange(0.0, 0.0);

    // The sink shifts only the drawing. It is not part of the translation, so it never enters the
    // stored offset.
    const RylVector3 vecAt = GetTranslation() + m_vecSinkOffset;
    // Each line is drawn by the lower index of its pair: in-handle 2 draws to knot 3, knot 3 to
    // out-handle 4, and 4 draws none. No line appears twice, and none joins the handles of two
    // different knots.
    const CControlPoint* pNext = m_nIndex <= GetMainIndex() ? Find(m_nIndex + 1) : nullptr;
    if (view.m_bPicking)
    {
        // Drops the fully transparent pixels, so that a click beside the round dot does not hit
        // its square.
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.0f);
    }
    else
    {
        glDepthMask(GL_FALSE);
        if (pNext)
        {
            const RylVector3 vecNext = pNext->GetTranslation() + pNext->m_vecSinkOffset;
            glLineWidth(2.0f);
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
            const CGlPrimitiveGuard line(GL_LINES);
            glVertex3fv(vecAt.Data());
            glVertex3fv(vecNext.Data());
        }
    }
    // The first point cannot be moved, so it gets no dot; the line to its handle has been drawn by
    // now.
    if (m_nIndex == 0)
        return;

    // Unselected knots are pure green, handles a pale green, and a selected point of either kind
    // is yellow.
    const float fPale = IsMainPoint() ? 0.0f : 0.75f;
    if (IsSelected())
        glColor4f(1.0f, 1.0f, 0.0f, 1.0f);
    else
        glColor4f(fPale, 1.0f, fPale, 1.0f);
    // The size follows the user's setting and the view's icon scale; a handle is three quarters as
    // large as a knot.
    DrawDot(vecAt, SysApp().GetControlPointSize() * view.m_fIconScale * (IsMainPoint() ? 0.1f : 0.075f), view);
}
