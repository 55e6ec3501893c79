/*
 * Tests points of a zone's mesh against a mask of height and slope, of texture coordinates or of
 * an image. The classifiers report the side on which a point misses, which serves two callers.
 * Deciding on a point needs only Inside or not, with the fuzziness scaled by a random draw.
 * Deciding on a triangle compares the sides of its corners and draws nothing, so it leaves the
 * stream where it was.
 */
#include "model/nodes/zone/ZoneMasks.h"

#include "assets/Assets.h"
#include "framework/math/RandomTable.h"

namespace
{
enum class ESide
{
    Inside,
    Low,
    High
};

struct SHeightRange
{
    float m_fBottom;
    float m_fTop;
    float m_fSpan; // what the fuzziness is a share of
};

// Only a relative range is widened.
SHeightRange GetHeightRange(const SAssetMask& mask, const SZoneRelief& relief, float fWidening)
{
    if (!mask.UseRelative)
    {
        // Limits given the wrong way round are put in order. The pair refers to the mask's own
        // members, so never hand minmax temporaries here.
        const auto [fBottom, fTop] = std::minmax(mask.AbsMinElevation, mask.AbsMaxElevation);
        return {fBottom, fTop, fTop - fBottom};
    }
    const auto [fLow, fHigh] = std::minmax(mask.MinElevation, mask.MaxElevation);
    const float fSpan = relief.m_fMaxHeight - relief.m_fMinHeight;
    // With heights from -2 to 6 the span is 8, and limits of 0.25 and 0.5 become 0 and 2. A
    // widening of 0.25 makes them -2 and 4.
    return {fSpan * (fLow - fWidening) + relief.m_fMinHeight, fSpan * (fHigh + fWidening) + relief.m_fMinHeight, fSpan};
}

// Rounding must not put the mesh's own highest and lowest points, or all of a flat mesh, outside its heights.
float GetHeight(const SZoneRelief& relief, const RylVector3& vecPosition)
{
    const float fHeight = relief.m_planeBase.SignedDistance(vecPosition);
    const float fWithin = Clamp(fHeight, relief.m_fMinHeight, relief.m_fMaxHeight);
    // Rounding errors grow with the coordinates, and so does the slack: 100 units out, with the
    // plane through the origin, it is 0.001.
    const float fSlack = 1e-5f * (vecPosition.Length() + std::abs(relief.m_planeBase.m_fD));
    return std::abs(fWithin - fHeight) <= fSlack ? fWithin : fHeight;
}

// The shift raises the point by a share of the span; the tolerance widens the range of slopes.
ESide ClassifyTerrain(const SAssetMask& mask, const SZoneRelief& relief, const SZonePoint& point, float fWidening,
                      float fShift, float fTolerance)
{
    const SHeightRange range = GetHeightRange(mask, relief, fWidening);
    const float fHeight = GetHeight(relief, point.m_vecPosition) + range.m_fSpan * fShift;
    // A normal slightly longer than 1 would give level ground a slope below 0, which a minimum of
    // 0 would refuse.
    const float fSlope = Clamp01(relief.GetSlope(point.m_vecNormal));
    if (fHeight < range.m_fBottom || fSlope < mask.MinSlope - fTolerance)
        return ESide::Low;
    if (fHeight > range.m_fTop || fSlope > mask.MaxSlope + fTolerance)
        return ESide::High;
    return ESide::Inside;
}

const RylVector2& GetUv(const SAssetMask& mask, const SZonePoint& point)
{
    return mask.Layer == 0 ? point.m_vecBaseUv : point.m_vecDetailUv;
}

ESide ClassifyTexcoord(const SAssetMask& mask, const SZonePoint& point, float fTolerance)
{
    const RylVector2& vecUv = GetUv(mask, point);
    if (vecUv.x < mask.MinU - fTolerance || vecUv.y < mask.MinV - fTolerance)
        return ESide::Low;
    if (vecUv.x > mask.MaxU + fTolerance || vecUv.y > mask.MaxV + fTolerance)
        return ESide::High;
    return ESide::Inside;
}

// With all the benefit that the fuzziness can give.
ESide ClassifyVertex(const SAssetMask& mask, const SZoneRelief& relief, const SZonePoint& point)
{
    if (mask.Type == EMaskType::Terrain)
        return ClassifyTerrain(mask, relief, point, /*fWidening=*/mask.Fuzziness, /*fShift=*/0.0f, mask.Fuzziness);
    // An image gives a corner no side, so Inside makes the triangle stay.
    return mask.Type == EMaskType::Texcoord ? ClassifyTexcoord(mask, point, mask.Fuzziness) : ESide::Inside;
}

bool IsInside(const SAssetMask& mask, const SZoneRelief& relief, const SZonePoint& point, CRandomStream& stream)
{
    switch (mask.Type)
    {
    case EMaskType::Terrain: {
        // One draw serves both measures. With a fuzziness of 0.2, a draw of -0.5 lowers the point
        // by a tenth of the span and still widens the slopes by 0.1, since the tolerance takes the
        // magnitude.
        const float fShift = mask.Fuzziness * stream.DrawSigned();
        return ClassifyTerrain(mask, relief, point, /*fWidening=*/0.0f, fShift, std::abs(fShift)) == ESide::Inside;
    }
    case EMaskType::Texcoord:
        return ClassifyTexcoord(mask, point, mask.Fuzziness * stream.Draw()) == ESide::Inside;
    case EMaskType::Image: {
        const RylVector2& vecUv = GetUv(mask, point);
        // Without fuzziness the sample must exceed one half.
        return CAssets::SampleMask(mask, vecUv.x, vecUv.y) > mask.Fuzziness * stream.DrawSigned() + 0.5f;
    }
    default:
        return false;
    }
}
} // namespace

bool MaskAdmitsPoint(const SAssetMask& mask, const SZoneRelief& relief, const SZonePoint& point, CRandomStream& stream)
{
    // An exclusive mask turns the answer round.
    return IsInside(mask, relief, point, stream) != mask.Exclusive;
}

bool MaskKeepsTriangle(const SAssetMask& mask, const SZoneRelief& relief, const std::array<SZonePoint, 3>& aCorners)
{
    // Here missing the mask is what admits a point.
    if (mask.Exclusive)
        return true;
    const ESide eFirst = ClassifyVertex(mask, relief, aCorners[0]);
    // Corners on different sides may have the mask between them: U of 0.1, 0.9 and 0.9 against 0.4
    // to 0.6 gives Low, High, High, and the triangle stays.
    return eFirst == ESide::Inside || ClassifyVertex(mask, relief, aCorners[1]) != eFirst ||
           ClassifyVertex(mask, relief, aCorners[2]) != eFirst;
}
