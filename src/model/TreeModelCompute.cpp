// Starting a compute, what follows one, the compute focus and the degradation state.

#include "assets/Assets.h"
#include "framework/ScopedValue.h"
#include "framework/app/Messages.h"
#include "framework/app/RylSysApp.h"
#include "framework/app/ScopedProgress.h"
#include "framework/app/WorkerExceptions.h"
#include "geometry/Bone.h"
#include "model/ComputeRun.h"
#include "model/TreeModel.h"
#include "model/forces/CollisionObject.h"
#include "model/forces/ForceObject.h"
#include "model/graph/Generator.h"
#include "model/nodes/root/StartNode.h"

#include <omp.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace
{
template <class TVisitor>
void VisitInTreeOrder(CNode* pNode, TVisitor&& Visit)
{
    Visit(pNode);
    for (CNode* pChild : pNode->GetChildNodes())
        VisitInTreeOrder(pChild, Visit);
}

struct SListedNode
{
    CNode* m_pNode;
    const CGenerator* m_pGenerator;
};

// The whole tree in order, each node with its generator, in lists that follow each other. The walk waits on each node
// in turn, so the top of the tree is split into single nodes and whole subtrees, down to the first level with enough
// subtrees for the workers, and each worker lists the subtrees that it takes.
std::vector<std::vector<SListedNode>> ListInTreeOrder(CNode* pRoot, size_t uiNodes)
{
    constexpr size_t c_uiSubtrees = 64;
    constexpr int c_nMostLevels = 8;
    constexpr size_t c_uiMinNodesForThreads = 4096;
    struct SPiece
    {
        CNode* m_pNode;
        bool m_bWhole; // the node and all below it
    };
    std::vector<SPiece> vPieces{{pRoot, true}};
    size_t uiSubtrees = 1;
    for (int nLevel = 0; nLevel < c_nMostLevels && uiSubtrees > 0 && uiSubtrees < c_uiSubtrees; ++nLevel)
    {
        std::vector<SPiece> vDeeper;
        uiSubtrees = 0;
        for (const SPiece& piece : vPieces)
        {
            vDeeper.push_back({piece.m_pNode, false});
            if (!piece.m_bWhole)
                continue;
            for (CNode* pChild : piece.m_pNode->GetChildNodes())
            {
                vDeeper.push_back({pChild, true});
                ++uiSubtrees;
            }
        }
        vPieces = std::move(vDeeper);
    }

    const int nPieces = static_cast<int>(vPieces.size());
    std::vector<std::vector<SListedNode>> vLists(vPieces.size());
    CWorkerExceptions failures;
#pragma omp parallel for schedule(dynamic) if (uiNodes >= c_uiMinNodesForThreads)
    for (int i = 0; i < nPieces; ++i)
    {
        failures.Run([&] {
            const auto List = [&](CNode* pNode) { vLists[i].push_back({pNode, pNode->GetGenerator()}); };
            if (vPieces[i].m_bWhole)
                VisitInTreeOrder(vPieces[i].m_pNode, List);
            else
                List(vPieces[i].m_pNode);
        });
    }
    failures.Rethrow();
    return vLists;
}

// A node that was loaded without a parent is in no tree, but its generator still owns it.
void AppendNodesOutsideTree(const CGenerator& cGenerator, std::vector<CNode*>& vInTree)
{
    const std::unordered_set<const CNode*> setInTree(vInTree.begin(), vInTree.end());
    std::ranges::copy_if(cGenerator.GetNodes(), std::back_inserter(vInTree),
                         [&](const CNode* pNode) { return !setInTree.contains(pNode); });
}
} // namespace

void CTreeModel::RecomputeAll()
{
    DirtyRootNode();
    SysApp().RequestRedraw();
}

