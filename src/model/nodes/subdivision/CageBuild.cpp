// The settings of a cage build, and the places of its rings along the spine.
#include "model/nodes/subdivision/CageBuild.h"

#include "model/nodes/shared/SpineMath.h"

#include <utility>

namespace
{
// Variance, curves and node edits get past the ranges of the properties.
constexpr int c_nFewestRadial = 3;
constexpr int c_nMostRadial = 100000;
// Divided by the ring size, this limits the rows of each part: a ring of 16 allows 65536.
constexpr int c_nMostPolygons = 1 << 20;

int GetRingSize(const CSubDivNode& node)
{
    // A joined branch takes one column for each vertex of the loop in its parent, whatever its
    // radial property says.
    if (const size_t uiLoop = node.GetJunction().m_vJoinVertices.size())
        return static_cast<int>(uiLoop);
    const int nRadial = Clamp(node.Edit(ESubDiv::RadialSegments).GetInt(), c_nFewestRadial, c_nMostRadial);
    // An odd count goes up by one: 7 becomes 8, and 8 stays.
    return nRadial + nRadial % 2;
}

// Far from the origin, the rounding of a float is coarser than the weld tolerance.
float GetGap(const CSubDivNode& node)
{
    const float fFarthest = Length(node.GetStartPosition()) + std::abs(node.GetLength());
    // For a farthest point 100 units away the second term is about 0.000095, so the gap is 0.0001.
    // At 1000 units rounding takes over, and the gap is about 0.00095.
    return std::max(10.0f * c_fWeldTolerance, 8.0f * FLT_EPSILON * fFarthest);
}

STexCoordSettings GetBaseTexSettings(const SCageBuild& build)
{
    using enum ESubDiv;
    // The clamp fields keep their defaults, so the base layer is never clamped.
    STexCoordSettings settings{.m_fUTile = build.Value(BaseUTile),
                               .m_fUOffset = build.Value(BaseUOffset),
                               .m_fVTile = build.Value(BaseVTile),
                               .m_fVOffset = -build.Value(BaseVOffset),
                               .m_fTwist = build.m_cNode.GetTwist(BaseTwist, BaseFlipTwist)};
    settings.SetStyle(build.Edit(BaseStyle).GetChoiceIndex(), build.m_cNode.GetSizeScalar());
    return settings;
}

STexCoordSettings GetDetailTexSettings(const SCageBuild& build)
{
    using enum ESubDiv;
    STexCoordSettings settings{.m_fUTile = build.Value(DetailUTile),
                               .m_fUOffset = build.Value(DetailUOffset),
                               .m_fClampLeft = build.Value(DetailClampLeft),
                               .m_fClampRight = build.Value(DetailClampRight),
                               .m_fVTile = build.Value(DetailVTile),
                               .m_fVOffset = -build.Value(DetailVOffset),
                               .m_fClampBottom = build.Value(DetailClampBottom),
                               .m_fClampTop = build.Value(DetailClampTop),
                               .m_fTwist = build.m_cNode.GetTwist(DetailTwist, DetailFlipTwist)};
    settings.SetStyle(build.Edit(DetailStyle).GetChoiceIndex(), build.m_cNode.GetSizeScalar());
    settings.SetClampStyle(build.Edit(DetailClampStyle).GetChoiceIndex());
    return settings;
}

std::vector<float> DistributeRings(const SCageBuild& build)
{
    constexpr float c_fSegmentsPerUnit = 0.04f;
    const bool bAbsolute = build.Edit(ESubDiv::SegmentStyle).GetChoiceIndex() == SubDivChoice::c_nAbsoluteSegments;
    const COffsetProperty& segments = build.Edit(bAbsolute ? ESubDiv::AbsoluteSegments : ESubDiv::RelativeSegments);
    const float fSize = build.m_cNode.GetSizeScalar();
    // The size is divided out, so that scaling a branch doesn't change its number of rings. A
    // relative setting of 5 on a length of 105 at size 2 gives 5 * 52.5 * 0.04 = 10.5, cut to 10.
    const float fOwnLength = fSize != 0.0f ? build.m_cNode.GetLength() / fSize : 0.0f;
    const int nCount =
        bAbsolute ? segments.GetInt() : TruncateToInt(segments.GetFloat() * fOwnLength * c_fSegmentsPerUnit);

    std::vector<float> vPercents;
    segments.ComputeDistribution(Clamp(nCount, 2, build.GetRowLimit()), vPercents);
    return vPercents;
}

// The first two rings stand off from the parent, so that subdivision can round the junction. On a branch too short for
// that they move closer.
void ClearJunction(const SCageBuild& build, float fLength, std::vector<float>& vPercents)
{
    const float fSmooth = std::max(build.Value(ESubDiv::JoinSmooth), 0.0f);
    const float fParent = std::max(build.m_cNode.GetParentRadius(), 0.0f);
    // With a smoothness of 1, a parent radius of 2 and a length of 20, the first ring stands at 2,
    // the second at 4, and other rings are kept from 5 on. As shares of the length, these are 0.1,
    // 0.2 and 0.25. With a smoothness of 0, the first ring is at 0 and the second at 0.1 units.
    const float fFirst = fSmooth * fParent;
    const float fSecond = std::max({fFirst + 0.05f * fParent, 2.0f * fFirst, fFirst + 2.0f * build.m_fGap});
    const float fClear = fSecond + 0.5f * (fSecond - fFirst);
    // If the branch is shorter than the clear stretch, the stretch is squeezed into it: at a
    // length of 3 with fClear 5, the rings go to 0.4 and 0.8. The gap within fSecond keeps fClear
    // above 0, so a branch of no length doesn't divide by zero.
    const float fScale = 1.0f / std::max(fLength, fClear);

    // Erasing comes before inserting, as the two new rings lie within the cleared stretch and
    // would be erased too.
    std::erase_if(vPercents, [&](float t) { return t < fClear * fScale; });
    vPercents.insert(vPercents.begin(), {fFirst * fScale, fSecond * fScale});
}

// Strictly ascending, at least two, and ending at the tip.
std::vector<float> ChooseRingPercents(const SCageBuild& build)
{
    const float fLength = std::abs(build.m_cNode.GetLength());
    std::vector<float> vWanted = DistributeRings(build);
    if (build.m_cNode.HasSubDivParent())
        ClearJunction(build, fLength, vWanted);

    // The first wanted ring is taken without a test of its distance. If there is none, or it is
    // already at the tip, the branch starts at 0, so that the tip can still follow it.
    std::vector<float> vPercents = {vWanted.empty() || vWanted.front() >= 1.0f ? 0.0f : vWanted.front()};
    for (const float t : vWanted)
    {
        // A ring must keep the gap both from the ring before it and from the tip, which is added
        // without a test. The first ring meets itself here at distance 0 and is not added twice.
        // On a branch of no length only the first ring and the tip remain.
        if (std::min(t - vPercents.back(), 1.0f - t) * fLength >= build.m_fGap)
            vPercents.push_back(t);
    }
    vPercents.push_back(1.0f);
    return vPercents;
}

SSpineFrame SampleSpine(const GrownSpine& vSpine, float t)
{
    const int nLast = static_cast<int>(vSpine.size()) - 1;
    // The grown frames are taken as evenly spaced in t. With 11 frames, t = 0.25 gives x = 2.5,
    // halfway between frames 2 and 3.
    const float x = static_cast<float>(nLast) * t;
    const int nBefore = Clamp(TruncateToInt(x), 0, nLast);
    const SSpineFrame& before = vSpine[nBefore];
    // At the tip both frames are the last one, so nothing is read past the end.
    const SSpineFrame& after = vSpine[std::min(nBefore + 1, nLast)];
    const float fWeight = x - static_cast<float>(nBefore);

    SSpineFrame sample{Lerp(before.m_vecPosition, after.m_vecPosition, fWeight),
                       LerpFrame(before.m_matFrame, after.m_matFrame, fWeight)};
    // Blended axes are no longer of unit length or at right angles.
    sample.m_matFrame.Orthonormalize();
    return sample;
}

void SmoothFrames(std::vector<SSpinePoint>& vPoints)
{
    constexpr int c_nPasses = 5;
    for (int nPass = 0; nPass < c_nPasses; ++nPass)
    {
        RylMatrix3 matBefore = vPoints.front().m_matFrame;
        // The first and the last frame stay fixed, so the junction and the cap keep their
        // direction, and a branch of two rings isn't changed.
        for (size_t i = 1; i + 1 < vPoints.size(); ++i)
        {
            RylMatrix3 matMean = LerpFrame(matBefore, vPoints[i + 1].m_matFrame, 0.5f);
            matMean.Orthonormalize();
            // Keeps the frame as it was before this pass for the next ring. Using the new mean
            // instead would make the smoothing lean towards the foot of the branch.
            matBefore = std::exchange(vPoints[i].m_matFrame, matMean);
        }
    }
}

float ComputeTexV(const STexCoordSettings& settings, const SSpinePoint& point, float fProfile)
{
    // An absolute V follows the share of the length and is shaped by the profile, while a relative
    // V follows the distance alone. A relative tile of 2 at distance 10 gives 2 * 0.75 = 1.5, plus
    // the offset.
    const float fAlong = settings.m_bVAbsolute ? fProfile * point.m_fPercent : point.m_fDistance * c_fVTileScale;
    return settings.m_fVTile * fAlong + settings.m_fVOffset;
}
} // namespace

