// Makes a branch grow out of its parent's surface instead of through it. Rays from a ring clear of the parent, the weld
// ring, carry the first ring onto the parent's skin; the rings between are spanned anew, and the parent's texture is
// drawn a little way up the branch for the shaders to blend.
#include "assets/Assets.h"
#include "model/TreeModel.h"
#include "model/graph/NodeGeometryTypes.h"
#include "model/nodes/branch/skin/Tube.h"
#include "model/nodes/shared/TexCoordSettings.h"

namespace
{
enum class EBlendStyle
{
    Standard,
    Force,
    Disabled
};

constexpr float c_fSeamMargin = 0.15f; // of the parent's U range
constexpr float c_fBlendWeightScale = 2.5f;

// A ring that crosses the parent's seam has U from both ends of the range; the lower ones move up by a whole range.
// True when it does cross.
template <typename TGetU, typename TGetRange>
bool RepairSeam(size_t uiCount, TGetU GetU, TGetRange GetRange)
{
    const auto AtShare = [&](size_t i, float fShare) { return Lerp(GetRange(i).x, GetRange(i).y, fShare); };
    bool bLow = false;
    bool bHigh = false;
    for (size_t i = 0; i < uiCount; ++i)
    {
        bLow |= GetU(i) < AtShare(i, c_fSeamMargin);
        bHigh |= GetU(i) > AtShare(i, 1.0f - c_fSeamMargin);
    }
    if (!bLow || !bHigh)
        return false;

    for (size_t i = 0; i < uiCount; ++i)
    {
        if (GetU(i) < AtShare(i, 0.5f))
            GetU(i) += GetRange(i).y - GetRange(i).x;
    }
    return true;
}

RylVector3 GetMeanPosition(std::span<const SSkinVertex> vertices)
{
    RylVector3 vecSum;
    for (const SSkinVertex& vertex : vertices)
        vecSum += vertex.m_vecPosition;
    return vecSum / static_cast<float>(vertices.size());
}

class CWeld
{
public:
    CWeld(const SBranchBuild& build, const CNode& parent, std::vector<SSurfaceHit>& vHits)
        : m_sBuild(build), m_cNode(build.m_cNode), m_cParent(parent),
          m_pParentBranch(dynamic_cast<const CSpineNode*>(&parent)), m_sPart(build.m_sLod.Part(c_nMainPart)),
          m_vSections(m_sPart.m_vSamples), m_cSkin(*m_sPart.m_pBranchSkin), m_base(GetRing(m_cSkin, m_vSections[0])),
          m_baseExtras(GetRingExtras(m_cSkin, m_vSections[0])), m_baseShapes(GetRingShapes(m_cSkin, m_vSections[0])),
          m_vHits(vHits), m_bClassic(m_cNode.GetChoiceAs<EWeldStyle>(EBranch::WeldStyle) == EWeldStyle::Classic)
    {
        if (m_pParentBranch)
            m_sParentDetail = GetDetailTexCoordSettings(*m_pParentBranch);
    }

    bool Run()
    {
        if (!FindWeldRing())
            return false;
        MoveBaseOntoParent();
        const bool bCrossesDetailSeam = RepairSeams();
        const bool bTexturesMatch = DoTexturesMatch(bCrossesDetailSeam);
        SpanRingsBetween();
        if (bTexturesMatch)
            PullParentTexture();
        SetBlending(bTexturesMatch);
        DropRingsInsideParent();
        return true;
    }

private:
    // True when every vertex of the first ring finds the parent on its way from that ring.
    bool CastRaysFrom(const SSpinePoint& section)
    {
        const std::span<SSkinVertex> ring = GetRing(m_cSkin, section);
        SSurfaceSearch search{m_sBuild.m_sStep.m_fFraction, m_cNode.GetSeedId(), 0.0f, &m_cNode.GetWeldAnchor()};
        const int nCount = static_cast<int>(m_base.size());
        m_vHits.clear();
        for (int i = 0; i < nCount; ++i)
        {
            SRay ray;
            ray.m_vecOrigin = SampleRing(ring, FractionOfRow(i, nCount), &SSkinVertex::m_vecPosition);
            ray.m_vecDirection = m_base[i].m_vecPosition - ray.m_vecOrigin;
            search.m_fMaxDistance = ray.m_vecDirection.Normalize();

            SSurfaceHit& hit = m_vHits.emplace_back();
            if (!(search.m_fMaxDistance > 0.0f) || !m_cParent.IntersectRay(ray, search, hit) ||
                !(Distance(hit.m_sVertex.m_vecPosition, ray.m_vecOrigin) <= 2.0f * search.m_fMaxDistance))
                return false;
        }
        return true;
    }

