// The handles of nodes that are placed and turned as a whole.
#pragma once

#include "model/graph/NodeManipulator.h"
#include "model/graph/NodeTypes.h"

// The frame turned about one of its own axes.
RylMatrix3 Turned(RylMatrix3 matFrame, const RylVector3& vecOwnAxis, float fDegrees);

// Makes handles of one size round one point, for a node that has its properties. A handle acts about, or along, the z
// axis of its frame.
struct SHandleMaker
{
    CNodeManipulator Ring(ENodeManipulatorKind eKind, const RylMatrix3& matFrame, RylProperty* pProperty,
                          float fSign = 1.0f) const;
    CNodeManipulator Arrow(const RylMatrix3& matFrame, RylProperty* pProperty, float fValueScale = 1.0f) const;

    // For a centre on the parent: these move a node that floats at vecNode along and round the parent, and away from
    // it.
    std::vector<CNodeManipulator> PlacementSet(const RylMatrix3& matFrame, const RylVector3& vecNode,
                                               RylProperty* pAngle, RylProperty* pDistance, RylProperty* pSize) const;
    // For a centre at the node: these turn it about, and move it along, each axis of the frame.
    std::vector<CNodeManipulator> OrientationSet(const RylMatrix3& matFrame, RylProperty* pAboutX, RylProperty* pAboutY,
                                                 RylProperty* pAboutZ, RylProperty* pSize) const;

    CNode* m_pNode;
    RylVector3 m_vecCentre;
    float m_fSize;
};
