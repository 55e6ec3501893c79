/*
 * Estimates how open to the sky each point is, by counting the cameras on a dome that see it.
 * PlaceOcclusionSamples sets up the cameras, and a depth image from each goes to Tally, which asks
 * Shows about the points that face it. Finish then replaces the sums in m_vValues by the results,
 * so it must run once, after the last Tally.
 */
#include "model/operations/OcclusionSampling.h"

#include "framework/math/MathUtilities.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace
{
constexpr float c_fGoldenAngle = 2.39996323f; // (3 - sqrt(5)) pi
// A camera that stands close above a tall box has corners beside or behind it, which no perspective can hold.
constexpr float c_fWidestFieldOfView = 170.0f;
// The card and the processor round differently; without this a vertex could hide behind its own surface.
constexpr float c_fDepthTolerance = 1e-5f;

// The field of view is twice the widest angle between the view axis and a corner: a least cosine
// of 0.5 means 60 degrees, hence 120. The near and far distances leave room on both sides: corners
// 4 to 10 away give 2 and 20.
SOcclusionSample AimAtBox(const RylVector3& vecPosition, const RylBoundingBox& box)
{
    const RylVector3 vecAxis = Normalized(box.GetCenter() - vecPosition);
    float fLeastCosine = 1.0f;
    float fNearest = FLT_MAX;
    float fFarthest = 0.0f;
    for (int nCorner = 0; nCorner < 8; ++nCorner)
    {
        const RylVector3 vecToCorner = box.GetCorner(nCorner) - vecPosition;
        const float fDistance = vecToCorner.Length();
        fNearest = std::min(fNearest, fDistance);
        fFarthest = std::max(fFarthest, fDistance);
        // A corner at the camera itself has no direction and would divide by zero.
        if (fDistance > 0.0f)
            fLeastCosine = std::min(fLeastCosine, Dot(vecAxis, vecToCorner) / fDistance);
    }
    // Rounding can push the cosine just below -1, where acos gives no number.
    const float fHalfAngle = std::acos(std::max(fLeastCosine, -1.0f)) * 180.0f / std::numbers::pi_v<float>;
    return {vecPosition, std::min(2.0f * fHalfAngle, c_fWidestFieldOfView), 0.5f * fNearest, 2.0f * fFarthest};
}
} // namespace

std::vector<SOcclusionSample> PlaceOcclusionSamples(const RylBoundingBox& box,
                                                    const SAmbientOcclusionSettings& sSettings)
{
    const float fRadius = box.GetSize().Length();
    const RylVector3 vecDome(box.GetCenter().x, box.GetCenter().y,
                             box.m_vecMin.z + fRadius * sSettings.m_fSkyInfluence);
    // At least one camera, since the count is a divisor below.
    const int nCount = std::max(sSettings.m_nSamples, 1);

    std::vector<SOcclusionSample> vSamples;
    for (int i = 0; i < nCount; ++i)
    {
        // Equal steps in height cut a sphere into bands of equal area, so the cameras spread
        // evenly. Four of them get 0.875, 0.625, 0.375 and 0.125; the half step keeps them off the
        // zenith and the horizon.
        const float fUp = 1.0f - (static_cast<float>(i) + 0.5f) / static_cast<float>(nCount);
        const float fOut = std::sqrt(1.0f - fUp * fUp);
        const float fAngle = c_fGoldenAngle * static_cast<float>(i);
        const RylVector3 vecDirection(std::cos(fAngle) * fOut, std::sin(fAngle) * fOut, fUp);
        vSamples.push_back(AimAtBox(vecDome + vecDirection * fRadius, box));
    }
    return vSamples;
}

bool SDepthImage::Shows(const RylVector3& vecPoint) const
{
    const RylVector4 vecClip = RylVector4(vecPoint, 1.0f) * m_matViewProjection;
    // Also rejects points behind the camera, whose w is not positive, so the divisions by w below
    // are sound. Written as a negation, it turns away NaN too.
    if (!(std::abs(vecClip.x) < vecClip.w && std::abs(vecClip.y) < vecClip.w && std::abs(vecClip.z) < vecClip.w))
        return false;

    const auto ToWindow = [&](float fClip) { return 0.5f * fClip / vecClip.w + 0.5f; };
    // A window coordinate of 0.5 in a picture of 512 pixels gives pixel 256. The limit catches a
    // coordinate that rounds up to 1.
    const auto ToPixel = [&](float fClip) {
        return static_cast<size_t>(
            std::min(static_cast<int>(ToWindow(fClip) * static_cast<float>(m_nSize)), m_nSize - 1));
    };
    const float fSurface = m_vDepths[ToPixel(vecClip.y) * static_cast<size_t>(m_nSize) + ToPixel(vecClip.x)];
    return ToWindow(vecClip.z) <= fSurface + c_fDepthTolerance;
}

void SOcclusionLodData::Tally(const SDepthImage& sImage)
{
    const size_t uiCount = m_sPoints.m_vPositions.size();
    // The first call makes room; later calls find the size unchanged and add to the earlier
    // tallies.
    m_vFacingCounts.resize(uiCount);
    m_vValues.resize(uiCount);

#pragma omp parallel for
    for (size_t i = 0; i < uiCount; ++i)
    {
        const RylVector3& vecPoint = m_sPoints.m_vPositions[i];
        const RylVector3 vecToCamera = sImage.m_vecCamera - vecPoint;
        // A one-sided point seen exactly edge-on does not count as facing the camera.
        if (!std::as_const(m_sPoints.m_vTwoSided)[i] && !(Dot(vecToCamera, m_sPoints.m_vNormals[i]) > 0.0f))
            continue;
        // Counted before the visibility test, so that hidden points lower the ratio that Finish
        // takes. Each pass writes only to its own index, so the threads do not collide.
        m_vFacingCounts[i] += 1.0f;
        if (sImage.Shows(vecPoint))
            m_vValues[i] += RylVector4(Normalized(vecToCamera), 1.0f);
    }
}

void SOcclusionLodData::Finish(const RylBoundingBox& box, const SAmbientOcclusionSettings& sSettings)
{
    const float fGroundHeight = sSettings.m_fGroundHeight * box.GetSize().z;
    const float fGroundExponent = 10.0f * sSettings.m_fGroundEffect;

#pragma omp parallel for
    for (size_t i = 0; i < m_vValues.size(); ++i)
    {
        // A point that 8 cameras faced and 6 saw gets 0.75; one that no camera faced gets 0.
        float fOpenness = m_vFacingCounts[i] > 0.0f ? m_vValues[i].w / m_vFacingCounts[i] : 0.0f;
        const float fHeight = m_sPoints.m_vPositions[i].z - box.m_vecMin.z;
        // Near the ground the openness is capped, never raised. With a ground height of 2, a
        // height of 1 and an effect of 0.1, the exponent is 1 and the cap 0.5. The inner limit
        // keeps points below the box from giving pow a negative base.
        if (fGroundHeight > 0.0f && fHeight < fGroundHeight)
            fOpenness = std::min(fOpenness, std::pow(std::max(fHeight / fGroundHeight, 0.0f), fGroundExponent));

        const RylVector3 vecOpen = m_vValues[i].Xyz();
        // A point that no camera saw has no open direction and falls back to its normal. The
        // offset is added last and not clamped, so w can leave the range 0 to 1.
        m_vValues[i] = {vecOpen.IsZero() ? m_sPoints.m_vNormals[i] : Normalized(vecOpen),
                        fOpenness + sSettings.m_fGlobalOffset};
    }
}
