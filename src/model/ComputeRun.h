// One compute of a tree model: the forces, then the nodes in waves outward from the root.
//
// The nodes of a wave run in parallel, and each changes only itself and its own list of children. Whatever is shared
// (the generators' lists, deletions, notices to the user interface) waits until the wave has joined and is then done
// in wave order, so that the result does not depend on the number of threads.
//
// Collection meshes are assembled from the skins of nodes and may in turn shape other nodes. With such a mesh there
// are two passes, the first of which fills the collections, one node at a time and in a fixed order.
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
    bool RunWave(const SWave& sWave, int nPass);
    bool UpdateNodes(const SWave& sWave, int nPass);
    bool ReportProgress() const;
    void GatherNextWave(const SWave& sWave, int nPass, SWave& sNext);
    bool ReachesChildren(const CNode& cNode) const;
    void NoteCollectionUse(const CNode& cChild, SWave& sNext);

    void StoreExtents();
    void KeepWorkForNextRun();
    void RequestRefinement();

    CTreeModel& m_cModel;
    const bool m_bRefinement; // nothing was edited since a run that asked to be refined
    const bool m_bHasCollections;
    const bool m_bInitial;
    bool m_bCollectionsWereUsed = false;
    std::set<int> m_setUsedCollections;
    RylBoundingBox m_cExtents;
};