    // A growth-friendly weld tries one ring only, so that it does not jump from ring to ring as the tree grows.
    bool FindWeldRing()
    {
        const int nSections = static_cast<int>(m_vSections.size());
        for (m_nWeldRing = m_sBuild.m_sLod.m_nWeldSegments; m_nWeldRing < nSections; ++m_nWeldRing)
        {
            const SSpinePoint& section = m_vSections[m_nWeldRing];
            if (CastRaysFrom(section))
                return true;
            if (!m_bClassic || section.m_fDistance > 2.0f * m_sBuild.m_sShape.m_fWeldDistance)
                break;
        }
        return false;
    }

    void MoveBaseOntoParent()
    {
        const std::span<SSkinVertexLodBlend> baseRecords =
            m_cSkin.LodBlends().subspan(m_vSections[0].m_nRingStart, m_base.size());
        for (size_t i = 0; i < m_base.size(); ++i)
        {
            const SSkinVertex& hit = m_vHits[i].m_sVertex;
            SSkinVertex& vertex = m_base[i];
            vertex.m_vecPosition = hit.m_vecPosition;
            vertex.m_vecBlendUv = hit.m_vecBaseUv;
            vertex.m_fBlendWeight = 0.0f;
            baseRecords[i].m_vecBlendDetailUv = hit.m_vecDetailUv;
            vertex.m_vecNormal = NormalizedOr(hit.m_vecNormal, c_vecUnitZ);
            vertex.m_vecBinormal = NormalizedOr(hit.m_vecBinormal, c_vecUnitY);
            vertex.m_vecTangent = NormalizedOr(hit.m_vecTangent, c_vecUnitX);
            vertex.m_vecWindExtra = hit.m_vecWindExtra;
            vertex.m_fWindExtra3 = hit.m_fWindExtra3;

            // A hit carries no occlusion.
            m_baseExtras[i].m_vecOcclusion = SSkinVertexExtra().m_vecOcclusion;
            const SSkinShapeSample& hitShape = m_vHits[i].m_sShape;
            SSkinVertexShape& shape = m_baseShapes[i];
            shape.m_vecUnclampedDetailUv = hitShape.m_vecUnclampedDetailUv;
            if (m_sParentDetail.m_bVClamp && m_sParentDetail.m_bVAbsolute)
                shape.m_vecUnclampedDetailUv.y = hit.m_vecDetailUv.y;

            m_cNode.GetGeometryBox().Grow(vertex.m_vecPosition);
        }
    }

    // Answers for the detail layer.
    bool RepairSeams()
    {
        RepairSeam(
            m_base.size(), [this](size_t i) -> float& { return m_base[i].m_vecBlendUv.x; },
            [this](size_t i) { return BaseRingU(i, 0); });
        return RepairSeam(
            m_base.size(), [this](size_t i) -> float& { return m_baseShapes[i].m_vecUnclampedDetailUv.x; },
            [this](size_t i) { return BaseRingU(i, 2); });
    }

    // Two of the range of u under the first ring's vertex i, from the parent's surface where it was hit: the base pair
    // from 0, the detail pair from 2. The ring's own range comes when its texture coordinates are built.
    RylVector2 BaseRingU(size_t i, int nFirst) const
    {
        const RylVector4& vecRingU = m_vHits[i].m_sShape.m_vecRingU;
        return nFirst == 0 ? RylVector2(vecRingU.x, vecRingU.y) : RylVector2(vecRingU.z, vecRingU.w);
    }

