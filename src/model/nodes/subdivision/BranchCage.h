// The coarse quads that one subdivision branch contributes to its cage node.
#pragma once

#include "framework/math/RylVector2.h"
#include "model/nodes/shared/SpinePoint.h"

#include <array>
#include <vector>

// Corners this close in every coordinate are one vertex of the welded cage.
inline constexpr float c_fWeldTolerance = 1e-5f;

enum ESubDivSkin
{
    SUBDIV_BRANCH_SKIN = 0,
    SUBDIV_CAP_SKIN = 1,
    SUBDIV_SKIN_COUNT
};

// A vertex of a ring.
struct SCageVertex
{
    RylVector3 m_vecPosition;
    RylVector3 m_vecNormal;
    RylVector3 m_vecDisplacement;
    RylVector2 m_vecBaseUv;
    RylVector2 m_vecDetailUv;
    RylVector2 m_vecWindWeights; // of the two levels, in whole thousandths
    float m_fRelaxWeight = 0.0f;
};

// What subdivision interpolates within a quad, so that it may jump from one quad to the next.
struct SCornerValues
{
    RylVector2 m_vecBaseUv;
    RylVector2 m_vecDetailUv;
    RylVector2 m_vecBlendUv;     // the parent's base coordinates, at a junction
    float m_fBlendWeight = 1.0f; // 0 shows only the parent's texture
    RylVector2 m_vecWindWeights;
};

struct SCageCorner : SCornerValues
{
    RylVector3 m_vecPosition;
    RylVector3 m_vecPreRelaxOffset;  // smooths a junction
    RylVector3 m_vecPostRelaxOffset; // displacement and flares, which relaxing would wear away
    float m_fRelaxWeight = 0.0f;
};

// Corners 0 and 1 lie on the ring nearer the tip, corners 1 and 2 in the column with the smaller number:
//
//     1 --- 0
//     |     |      seen from outside, with the tip upwards
//     2 --- 3
struct SCagePolygon
{
    std::array<SCageCorner, 4> m_asCorners;
    ESubDivSkin m_eSkin = SUBDIV_BRANCH_SKIN;
    bool m_bPresent = true;      // false where a child has cut its junction
    bool m_bTubePolygon = false; // only these can be cut
};

// The ring vertices at the corners of a tube polygon.
using SQuadFace = std::array<int, 4>;

// A sphere round a run of consecutive polygons.
struct SFaceRun
{
    static constexpr int c_nFaces = 16;

    RylVector3 m_vecCentre;
    float m_fRadius = 0.0f;
};

// The polygons stand in rows of m_nRingSize: the join row if there is one, the tube from its foot up, the rim, the
// cap's rings, and half a row that closes the cap.
struct SBranchCage
{
    void Clear()
    {
        m_vSegmentPoints.clear();
        m_vSegmentTexV.clear();
        m_vRingVertices.clear();
        m_vCageFaces.clear();
        m_vCageFaceMarks.clear();
        m_vFaceRuns.clear();
    }

    std::vector<SSpinePoint> m_vSegmentPoints; // one for each ring
    std::vector<RylVector2> m_vSegmentTexV;    // the base and the detail V of each ring
    std::vector<SCageVertex> m_vRingVertices;  // ring after ring
    std::vector<SCagePolygon> m_vCageFaces;
    std::vector<SQuadFace> m_vCageFaceMarks; // indexed like the polygons, up to the end of the tube
    std::vector<SFaceRun> m_vFaceRuns;
    int m_nRingSize = 0;                        // even, so that quads can close the cap
    float m_fBaseURepeat = 1.0f;                // of the base texture around a ring
    std::array<float, 4> m_afWindConstant = {}; // the phase and the direction of each wind level
};
