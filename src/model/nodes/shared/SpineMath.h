// Turning frames and looking things up along a spine. Angles are in degrees.
#pragma once

#include "model/graph/NodeTypes.h"
#include "model/nodes/shared/SpinePoint.h"

#include <optional>
#include <span>

// Of two vectors of any length; 0 when either is zero.
float AngleBetweenVectors(const RylVector3& a, const RylVector3& b);

// Turns the frame, in model space, by the rotation that takes one direction onto the other.
void TurnFrame(RylMatrix3& matFrame, const RylVector3& vecFrom, const RylVector3& vecTo);

// Rolls the frame about its direction, by that share of the way that brings its x axis nearest to the target.
void AlignFrame(RylMatrix3& matFrame, const RylVector3& vecTarget, float fShare);

// The frame along a unit direction whose x axis lies on the side of the hint.
RylMatrix3 MakeFrameAlong(const RylVector3& vecDirection, const RylVector3& vecHint);

// Element by element; the result is not orthonormal.
RylMatrix3 LerpFrame(const RylMatrix3& matFrom, const RylMatrix3& matTo, float t);

// A place between two cross-sections, which are one and the same at the very start.
struct SSpineSegment
{
    template <typename T, typename TOwner>
    T Interpolate(T TOwner::*pMember) const
    {
        return Lerp(m_pBefore->*pMember, m_pAfter->*pMember, m_fWeight);
    }
    RylMatrix3 GetFrame() const { return LerpFrame(m_pBefore->m_matFrame, m_pAfter->m_matFrame, m_fWeight); }
    // Orthonormal, and rolled by that many turns.
    RylMatrix3 GetTurnedFrame(float fTurn) const;

    const SSpinePoint* m_pBefore = nullptr;
    const SSpinePoint* m_pAfter = nullptr;
    int m_nBefore = 0;
    float m_fWeight = 0.0f;
};

// None beyond the last cross-section. A cross-section that falls short of the percent by no more than the tolerance
// still ends the segment.
constexpr float c_fSpineSearchTolerance = 1e-7f;
std::optional<SSpineSegment> FindSpineSegment(std::span<const SSpinePoint> samples, float fPercent,
                                              float fTolerance = c_fSpineSearchTolerance);

struct SClosestSpinePoint
{
    RylVector3 m_vecPoint;
    float m_fPercent = -1.0f; // stays so for fewer than two samples
    float m_fDistance = FLT_MAX;
};

SClosestSpinePoint FindClosestPointOnSpine(std::span<const SSpinePoint> samples, const RylVector3& vecPoint);

// On which side of a spine, in turns about the frame at a point of it, the pointer lies. None when the view ray misses
// the screen-parallel plane through that point.
std::optional<float> PickTurnAboutSpine(const SSpinePickRequest& request, const RylVector3& vecCentre,
                                        const RylMatrix3& matFrame);
