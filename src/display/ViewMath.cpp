/*
 * Builds projection matrices and converts between window pixels and points, handing GLU the
 * matrices of the view passed in. Unproject serves GetPixelRay, whose ray IntersectPixelRay cuts
 * with a plane such as the one from GetFacingPlane. Matrices act on row vectors, so the left
 * factor of a product applies first. A failed inversion travels up as an empty optional.
 */
#include "display/ViewMath.h"

#include "gl/GlState.h"

#include <array>

namespace
{
// The ratio of the clip planes is so large that inverting the projection needs double precision.
struct SGluView
{
    std::array<double, 16> m_adModelView;
    std::array<double, 16> m_adProjection;
    std::array<GLint, 4> m_anViewport;

    // With the frame on the left, a point goes from the frame to the world and then to the eye.
    SGluView(const SCameraView& view, const RylMatrix4& matFrame)
    {
        const SViewportRect& rect = view.m_sViewport;
        std::ranges::copy((matFrame * view.m_matModelView).m, m_adModelView.begin());
        std::ranges::copy(view.m_matProjection.m, m_adProjection.begin());
        m_anViewport = {rect.m_nX, rect.m_nY, rect.m_nWidth, rect.m_nHeight};
    }
};
} // namespace

// The angle is the vertical one, in degrees. With 90 degrees, near 1 and far 3, dFocal is 1,
// mat(2, 2) is -2 and mat(3, 2) is -3, so z = -1 gets depth (2 - 3) / 1 = -1 and z = -3 gets (6 -
// 3) / 3 = 1.
RylMatrix4 MakePerspectiveMatrix(float fFieldOfView, float fAspectRatio, float fNear, float fFar)
{
    const double dFocal = 1.0 / std::tan(double(DegToRad(fFieldOfView)) * 0.5);
    const double dDepth = double(fNear) - fFar;

    RylMatrix4 mat;
    mat.m_bProjective = true;
    mat(0, 0) = float(dFocal / fAspectRatio);
    mat(1, 1) = float(dFocal);
    mat(2, 2) = float((double(fFar) + fNear) / dDepth);
    mat(2, 3) = -1.0f;
    mat(3, 2) = float(2.0 * fFar * fNear / dDepth);
    mat(3, 3) = 0.0f;
    return mat;
}

// The eye looks along -z, hence the negative depth scale: near 1 and far 3 take z = -1 to -1 and z
// = -3 to 1. No extent may be 0.
RylMatrix4 MakeOrthoMatrix(const RylVector2& vecMin, const RylVector2& vecMax, float fNear, float fFar)
{
    const RylVector2 vecCenter = (vecMin + vecMax) * 0.5f;
    const RylVector2 vecSize = vecMax - vecMin;
    return RylMatrix4::Translation({-vecCenter.x, -vecCenter.y, (fNear + fFar) * 0.5f}) *
           RylMatrix4::Scaling({2.0f / vecSize.x, 2.0f / vecSize.y, -2.0f / (fFar - fNear)});
}

RylMatrix4 MakePickProjection(const SCameraView& view, const RylVector2& vecPixel, float fSize)
{
    const SViewportRect& rect = view.m_sViewport;
    const RylVector2 vecExtent(float(rect.m_nWidth), float(rect.m_nHeight));
    // Brings the pixel to the centre. In a viewport 800 wide at x = 0, pixel 600 lies at 0.5; with
    // fSize 8 the scale is 100 and the shift (800 - 1200) / 8 = -50, which gives 0.
    const RylVector2 vecShift =
        (vecExtent - 2.0f * (vecPixel - RylVector2(float(rect.m_nX), float(rect.m_nY)))) / fSize;

    RylMatrix4 matPick = RylMatrix4::Scaling({vecExtent.x / fSize, vecExtent.y / fSize, 1.0f});
    matPick.SetTranslation({vecShift.x, vecShift.y, 0.0f});
    return view.m_matProjection * matPick;
}

RylVector2 ProjectToPixel(const SCameraView& view, const RylVector3& vecPoint, const RylMatrix4& matFrame)
{
    const SGluView glu(view, matFrame);
    // gluProject leaves these untouched when it fails, so the zeros become the result.
    double x = 0.0, y = 0.0, z = 0.0;
    gluProject(vecPoint.x, vecPoint.y, vecPoint.z, glu.m_adModelView.data(), glu.m_adProjection.data(),
               glu.m_anViewport.data(), &x, &y, &z);
    return {float(x), float(y)};
}

std::optional<RylVector3> Unproject(const SCameraView& view, const RylVector2& vecPixel, float fDepth,
                                    const RylMatrix4& matFrame)
{
    const SGluView glu(view, matFrame);
    double x = 0.0, y = 0.0, z = 0.0;
    if (!gluUnProject(vecPixel.x, vecPixel.y, fDepth, glu.m_adModelView.data(), glu.m_adProjection.data(),
                      glu.m_anViewport.data(), &x, &y, &z))
        return std::nullopt;

    // Narrowing to float can overflow, hence the second test.
    const RylVector3 vecPoint{float(x), float(y), float(z)};
    return vecPoint.IsFinite() ? std::optional(vecPoint) : std::nullopt;
}

std::optional<SRay> GetPixelRay(const SCameraView& view, const RylVector2& vecPixel, const RylMatrix4& matFrame)
{
    const auto vecNear = Unproject(view, vecPixel, 0.0f, matFrame);
    const auto vecFar = Unproject(view, vecPixel, 1.0f, matFrame);
    if (!vecNear || !vecFar)
        return std::nullopt;
    return SRay{*vecNear, Normalized(*vecFar - *vecNear)};
}

SPlane GetFacingPlane(const SCameraView& view, const RylVector3& vecPoint)
{
    return MakePlane(Cross(view.m_vecRight, view.m_vecUp), vecPoint);
}

std::optional<RylVector3> IntersectPixelRay(const SCameraView& view, const RylVector2& vecPixel, const SPlane& plane)
{
    const auto ray = GetPixelRay(view, vecPixel);
    RylVector3 vecHit;
    // A negative product means that the ray runs against the normal; a plane seen edge-on or from
    // behind gives no hit.
    if (ray && Dot(ray->m_vecDirection, plane.m_vecNormal) < 0.0f && RayPlaneIntersectPositive(plane, *ray, vecHit))
        return vecHit;
    return std::nullopt;
}

float DistanceToSegment(const RylVector2& vecPoint, const RylVector2& vecStart, const RylVector2& vecEnd)
{
    const RylVector2 vecAlong = vecEnd - vecStart;
    const float fLengthSquared = vecAlong.LengthSquared();
    // Clamping keeps the nearest point on the segment, and a segment of length 0 counts as its
    // start. From (0, 0) to (10, 0), the point (13, 4) has t = 1.3, clamped to 1, and distance 5.
    const float t = fLengthSquared > 0.0f ? Clamp01(Dot(vecPoint - vecStart, vecAlong) / fLengthSquared) : 0.0f;
    return Distance(vecPoint, vecStart + vecAlong * t);
}
