// A node's part in a compute: its dirty marks, its place on its parent, and the regeneration of its children.
#include "framework/app/Messages.h"
#include "model/TreeModel.h"
#include "model/graph/Generator.h"
#include "model/graph/Link.h"
#include "model/graph/Node.h"
#include "model/graph/PropertyRecord.h"

#include <algorithm>

namespace
{
struct SBrood
{
    CGenerator* m_pGenerator;
    std::vector<SChildPlacement> m_vPlacements;
};

bool HasBroodOf(const std::vector<SBrood>& vBroods, const CGenerator* pGenerator)
{
    return std::ranges::find(vBroods, pGenerator, &SBrood::m_pGenerator) != vBroods.end();
}

// PlaceChildren moves each brood behind the children before it, in link order. Children that already stand so keep
// their places, and with them the tree order of the generators' lists.
bool StandInBroodOrder(const CNode& parent, const std::vector<SBrood>& vBroods)
{
    std::ptrdiff_t nLast = -1;
    for (const CNode* pChild : parent.GetChildNodes())
    {
        const auto it = std::ranges::find(vBroods, pChild->GetGenerator(), &SBrood::m_pGenerator);
        const std::ptrdiff_t nBrood = it == vBroods.end() ? -1 : it - vBroods.begin();
        if (nBrood < nLast)
            return false;
        nLast = nBrood;
    }
    return true;
}

// Children keep their identities when one before them is deleted, so a number may be taken.
void NameNewChildren(const CNode& parent, const CGenerator& generator, const std::vector<CNode*>& vChildren,
                     size_t uiFirstNew)
{
    std::unordered_set<SObjectGuid> setTaken;
    for (size_t i = 0; i < uiFirstNew && uiFirstNew < vChildren.size(); ++i)
        setTaken.insert(vChildren[i]->GetGuid());

    auto uiNumber = static_cast<uint32_t>(uiFirstNew);
    for (size_t i = uiFirstNew; i < vChildren.size(); ++i)
    {
        do
            vChildren[i]->SetGuid(DeriveNodeGuid(parent, generator, uiNumber++));
        while (setTaken.contains(vChildren[i]->GetGuid()));
    }
}
} // namespace

// A generated node's identity follows from its place, so that an undo step still finds the node after it has been
// deleted and has grown again.
SObjectGuid DeriveNodeGuid(const CNode& parent, const CGenerator& generator, uint32_t uiNumber)
{
    return DeriveNodeGuid(parent.GetGuid(), generator.GetGuid(), uiNumber);
}

SObjectGuid DeriveNodeGuid(const SObjectGuid& parent, const SObjectGuid& generator, uint32_t uiNumber)
{
    SObjectGuid guid;
    uint64_t uiState = uiNumber;
    for (int i = 0; i < 8; ++i)
    {
        uiState ^= uint64_t(parent.m_auiWords[i % 4]) << 32 | generator.m_auiWords[i % 4];
        uiState = (uiState ^ uiState >> 31) * 0x9E3779B97F4A7C15u + 1;
        guid.m_auiWords[i % 4] = static_cast<uint32_t>(uiState >> 32);
    }
    return guid;
}

std::optional<uint32_t> FindNodeNumber(const CNode& parent, const CGenerator& generator, const SObjectGuid& guid)
{
    // A parent seldom has more children of one generator; a number beyond is left unknown.
    constexpr uint32_t c_uiNumbersTried = 4096;
    for (uint32_t uiNumber = 0; uiNumber < c_uiNumbersTried; ++uiNumber)
    {
        if (DeriveNodeGuid(parent, generator, uiNumber) == guid)
            return uiNumber;
    }
    return std::nullopt;
}

// ---- Dirty marks ----

void CNode::Invalidate() const
{
    if (CTreeModel* pModel = GetTreeModel())
        pModel->Invalidate();
}

void CNode::SetDirty()
{
    m_bComputeNeeded.store(true, std::memory_order_relaxed);
    m_bGeometryNeeded.store(true, std::memory_order_relaxed);
    m_bChildrenNeeded.store(true, std::memory_order_relaxed);
    MarkVisitDue();
    Invalidate();
}

void CNode::SetChildrenDirty()
{
    m_bChildrenNeeded = true;
    MarkVisitDue();
    if (CNode* pCage = FindCageNode())
        pCage->SetDirty();
    Invalidate();
}

void CNode::SetGeometryDirty()
{
    if (m_bGeometryNeeded)
        return;
    m_bGeometryNeeded = true;
    MarkVisitDue();
    for (CNode* pChild : GetChildNodes())
        pChild->PropagateGeometryDirty();
    Invalidate();
}

