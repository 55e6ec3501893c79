#include "model/ComputeRun.h"

#include "assets/Assets.h"
#include "framework/app/Messages.h"
#include "framework/app/RylSysApp.h"
#include "framework/app/WorkerExceptions.h"
#include "model/DrawFlags.h"
#include "model/TreeModel.h"
#include "model/forces/ForceObject.h"
#include "model/graph/Generator.h"
#include "model/graph/ObjectManager.h"
#include "model/nodes/root/StartNode.h"
#include "model/nodes/subdivision/CageNode.h"
#include "model/wind/Fan.h"

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <numeric>
#include <ranges>
#include <utility>

namespace
{
// Threads take nodes in small slices of a wave, because the cost of a node varies from nothing to milliseconds.
int GetSliceSize(int nNodes)
{
    constexpr int c_nSlicesPerThread = 16;
    return std::max(1, nNodes / (omp_get_max_threads() * c_nSlicesPerThread));
}

// Below this, a pass over the nodes of a wave is not worth waking the workers.
constexpr int c_nNodesForParallelPass = 256;

bool IsWorthVisiting(const CNode& cNode)
{
    return cNode.IsVisitDue() || cNode.NeedsWork();
}

void SortByGeneratorOrder(std::vector<CNode*>& vNodes)
{
    std::ranges::stable_sort(vNodes, {}, [](const CNode* pNode) {
        return std::pair(pNode->GetGenerator()->m_nOrderValue, pNode->GetSeedId());
    });
}

// A cage is whole only after the waves of all its branches.
void AddCagesToCollections(const CNode& cNode)
{
    if (cNode.IsCageNode())
        static_cast<const CCageNode&>(cNode).BuildCageSkin();
    for (const CNode* pChild : cNode.GetChildNodes())
        AddCagesToCollections(*pChild);
}
} // namespace

CComputeRun::CComputeRun(CTreeModel& cModel)
    : m_cModel(cModel), m_bRefinement(cModel.m_bRefinementPending && !cModel.m_bNeedsCompute),
      m_bHasCollections(cModel.GetAssets().AnyMeshIsCollection()),
      m_bInitial(cModel.m_bInitialComputes && !SysApp().IsSerializingDocument()),
      m_setUsedCollections(std::exchange(cModel.m_setUsedCollections, {}))
{
}

bool CComputeRun::Run()
{
    ++m_cModel.m_uiComputeRuns;
    m_cModel.m_bRefinementPending = false;
    if (m_bHasCollections || m_cModel.m_eRenderMode == ERenderMode::LightmapDensity)
        m_cModel.DirtyRootNode();
    m_cModel.UpdateDegradationState();
    m_cModel.m_cComputeBudget.Begin();

    ComputeForces();
    if (m_bHasCollections)
        ResetCollections();
    InsertRequestedKnots();

    m_cModel.m_bCullingDue = true;
    UpdateInteractionState();
    PrepareGenerators();
    m_bWholeTree = MustVisitWholeTree();

    const bool bCompleted = RunPass(0) && (!m_bHasCollections || RunPass(1));
    MarkBatchesForRebuild(bCompleted);
    m_cModel.m_bDeferCollectionRefresh = false;
    m_cModel.PutNodesInTreeOrder();
    m_cModel.m_cComputeBudget.End();
    if (!bCompleted)
    {
        ReportWhatWasLeftOut();
        KeepWorkForNextRun();
        return false;
    }

    UpdateExtentsBelow();
    StoreExtents();
    m_cModel.AssignBoneIds(); // cages build here, and may leave skins out too
    ReportWhatWasLeftOut();
    m_cModel.m_bWholeTreeDue = false;
    return true;
}

// When only leaves did work of their own, the other render batches still hold what the nodes would put in them.
void CComputeRun::MarkBatchesForRebuild(bool bCompleted)
{
    constexpr uint32_t c_uiLeafKinds = KindBit(GEOMETRY_LEAF_CARDS_1) | KindBit(GEOMETRY_LEAF_MESHES_1) |
                                       KindBit(GEOMETRY_LEAF_CARDS_2) | KindBit(GEOMETRY_LEAF_MESHES_2) |
                                       KindBit(GEOMETRY_OTHER_LEAF_MESHES);
    if (bCompleted && !m_bWholeTree && !m_bBeyondLeaves && !m_bHasCollections && m_cModel.m_vForceObjects.empty())
        m_cModel.MarkKindsForRebuild(c_uiLeafKinds);
    else
        m_cModel.MarkBatchesForRebuild();
}

