// Bends a mesh along a frond strip: the mesh's y runs along the strip, its x across it, and its z lifts it off it.
// A strip that guides a mesh has a row for every cross-section of the frond range.
#include "assets/AssetMesh.h"
#include "framework/app/Messages.h"
#include "model/TreeModel.h"
#include "model/nodes/branch/skin/Frond.h"
#include "model/nodes/branch/skin/SkinMath.h"
#include "model/nodes/shared/DirectionKey.h"
#include "model/nodes/shared/SpineMath.h"
#include "model/nodes/shared/WindValues.h"

namespace
{
enum class EOffsetDirection
{
    Frond,
    Spine
};

constexpr float c_fLeastFrameTurn = 0.1f;    // in degrees
constexpr float c_fFarSideRippleLag = 0.75f; // the two halves of the frond ripple out of step
constexpr float c_fAnchorClearance = 1e-7f;  // of the frond's length

float LerpDirectionKey(float fFrom, float fTo, float t)
{
    return DirectionSortKey(Normalized(Lerp(DecodeDirectionKey(fFrom), DecodeDirectionKey(fTo), t)));
}

// The strip's vertex between two others, with the fields that a mesh takes over from it.
SSkinVertex LerpStripVertex(const SSkinVertex& from, const SSkinVertex& to, float t, bool bLeafStyle)
{
    SSkinVertex vertex;
    vertex.m_vecPosition = Lerp(from.m_vecPosition, to.m_vecPosition, t);
    vertex.m_vecNormal = Lerp(from.m_vecNormal, to.m_vecNormal, t);
    vertex.m_vecBinormal = Lerp(from.m_vecBinormal, to.m_vecBinormal, t);
    vertex.m_vecTangent = Lerp(from.m_vecTangent, to.m_vecTangent, t);
    vertex.m_vecBaseUv = Lerp(from.m_vecBaseUv, to.m_vecBaseUv, t);
    vertex.m_vecWind = Lerp(from.m_vecWind, to.m_vecWind, t);
    vertex.m_fBlendWeight = 1.0f;
    if (bLeafStyle)
    {
        vertex.m_vecWindExtra.y = from.m_vecWindExtra.y;
        vertex.m_fWindExtra3 = LerpDirectionKey(from.m_fWindExtra3, to.m_fWindExtra3, t);
    }
    else
    {
        vertex.m_vecWindExtra.x = LerpDirectionKey(from.m_vecWindExtra.x, to.m_vecWindExtra.x, t);
        vertex.m_fWindExtra3 = Lerp(from.m_fWindExtra3, to.m_fWindExtra3, t);
    }
    return vertex;
}

// The strip's measures, for finding places on it.
struct SGuides
{
    std::vector<std::vector<float>> m_vRowLengths; // of each row, up to each of its vertices
    std::vector<float> m_vReach; // the greatest distance from the start up to each row: a weld may set rows back
};

void ComputeGuideLengths(const SFrondBuild& build, SGuides& guides)
{
    const std::span<SSpinePoint> range = build.GetRange();
    if (guides.m_vRowLengths.size() < range.size())
        guides.m_vRowLengths.resize(range.size());
    guides.m_vReach.clear();
    float fReach = 0.0f;
    for (size_t i = 0; i < range.size(); ++i)
    {
        MeasureRow(build.GetRow(i), guides.m_vRowLengths[i]);
        fReach = std::max(fReach, range[i].m_fDistance - range[0].m_fDistance);
        guides.m_vReach.push_back(fReach);
    }
}

struct SRowPoint
{
    SSkinVertex m_sVertex;
    RylVector3 m_vecSegment; // the edge of the row that it lies on
};

// 1 for the mesh's last level; beyond that there is no frond.
float GetMeshCoarseness(const SFrondBuild& build)
{
    const SDegradationSettings& degradation = build.m_cNode.GetComputeState();
    if (degradation.m_bEnabled && degradation.m_bUseLowestLodMesh)
        return 1.0f;
    return 1.0f - build.Value(EBranch::LodFrondMeshIndex) * build.LodCurve(EBranch::LodFrondMeshIndex);
}

const SAssetMeshLod& ChooseMeshLevel(const SAssetMesh& mesh, float fCoarseness)
{
    int nLevel = Clamp(TruncateToInt(2.0f * fCoarseness + 0.5f), 0, c_nMeshLodCount - 1);
    while (nLevel > 0 && mesh.Lods[nLevel].Vertices.empty())
        --nLevel;
    return mesh.Lods[nLevel];
}

class CMeshBender
{
public:
    CMeshBender(const SFrondBuild& build, const SAssetMeshLod& level, const SGuides& guides, CSkin& skin)
        : m_sBuild(build), m_sMesh(*build.m_pMesh), m_sLevel(level), m_sGuides(guides), m_cSkin(skin),
          m_extras(skin.Extras()), m_lods(skin.LodBlends()), m_range(build.GetRange()), m_boxMesh(level.OrigExtents),
          m_fMeshScale(m_sMesh.GetLodScale(level)), m_fLength(m_range.back().m_fDistance - m_range.front().m_fDistance),
          m_fLift(GetLift()), m_fRoll(build.Value(EBranch::FrondRoll) * c_fDegreesPerFrondRoll),
          m_fNormalBias(build.Value(EBranch::FrondMeshNormalBias)), m_fRipple(build.Value(EBranch::WindRippleScale)),
          m_fWindWeight(build.Value(EBranch::WindWeight)),
          m_fRippleDirectionKey(DirectionSortKey(m_sMesh.RippleDirection * build.m_cNode.GetStartFrame())),
          m_bMirrored(build.m_nFlip & FROND_FLIP_SHAPE), m_bInverted(build.IsOn(EBranch::FrondNormalsInvert)),
          m_bLiftsBySpine(build.m_cNode.GetChoiceAs<EOffsetDirection>(EBranch::FrondMeshOffsetDirection) ==
                          EOffsetDirection::Spine),
          m_cStream(build.MakeWindStream()), m_fFrondPhase(m_cStream.Draw() * c_fLeafWindPhaseRange)
    {
        // The mesh's y axis then follows the spine, even when it is wider on one side.
        if (build.m_cNode.GetChoiceAs<EFrondMapping>(EBranch::FrondMapping) == EFrondMapping::CenteredSurface)
        {
            m_boxMesh.m_vecMax.x = std::max(m_boxMesh.m_vecMax.x, std::abs(m_boxMesh.m_vecMin.x));
            m_boxMesh.m_vecMin.x = -m_boxMesh.m_vecMax.x;
        }
    }