// A compute clears the mark of a node once it has looked at its children, so a marked node stands below marked
// ancestors, or below one that a compute could not pass and that is marked again when it can.
void CNode::MarkVisitDue()
{
    for (CNode* pNode = this; pNode && !pNode->IsVisitDue(); pNode = pNode->GetParentNode())
        pNode->m_bVisitDue.store(true, std::memory_order_relaxed);
}

void CNode::PropagateGeometryDirty()
{
    if (!DependsOnParentGeometry())
        return;
    m_bGeometryNeeded = true;
    for (CNode* pChild : GetChildNodes())
        pChild->PropagateGeometryDirty();
}

// ---- Size ----

float CNode::GetSizeScalar() const
{
    return (GetCommonOffset(&SCommonProperties::m_pSizeScalar) + m_fLocalSizeScalar) * m_fInheritedSizeScalar;
}

float CNode::GetEffectiveSink() const
{
    return (m_fSink + GetCommonOffset(&SCommonProperties::m_pSink)) * GetSizeScalar();
}

void CNode::SetLocalSizeScalar(float fScalar)
{
    m_fLocalSizeScalar = fScalar;
    OnSizeScalarChanged();
}

void CNode::SetInheritedSizeScalar(float fScalar)
{
    if (fScalar == m_fInheritedSizeScalar)
        return;
    m_fInheritedSizeScalar = fScalar;
    OnSizeScalarChanged();
}

void CNode::OnSizeScalarChanged()
{
    const float fScalar = GetSizeScalar();
    SetDirty();
    for (CNode* pChild : GetChildNodes())
        pChild->SetInheritedSizeScalar(fScalar);
}

// ---- Placement ----

bool CNode::ComputeStartPosition(SSpineLocation* pLocation, RylMatrix3* pSecondFrame)
{
    const CNode* pParent = GetParentNode();
    if (!pParent)
        Printf("<error>Attempting to compute node with no parent\n");
    m_bValidPosition = pParent && pParent->GetLength() > 0.0f && PlaceOn(*pParent, pLocation, pSecondFrame);
    // Sizes and offsets at the ends of their ranges can carry a node beyond what a float holds; it is left out, and
    // with it everything that would grow on it.
    if (m_bValidPosition && !(m_vecStartPos.IsFinite() && m_matStart.IsFinite()))
    {
        // It keeps the tree's origin, so that its name, which a document stores, says no NaN.
        m_bValidPosition = false;
        m_vecStartPos = {};
        m_matStart = {};
        if (pSecondFrame)
            *pSecondFrame = {};
        GetTreeModel()->m_cComputeBudget.NoteOutOfReach();
    }
    return m_bValidPosition;
}

bool CNode::PlaceOn(const CNode& parent, SSpineLocation* pLocation, RylMatrix3* pSecondFrame)
{
    const float fWanted = GetPositionOffset() + m_fAbsoluteStartPercent;
    const float fPercent = std::isnan(fWanted) ? 1.0f : Clamp01(fWanted);
    m_fEffectiveStartPercent = fPercent;

    SPlacementSpot spot;
    const bool bPlaced = parent.PlaceChild({.m_fPercent = fPercent,
                                            .m_fTurn = GetRotationOffset() + m_fAngleStartPercent,
                                            .m_uiSeedId = m_uiSeedId,
                                            .m_pGenerator = m_pGenerator,
                                            .m_pLocation = pLocation},
                                           spot);
    m_vecStartPos = spot.m_vecPosition;
    m_matStart = spot.m_matFrame;
    if (pSecondFrame)
        *pSecondFrame = spot.m_matStartInverse;
    m_fPathDistance = spot.m_fPathDistance;
    if (!bPlaced)
        return false;

    ApplyGrowth(fPercent);
    const SRadiusAt radius = parent.GetRadiusAt(m_fEffectiveStartPercent, m_uiSeedId);
    m_fParentRadius = radius.m_fRadius;
    m_fParentRadiusAux = radius.m_fRadiusAux;

    const RylVector3 vecOffset(GetCommonOffset(&SCommonProperties::m_pX), GetCommonOffset(&SCommonProperties::m_pY),
                               GetCommonOffset(&SCommonProperties::m_pZ));
    if (!vecOffset.IsZero())
        m_vecStartPos += vecOffset * m_matStart;

    return !GetTreeModel()->m_sTimelineData.m_bGrowth || m_nGrowthStartFrame != c_nGrowthFrameNotSet;
}

// ---- The update step ----

const SDegradationSettings& CNode::GetComputeState() const
{
    return GetTreeModel()->m_sDegradation;
}

