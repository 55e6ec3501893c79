// What a node keeps while it is hand-drawn: the stroke and the curve fitted to it.
#pragma once

#include "model/graph/NodeTypes.h"

#include <vector>

// Control points form a cubic Bezier path: the first knot, then groups of handle, handle, knot.
struct SHandDrawnData
{
    // Sets the start frame and its inverse.
    void SetStartFrame(const RylMatrix3& matStart);
    // From model space into the start frame.
    RylVector3 ToLocal(const RylVector3& vecPoint) const;
    // A transformed control point with the user's move.
    RylVector3 GetMovedPoint(size_t uiIndex) const;
    // Gives every transformed control point exactly one offset and one style.
    void FitOffsetsAndStyles();

    std::vector<RylVector3> m_vHandDrawnPoints; // the stroke, in model space

    // The node's start, and its parent's size, when the stroke was made.
    RylVector3 m_vecStartPos;
    RylMatrix3 m_matStart;
    RylMatrix3 m_matStartInverse;
    float m_fStartSizeScalar = 1.0f;

    float m_fControlPointScalar = 1.0f;                  // the accuracy of the fit
    std::vector<RylVector3> m_vControlPoints;            // in model space
    std::vector<RylVector3> m_vTransformedControlPoints; // in the start frame; the spine follows these
    std::vector<RylVector3> m_vControlPointOffsets;      // the user's moves; may be empty
    std::vector<int> m_vControlPointStyles;
    std::vector<bool> m_vDeletionMarks;
    bool m_bChanged = false; // control points were edited since the curve was last rebuilt

    SHandDrawnAnchor m_sAnchor;
    bool m_bAnchorSet = false;
    bool m_bBuilt = false; // the kind has grown its spine from this record
};