    void CopyFaces() const
    {
        m_cSkin.SetIndices(m_sLevel.Indices);
        if (m_sBuild.m_cModel.UseQuadsForBranches())
        {
            m_cSkin.ResizeQuadIndices(static_cast<uint32_t>(m_sLevel.QuadIndices.size()));
            std::ranges::copy(m_sLevel.QuadIndices, m_cSkin.QuadIndices().begin());
        }
        else
        {
            m_cSkin.ClearQuadIndices(true);
        }
        if (m_bMirrored)
            m_cSkin.FlipWinding();
    }

    bool PlaceVertex(size_t uiVertex)
    {
        const SAssetMeshVertex& source = m_sLevel.Vertices[uiVertex];
        const float fAlong = GetShareOfMesh(source.Position, 1);
        const SSpineSegment segment = FindRows(fAlong * m_fLength);
        const float t = segment.m_fWeight;
        if (!(t >= 0.0f))
            return false;

        const float fMeshAcross = GetShareOfMesh(source.Position, 0);
        const float fAcross = m_bMirrored ? fMeshAcross : 1.0f - fMeshAcross;
        const SRowPoint lower = SampleFrondRow(*segment.m_pBefore, fAcross);
        const SRowPoint upper = SampleFrondRow(*segment.m_pAfter, fAcross);
        SSkinVertex& vertex = m_cSkin.Vertices()[uiVertex];
        vertex = LerpStripVertex(lower.m_sVertex, upper.m_sVertex, t, m_sBuild.m_bLeafStyle);
        vertex.m_vecWind.x = LerpWindWeight(lower.m_sVertex.m_vecWind.x, upper.m_sVertex.m_vecWind.x, t);
        vertex.m_vecWind.z = LerpWindWeight(lower.m_sVertex.m_vecWind.z, upper.m_sVertex.m_vecWind.z, t);

        const RylMatrix3 matFrond = m_bLiftsBySpine ? GetSpineFrame(segment, fAlong) : GetStripFrame(lower, upper);
        vertex.m_vecPosition +=
            matFrond.Row(2) * (source.Position.z * m_fLift * Profile(EBranch::FrondMeshZScale, fAlong));
        BlendFrame(source, matFrond, vertex);

        const RylVector3 vecOnSpine = segment.Interpolate(&SSpinePoint::m_vecPosition);
        SSkinVertexExtra& extra = m_extras[uiVertex];
        extra.m_vecOcclusion = {vecOnSpine, 0.0f};
        extra.m_vecUnwrappedUv = source.LightmapTexCoord;

        vertex.m_vecBaseUv = source.TexCoord;
        vertex.m_vecDetailUv = source.TexCoord2;
        if (m_sBuild.m_bLeafStyle)
            MakeLeaf(uiVertex, vertex);
        else
            SetRipple(fAcross, vertex);
        m_lods[uiVertex].m_vecLodPosition =
            m_sBuild.m_sStep.m_bNextCullsFronds ? vecOnSpine - m_cSkin.GetOrigin() : vertex.m_vecPosition;
        return true;
    }

private:
    float Profile(EBranch eRecord, float fX) const { return m_sBuild.Edit(eRecord).EvaluateCurve(fX); }

