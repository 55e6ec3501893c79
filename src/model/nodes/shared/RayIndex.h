// Speeds up ray tests against a tube that must visit its triangles in their own order: runs of consecutive triangles
// lie close together there, so a box round each run rules most of them out.
#pragma once

#include "geometry/Skin.h"

#include <vector>

class CRayIndex
{
public:
    // Call it again whenever the skin has changed. Without a skin it forgets the boxes.
    void Build(const CSkin* pSkin);

    // Gives the answer of CSkin::IntersectRayTriangles for a skin in model space, with or without boxes.
    bool Intersect(const CSkin& skin, const SRay& ray, SSkinVertex& vertex, SSkinVertexShape& shape, float& fDistance,
                   const SRayTriangleOptions& options) const;

private:
    std::vector<RylBoundingBox> m_vBoxes;
};
