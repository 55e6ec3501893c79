// Joins the three parts of a fork into one surface. Each arm's first ring takes one half from the main part's last
// ring, the fork ring; its other half is the web, which it shares with the other arm. The left arm lies on the side of
// the ring's second half. The ring builder gives the fork ring and both arms' first two rings one odd vertex count.
#include "model/nodes/branch/skin/Tube.h"

#include "framework/app/Messages.h"

namespace
{
std::span<SSkinVertex> GetPartRing(const SBranchBuild& build, int nPart, size_t uiRing)
{
    SSpinePart& part = build.m_sLod.Part(nPart);
    return GetRing(*part.m_pBranchSkin, part.m_vSamples[uiRing]);
}

// A ring's vertices with where each goes at the next level of detail.
struct SRingWithLods
{
    std::span<SSkinVertex> m_vertices;
    std::span<SSkinVertexLodBlend> m_lods;

    SRingWithLods First(size_t n) const { return {m_vertices.first(n), m_lods.first(n)}; }
    SRingWithLods Last(size_t n) const { return {m_vertices.last(n), m_lods.last(n)}; }
    SRingWithLods Subspan(size_t uiStart) const { return {m_vertices.subspan(uiStart), m_lods.subspan(uiStart)}; }
};

SRingWithLods GetPartRingWithLods(const SBranchBuild& build, int nPart, size_t uiRing)
{
    SSpinePart& part = build.m_sLod.Part(nPart);
    return {GetPartRing(build, nPart, uiRing), GetRingLodBlends(*part.m_pBranchSkin, part.m_vSamples[uiRing])};
}

// The fork ring, or the one that many before it.
std::span<SSkinVertex> GetForkRing(const SBranchBuild& build, size_t uiBack = 0)
{
    // Going one ring back works because CutAtFork leaves the main part a ring before the fork.
    return GetPartRing(build, c_nMainPart, build.m_sLod.Part(c_nMainPart).m_vSamples.size() - 1 - uiBack);
}

// Where on the line the ring comes closest to it. The direction has length 1.
RylVector3 FindNearestFoot(std::span<const SSkinVertex> ring, const SRay& line)
{
    RylVector3 vecBest = line.m_vecOrigin;
    float fBest = FLT_MAX;
    for (const SSkinVertex& vertex : ring)
    {
        const RylVector3 vecFoot = line.PointAt(Dot(vertex.m_vecPosition - line.m_vecOrigin, line.m_vecDirection));
        const float fDistance = DistanceSquared(vertex.m_vecPosition, vecFoot);
        if (fDistance < fBest)
        {
            fBest = fDistance;
            vecBest = vecFoot;
        }
    }
    return vecBest;
}

// Copies as many vertices as "from" holds, so "to" must be at least as long. UVs, normals and
// tangents stay those of the arm.
void CopyPositions(const SRingWithLods& from, const SRingWithLods& to)
{
    for (size_t i = 0; i < from.m_vertices.size(); ++i)
    {
        to.m_vertices[i].m_vecPosition = from.m_vertices[i].m_vecPosition;
        to.m_lods[i].m_vecLodPosition = from.m_lods[i].m_vecLodPosition;
    }
}

// Spans an arch between the two ends of a half ring; next is the same half of the arm's second ring.
void BuildWebHalf(const SBranchBuild& build, const SForkAxis& axis, std::span<SSkinVertex> web,
                  std::span<const SSkinVertex> next)
{
    const int nCount = static_cast<int>(web.size());
    const float fThickness = build.Value(EBranch::ForkWebThickness);
    // Scales the pull so that the highest vertex gets the full ForkWebAngle: an even count has no
    // vertex at the exact middle, where the sine is 1. A row of two has nothing between its ends,
    // so the loop does not run and the pull goes unused.
    const float fHighestSine = std::sin(FractionOfRow((nCount - 1) / 2, nCount) * c_fPi);
    const float fPull = build.Value(EBranch::ForkWebAngle) / fHighestSine;
    const RylVector3 vecAxis = axis.m_vecEnd - axis.m_vecStart;

    for (int i = 1; i < nCount - 1; ++i)
    {
        const float fEven = FractionOfRow(i, nCount);
        // An S-curve that gathers vertices near the ends: at a quarter of the row it gives 0.047.
        // ForkWebThickness blends from even spacing at 0 to this curve at 1.
        const float fLogistic = 1.0f / (1.0f + std::exp(6.0f - 12.0f * fEven));
        const RylVector3 vecOnChord =
            Lerp(web.front().m_vecPosition, web.back().m_vecPosition, Lerp(fLogistic, fEven, 1.0f - fThickness));
        // The vertex is pulled toward its foot on the axis, most in the middle of the row and
        // least beside the ends. On an axis of zero length the foot is the start.
        const float fAlongAxis = DivideOrZero(Dot(vecOnChord - axis.m_vecStart, vecAxis), vecAxis.LengthSquared());
        const RylVector3 vecTarget =
            Lerp(vecOnChord, axis.m_vecStart + fAlongAxis * vecAxis, fPull * std::sin(fEven * c_fPi));

        // The texture stretches with the edge that runs up the arm.
        const float fEdge = Distance(next[i].m_vecPosition, web[i].m_vecPosition);
        // The vertex lies on its neighbour, so there is no edge to measure the stretch by, and it
        // stays where it is.
        if (fEdge == 0.0f)
            continue;
        // The old edge must be measured before the vertex moves. An edge that grows from 2 to 3
        // gives 1.5, which carries the UV half as far again past its old value.
        const float fStretch = Distance(next[i].m_vecPosition, vecTarget) / fEdge;
        web[i].m_vecBaseUv = Lerp(next[i].m_vecBaseUv, web[i].m_vecBaseUv, fStretch);
        web[i].m_vecPosition = vecTarget;
    }
}

void CopyFrame(const SSkinVertex& from, SSkinVertex& to)
{
    to.m_vecNormal = from.m_vecNormal;
    to.m_vecBinormal = from.m_vecBinormal;
    to.m_vecTangent = from.m_vecTangent;
}

void AverageVertexFrames(SSkinVertex& arm, SSkinVertex& fork)
{
    // Averages the three axes one by one; where a pair cancels out, the fork's axis stands for
    // both.
    for (const auto pAxis : {&SSkinVertex::m_vecNormal, &SSkinVertex::m_vecBinormal, &SSkinVertex::m_vecTangent})
        arm.*pAxis = fork.*pAxis = NormalizedOr(arm.*pAxis + fork.*pAxis, fork.*pAxis);
}

// Closes the web: two facing vertices get one position and one normal, the right arm's. Their
// tangents stay apart, so each binormal is worked out anew. Unless the LOD positions are to be
// kept, both become the same middle point, so the two sides do not part while blending.
void JoinWebVertices(SSkinVertex& left, SSkinVertex& right, RylVector3& vecLeftLod, RylVector3& vecRightLod,
                     bool bKeepLodPositions)
{
    const RylVector3 vecMiddle = (left.m_vecPosition + right.m_vecPosition) * 0.5f;
    left.m_vecNormal = right.m_vecNormal;
    if (!bKeepLodPositions)
        vecLeftLod = vecRightLod = vecMiddle;
    for (SSkinVertex* pVertex : {&left, &right})
    {
        pVertex->m_vecPosition = vecMiddle;
        pVertex->m_vecBinormal =
            NormalizedOr(Cross(pVertex->m_vecNormal, pVertex->m_vecTangent), pVertex->m_vecBinormal);
    }
}
} // namespace