// The nodes of a hidden generator are still needed by what grows on them and by collection meshes. The disc is
// always computed: it costs nothing, and a hidden tree generator must not keep a disc of sizes it no longer has.
bool CNode::TakesPartInCompute() const
{
    if (IsHidden() || m_bPruned)
        return false;
    return !m_pGenerator->IsHidden() || m_pGenerator->m_bHasDescendants || m_pGenerator->HasEnabledCollections() ||
           !GetParentNode();
}

bool CNode::IsAtDegradationLimit() const
{
    return IsSelfOrGeneratorSelected() || m_pGenerator->GetLevel() >= GetComputeState().m_nLevelLimit;
}

bool CNode::MayCreateChildren() const
{
    const SDegradationSettings& state = GetComputeState();
    return !state.HoldsBackChildren() || !(IsAtDegradationLimit() || state.m_pComputeDrawingNode == this);
}

void CNode::RunCompute()
{
    m_nGrowthStartFrame = 0;
    Compute();
    m_bComputeNeeded = false;
    if (!m_bGeometryNeeded)
        PropagateGeometryDirty();
    m_bHasSkin = false;
    m_bGeometryNeeded = true;
    m_bChildrenNeeded = true;
}

void CNode::ComputeIfNeeded()
{
    if (TakesPartInCompute() && (m_bComputeNeeded || GetComputeState().m_bFullRecompute))
        RunCompute();
}

void CNode::Update(bool bSecondPass)
{
    if (!TakesPartInCompute())
        return;

    // Subdivision nodes cut into their parent, so the model computes them one by one before the workers start.
    const bool bFullRecompute = GetComputeState().m_bFullRecompute;
    if (m_bComputeNeeded || (bFullRecompute && !IsSubDivNode()) || IsOutdatedFromBelow())
        RunCompute();

    const bool bRebuild = m_bGeometryNeeded || bFullRecompute;
    if (bRebuild)
    {
        BuildGeometry();
        m_bGeometryNeeded = false;
    }
    if (m_bChildrenNeeded && MayCreateChildren())
        CreateChildren();
    if (bRebuild && !bSecondPass)
        AddToCollections();
}

namespace
{
void PrefetchBytes(const void* pData, size_t uiBytes)
{
    constexpr size_t c_uiLine = 64;
    for (size_t i = 0; i < uiBytes; i += c_uiLine)
        __builtin_prefetch(static_cast<const char*>(pData) + i);
}
} // namespace

void CNode::PrefetchNode() const
{
    PrefetchBytes(this, sizeof(CNode));
}

void CNode::PrefetchProperties() const
{
    const size_t uiValues =
        m_pValueLayout ? static_cast<size_t>(m_pValueLayout->GetSlotCount()) : GetPropertyRecords().size();
    PrefetchBytes(m_pValues.get(), uiValues * sizeof(COffsetProperty));
}

bool CNode::AreManipulatorsStale() const
{
    const CTreeModel* pModel = GetTreeModel();
    return pModel && pModel->GetComputeRunCount() != m_uiManipulatorsRun;
}

void CNode::MarkManipulatorsMade()
{
    if (const CTreeModel* pModel = GetTreeModel())
        m_uiManipulatorsRun = pModel->GetComputeRunCount();
}

void CNode::ComputeChildren()
{
    for (CNode* pChild : GetChildNodes())
    {
        pChild->Compute();
        pChild->BuildGeometry();
        pChild->ComputeChildren();
    }
    m_bChildrenNeeded = false;
}

// ---- Children ----

void CNode::CreateChildren()
{
    m_bChildrenNeeded = false;
    const CTreeModel* pModel = GetTreeModel();
    if (!pModel)
    {
        Printf("<error>Failed to find generation information.  Compute halted.\n");
        return;
    }

    m_bChildGenerationFailed = false;
    std::vector<CLink*> vLinks;
    pModel->GetLinksFrom(m_pGenerator, vLinks);
    if (vLinks.empty())
    {
        DeleteAllChildren();
        return;
    }

    const float fScalar = GetSizeScalar();
    const float fUnscaledLength = GetLength() * (fScalar != 0.0f ? 1.0f / fScalar : 0.0f);
    std::vector<SBrood> vBroods;
    for (const CLink* pLink : vLinks)
    {
        CGenerator* pTarget = pLink->GetTarget();
        if (!pTarget || HasBroodOf(vBroods, pTarget))
            continue;
        vBroods.push_back({pTarget, {}});
        if (pTarget->GeneratePlacements(m_uiSeedId, vBroods.back().m_vPlacements, fUnscaledLength, this))
            m_bChildGenerationFailed = true;
    }
    if (m_bChildGenerationFailed)
        return;

    if (!StandInBroodOrder(*this, vBroods))
        GetChildChanges().m_bReordered = true;
    for (const SBrood& brood : vBroods)
        PlaceChildren(*brood.m_pGenerator, brood.m_vPlacements);
}

