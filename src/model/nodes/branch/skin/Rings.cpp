// Places the vertices of a part's rings, and thins out the rings that a level of detail can do without.
#include "model/TreeModel.h"
#include "model/graph/Generator.h"
#include "model/nodes/branch/skin/Tube.h"
#include "model/nodes/shared/Flares.h"
#include "model/nodes/shared/SpineMath.h"

namespace
{
// Three segments: the last vertex of a ring closes it on the first, so a ring has one segment
// fewer than vertices.
constexpr int c_nLeastRingVertices = 4;
constexpr float c_fLeastRadiusAtOrigin = 0.0001f; // of the spine's length
constexpr float c_fDegreesPerOptimization = 15.0f;

constexpr SFlareRecords c_sFlareRecords(EBranch::FlareSeed, EBranch::FlareNumber, EBranch::FlareBalance,
                                        EBranch::FlareWidth, EBranch::FlareHeight, EBranch::FlareLength);

// ---- Counts and radii ----

int GetRadialCount(const SBranchBuild& build)
{
    const COffsetProperty& radial = build.Edit(EBranch::SegmentsRadial);
    // One more than the segments, for the vertex that closes the ring.
    float fBase = static_cast<float>(radial.GetInt()) + 1.0f;
    if (build.HasRelativeRadialSegments())
    {
        // Relative counts follow the square root of the thickness: a setting of 8 at a quarter of
        // the size scalar gives 8 * 0.5 * 2 = 8.
        const float fWidth = std::sqrt(DivideOrZero(build.m_sShape.m_fBaseRadius, build.m_fSizeScalar));
        fBase = std::trunc(radial.GetFloat() * fWidth * 2.0f);
    }
    // Truncated before the multiplier is applied and again after the last factor. A base of 9 with
    // a curve of 0.5 becomes 4, multiplier 2 makes 8, and a segment multiplier of 0.75 leaves 6.
    const float fTotal = std::trunc(fBase * build.LodCurve(EBranch::LodRadialSegments)) * build.GetRadialMultiplier();
    return std::max(TruncateToInt(build.LodCurve(EBranch::LodSegmentMultiplier) * fTotal), c_nLeastRingVertices);
}

// Answers the part's number of vertices; the rings are laid out only while that stays within the limit.
int64_t CountRingVertices(const SBranchBuild& build, int nPart)
{
    // Lays the rings one after another in the vertex buffer by setting each one's start and count.
    // The 64-bit total can pass the limit without wrapping; the loop then stops and later rings
    // keep old values, so the caller has to check the total before using any.
    const COffsetProperty& radial = build.Edit(EBranch::SegmentsRadial);
    const int nRadial = GetRadialCount(build);
    const bool bQuads = build.m_cModel.UseQuadsForBranches();
    // Quads pair up in the cap, and each arm takes half of the fork's ring: both need an even number of segments.
    const bool bEvenSegments = bQuads || (build.m_sShape.m_bForked && nPart == c_nMainPart);

    std::vector<SSpinePoint>& vSections = build.m_sLod.Part(nPart).m_vSamples;
    int64_t nTotal = 0;
    for (size_t i = 0; i < vSections.size() && nTotal <= c_nMaxSkinVertices; ++i)
    {
        int nCount = nRadial;
        // The first two rings of an arm match the fork's ring vertex for vertex, so the main part
        // has to be counted before its arms.
        if (nPart != c_nMainPart && i < 2)
        {
            nCount = build.m_sLod.Part(c_nMainPart).m_vSamples.back().m_nRingVertexCount;
        }
        else if (!bQuads)
        {
            // The profile thins only what lies above the minimum: 12 vertices at a profile of 0.5
            // give 8 * 0.5 + 4 = 8. With quads this is skipped, and the rings keep one common
            // count.
            const float fAbove = static_cast<float>(nRadial - c_nLeastRingVertices);
            nCount = TruncateToInt(fAbove * radial.EvaluateCurve(vSections[i].m_fPercent) + c_nLeastRingVertices);
            nCount = std::max(nCount, c_nLeastRingVertices);
        }
        vSections[i].m_nRingStart = static_cast<int>(nTotal);
        // Setting the lowest bit makes the count odd and the segments even: 8 becomes 9, and 9
        // stays 9.
        vSections[i].m_nRingVertexCount = bEvenSegments ? nCount | 1 : nCount;
        nTotal += vSections[i].m_nRingVertexCount;
    }
    return nTotal;
}

// Fills both radii of each ring. They agree until the branch grows or an arm's scale is applied,
// since that scale reaches m_fRadius alone.
void SetRadii(const SBranchBuild& build, int nPart)
{
    const SSpineShape& shape = build.m_sShape;
    const COffsetProperty& profile = build.Edit(EBranch::Radius);
    const float fArmScale = Clamp01(build.GetArmScale(nPart));
    SSpinePart& part = build.m_sLod.Part(nPart);
    for (SSpinePoint& section : part.m_vSamples)
    {
        // A ring at the origin keeps a tiny width instead of collapsing to a point; a spine of
        // length 10 gives 0.001.
        const float fLeast =
            section.m_vecPosition.IsZero() ? std::max(0.0f, c_fLeastRadiusAtOrigin * shape.m_fSpineLength) : 0.0f;
        const float fProfile = profile.EvaluateCurve(section.m_fPercent);
        section.m_fRadius = section.m_fBaseRadius = std::max(fLeast, fProfile * shape.m_fRadius);
        if (build.IsGrowing())
        {
            // A growing branch has the whole taper in the length that it has reached.
            const float fGrownPercent = part.m_fGrownLength > 0.0f ? section.m_fDistance / part.m_fGrownLength : 0.0f;
            section.m_fRadius = std::max(fLeast, profile.EvaluateCurve(fGrownPercent) * shape.m_fRadius);
            // The base radius still reads the profile at the ring's own percent, not at the share
            // of the grown length used for m_fRadius.
            section.m_fBaseRadius = std::max(fLeast, fProfile * shape.m_fBaseRadius);
        }
        section.m_fRadius *= fArmScale;
    }
}

// ---- Vertices ----

float GetRingAngle(int i, int nCount)
{
    return FractionOfRow(i, nCount) * c_fTwoPi;
}

// The cosines and sines of a ring's angles. Most rings have the count of the one before.
const std::vector<RylVector2>& GetUnitRing(int nCount)
{
    // Holds the last count used on this thread. The returned reference is overwritten by the next
    // call with another count, so finish with one ring before asking for the next.
    thread_local std::vector<RylVector2> vRing;
    if (static_cast<int>(vRing.size()) != nCount)
    {
        vRing.resize(nCount);
        for (int i = 0; i < nCount; ++i)
            vRing[i] = {std::cos(GetRingAngle(i, nCount)), std::sin(GetRingAngle(i, nCount))};
    }
    return vRing;
}

// The flares of the main part.
class CFlaring
{
public:
    // Keeps a view of the caller's flares, so their vector must not change while this is in use.
    // An empty view makes each factor 1, which is how arms stay unflared.
    CFlaring(const SBranchBuild& build, std::span<const SFlare> flares)
        : m_flares(flares), m_cAngularProfile(build.Edit(EBranch::FlareLength)),
          m_cHeightProfile(build.Edit(EBranch::FlareHeight))
    {
    }

