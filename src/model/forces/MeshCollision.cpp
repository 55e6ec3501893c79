/*
 * Answers how a mesh surface acts on growth, using nearest-point and ray queries on a skin. For
 * steering, the avoid and attract functions turn the nearest point into an offset, scaled by
 * strength and attenuation. For collisions, a step is either only tested for contact or deflected.
 * Deflection first turns the step off the faces its ray meets, then pushes its end clear of the
 * surface, and finally judges the total turn. The functions keep no result between calls; a
 * deflection changes only the direction of the step.
 */
#include "model/forces/MeshCollision.h"

#include "geometry/Skin.h"

#include <optional>

namespace
{
struct SNearestPoint
{
    RylVector3 m_vecPoint;
    float m_fDistance = 0.0f;
};

std::optional<SNearestPoint> FindNearestPoint(const CSkin& skin, const RylVector3& vecFrom)
{
    SNearestPoint sNearest;
    // A negative answer means that nothing was found. Passing it on as an empty optional keeps the
    // initial distance of 0 from being taken for a touch.
    if (skin.ClosestPoint(vecFrom, sNearest.m_vecPoint, sNearest.m_fDistance) < 0)
        return std::nullopt;
    return sNearest;
}

// Holds only for a plane whose normal has length 1.
RylVector3 Project(const RylVector3& vecPoint, const SPlane& plane)
{
    return vecPoint - plane.m_vecNormal * plane.SignedDistance(vecPoint);
}

RylVector3 GetEnd(const SGrowthStep& sStep)
{
    return sStep.m_vecPosition + sStep.m_vecDirection * sStep.m_fLength;
}

// The direction in which the step ends on the plane, heading for the contact point. A step too short to reach the
// plane keeps its direction.
RylVector3 SlideOntoPlane(const SGrowthStep& sStep, const SPlane& plane, const RylVector3& vecContact)
{
    const RylVector3 vecFoot = Project(sStep.m_vecPosition, plane);
    // Pythagoras: the step is the long side and the distance to the plane a short one. A step of 5
    // at distance 3 leaves 25 - 9 = 16, so it meets the plane 4 from the foot point.
    const float fHalfChordSquared = Square(sStep.m_fLength) - DistanceSquared(sStep.m_vecPosition, vecFoot);
    if (!(fHalfChordSquared >= 0.0f))
        return sStep.m_vecDirection;

    const RylVector3 vecAlong = Normalized(Project(vecContact, plane) - vecFoot);
    return Normalized(vecFoot + vecAlong * std::sqrt(fHalfChordSquared) - sStep.m_vecPosition);
}

// One attempt to turn the step off the faces in its way, leaning by a share towards their normals. False when no face
// is in its way.
bool TurnOffFaces(const CSkin& skin, float fLean, SGrowthStep& sStep)
{
    // Kept for each thread, so that repeated attempts reuse the memory without sharing the list
    // between threads.
    thread_local std::vector<SRayHit> s_vHits;
    s_vHits.clear();
    skin.IntersectRayAll({sStep.m_vecPosition, sStep.m_vecDirection}, s_vHits);

    RylVector3 vecDirections;
    RylVector3 vecNormals;
    float fCount = 0.0f;
    for (const SRayHit& hit : s_vHits)
    {
        if (!(hit.m_fDistance < sStep.m_fLength + sStep.m_fRadius))
            continue;
        // The plane is raised off the face by the radius, so that the step ends with that
        // clearance and not on the face itself.
        const RylVector3 vecClear = hit.m_vecPoint + hit.m_vecNormal * sStep.m_fRadius;
        vecDirections += SlideOntoPlane(sStep, SPlane::Through(vecClear, hit.m_vecNormal.Normalized()), hit.m_vecPoint);
        vecNormals += hit.m_vecNormal;
        ++fCount;
    }
    if (fCount == 0.0f)
        return false;

    // Both means are brought to length 1 before blending, so the lean is a share between equals.
    // At 0 the step only slides; later attempts turn more towards the normals.
    sStep.m_vecDirection = Normalized(Lerp(Normalized(vecDirections / fCount), Normalized(vecNormals / fCount), fLean));
    return true;
}

// False when the step ends clear of the surface.
bool PushOffSurface(const CSkin& skin, float fFadeDistance, SGrowthStep& sStep)
{
    const RylVector3 vecEnd = GetEnd(sStep);
    const auto nearest = FindNearestPoint(skin, vecEnd);
    if (!nearest || !(nearest->m_fDistance < sStep.m_fRadius))
        return false;

    // Taken from the nearest point to the step's end, so the push goes to the side on which the
    // end already lies.
    const RylVector3 vecAway = Normalized(vecEnd - nearest->m_vecPoint);
    const SPlane plane = SPlane::Through(nearest->m_vecPoint + vecAway * sStep.m_fRadius, vecAway);
    // With a fade distance of 8 and 2 grown, a quarter of the push applies. A distance of 0 means
    // full push at once and must not reach the division.
    const float fBlend = fFadeDistance == 0.0f ? 1.0f : Clamp01(sStep.m_fGrownLength / fFadeDistance);
    sStep.m_vecDirection =
        Normalized(Lerp(sStep.m_vecDirection, SlideOntoPlane(sStep, plane, nearest->m_vecPoint), fBlend));
    return true;
}

float GetTurnInDegrees(const SGrowthStep& sStep)
{
    if (sStep.m_vecIncoming.IsZero() || sStep.m_vecDirection.IsZero())
        return 0.0f;
    return std::min(AngleBetween(sStep.m_vecIncoming.Normalized(), sStep.m_vecDirection.Normalized()), 180.0f);
}
} // namespace

