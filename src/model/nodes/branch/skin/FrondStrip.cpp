// The vertices of a part's first frond.
#include "assets/AssetMesh.h"
#include "model/nodes/branch/skin/Frond.h"
#include "model/nodes/branch/skin/SkinMath.h"
#include "model/nodes/shared/DirectionKey.h"
#include "model/nodes/shared/SpineMath.h"

namespace
{
// Lays out the vertices of one strip, with a row for each cross-section that AssignRows keeps.
// BuildFrondStrip settles the size and the number of points in a row, checks the vertex budget,
// and has AssignRows decide which rows exist and where they start. CStripRows then fills them in
// order, sharing one contour and one random stream among them. A row gets its positions and plain
// mapping first, then its wind values, and last, unless the mapping is planar, a U by surface
// length.
enum class EContourStyle
{
    RightSide, // the profile runs from the middle to either edge
    FullWidth
};

constexpr float c_fDefaultAspect = 0.25f;
constexpr float c_fLeastWidthShare = 0.001f; // keeps a row from shrinking to a point without normals
constexpr float c_fDegreesPerOptimization = 15.0f;

// Width over length.
float GetAspect(const SAssetMesh* pMesh)
{
    // Without a mesh, valid extents or a height there is no ratio to take, so the default stands
    // in.
    if (!pMesh || !pMesh->Lods[0].Extents.IsValid())
        return c_fDefaultAspect;
    const RylVector3 vecSize = pMesh->Lods[0].Extents.GetSize();
    return vecSize.y != 0.0f ? vecSize.x / vecSize.y : c_fDefaultAspect;
}

struct SFrondSize
{
    float m_fHalfWidth;
    float m_fHeight;
};

SFrondSize GetFrondSize(const SFrondBuild& build)
{
    float fWidthUnit = build.m_fSizeScalar;
    float fHeightUnit = build.m_fSizeScalar;
    if (build.IsOn(EBranch::FrondLockAspectRatio))
    {
        const float fAspect = GetAspect(build.m_pMesh);
        // With the ratio locked, the unit is the length of the range times the aspect: 8 long at
        // 0.25 gives 2, and a width setting of 1 then makes a half width of 1 before the arm and
        // growth scales.
        fWidthUnit = (build.GetRange().back().m_fDistance - build.GetRange().front().m_fDistance) * fAspect;
        fHeightUnit = fAspect * build.m_sPart.m_fFrondLength;
    }
    const float fArmScale = build.GetArmScale(build.m_nPart);
    return {build.Value(EBranch::FrondWidth) * fWidthUnit * 0.5f * fArmScale * build.GetGrownShare(build.m_sPart),
            build.Value(EBranch::FrondHeight) * fHeightUnit * fArmScale};
}

int GetShapePoints(const SFrondBuild& build, const SFrondSize& size)
{
    const COffsetProperty& segments = build.Edit(EBranch::SegmentsFrondShape);
    auto fCount = static_cast<float>(segments.GetInt());
    if (build.HasRelativeRadialSegments())
    {
        // Relative counts grow with the frond's span. A setting of 10, a half width of 3, a height
        // of 4 and a size scalar of 10 give 10 * 5 / 10 * 0.5 = 2.5, cut to 2 segments.
        const float fSpan = std::sqrt(Square(size.m_fHeight) + Square(size.m_fHalfWidth));
        fCount = std::trunc(DivideOrZero(segments.GetFloat() * fSpan, build.m_fSizeScalar) * 0.5f);
    }
    // A row has one point more than it has segments. The last level curve scales points, not
    // segments: 4 segments make 5 points, and a curve value of 0.5 leaves 2. Fewer than two could
    // not form a face.
    fCount = std::trunc(fCount * build.GetRadialMultiplier() * build.LodCurve(EBranch::LodSegmentMultiplier)) + 1.0f;
    return std::max(TruncateToInt(fCount * build.LodCurve(EBranch::LodFrondShapeSegments)), 2);
}

// The value in the middle of a row, or between its two middle entries.
float GetMiddle(const std::vector<float>& vRow)
{
    // Both places coincide for an odd count and are neighbours for an even one: 0, 1, 3, 4 gives
    // 2. The row must not be empty.
    return (vRow[(vRow.size() - 1) / 2] + vRow[vRow.size() / 2]) * 0.5f;
}

// The heights across the frond, with its middle on the spine.
void ComputeContour(const SFrondBuild& build, int nPoints, std::vector<float>& vContour)
{
    const COffsetProperty& contour = build.Edit(EBranch::FrondContour);
    const bool bFullWidth =
        build.m_cNode.GetChoiceAs<EContourStyle>(EBranch::FrondContourStyle) == EContourStyle::FullWidth;
    vContour.resize(nPoints);
    for (int i = 0; i < nPoints; ++i)
    {
        const float fAcross = FractionOfRow(i, nPoints);
        // For the half profile, five evenly spaced points read the curve at 1, 0.5, 0, 0.5 and 1,
        // which mirrors it about the spine.
        vContour[i] = contour.EvaluateCurve(bFullWidth ? fAcross : std::abs(2.0f * fAcross - 1.0f));
    }
    const float fMiddle = GetMiddle(vContour);
    for (float& fHeight : vContour)
        fHeight -= fMiddle;
    if (build.m_nFlip & FROND_FLIP_SHAPE)
        std::ranges::reverse(vContour);
}

float GetPlaceAlongFrond(const SSpinePart& part, const SSpinePoint& section)
{
    return Clamp01(DivideOrZero(section.m_fDistance - part.m_fFrondStartDistance, part.m_fFrondLength));
}

// Gives a row to the cross-sections at which the frond bends enough, and answers the number of vertices.
int AssignRows(const SFrondBuild& build, int nPoints)
{
    const COffsetProperty& optimization = build.Edit(EBranch::SegmentsFrondOptimization);
    // A named mesh sets the threshold to 0, which keeps every row. Otherwise a setting of 0.2
    // makes it 3 degrees.
    const float fThreshold = build.m_bNamesMesh ? 0.0f : optimization.GetFloat() * c_fDegreesPerOptimization;
    const std::span<const SSpinePoint> range = build.GetRange();
    SFrondRows& rows = build.m_sRows;
    rows.m_nPoints = nPoints;
    rows.m_vStarts.resize(range.size());
    int nVertices = 0;
    for (size_t i = 0; i < range.size(); ++i)
    {
        const SSpinePoint& section = range[i];
        // The first and last cross-sections keep their rows whatever their bend, so the strip
        // spans the whole range. The others are judged by the angle to the next one alone: with a
        // threshold of 3 degrees and a curve value of 1, an angle of 2 is skipped and one of 3 is
        // kept.
        const bool bSkipped = fThreshold != 0.0f && i > 0 && i + 1 < range.size() &&
                              optimization.EvaluateCurve(GetPlaceAlongFrond(build.m_sPart, section)) * fThreshold >
                                  AngleBetweenVectors(section.m_matFrame.Row(2), range[i + 1].m_matFrame.Row(2));
        // Starts count kept rows only, so the rows are packed as BuildFrondIndices and
        // ComputeFrondFrames expect. With 3 points, a kept, a skipped and a kept cross-section get
        // 0, -1 and 3.
        rows.m_vStarts[i] = bSkipped ? -1 : nVertices;
        if (!bSkipped)
            nVertices += nPoints;
    }
    return nVertices;
}

// The direction in which a leaf-style frond points, for the wind to rock it about.
float GetLeafDirectionKey(const SFrondBuild& build)
{
    // Taken from the main part, whichever part carries the frond, so the main part must have
    // samples.
    const std::vector<SSpinePoint>& vSections = build.m_sLod.Part(c_nMainPart).m_vSamples;
    return DirectionSortKey(Normalized(vSections.back().m_vecPosition - vSections.front().m_vecPosition));
}

// Holds what stays the same along the strip. It refers to the build and the contour, so both must
// outlive it, and the skin must have been started, since the constructor adds to it. The stream is
// declared before the frond's phase, which takes the first draw; leaf-style rows take theirs
// afterwards.
class CStripRows
{
public:
    CStripRows(const SFrondBuild& build, const SFrondSize& size, const std::vector<float>& vContour)
        : m_sBuild(build), m_sSize(size), m_vContour(vContour),
          m_cDisplacement(build, EBranch::FrondDisplacementSource, build.m_cNode.GetFrondMaterial()),
          m_vecImageTile(build.Value(EBranch::FrondDisplacementUTile), build.Value(EBranch::FrondDisplacementVTile)),
          m_vecImageShift(build.Value(EBranch::FrondDisplacementUOffset),
                          -build.Value(EBranch::FrondDisplacementVOffset)),
          m_fImageOffset(build.Value(EBranch::FrondDisplacementOffset)),
          m_fRoll(build.Value(EBranch::FrondRoll) *
                  (build.m_sShape.m_bFlipped ? -c_fDegreesPerFrondRoll : c_fDegreesPerFrondRoll)),
          m_fRippleShare(build.IsGrowing() ? build.m_cNode.GetGrowthLengthRatio() : 1.0f),
          m_eMapping(build.m_cNode.GetChoiceAs<EFrondMapping>(EBranch::FrondMapping)),
          m_cStream(build.MakeWindStream()), m_fFrondPhase(m_cStream.Draw() * c_fLeafWindPhaseRange),
          m_fDirectionKey(GetLeafDirectionKey(build)),
          // Every row of the strip spans the whole of the texture's width.
          m_uiRingU(build.m_sPart.m_pFrondSkin->AddRingU({0.0f, 1.0f, 0.0f, 1.0f}))
    {
    }

