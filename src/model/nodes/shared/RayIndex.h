// Speeds up ray tests against a tube that must visit its triangles in their own order: runs of consecutive triangles
// lie close together there, so a box round each run rules most of them out.
#pragma once

#include "geometry/Skin.h"

#include <atomic>
#include <mutex>
#include <vector>

class CRayIndex
{
public:
    CRayIndex() = default;
    CRayIndex(const CRayIndex&) = delete;
    CRayIndex& operator=(const CRayIndex&) = delete;

    // Call it again whenever the skin has changed. Without a skin it forgets the boxes. Many skins are never tested,
    // so the boxes are made at the first test, from the skin that it names.
    void Build(const CSkin* pSkin);

    // Gives the answer of CSkin::IntersectRayTriangles for a skin in model space, with or without boxes. Threads may
    // test at the same time.
    bool Intersect(const CSkin& skin, const SRay& ray, SSkinVertex& vertex, SSkinShapeSample& shape, float& fDistance,
                   const SRayTriangleOptions& options) const;

private:
    void MakeBoxes(const CSkin& skin) const;

    mutable std::vector<RylBoundingBox> m_vBoxes;
    mutable std::atomic<bool> m_bBoxesDue = false;
    mutable std::mutex m_mutex;
};
