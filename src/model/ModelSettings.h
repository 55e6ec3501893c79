// The plain records in which a tree model keeps its model-wide settings.
#pragma once

#include <cstdint>

class CNode;
class CSplineProperty;

// The degradation choices of the root node's properties.
struct SDegradationOptions
{
    bool m_bEnabled = false;
    float m_fSegmentsScalar = 1.0f;
    bool m_bAllowWelding = true;
    bool m_bAllowCollision = true;
    float m_fFrequencyScalar = 1.0f;
    bool m_bDrawProxiesAsSpikes = true;
    bool m_bUseLowestLodMesh = false;

    // These apply only while the user drags a value.
    bool m_bInteractiveEnabled = false;
    float m_fInteractiveSegmentsScalar = 0.25f;
    bool m_bInteractiveAllowWelding = false;
    bool m_bInteractiveAllowSkinCompute = true;
    bool m_bInteractiveAllowPropagation = false;
    bool m_bLowDetailNavigation = false;
    bool m_bInteractiveAllowCurveEditCompute = false;
    bool m_bDegradeForces = false;
};

// The degradation choices together with the state that the compute derives from them.
struct SDegradationSettings : SDegradationOptions
{
    bool m_bInteractiveEditing = false;     // the user drags a value or draws a branch
    bool m_bFullRecompute = false;          // the compute after an interaction: every node is rebuilt
    bool m_bFullDetail = true;              // no interactive filter applies
    bool m_bFrameOnly = false;              // the camera moves under low-detail navigation
    CNode* m_pComputeDrawingNode = nullptr; // the node being drawn by hand when the compute began
    int32_t m_nLevelLimit = 0;              // generators from this level on keep their children as they are

    // True while an edit is kept from reaching the children of the nodes being edited.
    bool HoldsBackChildren() const
    {
        return m_bInteractiveEditing && m_bInteractiveEnabled && !m_bInteractiveAllowPropagation;
    }
    bool ForbidsCollision() const { return m_bEnabled && !m_bAllowCollision; }
};

// Growth and season animation.
struct STimelineData
{
    bool m_bGrowth = false;
    bool m_bSeason = false;
    float m_fBranchRateGUI = 1.0f; // as the timeline shows them
    float m_fLeafRateGUI = 1.0f;
    float m_fBranchRate = 0.1f; // as the nodes use them
    float m_fLeafRate = 0.01f;
    uint32_t m_uiCurrentFrame = 0;
    uint32_t m_uiEndFrame = 300;

    // The model derives these from the current frame, through the two curves.
    uint32_t m_uiTimelineFrame = 0; // the frame at which growth is shown
    float m_fSeasonValue = 0.0f;

    CSplineProperty* m_pGrowthCurve = nullptr;
    CSplineProperty* m_pSeasonCurve = nullptr;
};

enum class ELodPreviewStyle : int32_t
{
    Manual = 0,
    ScreenArea = 1,
    Distance = 2
};

// Level-of-detail settings and the choice made for the current frame. A fraction is 0 at full detail and 1 at the
// last level.
struct SLodState
{
    bool m_bEnabled = false;
    int32_t m_nCount = 1;
    int32_t m_nComputedCount = 1; // the levels that nodes build: m_nCount while enabled, else 1
    ELodPreviewStyle m_ePreviewStyle = ELodPreviewStyle::Manual;
    float m_fManualFraction = 0.0f;
    float m_fNear = 0.0f;
    float m_fFar = 0.0f;
    float m_fTransitionWidth = 0.0f;
    float m_fScreenAreaScale = 1.0f;
    float m_fBillboardStart = 0.0f;
    float m_fBillboardEnd = 0.0f;

    int32_t m_nCurrentIndex = 0;
    float m_fFraction = 0.0f;
    float m_fTransitionBlend = 1.0f;
    float m_fCameraDistance = 1.0f;
    bool m_bValid = false; // the distances are in order
};

enum class ELeafAutoCollision : int32_t
{
    None = 0,
    Cull = 1,
    Spread = 2,
    SpreadThenCull = 3,
    CullThenSpread = 4
};

enum class ELeafCollisionStyle : int32_t
{
    Classic = 0,
    Accelerated = 1,
    BestGuess = 2
};

struct SAmbientOcclusionSettings
{
    static constexpr int32_t c_nMaxSamples = 1000; // each one is a picture of the whole tree

    int32_t m_nSamples = 10;
    float m_fBlurPercentage = 0.01f;
    float m_fGlobalOffset = 0.1f;
    float m_fSkyInfluence = 0.25f;
    float m_fGroundEffect = 0.1f;
    float m_fGroundHeight = 0.125f;
};

// The choices of the tool that generates collision primitives.
struct SCollisionDialogSettings
{
    bool m_bClearExisting = true;
    bool m_bCapsules = true;
    int32_t m_nBranchCapsules = 3;
    float m_fEncompassPercentage = 0.75f;
    bool m_bSpheres = true;
    bool m_bSphereLeaves = true;
    bool m_bSphereForces = true;
    bool m_bSphereZones = true;
    int32_t m_nLeafSpheres = 3;
    float m_fLeafEncompassPercentage = 0.5f;
};

// What the last gathering of the selection found.
struct SSelectionCounts
{
    int32_t m_nGenerators = 0;
    int32_t m_nLinks = 0;
    int32_t m_nNodes = 0;
    int32_t m_nForces = 0;
    int32_t m_nCollisionObjects = 0;
    int32_t m_nControlPoints = 0;

    // Shares of the counts above.
    int32_t m_nMainControlPoints = 0;
    int32_t m_nMeshForces = 0;
    int32_t m_nOtherForces = 0;

    // Selected or not.
    int32_t m_nAllForces = 0;
    int32_t m_nAllMeshForces = 0;

    int32_t GetTotal() const
    {
        return m_nGenerators + m_nLinks + m_nNodes + m_nForces + m_nCollisionObjects + m_nControlPoints;
    }
};
