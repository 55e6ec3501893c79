/*
 * Draws the collision shape in two ways from one geometry routine: Draw gives the wireframe, or a
 * plain white shape while picking, and DrawTranslucent the lit shell. Both ask IsDrawn first, then
 * save the GL state before they and DrawShape change it. DrawShape works in the object's own space
 * and leaves colour, material and polygon mode to whichever pass called it.
 */
#include "framework/app/RylSysApp.h"
#include "gl/CameraView.h"
#include "gl/GlState.h"
#include "model/TreeModel.h"
#include "model/forces/CollisionObject.h"
#include "model/forces/FixedMaterial.h"

namespace
{
constexpr int c_nSegments = 12;
constexpr int c_nMaxStacks = 200;
// Must cover what both passes and DrawShape change: switches, culling, polygon mode and offset,
// line width, current colour, material and blend function.
constexpr GLbitfield c_uiSavedState =
    GL_ENABLE_BIT | GL_POLYGON_BIT | GL_LINE_BIT | GL_CURRENT_BIT | GL_LIGHTING_BIT | GL_COLOR_BUFFER_BIT;

RylColor GetShapeColor(bool bSelected)
{
    return bSelected ? RylColor(1.0f, 1.0f, 0.0f) : RylColor(0.86f, 0.49f, 0.86f);
}

// The half of a sphere that lies on one side, -1 or 1, of the plane z = 0.
void DrawHemisphere(GLUquadric* pQuadric, float fRadius, double dSide)
{
    // This bit saves the clip plane along with its switch. GL transforms the plane by the current
    // model-view matrix, so the cut follows the translation that DrawShape makes for the far end.
    const CGlAttribGuard clipping(GL_TRANSFORM_BIT);
    const double adPlane[] = {0.0, 0.0, dSide, 0.0};
    glClipPlane(GL_CLIP_PLANE0, adPlane);
    glEnable(GL_CLIP_PLANE0);
    gluSphere(pQuadric, fRadius, c_nSegments, c_nSegments);
}
} // namespace

bool CCollisionObject::IsDrawn() const
{
    const ERenderMode eMode = m_pModel->m_eRenderMode;
    return !IsHidden() && !SysApp().IsRenderingScreenshot() && eMode != ERenderMode::GeometryNormalMap &&
           eMode != ERenderMode::Overdraw && eMode != ERenderMode::NormalMap;
}

void CCollisionObject::DrawShape() const
{
    const CGlProgramGuard fixedFunction(0);
    glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_ALPHA_TEST);

    const std::unique_ptr<GLUquadric, decltype(&gluDeleteQuadric)> pQuadric(gluNewQuadric(), &gluDeleteQuadric);
    const float fRadius = GetRadius();
    if (!IsCapsule())
    {
        gluSphere(pQuadric.get(), fRadius, c_nSegments, c_nSegments);
        return;
    }

    const float fHeight = GetHeight();
    // Before clamping, a stack is about a third of the radius high: height 10 and radius 5 give 10
    // * 12 / 5 * 0.25 = 6 stacks.
    const int nStacks = Clamp(TruncateToInt(fHeight * c_nSegments / fRadius * 0.25f), 1, c_nMaxStacks);
    gluCylinder(pQuadric.get(), fRadius, fRadius, fHeight, c_nSegments, nStacks);
    // The lower half belongs at the origin, so it must be drawn before the matrix moves to the far
    // end.
    DrawHemisphere(pQuadric.get(), fRadius, -1.0);
    const CGlMatrixGuard matrix;
    glTranslatef(0.0f, 0.0f, fHeight);
    DrawHemisphere(pQuadric.get(), fRadius, 1.0);
}

void CCollisionObject::Draw(int /*nPass*/, bool /*bCulled*/, const SCameraView& view)
{
    if (!IsDrawn())
        return;

    const CGlAttribGuard state(c_uiSavedState);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glLineWidth(1.0f);
    glEnable(GL_MULTISAMPLE);
    if (view.m_bPicking)
    {
        // Picking leaves the polygon mode as it finds it instead of switching to lines.
        glColor4fv(RylColor().Data());
        DrawShape();
        SysApp().RequestRedrawAll();
        return;
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glColor4fv(GetShapeColor(IsSelected()).Data());
    DrawShape();
}

void CCollisionObject::DrawTranslucent() const
{
    if (!IsDrawn())
        return;

    const CGlAttribGuard state(c_uiSavedState);
    const CGlMatrixGuard matrix;
    glMultMatrixf(GetDisplayMatrix().Data());
    for (const GLenum eCapability : {GL_CULL_FACE, GL_LIGHTING, GL_BLEND, GL_POLYGON_OFFSET_FILL})
        glEnable(eCapability);
    // Without culling, the far wall would blend through the near one.
    glCullFace(GL_BACK);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The negative offset pulls the shell towards the viewer, so that it wins against surfaces at
    // the same depth.
    glPolygonOffset(-1.0f, -2.0f);

    constexpr float c_fOpacity = 0.4f;
    const RylColor color = GetShapeColor(IsSelected()).WithAlpha(c_fOpacity);
    // With lighting on, GL takes the opacity from the diffuse colour's alpha. The emission keeps
    // half the colour where no light falls.
    SFixedMaterial{{0, 0, 0, c_fOpacity}, color, {0.9f, 0.9f, 0.9f, c_fOpacity}, ScaleRgb(color, 0.5f), 30.0f}.Apply();
    DrawShape();
}
