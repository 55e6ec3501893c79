// A subdivision branch does not stand on its parent: it is stitched into a hole in the parent's cage.
#pragma once

#include "model/nodes/subdivision/BranchCage.h"

struct SJunction
{
    // The child's request. The start moves from the parent's axis out to its cage.
    RylVector3 m_vecStartPos;
    RylMatrix3 m_matStart; // row 1 points out of the parent
    float m_fRadius = 0.0f;
    float m_fUpperSpread = 0.0f; // how much further the hole reaches towards the parent's tip, in radii
    float m_fLowerSpread = 0.0f;

    // The parent's answer. Both lists are empty after a refusal.
    std::vector<SCageVertex> m_vJoinVertices; // round the hole, in the sense of the child's rings
    std::vector<int> m_vJoinFaces;            // the parent's polygons that were cut away
    float m_fParentURepeat = 1.0f;
};

// Prepares a finished cage for CutJunctionHole.
void BuildFaceRuns(SBranchCage& cage);

// Refuses, and leaves the cage as it is, unless the hole lies in uncut tube polygons and has one simple rim.
bool CutJunctionHole(SBranchCage& cage, SJunction& junction);