    // The order matters: SetRipple finds the edges by the U that PlaceVertices writes, and
    // MapBySurface then overwrites it.
    void Build(size_t uiSection)
    {
        const SSpinePoint& section = m_sBuild.GetRange()[uiSection];
        const float fAlong = GetPlaceAlongFrond(m_sBuild.m_sPart, section);
        const std::span<SSkinVertex> row = m_sBuild.GetRow(uiSection);
        PlaceVertices(section, m_sBuild.m_sRows.m_vStarts[uiSection], fAlong, row);
        if (m_sBuild.m_bLeafStyle)
            SetLeafWind(section, row);
        else
            SetRipple(fAlong, row);
        if (m_eMapping != EFrondMapping::Planar)
            MapBySurface(row);
    }

private:
    float Profile(EBranch eRecord, float fX) const { return m_sBuild.Edit(eRecord).EvaluateCurve(fX); }
    bool IsMappingFlipped() const { return m_sBuild.m_nFlip & FROND_FLIP_MAPPING; }

    void PlaceVertices(const SSpinePoint& section, int nRowStart, float fAlong, std::span<SSkinVertex> row) const
    {
        const float fLeast = m_sSize.m_fHalfWidth * c_fLeastWidthShare;
        const float fWidthProfile = Profile(EBranch::FrondWidth, fAlong);
        const float fHalfWidth = (fWidthProfile != 0.0f ? fWidthProfile : fLeast) * m_sSize.m_fHalfWidth;
        const float fHeight = Profile(EBranch::FrondHeight, fAlong) * m_sSize.m_fHeight;
        const float fRelief =
            m_sBuild.Value(EBranch::FrondDisplacementAmount) * Profile(EBranch::FrondDisplacementAmount, fAlong);
        // Turned as a copy, because ComputeFrondFrames and CopyRow later read the section's own
        // frame without this roll.
        RylMatrix3 matFrame = section.m_matFrame;
        matFrame.RotateZ(m_fRoll * Profile(EBranch::FrondRoll, fAlong) + 90.0f);

        CSkin& skin = *m_sBuild.m_sPart.m_pFrondSkin;
        const std::span<SSkinVertexLodBlend> lods = skin.LodBlends().subspan(nRowStart, row.size());
        const std::span<SSkinVertexExtra> extras = skin.Extras().subspan(nRowStart, row.size());
        const std::span<SSkinVertexShape> shapes = skin.Shapes().subspan(nRowStart, row.size());
        const auto nCount = static_cast<int>(row.size());
        for (int i = 0; i < nCount; ++i)
        {
            const float fAcross = FractionOfRow(i, nCount);
            const RylVector2 vecUv(IsMappingFlipped() ? fAcross : 1.0f - fAcross, fAlong);
            const RylVector2 vecImageUv = ComponentProduct(m_vecImageTile, vecUv) + m_vecImageShift;
            const float fImage = m_cDisplacement.Sample(vecImageUv.x, vecImageUv.y) - CDisplacementSource::c_fNeutral;
            RylVector3 vecPosition = section.m_vecPosition + fHalfWidth * (2.0f * fAcross - 1.0f) * matFrame.Row(0) +
                                     ((fImage + m_fImageOffset) * fRelief + fHeight * m_vContour[i]) * matFrame.Row(1);
            // The leaf shaders need the direction from the anchor to each vertex.
            if (m_sBuild.m_bLeafStyle && Distance(vecPosition, skin.GetAnchor()) < fLeast)
                vecPosition.z += fLeast;

            SSkinVertex& vertex = row[i];
            vertex.m_vecPosition = vecPosition;
            // The first frond shrinks onto the spine only when the next level culls the fronds
            // altogether; CopyRow decides for each copy.
            lods[i].m_vecLodPosition = m_sBuild.m_sStep.m_bNextCullsFronds ? section.m_vecPosition : vecPosition;
            vertex.m_vecBaseUv = vecUv;
            vertex.m_vecWind = ToVector4(section.m_afWindValues);
            vertex.m_fBlendWeight = 1.0f;
            m_sBuild.m_cNode.GetGeometryBox().Grow(vecPosition);

            extras[i].m_vecOcclusion = {section.m_vecPosition, 0.0f};
            shapes[i].m_uiRingU = m_uiRingU;
        }
    }