void CComputeRun::ReportWhatWasLeftOut() const
{
    const CComputeBudget& budget = m_cModel.m_cComputeBudget;
    if (budget.MeshesTookMost())
        Printf("<alert>The tree would need more than the %.1f GB that a compute may take, half of the memory that this "
               "program may use, so the compute left some of it out. Most of it would be the leaves' meshes: the mesh "
               "'%s' has %d vertices, which each leaf that wears it repeats. Give the leaves a mesh of fewer vertices, "
               "or lower the numbers of leaves that the generators ask for.\n",
               double(budget.GetMostBytes()) / double(int64_t(1) << 30), budget.GetLargestMesh(),
               budget.GetLargestMeshVertices());
    else if (budget.WasExceeded())
        Printf("<alert>The tree would need more than the %.1f GB that a compute may take, half of the memory that this "
               "program may use, "
               "so the compute left some of it out. Lower the numbers of children or segments that its generators ask "
               "for.\n",
               double(budget.GetMostBytes()) / double(int64_t(1) << 30));
    if (budget.WentOutOfReach())
        Printf("<alert>Some of the tree would lie further out than numbers can place it, so the compute left that part "
               "out. Lower the sizes, lengths or offsets that its generators ask for.\n");
}

void CComputeRun::Finish()
{
    CTreeModel& cModel = m_cModel;
    cModel.m_bInitialComputes = std::exchange(cModel.m_bFirstComputePending, false);
    cModel.m_bRedrawRequested = true;
    cModel.m_bWindAnchorDirty = true;
    cModel.GetFan()->UpdateWind(cModel.GetWindState());
    // The highlight follows the batches, which know which kinds the compute changed, unless the selection changes here.
    if (cModel.m_vControlPointReselect.empty())
        cModel.MarkFrameLinesForRebuild();
    else
        cModel.MarkOverlaysForRebuild();

    if (!cModel.m_sDegradation.m_bInteractiveEditing)
        cModel.m_bDegradedState = false;
    if (m_bCollectionsWereUsed && !m_bRefinement)
        RequestRefinement();
    cModel.m_bNeedsCompute = false;

    for (const auto& [pNode, nIndex] : std::exchange(cModel.m_vControlPointReselect, {}))
        pNode->SetSelected(true);
    cModel.GetOwner().ClearSelectionHistory();
    if (!m_setUsedCollections.empty())
        SysApp().RequestMeshPaneUpdate(/*bResetView=*/true);
    if (!SysApp().IsSerializingDocument())
        cModel.OnObjectRecalculated();

    cModel.m_bComputeCompleted = true;
    SysApp().RequestRedraw();
}

// ---- Before the nodes ----

void CComputeRun::ComputeForces()
{
    const std::vector<CForceObject*>& vForces = m_cModel.m_vForceObjects;
    const int nCount = static_cast<int>(vForces.size());
    CWorkerExceptions failures;
#pragma omp parallel for schedule(dynamic) if (nCount > 1)
    for (int i = 0; i < nCount; ++i)
        failures.Run([&] { vForces[i]->Compute(); });
    failures.Rethrow();
}

// Empties the collections in use and puts the forces' own meshes back; the nodes add theirs in the first pass.
void CComputeRun::ResetCollections()
{
    CNode* pRoot = m_cModel.m_pRootNode;
    m_cModel.m_setChangedCollections.clear();

    if (pRoot)
        pRoot->CollectUsedCollections(m_setUsedCollections);
    for (CForceObject* pForce : m_cModel.m_vForceObjects)
        pForce->SpreadCollectionChanges(m_setUsedCollections);
    if (pRoot)
        pRoot->DirtyForMeshes(m_setUsedCollections);

    m_cModel.GetAssets().ClearCollectionMeshes(m_setUsedCollections);
    for (const int nMeshId : m_setUsedCollections)
        m_cModel.ReportMeshChangeToForces(nMeshId);
    for (CForceObject* pForce : m_cModel.m_vForceObjects)
        pForce->AddToCollectionMeshes(m_setUsedCollections);
}

void CComputeRun::InsertRequestedKnots()
{
    if (m_cModel.m_vControlPointReselect.empty())
        return;

    SysApp().UpdatePropertyBar(/*bRebuild=*/true, /*bImmediate=*/false);
    for (const auto& [pNode, nIndex] : m_cModel.m_vControlPointReselect)
        pNode->InsertControlPointKnot(nIndex);
}

