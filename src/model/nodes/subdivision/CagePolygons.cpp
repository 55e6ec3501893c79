// The polygons between the rings of a subdivision branch, and those that join it to its parent.
#include "model/nodes/subdivision/CageBuild.h"

#include <numeric>
#include <utility>

namespace
{
constexpr int c_nJoinRow = 0;

// ---- The tube ----

// In the last column, the corners that close the ring take U from the seam, so that the texture runs on.
SCageCorner MakeCorner(const SCageBuild& build, int nRing, int nColumn)
{
    const SCageVertex& vertex = build.Ring(nRing)[nColumn % build.m_nRingSize];
    const SCageVertex& mapped = nColumn < build.m_nRingSize ? vertex : build.m_vSeamVertices[nRing];
    SCageCorner corner;
    corner.m_vecPosition = vertex.m_vecPosition;
    corner.m_vecPostRelaxOffset = vertex.m_vecDisplacement;
    corner.m_fRelaxWeight = vertex.m_fRelaxWeight;
    corner.m_vecWindWeights = vertex.m_vecWindWeights;
    corner.m_vecBaseUv = mapped.m_vecBaseUv;
    corner.m_vecDetailUv = mapped.m_vecDetailUv;
    return corner;
}

void AppendTube(const SCageBuild& build)
{
    SBranchCage& cage = build.m_sCage;
    const int n = build.m_nRingSize;
    cage.m_vCageFaceMarks.resize(cage.m_vCageFaces.size());
    for (int i = 0; i + 1 < std::ssize(cage.m_vSegmentPoints); ++i)
    {
        for (int k = 0; k < n; ++k)
        {
            cage.m_vCageFaces.push_back({.m_asCorners = {MakeCorner(build, i + 1, k + 1), MakeCorner(build, i + 1, k),
                                                         MakeCorner(build, i, k), MakeCorner(build, i, k + 1)},
                                         .m_bTubePolygon = true});
            const int nNext = build.NextColumn(k);
            cage.m_vCageFaceMarks.push_back({(i + 1) * n + nNext, (i + 1) * n + k, i * n + k, i * n + nNext});
        }
    }
}

// ---- The junction ----

// The parent's base coordinates round the loop, without the jump at the parent's seam.
std::vector<RylVector2> UnwrapJoinParentUvs(const std::vector<SCageVertex>& vLoop, float fPeriod)
{
    std::vector<RylVector2> vUvs;
    float fPrevious = vLoop.front().m_vecBaseUv.x;
    float fShift = 0.0f;
    for (const SCageVertex& vertex : vLoop)
    {
        const float fStep = vertex.m_vecBaseUv.x - std::exchange(fPrevious, vertex.m_vecBaseUv.x);
        if (std::abs(fStep) > 0.5f * std::abs(fPeriod))
            fShift -= std::copysign(fPeriod, fStep);
        vUvs.push_back(vertex.m_vecBaseUv + RylVector2(fShift, 0.0f));
    }
    return vUvs;
}

// For each column and the seam, how far round the loop it is by length, from 0 to 1.
std::vector<float> MeasureLoop(const SCageBuild& build)
{
    const std::vector<SCageVertex>& vLoop = build.m_vJoinVertices;
    std::vector<float> vShares = {0.0f};
    for (int k = 0; k < build.m_nRingSize; ++k)
        vShares.push_back(vShares.back() + Distance(vLoop[k].m_vecPosition, vLoop[build.NextColumn(k)].m_vecPosition));
    const float fPerimeter = std::max(vShares.back(), FLT_MIN);
    for (float& fShare : vShares)
        fShare /= fPerimeter;
    return vShares;
}

// The parent's texture fades out from the loop to the first ring, and is drawn towards its middle on the way.
void AppendJoinRow(const SCageBuild& build)
{
    const int n = build.m_nRingSize;
    const std::vector<float> vShares = MeasureLoop(build);
    const std::vector<RylVector2> vParentUvs =
        UnwrapJoinParentUvs(build.m_vJoinVertices, build.m_cNode.GetJunction().m_fParentURepeat);
    const RylVector2 vecMeanUv =
        std::accumulate(vParentUvs.begin(), vParentUvs.end(), RylVector2()) / static_cast<float>(n);
    const float fPull = build.Value(ESubDiv::TexturePull);
    const float fFirstU = build.Ring(0).front().m_vecBaseUv.x;
    const float fLastU = build.m_vSeamVertices.front().m_vecBaseUv.x;

    const auto OnRing = [&](int nColumn) {
        SCageCorner corner = MakeCorner(build, 0, nColumn);
        corner.m_vecBlendUv = Lerp(vParentUvs[nColumn % n], vecMeanUv, fPull);
        return corner;
    };
    const auto OnLoop = [&](int nColumn) {
        const int k = nColumn % n;
        SCageCorner corner = MakeCorner(build, 0, nColumn);
        corner.m_vecPosition = build.m_vJoinVertices[k].m_vecPosition;
        corner.m_vecPostRelaxOffset = build.m_vJoinDisplacements[k];
        corner.m_vecWindWeights = build.m_vJoinVertices[k].m_vecWindWeights;
        corner.m_vecBaseUv = {Lerp(fFirstU, fLastU, vShares[nColumn]), build.m_fJoinBaseV};
        corner.m_vecDetailUv.y = build.m_fJoinDetailV;
        corner.m_vecBlendUv = vParentUvs[k];
        corner.m_fBlendWeight = 0.0f;
        return corner;
    };
    for (int k = 0; k < n; ++k)
        build.m_sCage.m_vCageFaces.push_back({{OnRing(k + 1), OnRing(k), OnLoop(k), OnLoop(k + 1)}});
}

// Halfway between the loop and the second ring, with the corners and notches of the loop rounded off. Empty when that
// is a circle already.
std::vector<RylVector3> FindSmoothJoinRing(const SCageBuild& build)
{
    constexpr int c_nPasses = 10;
    const int n = build.m_nRingSize;
    std::vector<RylVector3> vRing(n);
    for (int k = 0; k < n; ++k)
        vRing[k] = (build.m_vJoinVertices[k].m_vecPosition + build.Ring(1)[k].m_vecPosition) * 0.5f;

    const RylVector3 vecCentre = std::accumulate(vRing.begin(), vRing.end(), RylVector3()) / static_cast<float>(n);
    std::vector<float> vRadii(n);
    std::ranges::transform(vRing, vRadii.begin(), [&](const RylVector3& vec) { return Distance(vec, vecCentre); });
    const auto [fLeast, fMost] = std::ranges::minmax(vRadii);
    if (!(fMost > fLeast))
        return {};

    const float fMiddle = 0.5f * (fLeast + fMost);
    for (int nPass = 0; nPass < c_nPasses; ++nPass)
    {
        const std::vector<RylVector3> vBefore = vRing;
        for (int k = 0; k < n; ++k)
            vRing[k] = Lerp(vBefore[k], (vBefore[(k + n - 1) % n] + vBefore[(k + 1) % n]) * 0.5f,
                            std::abs(vRadii[k] - fMiddle) / fMiddle);
    }
    return vRing;
}

// The first ring moves only after welding, and its texture moves with it.
void SmoothJoinRing(const SCageBuild& build)
{
    const std::vector<RylVector3> vSmooth = FindSmoothJoinRing(build);
    const std::span<SCagePolygon> join = build.Row(c_nJoinRow);
    const std::span<SCagePolygon> tube = build.Row(c_nJoinRow + 1);
    const int n = static_cast<int>(vSmooth.size());
    for (int k = 0; k < n; ++k)
    {
        const RylVector3 vecOffset = vSmooth[k] - build.Ring(0)[k].m_vecPosition;
        const float fFromLoop = Distance(build.m_vJoinVertices[k].m_vecPosition, vSmooth[k]);
        const float fSpan = fFromLoop + Length(vecOffset);
        const int nBefore = (k + n - 1) % n;
        for (SCageCorner* pCorner : {&join[k].m_asCorners[1], &tube[k].m_asCorners[2], &join[nBefore].m_asCorners[0],
                                     &tube[nBefore].m_asCorners[3]})
        {
            pCorner->m_vecPreRelaxOffset = vecOffset;
            if (fSpan > 0.0f)
                pCorner->m_vecBaseUv.y = Lerp(build.m_fJoinBaseV, pCorner->m_vecBaseUv.y, fFromLoop / fSpan);
        }
    }
}

// ---- The whole branch ----

// Measures the detail V along the surface, from the inner edge of the rim down.
void ApplyDetailFromTop(const SCageBuild& build, int nRows)
{
    const STexCoordSettings& detail = build.m_sDetail;
    const float fLength = std::max(build.m_sCage.m_vSegmentPoints.back().m_fDistance, build.m_fGap);
    const float fStep = detail.m_fVTile * (detail.m_bVAbsolute ? 1.0f / fLength : c_fVTileScale);
    const auto GetV = [&](float fFromTop) { return detail.ClampV(1.0f + detail.m_fVOffset - fStep * fFromTop); };

    for (int k = 0; k < build.m_nRingSize; ++k)
    {
        for (const auto& [nUpper, nLower] : {std::pair(1, 2), std::pair(0, 3)})
        {
            float fFromTop = 0.0f;
            for (int nRow = nRows - 1; nRow >= 0; --nRow)
            {
                auto& corners = build.Row(nRow)[k].m_asCorners;
                corners[nUpper].m_vecDetailUv.y = GetV(fFromTop);
                fFromTop += Distance(corners[nUpper].m_vecPosition, corners[nLower].m_vecPosition);
                corners[nLower].m_vecDetailUv.y = GetV(fFromTop);
            }
        }
    }
}

// The corners carry the weights; what is left of the values holds for the whole branch.
std::array<float, 4> GetWindConstant(std::array<float, 4> afValues)
{
    for (const int i : {0, 2})
        afValues[i] -= std::trunc(afValues[i]);
    return afValues;
}
} // namespace

void BuildCage(const SCageBuild& build)
{
    SBranchCage& cage = build.m_sCage;
    cage.m_afWindConstant = GetWindConstant(cage.m_vSegmentPoints.front().m_afWindValues);

    const bool bJoined = !build.m_vJoinVertices.empty();
    if (bJoined)
        AppendJoinRow(build);
    AppendTube(build);
    if (bJoined)
        SmoothJoinRing(build);

    const int nBranchRows = BuildCap(build);
    if (build.Edit(ESubDiv::DetailStart).GetChoiceIndex() == SubDivChoice::c_nDetailFromTop)
        ApplyDetailFromTop(build, nBranchRows);
    BuildFaceRuns(cage);
}
