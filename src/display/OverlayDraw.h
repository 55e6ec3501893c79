// What the markers, labels and handles that are drawn over a scene have in common.
#pragma once

#include "gl/GlState.h"

#include "framework/math/RylColor.h"
#include "gl/CameraView.h"

#include <span>
#include <vector>

// Flat, blended, filled drawing without a program. The depth test stays as it is, and all state comes back afterwards.
class COverlayState
{
public:
    [[nodiscard]] COverlayState();

private:
    CGlAttribGuard m_cAttributes;
    CGlProgramGuard m_cProgram{0};
};

// Hides what lies behind a point, as the view sees it. The view's own model-view matrix must be current.
class CFrontHalfClip
{
public:
    [[nodiscard]] CFrontHalfClip(const SCameraView& view, const RylVector3& vecPoint);

private:
    CGlEnableGuard m_cPlane{GL_CLIP_PLANE0, true};
};

void SetViewportAndScissor(const SViewportRect& rect);
void LoadViewMatrices(const SCameraView& view);

void DrawVertices(GLenum eMode, std::span<const RylVector3> vertices);
void DrawLine(const RylVector3& vecFrom, const RylVector3& vecTo);
void DrawPoint(const RylVector3& vecPoint);
void DrawFan(const RylVector3& vecApex, std::span<const RylVector3> rim);
void DrawTexturedQuad(const RylVector2& vecMin, const RylVector2& vecMax);

// The nSegments + 1 points of a closed circle that runs from the first radius towards the second.
std::vector<RylVector3> MakeCircle(const RylVector3& vecCenter, const RylVector3& vecFirstRadius,
                                   const RylVector3& vecSecondRadius, int nSegments);

// A filled circle that faces the viewer, and its outline.
void DrawFacingDisc(const SCameraView& view, const RylVector3& vecCenter, float fRadius, const RylColor& colorFill,
                    const RylColor& colorOutline, float fOutlineWidth);