    // Whether one stretch of this branch's own material lies under the whole of the first ring.
    bool DoTexturesMatch(bool bCrossesDetailSeam) const
    {
        const auto Touches = [this](int nPart) {
            return std::ranges::count(m_vHits, nPart, &SSurfaceHit::m_nPart) > 0;
        };
        if (Touches(c_nLeftArm) && Touches(c_nRightArm))
            return false;
        const int nMaterial = m_cNode.GetBranchMaterial();
        if (m_pParentBranch && m_pParentBranch->GetBranchMaterial() != nMaterial)
            return false;
        return !(bCrossesDetailSeam && m_sParentDetail.m_bUClamp &&
                 m_sBuild.m_cModel.GetAssets().MaterialUsesDetail(nMaterial));
    }

    // The profile chooses between the cone from the first ring to the weld ring and the weld ring's own tube.
    void SpanRingsBetween()
    {
        const COffsetProperty& profile = m_sBuild.Edit(m_bClassic ? EBranch::WeldDistance : EBranch::WeldRatio);
        const std::span<SSkinVertex> weldRing = GetRing(m_cSkin, m_vSections[m_nWeldRing]);
        const RylVector3 vecAxis = m_vSections[m_nWeldRing].m_matFrame.Row(2);
        for (int nRing = 1; nRing < m_nWeldRing; ++nRing)
        {
            const float fHeight = FractionOfRow(nRing, m_nWeldRing + 1);
            const float fConeShare = profile.EvaluateCurve(fHeight);
            const std::span<SSkinVertex> ring = GetRing(m_cSkin, m_vSections[nRing]);
            const int nCount = static_cast<int>(ring.size());
            for (int i = 0; i < nCount; ++i)
            {
                const float fFraction = FractionOfRow(i, nCount);
                const RylVector3 vecTop = SampleRing(weldRing, fFraction, &SSkinVertex::m_vecPosition);
                const RylVector3 vecOnCone =
                    Lerp(SampleRing(m_base, fFraction, &SSkinVertex::m_vecPosition), vecTop, fHeight);
                const RylVector3 vecOnTube = vecTop + vecAxis * Dot(vecOnCone - vecTop, vecAxis);
                ring[i].m_vecPosition = Lerp(vecOnTube, vecOnCone, fConeShare);
            }
        }
    }

    // Going up the branch, the parent's coordinates close in on those at the middle of the first ring, and fade.
    void PullParentTexture()
    {
        RylBoundingBox boxBase;
        RylRect rectUv;
        RylRect rectDetailUv;
        for (size_t i = 0; i < m_base.size(); ++i)
        {
            boxBase.Grow(m_base[i].m_vecPosition);
            rectUv.Grow(m_base[i].m_vecBlendUv);
            rectDetailUv.Grow(m_baseShapes[i].m_vecUnclampedDetailUv);
        }

        const float fSpeed = 1.0f - m_sBuild.Value(EBranch::WeldBlendTexturePull);
        const float fFade = c_fBlendWeightScale * (1.0f - m_sBuild.Value(EBranch::WeldBlendOffset));
        for (const SSpinePoint& section : std::span(m_vSections).subspan(1))
        {
            const std::span<SSkinVertex> ring = GetRing(m_cSkin, section);
            const std::span<SSkinVertexShape> shapes = GetRingShapes(m_cSkin, section);
            for (int i = 0; i < section.m_nRingVertexCount; ++i)
            {
                const float fFraction = FractionOfRow(i, section.m_nRingVertexCount);
                const RylVector3 vecFoot = SampleRing(m_base, fFraction, &SSkinVertex::m_vecPosition);
                const float t = DivideOrZero(Distance(ring[i].m_vecPosition, vecFoot) * fSpeed,
                                             Distance(vecFoot, boxBase.GetCenter()));
                ring[i].m_vecBlendUv =
                    Lerp(SampleRing(m_base, fFraction, &SSkinVertex::m_vecBlendUv), rectUv.GetCenter(), t);
                ring[i].m_fBlendWeight = fFade * t;
                shapes[i].m_vecUnclampedDetailUv =
                    Lerp(SampleRing(m_baseShapes, fFraction, &SSkinVertexShape::m_vecUnclampedDetailUv),
                         rectDetailUv.GetCenter(), t);
            }
        }
    }

