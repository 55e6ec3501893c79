// Reduces many spheres to a few that cover about the same space.
#pragma once

#include "model/graph/NodeTypes.h"

// Encloses both, unless one already contains the other: it then comes out smaller than that one.
SLeafSphere MergeTwoSpheres(const SLeafSphere& first, const SLeafSphere& second);

// The pair with the lowest cost merges first.
inline float GetMergeCost(const SLeafSphere& first, const SLeafSphere& second)
{
    return DistanceSquared(first.m_vecCentre, second.m_vecCentre) - (first.m_fRadius + second.m_fRadius);
}

// Merges pairs until uiCount spheres are left, or one. The result takes the place of the pair's first sphere, and of
// equal pairs the earliest in the list goes first.
std::vector<SLeafSphere> MergeSpheres(const std::vector<SLeafSphere>& vSpheres, size_t uiCount);