// Members are initialised in the order of their declaration, and later ones rely on earlier ones:
// GetRowLimit divides by m_nRingSize, and the texture settings read m_cNode through the half-built
// object. Keep that order when adding or moving members.
SCageBuild::SCageBuild(const CSubDivNode& node, SBranchCage& cage)
    : m_cNode(node), m_sCage(cage), m_vJoinVertices(node.GetJunction().m_vJoinVertices), m_nRingSize(GetRingSize(node)),
      m_nCapRings(Clamp(node.Edit(ESubDiv::CapRings).GetInt(), 1, GetRowLimit())), m_fGap(GetGap(node)),
      m_sBase(GetBaseTexSettings(*this)), m_sDetail(GetDetailTexSettings(*this))
{
    cage.m_nRingSize = m_nRingSize;
}

int SCageBuild::GetRowLimit() const
{
    // At least 2, which is also the lower bound of the ring count in DistributeRings, so that its
    // clamp has a valid range.
    return std::max(c_nMostPolygons / m_nRingSize, 2);
}

float SCageBuild::GetLeastCapRadius() const
{
    // The innermost cap ring has the cap radius divided by the number of cap rings. With 4 cap
    // rings, 16 columns and a gap of 0.0001 the result is 0.0016. The innermost ring then has
    // radius 0.0004, and its vertices stand about 0.00016 apart.
    return m_fGap * static_cast<float>(m_nCapRings) * static_cast<float>(m_nRingSize) / 4.0f;
}

