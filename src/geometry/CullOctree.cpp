/*
 * Insert hands a sphere to every leaf whose box it reaches, and a leaf that grows too full splits
 * into octants and deals its spheres out again. CullOverlaps then descends to the leaves and
 * compares the spheres listed in each. Leaves hold pointers, so a sphere culled in one leaf counts
 * as culled in the others that list it.
 */
#include "geometry/CullOctree.h"

#include "geometry/Intersection.h"

#include <utility>

namespace
{
constexpr int c_nMaxDepth = 3;
constexpr std::size_t c_nMaxSpheresPerLeaf = 500;

// Only the first sphere's radius counts, and it spans a cube. A sphere never crowds one at its very centre.
bool Crowds(const SCullSphere& first, const SCullSphere& second)
{
    const RylVector3 vecOffset = first.m_vecCentre - second.m_vecCentre;
    return std::abs(vecOffset.x) <= first.m_fRadius && std::abs(vecOffset.y) <= first.m_fRadius &&
           std::abs(vecOffset.z) <= first.m_fRadius && first.m_vecCentre != second.m_vecCentre;
}
} // namespace

CCullOctree::CCullOctree(const RylBoundingBox& box)
    : m_root({Min(box.m_vecMin, box.m_vecMax), Max(box.m_vecMin, box.m_vecMax)})
{
}

void CCullOctreeNode::Insert(SCullSphere& sphere, int nDepth)
{
    // A sphere that merely touches the box, or has radius 0, is dropped, and the negation also
    // drops a NaN distance.
    if (!(DistanceSquaredToPoint(m_box, sphere.m_vecCentre) < Square(sphere.m_fRadius)))
        return;

    if (!m_vChildren.empty())
    {
        for (CCullOctreeNode& child : m_vChildren)
            child.Insert(sphere, nDepth + 1);
        return;
    }

    m_vSpheres.push_back(&sphere);
    if (nDepth >= c_nMaxDepth || m_vSpheres.size() <= c_nMaxSpheresPerLeaf)
        return;

    for (int nOctant = 0; nOctant < 8; ++nOctant)
        m_vChildren.emplace_back(GetOctant(m_box, nOctant));
    // The children exist by now, so Insert at the same depth passes each sphere down and this
    // node's list stays empty.
    for (SCullSphere* pListed : std::exchange(m_vSpheres, {}))
        Insert(*pListed, nDepth);
}

void CCullOctreeNode::CullOverlaps()
{
    for (CCullOctreeNode& child : m_vChildren)
        child.CullOverlaps();

    for (SCullSphere* pFirst : m_vSpheres)
    {
        // A sphere that loses during its own turn still finishes the turn.
        if (pFirst->m_bCulled)
            continue;
        for (SCullSphere* pSecond : m_vSpheres)
        {
            if (pSecond->m_bCulled || !Crowds(*pFirst, *pSecond))
                continue;
            // The first loses when its share of the joint weight exceeds its draw: weights 3 and 1
            // with a draw of 0.5 give 3 > 2. If the loser is protected, neither goes.
            const bool bFirstLoses = pFirst->m_fWeight > (pFirst->m_fWeight + pSecond->m_fWeight) * pFirst->m_fDraw;
            SCullSphere& loser = bFirstLoses ? *pFirst : *pSecond;
            if (!loser.m_bProtected)
                loser.m_bCulled = true;
        }
    }
}