// Placement k goes to the k-th child that the generator already has here. Each child moves to the end of the list, so
// that the children stand in link order whatever the edits that led here: culling and export follow that order.
void CNode::PlaceChildren(CGenerator& generator, const std::vector<SChildPlacement>& vPlacements)
{
    std::vector<CNode*> vChildren;
    std::ranges::copy_if(GetChildNodes(), std::back_inserter(vChildren),
                         [&](const CNode* pChild) { return pChild->m_pGenerator == &generator; });
    for (; vChildren.size() > vPlacements.size() && !generator.IsHandDrawn(); vChildren.pop_back())
        RetireChild(vChildren.back());
    for (CNode* pChild : vChildren)
        InsertChild(pChild, nullptr);

    const size_t uiKept = vChildren.size();
    if (uiKept < vPlacements.size())
    {
        std::vector<CNode*>& vAdded = GetChildChanges().m_vAdded.emplace_back(&generator).m_vNodes;
        vAdded.reserve(vPlacements.size() - uiKept);
        while (vChildren.size() < vPlacements.size())
        {
            CNode* pChild = vChildren.emplace_back(generator.CreateNode());
            generator.AddForceEntriesToNode(pChild);
            AddChild(pChild);
            vAdded.push_back(pChild);
        }
    }
    NameNewChildren(*this, generator, vChildren, uiKept);

    const float fScalar = GetSizeScalar();
    for (uint32_t i = 0; i < vChildren.size(); ++i)
    {
        CNode& child = *vChildren[i];
        if (i < vPlacements.size())
            child.ApplyPlacement(vPlacements[i], i, fScalar);
        if (child.m_bValuesStale)
            child.Reinitialize();
        child.SetDirty();
    }
}

void CNode::ApplyPlacement(const SChildPlacement& placement, uint32_t uiSeedId, float fParentSizeScalar)
{
    if (uiSeedId != m_uiSeedId || placement.m_fRelativeStartPercent != m_fRelativeStartPercent)
        m_bValuesStale = true;
    m_uiSeedId = uiSeedId;
    m_nPlacementIndex = static_cast<int>(placement.m_nIndex);
    m_bPruned = placement.m_bPruned;
    m_fSink = placement.m_fSink;
    if (!m_pGenerator->IsHandDrawn() && !m_pHandDrawn)
    {
        m_fRelativeStartPercent = placement.m_fRelativeStartPercent;
        m_fAbsoluteStartPercent = placement.m_fAbsoluteStartPercent;
        m_fAngleStartPercent = placement.m_fAngleStartPercent;
    }
    if (m_bValuesStale || placement.m_fSizeScalar != m_fLocalSizeScalar)
    {
        m_fInheritedSizeScalar = fParentSizeScalar;
        SetLocalSizeScalar(placement.m_fSizeScalar);
    }
}

void CNode::Reinitialize()
{
    m_pGenerator->InitializeNode(this);
    m_bValuesStale = false;
    for (CNode* pChild : GetChildNodes())
        pChild->m_bValuesStale = true;
}

void CNode::DeleteAllChildren()
{
    while (!GetChildren().empty())
        RetireChild(static_cast<CNode*>(GetChildren().front()));
}

void CNode::RetireChild(CNode* pChild)
{
    RemoveChild(pChild);
    GetChildChanges().m_vSurplus.push_back(pChild);
}

CNode::SChildChanges& CNode::GetChildChanges()
{
    if (!m_pChildChanges)
        m_pChildChanges = std::make_unique<SChildChanges>();
    return *m_pChildChanges;
}

void CNode::TakeAddedChildren(std::vector<SAddedChildren>& vInto)
{
    if (!m_pChildChanges || m_pChildChanges->m_vAdded.empty())
        return;
    std::ranges::move(m_pChildChanges->m_vAdded, std::back_inserter(vInto));
    m_pChildChanges->m_vAdded.clear();
    if (m_pChildChanges->m_vSurplus.empty() && !m_pChildChanges->m_bReordered)
        m_pChildChanges.reset();
}

void CNode::CommitChildChanges(std::vector<CNode*>& vSurplus)
{
    const std::unique_ptr<SChildChanges> pChanges = std::move(m_pChildChanges);
    if (!pChanges)
        return;
    // The children have their force entries already, so the generators' lists take them without reading them again.
    for (const SAddedChildren& added : pChanges->m_vAdded)
        added.m_pGenerator->AddComputedNodes(added.m_vNodes);
    if (pChanges->m_bReordered)
        m_pGenerator->GetTreeModel()->NoteNodeOrderChange();
    vSurplus.insert(vSurplus.end(), pChanges->m_vSurplus.begin(), pChanges->m_vSurplus.end());
}
