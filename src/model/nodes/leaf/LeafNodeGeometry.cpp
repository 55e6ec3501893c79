// What cards and meshes have in common: which levels of detail keep a leaf, and how one level morphs into the next.
#include "framework/app/Messages.h"
#include "framework/properties/EditChoices.h"
#include "geometry/Skin.h"
#include "model/TreeModel.h"
#include "model/graph/Generator.h"
#include "model/graph/NodeGeometryTypes.h"
#include "model/nodes/leaf/LeafNode.h"
#include "model/nodes/shared/CurveProperty.h"

#include <algorithm>

void CLeafNode::BuildGeometry()
{
    // A weld depends on the leaf's size and the parent's skin, and both can change without a new placement.
    if (!m_bJustPlaced && DependsOnParentGeometry())
        Compute();
    m_bJustPlaced = false;
    m_bHasSkin = false;

    const SDegradationSettings& state = GetComputeState();
    if (!m_bValidPosition ||
        (state.m_bInteractiveEditing && state.m_bInteractiveEnabled && !state.m_bInteractiveAllowSkinCompute))
        return;

    CTreeModel& model = *GetTreeModel();
    if (std::ssize(m_vLods) != model.GetComputedLodCount())
        m_vLods.Reset(model.GetComputedLodCount());
    if (IsCard())
        BuildCardLods();
    else
        BuildMeshLods();

    for (const SLeafLod& lod : m_vLods)
    {
        if (!lod.m_pSkin)
            continue;
        lod.m_pSkin->SetAnchor(m_vecPosition, /*bRelative=*/!m_bCameraFacing);
        lod.m_pSkin->ApplyStoredAmbientOcclusion(/*bResetWhenAbsent=*/false, /*bClearPending=*/true);
    }
    WriteLodPositions();
    for (const SLeafLod& lod : m_vLods)
        m_bHasSkin |= lod.m_pSkin && model.m_cComputeBudget.KeepWithinReach(*lod.m_pSkin);
    UpdateExtents();
}

// Gives the skin to fill; a level that drops the leaf has none.
CSkin* CLeafNode::PrepareLod(SLeafLod& lod, bool bRemoved)
{
    lod.m_bRemoved = bRemoved;
    if (bRemoved)
        lod.m_pSkin.reset();
    else if (!lod.m_pSkin)
        lod.m_pSkin = std::make_unique<CSkin>();
    return lod.m_pSkin.get();
}

// Leaves the target its own stored occlusion.
void CLeafNode::CopyLod(const CSkin& source, CSkin& target)
{
    target.AssignVertices(source);
    SetFaces(target, source.Indices(), source.QuadIndices());
}

bool CLeafNode::IsMirrored() const
{
    const COffsetProperty& flip = Edit(ELeaf::Flip);
    return flip.GetBool() && (flip.GetOffsetInt() == EditChoice::c_nTrue || m_uiSeedId % 2 == 0);
}

// The parent's wind, and the random values that keep leaves and their vertices from swaying in step.
void CLeafNode::WriteSharedVertexData(CSkin& skin) const
{
    constexpr float c_fRandomRange = 100.0f;
    const SNodeWindData wind = GetWindDataAtPercent(m_fAbsoluteStartPercent, m_uiSeedId);
    CRandomStream stream(FloatToSeed(Value(ELeaf::CardOffsetB) * 2147483648.0));
    const float fLeafRandom = stream.Draw() * c_fRandomRange;

    for (SSkinVertex& vertex : skin.Vertices())
    {
        vertex.m_vecWind = {wind.m_afValues[0], wind.m_afValues[1], wind.m_afValues[2], wind.m_afValues[3]};
        vertex.m_vecBlendUv = {stream.Draw() * c_fRandomRange, fLeafRandom};
        vertex.m_fBlendWeight = 1.0f;
    }
}

// ---- Which levels keep the leaf ----

void CLeafNode::BuildLodBasis(CGenerator& generator)
{
    generator.SetLodBasis(MeasureSizes(CurveOf(generator.GetKindProperties(), ELeaf::Size)));
}

// 1 for the smallest leaf that the generator can make, 0 for the largest.
float CLeafNode::GetSmallness() const
{
    const std::optional<SLodBasis>& basis = m_pGenerator->GetLodBasis();
    if (!basis)
        Printf("<error>[INTERNAL ERROR - %s]Failed to find LOD basis data for generator '%s'.\n", GetName(),
               m_pGenerator->GetName());
    if (!basis || basis->m_fLargestLeaf == basis->m_fSmallestLeaf)
        return 1.0f;
    return 1.0f - (Value(ELeaf::Size) - basis->m_fSmallestLeaf) / (basis->m_fLargestLeaf - basis->m_fSmallestLeaf);
}

// 0 at full detail, 1 at the last of several levels.
float CLeafNode::GetLodFraction(size_t uiLod) const
{
    return m_vLods.size() > 1 ? static_cast<float>(uiLod) / static_cast<float>(m_vLods.size() - 1) : 0.0f;
}