    float GetRadiusFactor(int nVertex, const SSpinePoint& section) const
    {
        if (m_flares.empty())
            return 1.0f;
        const float fAngle = GetRingAngle(nVertex, section.m_nRingVertexCount);
        float fSum = 0.0f;
        for (const SFlare& flare : m_flares)
            fSum += ComputeAngularInfluence(flare, fAngle, section.m_fDistance, m_cAngularProfile, m_cHeightProfile);
        // Overlapping flares add up: influences of 0.2 and 0.1 widen the radius by 1.3.
        return 1.0f + fSum;
    }

private:
    std::span<const SFlare> m_flares;
    const COffsetProperty& m_cAngularProfile;
    const COffsetProperty& m_cHeightProfile;
};

// Draws the first ring of a welded branch out along its parent, so that the weld runs up and down it.
class CWeldSpread
{
public:
    CWeldSpread(const SBranchBuild& build, const SSpinePoint& section) : m_vecUp(build.m_cNode.GetStartFrame().Row(2))
    {
        const COffsetProperty& distance = build.Edit(EBranch::WeldDistance);
        const float fReach = distance.GetFloat() * build.m_sShape.m_fRadius;
        // Leaves both spreads at zero, so that GetExtraRadius adds nothing, and avoids dividing by
        // the reach.
        if (fReach == 0.0f)
            return;
        // 1 at the start of the branch, falling to 0 at the reach: distance 0.5 of a reach of 2
        // gives 0.75, and the curve is read at 0.25.
        const float fNearness = Clamp01(1.0f - section.m_fDistance / fReach);
        const float fScale = section.m_fRadius * fNearness * distance.EvaluateCurve(1.0f - fNearness);
        m_fUpper = build.Value(EBranch::WeldUpperSpread) * fScale;
        m_fLower = build.Value(EBranch::WeldLowerSpread) * fScale;
    }

