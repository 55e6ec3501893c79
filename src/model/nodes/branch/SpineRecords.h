// What a branch node holds: its grown spine, and for each level of detail the cross-sections and the skins on them.
#pragma once

#include "geometry/Bone.h"
#include "geometry/Skin.h"
#include "model/nodes/shared/RayIndex.h"
#include "model/nodes/shared/SpinePoint.h"

#include <array>
#include <memory>
#include <span>
#include <vector>

class CCap;

// A branch is its main part and, when it forks, two arms.
constexpr int c_nMainPart = 0;
constexpr int c_nLeftArm = 1;
constexpr int c_nRightArm = 2;
constexpr int c_nMaxParts = 3;

// Where along a part it breaks off.
struct SSpineBreak
{
    float m_fSpot = -1.0f;
    bool m_bBroken = false;
};

// The result of growth. Building the cross-sections may take back the fork and the breaks.
struct SSpineShape
{
    int GetPartCount() const { return m_bForked ? c_nMaxParts : 1; }

    std::array<float, c_nMaxParts> m_afStopPercent = {-1.0f, -1.0f, -1.0f}; // where a force cut the part; -1 for uncut
    std::array<SSpineBreak, c_nMaxParts> m_asBreaks;
    float m_fSpineLength = 0.0f; // every fraction of the spine refers to this
    float m_fLength = 0.0f;      // as children see it: without the piece inside the parent
    float m_fRadius = 0.0f;      // at the start; growth animation scales it
    float m_fBaseRadius = 0.0f;  // of the fully grown shape

    bool m_bForked = false;
    int m_nForkIndex = -1; // in the grown spine
    float m_fForkPercent = 0.0f;
    std::array<float, 3> m_afForkCosines = {}; // between the arms, main and left, main and right
    std::array<float, 2> m_afArmRadiusScale = {};

    bool m_bWelded = false;
    float m_fWeldDistance = 0.0f;

    bool m_bFlipped = false; // by "Spine:Unify orientation"
};

// Where the node stands in the growth animation.
struct SSpineGrowth
{
    bool m_bAnimated = false;
    unsigned m_uiFramesElapsed = 0; // since the node's own start frame
    RylVector3 m_vecOffset;         // the parent's growth vector at the node's spot
    float m_fScale = 1.0f;          // of the radius
};

// One part of a branch at one level of detail.
struct SSpinePart
{
    SSpinePart();
    ~SSpinePart();

    // The mesh fronds when there are any, else the strips; may be null.
    CSkin* GetFrondGeometry() const;
    CSkin* GetCapSkin() const; // may be null
    std::array<CSkin*, 4> GetSkins() const
    {
        return {m_pBranchSkin.get(), GetCapSkin(), m_pFrondSkin.get(), m_pFrondMeshSkin.get()};
    }
    // The cross-sections before growth animation cut them.
    const std::vector<SSpinePoint>& GetUncutSamples() const
    {
        return m_vGrowthSamples.empty() ? m_vSamples : m_vGrowthSamples;
    }

    std::vector<SSpinePoint> m_vSamples;       // the cross-sections, one per ring
    std::vector<SSpinePoint> m_vGrowthSamples; // empty without growth animation
    float m_fLength = 0.0f;
    float m_fGrownLength = 0.0f;
    SSpinePoint m_sAnchor; // the uncut cross-section at which growth animation cuts

    std::unique_ptr<CSkin> m_pBranchSkin;
    std::unique_ptr<CCap> m_pCap;
    std::unique_ptr<CSkin> m_pFrondSkin;
    std::unique_ptr<CSkin> m_pFrondMeshSkin;
    std::vector<SBone> m_vBones;
    CRayIndex m_cRayIndex; // of the branch skin, at full detail

    int m_nFrondStartSample = -1;
    int m_nFrondEndSample = -1;
    int m_nFrondCount = 0;
    float m_fFrondStartDistance = 0.0f;
    float m_fFrondLength = 0.0f;
};

// One level of detail of a branch.
struct SSpineLod
{
    SSpinePart& Part(int nPart) { return *m_apParts[nPart]; }
    const SSpinePart& Part(int nPart) const { return *m_apParts[nPart]; }

    // The main part always exists, the arms whenever the node is forked.
    std::array<std::unique_ptr<SSpinePart>, c_nMaxParts> m_apParts;
    int m_nWeldSegments = 1; // rings in the weld region
    RylVector3 m_vecForkDirection;
    float m_fLodForkRadius = 0.0f;
    float m_fFrondWidth = 0.0f; // half of it

    bool m_bBranchCulled = false; // and the caps with it
    bool m_bFrondsCulled = false;
    bool m_bBlendsIntoParent = false; // the weld has given the branch skin blend texture coordinates
};

// What the builders are told of the level of detail that they build, and of the one after it.
struct SLodStep
{
    int m_nLod = 0;
    float m_fFraction = 0.0f;     // 0 at full detail, 1 at the last level
    float m_fNextFraction = 0.0f; // -1 when any level culls the fronds
    bool m_bNextCullsBranch = false;
    bool m_bNextCullsFronds = false;
    int m_nNextFrondCount = 0; // this level's own at the last level
};