bool CLeafNode::IsRemovedAtLod(float t) const
{
    const int nOverride = Edit(ELeaf::KeepOverride).GetOffsetInt();
    if (nOverride == EditChoice::c_nTrue)
        return false;
    if (nOverride == EditChoice::c_nFalse && t == 1.0f)
        return true;

    // The rank wraps round, so that fuzziness shuffles the leaves without changing how many go.
    const float fByPosition = 1.0f - Value(ELeaf::PositionInfluence);
    const float fScore =
        Value(ELeaf::Fuzziness) + fByPosition + (GetSmallness() - fByPosition) * Value(ELeaf::SizeInfluence);
    const float fRank = Clamp01(fScore - std::floor(fScore));

    const COffsetProperty& keep = Edit(ELeaf::Keep);
    const float fKept = Lerp(keep.GetFloat(), 1.0f, keep.EvaluateCurve(t));
    return Clamp01(keep.EvaluateCurve(fRank)) < 1.0f - fKept;
}

// ---- Morphing between levels ----

void CLeafNode::WriteLodPositions()
{
    const CSkin* pFull = FindSkin(0);
    const bool bHasFullDetail = pFull && pFull->GetVertexCount() > 0;
    const RylVector3 vecCentroid = bHasFullDetail && m_vLods.size() > 1 ? GetMeanPosition(*pFull) : RylVector3();
    const bool bAlwaysPresent = std::ranges::none_of(m_vLods, &SLeafLod::m_bRemoved);

    for (size_t i = 0; i < m_vLods.size(); ++i)
    {
        CSkin* pSkin = m_vLods[i].m_pSkin.get();
        const bool bLast = i + 1 == m_vLods.size();
        if (!pSkin)
            continue;

        if (!bHasFullDetail || (!bLast && m_vLods[i + 1].m_bRemoved))
        {
            ComputeCollapsePositions(vecCentroid, *pSkin);
        }
        else if (bAlwaysPresent)
        {
            ApplyLodGrowth(vecCentroid, *pSkin, GetLodFraction(i), bLast ? 1.0f : GetLodFraction(i + 1));
        }
        else
        {
            pSkin->ClearLodBlends();
        }
    }
}

// Relative to the anchor. The skin must have vertices.
RylVector3 CLeafNode::GetMeanPosition(const CSkin& skin)
{
    RylVector3 vecSum;
    for (const SSkinVertex& vertex : skin.Vertices())
        vecSum += vertex.m_vecPosition;
    return vecSum / static_cast<float>(skin.GetVertexCount());
}

// The leaf shrinks onto the line from its anchor through its centroid, and along that line towards one point.
void CLeafNode::ComputeCollapsePositions(const RylVector3& vecCentroid, CSkin& skin) const
{
    const RylVector3 vecPoint = m_bCameraFacing ? RylVector3() : vecCentroid * (2.0f * Value(ELeaf::CollapsePoint));
    const float fLineShare = m_bCameraFacing ? 0.0f : Value(ELeaf::CollapseLine);
    const RylVector3 vecLine = vecCentroid.LengthSquared() > 0.0f ? vecCentroid : c_vecUnitY;

    const std::span<SSkinVertexLodBlend> records = skin.LodBlends();
    for (uint32_t i = 0; i < skin.GetVertexCount(); ++i)
    {
        const RylVector3& vecPosition = skin.Vertices()[i].m_vecPosition;
        const RylVector3 vecOnLine = vecLine * (Dot(vecPosition, vecLine) / vecLine.LengthSquared());
        records[i].m_vecLodPosition = Lerp(vecPoint, vecOnLine, fLineShare);
    }
}

// The leaves that stay to the last level grow, to fill in for those that go.
void CLeafNode::ApplyLodGrowth(const RylVector3& vecCentroid, CSkin& skin, float fStart, float fEnd) const
{
    RylVector3 vecShares(1.0f, 1.0f, 1.0f);
    RylVector3 vecPoint;
    if (!m_bCameraFacing)
    {
        vecShares = {Value(ELeaf::GrowScaleX), Value(ELeaf::GrowScaleY), Value(ELeaf::GrowScaleZ)};
        vecPoint = vecCentroid * (2.0f * Value(ELeaf::GrowPoint));
    }

    const RylVector3 vecGain = vecShares * GetLodGain();
    const std::span<SSkinVertexLodBlend> records = skin.LodBlends();
    for (uint32_t i = 0; i < skin.GetVertexCount(); ++i)
    {
        RylVector3& vecPosition = skin.Vertices()[i].m_vecPosition;
        const RylVector3 vecDelta = ComponentProduct(vecGain, vecPosition - vecPoint);
        records[i].m_vecLodPosition = vecPosition + vecDelta * fEnd;
        vecPosition += vecDelta * fStart;
    }
}

// ---- Finished geometry ----

bool CLeafNode::GetMeshAssetGeometry(EGeometryKind eKind, int nLod, SMeshAssetPiece& piece) const
{
    const CSkin* pSkin = FindSkin(nLod);
    if (!pSkin || eKind != GetGeometryKind() || !IsEffectivelyValid())
        return false;

    CSkin placed = *pSkin;
    placed.SetAnchor(m_vecPosition, /*bRelative=*/true);
    if (!IsCard())
        placed.OrientTrianglesToNormals();
    placed.CopyGeometry(piece.m_vVertices, piece.m_vIndices);
    piece.m_nMaterialId = GetMaterial();
    return !piece.m_vVertices.empty();
}
