// The two remedies for overlapping leaves, over plain spheres. Both give, to the last bit and on any number of threads,
// what comparing every sphere with every other in list order would give.
#pragma once

#include "geometry/CullOctree.h"

#include <functional>
#include <span>

struct SCameraView;

inline constexpr int c_nMaxSpreadPasses = 20;

// Told now and then, on the calling thread, of the pass (from 0) and the sphere at work. False cancels.
using CollisionProgress = std::function<bool(int nPass, int nSphere)>;

struct SSpreadSphere
{
    RylVector3 m_vecCentre;
    float m_fRadius = 0.0f;
    float m_fScalar = 1.0f; // of the distance that it keeps from the spheres after it
};

// Pushes overlapping spheres apart while a spring draws each back to its place, and answers where they come to rest.
// After a cancel they stay where they have got to.
std::vector<RylVector3> SpreadSpheres(std::span<const SSpreadSphere> spheres, float fFactor,
                                      const CollisionProgress& progress);

// Each sphere in turn draws lots with those whose centres lie in the cube of its radius; the loser is culled.
void CullSpheres(std::span<SCullSphere> spheres, const CollisionProgress& progress);

// The same within the cells of an octree only, and sparing spheres that coincide.
void CullSpheresByOctree(std::span<SCullSphere> spheres);

// Moves the centres along the lines of sight onto the plane, facing the camera, of the nearest sphere not yet culled.
void ProjectSpheresOntoView(std::span<SCullSphere> spheres, const SCameraView& sView);
