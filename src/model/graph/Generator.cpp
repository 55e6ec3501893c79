// Construction, identity and the node lists.
#include "model/graph/Generator.h"

#include "framework/app/WorkerExceptions.h"
#include "framework/properties/RylProperty.h"
#include "model/TreeModel.h"
#include "model/graph/ObjectManager.h"
#include "model/graph/PropertyRecord.h"
#include "model/nodes/root/StartNode.h"

#include <ranges>

namespace
{
// Below this, starting the threads costs more than they save.
constexpr size_t c_uiMinNodesForThreads = 256;
} // namespace

// The template node must not be null: it supplies the name and the property records, and its being
// a CStartNode makes this the root generator.
CGenerator::CGenerator(CTreeModel* pTreeModel, CNode* pTemplateNode)
    : m_pTreeModel(pTreeModel), m_pTemplateNode(pTemplateNode),
      m_bRootGenerator(dynamic_cast<CStartNode*>(pTemplateNode) != nullptr),
      m_aPropertyRecords(pTemplateNode->GetPropertyRecords())
{
    SetName(pTemplateNode->GetTypeName());
    CreateAlgorithms();
    CreateSharedProperties();
    CreateKindProperties();
    DrawDefaultSeeds();
    UpdateValueLayout();

    // The first Calculate reacts to every property.
    m_bConstructed = true;
    for (RylProperty* pProperty : GetProperties())
        pProperty->MarkChanged();
    MarkDirty();
}

CGenerator::~CGenerator() = default;

void CGenerator::ReleaseHeldObjects()
{
    ReleaseAllNodes();
    RylInput::ReleaseHeldObjects();
}

SObjectGuid CGenerator::GetClassGuid() const
{
    return m_pTemplateNode->GetKindId();
}

std::string CGenerator::GetClassName() const
{
    return m_pTemplateNode->GetClassName() + " Generator";
}

void CGenerator::CollectNodes(std::vector<CNode*>& vNodes) const
{
    vNodes.insert(vNodes.end(), m_aNodes.begin(), m_aNodes.end());
}

void CGenerator::AddNode(CNode* pNode)
{
    AddForceEntriesToNode(pNode);
    AddComputedNodes(std::span(&pNode, 1));
}

// Appends to both lists without asking IsHidden, and unlike AddNode gives the nodes no force
// entries.
void CGenerator::AddComputedNodes(std::span<CNode* const> vNodes)
{
    if (m_pTreeModel)
        m_pTreeModel->NoteNodeOrderChange();
    m_aNodes.insert(m_aNodes.end(), vNodes.begin(), vNodes.end());
    m_aShownNodes.insert(m_aShownNodes.end(), vNodes.begin(), vNodes.end());
}

// The previous nodes are dropped from the list but not deleted.
void CGenerator::SetNodes(std::vector<CNode*> vNodes)
{
    m_aNodes = std::move(vNodes);
    RebuildVisibleNodeList();
}

// The list must be sorted by pointer value, because membership is tested by binary search. The
// nodes themselves are not deleted here, only forgotten by each list that may hold them.
void CGenerator::RemoveNodes(const std::vector<const CNode*>& vSortedNodes)
{
    const auto IsRemoved = [&](const CNode* pNode) { return std::ranges::binary_search(vSortedNodes, pNode); };
    std::erase_if(m_aNodes, IsRemoved);
    std::erase_if(m_aShownNodes, IsRemoved);
    std::erase_if(m_vNodesWithProperties, IsRemoved);
    // Otherwise the pointer would outlive its node, and the old distance would keep farther nodes
    // from taking its place.
    if (IsRemoved(m_pClosestNode))
    {
        m_pClosestNode = nullptr;
        m_fClosestDistance = c_fNoClosestDistance;
    }
}

// One node's reaction may dirty another, so several are refreshed in the order of the list, as they always were.
void CGenerator::RefreshEditedNodes() const
{
    // A single edited node has no order to keep, so the walk over all nodes is spared.
    if (m_vNodesWithProperties.size() == 1)
        m_vNodesWithProperties.front()->RefreshIfDirty();
    else if (!m_vNodesWithProperties.empty())
    {
        for (CNode* pNode : m_aNodes)
            pNode->RefreshIfDirty();
    }
}

