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
    struct SWave
    {
        std::vector<CNode*> m_vNodes;
        // Where only changed nodes are visited: for each node, whether it or one above it had work of its own
        std::vector<char> m_vBelowChange;
        // A zero, then for each node the number of its children that join the next wave, counted by the workers; the
        // gather sums these into the places where each node's children start
        std::vector<int> m_vChildStarts;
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
    bool ReportProgress() const;
    void GatherNextWave(SWave& sWave, int nPass, SWave& sNext);
    void NoteCollectionUses(const SWave& sWave, SWave& sNext);
    bool ReachesChildren(const CNode& cNode) const;
    int CountJoiningChildren(const CNode& cNode, int nPass) const;
    bool JoinsNextWave(const CNode& cChild, int nPass) const;
    void ResizeWave(SWave& sWave, int nSize) const;
    bool PutInWave(CNode* pNode, bool bBelowChange, SWave& sWave, int nSlot) const;

    bool MustVisitWholeTree() const;
    void MarkBatchesForRebuild(bool bCompleted);
    void UpdateExtentsBelow();
    RylBoundingBox GetReachedExtents(const CNode& cNode) const;
    void StoreExtents();
    void AssignBoneIds();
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
    std::vector<std::vector<CNode*>> m_vReachedParents; // the nodes with children in each wave of the first pass
    std::vector<CNode*> m_vChangedSubtrees;             // the topmost nodes that had work of their own, in wave order
};
