// Brings a branch up to date: Compute places it and grows its spine, BuildGeometry builds every level of detail on that
// spine. Both run on a worker and write only to the node.
#include "framework/math/RandomTable.h"
#include "framework/properties/EditChoices.h"
#include "model/TreeModel.h"
#include "model/graph/Generator.h"
#include "model/nodes/branch/SpineGrower.h"
#include "model/nodes/branch/SpineNode.h"
#include "model/nodes/branch/skin/BranchBuilders.h"
#include "model/nodes/branch/skin/Cap.h"

#include <bit>
#include <cmath>
#include <optional>

namespace
{
bool IsWeldingDegraded(const SDegradationSettings& state)
{
    return (state.m_bEnabled && !state.m_bAllowWelding) ||
           (state.m_bInteractiveEditing && state.m_bInteractiveEnabled && !state.m_bInteractiveAllowWelding);
}

bool IsSkinningDegraded(const SDegradationSettings& state)
{
    return state.m_bInteractiveEditing && state.m_bInteractiveEnabled && !state.m_bInteractiveAllowSkinCompute &&
           !state.m_bFullRecompute;
}

// The node's own edit of "Keep override" has the last word.
bool OverrideCulling(bool bCulled, int nKeepEdit, int nLod)
{
    if (nKeepEdit == EditChoice::c_nTrue)
        return false;
    return bCulled || (nKeepEdit == EditChoice::c_nFalse && nLod > 0);
}

void DeleteBranchSkin(SSpinePart& part)
{
    part.m_pBranchSkin.reset();
    part.m_pCap.reset();
}

void DeleteFrondSkins(SSpinePart& part)
{
    part.m_pFrondSkin.reset();
    part.m_pFrondMeshSkin.reset();
}

// The size of the fronds at one level of detail and at the next.
struct SFrondScale
{
    void Apply(SSkinVertex& vertex, SSkinVertexLodBlend& lod, const RylVector3& vecPivot) const
    {
        vertex.m_vecPosition = vecPivot + (vertex.m_vecPosition - vecPivot) * m_fOwn;
        lod.m_vecLodPosition = vecPivot + (lod.m_vecLodPosition - vecPivot) * m_fNext;
    }

    float m_fOwn = 1.0f;
    float m_fNext = 1.0f;
};

// The frond builder leaves each vertex's pivot where its occlusion will go.
RylVector3 GetPivot(const CSkin& skin, uint32_t uiVertex)
{
    const RylVector4 vecSlots = skin.GetExtra(uiVertex).m_vecOcclusion;
    return {vecSlots.x, vecSlots.y, vecSlots.z};
}

// Strips that stand in for leaves also become relative to their anchor here. The level-of-detail records are taken
// before any vertex moves: a skin that had dropped them makes them again from the positions as they are then.
void ScaleFrondStrips(CSkin& skin, const SFrondScale& scale, bool bLeafStyle)
{
    const RylVector3 vecAnchor = bLeafStyle ? skin.GetAnchor() : RylVector3();
    const std::span<SSkinVertexLodBlend> lods = skin.LodBlends();
    const std::span<SSkinVertex> vertices = skin.Vertices();
    for (uint32_t i = 0; i < skin.GetVertexCount(); ++i)
    {
        vertices[i].m_vecPosition -= vecAnchor;
        lods[i].m_vecLodPosition -= vecAnchor;
        scale.Apply(vertices[i], lods[i], GetPivot(skin, i) - vecAnchor);
    }
}

void ScaleMeshFronds(CSkin& skin, const SFrondScale& scale, bool bLeafStyle)
{
    const std::span<SSkinVertexLodBlend> lods = skin.LodBlends();
    const std::span<SSkinVertex> vertices = skin.Vertices();
    for (uint32_t i = 0; i < skin.GetVertexCount(); ++i)
        scale.Apply(vertices[i], lods[i], bLeafStyle ? RylVector3() : GetPivot(skin, i));
}

// Fowler-Noll-Vo, over whole words.
struct SHash
{
    void Add(float f) { m_uiValue = (m_uiValue ^ std::bit_cast<uint32_t>(f)) * 0x100000001B3; }
    void Add(std::span<const float> values)
    {
        for (const float f : values)
            Add(f);
    }

    uint64_t m_uiValue = 0xCBF29CE484222325;
};
} // namespace

// ---- The spine ----

