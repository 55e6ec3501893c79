#include "model/graph/ObjectManager.h"

#include "framework/app/RylSysApp.h"
#include "gl/RylDisplaySystem.h"
#include "model/TreeModel.h"
#include "model/forces/CollisionObject.h"
#include "model/forces/ForceObject.h"
#include "model/graph/Generator.h"
#include "model/graph/Link.h"
#include "model/graph/Node.h"

#include <algorithm>
#include <ranges>

namespace
{
// False when the user would rather keep the node edits that go with the links.
bool RemoveLinksTo(CTreeModel& model, CGenerator& target)
{
    std::vector<CLink*> vLinks;
    model.GetLinksTo(&target, vLinks);
    if (vLinks.empty())
        return true;

    for (CLink* pLink : vLinks)
        model.GetOwner().RecordUndo(pLink, "link creation");
    return model.DeleteObjects({vLinks.begin(), vLinks.end()}, /*bRecordUndo=*/false);
}

// A source has one hand-drawn target at a time.
void MakeHandDrawnTarget(const CTreeModel& model, const CGenerator* pSource, CGenerator& target)
{
    std::vector<CGenerator*> vSiblings;
    if (pSource)
        model.GetChildGenerators(pSource, vSiblings);
    for (CGenerator* pSibling : vSiblings)
        pSibling->m_bHandDrawnTarget = false;
    target.m_bHandDrawnTarget = true;
}

// The nodes that are about to be deleted, each once and after its parent.
// The unlinked subtrees do not overlap, so a node is found twice only where the caller named it twice. A whole tree is
// deleted at the end of every run, when its memory is at its peak, so the nodes are searched in a sorted copy of the
// list, which needs no block per node as a hash set would.
struct SDoomedNodes
{
    std::vector<CNode*> m_vNodes;             // in the order of the subtrees, each parent before its children
    std::vector<const CNode*> m_vSortedNodes; // the same, sorted for searching
    std::vector<CGenerator*> m_vGenerators;

    explicit SDoomedNodes(const std::vector<CNode*>& vRoots)
    {
        for (CNode* pNode : vRoots)
            AddSubtree(pNode);
        m_vSortedNodes.assign(m_vNodes.begin(), m_vNodes.end());
        std::ranges::sort(m_vSortedNodes);
        if (std::ranges::adjacent_find(m_vSortedNodes) != m_vSortedNodes.end())
            DropRepeats();
    }

    void AddSubtree(CNode* pNode)
    {
        m_vNodes.push_back(pNode);
        CGenerator* pGenerator = pNode->GetGenerator();
        if (pGenerator && std::ranges::find(m_vGenerators, pGenerator) == m_vGenerators.end())
            m_vGenerators.push_back(pGenerator);
        for (CNode* pChild : pNode->GetChildNodes())
            AddSubtree(pChild);
    }

    // Keeps the first visit of each node.
    void DropRepeats()
    {
        std::unordered_set<const CNode*> setSeen;
        std::erase_if(m_vNodes, [&](const CNode* pNode) { return !setSeen.insert(pNode).second; });
        const auto repeats = std::ranges::unique(m_vSortedNodes);
        m_vSortedNodes.erase(repeats.begin(), repeats.end());
    }
};

void AnnounceDeletion(const std::vector<CNode*>& vNodes)
{
    RylDisplaySystem* pDisplay = SysApp().GetActiveDisplaySystem();
    bool bAnySelected = false;
    for (CNode* pNode : vNodes)
    {
        if (CTreeModel* pModel = pNode->GetTreeModel())
            pModel->OnNodeDeleted(pNode);
        if (pNode->IsSelected() && pDisplay)
            pDisplay->OnHeldObjectReleased(pNode);
        bAnySelected |= pNode->IsSelected();
    }
    if (bAnySelected)
        SysApp().UpdatePropertyBar(/*bRebuild=*/true, /*bImmediate=*/false);
}
} // namespace

CGenerator* CreateGenerator(CTreeModel* pModel, CNode* pTemplateNode)
{
    if (!RYL_CHECK(pModel != nullptr) || !RYL_CHECK(pTemplateNode != nullptr))
        return nullptr;

    CGenerator* pGenerator = pModel->AddGenerator(std::make_unique<CGenerator>(pModel, pTemplateNode));
    pGenerator->SyncForceGroups(pModel->m_vForceObjects);
    pGenerator->RefreshAssetChoices();
    pGenerator->Refresh();
    pModel->Invalidate();
    return pGenerator;
}

CLink* CreateLink(CTreeModel* pModel, CGenerator* pSource, CGenerator* pTarget)
{
    if (!RYL_CHECK(pModel != nullptr))
        return nullptr;

    auto pLink = std::make_unique<CLink>(pModel);
    if (!pLink->SetEnds(pSource, pTarget))
        return nullptr;

    if (pSource)
        pSource->DirtyNodeChildren();
    // When the user keeps the old links, the target has several until one is deleted.
    if (pTarget && RemoveLinksTo(*pModel, *pTarget) && pTarget->IsHandDrawn())
        MakeHandDrawnTarget(*pModel, pSource, *pTarget);
    return pModel->AddLink(std::move(pLink));
}

CForceObject* CreateForce(CTreeModel* pModel)
{
    if (!RYL_CHECK(pModel != nullptr))
        return nullptr;

    CForceObject* pForce = pModel->AddForceObject(std::make_unique<CForceObject>(pModel), "Force");
    // A document that is being read tells everything of its assets once it is read.
    if (!SysApp().IsLoadingDocument())
    {
        pModel->OnMaterialsChanged(/*bGenerators=*/true, /*bNodes=*/false);
        pModel->OnMeshesChanged(/*bGenerators=*/true, /*bNodes=*/false);
    }
    return pForce;
}

CCollisionObject* CreateCollisionObject(CTreeModel* pModel)
{
    if (!RYL_CHECK(pModel != nullptr))
        return nullptr;
    return pModel->m_vCollisionObjects.Add(std::make_unique<CCollisionObject>(pModel));
}

void DeleteNodes(const std::vector<CNode*>& vNodes)
{
    if (const CTreeModel* pModel = vNodes.empty() ? nullptr : vNodes.front()->GetTreeModel())
        pModel->GetOwner().OnDeletingNodes(vNodes);

    // Unlinking first leaves subtrees that do not overlap. vNodes may be a generator's own list: it is not read again.
    // The parents are left with other extents, which the next compute must see.
    for (CNode* pNode : vNodes)
    {
        if (CNode* pParent = pNode->GetParentNode())
            pParent->MarkVisitDue();
        pNode->SetParent(nullptr);
    }
    const SDoomedNodes doomed(vNodes);
    for (CGenerator* pGenerator : doomed.m_vGenerators)
        pGenerator->RemoveNodes(doomed.m_vSortedNodes);
    AnnounceDeletion(doomed.m_vNodes);
    for (CNode* pNode : doomed.m_vNodes | std::views::reverse)
    {
        pNode->ReleaseHeldObjects();
        delete pNode;
    }
}

void DeleteNode(CNode* pNode)
{
    DeleteNodes({pNode});
}