    // What one unit of the mesh's z comes to.
    float GetLift() const
    {
        const float fScale = m_sBuild.Value(EBranch::FrondMeshZScale);
        if (!m_sBuild.IsOn(EBranch::FrondLockAspectRatio))
            return 2.0f * m_sBuild.GetGrownShare(m_sBuild.m_sPart) * m_sBuild.m_fSizeScalar * fScale;
        const float fMeshLength = m_sLevel.Extents.GetSize().y;
        return (fMeshLength != 0.0f ? m_fLength / fMeshLength : m_fLength) * fScale;
    }

    float GetShareOfMesh(const RylVector3& vecPosition, int nAxis) const
    {
        return Clamp01(
            DivideOrZero(m_fMeshScale * vecPosition[nAxis] - m_boxMesh.m_vecMin[nAxis], m_boxMesh.GetSize()[nAxis]));
    }

    // The rows on either side of a distance from the frond's start. At the very start they are the first and the last.
    SSpineSegment FindRows(float fDistance) const
    {
        const std::vector<float>& vReach = m_sGuides.m_vReach;
        const auto nAfter = std::lower_bound(vReach.begin(), vReach.end() - 1, fDistance) - vReach.begin();
        SSpineSegment segment;
        segment.m_pBefore = nAfter > 0 ? &m_range[nAfter - 1] : &m_range.front();
        segment.m_pAfter = nAfter > 0 ? &m_range[nAfter] : &m_range.back();
        const float fSpan = segment.m_pAfter->m_fDistance - segment.m_pBefore->m_fDistance;
        const float fBeyond = fDistance - (segment.m_pBefore->m_fDistance - m_range[0].m_fDistance);
        segment.m_fWeight = fSpan != 0.0f ? fBeyond / fSpan : 1.0f;
        return segment;
    }

    // The point at a share of the row's length.
    SRowPoint SampleFrondRow(const SSpinePoint& section, float fAcross) const
    {
        const auto uiSection = static_cast<size_t>(&section - m_range.data());
        const std::vector<float>& vLengths = m_sGuides.m_vRowLengths[uiSection];
        const float fTarget = fAcross * vLengths.back();
        const auto i = std::upper_bound(vLengths.begin() + 1, vLengths.end() - 1, fTarget) - vLengths.begin() - 1;
        const float t = DivideOrZero(fTarget - vLengths[i], vLengths[i + 1] - vLengths[i]);
        const std::span<SSkinVertex> row = m_sBuild.GetRow(uiSection);
        return {LerpStripVertex(row[i], row[i + 1], t, m_sBuild.m_bLeafStyle),
                row[i + 1].m_vecPosition - row[i].m_vecPosition};
    }

    // These two give the directions that the mesh's axes take.
    static RylMatrix3 GetStripFrame(const SRowPoint& lower, const SRowPoint& upper)
    {
        const RylVector3 vecAcross = Normalized(lower.m_vecSegment);
        const RylVector3 vecUp =
            Normalized(Cross(vecAcross, lower.m_sVertex.m_vecPosition - upper.m_sVertex.m_vecPosition));
        return {-vecAcross, Normalized(Cross(vecUp, -vecAcross)), vecUp};
    }

    RylMatrix3 GetSpineFrame(const SSpineSegment& segment, float fAlong) const
    {
        const RylMatrix3& matAfter = segment.m_pAfter->m_matFrame;
        RylVector3 vecDown = segment.m_pBefore->m_matFrame.Row(0);
        if (AngleBetweenVectors(vecDown, matAfter.Row(0)) >= c_fLeastFrameTurn)
            vecDown = vecDown * RotationToward(vecDown, matAfter.Row(0), segment.m_fWeight);
        vecDown = vecDown * RylMatrix3::Rotation(matAfter.Row(2), m_fRoll * Profile(EBranch::FrondRoll, fAlong));

        const RylVector3 vecUp = -Normalized(vecDown);
        const RylVector3 vecAcross = Normalized(Cross(matAfter.Row(2), vecUp));
        return {vecAcross, Normalized(Cross(vecUp, vecAcross)), vecUp};
    }

