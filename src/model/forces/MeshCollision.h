// How a surface steers, deflects and stops growth. The skin lies in model space and has its octree.
#pragma once

#include "model/forces/ForceField.h"

class CSkin;

// Leads growth that heads into the surface along it. fStrength includes the node's weight.
RylVector3 ComputeMeshAvoidOffset(const CSkin& skin, float fStrength, const SAttenuation& sAttenuation,
                                  const SGrowthState& sGrowth);
// Pulls towards the nearest point of the surface.
RylVector3 ComputeMeshAttractOffset(const CSkin& skin, float fStrength, const SAttenuation& sAttenuation,
                                    const SGrowthState& sGrowth);

// True when the step reaches the surface, or ends nearer to it than the clearance.
bool StepTouchesMesh(const CSkin& skin, const SGrowthStep& sStep, float fClearance);

struct SObstruction
{
    int m_nMaxIterations = 1;
    float m_fMaxAngle = 0.0f; // a share of 180 degrees
    float m_fDistance = 0.0f; // the grown length over which the push away from the surface fades in
    ECollideAction m_eGiveUpAction = ECollideAction::None;
};

// Turns the step around the surface. Answers None when it was free, Obstruct when it was turned, and the give-up action
// when no way was found or the turn is too sharp.
ECollideAction DeflectStep(const CSkin& skin, const SObstruction& sObstruction, SGrowthStep& sStep);
