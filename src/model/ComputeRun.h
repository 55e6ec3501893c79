// One compute of a tree model: the forces, then the nodes in waves outward from the root.
//
// The nodes of a wave run in parallel, and each changes only itself and its own list of children. Whatever is shared
// (the generators' lists, deletions, notices to the user interface) waits until the wave has joined and is then done
// in wave order, so that the result does not depend on the number of threads.
//
// Collection meshes are assembled from the skins of nodes and may in turn shape other nodes. With such a mesh there
// are two passes, the first of which fills the collections, one node at a time and in a fixed order.
//
// A wave holds only the nodes whose visit marks say that they, or nodes below them, have changed; a twig's edit visits
// the twig and its line of ancestors. Where that cannot be trusted, every wave holds all that the one before reaches,
// as after a cancelled run, and where nodes depend on more than their ancestors: collections, cages, and degradation,
// which holds back the children of whatever the user selects.
#pragma once

#include "framework/math/RylBoundingBox.h"
#include "model/graph/Node.h"

#include <set>
#include <vector>

class CNode;
class CTreeModel;

class CComputeRun
{
public:
    explicit CComputeRun(CTreeModel& cModel);

    // False when the user cancelled; what was not reached stays dirty.
    bool Run();
    // Tells the rest of the program about a run that succeeded.
    void Finish();

private:
    // What a worker notes of a node while it is at hand, so that the main thread and the gather need not read it again.
    struct SNodeNote
    {
        bool m_bWorkAfterUpdate = false; // child changes to commit, or FinishUpdate, on the main thread
        bool m_bHasChildren = false;
        bool m_bMarkSettled = false; // its visit mark is cleared, or kept for work that it could not do
        bool m_bReachesChildren = false;
        bool m_bAllChildrenJoin = false; // all of them are in the next wave, in order, and keep their extents
    };
    // The nodes of a wave are updated in slices of consecutive nodes, each by one worker, which lists the children
    // that join the next wave in the order of its nodes. Each slice has cache lines of its own, so that workers that
    // list the children of neighbouring slices do not take the same line from each other.
    struct alignas(64) SSlice
    {
        std::vector<CNode*> m_vChildren;
        // The children that its nodes made, to be registered on the main thread without reading the nodes again
        std::vector<CNode::SAddedChildren> m_vAddedChildren;
        bool m_bHasSubDivNodes = false;
    };
    struct SWave
    {
        std::vector<CNode*> m_vNodes;
        // A zero, then for each node the number of its children that join the next wave, counted by the workers; the
        // gather sums these into the places where each node's children start
        std::vector<int> m_vChildStarts;
        std::vector<SNodeNote> m_vNotes;
        // Each node's own extents, unless pruning removed it, grown by what lies below it once the deeper waves are
        // summed
        std::vector<RylBoundingBox> m_vReachedExtents;
        std::vector<SSlice> m_vSlices;
        int m_nSliceSize = 1;
        bool m_bInWalkOrder = true; // each node's children follow those of the node before it
        bool m_bHasSubDivNodes = false;
        bool m_bUsesCollections = false;        // some node feeds, or is shaped by, a collection being filled
        bool m_bSerial = false;                 // the nodes run one after another
        bool m_bDeferCollectionRefresh = false; // forces hear of changed collections only after the wave
    };

    void ComputeForces();
    void ResetCollections();
    void InsertRequestedKnots();
    void UpdateInteractionState();
    void PrepareGenerators();

    bool RunPass(int nPass);
    bool RunWave(SWave& sWave, int nPass);
    bool UpdateNodes(SWave& sWave, int nPass);
    void NoteNode(SWave& sWave, int i, int nPass, SSlice& sSlice) const;
    bool ReportProgress() const;
    void GatherNextWave(SWave& sWave, int nPass, SWave& sNext);
    void NoteCollectionUses(const SWave& sWave, SWave& sNext);
    bool ReachesChildren(const CNode& cNode) const;
    int CountJoiningChildren(const CNode& cNode, int nPass) const;
    bool JoinsNextWave(const CNode& cChild, int nPass) const;
    static void SettleVisitMark(CNode& cNode);

    bool MustVisitWholeTree() const;
    void MarkBatchesForRebuild(bool bCompleted);
    void UpdateExtentsBelow();
    RylBoundingBox GetReachedExtents(const CNode& cNode) const;
    void StoreExtents();
    // One alert for each budget that the compute ran out of.
    void ReportWhatWasLeftOut() const;
    void KeepWorkForNextRun();
    void RequestRefinement();

    CTreeModel& m_cModel;
    const bool m_bRefinement; // nothing was edited since a run that asked to be refined
    const bool m_bHasCollections;
    const bool m_bInitial;
    bool m_bWholeTree = true;
    bool m_bBeyondLeaves = false; // a node other than a leaf had work of its own
    bool m_bCollectionsWereUsed = false;
    std::set<int> m_setUsedCollections;
    RylBoundingBox m_cExtents;
    std::vector<SWave> m_vFirstPassWaves; // kept for their extents
};