// While the user drags, nodes may cut corners; the first run afterwards rebuilds them all.
void CComputeRun::UpdateInteractionState()
{
    SDegradationSettings& sState = m_cModel.m_sDegradation;
    sState.m_pComputeDrawingNode = m_cModel.m_pHandDrawnNode;
    if (!sState.m_bInteractiveEnabled)
    {
        sState.m_bFullRecompute = std::exchange(sState.m_bInteractiveEditing, false);
    }
    else if (SysApp().IsSerializingDocument())
    {
        sState.m_bFullRecompute = false;
    }
    else if (SysApp().IsInteractiveEditing() || m_cModel.m_pHandDrawnNode)
    {
        sState.m_bInteractiveEditing = true;
        sState.m_bFullRecompute = false;
        m_cModel.m_bDegradedState = true;
        SysApp().StartDegradationRecoveryTimer();
    }
    else
    {
        sState.m_bInteractiveEditing = false;
        sState.m_bFullRecompute = std::exchange(m_cModel.m_bDegradedState, false);
    }
}

// Makes what the workers will only read.
void CComputeRun::PrepareGenerators()
{
    for (CGenerator* pGenerator : m_cModel.m_vGenerators)
        pGenerator->BuildLodBasis();

    if (!m_cModel.m_sTimelineData.m_bGrowth)
        return;

    // The frames in which a generator's nodes grow follow from those of its parent.
    std::vector<CGenerator*> vByLevel = m_cModel.m_vGenerators;
    std::ranges::stable_sort(vByLevel, {}, &CGenerator::GetLevel);
    for (CGenerator* pGenerator : vByLevel)
        pGenerator->UpdateLevelRange();
}

// ---- The waves ----

bool CComputeRun::MustVisitWholeTree() const
{
    const SDegradationSettings& sState = m_cModel.m_sDegradation;
    if (m_cModel.m_bWholeTreeDue || m_bHasCollections || sState.m_bFullRecompute || sState.HoldsBackChildren())
        return true;
    return std::ranges::any_of(m_cModel.m_vGenerators, [](const CGenerator* pGenerator) {
        const CNode* pKind = pGenerator->GetTemplateNode();
        return pKind->IsSubDivNode() || pKind->IsCageNode();
    });
}

bool CComputeRun::RunPass(int nPass)
{
    SWave sWave;
    SWave sNext;
    if (CNode* pRoot = m_cModel.m_pRootNode; pRoot && (m_bWholeTree || IsWorthVisiting(*pRoot)))
    {
        pRoot->SetVisitDue(true);
        sWave.m_vNodes.assign(1, pRoot);
    }

    while (!sWave.m_vNodes.empty())
    {
        if (!RunWave(sWave, nPass))
            return false;
        GatherNextWave(sWave, nPass, sNext);
        if (nPass == 0)
        {
            sWave.m_vSlices = {};
            m_vFirstPassWaves.push_back(std::exchange(sWave, {}));
        }
        std::swap(sWave, sNext);
    }
    if (nPass == 0 && m_bHasCollections && m_cModel.m_pRootNode)
    {
        AddCagesToCollections(*m_cModel.m_pRootNode);
        m_cModel.FlushCollectionChanges();
    }
    return true;
}

bool CComputeRun::RunWave(SWave& sWave, int nPass)
{
    m_cModel.m_bDeferCollectionRefresh = sWave.m_bDeferCollectionRefresh;

    // A subdivision branch cuts its junction out of its parent's skin, so siblings must take turns.
    if (sWave.m_bHasSubDivNodes && !sWave.m_bUsesCollections)
    {
        for (CNode* pNode : sWave.m_vNodes)
            pNode->ComputeIfNeeded();
    }

    const bool bCompleted = UpdateNodes(sWave, nPass);

    std::vector<CNode*> vHeldGrown;
    for (const SSlice& sSlice : sWave.m_vSlices)
    {
        for (const CNode::SAddedChildren& added : sSlice.m_vAddedChildren)
        {
            added.m_pGenerator->AddComputedNodes(added.m_vNodes);
            if (added.m_pGenerator->HasHeldNodes())
                std::ranges::copy_if(added.m_vNodes, std::back_inserter(vHeldGrown), [&](const CNode* pNode) {
                    return added.m_pGenerator->FindHeldNode(pNode->GetGuid()) != nullptr;
                });
        }
    }
    // Before the next wave computes them.
    if (!vHeldGrown.empty())
        m_cModel.GetOwner().OnHeldNodesGrown(vHeldGrown);
    std::vector<CNode*> vSurplus;
    for (size_t i = 0; i < sWave.m_vNodes.size(); ++i)
    {
        if (sWave.m_vNotes[i].m_bWorkAfterUpdate)
        {
            sWave.m_vNodes[i]->CommitChildChanges(vSurplus);
            sWave.m_vNodes[i]->FinishUpdate();
        }
        if (m_bWholeTree && sWave.m_vReachedExtents[i].IsValid())
            m_cExtents.Grow(sWave.m_vReachedExtents[i]);
    }
    DeleteNodes(vSurplus);
    m_cModel.FlushCollectionChanges();
    return bCompleted;
}

