// Lays the two texture layers on a part's rings and displaces them.
#include "model/nodes/branch/skin/Tube.h"
#include "model/nodes/shared/TexCoordSettings.h"

#include <utility>

namespace
{
// Picks when CRingMapping::CorrectU respaces U. Early measures the ring as placed, so an image
// mapped by the base texture coordinates is sampled at corrected U; Late measures the displaced
// ring after its seam is closed.
enum class EUCorrection
{
    None,
    Early, // before displacement
    Late
};

// How GetImageUv finds a vertex's spot in the displacement image: from its base texture
// coordinates, or from its fraction around the ring and the percent along the branch.
enum class EDisplacementMapping
{
    BaseTexCoords,
    Own
};

// ---- V, along the branch ----

// The heights of both layers at one ring, in the build's scratch: the skin keeps them in its vertices.
struct SRingV
{
    float m_fBase = 0.0f;
    float m_fUnpulledBase = 0.0f; // before growth animation pulls the texture
    float m_fDetail = 0.0f;
};

// A thinner arm repeats the texture more often.
float GetArmVScale(const SBranchBuild& build, int nPart)
{
    // The main part is the reference for both arms, so its own scale stays 1.
    if (nPart == c_nMainPart)
        return 1.0f;
    // The side's scale and the shared fork scale multiply: 0.5 and 0.8 leave 0.4 of the radius, so
    // the arm repeats 1 / 0.4 = 2.5 times as often.
    const float fSide = build.Value(nPart == c_nLeftArm ? EBranch::ForkLeftRadiusScale : EBranch::ForkRightRadiusScale);
    return DivideOrZero(1.0f, fSide * build.Value(EBranch::ForkRadiusScale));
}

// Walks the rings from base to tip. A relative layer adds each step to the V of the ring before,
// so the order matters; an absolute layer is worked out from the ring's percent alone. The arm's
// scale affects only the relative base layer.
void ComputeRingV(const SBranchBuild& build, int nPart, const STexCoordSettings& base, const STexCoordSettings& detail,
                  const SForkV& fork, std::vector<SRingV>& vRingV)
{
    const COffsetProperty& tileProfile = build.Edit(EBranch::BaseVTile);
    const float fArmScale = GetArmVScale(build, nPart);
    const float fSlenderness = DivideOrZero(build.m_sShape.m_fRadius, build.m_sShape.m_fSpineLength);
    const std::vector<SSpinePoint>& vSections = build.m_sLod.Part(nPart).m_vSamples;
    vRingV.resize(vSections.size());

    float fBaseV = base.m_fVOffset;
    float fDetailV = detail.m_fVOffset;
    float fDistance = 0.0f;
    // An arm takes up V where the main part ended. Starting at its own first distance makes the
    // first step zero, so in relative mode the first ring gets exactly the fork's V and the
    // texture runs on unbroken.
    if (nPart != c_nMainPart)
    {
        fBaseV = fork.m_fBase;
        fDetailV = fork.m_fDetail;
        fDistance = vSections[0].m_fDistance;
    }

    // As the profile falls below 1, the texture shortens with the radius and keeps its proportions.
    float fStretch = 1.0f;
    for (size_t i = 0; i < vSections.size(); ++i)
    {
        const SSpinePoint& section = vSections[i];
        // The exchange stores this ring's distance for the next round and hands back the previous
        // one.
        const float fStep = section.m_fDistance - std::exchange(fDistance, section.m_fDistance);
        const float fProfile = tileProfile.EvaluateCurve(section.m_fPercent);
        // Radius per unit of step. A zero step would divide by zero; the 1 used instead does not
        // reach a relative V, because the step multiplies it.
        const float fThickness = fStep != 0.0f ? section.m_fRadius / fStep : 1.0f;
        // A ring of zero radius, such as a pointed tip, has no proportions to keep and reuses the
        // stretch of the ring before. With slenderness 0.1, thickness 0.5 and profile 0.5, the
        // stretch is 0.1 / 0.5 * 0.5 + 1 = 1.1.
        if (fThickness != 0.0f)
            fStretch = fSlenderness / fThickness * (1.0f - fProfile) + 1.0f;

        // Absolute example: profile 1, percent 0.5, tile 4 and offset 0.25 give 0.5 * 4 + 0.25 =
        // 2.25. The relative form has no offset here, since the running V started from it.
        fBaseV = base.m_bVAbsolute ? fProfile * section.m_fPercent * base.m_fVTile + base.m_fVOffset
                                   : fStep * fStretch * base.m_fVTile * c_fVTileScale * fArmScale + fBaseV;
        fDetailV = detail.m_bVAbsolute ? detail.m_fVTile * section.m_fPercent + detail.m_fVOffset
                                       : fStep * fStretch * detail.m_fVTile * c_fVTileScale + fDetailV;
        // Both base heights start equal; PullTexture later moves m_fBase and leaves the unpulled
        // one for displacement that has to stay in place.
        vRingV[i] = {.m_fBase = fBaseV, .m_fUnpulledBase = fBaseV, .m_fDetail = fDetailV};
    }
}

// The tip of a growing branch carries the end of the grown branch's texture, and draws the rest after it.
void PullTexture(const SBranchBuild& build, std::vector<SRingV>& vRingV, const STexCoordSettings& base)
{
    const auto [itLowest, itHighest] = std::ranges::minmax_element(vRingV, {}, &SRingV::m_fBase);
    const float fHighestV = itHighest->m_fBase;
    const float fRatio = build.m_cNode.GetGrowthLengthRatio();
    // Rings that all share one V have nothing to spread, and a zero ratio would divide by zero
    // below.
    if (!(itLowest->m_fBase < fHighestV) || fRatio == 0.0f)
        return;

    // V at the end of the full spine. The absolute form equals what ComputeRingV gives at percent
    // 1; the relative one takes the whole length at once, without the stretch.
    const float fGrownV =
        base.m_fVOffset + (base.m_bVAbsolute ? base.m_fVTile * build.Edit(EBranch::BaseVTile).EvaluateCurve(1.0f)
                                             : base.m_fVTile * build.m_sShape.m_fSpineLength * c_fVTileScale);
    // The highest V lands on the grown V and the others keep their distance to it, divided by the
    // ratio. With ratio 0.5, grown V 4 and rings at 0, 1 and 2, the results are 0, 2 and 4.
    for (SRingV& ringV : vRingV)
        ringV.m_fBase = fGrownV - (fHighestV - ringV.m_fBase) / fRatio;
}

// ---- U, around it ----

float GetURepeats(const SBranchBuild& build, const STexCoordSettings& settings, float fRadius, EBranch eLock)
{
    float fRepeats = settings.m_fUTile;
    // Relative repeats follow the square root of the radius, so a branch four times as thick gets
    // twice the repeats. The lower limit of 0 keeps a negative ratio out of the root.
    if (!settings.m_bUAbsolute)
        fRepeats *= std::sqrt(std::max(0.0f, DivideOrZero(fRadius, build.m_fSizeScalar)));
    // A whole number of repeats lets the texture meet itself at the seam: 2.5 becomes 3.
    if (build.IsOn(eLock))
        fRepeats = std::floor(fRepeats + 0.5f);
    // Rounding can turn 0.4 into 0, which would smear a single column of the texture around the
    // whole ring.
    return fRepeats != 0.0f ? fRepeats : 1.0f;
}

// Writes the texture coordinates of one ring at a time, with repeat counts that are fixed for the
// part. It keeps references to both settings, so they have to outlive it.
class CRingMapping
{
public:
    CRingMapping(const SBranchBuild& build, const STexCoordSettings& base, const STexCoordSettings& detail)
        : m_sBase(base), m_sDetail(detail),
          m_fBaseRepeats(GetURepeats(build, base, build.m_sShape.m_fBaseRadius, EBranch::BaseULock)),
          m_fDetailRepeats(GetURepeats(build, detail, build.m_sShape.m_fRadius, EBranch::DetailULock)),
          m_cWindow(detail, m_fDetailRepeats)
    {
    }