    void SetLeafWind(const SSpinePoint& section, std::span<SSkinVertex> row)
    {
        const float fWeight =
            Clamp(Profile(EBranch::WindWeight, section.m_fPercent) * m_sBuild.Value(EBranch::WindWeight),
                  -c_fMostLeafWindWeight, c_fMostLeafWindWeight);
        for (SSkinVertex& vertex : row)
        {
            // The direction and the frond's phase are the same in every vertex, while the other
            // phase is drawn for each. ComputeFrondFrames replaces the weight and direction when a
            // mesh is named.
            vertex.m_vecWindExtra = {fWeight, m_fDirectionKey};
            vertex.m_vecBlendUv = {m_cStream.Draw() * c_fLeafWindPhaseRange, m_fFrondPhase};
        }
    }

    // The edges ripple most, the middle not at all.
    void SetRipple(float fAlong, std::span<SSkinVertex> row) const
    {
        const float fRipple =
            m_sBuild.Value(EBranch::WindRippleScale) * Profile(EBranch::WindRippleScale, fAlong) * m_fRippleShare;
        for (SSkinVertex& vertex : row)
        {
            // A U of 0 or 1 takes the full ripple, 0.75 half of it and 0.5 none. The x beside it
            // is filled by ComputeFrondFrames.
            vertex.m_vecWindExtra.y = std::abs(vertex.m_vecBaseUv.x - 0.5f) * 2.0f * fRipple;
            vertex.m_fWindExtra3 = fAlong;
        }
    }