bool CComputeRun::UpdateNodes(SWave& sWave, int nPass)
{
    const int nCount = static_cast<int>(sWave.m_vNodes.size());
    const int nSliceSize = sWave.m_nSliceSize = GetSliceSize(nCount);
    const int nSlices = (nCount + nSliceSize - 1) / nSliceSize;
    std::atomic<bool> bCancelled = !ReportProgress();
    sWave.m_vChildStarts.assign(nCount + 1, 0);
    sWave.m_vNotes.assign(nCount, {});
    sWave.m_vReachedExtents.assign(nCount, {});
    sWave.m_vSlices.assign(nSlices, {});
    bool bBeyondLeaves = false;

    CWorkerExceptions failures;
#pragma omp parallel for schedule(dynamic) reduction(|| : bBeyondLeaves) if (nCount > 1 && !sWave.m_bSerial)
    for (int nSlice = 0; nSlice < nSlices; ++nSlice)
    {
        const int nEnd = std::min(nCount, (nSlice + 1) * nSliceSize);
        for (int i = nSlice * nSliceSize; i < nEnd; ++i)
        {
            // Each node's memory is new to this thread, and the update waits for it otherwise.
            if (i + 2 < nEnd)
                sWave.m_vNodes[i + 2]->PrefetchNode();
            if (i + 1 < nEnd)
                sWave.m_vNodes[i + 1]->PrefetchProperties();
            CNode& cNode = *sWave.m_vNodes[i];
            if (bCancelled.load(std::memory_order_relaxed))
            {
                // Changes made before the run still wait for the node's wave.
                sWave.m_vNotes[i].m_bWorkAfterUpdate = cNode.HasWorkAfterUpdate();
                continue;
            }

            failures.Run([&] {
                bBeyondLeaves = bBeyondLeaves || (cNode.NeedsWork() && !cNode.IsLeafNode());
                cNode.Update(/*bSecondPass=*/nPass != 0);
                NoteNode(sWave, i, nPass, sWave.m_vSlices[nSlice]);
            });
            // Thread 0 is the main thread, the only one that may touch the user interface.
            if (omp_get_thread_num() == 0 && !ReportProgress())
                bCancelled = true;
        }
    }
    failures.Rethrow();
    m_bBeyondLeaves = m_bBeyondLeaves || bBeyondLeaves;
    return !bCancelled;
}

// Done while the node is at hand: only its own update changes its children, and nothing until the next wave changes
// which of them join it.
void CComputeRun::NoteNode(SWave& sWave, int i, int nPass, SSlice& sSlice) const
{
    CNode& cNode = *sWave.m_vNodes[i];
    SNodeNote& note = sWave.m_vNotes[i];
    cNode.TakeAddedChildren(sSlice.m_vAddedChildren);
    note.m_bWorkAfterUpdate = cNode.HasWorkAfterUpdate();
    note.m_bHasChildren = !cNode.GetChildren().empty();
    note.m_bReachesChildren = note.m_bHasChildren && ReachesChildren(cNode);
    if (!cNode.GetCollisionMark() && cNode.GetExtents().IsValid())
        sWave.m_vReachedExtents[i] = cNode.GetExtents();

    int nJoining = 0;
    if (note.m_bReachesChildren)
    {
        for (CNode* pChild : cNode.GetChildNodes())
        {
            if (!JoinsNextWave(*pChild, nPass))
                continue;
            // A node keeps its mark while it is in a wave, so that a worker that marks one of its children stops
            // there.
            pChild->SetVisitDue(true);
            sSlice.m_vChildren.push_back(pChild);
            sSlice.m_bHasSubDivNodes = sSlice.m_bHasSubDivNodes || pChild->IsSubDivNode();
            ++nJoining;
        }
    }
    sWave.m_vChildStarts[i + 1] = nJoining;
    // A second pass, which collections ask for, changes the extents again.
    note.m_bAllChildrenJoin = !m_bHasCollections && nJoining == static_cast<int>(cNode.GetChildren().size());

    // The main thread's work, and collections that change after the wave, may mark it again; the gather settles it
    // then.
    note.m_bMarkSettled = !note.m_bWorkAfterUpdate && !m_bHasCollections;
    if (note.m_bMarkSettled)
        SettleVisitMark(cNode);
}

