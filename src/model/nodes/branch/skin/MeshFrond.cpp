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

#include <array>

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
constexpr float c_fSameRow = 1e-5f;          // of the mesh's length
constexpr float c_fMostRowSqueeze = 0.7f;    // of the spine's step between two rows, that their ends may draw nearer
constexpr int c_nMostRowSweeps = 64;
constexpr float c_fRowTurnStep = 0.2f; // of the angle between two squeezed rows, that each turns toward the other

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

// Degradation draws every level of detail with the mesh's coarsest level.
bool WearsCoarsestMesh(const SFrondBuild& build)
{
    const SDegradationSettings& degradation = build.m_cNode.GetComputeState();
    return degradation.m_bEnabled && degradation.m_bUseLowestLodMesh;
}

// 1 for the mesh's last level; beyond that there is no frond.
float GetMeshCoarseness(const SFrondBuild& build)
{
    if (WearsCoarsestMesh(build))
        return 1.0f;
    return 1.0f - build.Value(EBranch::LodFrondMeshIndex) * build.LodCurve(EBranch::LodFrondMeshIndex);
}

// A level without vertices falls back on the next finer one. One that keeps its corners and no faces draws nothing
// at its own level of detail, where its frond stands for nothing drawn; worn for the coarsest, the finer level that
// draws something stands in for it, or every level of detail would show nothing of the frond.
const SAssetMeshLod& ChooseMeshLevel(const SAssetMesh& mesh, float fCoarseness, bool bCoarsest)
{
    int nLevel = Clamp(TruncateToInt(2.0f * fCoarseness + 0.5f), 0, c_nMeshLodCount - 1);
    const auto IsPassedOver = [&](const SAssetMeshLod& level) {
        return level.Vertices.empty() || (bCoarsest && level.Indices.empty());
    };
    while (nLevel > 0 && IsPassedOver(mesh.Lods[nLevel]))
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
        FindMeshRows();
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
        if (!(segment.m_fWeight >= 0.0f))
            return false;
        const float fMeshAcross = GetShareOfMesh(source.Position, 0);
        const float fAcross = m_bMirrored ? fMeshAcross : 1.0f - fMeshAcross;
        SSkinVertex& vertex = m_cSkin.Vertices()[uiVertex];
        vertex = Lay(source, fAlong, fAcross);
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
    // The vertex of the mesh at that height and share across, its rows turned to the chords of the spine.
    SSkinVertex Lay(const SAssetMeshVertex& source, float fAlong, float fAcross) const
    {
        const SSpineSegment segment = FindRows(fAlong * m_fLength);
        const float t = segment.m_fWeight;
        const SRowPoint lower = SampleFrondRow(*segment.m_pBefore, fAcross);
        const SRowPoint upper = SampleFrondRow(*segment.m_pAfter, fAcross);
        SSkinVertex vertex = LerpStripVertex(lower.m_sVertex, upper.m_sVertex, t, m_sBuild.m_bLeafStyle);
        vertex.m_vecWind.x = LerpWindWeight(lower.m_sVertex.m_vecWind.x, upper.m_sVertex.m_vecWind.x, t);
        vertex.m_vecWind.z = LerpWindWeight(lower.m_sVertex.m_vecWind.z, upper.m_sVertex.m_vecWind.z, t);

        const RylMatrix3 matFrond = m_bLiftsBySpine ? GetSpineFrame(segment, fAlong) : GetStripFrame(lower, upper);
        vertex.m_vecPosition +=
            matFrond.Row(2) * (source.Position.z * m_fLift * Profile(EBranch::FrondMeshZScale, fAlong));
        BlendFrame(source, matFrond, vertex);
        TurnToChords(segment, fAlong, segment.Interpolate(&SSpinePoint::m_vecPosition), vertex);
        return vertex;
    }

    // The mesh runs straight from one of its rows to the next, where the frond's spine may turn many times: laid
    // square to the spine just where it crosses, the rows of a sparse mesh would lean against one another on the
    // inside of a turn, cross where the mesh is wide against it, and its flat faces would turn away from the normals
    // of their corners. A card that the document keeps (made from the pictures of a branch) lies on its rows (the
    // heights at which it has corners off its middle): each lies square to the chord of the spine from the row before
    // it to the row after it (the foot's from itself, the top's to itself), and between two rows the card turns evenly
    // from the one to the other; its corners then face as its faces do (FaceCorners). Where the spine turns so sharply
    // against the card's width that rows square to it would cross, the rows turn toward one another until their ends
    // keep a share of the spine's step apart. A mesh from a file follows the spine as it lies.
    void FindMeshRows()
    {
        m_vRows.clear();
        if (!m_sMesh.Embedded)
            return;
        std::vector<float> vRows;
        float fMostZ = 0.0f;
        for (const SAssetMeshVertex& source : m_sLevel.Vertices)
        {
            fMostZ = std::max(fMostZ, std::abs(source.Position.z));
            if (std::abs(GetShareOfMesh(source.Position, 0) - 0.5f) > c_fSameRow ||
                std::abs(source.Position.z * m_fLift) > c_fSameRow * m_fLength)
                vRows.push_back(GetShareOfMesh(source.Position, 1));
        }
        std::ranges::sort(vRows);
        const auto vSame = std::ranges::unique(vRows, [](float a, float b) { return b - a <= c_fSameRow; });
        vRows.erase(vSame.begin(), vSame.end());
        if (vRows.size() < 2)
            return;
        // The points of each row that reach farthest from the spine, across the strip and lifted off it, as they lie
        // square to the spine.
        SAssetMeshVertex flat, lifted, sunk;
        lifted.Position.z = fMostZ;
        sunk.Position.z = -fMostZ;
        std::vector<RylVector3> vPoints, vSquare;
        std::vector<std::array<RylVector3, 4>> vReach;
        for (const float fRow : vRows)
        {
            const RylVector3 vecOnSpine = GetSpinePoint(fRow);
            vPoints.push_back(vecOnSpine);
            vSquare.push_back(GetSpineDirection(FindRows(fRow * m_fLength)));
            vReach.push_back(
                {Lay(flat, fRow, 0.0f).m_vecPosition - vecOnSpine, Lay(flat, fRow, 1.0f).m_vecPosition - vecOnSpine,
                 Lay(lifted, fRow, 0.5f).m_vecPosition - vecOnSpine, Lay(sunk, fRow, 0.5f).m_vecPosition - vecOnSpine});
        }
        std::vector<SMeshRow> vMeshRows;
        for (size_t r = 0; r < vRows.size(); ++r)
        {
            const RylVector3 vecChord = vPoints[std::min(r + 1, vPoints.size() - 1)] - vPoints[r > 0 ? r - 1 : 0];
            vMeshRows.push_back({vRows[r], NormalizedOr(vecChord, {})});
        }
        // How much nearer than the spine's step the farthest points of two rows lie, along the step.
        const auto MeasureSqueeze = [&](size_t r) {
            const RylVector3 vecStep = vPoints[r + 1] - vPoints[r];
            const float fStep = vecStep.Length();
            if (!(fStep > 0.0f) || vMeshRows[r].m_vecDirection.IsZero() || vMeshRows[r + 1].m_vecDirection.IsZero())
                return 0.0f;
            const RylMatrix3 matBelow = RotationToward(vSquare[r], vMeshRows[r].m_vecDirection, 1.0f);
            const RylMatrix3 matAbove = RotationToward(vSquare[r + 1], vMeshRows[r + 1].m_vecDirection, 1.0f);
            float fCloser = 0.0f;
            for (size_t k = 0; k < vReach[r].size(); ++k)
                fCloser = std::max(fCloser, -Dot(vReach[r + 1][k] * matAbove - vReach[r][k] * matBelow, vecStep));
            return fCloser / (fStep * fStep);
        };
        for (int nSweep = 0; nSweep < c_nMostRowSweeps; ++nSweep)
        {
            bool bSqueezed = false;
            for (size_t r = 0; r + 1 < vMeshRows.size(); ++r)
            {
                const float fReach =
                    std::max({vReach[r][0].Length(), vReach[r][1].Length(), vReach[r][2].Length(),
                              vReach[r + 1][0].Length(), vReach[r + 1][1].Length(), vReach[r + 1][2].Length()});
                const float fMost =
                    fReach > 0.0f ? RadToDeg((1.0f - c_fMostRowSqueeze) * Distance(vPoints[r + 1], vPoints[r]) / fReach)
                                  : 180.0f;
                if (!(AngleBetweenVectors(vMeshRows[r].m_vecDirection, vMeshRows[r + 1].m_vecDirection) >
                      fMost + c_fLeastFrameTurn) &&
                    !(MeasureSqueeze(r) > c_fMostRowSqueeze))
                    continue;
                bSqueezed = true;
                RylVector3& vecBelow = vMeshRows[r].m_vecDirection;
                RylVector3& vecAbove = vMeshRows[r + 1].m_vecDirection;
                const RylVector3 vecFrom = vecBelow;
                vecBelow = NormalizedOr(vecBelow * RotationToward(vecBelow, vecAbove, c_fRowTurnStep), vecBelow);
                vecAbove = NormalizedOr(vecAbove * RotationToward(vecAbove, vecFrom, c_fRowTurnStep), vecAbove);
            }
            if (!bSqueezed)
                break;
        }
        m_vRows = std::move(vMeshRows);
    }

    RylVector3 GetSpinePoint(float fAlong) const
    {
        return FindRows(fAlong * m_fLength).Interpolate(&SSpinePoint::m_vecPosition);
    }

    // Where the mesh's rows about that height lead the spine's direction.
    RylVector3 GetRowDirection(float fAlong) const
    {
        const auto it = std::ranges::lower_bound(m_vRows, fAlong - c_fSameRow, {}, &SMeshRow::m_fAlong);
        if (it == m_vRows.end())
            return m_vRows.empty() ? RylVector3{} : m_vRows.back().m_vecDirection;
        if (it == m_vRows.begin() || it->m_fAlong - fAlong <= c_fSameRow)
            return it->m_vecDirection;
        const SMeshRow& below = *(it - 1);
        const float t = Clamp01(DivideOrZero(fAlong - below.m_fAlong, it->m_fAlong - below.m_fAlong));
        return NormalizedOr(Lerp(below.m_vecDirection, it->m_vecDirection, t), {});
    }

    void TurnToChords(const SSpineSegment& segment, float fAlong, const RylVector3& vecOnSpine,
                      SSkinVertex& vertex) const
    {
        const RylVector3 vecTo = GetRowDirection(fAlong);
        const RylVector3 vecFrom = GetSpineDirection(segment);
        if (vecTo.IsZero() || vecFrom.IsZero())
            return;
        const RylMatrix3 matTurn = RotationToward(vecFrom, vecTo, 1.0f);
        vertex.m_vecPosition = vecOnSpine + (vertex.m_vecPosition - vecOnSpine) * matTurn;
        vertex.m_vecNormal = vertex.m_vecNormal * matTurn;
        vertex.m_vecBinormal = vertex.m_vecBinormal * matTurn;
        vertex.m_vecTangent = vertex.m_vecTangent * matTurn;
    }

    // To which the strip's rows lie square.
    static RylVector3 GetSpineDirection(const SSpineSegment& segment)
    {
        return NormalizedOr(
            Lerp(segment.m_pBefore->m_matFrame.Row(2), segment.m_pAfter->m_matFrame.Row(2), Clamp01(segment.m_fWeight)),
            {});
    }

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

    // The rows on either side of a distance from the frond's start. At the very start they are the first two: the
    // strip's frame there is square to the frond's first stretch, not to the chord to its far end, which a frond that
    // curls turns far away from the spine at its foot.
    SSpineSegment FindRows(float fDistance) const
    {
        const std::vector<float>& vReach = m_sGuides.m_vReach;
        const auto nFound = std::lower_bound(vReach.begin(), vReach.end() - 1, fDistance) - vReach.begin();
        const auto nAfter = std::max<std::ptrdiff_t>(nFound, m_range.size() > 1 ? 1 : 0);
        SSpineSegment segment;
        segment.m_pBefore = nAfter > 0 ? &m_range[nAfter - 1] : &m_range.front();
        segment.m_pAfter = &m_range[nAfter];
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
    struct SMeshRow
    {
        float m_fAlong;            // a share of the mesh's length
        RylVector3 m_vecDirection; // to which the row lies square
    };
    std::vector<SMeshRow> m_vRows;
};

// A card lies flat between its corners, which a frond bends along its spine: each corner faces as the faces about it
// do, so that none of them turns away from the normals of its corners by more than half the bend between it and the
// next. The tangent and the binormal stay as near as they were, square to the new normal.
void FaceCorners(CSkin& skin)
{
    const std::span<SSkinVertex> vertices = skin.Vertices();
    std::vector<RylVector3> vFacing(vertices.size());
    const auto indices = skin.Indices();
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
    {
        const RylVector3& a = vertices[indices[i]].m_vecPosition;
        const RylVector3 vecFace =
            Cross(vertices[indices[i + 1]].m_vecPosition - a, vertices[indices[i + 2]].m_vecPosition - a);
        for (size_t k = i; k < i + 3; ++k)
        {
            // Each face counts on its corner's side, whichever way round its corners run.
            const RylVector3& vecNormal = vertices[indices[k]].m_vecNormal;
            vFacing[indices[k]] += Dot(vecFace, vecNormal) < 0.0f ? -vecFace : vecFace;
        }
    }
    for (size_t i = 0; i < vertices.size(); ++i)
    {
        SSkinVertex& vertex = vertices[i];
        const RylVector3 vecNormal = NormalizedOr(vFacing[i], {});
        if (vecNormal.IsZero())
            continue;
        vertex.m_vecNormal = vecNormal;
        vertex.m_vecTangent =
            NormalizedOr(vertex.m_vecTangent - vecNormal * Dot(vertex.m_vecTangent, vecNormal), vertex.m_vecTangent);
        const RylVector3 vecSquare = Cross(vecNormal, vertex.m_vecTangent);
        vertex.m_vecBinormal = Dot(vecSquare, vertex.m_vecBinormal) < 0.0f ? -vecSquare : vecSquare;
    }
}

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
    if (build.m_pMesh->Embedded)
        FaceCorners(skin);
    return true;
}
} // namespace

bool BuildMeshFronds(const SFrondBuild& build)
{
    CSpineNode& node = build.m_cNode;
    node.SetFrondMeshId(build.m_nMeshId);
    CSkin& skin = StartSkin(build.m_sPart.m_pFrondMeshSkin, node.GetStartPosition(), build.m_bLeafStyle);
    const float fCoarseness = GetMeshCoarseness(build);
    const bool bMapped = fCoarseness > 1.0f ||
                         BendMesh(build, ChooseMeshLevel(*build.m_pMesh, fCoarseness, WearsCoarsestMesh(build)), skin);
    build.m_sPart.m_pFrondSkin->Clear();
    if (!bMapped)
        Printf("<warning> Failed to map mesh to frond for node '%s'.\n", node.GetName());
    return bMapped;
}
