/*
 * Sorts a skin's triangles into a tree of boxes, so that ray and closest-point queries can skip
 * those in boxes out of reach. A triangle goes into each leaf whose slightly enlarged box it
 * overlaps, so several leaves may list it. Nearest queries take nodes from a queue by distance and
 * stop once the next lies beyond the best result. The tree stores only index positions, so a query
 * must pass the skin it was built from, with its geometry unchanged.
 */
#include "geometry/Octree.h"

#include "geometry/Skin.h"

#include <algorithm>
#include <array>
#include <utility>

namespace
{
constexpr int c_nMaxDepth = 3;
constexpr std::size_t c_nMaxTrianglesPerLeaf = 100;
// Eight children on each of three levels: 8 * 8 * 8 = 512.
constexpr std::size_t c_nMaxLeaves = 1 << (3 * c_nMaxDepth);
constexpr float c_fRelativeSlack = 1e-6f;

std::optional<STriangleHit> HitAhead(const CSkin& skin, std::uint32_t uiTriangle, const SRay& ray)
{
    const auto hit = RayTriangleIntersect(ray.m_vecOrigin, ray.m_vecDirection, skin.GetCorner(uiTriangle, 0),
                                          skin.GetCorner(uiTriangle, 1), skin.GetCorner(uiTriangle, 2));
    // The intersection also reports triangles behind the origin. These comparisons drop them, and
    // a NaN or infinite distance too.
    return hit && hit->t >= 0.0f && hit->t < FLT_MAX ? hit : std::nullopt;
}
} // namespace

void SClosestPointSearch::Consider(const CSkin& skin, std::uint32_t uiTriangle)
{
    const STrianglePlane plane = skin.GetTrianglePlane(uiTriangle);
    const RylVector3& a = skin.GetCorner(uiTriangle, 0);
    // Skips a triangle whose plane has the point behind it. The distance to the plane is never
    // more than that to the triangle, so a plane farther off than the best result rules the
    // triangle out cheaply.
    if (Dot(a - m_vecPoint, plane.m_sPlane.m_vecNormal) > 0.0f ||
        m_fDistanceSquared < Square(plane.m_sPlane.SignedDistance(m_vecPoint)))
        return;

    const RylVector3 vecClosest =
        ClosestPointOnTriangle(a, skin.GetCorner(uiTriangle, 1), skin.GetCorner(uiTriangle, 2), plane.m_vecEdge1,
                               plane.m_vecEdge2, m_vecPoint);
    const float fDistanceSquared = DistanceSquared(vecClosest, m_vecPoint);
    // With a strict comparison the first of several equally near triangles stays, and meeting one
    // again in another leaf changes nothing.
    if (fDistanceSquared < m_fDistanceSquared)
    {
        m_fDistanceSquared = fDistanceSquared;
        m_vecClosest = vecClosest;
        m_nTriangle = static_cast<int>(uiTriangle);
    }
}

// Hands out nodes nearest first. It lives on the stack of one query; its nodes never contain one another, so there
// are no more of them than an octree can have leaves.
class COctree::CNodeQueue
{
public:
    void Push(float fDistance, const COctreeNode& node)
    {
        m_aEntries[m_nCount++] = {fDistance, &node};
        std::push_heap(m_aEntries.begin(), m_aEntries.begin() + m_nCount, Farther);
    }

    // Null when no node is left within the distance.
    const COctreeNode* PopWithin(float fDistance)
    {
        if (m_nCount == 0 || m_aEntries[0].m_fDistance > fDistance)
            return nullptr;
        std::pop_heap(m_aEntries.begin(), m_aEntries.begin() + m_nCount, Farther);
        return m_aEntries[--m_nCount].m_pNode;
    }

private:
    struct SEntry
    {
        float m_fDistance;
        const COctreeNode* m_pNode;
    };

    // The standard heap keeps its greatest entry in front; ordering by "farther" puts the nearest
    // there.
    static bool Farther(const SEntry& a, const SEntry& b) { return a.m_fDistance > b.m_fDistance; }

    std::array<SEntry, c_nMaxLeaves> m_aEntries;
    std::size_t m_nCount = 0;
};

COctree::COctree(const CSkin& skin, const RylBoundingBox& box) : m_root{box}
{
    // The root then stays without triangles, and queries find nothing.
    if (!box.IsValid())
        return;

    // Rounding errors grow with the coordinates, not with the box, so the slack follows their
    // largest magnitude, the skin's origin included. A sum of 1000 gives a slack of 0.001.
    const RylVector3 vecExtreme = Max(-box.m_vecMin, box.m_vecMax) + Max(-skin.GetOrigin(), skin.GetOrigin());
    const float fSlack = c_fRelativeSlack * std::max({vecExtreme.x, vecExtreme.y, vecExtreme.z});
    m_vecSlack = {fSlack, fSlack, fSlack};

    for (std::uint32_t i = 0; i < skin.GetTriangleCount(); ++i)
        InsertTriangle(skin, m_root, 3 * i, 0);
}

RylBoundingBox COctree::GetReach(const COctreeNode& node) const
{
    return {node.m_box.m_vecMin - m_vecSlack, node.m_box.m_vecMax + m_vecSlack};
}