bool CComputeRun::ReportProgress() const
{
    static const std::string c_strText = "Computing...";
    return m_cModel.m_bFixedTimeRendering || SysApp().UpdateProgress(0, c_strText);
}

// The workers have counted the children that each node passes on, which gives every node the place where its children
// start, so the wave is gathered in parallel and in the order of a walk over its nodes.
void CComputeRun::GatherNextWave(SWave& sWave, [[maybe_unused]] int nPass, SWave& sNext)
{
    sNext.m_bUsesCollections = false;
    sNext.m_bDeferCollectionRefresh = true;
    const size_t uiCollectionsBefore = m_setUsedCollections.size();
    if (m_bHasCollections)
        NoteCollectionUses(sWave, sNext);

    std::vector<int>& vStarts = sWave.m_vChildStarts;
    std::partial_sum(vStarts.begin(), vStarts.end(), vStarts.begin());
    sNext.m_vNodes.resize(vStarts.back());
    const int nCount = static_cast<int>(sWave.m_vNodes.size());
    const int nSlices = static_cast<int>(sWave.m_vSlices.size());
    bool bHasSubDivNodes = false;
#pragma omp parallel for schedule(static) reduction(|| : bHasSubDivNodes) if (nCount > c_nNodesForParallelPass)
    for (int nSlice = 0; nSlice < nSlices; ++nSlice)
    {
        const SSlice& sSlice = sWave.m_vSlices[nSlice];
        const int nFirst = nSlice * sWave.m_nSliceSize;
        const int nEnd = std::min(nCount, nFirst + sWave.m_nSliceSize);
        std::ranges::copy(sSlice.m_vChildren, sNext.m_vNodes.begin() + vStarts[nFirst]);
        bHasSubDivNodes = bHasSubDivNodes || sSlice.m_bHasSubDivNodes;
        for (int i = nFirst; i < nEnd; ++i)
        {
            CNode* pNode = sWave.m_vNodes[i];
            // The worker counted these children; nothing since may change which of them join.
            assert(CountJoiningChildren(*pNode, nPass) == vStarts[i + 1] - vStarts[i]);
            if (!sWave.m_vNotes[i].m_bMarkSettled)
                SettleVisitMark(*pNode);
        }
    }

    sNext.m_bHasSubDivNodes = bHasSubDivNodes;
    sNext.m_bSerial = sNext.m_bUsesCollections || m_setUsedCollections.size() > uiCollectionsBefore;
    sNext.m_bInWalkOrder = !sNext.m_bSerial && !sNext.m_bHasSubDivNodes;
    if (!sNext.m_bInWalkOrder)
        SortByGeneratorOrder(sNext.m_vNodes);
}

// Done one node after another, because what the wave does with collections follows from the order of its nodes.
void CComputeRun::NoteCollectionUses(const SWave& sWave, SWave& sNext)
{
    for (const CNode* pNode : sWave.m_vNodes)
    {
        if (pNode->GetChildren().empty() || !ReachesChildren(*pNode))
            continue;
        const bool bMayDefer = sNext.m_bDeferCollectionRefresh;
        for (const CNode* pChild : pNode->GetChildNodes())
        {
            // Collecting first makes a new node that feeds a new collection count at once, whatever was computed
            // before.
            pChild->CollectUsedCollections(m_setUsedCollections);
            if (!sNext.m_bUsesCollections && pChild->UsesAnyMesh(m_bInitial, m_setUsedCollections))
                sNext.m_bUsesCollections = m_bCollectionsWereUsed = true;
            // A node that avoids the collection it feeds must see what its predecessors have added.
            if (bMayDefer)
                sNext.m_bDeferCollectionRefresh = !pChild->IsInCollection();
        }
    }
}

int CComputeRun::CountJoiningChildren(const CNode& cNode, int nPass) const
{
    if (cNode.GetChildren().empty() || !ReachesChildren(cNode))
        return 0;
    return static_cast<int>(std::ranges::count_if(cNode.GetChildNodes(),
                                                  [&](const CNode* pChild) { return JoinsNextWave(*pChild, nPass); }));
}

