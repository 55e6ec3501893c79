/*
 * Decides whether one part of a branch gets a cap and gathers the numbers that shape it. SetUpCap
 * turns down a cap that is switched off, lies at a fork, sits on too thin an end or needs too many
 * vertices; otherwise it returns filled settings. The width test measures the skin's last ring, so
 * the part's rings must be in place first. SampleDisplacement later uses the orientation stored
 * here to turn a point of the cap into a point of the image.
 */
#include "model/nodes/branch/skin/CapSettings.h"

#include "model/graph/Generator.h"
#include "model/nodes/branch/skin/Tube.h"

namespace
{
// Thin ends lose their caps first.
bool IsWideEnoughForCap(const SBranchBuild& build, SSpinePart& part)
{
    const SSpinePoint& end = part.m_vSamples.back();
    float fMeasure = FLT_MAX;
    for (const SSkinVertex& vertex : GetRing(*part.m_pBranchSkin, end))
        fMeasure = std::min(fMeasure, DistanceSquared(vertex.m_vecPosition, end.m_vecPosition));
    if (build.m_sShape.m_fRadius != 0.0f)
        fMeasure = build.Value(EBranch::Radius) * std::sqrt(fMeasure) / build.m_sShape.m_fRadius;

    const std::optional<SLodBasis>& basis = build.m_cNode.GetGenerator()->GetLodBasis();
    if (!basis)
        return fMeasure > 0.0f;
    // With a curve value of 1, a threshold of 0.25 and a basis radius of 2, the end must measure
    // more than 0.75 * 2 = 1.5.
    return std::max(0.0f, build.LodCurve(EBranch::LodCapThreshold)) * fMeasure >
           (1.0f - build.Value(EBranch::LodCapThreshold)) * basis->m_fRadius;
}

int GetCapSegments(const SBranchBuild& build)
{
    const COffsetProperty& segments = build.Edit(EBranch::SegmentsCap);
    auto fCount = static_cast<float>(segments.GetInt());
    if (build.HasRelativeRadialSegments())
        fCount = std::trunc(segments.GetFloat() * DivideOrZero(build.m_sShape.m_fRadius, build.m_fSizeScalar) * 0.5f);
    // Truncates before the multipliers as well as after them: 5 segments at a curve value of 0.5
    // give 2, and a multiplier of 2 then gives 4, not 5.
    fCount = std::trunc(fCount * build.LodCurve(EBranch::LodCapRings));
    fCount = build.Value(EBranch::SegmentsMultiplier) * fCount * build.LodCurve(EBranch::LodSegmentMultiplier);
    // One segment is the least: it makes two rings, the rim and the tip.
    return std::max(TruncateToInt(fCount), 1);
}

// The right arm's values vary, so that the two ends of a broken fork differ.
void SetOrientation(const SBranchBuild& build, int nPart, SCapSettings& settings)
{
    float fTurns = build.Value(EBranch::CapAngle);
    float fImageAngle = build.Value(EBranch::CapDisplacementAngle);
    RylVector2 vecShift(build.Value(EBranch::CapDisplacementUOffset), build.Value(EBranch::CapDisplacementVOffset));
    settings.m_fSlope = build.Value(EBranch::CapSlope);
    if (nPart == c_nRightArm)
    {
        const float fVariance = build.Value(EBranch::ForkCapVariance);
        // The draws share one stream, so adding or reordering one changes the values of those
        // after it.
        CRandomStream stream(build.m_cNode.GetNodeSeed(EBranch::ForkSeed));
        fTurns = stream.DrawVaried(fTurns, fVariance);
        settings.m_fSlope = Lerp(settings.m_fSlope, stream.DrawRange(-settings.m_fSlope, settings.m_fSlope), fVariance);
        fImageAngle = stream.DrawVaried(fImageAngle, fVariance);
        vecShift.y = stream.DrawVaried(vecShift.y, fVariance);
        vecShift.x = stream.DrawVaried(vecShift.x, fVariance);
    }
    settings.m_fAngle = fTurns * c_fTwoPi;
    settings.m_vecDisplacementU =
        RylVector2(std::cos(fImageAngle), std::sin(fImageAngle)) * build.Value(EBranch::CapDisplacementUvTile);
    settings.m_vecDisplacementShift = vecShift;
}
} // namespace

float SCapSettings::SampleDisplacement(const RylVector2& vecUv) const
{
    constexpr RylVector2 c_vecMiddle(0.5f, 0.5f);
    // U after a quarter turn, at the same length, so the image is turned and scaled evenly about
    // its middle. With U = (2, 0) and no shift, the point (0.75, 0.5) lands on (1.0, 0.5).
    const RylVector2 vecV(-m_vecDisplacementU.y, m_vecDisplacementU.x);
    const RylVector2 vecCentred = vecUv - c_vecMiddle;
    const RylVector2 vecImage =
        vecCentred.x * m_vecDisplacementU + vecCentred.y * vecV + m_vecDisplacementShift + c_vecMiddle;
    return m_cDisplacement.Sample(vecImage.x, vecImage.y);
}

std::optional<SCapSettings> SetUpCap(const SBranchBuild& build, int nPart)
{
    SSpinePart& part = build.m_sLod.Part(nPart);
    const bool bEndsInFork = nPart == c_nMainPart && build.m_sShape.m_bForked;
    if (!build.IsOn(EBranch::HasCap) || bEndsInFork || !IsWideEnoughForCap(build, part))
        return std::nullopt;
    const int nSegments = GetCapSegments(build);
    // Widened to 64 bits before multiplying, so that a large segment count cannot overflow and
    // slip past the limit.
    if (!build.AllowsVertices(int64_t{nSegments} * part.m_vSamples.back().m_nRingVertexCount))
        return std::nullopt;

    const CSpineNode& node = build.m_cNode;
    SCapSettings settings{CDisplacementSource(build, EBranch::CapDisplacementSource, node.GetCapMaterial()),
                          build.Edit(EBranch::CapDisplacementAmount)};
    settings.m_sBaseTexCoords = GetBaseTexCoordSettings(node);
    settings.m_sDetailTexCoords = GetDetailTexCoordSettings(node);
    // An arm's own length starts at the fork: a main part of 10 and an arm of 6 give 16.
    settings.m_fPartLength = part.m_fLength + (nPart != c_nMainPart ? build.m_sLod.Part(c_nMainPart).m_fLength : 0.0f);
    settings.m_nRings = nSegments + 1;
    settings.m_fUvScale = build.Value(EBranch::CapScale);
    settings.m_fBorder = build.Value(EBranch::CapBorder);
    settings.m_fOffset = build.Value(EBranch::CapOffset) * build.m_fSizeScalar;
    settings.m_fSizeScalar = build.m_fSizeScalar;
    settings.m_fGrowthScale = build.IsGrowing() ? node.GetGrowth().m_fScale : 1.0f;
    SetOrientation(build, nPart, settings);
    return settings;
}
