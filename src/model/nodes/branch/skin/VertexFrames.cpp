// The normal, tangent and binormal of every ring vertex, taken from the finished surface.
#include "model/nodes/branch/skin/Tube.h"

namespace
{
constexpr float c_fLeastSquaredEdge = 1e-20f;
constexpr float c_fMostWeldBlending = 0.99999f;

bool IsPoint(std::span<const SSkinVertex> ring)
{
    return std::ranges::all_of(ring, [&](const SSkinVertex& v) { return v.m_vecPosition == ring[0].m_vecPosition; });
}

const RylVector3& GetNearestPosition(std::span<const SSkinVertex> ring, float fFraction)
{
    return ring[NearestInRow(fFraction, static_cast<int>(ring.size()))].m_vecPosition;
}

// Across the seam, where the first and the last vertex are one.
RylVector3 GetDirectionAround(std::span<const SSkinVertex> ring, size_t i)
{
    const size_t uiLast = ring.size() - 1;
    if (i == 0 || i == uiLast)
        return ring[1].m_vecPosition - ring[uiLast - 1].m_vecPosition;
    return ring[i + 1].m_vecPosition - ring[i - 1].m_vecPosition;
}

// Shades the vertex like the parent's surface, which the weld has left on the first ring.
void BlendTowardWeld(SSkinVertex& vertex, std::span<SSkinVertex> weld, float fFraction, float fShare, bool bNormalToo)
{
    RylVector3& vecNormal = vertex.m_vecNormal;
    if (bNormalToo)
        vecNormal =
            NormalizedOr(Lerp(vecNormal, SampleRing(weld, fFraction, &SSkinVertex::m_vecNormal), fShare), vecNormal);
    const RylVector3 vecBinormal =
        Lerp(vertex.m_vecBinormal, SampleRing(weld, fFraction, &SSkinVertex::m_vecBinormal), fShare);
    vertex.m_vecTangent = NormalizedOr(Cross(vecBinormal, vecNormal), vertex.m_vecTangent);
    vertex.m_vecBinormal = NormalizedOr(Cross(vecNormal, vertex.m_vecTangent), vertex.m_vecBinormal);
}

// One ring between its neighbours; at the ends of the part it is its own.
class CRingFrames
{
public:
    CRingFrames(const SBranchBuild& build, SSpinePart& part, size_t uiRing)
        : m_sBuild(build), m_sSection(part.m_vSamples[uiRing]),
          m_sBefore(part.m_vSamples[std::max<size_t>(uiRing, 1) - 1]),
          m_sAfter(part.m_vSamples[std::min(uiRing + 1, part.m_vSamples.size() - 1)]),
          m_ring(GetRing(*part.m_pBranchSkin, m_sSection)), m_before(GetRing(*part.m_pBranchSkin, m_sBefore)),
          m_after(GetRing(*part.m_pBranchSkin, m_sAfter)),
          m_vecDirection(Normalized(m_sAfter.m_vecPosition - m_sBefore.m_vecPosition)),
          m_bPointedTip(&m_sAfter == &m_sSection && IsPoint(m_ring))
    {
        // Near the parent the normals lean along the branch, which hides the seam in the lighting.
        const COffsetProperty& reduction = build.Edit(EBranch::BranchLightSeamReduction);
        const float fSeamBlend = 1.0f - reduction.GetFloat();
        m_fSurfaceShare =
            ((1.0f - fSeamBlend) * m_sSection.m_fPercent + fSeamBlend) * reduction.EvaluateCurve(m_sSection.m_fPercent);
    }

    // Calls back with each vertex, once it has its frame, and with its fraction of the way round.
    template <typename TFunction>
    void Build(TFunction onVertex) const
    {
        // Against a denser ring a vertex comes up several times; the last time counts.
        const int nCount = m_sSection.m_nRingVertexCount;
        const int nSteps = std::max(nCount, m_sAfter.m_nRingVertexCount);
        for (int k = 0; k < nSteps; ++k)
        {
            const float fFraction = FractionOfRow(k, nSteps);
            const int i = NearestInRow(fFraction, nCount);
            SetFrame(i, fFraction);
            onVertex(m_ring[i], fFraction);
        }
    }

private:
    RylVector3 GetOutward(int i) const
    {
        const float fAngle = FractionOfRow(i, m_sSection.m_nRingVertexCount) * c_fTwoPi;
        return RylVector3(std::cos(fAngle), std::sin(fAngle), 0.0f) * GetRingFrame(m_sBuild, m_sSection);
    }

    void SetFrame(int i, float fFraction) const
    {
        SSkinVertex& vertex = m_ring[i];
        const RylVector3 vecAround = GetDirectionAround(m_ring, i);
        if (m_bPointedTip || vecAround.LengthSquared() < c_fLeastSquaredEdge)
        {
            vertex.m_vecTangent = m_sBefore.m_matFrame.Row(0);
            vertex.m_vecNormal = m_sBefore.m_matFrame.Row(1);
            vertex.m_vecBinormal = m_sBefore.m_matFrame.Row(2);
            return;
        }

        const RylVector3 vecAlong = GetNearestPosition(m_after, fFraction) - GetNearestPosition(m_before, fFraction);
        RylVector3 vecSurface = NormalizedOr(Cross(vecAround, vecAlong), {});
        if (vecSurface.IsZero())
            vecSurface = GetOutward(i);
        vertex.m_vecNormal = m_fSurfaceShare == 1.0f
                                 ? vecSurface
                                 : NormalizedOr(Lerp(m_vecDirection, vecSurface, m_fSurfaceShare), vecSurface);
        vertex.m_vecTangent = NormalizedOr(vecAround, m_sSection.m_matFrame.Row(0));
        vertex.m_vecBinormal = NormalizedOr(Cross(vertex.m_vecNormal, vecAround), m_sSection.m_matFrame.Row(2));
    }

    const SBranchBuild& m_sBuild;
    const SSpinePoint& m_sSection;
    const SSpinePoint& m_sBefore;
    const SSpinePoint& m_sAfter;
    std::span<SSkinVertex> m_ring;
    std::span<SSkinVertex> m_before;
    std::span<SSkinVertex> m_after;
    RylVector3 m_vecDirection;
    bool m_bPointedTip;
    float m_fSurfaceShare;
};
} // namespace

void BuildVertexFrames(const SBranchBuild& build, int nPart)
{
    SSpinePart& part = build.m_sLod.Part(nPart);
    SSpinePart& mainPart = build.m_sLod.Part(c_nMainPart);
    const std::span<SSkinVertex> weld = GetRing(*mainPart.m_pBranchSkin, mainPart.m_vSamples[0]);
    const COffsetProperty& blending = build.Edit(EBranch::WeldNormalBlending);
    const bool bWelded = build.m_sShape.m_bWelded;

    for (size_t i = bWelded && nPart == c_nMainPart ? 1 : 0; i < part.m_vSamples.size(); ++i)
    {
        const CRingFrames frames(build, part, i);
        if (!bWelded)
        {
            frames.Build([](SSkinVertex&, float) {});
            continue;
        }
        const float fPercent = i > 0 ? part.m_vSamples[i].m_fPercent : 0.0f;
        const float fShare = Clamp(blending.EvaluateCurve(fPercent), 0.0f, c_fMostWeldBlending);
        frames.Build(
            [&](SSkinVertex& vertex, float fFraction) { BlendTowardWeld(vertex, weld, fFraction, fShare, i > 0); });
    }
}