    void Apply(const SSpinePoint& section, const SRingV& ringV, std::span<SSkinVertex> ring,
               std::span<SSkinVertexShape> shapes) const
    {
        // The rendered vertex gets the clamped detail V, while its shape record keeps the
        // unclamped one.
        const float fDetailV = m_sDetail.ClampV(ringV.m_fDetail);
        const float fUnclampedV = m_sDetail.MapV(ringV.m_fDetail);
        for (int i = 0; i < section.m_nRingVertexCount; ++i)
        {
            const float fFraction = FractionOfRow(i, section.m_nRingVertexCount);
            // Twist shifts U in proportion to V, so the texture winds around the branch: at twist
            // 0.5 and V 2 the ring turns by 1. It uses the pulled V and so follows growth.
            ring[i].m_vecBaseUv = {m_fBaseRepeats * fFraction + m_sBase.m_fUOffset + m_sBase.m_fTwist * ringV.m_fBase,
                                   ringV.m_fBase};
            if (m_sDetail.m_bUClamp)
            {
                // The clamp window takes degrees, hence the factor 360.
                ring[i].m_vecDetailUv = {m_cWindow.ClampU(fFraction * 360.0f), fDetailV};
                shapes[i].m_vecUnclampedDetailUv = {m_cWindow.MapU(fFraction * 360.0f), fUnclampedV};
            }
            else
            {
                const float fU = m_fDetailRepeats * fFraction + m_sDetail.m_fUOffset + m_sDetail.m_fTwist * fDetailV;
                ring[i].m_vecDetailUv = {fU, fDetailV};
                shapes[i].m_vecUnclampedDetailUv = {fU, fUnclampedV};
            }
        }
    }