    // From the strip's frame toward the mesh's own.
    void BlendFrame(const SAssetMeshVertex& source, const RylMatrix3& matFrond, SSkinVertex& vertex) const
    {
        const auto Blend = [&](const RylVector3& vecStrip, RylVector3 vecMesh, const RylVector3& vecLastResort) {
            if (m_bMirrored)
                vecMesh.x = -vecMesh.x;
            const RylVector3 vecUnit = NormalizedOr(Lerp(vecStrip, vecMesh * matFrond, m_fNormalBias), {});
            return !vecUnit.IsZero() ? vecUnit : NormalizedOr(vecStrip, vecLastResort);
        };
        vertex.m_vecNormal = Blend(m_bInverted ? -vertex.m_vecNormal : vertex.m_vecNormal, source.Normal, c_vecUnitZ);
        vertex.m_vecBinormal = Blend(vertex.m_vecBinormal, source.Binormal, c_vecUnitY);
        vertex.m_vecTangent = Blend(vertex.m_vecTangent, source.Tangent, c_vecUnitX);
    }

    void MakeLeaf(size_t uiVertex, SSkinVertex& vertex)
    {
        // The leaf shaders need the direction from the anchor to each vertex.
        vertex.m_vecPosition -= m_cSkin.GetAnchor();
        if (vertex.m_vecPosition.IsZero())
            vertex.m_vecPosition.z = m_fLength * c_fAnchorClearance;

        const std::vector<float>& vDistances = m_sLevel.VertexDistances;
        const float fProfile = Profile(EBranch::WindWeight, uiVertex < vDistances.size() ? vDistances[uiVertex] : 0.0f);
        vertex.m_vecWindExtra.x = Clamp(m_fWindWeight * fProfile, -c_fMostLeafWindWeight, c_fMostLeafWindWeight);
        vertex.m_vecBlendUv = {m_cStream.Draw() * c_fLeafWindPhaseRange, m_fFrondPhase};
    }

    void SetRipple(float fAcross, SSkinVertex& vertex) const
    {
        if (!m_sMesh.RippleDirectionIsNormal)
            vertex.m_vecWindExtra.x = m_fRippleDirectionKey;
        vertex.m_vecWindExtra.y =
            std::abs(fAcross - 0.5f) * 2.0f * m_fRipple * Profile(EBranch::WindRippleScale, vertex.m_fWindExtra3);
        if (fAcross < 0.5f)
            vertex.m_fWindExtra3 += c_fFarSideRippleLag;
    }

    const SFrondBuild& m_sBuild;
    const SAssetMesh& m_sMesh;
    const SAssetMeshLod& m_sLevel;
    const SGuides& m_sGuides;
    CSkin& m_cSkin;
    std::span<SSkinVertexExtra> m_extras; // the skin has its vertices before the bender starts
    std::span<SSkinVertexLodBlend> m_lods;
    std::span<const SSpinePoint> m_range;
    RylBoundingBox m_boxMesh; // what is spread over the strip, in the units of the mesh's file
    float m_fMeshScale;
    float m_fLength;
    float m_fLift;
    float m_fRoll; // in degrees
    float m_fNormalBias;
    float m_fRipple;
    float m_fWindWeight;
    float m_fRippleDirectionKey;
    bool m_bMirrored;
    bool m_bInverted;
    bool m_bLiftsBySpine;
    CRandomStream m_cStream;
    float m_fFrondPhase;
};

bool BendMesh(const SFrondBuild& build, const SAssetMeshLod& level, CSkin& skin)
{
    thread_local SGuides guides;
    ComputeGuideLengths(build, guides);
    skin.ResizeVertices(static_cast<uint32_t>(level.Vertices.size()));

    CMeshBender bender(build, level, guides, skin);
    bender.CopyFaces();
    for (size_t i = 0; i < level.Vertices.size(); ++i)
    {
        if (!bender.PlaceVertex(i))
            return false;
    }
    return true;
}
} // namespace

bool BuildMeshFronds(const SFrondBuild& build)
{
    CSpineNode& node = build.m_cNode;
    node.SetFrondMeshId(build.m_nMeshId);
    CSkin& skin = StartSkin(build.m_sPart.m_pFrondMeshSkin, node.GetStartPosition(), build.m_bLeafStyle);
    const float fCoarseness = GetMeshCoarseness(build);
    const bool bMapped = fCoarseness > 1.0f || BendMesh(build, ChooseMeshLevel(*build.m_pMesh, fCoarseness), skin);
    build.m_sPart.m_pFrondSkin->Clear();
    if (!bMapped)
        Printf("<warning> Failed to map mesh to frond for node '%s'.\n", node.GetName());
    return bMapped;
}