void CGenerator::RebuildVisibleNodeList()
{
    m_aShownNodes = m_aNodes;
    std::erase_if(m_aShownNodes, [](const CNode* pNode) { return pNode->IsHidden(); });
}

void CGenerator::ForgetHiddenNodesDue()
{
    // Once no entry counts as hidden, an entry is worth keeping only for its record or its
    // deletion mark; those with neither are erased.
    for (SHeldNode& held : m_mapHeldNodes | std::views::values)
        held.m_bHidden = false;
    std::erase_if(m_mapHeldNodes,
                  [](const auto& entry) { return entry.second.m_strRecord.empty() && !entry.second.m_bDeleted; });
}

void CGenerator::ReleaseAllNodes()
{
    DeleteNodes(m_aNodes);
}

void CGenerator::RegenerateFromScratch()
{
    // The parents' shown nodes get their children marked dirty, which asks for new ones in place
    // of those released next.
    DirtyParentNodes();
    ReleaseAllNodes();
}

void CGenerator::DirtyNodes()
{
    for (CNode* pNode : m_aShownNodes)
        pNode->SetDirty();
}

void CGenerator::DirtyNodeChildren()
{
    for (CNode* pNode : m_aShownNodes)
        pNode->SetChildrenDirty();
}

void CGenerator::DirtyParentNodes()
{
    for (CGenerator* pParent : GetParentGenerators())
        pParent->DirtyNodeChildren();
}

void CGenerator::BeginComputeFocus()
{
    // The root generator's nodes are never hidden for the focus, which is why EndComputeFocus
    // skips them as well.
    if (!m_bRootGenerator)
        ForEachNodeInParallel(m_aNodes, [](CNode& node) { node.HideForFocus(); });
}

void CGenerator::EndComputeFocus()
{
    if (m_bRootGenerator)
        return;

    // Showing a node gives it the values it has missed, provided that nothing else still hides it. What the user hid
    // stays hidden.
    ForEachNodeInParallel(m_aNodes, [](CNode& node) {
        // Has to be cleared first, as this flag would otherwise count as something that still
        // hides the node.
        node.SetIsolateHidden(false);
        node.ShowAfterFocus();
    });
}

// Calls the function once per node, possibly on several threads at once and in no fixed order, so
// it must not change data shared between nodes without a lock.
void CGenerator::ForEachNodeInParallel(const std::vector<CNode*>& vNodes, const std::function<void(CNode&)>& function)
{
    // Runs once on the calling thread, before any worker starts.
    PrepareForCompute();
    const size_t uiCount = vNodes.size();
    // An exception must not leave an OpenMP region, or the program terminates. Failures are
    // collected inside the loop and thrown again on the calling thread after it.
    CWorkerExceptions failures;
#pragma omp parallel for schedule(static) if (uiCount >= c_uiMinNodesForThreads)
    for (size_t i = 0; i < uiCount; ++i)
        failures.Run([&] { function(*vNodes[i]); });
    failures.Rethrow();
}

void CGenerator::UpdateClosestNode(CNode* pNode, float fDistance)
{
    // The lock makes comparison and update one step; without it, a farther node could overwrite a
    // nearer one reported at the same moment. On equal distances the node that came first stays.
    const std::lock_guard lock(m_mutexClosestNode);
    if (fDistance < m_fClosestDistance)
    {
        m_pClosestNode = pNode;
        m_fClosestDistance = fDistance;
    }
}

std::vector<CGenerator*> CGenerator::GetChildGenerators() const
{
    std::vector<CGenerator*> vChildren;
    m_pTreeModel->GetChildGenerators(this, vChildren);
    return vChildren;
}

// The tree model is asked anew on each call, so the caller gets a list of its own that does not
// follow later changes to the graph.
std::vector<CGenerator*> CGenerator::GetParentGenerators() const
{
    std::vector<CGenerator*> vParents;
    m_pTreeModel->GetParentGenerators(this, vParents);
    return vParents;
}