bool CComputeRun::JoinsNextWave(const CNode& cChild, int nPass) const
{
    if (m_bHasCollections && !cChild.DependsOnAssets(nPass))
        return false;
    return m_bWholeTree || IsWorthVisiting(cChild);
}

bool CComputeRun::ReachesChildren(const CNode& cNode) const
{
    if (cNode.IsHidden() || cNode.GetCollisionMark() || cNode.HasChildGenerationFailed())
        return false;
    return !m_cModel.m_sDegradation.HoldsBackChildren() || !cNode.IsSelfOrGeneratorSelected();
}

// Its children have been looked at. Work that it could not do, hidden or held back, keeps it marked.
void CComputeRun::SettleVisitMark(CNode& cNode)
{
    cNode.SetVisitDue(false);
    if (cNode.NeedsWork())
        cNode.MarkVisitDue();
}

// ---- After the nodes ----

// Each node keeps the extents of what the run reached below it, so that a run that visits only a part of the tree still
// knows the extents of the whole. The deepest wave goes first. Where all of a node's children were in the next wave,
// their extents are read from that wave's list rather than from each child.
void CComputeRun::UpdateExtentsBelow()
{
    const SWave* pBelow = nullptr;
    for (SWave& sWave : m_vFirstPassWaves | std::views::reverse)
    {
        const bool bListed = pBelow && pBelow->m_bInWalkOrder;
        const int nCount = static_cast<int>(sWave.m_vNodes.size());
#pragma omp parallel for schedule(static) if (nCount > c_nNodesForParallelPass)
        for (int i = 0; i < nCount; ++i)
        {
            const SNodeNote& note = sWave.m_vNotes[i];
            if (!note.m_bHasChildren)
                continue;
            CNode& cNode = *sWave.m_vNodes[i];
            RylBoundingBox box;
            if (bListed && note.m_bAllChildrenJoin)
            {
                for (int nSlot = sWave.m_vChildStarts[i]; nSlot < sWave.m_vChildStarts[i + 1]; ++nSlot)
                    box.Grow(pBelow->m_vReachedExtents[nSlot]);
            }
            else
            {
                for (const CNode* pChild : cNode.GetChildNodes())
                    box.Grow(GetReachedExtents(*pChild));
            }
            cNode.SetExtentsBelow(box);
            if (note.m_bReachesChildren)
                sWave.m_vReachedExtents[i].Grow(box);
        }
        pBelow = &sWave;
    }
}

// The node's own extents, unless pruning removed it, and those of what a run reaches below it.
RylBoundingBox CComputeRun::GetReachedExtents(const CNode& cNode) const
{
    RylBoundingBox box;
    if (!cNode.GetCollisionMark() && cNode.GetExtents().IsValid())
        box = cNode.GetExtents();
    if (!cNode.GetChildren().empty() && ReachesChildren(cNode))
        box.Grow(cNode.GetExtentsBelow());
    return box;
}

void CComputeRun::StoreExtents()
{
    // A run over the whole tree has summed the extents wave by wave, both passes included.
    if (!m_bWholeTree && m_cModel.m_pRootNode)
        m_cExtents = GetReachedExtents(*m_cModel.m_pRootNode);
    m_cModel.SetExtents(m_cExtents);
    const RylVector3 vecSize = m_cExtents.GetSize();
    m_cModel.m_fModelSize = m_cExtents.IsValid() ? std::max({vecSize.x, vecSize.y, vecSize.z}) : 0.0f;
}

void CComputeRun::KeepWorkForNextRun()
{
    m_cModel.m_bWholeTreeDue = true; // the waves that were not reached are still marked, but not their ancestors
    m_cModel.m_setUsedCollections.merge(m_setUsedCollections);
    m_cModel.m_vControlPointReselect.clear(); // their knots are in
    if (m_cModel.m_sDegradation.m_bFullRecompute)
        m_cModel.DirtyRootNode();
    m_cModel.Invalidate();
}

// Nodes that ran before a collection was complete get one more run.
void CComputeRun::RequestRefinement()
{
    m_cModel.m_pRootNode->DirtyForMeshes(m_setUsedCollections);
    m_cModel.m_bRefinementPending = true;
    m_cModel.m_bDegradedState = true;
    SysApp().StartDegradationRecoveryTimer();
}
