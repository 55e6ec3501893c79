// The small records that the operations of CNode take and give.
#pragma once

#include "framework/math/RylMatrix3.h"
#include "framework/math/RylVector3.h"
#include "framework/properties/RylBezierSpline.h"

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

class CGenerator;
class RylProperty;
struct SNodeOverlayBuffers;

// A generator's properties, indexed like the property records of its kind.
using PropertyList = std::vector<RylProperty*>;
using AssetIdSet = std::set<int>;

// By the kind's record enum: PropertyOf(vProperties, ETree::Radius).
template <typename TRecord>
RylProperty* PropertyOf(const PropertyList& vProperties, TRecord record)
{
    return vProperties[static_cast<size_t>(record)];
}

// ---- Placement ----

// Where on a branch's spine a child sits.
struct SSpineLocation
{
    int m_nPart = 0;          // 0 the main part, 1 the left arm, 2 the right arm
    int m_nSample = 0;        // the cross-section before the location
    float m_fDistance = 0.0f; // from that cross-section, along the spine
};

// Asks a parent for a spot on it.
struct SPlacementRequest
{
    float m_fPercent = 0.0f;                  // along the parent, 0..1
    float m_fTurn = 0.0f;                     // about the parent, in turns
    uint32_t m_uiSeedId = 0;                  // the child's; its lowest bit picks the arm of a fork
    const CGenerator* m_pGenerator = nullptr; // the child's, whose masks apply; none for no masks
    bool m_bAllowMeshPlacement = true;        // a zone may choose a spot on its mesh instead of its disc
    SSpineLocation* m_pLocation = nullptr;    // filled by a branch when given
};

// The parent's answer.
struct SPlacementSpot
{
    RylVector3 m_vecPosition;
    RylMatrix3 m_matFrame;
    RylMatrix3
        m_matStartInverse; // not an inverse: a second frame, which differs from m_matFrame only while a branch grows
    float m_fPathDistance = 0.0f; // from the foot of the tree, along the branches
};

// A parent's thickness at a spot; -1 for a parent that has none.
struct SRadiusAt
{
    float m_fRadius = -1.0f;
    float m_fRadiusAux = -1.0f;
};

// A fork carries children on two arms from m_fScalar on.
struct SChildCountRange
{
    int m_nCount = 1;
    float m_fScalar = 1.0f;
};

// Limits a ray test against a parent's surface.
struct SSurfaceSearch
{
    float m_fPercent = 0.0f; // along the asking child
    uint32_t m_uiSeedId = 0;
    float m_fMaxDistance = 0.0f;
    const SSpineLocation* m_pLocation = nullptr; // where the asking child sits, when it is known
};

// ---- Growth and wind ----

constexpr int c_nGrowthFrameNotSet = 5000000;

// The frames between which a generator's nodes grow.
struct SFrameRange
{
    int m_nFirst = 0;
    int m_nLast = 0;
};

// Where a child sits on a parent that is still growing.
struct SGrowthPlacement
{
    RylVector3 m_vecPosition; // in and out
    RylMatrix3 m_matFrame;    // in and out
    RylVector3 m_vecOffset;   // out
};

struct SNodeWindData
{
    float m_afValues[4] = {};
    int m_nLevel = 0; // 1 for a trunk; 0 for none
};

// The sum over the trunks from which the model finds its wind anchor.
struct SAnchorSum
{
    RylVector3 m_vecSum;
    int m_nCount = 0;
    float m_fLongest = 0.0f;
};

// ---- Overlays ----

constexpr int c_nAnyMaterial = -1;

// Asks for one kind of geometry in immediate-mode buffers.
struct SBufferRequest
{
    bool m_bRecurse = false;
    int m_nMaterialId = c_nAnyMaterial;
    int m_nLod = 0;
    int m_nWindGroup = 1; // 1 or 2; leaves only
    SNodeOverlayBuffers* m_pBuffers = nullptr;
    SNodeOverlayBuffers* m_pEditedBuffers = nullptr; // when given, only selected nodes are added, edited ones here
};

struct SFrameLineRequest
{
    bool m_bRecurse = true;
    int m_nLod = 0;
    SNodeOverlayBuffers* m_pBuffers = nullptr;
    SNodeOverlayBuffers* m_pHighlightBuffers = nullptr;
    bool m_bIncludeUnselected = false;
    bool m_bLimitLevels = false; // only generators up to level 2
};

// Asks for the skins of one level of detail, for the render batches.
struct SBatchRequest
{
    int m_nLod = 0;
    bool m_bSelectedOnly = false;
};

// ---- Occlusion, assets, collision ----

// How a node's ambient occlusion is shown.
struct SDisplayScalars
{
    float m_fOffset = 0.5f;
    float m_fContrast = 1.0f;
    float m_fMin = 0.3f;
    float m_fMax = 1.0f;
};

// What "Reset lightmap scalars" makes of a generator's lightmap scale: this value, a parent curve that is constant 1
// and, where the kind gives one, this profile.
struct SLightmapScaleReset
{
    int m_nRecord = 0;
    float m_fValue = 1.0f;
    std::optional<ECurvePreset> m_eProfile;
};

struct SLeafSphere
{
    RylVector3 m_vecCentre;
    float m_fRadius = 0.0f;
};

struct SCollisionCapsule
{
    RylVector3 m_vecStart;
    RylVector3 m_vecEnd;
    float m_fRadius = 0.0f;
};

// ---- Hand drawing ----

// A point under the pointer, with the axes of the view it was picked in.
struct SSpinePickRequest
{
    RylVector3 m_vecPoint;
    RylVector3 m_vecViewUp;
    RylVector3 m_vecViewRight;
    RylVector3 m_vecViewDirection;
};

struct SSpinePick
{
    float m_fPercent = 0.0f;
    float m_fTurn = 0.0f;
    int m_nPart = 0; // as in SSpineLocation
};

// Pins the texture of a branch that turns hand-drawn, so that it does not roll.
struct SHandDrawnAnchor
{
    RylVector3 m_vecPoint;
    float m_fTextureU = 0.0f;
    RylVector3 m_vecDirection{1.0f, 0.0f, 0.0f};
};