    void SetBlending(bool bTexturesMatch)
    {
        const auto eStyle = m_cNode.GetChoiceAs<EBlendStyle>(EBranch::WeldBlendStyle);
        if (eStyle != EBlendStyle::Force && (eStyle == EBlendStyle::Disabled || !m_pParentBranch || !bTexturesMatch))
        {
            for (SSkinVertex& vertex : m_cSkin.Vertices())
                vertex.m_fBlendWeight = 1.0f;
            return;
        }

        const STexCoordSettings& detail = m_sParentDetail;
        const std::span<SSkinVertexLodBlend> lods = m_cSkin.LodBlends();
        const std::span<const SSkinVertexShape> shapes = m_cSkin.Shapes();
        for (uint32_t i = 0; i < m_cSkin.GetVertexCount(); ++i)
        {
            RylVector2 vecUv = shapes[i].m_vecUnclampedDetailUv;
            if (detail.m_bUClamp)
                vecUv.x = Clamp(vecUv.x, detail.m_fClampLeft, detail.m_fClampRight);
            if (detail.m_bVClamp && !detail.m_bVAbsolute)
                vecUv.y = Clamp(vecUv.y, detail.m_fClampBottom, detail.m_fClampTop);
            lods[i].m_vecBlendDetailUv = vecUv;
        }
    }

    // Moves the cross-section to where its ring has gone.
    void Recentre(SSpinePoint& section) const
    {
        section.m_vecPosition = GetMeanPosition(GetRing(m_cSkin, section).first(section.m_nRingVertexCount - 1));
        section.m_fDistance = Distance(m_cNode.GetStartPosition(), section.m_vecPosition);
        section.m_fPercent = DivideOrZero(section.m_fDistance, m_sBuild.m_sShape.m_fSpineLength);
    }

    // Rings that began inside the parent go, as far as the weld has more than it was asked for.
    void DropRingsInsideParent()
    {
        const int nWanted = std::max(m_sBuild.Edit(EBranch::SegmentsWeld).GetInt(), 1);
        const float fParentRadius = m_cNode.GetParentBaseRadius();
        int nKept = 0;
        size_t uiNext = 0;
        for (; nKept < m_nWeldRing && uiNext + 1 < m_vSections.size(); ++uiNext)
        {
            SSpinePoint& section = m_vSections[uiNext];
            if (nKept >= nWanted && section.m_fDistance < fParentRadius)
            {
                m_sPart.m_nFrondStartSample -= m_sPart.m_nFrondStartSample >= nKept;
                m_sPart.m_nFrondEndSample -= m_sPart.m_nFrondEndSample >= nKept;
                std::ranges::fill(GetRing(m_cSkin, section), SSkinVertex());
                continue;
            }
            Recentre(section);
            m_vSections[nKept++] = section;
        }
        m_vSections.erase(m_vSections.begin() + nKept, m_vSections.begin() + static_cast<ptrdiff_t>(uiNext));
    }

    const SBranchBuild& m_sBuild;
    CSpineNode& m_cNode;
    const CNode& m_cParent;
    const CSpineNode* m_pParentBranch;
    STexCoordSettings m_sParentDetail; // clamps nothing for a parent of another kind
    SSpinePart& m_sPart;
    std::vector<SSpinePoint>& m_vSections;
    CSkin& m_cSkin;
    std::span<SSkinVertex> m_base; // the first ring
    std::span<SSkinVertexExtra> m_baseExtras;
    std::span<SSkinVertexShape> m_baseShapes;
    std::vector<SSurfaceHit>& m_vHits; // one for each of its vertices
    bool m_bClassic;
    int m_nWeldRing = 0;
};
} // namespace

bool WeldToParent(const SBranchBuild& build)
{
    thread_local std::vector<SSurfaceHit> vHits;
    const CNode* pParent = build.m_cNode.GetParentNode();
    return pParent && CWeld(build, *pParent, vHits).Run();
}
