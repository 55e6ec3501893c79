// The choices that a force offers, and the records in which growing nodes put their questions to it.
// Documents store the values of the enumerations.
#pragma once

#include "framework/math/RylMatrix3.h"

enum class EForceType : int32_t
{
    Direction = 0,
    Magnet = 1,
    Gnarl = 2,
    Twist = 3,
    Curl = 4,
    Planar = 5,
    Mesh = 6,
    Return = 7,
    SeasonLight = 8
};
inline constexpr int c_nForceTypeCount = 9;

// A document can hold any number.
constexpr bool IsValidForceType(EForceType eType)
{
    return eType >= EForceType::Direction && eType <= EForceType::SeasonLight;
}

enum class EAttenuationType : int32_t
{
    None = 0,
    Linear = 1,
    Quadratic = 2,
    Hard = 3
};

enum class EAttenuationIndicator : int32_t
{
    Selected = 0,
    Always = 1,
    Never = 2
};

enum class EMeshForceAction : int32_t
{
    Avoid = 0,
    Attract = 1,
    None = 2
};

// What a mesh force does to a branch that runs into it, and the answer of its collision test.
enum class ECollideAction : int32_t
{
    None = 0,
    Obstruct = 1, // as an answer: the step was given another direction
    Prune = 2,
    Stop = 3,
    Destroy = 4
};

enum class EKeepAction : int32_t
{
    All = 0,
    Hits = 1,
    Misses = 2
};

// A node at one moment of its growth, in model space. The third row of a frame is the direction of growth.
struct SGrowthState
{
    RylVector3 m_vecStartPos;
    RylMatrix3 m_matStart;
    RylVector3 m_vecPosition;
    RylMatrix3 m_matFrame;
    RylVector3 m_vecReference = c_vecUnitZ; // the direction to which a Return force leads back
};

// The next step of a growing spine.
struct SGrowthStep
{
    RylVector3 m_vecIncoming; // the direction before the forces turned it
    RylVector3 m_vecPosition;
    RylVector3 m_vecDirection; // of length 1; an obstruction replaces it
    float m_fLength = 0.0f;
    float m_fRadius = 0.0f;      // the clearance that an obstruction keeps
    float m_fStopRadius = 0.0f;  // the clearance at which growth stops
    float m_fGrownLength = 0.0f; // of the spine so far
};
