// Whether a part of a branch gets a cap, and all that the cap takes from the node's properties.
#pragma once

#include "model/nodes/branch/skin/BranchBuild.h"
#include "model/nodes/shared/TexCoordSettings.h"

#include <optional>

struct SCapSettings
{
    // The image at a point of the cap, which spans the unit square.
    float SampleDisplacement(const RylVector2& vecUv) const;

    CDisplacementSource m_cDisplacement;
    const COffsetProperty& m_cDisplacementAmount;
    RylVector2 m_vecDisplacementU = {1.0f, 0.0f}; // where the cap's u axis goes in the image
    RylVector2 m_vecDisplacementShift = {};

    STexCoordSettings m_sBaseTexCoords = {};
    STexCoordSettings m_sDetailTexCoords = {};
    float m_fPartLength = 0.0f; // from the foot of the branch

    int m_nRings = 2;      // the tip counts as one
    float m_fAngle = 0.0f; // turns the slope and the texture, in radians
    float m_fSlope = 0.0f;
    float m_fUvScale = 1.0f;
    float m_fBorder = 0.0f; // the share of the radius that stays bark
    float m_fOffset = 0.0f; // lifts what lies inside the border
    float m_fSizeScalar = 1.0f;
    float m_fGrowthScale = 1.0f;
};

// Needs the part's finished rings.
std::optional<SCapSettings> SetUpCap(const SBranchBuild& build, int nPart);
