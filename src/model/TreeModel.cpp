/*
 * Sets up a tree model, empties it and takes it apart. The constructor makes the parts the model
 * owns, then the curves, templates and generator. DeleteContents drops scene objects, templates or
 * both, and the destructor runs it with both. DirtyRootNode and OnObjectRecalculated only change
 * marks that later work reads.
 */
#include "model/TreeModel.h"

#include "assets/Assets.h"
#include "framework/app/RylSysApp.h"
#include "framework/properties/SplineProperty.h"
#include "model/forces/CollisionObject.h"
#include "model/forces/ForceObject.h"
#include "model/forces/RylLight.h"
#include "model/graph/Generator.h"
#include "model/graph/Link.h"
#include "model/graph/ObjectManager.h"
#include "model/nodes/root/StartNode.h"
#include "model/render/RenderResources.h"
#include "model/wind/Fan.h"
#include "model/wind/WindState.h"

CTreeModel::CTreeModel() : m_pAssets(std::make_unique<CAssets>(this)), m_pLight(std::make_unique<RylLight>())
{
    SetName("Tree Model");
    m_pRenderResources = std::make_unique<SRenderResources>();
    m_pWindState = std::make_unique<CWindState>();
    m_pFan = std::make_unique<CFan>(this);
    CreateTimelineCurves();
    CreateNodeTemplates();
    CreateTreeGenerator();
}

CTreeModel::~CTreeModel()
{
    // The owner is being taken apart too, and must not be called back.
    SetOwner(nullptr);
    // Runs while the members still exist, since they are destroyed only after this body.
    DeleteContents(true, true);
    DestroyRenderResources();
}

SObjectGuid CTreeModel::GetClassGuid() const
{
    return {0x849E89E6, 0x4914EE35, 0x2D9055A5, 0x913948E4};
}

void CTreeModel::DeleteContents(bool bObjects, bool bTemplates)
{
    if (bObjects)
    {
        // Nodes of all generators are gathered and deleted while the links and generators still
        // exist.
        std::vector<CNode*> vNodes;
        for (const CGenerator* pGenerator : m_vGenerators)
            pGenerator->CollectNodes(vNodes);
        DeleteNodes(vNodes);
        m_pHandDrawnEditTarget = nullptr;
        // Both indexes are keyed by generator pointers, so they are emptied before the generators
        // go.
        m_mapLinkEnds.clear();
        m_setLinkedPairs.clear();
        m_vLinks.Clear();
        m_vGenerators.Clear();
        // With the generators gone, nothing holds on to a force.
        DeleteUnheldForces(nullptr);
        // Relies on each call shortening the list; otherwise the loop would not end.
        while (!m_vCollisionObjects.empty())
            RemoveCollisionObject(m_vCollisionObjects.front());

        m_sSelectionCounts = {};
        m_bSelectionHasSubD = m_bSelectionHasCage = false;
        m_setUsedCollections.clear();
        m_bRefinementPending = false;
        MarkBatchesForRebuild();
    }
    if (bTemplates)
    {
        // Two passes: each template releases what it holds before any is deleted. Entries may be
        // null.
        for (const std::unique_ptr<CNode>& pTemplate : m_vNodeTemplates)
        {
            if (pTemplate)
                pTemplate->ReleaseHeldObjects();
        }
        m_vNodeTemplates.clear();
    }
    m_pRootNode = nullptr;
}

void CTreeModel::DirtyRootNode()
{
    // Null after DeleteContents; the compute is requested even then.
    if (m_pRootNode)
        m_pRootNode->SetDirty();
    Invalidate();
}

void CTreeModel::OnObjectRecalculated()
{
    if (!SysApp().GetHighlightSelectedGeneratorsNodes())
        m_bHighlightPending = false;
}
