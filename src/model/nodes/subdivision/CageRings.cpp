// The vertices of a subdivision branch's rings, and what its join loop needs to match them.
#include "model/TreeModel.h"
#include "model/nodes/shared/Flares.h"
#include "model/nodes/subdivision/CageBuild.h"

namespace
{
using enum ESubDiv;

constexpr SFlareRecords c_sFlareRecords(FlareSeed, FlareNumber, FlareBalance, FlareWidth, FlareHeight, FlareLength);

// How often a texture goes round the ring; never 0. Only whole numbers close the seam.
float ComputeURepeat(const SCageBuild& build, const STexCoordSettings& settings)
{
    // The result depends on the mode. Relative tiling scales with the square root of start radius
    // over size: a tile of 4 with radius 0.25 and size 1 gives 4 * 0.5 = 2.
    float fRepeat = settings.m_fUTile;
    if (!settings.m_bUAbsolute)
    {
        const float fSize = build.m_cNode.GetSizeScalar();
        fRepeat *= fSize > 0.0f ? std::sqrt(build.m_cNode.GetStartRadius() / fSize) : 0.0f;
    }
    // Rounds halves up, so 2.5 becomes 3. A repeat of 0.4 becomes 0, which the last line turns
    // into 1. A clamped U skips the rounding.
    if (!settings.m_bUClamp)
        fRepeat = std::floor(fRepeat + 0.5f);
    return fRepeat != 0.0f ? fRepeat : 1.0f;
}

// Calls visit(column, vertex) for the vertices of a ring, the seam last.
template <typename TVisit>
void ForEachVertex(SCageBuild& build, int nRing, const TVisit& visit)
{
    const std::span<SCageVertex> ring = build.Ring(nRing);
    for (int k = 0; k < build.m_nRingSize; ++k)
        visit(k, ring[k]);
    // The seam vertex lives in its own list and gets the column after the last. m_vRingVertices
    // therefore holds exactly m_nRingSize vertices per ring, which the index arithmetic in
    // AddFlares relies on.
    visit(build.m_nRingSize, build.m_vSeamVertices[nRing]);
}

// ---- Shape ----

// The share by which the ring narrows horizontally.
float ComputeSqueeze(const SCageBuild& build, const SSpinePoint& point)
{
    if (!(build.Value(SqueezeAmount) > 0.0f))
        return 0.0f;
    const float fFull = build.ValueAt(SqueezeAmount, point.m_fPercent);
    // Row 2 of the frame is the axis of the ring, since ShapeRing spreads the vertices over rows 0
    // and 1. A vertical axis dampens the squeeze to 0. With a full squeeze of 0.6 and z = 0.5 the
    // dampened value is 0.3, and SqueezeDampening blends between the two.
    const float fDampened = fFull * (1.0f - std::abs(point.m_matFrame.Row(2).z));
    // The cap keeps the narrowed radius at half the least ring radius or more. With a radius of
    // 0.4 and a least radius of 0.2 the squeeze stops at 0.75, which leaves 0.1.
    return std::min(Lerp(fFull, fDampened, build.ValueAt(SqueezeDampening, point.m_fPercent)),
                    1.0f - 0.5f * build.GetLeastRingRadius() / point.m_fRadius);
}

// Sets position, normal, wind weights and relax weight. MapRing and the displacement steps fill
// the rest, and they need the normal from here.
void ShapeRing(SCageBuild& build, int nRing)
{
    const SSpinePoint& point = build.m_sCage.m_vSegmentPoints[nRing];
    const bool bJoined = !build.m_vJoinVertices.empty();
    // The frames of a drawing lie a quarter turn from those that growth makes, and the join loop suits the latter.
    const float fFirstAngle = bJoined && build.m_cNode.IsHandDrawn() ? c_fHalfPi : 0.0f;
    const float fKept = 1.0f - ComputeSqueeze(build, point);
    // A free foot is not relaxed, so that it stays on the ground.
    const float fRelaxWeight =
        (bJoined ? 1.0f : std::sqrt(point.m_fPercent)) * point.m_fRadius * build.ValueAt(RelaxScale, point.m_fPercent);

    ForEachVertex(build, nRing, [&](int nColumn, SCageVertex& vertex) {
        const float fAngle = c_fTwoPi * build.GetTurn(nColumn) + fFirstAngle;
        vertex.m_vecNormal = RylVector3(std::cos(fAngle), std::sin(fAngle), 0.0f) * point.m_matFrame;
        // Just x and y are scaled by fKept, in world axes, so a squeezed ring keeps its height.
        // The normal stays the unsqueezed radial direction, and later displacement follows that
        // direction.
        vertex.m_vecPosition =
            point.m_vecPosition + ComponentProduct(vertex.m_vecNormal * point.m_fRadius, {fKept, fKept, 1.0f});
        // Keeps the whole parts alone: 3.7 becomes 3 and -3.7 becomes -3. MakeVertex likewise
        // truncates its interpolated weights before it adds a branch's constants to the same two
        // slots.
        vertex.m_vecWindWeights = {std::trunc(point.m_afWindValues[0]), std::trunc(point.m_afWindValues[2])};
        // For a free branch the factor at m_fPercent 0.25 is 0.5, and at the foot it is 0. A
        // joined branch has the factor 1 all along.
        vertex.m_fRelaxWeight = fRelaxWeight;
    });
}

// ---- Texture coordinates ----

float ComputeTexU(const STexCoordSettings& settings, float fRepeat, float fTurn, float fV)
{
    if (settings.m_bUClamp)
        return CClampWindow(settings, fRepeat).ClampU(360.0f * fTurn);
    // The twist shears U by an amount that is the same for a whole ring, so it cannot open the
    // seam. With repeat 3, offset 0.1, twist 0.5 and V = 2, U runs from 1.1 at turn 0 to 4.1 at
    // turn 1, a whole number apart.
    return fTurn * fRepeat + settings.m_fUOffset + settings.m_fTwist * fV;
}

void MapRing(SCageBuild& build, int nRing, float fDetailURepeat)
{
    const RylVector2& vecTexV = build.m_sCage.m_vSegmentTexV[nRing];
    const float fBaseV = vecTexV.x;
    // Detail V goes through the clamp before it is used, so the detail twist follows the clamped
    // value. Base V is taken as it is.
    const float fDetailV = build.m_sDetail.ClampV(vecTexV.y);
    ForEachVertex(build, nRing, [&](int nColumn, SCageVertex& vertex) {
        const float fTurn = build.GetTurn(nColumn);
        vertex.m_vecBaseUv = {ComputeTexU(build.m_sBase, build.m_sCage.m_fBaseURepeat, fTurn, fBaseV), fBaseV};
        vertex.m_vecDetailUv = {ComputeTexU(build.m_sDetail, fDetailURepeat, fTurn, fDetailV), fDetailV};
    });
}

// Carries V on from the first ring down to the loop, faster where the loop is wider than the ring.
void ComputeJoinTexCoords(SCageBuild& build)
{
    const SSpinePoint& first = build.m_sCage.m_vSegmentPoints[0];
    const SSpinePoint& second = build.m_sCage.m_vSegmentPoints[1];
    // Set before the early return, so that the detail V is defined even when the first two points
    // coincide. In that case m_fJoinBaseV keeps the value it had. Two segment points must exist.
    build.m_fJoinDetailV = build.m_sDetail.ClampV(0.0f);
    if (!(second.m_fDistance > first.m_fDistance))
        return;

    RylVector3 vecSum;
    float fPerimeter = 0.0f;
    for (int k = 0; k < build.m_nRingSize; ++k)
    {
        const RylVector3& vecPosition = build.m_vJoinVertices[k].m_vecPosition;
        vecSum += vecPosition;
        fPerimeter += Distance(vecPosition, build.m_vJoinVertices[build.NextColumn(k)].m_vecPosition);
    }

    // The ratio of the loop's perimeter to that of the unsqueezed first ring. A loop twice as long
    // doubles the rate at which V runs.
    const float fDensity = fPerimeter / (c_fTwoPi * first.m_fRadius) * build.Value(TextureDensity);
    // How far the loop's centre lies behind the first ring, in steps of the first segment. A
    // distance of 0.5, a density of 2 and a segment of 1 give 1.
    const float fBack = Distance(vecSum / static_cast<float>(build.m_nRingSize), first.m_vecPosition) * fDensity /
                        (second.m_fDistance - first.m_fDistance);
    const std::vector<RylVector2>& vTexV = build.m_sCage.m_vSegmentTexV;
    // The negative parameter extrapolates beyond ring 0. With V = 0 at ring 0, 0.25 at ring 1 and
    // fBack = 1, the loop gets -0.25.
    build.m_fJoinBaseV = Lerp(vTexV[0].x, vTexV[1].x, -fBack);
    build.m_fJoinDetailV = build.m_sDetail.ClampV(Lerp(vTexV[0].y, vTexV[1].y, -fBack));
}

// ---- Displacement ----

// The displacement image as it lies on the branch.
class CRelief
{
public:
    explicit CRelief(const SCageBuild& build)
        : m_cModel(*build.m_cNode.GetTreeModel()), m_nSourceId(build.Edit(DisplacementSource).GetIntOverride()),
          m_nMaterialId(build.m_cNode.GetMaterialId(static_cast<int>(BranchMaterial))),
          m_bOwnMapping(build.Edit(DisplacementMapping).GetChoiceIndex() == SubDivChoice::c_nOwnDisplacementMapping),
          m_vecTile(static_cast<float>(build.Edit(DisplacementUTile).GetInt()), build.Value(DisplacementVTile)),
          m_vecShift(build.Value(DisplacementUOffset), -build.Value(DisplacementVOffset)),
          m_fOffset(build.Value(DisplacementOffset))
    {
    }

