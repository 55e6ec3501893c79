// Orienting a placed node: towards the sky, towards a direction, or as its forces ask. Every turn leaves an
// orthonormal frame orthonormal. A share is the fraction of the full turn that is made.
#pragma once

#include "framework/math/RylMatrix3.h"

class CNode;

// A unit vector at right angles to any vector but zero.
RylVector3 GetPerpendicular(const RylVector3& vec);

// The rotation, in model space, by a share of the angle between two vectors of any length. It is the identity unless
// the angle exceeds fMinDegrees; opposite vectors turn about a fixed perpendicular.
RylMatrix3 RotationTowards(const RylVector3& vecFrom, const RylVector3& vecTo, float fShare, float fMinDegrees = 0.0f);

// Rolls the frame about its z axis so that its y axis rises.
void RollTowardsSky(RylMatrix3& matFrame, float fShare);

// Tilts the frame so that its z axis rises.
void TiltTowardsSky(RylMatrix3& matFrame, float fShare);

// A direction at the node's start, after its enabled forces have pulled at it; of unit length. Season lights do not
// pull. The forces see the frame as it was before the node began to orient itself, and as it is now.
RylVector3 BendByForces(const CNode& node, const RylVector3& vecDirection, const RylMatrix3& matBefore,
                        const RylMatrix3& matNow);