    float GetExtraRadius(const RylVector3& vecOutward) const
    {
        return GetAlignment(vecOutward, m_vecUp) * m_fUpper + GetAlignment(vecOutward, -m_vecUp) * m_fLower;
    }

private:
    static float GetAlignment(const RylVector3& a, const RylVector3& b)
    {
        // Falls from 1 when the directions agree to 0 at a right angle and beyond, by the fourth
        // power: 45 degrees gives 0.0625. The upper and lower spreads therefore do not overlap.
        return Square(Square(1.0f - std::min(90.0f, AngleBetweenVectors(a, b)) / 90.0f));
    }

    RylVector3 m_vecUp;
    float m_fUpper = 0.0f;
    float m_fLower = 0.0f;
};

// Needs the radii from SetRadii and the counts from CountRingVertices. The spread is passed for
// the first ring of a weld and is null for the others.
void PlaceRing(const SBranchBuild& build, CSkin& skin, const SSpinePoint& section, const CFlaring& flaring,
               const CWeldSpread* pSpread)
{
    const RylMatrix3 matFrame = GetRingFrame(build, section);
    const RylVector3 vecX = matFrame.Row(0);
    const RylVector3 vecY = matFrame.Row(1);
    const std::vector<RylVector2>& vUnitRing = GetUnitRing(section.m_nRingVertexCount);
    const std::span<SSkinVertex> ring = GetRing(skin, section);
    const std::span<SSkinVertexExtra> extras = GetRingExtras(skin, section);
    RylBoundingBox box = build.m_cNode.GetGeometryBox();
    for (int i = 0; i < section.m_nRingVertexCount; ++i)
    {
        const RylVector3 vecOutward = vecX * vUnitRing[i].x + vecY * vUnitRing[i].y;
        float fRadius = section.m_fRadius * flaring.GetRadiusFactor(i, section);
        // Added as a length after the flares, so they do not magnify it.
        if (pSpread)
            fRadius += pSpread->GetExtraRadius(vecOutward);

        ring[i].m_vecPosition = section.m_vecPosition + fRadius * vecOutward;
        ring[i].m_fBlendWeight = 1.0f;
        extras[i].m_vecOcclusion = {};
        box.Grow(ring[i].m_vecPosition);
    }
    // The box was grown in a local copy, so the node sees the new vertices only from here on.
    build.m_cNode.GetGeometryBox() = box;
}

// Lays a welded branch's first cross-section flat on its parent, as its ring is about to be.
void TurnWeldedBase(const CSpineNode& node, RylMatrix3& matFrame)
{
    RylVector3 vecDirection = matFrame.Row(2);
    // At level 1 the direction is made horizontal first, so the branch's slope does not count in
    // the turn below.
    if (node.GetGenerator()->GetLevel() == 1)
        vecDirection = Normalized({vecDirection.x, vecDirection.y, 0.0f});
    const RylVector3 vecUp = node.GetStartFrame().Row(2);
    // Takes from up its part along the direction and turns the rest back onto up, which leaves the
    // direction at a right angle to it. Up (0, 0, 1) and direction (0.6, 0, 0.8) give (-0.48, 0,
    // 0.36) as the vector to turn.
    matFrame = matFrame * RotationToward(vecUp - Dot(vecUp, vecDirection) * vecDirection, vecUp, 1.0f);
}
} // namespace

// Works on a copy: the roll turns the placed vertices, while the section's own frame stays
// unrolled for other readers. A roll of 0.5 is 90 degrees.
RylMatrix3 GetRingFrame(const SBranchBuild& build, const SSpinePoint& section)
{
    RylMatrix3 matFrame = section.m_matFrame;
    const float fRoll = build.Value(EBranch::BranchRoll);
    // The halves of a fork's ring have to face their arms.
    if (fRoll != 0.0f && !build.m_sShape.m_bForked)
        matFrame.RotateZ(fRoll * 180.0f);
    return matFrame;
}

