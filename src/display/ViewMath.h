// Between the world and the window's pixels, whose y counts from the bottom. None of this needs an OpenGL context.
#pragma once

#include "framework/math/Ray.h"
#include "gl/CameraView.h"

#include <optional>

// A straight piece between two points of the world.
struct SWorldSegment
{
    RylVector3 m_vecStart;
    RylVector3 m_vecEnd;
};

RylMatrix4 MakePerspectiveMatrix(float fFieldOfView, float fAspectRatio, float fNear, float fFar);
RylMatrix4 MakeOrthoMatrix(const RylVector2& vecMin, const RylVector2& vecMax, float fNear, float fFar);
// The view's projection narrowed to a square of pixels.
RylMatrix4 MakePickProjection(const SCameraView& view, const RylVector2& vecPixel, float fSize);

// With a frame, the points of these three are in that frame's coordinates instead of the world's.
// A point in the plane of the eye has no pixel, and gives (0, 0).
RylVector2 ProjectToPixel(const SCameraView& view, const RylVector3& vecPoint, const RylMatrix4& matFrame = {});
std::optional<RylVector3> Unproject(const SCameraView& view, const RylVector2& vecPixel, float fDepth,
                                    const RylMatrix4& matFrame = {});
// From the near plane through the pixel, with a direction of length 1.
std::optional<SRay> GetPixelRay(const SCameraView& view, const RylVector2& vecPixel, const RylMatrix4& matFrame = {});

// The plane through a point that is parallel to the screen, with its normal towards the viewer.
SPlane GetFacingPlane(const SCameraView& view, const RylVector3& vecPoint);
// Where the ray through a pixel meets a plane from the side of its normal.
std::optional<RylVector3> IntersectPixelRay(const SCameraView& view, const RylVector2& vecPixel, const SPlane& plane);

float DistanceToSegment(const RylVector2& vecPoint, const RylVector2& vecStart, const RylVector2& vecEnd);
