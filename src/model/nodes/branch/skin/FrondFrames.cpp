// The normals of a frond strip: those of its surface, then bent so that the flat strip is lit like a bushy one.
#include "model/nodes/branch/skin/Frond.h"
#include "model/nodes/branch/skin/SkinMath.h"
#include "model/nodes/shared/DirectionKey.h"

namespace
{
constexpr float c_fDegreesPerUnit = 90.0f;

// How one row's normals are bent.
struct SRowBending
{
    float m_fAlignment; // toward the frond's tip, in degrees
    float m_fSpread;    // outward at its edges, in degrees
    float m_fSeamShare; // of the way to the direction in which the branch leaves its parent
};

SRowBending GetBending(const SFrondBuild& build, float fAlong)
{
    const auto Read = [&](EBranch eRecord) { return build.Value(eRecord) * build.Edit(eRecord).EvaluateCurve(fAlong); };
    return {Read(EBranch::FrondNormalsAlignment) * c_fDegreesPerUnit,
            Read(EBranch::FrondNormalsSpread) * c_fDegreesPerUnit, Read(EBranch::FrondNormalsLightSeamReduction)};
}

void Turn(const RylMatrix3& matTurn, std::initializer_list<RylVector3*> directions)
{
    for (RylVector3* pDirection : directions)
        *pDirection = *pDirection * matTurn;
}

// The wind ripples a frond along the normal of its surface, whatever the lighting makes of it.
void SetWindDirections(const SFrondBuild& build, SSkinVertex& vertex)
{
    const float fNormalKey = DirectionSortKey(vertex.m_vecNormal);
    if (!build.m_bLeafStyle)
    {
        vertex.m_vecWindExtra.x = fNormalKey;
        return;
    }
    vertex.m_fWindExtra3 = fNormalKey;
    if (build.m_bNamesMesh)
        vertex.m_vecWindExtra = {1.0f, DirectionSortKey(build.GetRange()[0].m_matFrame.Row(2))};
}

void ComputeRowFrames(const SFrondBuild& build, size_t uiSection, const SRowBending& bending)
{
    // The kept rows follow one another in the skin.
    const SSpinePoint& section = build.GetRange()[uiSection];
    const std::span<SSkinVertex> all = build.m_sPart.m_pFrondSkin->Vertices();
    const int nCount = build.m_sRows.m_nPoints;
    const int nRowStart = build.m_sRows.m_vStarts[uiSection];
    const std::span<SSkinVertex> row = build.GetRow(uiSection);
    const std::span<SSkinVertex> before = all.subspan(std::max(nRowStart - nCount, 0));
    const std::span<SSkinVertex> after = all.subspan(std::min<size_t>(nRowStart + nCount, all.size() - nCount));
    const RylMatrix3& matFrame = section.m_matFrame;
    const RylVector3 vecStartDirection = build.m_cNode.GetStartFrame().Row(1);

    for (int i = 0; i < nCount; ++i)
    {
        const RylVector3 vecAcross = NormalizedOr(
            row[std::max(i - 1, 0)].m_vecPosition - row[std::min(i + 1, nCount - 1)].m_vecPosition, matFrame.Row(0));
        const RylVector3 vecAlong = NormalizedOr(after[i].m_vecPosition - before[i].m_vecPosition, matFrame.Row(2));
        SSkinVertex& vertex = row[i];
        vertex.m_vecNormal = NormalizedOr(Cross(vecAcross, vecAlong), matFrame.Row(1));
        vertex.m_vecTangent = build.m_nFlip & FROND_FLIP_MAPPING ? -vecAcross : vecAcross;
        vertex.m_vecBinormal = vecAlong;
        SetWindDirections(build, vertex);

        if (bending.m_fAlignment != 0.0f)
            Turn(RylMatrix3::Rotation(-vecAcross, bending.m_fAlignment), {&vertex.m_vecNormal, &vertex.m_vecBinormal});
        if (bending.m_fSpread != 0.0f)
        {
            const float fDegrees = bending.m_fSpread * (2.0f * FractionOfRow(i, nCount) - 1.0f);
            Turn(RylMatrix3::Rotation(-vertex.m_vecBinormal, fDegrees), {&vertex.m_vecNormal, &vertex.m_vecTangent});
        }
        if (bending.m_fSeamShare != 0.0f)
        {
            Turn(RotationToward(vertex.m_vecNormal, vecStartDirection, bending.m_fSeamShare),
                 {&vertex.m_vecNormal, &vertex.m_vecTangent, &vertex.m_vecBinormal});
        }
    }
}
} // namespace

void ComputeFrondFrames(const SFrondBuild& build)
{
    const std::span<SSpinePoint> range = build.GetRange();
    for (size_t i = 0; i < range.size(); ++i)
    {
        if (build.m_sRows.IsKept(i))
            ComputeRowFrames(build, i, GetBending(build, static_cast<float>(i) / static_cast<float>(range.size())));
    }
}