    // Spaces U by the length of the ring's edges, so that the texture does not stretch over flares and bumps.
    void CorrectU(std::span<SSkinVertex> ring, std::span<SSkinVertexShape> shapes) const
    {
        thread_local std::vector<float> vLengths;
        const float fTotal = MeasureRow(ring, vLengths);
        // A ring shrunk to a point has no perimeter to share out, so it keeps the even spacing
        // from Apply.
        if (!(fTotal > 0.0f))
            return;
        // The two end vertices keep their U, because they set the range that the others are spread
        // over.
        for (size_t i = 1; i + 1 < ring.size(); ++i)
        {
            // In a ring with U from 0 to 4, a vertex reached after a quarter of the perimeter gets
            // U 1, whatever its index.
            const float fShare = vLengths[i] / fTotal;
            ring[i].m_vecBaseUv.x = Lerp(ring.front().m_vecBaseUv.x, ring.back().m_vecBaseUv.x, fShare);
            // A clamped detail U comes from the window and not from an even spread between the
            // ends, so it is left alone.
            if (m_sDetail.m_bUClamp)
                continue;
            ring[i].m_vecDetailUv.x = Lerp(ring.front().m_vecDetailUv.x, ring.back().m_vecDetailUv.x, fShare);
            shapes[i].m_vecUnclampedDetailUv.x = ring[i].m_vecDetailUv.x;
        }
    }

private:
    const STexCoordSettings& m_sBase;
    const STexCoordSettings& m_sDetail;
    float m_fBaseRepeats;
    float m_fDetailRepeats;
    CClampWindow m_cWindow;
};

// ---- Displacement ----

class CRingDisplacement
{
public:
    // Reads the settings once for the whole part. The part, the ring heights and the base settings
    // are kept by reference and have to outlive this object.
    CRingDisplacement(const SBranchBuild& build, SSpinePart& part, const std::vector<SRingV>& vRingV,
                      const STexCoordSettings& base)
        : m_sPart(part), m_vRingV(vRingV), m_sBase(base),
          m_cSource(build, EBranch::BranchDisplacementSource, build.m_cNode.GetBranchMaterial()),
          m_cAmount(build.Edit(EBranch::BranchDisplacementAmount)), m_cJaggedness(build.Edit(EBranch::Jaggedness)),
          m_cRadius(build.Edit(EBranch::Radius)),
          m_vecTile(static_cast<float>(build.Edit(EBranch::BranchDisplacementUTile).GetInt()),
                    build.Value(EBranch::BranchDisplacementVTile)),
          m_vecShift(build.Value(EBranch::BranchDisplacementUOffset), -build.Value(EBranch::BranchDisplacementVOffset)),
          m_fAmount(m_cAmount.GetFloat()), m_fOffset(build.Value(EBranch::BranchDisplacementOffset)),
          m_fJaggedness(m_cJaggedness.GetFloat()), m_fJaggednessTile(build.Value(EBranch::JaggednessTile)),
          m_bOwnMapping(build.m_cNode.GetChoiceAs<EDisplacementMapping>(EBranch::BranchDisplacementMapping) ==
                        EDisplacementMapping::Own),
          m_bGrowing(build.IsGrowing()), m_bStaysInPlace(m_bGrowing && !build.IsOn(EBranch::GrowthAnimateDisplacement))
    {
    }