void ResampleSpine(const SCageBuild& build, const GrownSpine& vSpine)
{
    // Points and V values are appended in step, one of each for a ring, so both lists must be
    // empty on entry.
    std::vector<SSpinePoint>& vPoints = build.m_sCage.m_vSegmentPoints;
    std::vector<RylVector2>& vTexV = build.m_sCage.m_vSegmentTexV;
    for (const float t : ChooseRingPercents(build))
    {
        SSpinePoint point;
        static_cast<SSpineFrame&>(point) = SampleSpine(vSpine, t);
        point.m_fPercent = t;
        // Distances add up the straight lines between rings. The first ring has distance 0 even
        // where it stands off from the parent.
        if (!vPoints.empty())
            point.m_fDistance =
                vPoints.back().m_fDistance + Distance(point.m_vecPosition, vPoints.back().m_vecPosition);
        // The floor keeps a branch that tapers to a point wide enough for its cap and rim.
        point.m_fRadius = point.m_fBaseRadius = std::max(build.m_cNode.GetGrownRadius(t), build.GetLeastRingRadius());
        vTexV.emplace_back(ComputeTexV(build.m_sBase, point, build.Edit(ESubDiv::BaseVTile).EvaluateCurve(t)),
                           ComputeTexV(build.m_sDetail, point, 1.0f));
        vPoints.push_back(point);
    }
    // Runs once all points exist, because each frame is averaged with the next one. Positions and
    // radii are not affected.
    SmoothFrames(vPoints);
}
