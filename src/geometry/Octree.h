// COctree speeds up ray and closest-point queries over the triangles of one skin, in the skin's stored coordinates.
// The skin owns it and passes itself to each query, so that skins can move. Queries share no state.
#pragma once

#include "geometry/Intersection.h"

#include <cstdint>
#include <optional>
#include <vector>

class CSkin;

struct SNearestHit
{
    std::uint32_t m_uiTriangle = 0;
    STriangleHit m_sHit;
};

// Keeps the nearest point of the triangles that it is shown, ignoring those that face away.
struct SClosestPointSearch
{
    RylVector3 m_vecPoint;
    RylVector3 m_vecClosest{};
    float m_fDistanceSquared = FLT_MAX;
    int m_nTriangle = -1;

    void Consider(const CSkin& skin, std::uint32_t uiTriangle);
};

class COctree
{
public:
    // Triangles outside the box are left out.
    COctree(const CSkin& skin, const RylBoundingBox& box);

    std::optional<SNearestHit> IntersectRayNearest(const CSkin& skin, const SRay& ray) const;
    // Appends in no order of distance, and a triangle once for each leaf on the ray that lists it.
    void IntersectRayAll(const CSkin& skin, const SRay& ray, std::vector<SRayHit>& vHits) const;
    SClosestPointSearch FindClosestPoint(const CSkin& skin, const RylVector3& vecPoint) const;

private:
    struct COctreeNode
    {
        RylBoundingBox m_box;
        std::vector<COctreeNode> m_vChildren{}; // none or eight
        std::vector<std::uint32_t> m_vTriangles{};
    };
    class CNodeQueue;

    void InsertTriangle(const CSkin& skin, COctreeNode& node, std::uint32_t uiTriangle, int nDepth) const;
    template <typename TVisit>
    void VisitLeavesOnRay(const COctreeNode& node, const SRaySlopes& ray, const TVisit& visit) const;
    RylBoundingBox GetReach(const COctreeNode& node) const;

    COctreeNode m_root;
    RylVector3 m_vecSlack; // around every box, so that rounding loses no triangle that lies in one of its faces
};
