// The arithmetic of ambient occlusion: where the cameras stand, which points each one sees, and what that makes of a
// point. A value holds the mean open direction in x, y and z, and the openness in w.
#pragma once

#include "framework/math/RylBoundingBox.h"
#include "framework/math/RylMatrix4.h"
#include "model/ModelSettings.h"
#include "model/graph/NodeGeometryTypes.h"

#include <vector>

// A camera that looks at the centre of the model's box and sees all of it.
struct SOcclusionSample
{
    RylVector3 m_vecPosition;
    float m_fFieldOfView = 0.0f; // in degrees
    float m_fNear = 0.0f;
    float m_fFar = 0.0f;
};

// The cameras spiral down a dome over the box, from near the zenith to near the horizon.
std::vector<SOcclusionSample> PlaceOcclusionSamples(const RylBoundingBox& box,
                                                    const SAmbientOcclusionSettings& sSettings);

// What one camera saw.
struct SDepthImage
{
    // False also for a point outside the picture.
    bool Shows(const RylVector3& vecPoint) const;

    RylVector3 m_vecCamera;
    RylMatrix4 m_matViewProjection;
    int m_nSize = 0;              // of the square
    std::vector<float> m_vDepths; // 0 to 1, the bottom row first
};

// The points of one level of detail, and what the cameras have found out about them so far.
struct SOcclusionLodData
{
    // Only the cameras that a point faces count for it.
    void Tally(const SDepthImage& sImage);
    // Turns the tallies into values, darkened towards the ground.
    void Finish(const RylBoundingBox& box, const SAmbientOcclusionSettings& sSettings);

    SOcclusionPoints m_sPoints;
    std::vector<float> m_vFacingCounts;
    std::vector<RylVector4> m_vValues;
};