    // At a vertex with those base coordinates, which lies that far round and along the branch.
    float Sample(const RylVector2& vecBaseUv, const RylVector2& vecPlace) const
    {
        // Tiling comes before the shift, and the V offset counts negatively. Base coordinates
        // (0.5, 2) with tile (2, 3) and offsets 0.1 and 0.25 give (1.1, 5.75).
        const RylVector2 vecUv = ComponentProduct(m_bOwnMapping ? vecPlace : vecBaseUv, m_vecTile) + m_vecShift;
        return m_cModel.GetDisplacementValue(m_nSourceId, m_nMaterialId, vecUv.x, vecUv.y);
    }
    // With no offset, a sample of 0.5 is neutral: 0.75 pushes out by 0.25, and 0.25 pulls in by as
    // much.
    float GetHeight(float fSample) const { return fSample - 0.5f + m_fOffset; }

private:
    // Held by reference, so the relief must not outlive the tree model.
    const CTreeModel& m_cModel;
    int m_nSourceId;
    int m_nMaterialId;
    bool m_bOwnMapping;
    RylVector2 m_vecTile;
    RylVector2 m_vecShift;
    float m_fOffset;
};

// Overwrites each vertex's displacement, so it has to run before AddFlares, which adds to it. It
// also needs the base coordinates that MapRing wrote.
void DisplaceRings(SCageBuild& build, const CRelief& relief)
{
    constexpr float c_fSeedsPerUnit = 100000.0f;
    const std::vector<SSpinePoint>& vPoints = build.m_sCage.m_vSegmentPoints;
    const float fFirstSample = relief.Sample(build.Ring(0).front().m_vecBaseUv, {0.0f, vPoints.front().m_fPercent});
    // The seed comes from the relief at the first vertex, so the same first sample gives the same
    // scatter again. A sample of 0.5 passes 50000 to FloatToSeed.
    CRandomStream cStream(FloatToSeed(fFirstSample * c_fSeedsPerUnit));

    for (int nRing = 0; nRing < std::ssize(vPoints); ++nRing)
    {
        const float t = vPoints[nRing].m_fPercent;
        const float fScatter = 2.0f * build.ValueAt(DisplacementDirection, t);
        const float fAmount = build.ValueAt(DisplacementAmount, t) * vPoints[nRing].m_fRadius;
        ForEachVertex(build, nRing, [&](int nColumn, SCageVertex& vertex) {
            RylVector3 vecDirection = vertex.m_vecNormal;
            // Three numbers are drawn per vertex, the seam included, even when the scatter is 0.
            // Changing the visiting order or skipping draws would alter the directions of all
            // later vertices.
            for (int nAxis = 0; nAxis < 3; ++nAxis)
                vecDirection[nAxis] += fScatter * cStream.DrawSigned();
            const float fHeight = relief.GetHeight(relief.Sample(vertex.m_vecBaseUv, {build.GetTurn(nColumn), t}));
            vertex.m_vecDisplacement = Normalized(vecDirection) * (fHeight * fAmount);
        });
    }
}

// Borrows normals and U from ring 0, column by column, and applies no scatter. It appends one
// entry per column, and needs m_fJoinBaseV from ComputeJoinTexCoords.
void DisplaceJoinLoop(SCageBuild& build, const CRelief& relief)
{
    const std::vector<SSpinePoint>& vPoints = build.m_sCage.m_vSegmentPoints;
    const float fAmount = build.ValueAt(DisplacementAmount, 0.0f) * vPoints[0].m_fRadius;
    for (int k = 0; k < build.m_nRingSize; ++k)
    {
        const SCageVertex& vertex = build.Ring(0)[k];
        // For a mapping of its own, the loop counts as lying one segment before the start, hence
        // the negative share of ring 1.
        const float fSample =
            relief.Sample({vertex.m_vecBaseUv.x, build.m_fJoinBaseV}, {build.GetTurn(k), -vPoints[1].m_fPercent});
        build.m_vJoinDisplacements.push_back(vertex.m_vecNormal * (relief.GetHeight(fSample) * fAmount));
    }
}

// ---- Flares ----

// For every ring vertex, the share of its radius by which the flares push it out.
std::vector<float> SumFlares(const SCageBuild& build, const std::vector<SFlare>& vFlares)
{
    const float fPinch = build.Value(FlarePinch);
    const float fTwist = build.Value(FlareTwist);
    std::vector<float> vSums;
    for (const SSpinePoint& point : build.m_sCage.m_vSegmentPoints)
    {
        for (int k = 0; k < build.m_nRingSize; ++k)
        {
            // The new element starts at 0, and overlapping flares add up in it. The values run
            // ring by ring without the seam, in the order of m_vRingVertices.
            float& fSum = vSums.emplace_back();
            for (const SFlare& flare : vFlares)
                fSum += ComputeAngularInfluence(flare, c_fTwoPi * build.GetTurn(k), point.m_fDistance,
                                                build.Edit(FlareLength), build.Edit(FlareHeight), fPinch,
                                                fTwist * point.m_fPercent);
        }
    }
    return vSums;
}

// Internal flares keep the outermost vertex where it is, and carve the others in as far as the spine.
void TurnFlaresInwards(const SCageBuild& build, const std::vector<float>& vContributions, std::vector<float>& vSums)
{
    float fLeast = FLT_MAX;
    float fMost = -FLT_MAX;
    for (size_t i = 0; i < vSums.size(); ++i)
    {
        const float fWeighted = vSums[i] * vContributions[i / build.m_nRingSize];
        fLeast = std::min(fLeast, fWeighted);
        fMost = std::max(fMost, fWeighted);
    }
    // When the extremes are equal, every sum becomes 0, which moves nothing and avoids a division
    // by zero.
    for (float& fSum : vSums)
        fSum = fMost > fLeast ? (fSum - fLeast) / (fMost - fLeast) - 1.0f : 0.0f;
}

void AddFlares(const SCageBuild& build)
{
    std::vector<SFlare> vFlares;
    BuildFlares(build.m_cNode, c_sFlareRecords, vFlares);
    if (vFlares.empty())
        return;

    const std::vector<SSpinePoint>& vPoints = build.m_sCage.m_vSegmentPoints;
    std::vector<float> vContributions;
    for (const SSpinePoint& point : vPoints)
        vContributions.push_back(build.Edit(FlareContribution).EvaluateCurve(point.m_fPercent));

    std::vector<float> vSums = SumFlares(build, vFlares);
    if (build.Edit(FlareStyle).GetChoiceIndex() == SubDivChoice::c_nInternalFlares)
        TurnFlaresInwards(build, vContributions, vSums);

    for (size_t i = 0; i < vSums.size(); ++i)
    {
        // With 8 columns, vertex 19 belongs to ring 19 / 8 = 2, column 3.
        const size_t uiRing = i / build.m_nRingSize;
        SCageVertex& vertex = build.m_sCage.m_vRingVertices[i];
        // Added on top of the relief. A sum of 0.5, a contribution of 0.8 and a radius of 0.25
        // move the vertex by 0.1 along its normal.
        vertex.m_vecDisplacement +=
            vertex.m_vecNormal * (vSums[i] * vContributions[uiRing] * vPoints[uiRing].m_fRadius);
    }
}
} // namespace

// Expects the segment points, a pair of V values for each of them and the ring size to be set. A
// filled m_vJoinVertices marks a joined branch.
void BuildRings(SCageBuild& build)
{
    SBranchCage& cage = build.m_sCage;
    const int nRings = static_cast<int>(cage.m_vSegmentPoints.size());
    cage.m_vRingVertices.resize(static_cast<size_t>(nRings) * build.m_nRingSize);
    build.m_vSeamVertices.resize(nRings);

    // Kept in the cage because CutJunctionHole passes it on to the child as m_fParentURepeat. The
    // detail repeat is needed just for the mapping below.
    cage.m_fBaseURepeat = ComputeURepeat(build, build.m_sBase);
    const float fDetailURepeat = ComputeURepeat(build, build.m_sDetail);
    for (int nRing = 0; nRing < nRings; ++nRing)
    {
        ShapeRing(build, nRing);
        MapRing(build, nRing, fDetailURepeat);
    }

    const CRelief relief(build);
    DisplaceRings(build, relief);
    AddFlares(build);
    if (!build.m_vJoinVertices.empty())
    {
        ComputeJoinTexCoords(build);
        DisplaceJoinLoop(build, relief);
    }
}