bool CTreeModel::Compute()
{
    if (m_bComputing)
        return false;
    if (m_bComputeDisabled)
        return true;

    SettleEdits();
    std::optional<CComputeRun> cRun;
    bool bCompleted = false;
    {
        const CScopedValue computing(m_bComputing, true);
        std::optional<CScopedProgress> cProgress;
        if (!m_bFixedTimeRendering && !cProgress.emplace("Compute", 0, /*bCancelButton=*/true).OwnsDisplay())
            return false;

        RylTimer cTimer;
        cTimer.Start();
        try
        {
            bCompleted = cRun.emplace(*this).Run();
        }
        catch (const std::bad_alloc&)
        {
            ReportOutOfMemory();
        }
        catch (const std::length_error&)
        {
            ReportOutOfMemory();
        }
        cTimer.Stop();
        if (bCompleted)
            m_fComputeMilliseconds = cTimer.GetElapsedMilliseconds();
    }

    GetOwner().OnComputeRunEnded();
    if (!bCompleted)
    {
        GetOwner().RevertCancelledEdit();
        return false;
    }

    cRun->Finish();
    // The passes and the refinement that are still to come belong to the same edit, and so do their cancels.
    if (!IsComputePending() && !m_bRefinementPending)
        GetOwner().OnComputeCompleted();
    if (m_eRenderMode == ERenderMode::LightmapDensity)
        EnsureLightmapUvs(/*bAskOnCancel=*/false);
    return true;
}

bool CTreeModel::ComputeAndCull()
{
    if (m_bComputing)
        return false;

    SettleEdits();
    if (!ComputeIfPending() || (m_bRefinementPending && !Compute()))
        return false;
    RunCollisionCulling(/*bForce=*/false);
    return true;
}

void CTreeModel::ReportOutOfMemory()
{
    m_cComputeBudget.End();
    m_cComputeBudget.NoteOutOfMemory();
    Printf("<alert>There was not enough memory to compute the tree, so the compute stopped. Lower the numbers of "
           "children or segments that its generators ask for.\n");
}

// Objects react to changed properties when they are next read. That must happen now, not on a worker.
void CTreeModel::SettleEdits()
{
    m_pAssets->UpdateTextures();
    RefreshIfDirty();
    for (CForceObject* pForce : m_vForceObjects)
        pForce->RefreshIfDirty();
    PropagateForceChanges();
    for (CGenerator* pGenerator : m_vGenerators)
        pGenerator->PrepareForCompute();

    for (const CGenerator* pGenerator : m_vGenerators)
        pGenerator->RefreshEditedNodes();
}

bool CTreeModel::ComputeIfPending()
{
    if (!IsComputePending())
        return true;

    // A cage is rebuilt only when asked, and it has skipped its subdivision while the user dragged.
    if (m_bDegradedState && !m_bComputeDisabled && !SysApp().IsInteractiveEditing())
    {
        const bool bEdited = m_bNeedsCompute;
        InvalidateCages(nullptr);
        m_bNeedsCompute = bEdited;
    }
    return Compute();
}

// Whatever reads the generators' lists then gives the same result for a fresh model and for one reached by edits.
// Deleting nodes keeps the order of the others, so only new nodes and moved children call for this.
void CTreeModel::PutNodesInTreeOrder()
{
    if (!m_pRootNode || !std::exchange(m_bNodeOrderChanged, false))
        return;

    size_t uiNodes = 0;
    std::unordered_map<const CGenerator*, std::vector<CNode*>> mapNodes;
    for (const CGenerator* pGenerator : m_vGenerators)
    {
        mapNodes[pGenerator].reserve(pGenerator->GetNodeCount());
        uiNodes += pGenerator->GetNodeCount();
    }
    for (const std::vector<SListedNode>& vList : ListInTreeOrder(m_pRootNode, uiNodes))
    {
        for (const auto& [pNode, pGenerator] : vList)
            mapNodes[pGenerator].push_back(pNode);
    }

    for (CGenerator* pGenerator : m_vGenerators)
    {
        std::vector<CNode*>& vNodes = mapNodes[pGenerator];
        if (vNodes.size() != pGenerator->GetNodeCount())
            AppendNodesOutsideTree(*pGenerator, vNodes);
        if (vNodes != pGenerator->GetNodes())
            pGenerator->SetNodes(std::move(vNodes));
    }
}