void CSpineNode::Compute()
{
    m_bHasSkin = false;
    m_fTotalLength = 0.0f;
    m_sShape = {};
    m_sGrowth = {};
    for (GrownSpine& vSpine : m_avSpinePoints)
        vSpine.clear();

    const bool bGrown = ComputeStartPosition(&m_sWeldAnchor, &m_matStartInverse) && !m_bPruned && HasStartedToGrow() &&
                        (IsHandDrawn() ? BuildHandDrawnSpine() : CSpineGrower(*this).GrowSpine());
    if (!bGrown)
        ResetGeometry();
    m_sGrownShape = m_sShape;
    AllocateParts();
    SetExtents(m_boxGeometry);
}

bool CSpineNode::HasStartedToGrow()
{
    if (!m_sGrowth.m_bAnimated)
        return true;
    const int64_t nFrame = GetTreeModel()->m_sTimelineData.m_uiTimelineFrame;
    const bool bStarted = nFrame >= m_nGrowthStartFrame || Edit(EBranch::GrowthStartSize).GetFloat() > 0.0f;
    m_pGenerator->UpdateClosestNode(this, bStarted ? GetGrowthLengthRatio() : 0.0f);
    return bStarted;
}

void CSpineNode::ResetGeometry()
{
    for (GrownSpine& vSpine : m_avSpinePoints)
        vSpine.clear();
    m_vLods.clear();
    m_sShape = {};
    m_boxGeometry = {};
    m_bValidPosition = false;
    m_nBranchMaterial = m_nCapMaterial = m_nFrondMaterial = c_nNoMaterialId; // a branch that is not there uses none
    m_nFrondMeshId = 0;
    m_nWindLevel = 0;
}

float CSpineNode::ComputeLength() const
{
    const float fAbsolute = std::abs(Edit(EBranch::Length).GetFloat());
    const CNode* pParent = GetParentNode();
    if (!pParent || GetChoiceAs<EMeasureStyle>(EBranch::LengthStyle) != EMeasureStyle::Relative)
        return fAbsolute;

    const float fParentScalar = pParent->GetSizeScalar();
    const float fScaled = std::max(0.0f, pParent->GetLength() * std::abs(Edit(EBranch::LengthPercent).GetFloat()));
    const float fLength = fParentScalar != 0.0f ? fScaled / fParentScalar : 0.0f;
    return Edit(EBranch::LimitLength).GetBool() ? std::min(fLength, fAbsolute) : fLength;
}

void CSpineNode::UpdateWeldState()
{
    m_sShape.m_fWeldDistance = 0.0f;
    m_sShape.m_bWelded = Edit(EBranch::WeldEnabled).GetBool() && Edit(EBranch::HasBranch).GetBool() &&
                         !IsWeldingDegraded(GetComputeState());
    if (!m_sShape.m_bWelded)
        return;

    const float fParentRadius = std::max(GetParentBaseRadius(), 0.0f);
    if (GetChoiceAs<EWeldStyle>(EBranch::WeldStyle) == EWeldStyle::Classic)
    {
        m_sShape.m_fWeldDistance =
            Edit(EBranch::WeldDistance).GetFloat() * GetSizeScalar() + fParentRadius / c_fChildRadiusShare;
        m_sShape.m_bWelded = m_sShape.m_fSpineLength >= m_sShape.m_fWeldDistance;
        return;
    }

    // A branch that leaves at a slant stays longer inside its parent.
    const float fSlant = std::abs(Edit(EBranch::StartAngle).GetFloat() - 0.5f) * 2.0f;
    m_sShape.m_fWeldDistance =
        Edit(EBranch::WeldRatio).GetFloat() * fParentRadius * 2.0f * (1.5f * fSlant * fSlant + 1.0f);
}

// ---- The geometry ----

void CSpineNode::BuildGeometry()
{
    m_bHasSkin = false;
    if (m_avSpinePoints[c_nMainPart].empty() || m_bPruned)
        return;

    // A new spine has its children placed anew in any case; new skins only when they move what the children sit on.
    const bool bChildrenPlaced = !NeedsChildren() && !GetChildren().empty();
    const size_t uiHashBefore = bChildrenPlaced ? HashPlacementData() : 0;

    RefreshMaterials();
    BuildAllCrossSections();
    if (!IsSkinningDegraded(GetComputeState()))
    {
        CullLods();
        BuildSkins();
        SinkSkins();
        DropSkinsOutOfReach();
    }
    SetExtents(m_boxGeometry);

    for (const auto& pPart : GetParts(m_vLods.front()))
        pPart->m_cRayIndex.Build(m_pGenerator->m_bHasDescendants ? pPart->m_pBranchSkin.get() : nullptr);
    if (bChildrenPlaced && (HashPlacementData() != uiHashBefore || HasMaskedChildren()))
        SetChildrenDirty();
}

