// Deals the quads of a subdivided cage back to the branches that they came from.
#pragma once

#include "model/nodes/subdivision/WeldedCage.h"

class CSkin;

// One branch's share of a cage.
struct SCageShare
{
    size_t m_uiFirstQuad = 0; // of the cage, not of the refined mesh
    size_t m_uiQuadCount = 0;
    std::array<float, 4> m_afWindConstant = {};
    std::array<CSkin*, SUBDIV_SKIN_COUNT> m_apSkins = {};
};

// The mesh is the cage of those faces, subdivided to that level. Every skin is filled afresh; neighbouring skins of the
// same kind get the same positions and normals where they meet.
void DistributeQuads(const SQuadMesh& mesh, int nLevel, std::span<const SCagePolygon* const> faces,
                     std::span<const SCageShare> shares, bool bKeepQuads);
