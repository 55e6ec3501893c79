// What the levels of detail of one mesh leaf share while they are built.
#pragma once

#include "framework/math/RylMatrix3.h"

#include <optional>

struct SAssetMesh;

// The defaults are those of a leaf that is not animated.
struct SLeafGrowth
{
    float m_fSizeFraction = 1.0f;
    float m_fOrientationTime = 1.0f; // 0 to 1
};

// In season values.
struct SLeafSeasonTiming
{
    float m_fStart = 0.0f;
    float m_fChange = 0.0f; // how long the colour takes to cross the leaf
    float m_fLife = 0.0f;   // how long the leaf then stays on the tree
};

struct SLeafMeshBuild
{
    const SAssetMesh* m_pMesh = nullptr;
    RylMatrix3 m_matOrientation;
    float m_fScale = 1.0f;
    bool m_bMirrored = false;
    SLeafGrowth m_sGrowth;
    std::optional<SLeafSeasonTiming> m_sSeason;
    // Found by a walk over the ancestors, so once for all levels; none when global smoothing is off or fails.
    std::optional<RylVector3> m_vecLightingReference;
};