void CSpineNode::RefreshMaterials()
{
    const auto Resolve = [&](EBranch eRecord) {
        const int nId = Edit(eRecord).GetChoice();
        const CNode* pParent = GetParentNode();
        return nId == 0 && pParent ? pParent->GetMaterialId(static_cast<int>(eRecord)) : nId;
    };
    m_nBranchMaterial = Resolve(EBranch::BranchMaterial);
    m_nCapMaterial = Resolve(EBranch::CapMaterial);
    m_nFrondMaterial = Resolve(EBranch::FrondMaterial);
}

// Parts that exist are kept: their skins are reused, and may hold occlusion that was read from a document.
void CSpineNode::AllocateParts()
{
    for (SSpineLod& lod : m_vLods)
    {
        for (int nPart = 0; nPart < c_nMaxParts; ++nPart)
        {
            std::unique_ptr<SSpinePart>& pPart = lod.m_apParts[nPart];
            if (nPart >= m_sShape.GetPartCount())
                pPart.reset();
            else if (!pPart)
                pPart = std::make_unique<SSpinePart>();
        }
    }
}

SLodStep CSpineNode::MakeLodStep(int nLod) const
{
    const int nLast = static_cast<int>(m_vLods.size()) - 1;
    const int nNext = std::min(nLod + 1, nLast);
    const auto fSteps = static_cast<float>(std::max(nLast, 1));
    const SSpineLod& next = m_vLods[nNext];
    const bool bAnyCullsFronds = std::ranges::any_of(m_vLods, &SSpineLod::m_bFrondsCulled);
    return {.m_nLod = nLod,
            .m_fFraction = static_cast<float>(nLod) / fSteps,
            .m_fNextFraction = bAnyCullsFronds ? -1.0f : static_cast<float>(nNext) / fSteps,
            .m_bNextCullsBranch = nLod < nLast && next.m_bBranchCulled,
            .m_bNextCullsFronds = nLod < nLast && next.m_bFrondsCulled,
            .m_nNextFrondCount = next.Part(c_nMainPart).m_nFrondCount};
}

void CSpineNode::BuildAllCrossSections()
{
    const int nLodCount = std::max(GetTreeModel()->GetComputedLodCount(), 1);
    if (std::ssize(m_vLods) != nLodCount)
    {
        m_vLods.clear();
        m_vLods.resize(nLodCount);
    }

    // False when some level had no room for the fork.
    const auto Build = [&](bool bForked) {
        m_sShape = m_sGrownShape;
        m_sShape.m_bForked = bForked;
        AllocateParts();
        UpdateWeldState();
        for (int nLod = 0; nLod < nLodCount && m_sShape.m_bForked == bForked; ++nLod)
            BuildCrossSections(*this, m_vLods[nLod], MakeLodStep(nLod));
        return m_sShape.m_bForked == bForked;
    };
    if (!m_sGrownShape.m_bForked || !Build(true))
        Build(false);

    const SSpineLod& full = m_vLods.front();
    m_fTotalLength = full.Part(c_nMainPart).m_fLength;
    if (m_sShape.m_bForked)
        m_fTotalLength += std::max(full.Part(c_nLeftArm).m_fLength, full.Part(c_nRightArm).m_fLength);
}

// A level drops what is small beside the largest that the generator can make.
float CSpineNode::ComputeCulledLength() const
{
    const SSpineBreak& mainBreak = m_sShape.m_asBreaks[c_nMainPart];
    return (IsHandDrawn() ? m_fTotalLength : ComputeLength()) * (mainBreak.m_bBroken ? mainBreak.m_fSpot : 1.0f);
}

