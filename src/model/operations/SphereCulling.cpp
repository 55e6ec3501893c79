#include "framework/math/Ray.h"
#include "gl/CameraView.h"
#include "model/operations/BoxTree.h"
#include "model/operations/SphereCollision.h"

#include <algorithm>

namespace
{
constexpr uint32_t c_uiSpheresPerReport = 1024;

// Only the first sphere's radius counts.
bool Crowds(const SCullSphere& first, const SCullSphere& second)
{
    const RylVector3 vecOffset = first.m_vecCentre - second.m_vecCentre;
    return std::abs(vecOffset.x) <= first.m_fRadius && std::abs(vecOffset.y) <= first.m_fRadius &&
           std::abs(vecOffset.z) <= first.m_fRadius;
}

void CullLoser(SCullSphere& first, SCullSphere& second)
{
    SCullSphere& loser = first.m_fWeight > (first.m_fWeight + second.m_fWeight) * first.m_fDraw ? first : second;
    loser.m_bCulled |= !loser.m_bProtected;
}
} // namespace

// A sphere that loses still finishes its turn, and the outcome of a pair never changes. So the order of the opponents
// within a turn does not matter, and a second pass would find nothing left to cull.
void CullSpheres(std::span<SCullSphere> spheres, const CollisionProgress& progress)
{
    std::vector<RylVector3> vCentres;
    vCentres.reserve(spheres.size());
    for (const SCullSphere& sphere : spheres)
        vCentres.push_back(sphere.m_vecCentre);
    const CPointTree tree(vCentres);

    std::vector<uint32_t> vNeighbours;
    bool bGoOn = true;
    for (uint32_t j = 0; j < spheres.size() && bGoOn; ++j)
    {
        if (j % c_uiSpheresPerReport == 0)
            bGoOn = progress(0, static_cast<int>(j));
        SCullSphere& sphere = spheres[j];
        if (sphere.m_bCulled)
            continue;

        tree.FindOverlaps(MakeSearchCube(sphere.m_vecCentre, sphere.m_fRadius), vNeighbours);
        for (const uint32_t k : vNeighbours)
        {
            if (k != j && !spheres[k].m_bCulled && Crowds(sphere, spheres[k]))
                CullLoser(sphere, spheres[k]);
        }
    }
}

// The octree spans the spheres themselves. The model's extents would do, but they depend on the last spreading.
void CullSpheresByOctree(std::span<SCullSphere> spheres)
{
    RylBoundingBox box;
    for (const SCullSphere& sphere : spheres)
    {
        if (!sphere.m_bCulled && sphere.m_vecCentre.IsFinite())
            box.Grow(sphere.m_vecCentre);
    }

    CCullOctree octree(box);
    for (SCullSphere& sphere : spheres)
    {
        if (!sphere.m_bCulled)
            octree.Insert(sphere);
    }
    octree.CullOverlaps();
}

void ProjectSpheresOntoView(std::span<SCullSphere> spheres, const SCameraView& sView)
{
    RylVector3 vecNearest;
    float fNearest = FLT_MAX;
    for (const SCullSphere& sphere : spheres)
    {
        const float fDistance = DistanceSquared(sphere.m_vecCentre, sView.m_vecPosition);
        if (!sphere.m_bCulled && fDistance < fNearest)
        {
            fNearest = fDistance;
            vecNearest = sphere.m_vecCentre;
        }
    }

    const SPlane plane = MakePlane(Cross(sView.m_vecRight, sView.m_vecUp), vecNearest);
    for (SCullSphere& sphere : spheres)
    {
        RylVector3& vecCentre = sphere.m_vecCentre;
        if (sView.m_bOrthographic)
            vecCentre -= plane.m_vecNormal * plane.SignedDistance(vecCentre);
        else if (!RayPlaneIntersectPositive(plane, {sView.m_vecPosition, vecCentre - sView.m_vecPosition}, vecCentre))
            vecCentre = {};
    }
}