    void Apply(size_t uiRing) const
    {
        // The tip of a growing branch needs DisplaceOutward even when the image is flat, because
        // its radius is blended there with that of the ring before.
        const bool bGrowingTip = m_bGrowing && uiRing + 1 == m_sPart.m_vSamples.size();
        if (m_fAmount != 0.0f && (!m_cSource.IsFlat() || m_fOffset != 0.0f || bGrowingTip))
            DisplaceOutward(uiRing, bGrowingTip);
        // The first two rings stay where they were placed. GetRoom also reads the ring before, so
        // the index has to be at least 1.
        if (m_fJaggedness != 0.0f && !m_cSource.IsFlat() && !m_bGrowing && uiRing >= 2)
            DisplaceAlong(uiRing);
    }

private:
    RylVector2 GetImageUv(size_t uiRing, const SSkinVertex& vertex, float fFraction) const
    {
        RylVector2 vecUv = vertex.m_vecBaseUv;
        // Own mapping on a growing branch gives each ring the anchor's percent, so the image does
        // not slide along the rings as they move.
        if (m_bOwnMapping)
            vecUv = {fFraction, m_bGrowing ? m_sPart.m_sAnchor.m_fPercent : m_sPart.m_vSamples[uiRing].m_fPercent};
        else if (m_bStaysInPlace)
            vecUv.y = m_vRingV[uiRing].m_fUnpulledBase;
        // The shift is added after tiling, so it is not scaled by it: tile (2, 3), coordinates
        // (0.5, 0.25) and shift (0.1, -0.2) give (1.1, 0.55).
        return ComponentProduct(m_vecTile, vecUv) + m_vecShift;
    }

