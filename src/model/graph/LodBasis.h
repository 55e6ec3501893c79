// The largest measures that a generator's properties allow; level of detail culls its nodes against them.
#pragma once

struct SLodBasis
{
    float m_fBranchVolume = 0.0f; // radius squared times length
    float m_fRadius = 0.0f;
    float m_fFrondArea = 0.0f;
    float m_fLength = 0.0f;

    float m_fLargestLeaf = 0.0f;
    float m_fSmallestLeaf = 0.0f;
};
