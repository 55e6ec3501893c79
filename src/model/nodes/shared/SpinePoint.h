// One sample of a spine. Growth gives it a position and a frame; as a cross-section of a level of detail it also
// carries what children, welds and drawing read of it after the build: its rings, wind and growth animation.
#pragma once

#include "framework/math/RylMatrix3.h"

#include <array>
#include <vector>

// All that growth makes of a sample; full-resolution spines keep no more.
struct SSpineFrame
{
    RylVector3 m_vecPosition;
    RylMatrix3 m_matFrame; // orthonormal; row 2 points along the spine
};
using GrownSpine = std::vector<SSpineFrame>;

inline std::vector<RylVector3> GetPositions(const GrownSpine& vSpine)
{
    std::vector<RylVector3> vPositions(vSpine.size());
    std::ranges::transform(vSpine, vPositions.begin(), &SSpineFrame::m_vecPosition);
    return vPositions;
}

struct SSpinePoint : SSpineFrame
{
    float m_fDistance = 0.0f;    // from the first sample, along the polyline
    float m_fPercent = 0.0f;     // the distance as a fraction of the spine
    float m_fGrowthScale = 1.0f; // below 1 only at the tip of a branch that is still growing
    float m_fRadius = 0.0f;
    float m_fBaseRadius = 0.0f; // of the fully grown shape
    std::array<float, 4> m_afWindValues = {};

    int m_nRingStart = -1; // in the part's branch skin
    int m_nRingVertexCount = 0;
    int m_nFirstTriangleIndex = 0; // of the band between this ring and the next
    RylVector3 m_vecGrowthVector;
    // What only a build reads (texture heights, the fronds' rows) it keeps in its own scratch, not here: every branch
    // keeps its cross-sections for as long as it lives.
};