    // The tip of a growing branch starts out in the shape of the ring that it leaves.
    void DisplaceOutward(size_t uiRing, bool bGrowingTip) const
    {
        CSkin& skin = *m_sPart.m_pBranchSkin;
        const SSpinePoint& section = m_sPart.m_vSamples[uiRing];
        const std::span<SSkinVertex> ring = GetRing(skin, section);
        const float fProfile = m_cAmount.EvaluateCurve(section.m_fPercent);
        for (int i = 0; i < section.m_nRingVertexCount; ++i)
        {
            const float fFraction = FractionOfRow(i, section.m_nRingVertexCount);
            const RylVector2 vecUv = GetImageUv(uiRing, ring[i], fFraction);
            // Measured from the neutral height, so darker and lighter spots push in opposite
            // directions; the offset then moves the whole ring.
            const float fHeight = m_cSource.Sample(vecUv.x, vecUv.y) - CDisplacementSource::c_fNeutral + m_fOffset;

            RylVector3 vecOutward = ring[i].m_vecPosition - section.m_vecPosition;
            // Normalize makes the vector a unit one and returns its former length, so displacement
            // is relative to the radius, flares included. Radius 2, height 0.25 and amount 0.4
            // with profile and growth scale 1 give 2 * 1.1 = 2.2.
            float fRadius = vecOutward.Normalize() * (fHeight * m_fAmount * fProfile * section.m_fGrowthScale + 1.0f);
            if (bGrowingTip)
            {
                const SSpinePoint& before = m_sPart.m_vSamples[uiRing - 1];
                // The ring before is already displaced, which is why rings are handled in order.
                // It may have another vertex count, so it is sampled by fraction and not by index.
                const RylVector3 vecBefore = SampleRing(GetRing(skin, before), fFraction, &SSkinVertex::m_vecPosition);
                // At growth scale 0.25, a radius of 1 before and 0.6 here give 0.9.
                fRadius = Lerp(Distance(vecBefore, before.m_vecPosition), fRadius, section.m_fGrowthScale);
            }
            ring[i].m_vecPosition = section.m_vecPosition + vecOutward * fRadius;
        }
    }

    // Half the way to the nearer neighbour, so that rings never cross.
    float GetRoom(size_t uiRing) const
    {
        const std::vector<SSpinePoint>& vSections = m_sPart.m_vSamples;
        // Measured between ring centres, which displacement does not move, so the result does not
        // depend on which rings are done already.
        float fSpacing = Distance(vSections[uiRing].m_vecPosition, vSections[uiRing - 1].m_vecPosition);
        if (uiRing + 1 < vSections.size())
            fSpacing =
                std::min(fSpacing, Distance(vSections[uiRing].m_vecPosition, vSections[uiRing + 1].m_vecPosition));
        return 0.5f * fSpacing;
    }

    void DisplaceAlong(size_t uiRing) const
    {
        const SSpinePoint& section = m_sPart.m_vSamples[uiRing];
        const std::span<SSkinVertex> ring = GetRing(*m_sPart.m_pBranchSkin, section);
        const float fAmount = m_cRadius.EvaluateCurve(section.m_fPercent) * m_fJaggedness;
        const float fProfile = m_cJaggedness.EvaluateCurve(section.m_fPercent);
        const float fRoom = GetRoom(uiRing);
        for (int i = 0; i < section.m_nRingVertexCount; ++i)
        {
            SSkinVertex& vertex = ring[i];
            const RylVector2 vecUv =
                GetImageUv(uiRing, vertex, FractionOfRow(i, section.m_nRingVertexCount)) * m_fJaggednessTile;
            const float fHeight = m_cSource.Sample(vecUv.x, vecUv.y) - CDisplacementSource::c_fNeutral;
            // The limit comes before the profile: height 0.5 and amount 0.4 ask for 0.2, room 0.15
            // cuts that to 0.15, and profile 0.5 leaves 0.075. A profile above 1 would therefore
            // exceed the room.
            const float fShift = Clamp(fHeight * fAmount, -fRoom, fRoom) * fProfile;
            vertex.m_vecPosition += section.m_matFrame.Row(2) * fShift;
            // The vertex moved along the branch, so its base V moves with it; otherwise the
            // texture would stretch between the rings.
            vertex.m_vecBaseUv.y = m_sBase.AdvanceV(vertex.m_vecBaseUv.y, fShift, section.m_fDistance);
        }
    }