// The functions below index the three rings alike and split them at the middle vertex, so they
// rely on this answer.
bool CanJoinFork(const SBranchBuild& build)
{
    const SSpineLod& lod = build.m_sLod;
    const int nCount = lod.Part(c_nMainPart).m_vSamples.back().m_nRingVertexCount;
    const auto Matches = [&](int nArm) {
        const std::vector<SSpinePoint>& vSections = lod.Part(nArm).m_vSamples;
        return vSections[0].m_nRingVertexCount == nCount && vSections[1].m_nRingVertexCount == nCount;
    };
    if (!Matches(c_nLeftArm) || !Matches(c_nRightArm))
    {
        Printf("<warning> node '%s' failed to complete bifurcation due to mismatched segment counts.\n",
               build.m_cNode.GetName());
        return false;
    }
    // A ring has one vertex more than segments, so an even vertex count means an odd segment
    // count. An odd vertex count has a middle vertex that both halves share: 9 splits into 0 to 4
    // and 4 to 8.
    if (nCount % 2 == 0)
    {
        Printf("<warning> node '%s' failed to complete bifurcation due to an odd segment count at the bifurcation "
               "spot.\n",
               build.m_cNode.GetName());
        return false;
    }
    return true;
}

// Rounds the crease between the main part and each arm.
void SpreadForkRing(const SBranchBuild& build)
{
    // Must run before BuildForkWeb, which copies the fork ring's positions into the arms; moved
    // later, the ring would come away from them.
    const std::span<SSkinVertex> fork = GetForkRing(build);
    const std::span<SSkinVertex> before = GetForkRing(build, 1);
    const float fSpread = build.Value(EBranch::ForkWebSpread) * (1.0f - build.m_sShape.m_afForkCosines[0]);
    const int nCount = static_cast<int>(fork.size());
    for (int i = 1; i < nCount - 1; ++i)
    {
        // The web is attached at this vertex and at the ring's two ends, so these hold still.
        if (i == nCount / 2)
            continue;
        const float fFraction = FractionOfRow(i, nCount);
        const RylVector3 vecBefore = SampleRing(before, fFraction, &SSkinVertex::m_vecPosition);
        const RylVector3 vecAfter = GetPartRing(build, i < nCount / 2 ? c_nRightArm : c_nLeftArm, 1)[i].m_vecPosition;
        // The sine peaks a quarter and three quarters of the way round: with a ForkWebSpread of
        // 0.8 and a cosine of 0.5, vertices there go 0.4 of the way, and those near the web hardly
        // move.
        fork[i].m_vecPosition = Lerp(fork[i].m_vecPosition, (vecBefore + vecAfter) * 0.5f,
                                     fSpread * std::abs(std::sin(fFraction * c_fTwoPi)));
    }
}