    // U by the length along the row. A row, or a half of one, without any length stays mapped as it is.
    void MapBySurface(std::span<SSkinVertex> row) const
    {
        thread_local std::vector<float> vLengths;
        const float fTotal = MeasureRow(row, vLengths);
        // Centered mapping gives the middle vertex a U of 0.5; otherwise half the length gets it.
        // For lengths 0, 1 and 4, U is 0, 0.5 and 1 when centered, else 0, 0.25 and 1, before any
        // flip.
        const float fMiddle = m_eMapping == EFrondMapping::CenteredSurface ? GetMiddle(vLengths) : 0.5f * fTotal;
        if (!(fMiddle > 0.0f && fMiddle < fTotal))
            return;
        for (size_t i = 0; i < row.size(); ++i)
        {
            const float fU = vLengths[i] <= fMiddle ? vLengths[i] / fMiddle * 0.5f
                                                    : (vLengths[i] - fMiddle) / (fTotal - fMiddle) * 0.5f + 0.5f;
            row[i].m_vecBaseUv.x = IsMappingFlipped() ? 1.0f - fU : fU;
        }
    }

    const SFrondBuild& m_sBuild;
    SFrondSize m_sSize;
    const std::vector<float>& m_vContour;
    CDisplacementSource m_cDisplacement;
    RylVector2 m_vecImageTile;
    RylVector2 m_vecImageShift;
    float m_fImageOffset;
    float m_fRoll; // in degrees
    float m_fRippleShare;
    EFrondMapping m_eMapping;
    CRandomStream m_cStream;
    float m_fFrondPhase;
    float m_fDirectionKey;
    std::uint32_t m_uiRingU;
};
} // namespace

bool BuildFrondStrip(const SFrondBuild& build)
{
    const SFrondSize size = GetFrondSize(build);
    build.m_sLod.m_fFrondWidth = size.m_fHalfWidth;
    const int nPoints = GetShapePoints(build, size);
    // Asks for a row at every cross-section, the most that AssignRows can give, before the skin is
    // touched. 5 points on 20 cross-sections ask for 100 vertices, even if fewer rows are kept.
    if (!build.AllowsVertices(nPoints * std::ssize(build.GetRange())))
        return false;

    CSkin& skin = StartSkin(build.m_sPart.m_pFrondSkin, build.m_cNode.GetStartPosition(), build.m_bLeafStyle);
    skin.ResizeVertices(AssignRows(build, nPoints));

    thread_local std::vector<float> vContour;
    ComputeContour(build, nPoints, vContour);
    CStripRows rows(build, size, vContour);
    // Leaf-style rows draw from one stream, so another order would change their phases.
    for (size_t i = 0; i < build.GetRange().size(); ++i)
    {
        if (build.m_sRows.IsKept(i))
            rows.Build(i);
    }
    return true;
}