void COctree::InsertTriangle(const CSkin& skin, COctreeNode& node, std::uint32_t uiTriangle, int nDepth) const
{
    // The box grows by the same slack as in GetReach, so queries search the very region that
    // decided which triangles a leaf lists.
    if (!TriangleBoxOverlap(node.m_box.GetCenter(), node.m_box.GetSize() * 0.5f + m_vecSlack,
                            skin.GetCorner(uiTriangle, 0), skin.GetCorner(uiTriangle, 1),
                            skin.GetCorner(uiTriangle, 2)))
        return;

    if (!node.m_vChildren.empty())
    {
        for (COctreeNode& child : node.m_vChildren)
            InsertTriangle(skin, child, uiTriangle, nDepth + 1);
        return;
    }

    node.m_vTriangles.push_back(uiTriangle);
    // The 101st triangle splits a leaf, except at the greatest depth, where the list grows without
    // limit.
    if (nDepth >= c_nMaxDepth || node.m_vTriangles.size() <= c_nMaxTrianglesPerLeaf)
        return;

    for (int nOctant = 0; nOctant < 8; ++nOctant)
        node.m_vChildren.push_back({GetOctant(node.m_box, nOctant)});
    // The list is emptied first, as an inner node keeps no triangles. Since the node now has
    // children, each call passes its triangle on to them, which may split in turn; the depth is
    // unchanged because the calls re-enter this same node.
    for (const std::uint32_t uiListed : std::exchange(node.m_vTriangles, {}))
        InsertTriangle(skin, node, uiListed, nDepth);
}

template <typename TVisit>
void COctree::VisitLeavesOnRay(const COctreeNode& node, const SRaySlopes& ray, const TVisit& visit) const
{
    // A miss rules out the whole subtree, since the children lie within this box.
    const std::optional<float> fEntry = RayIntersectsBox(ray, GetReach(node));
    if (!fEntry)
        return;
    if (!node.m_vTriangles.empty())
        visit(*fEntry, node);
    for (const COctreeNode& child : node.m_vChildren)
        VisitLeavesOnRay(child, ray, visit);
}

std::optional<SNearestHit> COctree::IntersectRayNearest(const CSkin& skin, const SRay& ray) const
{
    CNodeQueue queue;
    VisitLeavesOnRay(m_root, PrecomputeRaySlopes(ray.m_vecOrigin, ray.m_vecDirection),
                     [&](float fEntry, const COctreeNode& leaf) { queue.Push(fEntry, leaf); });

    // A triangle may be hit beyond the leaf that lists it, so a hit ends the search only for leaves behind it.
    std::optional<SNearestHit> nearest;
    float fBest = FLT_MAX;
    // The limit shrinks with each nearer hit. With a hit at 5, a leaf entered at 4 is still
    // searched, while one entered at 6 ends the loop.
    while (const COctreeNode* pLeaf = queue.PopWithin(fBest))
    {
        for (const std::uint32_t uiTriangle : pLeaf->m_vTriangles)
        {
            if (const auto hit = HitAhead(skin, uiTriangle, ray); hit && hit->t < fBest)
            {
                fBest = hit->t;
                nearest = {uiTriangle, *hit};
            }
        }
    }
    return nearest;
}

void COctree::IntersectRayAll(const CSkin& skin, const SRay& ray, std::vector<SRayHit>& vHits) const
{
    // Hits are appended in the order of the tree, not by distance, and what vHits already holds
    // stays.
    const auto AddHits = [&](float, const COctreeNode& leaf) {
        for (const std::uint32_t uiTriangle : leaf.m_vTriangles)
        {
            if (const auto hit = HitAhead(skin, uiTriangle, ray))
            {
                const RylVector3 vecPoint = hit->Interpolate(
                    skin.GetCorner(uiTriangle, 0), skin.GetCorner(uiTriangle, 1), skin.GetCorner(uiTriangle, 2));
                vHits.push_back({uiTriangle, skin.GetTrianglePlane(uiTriangle).m_sPlane.m_vecNormal, vecPoint, hit->t});
            }
        }
    };
    VisitLeavesOnRay(m_root, PrecomputeRaySlopes(ray.m_vecOrigin, ray.m_vecDirection), AddHits);
}

SClosestPointSearch COctree::FindClosestPoint(const CSkin& skin, const RylVector3& vecPoint) const
{
    SClosestPointSearch search{vecPoint};
    CNodeQueue queue;
    queue.Push(0.0f, m_root);
    // Queue and limit both use squared distances. A node leaves the queue before its eight
    // children enter, a net gain of seven, so even opening all 1 + 8 + 64 inner nodes gives 1 + 7
    // * 73 = 512 entries, just what the queue holds.
    while (const COctreeNode* pNode = queue.PopWithin(search.m_fDistanceSquared))
    {
        for (const COctreeNode& child : pNode->m_vChildren)
            queue.Push(DistanceSquaredToPoint(GetReach(child), vecPoint), child);
        for (const std::uint32_t uiTriangle : pNode->m_vTriangles)
            search.Consider(skin, uiTriangle);
    }
    return search;
}