    SSpinePart& m_sPart;
    const std::vector<SRingV>& m_vRingV;
    const STexCoordSettings& m_sBase;
    CDisplacementSource m_cSource;
    const COffsetProperty& m_cAmount;
    const COffsetProperty& m_cJaggedness;
    const COffsetProperty& m_cRadius;
    // The U tile is read as a whole number, so that with own mapping the image closes at the seam.
    RylVector2 m_vecTile;
    RylVector2 m_vecShift;
    float m_fAmount;
    float m_fOffset;
    float m_fJaggedness;
    float m_fJaggednessTile;
    bool m_bOwnMapping;
    bool m_bGrowing;
    bool m_bStaysInPlace; // the image does not follow the pulled texture
};

// Copies final positions and edge coordinates, so it has to run after displacement, seam closing
// and U correction.
void FinishRing(CSkin& skin, const SSpinePoint& section, std::span<SSkinVertex> ring,
                std::span<SSkinVertexShape> shapes, std::span<SSkinVertexLodBlend> lods, bool bCollapses)
{
    const RylVector4 vecWind = ToVector4(section.m_afWindValues);
    // The U values at both ends of the ring are stored once for both layers, and its vertices
    // share their index.
    const std::uint32_t uiRingU = skin.AddRingU({ring.front().m_vecBaseUv.x, ring.back().m_vecBaseUv.x,
                                                 ring.front().m_vecDetailUv.x, ring.back().m_vecDetailUv.x});
    for (size_t i = 0; i < ring.size(); ++i)
    {
        // When the next level drops the branch, each vertex heads for its ring's centre and the
        // branch thins to its spine; otherwise it stays in place.
        lods[i].m_vecLodPosition = bCollapses ? section.m_vecPosition : ring[i].m_vecPosition;
        ring[i].m_vecWind = vecWind;
        shapes[i].m_uiRingU = uiRingU;
    }
}
} // namespace

// Expects rings already placed by BuildRings. Returns the V of the last ring, which an arm passes
// back in as its fork to continue the texture; the main part does not start from the fork it is
// given.
SForkV BuildRingTexCoords(const SBranchBuild& build, int nPart, const SForkV& fork)
{
    SSpinePart& part = build.m_sLod.Part(nPart);
    const STexCoordSettings base = GetBaseTexCoordSettings(build.m_cNode);
    const STexCoordSettings detail = GetDetailTexCoordSettings(build.m_cNode);
    // Reused between calls to save allocations; ComputeRingV resizes and overwrites it before it
    // is read.
    thread_local std::vector<SRingV> vRingV;
    ComputeRingV(build, nPart, base, detail, fork, vRingV);
    if (build.IsGrowing() && build.IsOn(EBranch::GrowthPullTexture))
        PullTexture(build, vRingV, base);

    const CRingMapping mapping(build, base, detail);
    const CRingDisplacement displacement(build, part, vRingV, base);
    const auto eCorrection = build.m_cNode.GetChoiceAs<EUCorrection>(EBranch::BaseUCorrection);
    part.m_pBranchSkin->ReserveRingUs(part.m_vSamples.size());
    for (size_t i = 0; i < part.m_vSamples.size(); ++i)
    {
        const SSpinePoint& section = part.m_vSamples[i];
        const std::span<SSkinVertex> ring = GetRing(*part.m_pBranchSkin, section);
        const std::span<SSkinVertexShape> shapes = GetRingShapes(*part.m_pBranchSkin, section);
        mapping.Apply(section, vRingV[i], ring, shapes);
        if (eCorrection == EUCorrection::Early)
            mapping.CorrectU(ring, shapes);
        // A welded ring has to stay on the parent's surface.
        if (i > 0 || !build.m_sShape.m_bWelded)
            displacement.Apply(i);
        // The first and last vertex share a spot but can sample different heights, so displacement
        // may pull them apart. A late correction has to measure the closed ring.
        CloseSeam(ring);
        if (eCorrection == EUCorrection::Late)
            mapping.CorrectU(ring, shapes);
        FinishRing(*part.m_pBranchSkin, section, ring, shapes, GetRingLodBlends(*part.m_pBranchSkin, section),
                   build.m_sStep.m_bNextCullsBranch);
    }
    // Without rings there is no last height, so the incoming one is handed on.
    if (vRingV.empty())
        return fork;
    return {.m_fBase = vRingV.back().m_fBase, .m_fDetail = vRingV.back().m_fDetail};
}