// Returns false before touching the skin when the part has too many vertices, though its sections
// may by then have new starts and counts.
bool BuildRings(const SBranchBuild& build, int nPart)
{
    const int64_t nVertices = CountRingVertices(build, nPart);
    if (!build.AllowsVertices(nVertices))
        return false;

    SSpinePart& part = build.m_sLod.Part(nPart);
    CSkin& skin = StartSkin(part.m_pBranchSkin, build.m_cNode.GetStartPosition(), false);
    skin.ResizeVertices(static_cast<uint32_t>(nVertices));
    // The radii have to be set before any ring is placed, and before the weld spread reads the
    // first one.
    SetRadii(build, nPart);

    thread_local std::vector<SFlare> vFlares;
    vFlares.clear();
    if (nPart == c_nMainPart)
        BuildFlares(build.m_cNode, c_sFlareRecords, vFlares);
    const CFlaring flaring(build, vFlares);

    std::span<SSpinePoint> sections = part.m_vSamples;
    if (nPart == c_nMainPart && build.m_sShape.m_bWelded)
    {
        const CWeldSpread spread(build, sections[0]);
        PlaceRing(build, skin, sections[0], flaring, &spread);
        // Turned after the ring is placed, because PlaceRing reads this frame and would otherwise
        // lay the vertices out differently.
        TurnWeldedBase(build.m_cNode, sections[0].m_matFrame);
        sections = sections.subspan(1);
    }
    for (const SSpinePoint& section : sections)
        PlaceRing(build, skin, section, flaring, nullptr);
    return true;
}

// Drops rings where the spine hardly bends, compacting the list in place: nKept is the next slot
// to write and does not pass the ring being read. The first and last ring stay.
void OptimizeCrossSections(const SBranchBuild& build, int nPart)
{
    const COffsetProperty& optimization = build.Edit(EBranch::SegmentsOptimization);
    // The stronger of the two settings wins: an optimization of 2 gives 30 degrees, against 7.5
    // from a level of detail value of 1 with its curve at 0.5.
    const float fThreshold = std::max(optimization.GetFloat() * c_fDegreesPerOptimization,
                                      build.Value(EBranch::LodOptimization) * c_fDegreesPerOptimization *
                                          build.LodCurve(EBranch::LodOptimization));
    SSpinePart& part = build.m_sLod.Part(nPart);
    std::vector<SSpinePoint>& vSections = part.m_vSamples;
    if (fThreshold == 0.0f || vSections.size() < 3)
        return;

    // The rings of a weld and the two that open an arm give the skin its shape, however straight the spine is.
    int nShapingRings = 2;
    if (nPart == c_nMainPart)
        nShapingRings = build.m_sShape.m_bWelded ? build.m_sLod.m_nWeldSegments : 1;

    int nKept = 1;
    for (size_t i = 1; i + 1 < vSections.size(); ++i)
    {
        const SSpinePoint& section = vSections[i];
        // The frond indices are lowered with each dropped ring before them, so they can be
        // compared with the slot and not with i.
        const bool bNeeded =
            nKept < nShapingRings || nKept == part.m_nFrondStartSample || nKept == part.m_nFrondEndSample;
        // Measured against the last kept ring, so small bends add up: at 4 degrees per ring and a
        // limit of 10, the third ring is kept at 12.
        if (bNeeded || AngleBetweenVectors(section.m_matFrame.Row(2), vSections[nKept - 1].m_matFrame.Row(2)) >=
                           optimization.EvaluateCurve(section.m_fPercent) * fThreshold)
        {
            vSections[nKept++] = section;
            continue;
        }

        // Subtracts 1 when the frond starts beyond the dropped ring. A start of 5 becomes 3 once
        // two rings before it are gone.
        part.m_nFrondStartSample -= part.m_nFrondStartSample > nKept;
        part.m_nFrondEndSample -= part.m_nFrondEndSample > nKept;
        // The vertices stay in the buffer, because the starts of later rings count past them; they
        // are only reset.
        if (part.m_pBranchSkin && section.m_nRingVertexCount > 0)
        {
            std::ranges::for_each(GetRing(*part.m_pBranchSkin, section), &SSkinVertex::SetUnitDefaults);
            std::ranges::fill(GetRingLodBlends(*part.m_pBranchSkin, section), SSkinVertexLodBlend());
        }
    }
    vSections[nKept++] = vSections.back();
    vSections.resize(nKept);
}