// Finds the line that the web bends toward. It passes through the crotch, midway between the feet
// of the arms' second rings on the fork direction, and reaches the fork ring's width to either
// side, along the line from the ring's first vertex to its middle one.
SForkAxis ComputeForkAxis(const SBranchBuild& build)
{
    const SSpineLod& lod = build.m_sLod;
    const RylVector3 vecForkPoint = lod.Part(c_nMainPart).m_vSamples.back().m_vecPosition +
                                    lod.m_vecForkDirection * lod.m_fLodForkRadius * build.Value(EBranch::ForkDistance);
    const SRay line{vecForkPoint, lod.m_vecForkDirection};
    const RylVector3 vecCrotch = (FindNearestFoot(GetPartRing(build, c_nLeftArm, 1), line) +
                                  FindNearestFoot(GetPartRing(build, c_nRightArm, 1), line)) *
                                 0.5f;
    const std::span<SSkinVertex> fork = GetForkRing(build);
    const RylVector3 vecAcross = fork[fork.size() / 2].m_vecPosition - fork[0].m_vecPosition;
    return {vecCrotch - vecAcross, vecCrotch + vecAcross};
}

// Both ends of a web half must lie on the fork ring before BuildWebHalf arches between them, so
// the copies come first. With 9 vertices, the left arm takes 4 to 8 and 0 from the fork and arches
// 1 to 3; the right arm takes 0 to 4 and 8 and arches 5 to 7.
void BuildForkWeb(const SBranchBuild& build, const SForkAxis& axis)
{
    const SRingWithLods fork =
        GetPartRingWithLods(build, c_nMainPart, build.m_sLod.Part(c_nMainPart).m_vSamples.size() - 1);
    const SRingWithLods left = GetPartRingWithLods(build, c_nLeftArm, 0);
    const SRingWithLods right = GetPartRingWithLods(build, c_nRightArm, 0);
    const size_t uiHalf = fork.m_vertices.size() / 2;

    CopyPositions(fork.Subspan(uiHalf), left.Subspan(uiHalf));
    CopyPositions(fork.First(1), left);
    BuildWebHalf(build, axis, left.m_vertices.first(uiHalf + 1), GetPartRing(build, c_nLeftArm, 1));

    CopyPositions(fork.First(uiHalf + 1), right);
    CopyPositions(fork.Last(1), right.Last(1));
    BuildWebHalf(build, axis, right.m_vertices.subspan(uiHalf), GetPartRing(build, c_nRightArm, 1).subspan(uiHalf));
}

// Needs the finished web. The two web halves run opposite ways: with 9 vertices, the left arm's 1,
// 2 and 3 pair with the right arm's 7, 6 and 5.
void StitchFork(const SBranchBuild& build)
{
    const std::span<SSkinVertex> fork = GetForkRing(build);
    const auto [left, leftLods] = GetPartRingWithLods(build, c_nLeftArm, 0);
    const auto [right, rightLods] = GetPartRingWithLods(build, c_nRightArm, 0);
    const size_t uiLast = fork.size() - 1;
    const size_t uiHalf = fork.size() / 2;

    for (size_t i = uiHalf; i <= uiLast; ++i)
        AverageVertexFrames(left[i], fork[i]);
    AverageVertexFrames(left[0], fork[0]);
    AverageVertexFrames(right[uiLast], fork[uiLast]);
    for (size_t i = 0; i <= uiHalf; ++i)
        AverageVertexFrames(right[i], fork[i]);

    for (size_t i = 1; i < uiHalf; ++i)
        JoinWebVertices(left[i], right[uiLast - i], leftLods[i].m_vecLodPosition,
                        rightLods[uiLast - i].m_vecLodPosition, build.m_sStep.m_bNextCullsBranch);

    // All three parts meet at the two ends of the web.
    AverageVertexFrames(left[0], fork[0]);
    // The right arm's pass changed fork[0] after left[0] had been averaged with it, hence the
    // second averaging; its result goes to the four other vertices at this end.
    for (SSkinVertex* pVertex : {&right[0], &left[uiLast], &right[uiLast], &fork[uiLast]})
        CopyFrame(fork[0], *pVertex);
    // The fork's middle vertex also changed after the left arm's turn, so it is averaged again
    // before the right arm copies it.
    AverageVertexFrames(left[uiHalf], fork[uiHalf]);
    CopyFrame(fork[uiHalf], right[uiHalf]);
}
