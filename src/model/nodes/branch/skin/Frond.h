// The stages that build the fronds of one part. A frond is a strip with one row of vertices for each cross-section of
// the frond range; further fronds are copies of it turned about the spine, and a mesh frond is bent along it.
#pragma once

#include "model/nodes/branch/skin/BranchBuild.h"

struct SAssetMesh;

// "Frond:Flip" is a set of these.
enum EFrondFlip
{
    FROND_FLIP_MAPPING = 1,
    FROND_FLIP_SHAPE = 2,
    FROND_FLIP_BOTH = FROND_FLIP_MAPPING | FROND_FLIP_SHAPE
};

enum class EFrondMapping
{
    CenteredSurface,
    Surface,
    Planar
};

inline constexpr float c_fDegreesPerFrondRoll = -180.0f;
// A leaf-style frond's values for the wind shaders.
inline constexpr float c_fMostLeafWindWeight = 10.0f;
inline constexpr float c_fLeafWindPhaseRange = 100.0f;

// Where the strip keeps the row of each cross-section of the frond range. A build fills it and reads it; the node keeps
// only the skin.
struct SFrondRows
{
    bool IsKept(size_t uiSection) const { return m_vStarts[uiSection] >= 0; }

    std::vector<int> m_vStarts; // -1 for a cross-section at which the frond bends too little to need a row
    int m_nPoints = 0;          // in every row
};

struct SFrondBuild : SBranchBuild
{
    SFrondBuild(CSpineNode& node, SSpineLod& lod, const SLodStep& step, int nPart);

    // The cross-sections from the start of the frond to its end.
    std::span<SSpinePoint> GetRange() const;
    std::span<SSkinVertex> GetRow(size_t uiSection) const; // of a kept cross-section of the range
    // The draws that give a leaf-style frond its phases.
    CRandomStream MakeWindStream() const;

    const int m_nPart;
    SSpinePart& m_sPart;
    const bool m_bLeafStyle;
    const bool m_bNamesMesh;
    const int m_nMeshId;
    const SAssetMesh* const m_pMesh; // null too when the mesh named is missing
    const int m_nFlip;               // of EFrondFlip
    SFrondRows& m_sRows;             // the scratch of this thread, reused from build to build
};

// The vertices of the first frond. False when there would be too many.
bool BuildFrondStrip(const SFrondBuild& build);
void ComputeFrondFrames(const SFrondBuild& build);
// Replaces the strip. False, with a warning, when the mesh cannot be bent along it.
bool BuildMeshFronds(const SFrondBuild& build);
