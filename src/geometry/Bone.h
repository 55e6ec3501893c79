// One bone of the hierarchy that describes a tree to physics and skeletal animation. Bones are written, never read.
#pragma once

#include "framework/math/RylVector3.h"

#include <cstdint>
#include <vector>

class RylXMLInterface;

struct SBone
{
    std::uint32_t m_uiId = 0;
    std::int32_t m_nParentId = 0;
    RylVector3 m_vecStart;
    RylVector3 m_vecEnd;
    float m_fRadius = 0.0f;
    float m_fMass = 0.0f;
    float m_fMassWithChildren = 0.0f;
    std::int32_t m_nDepth = 0;
    std::int32_t m_nNumChildren = 0; // all descendants, not only the direct ones
    bool m_bBreakable = true;
    std::vector<SBone*> m_vChildren;

    // These three fill in their field for this bone and all below it.
    float SumMass();
    void SetDepth(std::int32_t nDepth);
    // Returns the size of the subtree, this bone included.
    std::int32_t CountDescendants();

    void Save(RylXMLInterface& xml) const;
};
