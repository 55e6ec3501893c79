/*
 * Tests a spot on a parent branch against the masks that the generator lists, and accepts it only
 * if none of them objects. A number derived from the spot's position blurs the masks' limits, so
 * the same spot gets the same answer each time. Terrain masks look at height and slope; the other
 * two kinds cast a ray at the parent's surface and judge the texture coordinate it hits.
 */
#include "model/nodes/branch/SpineMasks.h"

#include "assets/Assets.h"
#include "model/TreeModel.h"
#include "model/graph/Generator.h"
#include "model/graph/Node.h"
#include "model/graph/NodeGeometryTypes.h"

namespace
{
// Holds references to the caller's arguments, so it must not outlive the call that built it.
struct SMaskedSpot
{
    const CNode& m_cParent;
    const SPlacementRequest& m_sRequest;
    const SPlacementSpot& m_sSpot;
    float m_fJitter; // 0..1, a function of the position
};

bool PassesTerrain(const SAssetMask& mask, const SMaskedSpot& at)
{
    // Spreads the jitter to both sides of zero: a fuzziness of 0.2 with a jitter of 0.75 gives
    // 0.1.
    const float fFuzz = mask.Fuzziness * (2.0f * at.m_fJitter - 1.0f);
    float fBottom = std::min(mask.AbsMinElevation, mask.AbsMaxElevation);
    float fTop = std::max(mask.AbsMinElevation, mask.AbsMaxElevation);
    float fRange = fTop - fBottom;
    if (mask.UseRelative)
    {
        const RylBoundingBox& box = at.m_cParent.GetExtents();
        if (!box.IsValid())
            return false;
        fRange = box.GetSize().z;
        // Relative limits are shares of the parent's height: in a box from z = 2 to 12, a minimum
        // of 0.3 lies at 5.
        fBottom = box.m_vecMin.z + fRange * std::min(mask.MinElevation, mask.MaxElevation);
        fTop = box.m_vecMin.z + fRange * std::max(mask.MinElevation, mask.MaxElevation);
    }

    // The fuzz shifts the height by a share of the range, whereas it widens the slope's limits on
    // both sides. A slope of 1 is vertical, 0 horizontal.
    const float fHeight = at.m_sSpot.m_vecPosition.z + fRange * fFuzz;
    const float fSlope = std::abs(Normalized(at.m_sSpot.m_matStartInverse.Row(2)).z);
    return fHeight >= fBottom && fHeight <= fTop && fSlope >= std::max(0.0f, mask.MinSlope - std::abs(fFuzz)) &&
           fSlope <= std::min(1.0f, mask.MaxSlope + std::abs(fFuzz));
}

// The texture coordinate at which the child would leave the bark, found by looking in at it from outside.
std::optional<RylVector2> FindTexCoord(const SAssetMask& mask, const SMaskedSpot& at)
{
    constexpr float c_fLengthsAway = 10.0f;
    RylMatrix3 matOutward = at.m_sSpot.m_matStartInverse;
    matOutward.RotateAxisAngle(-c_vecUnitX, 90.0f);
    const RylVector3 vecInward = -matOutward.Row(2);
    const float fLength = at.m_cParent.GetLength();

    SSurfaceHit hit;
    const SRay ray{at.m_sSpot.m_vecPosition - vecInward * c_fLengthsAway * fLength, vecInward};
    const SSurfaceSearch search{
        .m_fPercent = at.m_sRequest.m_fPercent, .m_uiSeedId = at.m_sRequest.m_uiSeedId, .m_fMaxDistance = fLength};
    // A ray that misses the parent yields no coordinate, and both kinds of texture mask then count
    // as not passed.
    if (!at.m_cParent.IntersectRay(ray, search, hit))
        return std::nullopt;
    return mask.Layer == 0 ? hit.m_sVertex.m_vecBaseUv : hit.m_sVertex.m_vecDetailUv;
}

bool PassesTexCoordRange(const SAssetMask& mask, const SMaskedSpot& at)
{
    const std::optional<RylVector2> uv = FindTexCoord(mask, at);
    // Here the jitter only widens the window: a fuzziness of 0.1 and a jitter of 0.5 move a MinU
    // of 0.2 to 0.15.
    const float fFuzz = mask.Fuzziness * at.m_fJitter;
    return uv && RylRect{{mask.MinU - fFuzz, mask.MinV - fFuzz}, {mask.MaxU + fFuzz, mask.MaxV + fFuzz}}.Contains(*uv);
}

bool PassesImage(const SAssetMask& mask, const SMaskedSpot& at)
{
    const std::optional<RylVector2> uv = FindTexCoord(mask, at);
    // The threshold lies around 0.5: with a fuzziness of 0.4 it runs from 0.1 at jitter 0 to 0.9
    // at jitter 1.
    return uv && CAssets::SampleMask(mask, uv->x, uv->y) >= mask.Fuzziness * (2.0f * at.m_fJitter - 1.0f) + 0.5f;
}

bool Passes(const SAssetMask& mask, const SMaskedSpot& at)
{
    switch (mask.Type)
    {
    case EMaskType::Terrain:
        return PassesTerrain(mask, at);
    case EMaskType::Texcoord:
        return PassesTexCoordRange(mask, at);
    case EMaskType::Image:
        return PassesImage(mask, at);
    }
    return false;
}
} // namespace

bool PassesBranchMasks(const CNode& parent, const SPlacementRequest& request, const SPlacementSpot& spot)
{
    std::vector<int> vMaskIds;
    if (request.m_pGenerator)
        request.m_pGenerator->CollectMaskIds(vMaskIds);
    if (vMaskIds.empty())
        return true;

    const RylVector3& vecAt = spot.m_vecPosition;
    // The seed comes from the sum of the coordinates, so spots with equal sums share their jitter.
    // One draw serves all masks of the spot.
    CRandomStream cJitter(FloatToSeed((vecAt.x + vecAt.y + vecAt.z) * 2147483648.0f));
    const SMaskedSpot at{parent, request, spot, cJitter.Draw()};
    const CAssets& assets = parent.GetTreeModel()->GetAssets();
    return std::ranges::all_of(vMaskIds, [&](int nId) {
        const SAssetMask* pMask = assets.FindMask(nId);
        // An id without a mask does not object. An exclusive mask turns the answer round, so
        // failing its test, even for want of a texture hit, lets the child stay.
        return !pMask || Passes(*pMask, at) != pMask->Exclusive;
    });
}