void CTreeModel::AssignBoneIds()
{
    const bool bHasCages = std::ranges::any_of(
        m_vGenerators, [](const CGenerator* pGenerator) { return pGenerator->GetTemplateNode()->IsCageNode(); });
    // No kind numbers a bone of its own, so every skin keeps the root's bone 0, which it holds from the start and which
    // no code changes. Without a cage, which builds in this walk, the walk would change nothing.
    if (!m_pRootNode || !bHasCages)
        return;

    // Cages build as the walk reaches them, in tree order. The root bone gains no others, so it has no sums or depths
    // to set, and nothing keeps it.
    for (int32_t nLod = 0; nLod < m_sLod.m_nComputedCount; ++nLod)
    {
        SBone sRoot;
        m_pRootNode->AssignBoneId(nLod, sRoot);
    }
}

void CTreeModel::RunCollisionCulling(bool bForce)
{
    if (IsComputePending())
    {
        SysApp().RequestRedraw();
        return;
    }
    if (!m_bCullingDue && (!bForce || m_sDegradation.ForbidsCollision()))
        return;

    // Nothing can be culled while a document or an undo step is being read; the next idle pass does it.
    m_bCullingDue = true;
    if (!CanApplyCollision())
        return;

    // Culling hides and moves leaves, which keep their bones, so the numbers of the compute still hold.
    ApplyAutomaticLeafCollision();
    if (m_bProxyCullingEnabled)
        CullProxies();
    m_bCullingDue = false;
}

void CTreeModel::ToggleComputeDisabled()
{
    m_bComputeDisabled = !m_bComputeDisabled;
    if (!m_bComputeDisabled)
        DirtyRootNode();
    SysApp().RequestRedraw();
}

// ---- Compute focus ----

void CTreeModel::BeginComputeFocus(const std::vector<CNode*>& vNodes)
{
    for (CGenerator* pGenerator : m_vGenerators)
        pGenerator->BeginComputeFocus();

    // Showing a node initialises it anew, so each is shown only once. What the user hid stays hidden.
    const auto Show = [](CNode* pNode) { pNode->ShowAfterFocus(); };
    for (CNode* pNode : vNodes)
    {
        for (CNode* pAbove = pNode->GetParentNode(); pAbove; pAbove = pAbove->GetParentNode())
            Show(pAbove);
        VisitInTreeOrder(pNode, Show);
    }
    for (CGenerator* pGenerator : m_vGenerators)
        pGenerator->RebuildVisibleNodeList();

    m_bCullingDue = false;
    MarkBatchesForRebuild();
    RecomputeAll();
}

void CTreeModel::EndComputeFocus()
{
    for (CGenerator* pGenerator : m_vGenerators)
    {
        pGenerator->EndComputeFocus();
        pGenerator->RebuildVisibleNodeList();
    }
    // Its end shows the isolated nodes too, and the root node with them, which would otherwise keep every node from
    // the computes: an isolation that leaves nothing hidden has ended.
    if (m_pRootNode)
        m_pRootNode->SetIsolateHidden(false);
    const auto IsIsolated = [](const RylNode* pObject) { return pObject->IsIsolateHidden(); };
    if (std::ranges::none_of(m_vGenerators, IsIsolated) && std::ranges::none_of(m_vForceObjects, IsIsolated) &&
        std::ranges::none_of(m_vCollisionObjects, IsIsolated))
        m_bIsolationActive = false;
    MarkBatchesForRebuild();
    RecomputeAll();
}

// ---- Degradation ----

void CTreeModel::SetDegradationSettings(const SDegradationOptions& sOptions, bool bRecompute)
{
    static_cast<SDegradationOptions&>(m_sDegradation) = sOptions;
    if (bRecompute)
        DirtyRootNode();
    MarkBatchesForRebuild();
    SysApp().RequestRedraw();
}

void CTreeModel::UpdateDegradationState()
{
    SDegradationSettings& sState = m_sDegradation;
    sState.m_bFullDetail = !sState.HoldsBackChildren() || sState.m_bFullRecompute;
    sState.m_nLevelLimit =
        !sState.m_bFullDetail && m_pHandDrawnNode ? m_pHandDrawnNode->GetGenerator()->GetLevel() : INT32_MAX;
    sState.m_bFrameOnly = sState.m_bFrameOnly && sState.m_bLowDetailNavigation && IsSelectingOrNavigating();
}

bool CTreeModel::DefersCurveEdits() const
{
    return m_sDegradation.m_bInteractiveEnabled && !m_sDegradation.m_bInteractiveAllowCurveEditCompute;
}