void CSpineNode::CullLods()
{
    const float fLength = ComputeCulledLength();
    const float fVolume = Square(Edit(EBranch::Radius).GetFloat()) * fLength;
    const float fArea = MeasureFrondArea(Edit(EBranch::FrondWidth).GetFloat(), fLength);

    const std::optional<SLodBasis>& basis = m_pGenerator->GetLodBasis();
    const COffsetProperty& volumeThreshold = Edit(EBranch::LodBranchVolumeThreshold);
    const COffsetProperty& areaThreshold = Edit(EBranch::LodFrondAreaThreshold);
    const COffsetProperty& keep = Edit(EBranch::LodKeepOverride);
    std::optional<float> fShareDraw;

    for (int nLod = 0; nLod < std::ssize(m_vLods); ++nLod)
    {
        const float fFraction = MakeLodStep(nLod).m_fFraction;
        const float fVolumeShare = 1.0f - volumeThreshold.EvaluateCurve(fFraction);
        const float fAreaShare = 1.0f - std::max(areaThreshold.EvaluateCurve(fFraction), 0.0f);
        const bool bThin = basis && fVolumeShare * basis->m_fBranchVolume >= volumeThreshold.GetFloat() * fVolume;
        bool bSmall = basis && fAreaShare * basis->m_fFrondArea >= areaThreshold.GetFloat() * fArea;

        // A part draws one mesh frond whatever its count: where a level asks for less than one, that share of the
        // nodes draws it, the same nodes at every level that asks for as little or less.
        const float fFronds = static_cast<float>(Edit(EBranch::FrondCount).GetInt()) *
                              Edit(EBranch::LodFrondCount).EvaluateCurve(fFraction);
        if (fFronds < 1.0f && !bSmall && Edit(EBranch::FrondMaterial).GetInheritedChoice() != 0)
        {
            if (!fShareDraw)
                fShareDraw = DrawFrondShare();
            bSmall = *fShareDraw >= fFronds;
        }

        SSpineLod& lod = m_vLods[nLod];
        lod.m_bBranchCulled = OverrideCulling(bThin, keep.GetOffsetInt(), nLod) || m_sShape.m_fBaseRadius == 0.0f;
        lod.m_bFrondsCulled = OverrideCulling(bSmall && !keep.GetBool(), keep.GetOffsetInt(), nLod);
        for (const auto& pPart : GetParts(lod))
            pPart->m_nFrondCount = std::max(TruncateToInt(fFronds), 1);
    }
}

float CSpineNode::DrawFrondShare(uint32_t uiLodSeed, uint32_t uiParentPathId, uint32_t uiSeedId)
{
    // The siblings on one parent step by the golden ratio from a start that the parent draws: whatever the share,
    // each parent keeps about that share of them, and of any run of them by number. The start lies half the table
    // away from the draws of the node's values on the same seed.
    constexpr double c_dGoldenStep = 0.6180339887498949;
    CRandomStream stream(uiLodSeed * uiParentPathId);
    stream.Skip(c_uiRandomTableSize / 2);
    const double dDraw = double(stream.Draw()) + c_dGoldenStep * double(uiSeedId);
    return static_cast<float>(dDraw - std::floor(dDraw));
}

float CSpineNode::DrawFrondShare() const
{
    const RylProperty* pSeed = m_pGenerator ? m_pGenerator->FindProperty(c_szLodSeed) : nullptr;
    const CNode* pParent = GetParentNode();
    return DrawFrondShare(pSeed ? static_cast<uint32_t>(pSeed->GetInt()) : 0u, pParent ? pParent->GetSeedPathId() : 0u,
                          GetSeedId());
}

void CSpineNode::BuildSkins()
{
    const bool bBranch = Edit(EBranch::HasBranch).GetBool();
    bool bFronds = Edit(EBranch::HasFrond).GetBool();
    m_nFrondMeshId = 0;

    for (int nLod = 0; nLod < std::ssize(m_vLods); ++nLod)
    {
        SSpineLod& lod = m_vLods[nLod];
        const SLodStep step = MakeLodStep(nLod);
        const bool bBuildsBranch = bBranch && !lod.m_bBranchCulled;
        const bool bBuildsFronds = bFronds && !lod.m_bFrondsCulled;
        lod.m_bBlendsIntoParent = false;
        lod.m_fFrondWidth = 0.0f;
        for (const auto& pPart : GetParts(lod))
        {
            if (!bBuildsBranch)
                DeleteBranchSkin(*pPart);
            if (!bBuildsFronds)
                DeleteFrondSkins(*pPart);
        }

        if (bBuildsBranch)
            BuildBranchSkin(*this, lod, step);
        if (bBuildsFronds && !BuildLodFronds(lod, step))
        {
            ClearFronds();
            bFronds = false;
        }
    }

    for (int nLod = 0; nLod < std::ssize(m_vLods); ++nLod)
        FinishBranchSkins(nLod);
}

void CSpineNode::ClearFronds()
{
    m_nFrondMeshId = 0;
    for (SSpineLod& lod : m_vLods)
    {
        lod.m_fFrondWidth = 0.0f;
        for (const auto& pPart : GetParts(lod))
            DeleteFrondSkins(*pPart);
    }
}