RylVector3 ComputeMeshAvoidOffset(const CSkin& skin, float fStrength, const SAttenuation& sAttenuation,
                                  const SGrowthState& sGrowth)
{
    if (fStrength < 0.0f)
        return {};
    const auto nearest = FindNearestPoint(skin, sGrowth.m_vecPosition);
    if (!nearest)
        return {};

    const RylVector3 vecGrowth = sGrowth.m_matFrame.Row(2);
    const RylVector3 vecAway = Normalized(sGrowth.m_vecPosition - nearest->m_vecPoint);
    // The cosine between growth and the way off the surface: above 0 growth is already leaving,
    // and -1 is head-on.
    const float fLeaving = Dot(vecAway, vecGrowth);
    if (fLeaving > 0.0f)
        return {};
    const RylVector3 vecAlong = Normalized(vecGrowth - vecAway * fLeaving);
    // The minus sign cancels the negative cosine. Strength 2, factor 1 and a cosine of -0.5 give
    // an offset of length 1 along the surface.
    return vecAlong * -(fStrength * sAttenuation.GetFactor(nearest->m_fDistance) * fLeaving);
}

RylVector3 ComputeMeshAttractOffset(const CSkin& skin, float fStrength, const SAttenuation& sAttenuation,
                                    const SGrowthState& sGrowth)
{
    const auto nearest = FindNearestPoint(skin, sGrowth.m_vecPosition);
    if (!nearest)
        return {};
    return Normalized(nearest->m_vecPoint - sGrowth.m_vecPosition) *
           (fStrength * sAttenuation.GetFactor(nearest->m_fDistance));
}

bool StepTouchesMesh(const CSkin& skin, const SGrowthStep& sStep, float fClearance)
{
    SSkinVertex vertex;
    SSkinShapeSample shape;
    float fDistance = 0.0f;
    if (skin.IntersectRay({sStep.m_vecPosition, sStep.m_vecDirection}, vertex, shape, fDistance) &&
        fDistance < std::max(fClearance, sStep.m_fLength))
        return true;

    // Catches a surface beside the end of the step, which the ray straight ahead misses.
    const auto nearest = FindNearestPoint(skin, GetEnd(sStep));
    return nearest && nearest->m_fDistance < fClearance;
}

ECollideAction DeflectStep(const CSkin& skin, const SObstruction& sObstruction, SGrowthStep& sStep)
{
    const int nLimit = std::max(1, sObstruction.m_nMaxIterations);
    int nTurns = 0;
    // At most one turn fewer than the limit is made. A limit of 4 allows three, with leans of 0,
    // 0.25 and 0.5.
    while (nTurns + 1 < nLimit && TurnOffFaces(skin, static_cast<float>(nTurns) / static_cast<float>(nLimit), sStep))
        ++nTurns;

    // The push stands first because it changes the step; behind the test of nTurns it would be
    // skipped after a turn.
    if (!PushOffSurface(skin, sObstruction.m_fDistance, sStep) && nTurns == 0)
        return ECollideAction::None;
    // Reaching the limit means that no attempt found the way free. A maximum angle of 0.25 allows
    // a turn of 45 degrees. The step keeps its new direction even when giving up.
    if (nTurns + 1 == nLimit || GetTurnInDegrees(sStep) > sObstruction.m_fMaxAngle * 180.0f)
        return sObstruction.m_eGiveUpAction;
    return ECollideAction::Obstruct;
}