// False when the fronds' mesh does not fit them.
bool CSpineNode::BuildLodFronds(SSpineLod& lod, const SLodStep& step)
{
    // Fronds grow to make up for those that a level leaves out, unless some level has none at all.
    SFrondScale scale;
    if (step.m_fNextFraction >= 0.0f)
    {
        const float fScalar = Edit(EBranch::LodFrondSizeScalar).GetFloat();
        scale = {Lerp(1.0f, fScalar, step.m_fFraction), Lerp(1.0f, fScalar, step.m_fNextFraction)};
    }

    const bool bLeafStyle = Edit(EBranch::LeafStyleFronds).GetBool();
    for (int nPart = 0; nPart < m_sShape.GetPartCount(); ++nPart)
    {
        if (!BuildFronds(*this, lod, step, nPart))
            return false;
        const SSpinePart& part = lod.Part(nPart);
        if (part.m_pFrondSkin)
            ScaleFrondStrips(*part.m_pFrondSkin, scale, bLeafStyle);
        if (part.m_pFrondMeshSkin)
            ScaleMeshFronds(*part.m_pFrondMeshSkin, scale, bLeafStyle);
        for (CSkin* pSkin : {part.m_pFrondSkin.get(), part.m_pFrondMeshSkin.get()})
        {
            if (pSkin)
                pSkin->ApplyStoredAmbientOcclusion(/*bResetWhenAbsent=*/true, /*bClearPending=*/true);
        }
    }
    return true;
}

// What the next level drops shrinks away towards it.
void CSpineNode::FinishBranchSkins(int nLod)
{
    const SSpineLod* pNext = FindLod(nLod + 1);
    for (int nPart = 0; nPart < m_sShape.GetPartCount(); ++nPart)
    {
        SSpinePart& part = m_vLods[nLod].Part(nPart);
        if (!part.m_pBranchSkin)
            continue;
        if (part.m_pCap)
            part.m_pCap->SetLodPositions(*part.m_pBranchSkin, pNext && !pNext->Part(nPart).m_pCap,
                                         pNext && pNext->m_bBranchCulled);
        part.m_pBranchSkin->ApplyStoredAmbientOcclusion(/*bResetWhenAbsent=*/true, /*bClearPending=*/true);
    }
}

template <typename TVisit>
void CSpineNode::ForEachSkin(TVisit&& Visit) const
{
    for (const SSpineLod& lod : m_vLods)
    {
        for (const auto& pPart : GetParts(lod))
        {
            for (CSkin* pSkin : pPart->GetSkins())
            {
                if (pSkin)
                    Visit(*pSkin);
            }
        }
    }
}

void CSpineNode::SinkSkins()
{
    const RylVector3 vecSink = GetSinkOffset();
    if (vecSink.IsZero())
        return;

    ForEachSkin([&](CSkin& skin) { skin.MoveOrigin(vecSink); });
    if (m_boxGeometry.IsValid())
        m_boxGeometry = {m_boxGeometry.m_vecMin - vecSink, m_boxGeometry.m_vecMax - vecSink};
}

// Sizes at the ends of their ranges can stretch a skin beyond what a float holds; it is left empty, and the geometry's
// box keeps to the skins that remain.
void CSpineNode::DropSkinsOutOfReach()
{
    CComputeBudget& budget = GetTreeModel()->m_cComputeBudget;
    bool bDropped = false;
    ForEachSkin([&](CSkin& skin) { bDropped |= !budget.KeepWithinReach(skin); });
    if (!bDropped)
        return;
    m_boxGeometry = {};
    for (const auto& pPart : GetParts(m_vLods.front()))
    {
        for (const CSkin* pSkin : pPart->GetSkins())
        {
            if (pSkin)
                pSkin->GrowBox(m_boxGeometry);
        }
    }
}

// Covers everything that a build decides and that children read while they are placed.
size_t CSpineNode::HashPlacementData() const
{
    SHash hash;
    if (m_vLods.empty())
        return hash.m_uiValue;

    hash.Add(static_cast<float>(m_nFrondMeshId));
    hash.Add(m_vLods.front().m_bBranchCulled ? 1.0f : 0.0f);
    for (const auto& pPart : GetParts(m_vLods.front()))
    {
        for (const SSpinePoint& sample : pPart->m_vSamples)
        {
            hash.Add({sample.m_vecPosition.Data(), 3});
            hash.Add(sample.m_matFrame.m);
            hash.Add(sample.m_afWindValues);
            hash.Add(std::array{sample.m_fPercent, sample.m_fRadius, sample.m_fBaseRadius});
        }
    }
    return hash.m_uiValue;
}

// Masks read the skin itself.
bool CSpineNode::HasMaskedChildren() const
{
    std::vector<CGenerator*> vGenerators;
    GetTreeModel()->GetChildGenerators(m_pGenerator, vGenerators);
    std::vector<int> vMaskIds;
    for (const CGenerator* pGenerator : vGenerators)
        pGenerator->CollectMaskIds(vMaskIds);
    return !vMaskIds.empty();
}
