// Gathering the selection, and moving it through the generator graph or the node tree.

#include "framework/app/RylSysApp.h"
#include "model/TreeModel.h"
#include "model/forces/CollisionObject.h"
#include "model/forces/ForceObject.h"
#include "model/graph/Generator.h"
#include "model/graph/Link.h"
#include "model/nodes/root/StartNode.h"
#include "model/nodes/shared/ControlPoint.h"

#include <unordered_set>

namespace
{
using ObjectList = std::vector<RylDisplayObject*>;

// Answers how many were appended.
int32_t AppendSelected(const auto& vCandidates, ObjectList& vObjects)
{
    // The list may already hold other objects, so the count is its growth, not its size.
    const size_t uiBefore = vObjects.size();
    std::ranges::copy_if(vCandidates, std::back_inserter(vObjects), &RylSandboxIcon::IsSelected);
    return static_cast<int32_t>(vObjects.size() - uiBefore);
}

// Adds to counts that GetSelectedObjects has just set to zero; the running sums need that start.
// The objects go in by kind, forces first and control points last.
void AppendSelectedSceneObjects(CTreeModel& model, ObjectList& vObjects)
{
    SSelectionCounts& counts = model.m_sSelectionCounts;
    for (CForceObject* pForce : model.m_vForceObjects)
    {
        const bool bMesh = pForce->IsMeshForce();
        pForce->m_bActsOnSelection = false;
        ++counts.m_nAllForces;
        counts.m_nAllMeshForces += bMesh;
        (bMesh ? counts.m_nMeshForces : counts.m_nOtherForces) += pForce->IsSelected();
    }
    for (const CControlPoint* pPoint : model.m_vControlPoints)
        counts.m_nMainControlPoints += pPoint->IsSelected() && pPoint->IsMainPoint();

    counts.m_nForces = AppendSelected(model.m_vForceObjects, vObjects);
    counts.m_nLinks = AppendSelected(model.m_vLinks, vObjects);
    counts.m_nCollisionObjects = AppendSelected(model.m_vCollisionObjects, vObjects);
    counts.m_nControlPoints = AppendSelected(model.m_vControlPoints, vObjects);
}

// So that stepping to the parent and back selects the same nodes again.
void RememberSelection(const std::vector<CNode*>& vSelected)
{
    // The flag doubles as a done mark: a generator's first selected node sets it and has the set
    // collected anew, later ones skip. GetSelectedObjects clears it beforehand. A generator
    // without selected nodes is not reached, so what it remembered earlier survives a step to its
    // parent.
    for (const CNode* pNode : vSelected)
    {
        CGenerator& generator = *pNode->GetGenerator();
        if (std::exchange(generator.m_bHasSelectedNodes, true))
            continue;
        generator.ForgetSelectedNodes();
        generator.CollectSelectedNodes();
    }
}

// ---- Steps from a generator ----

void AppendSiblings(const CTreeModel& model, const CGenerator& generator, ESelectionAction eAction,
                    std::vector<CGenerator*>& vFound)
{
    std::vector<CGenerator*> vParents;
    model.GetParentGenerators(&generator, vParents);
    if (vParents.empty())
        return;

    // Only the first parent's children count as siblings, even if there are several parents.
    std::vector<CGenerator*> vSiblings;
    model.GetChildGenerators(vParents.front(), vSiblings);
    const size_t uiOwn = std::ranges::find(vSiblings, &generator) - vSiblings.begin();
    // Going back is going size - 1 forward, which keeps the unsigned index from dropping below
    // zero. With four siblings and uiOwn = 0, next gives 1 and previous (0 + 3) % 4 = 3; an only
    // child gives itself.
    const size_t uiStep = eAction == ESelectionAction::NextSibling ? 1 : vSiblings.size() - 1;
    if (eAction == ESelectionAction::AllSiblings)
        vFound.insert(vFound.end(), vSiblings.begin(), vSiblings.end());
    else
        vFound.push_back(vSiblings[(uiOwn + uiStep) % vSiblings.size()]);
}

ObjectList StepFromGenerators(const CTreeModel& model, ESelectionAction eAction)
{
    std::vector<CGenerator*> vFound;
    for (const CGenerator* pGenerator : model.GetSelectedGenerators())
    {
        const size_t uiBefore = vFound.size();
        switch (eAction)
        {
        case ESelectionAction::Parent:
            model.GetParentGenerators(pGenerator, vFound);
            break;
        case ESelectionAction::NextSibling:
        case ESelectionAction::PreviousSibling:
        case ESelectionAction::AllSiblings:
            AppendSiblings(model, *pGenerator, eAction, vFound);
            break;
        case ESelectionAction::Child:
            model.GetChildGenerators(pGenerator, vFound);
            // Cuts off all but the first child of this generator, not what earlier ones found:
            // with two found before and three added, min(5, 3) = 3 stay. Without children it is
            // min(2, 3) = 2; a plain resize to 3 would append a null pointer.
            vFound.resize(std::min(vFound.size(), uiBefore + 1));
            break;
        case ESelectionAction::AllChildren:
            model.GetChildGenerators(pGenerator, vFound);
            break;
        case ESelectionAction::Descendants:
            model.GetDescendantGenerators(pGenerator, vFound);
            break;
        }
    }
    // Built anew from the range, because a vector of CGenerator pointers does not convert to one
    // of base pointers.
    return {vFound.begin(), vFound.end()};
}

// ---- Steps from a node ----

class CNodeStepper
{
public:
    // One stepper serves all the nodes of a command, so that its sets can suppress repeated work
    // between them.
    void Step(CNode& node, ESelectionAction eAction)
    {
        CNode* pParent = node.GetParentNode();
        switch (eAction)
        {
        case ESelectionAction::Parent:
            // A parent without a parent of its own is the root; the step stops below it.
            if (pParent && pParent->GetParentNode())
                m_vFound.push_back(pParent);
            break;
        case ESelectionAction::NextSibling:
            // The last sibling wraps round to the first; an only child finds itself.
            if (pParent)
                m_vFound.push_back(node.GetNextSibling() ? node.GetNextSibling() : pParent->GetChildren().front());
            break;
        case ESelectionAction::PreviousSibling:
            if (pParent)
                m_vFound.push_back(node.GetPreviousSibling() ? node.GetPreviousSibling()
                                                             : pParent->GetChildren().back());
            break;
        case ESelectionAction::AllSiblings:
            if (pParent)
                AddChildren(*pParent);
            break;
        case ESelectionAction::Child:
            AddRememberedChildren(node);
            break;
        case ESelectionAction::AllChildren:
            AddChildren(node);
            break;
        case ESelectionAction::Descendants:
            node.CollectDescendants(m_vFound, /*bFiltered=*/true);
            break;
        }
    }

    ObjectList m_vFound;

private:
    void AddChildren(const CNode& parent)
    {
        // Two selected siblings share a parent; only the first to ask adds the children.
        if (m_setParentsDone.insert(&parent).second)
            std::ranges::copy(parent.GetChildren(), std::back_inserter(m_vFound));
    }

    // The children that were last selected, or else the first.
    void AddRememberedChildren(const CNode& parent)
    {
        if (parent.GetChildren().empty())
            return;

        // The first child picks the generator, and only that one's nodes compete. If the children
        // are A1, A2 and B1, and A remembers A2, the step finds A2; if A remembers none of them,
        // it finds A1.
        CNode* pFirst = parent.GetChildNodes().front();
        // Asked once per generator; the set keeps the answer for further parents whose children
        // come from the same one.
        if (m_setGeneratorsAsked.insert(pFirst->GetGenerator()).second)
        {
            std::vector<CNode*> vRemembered;
            pFirst->GetGenerator()->ApplySelectionToNodes(vRemembered);
            m_setRemembered.insert(vRemembered.begin(), vRemembered.end());
        }

        const size_t uiBefore = m_vFound.size();
        std::ranges::copy_if(parent.GetChildNodes(), std::back_inserter(m_vFound), [&](const CNode* pChild) {
            return pChild->GetGenerator() == pFirst->GetGenerator() && m_setRemembered.contains(pChild);
        });
        if (m_vFound.size() == uiBefore)
            m_vFound.push_back(pFirst);
    }

    std::unordered_set<const CNode*> m_setParentsDone;
    std::unordered_set<const CGenerator*> m_setGeneratorsAsked;
    std::unordered_set<const CNode*> m_setRemembered;
};

ObjectList StepFromNodes(CTreeModel& model, ESelectionAction eAction)
{
    std::vector<CNode*> vSelected;
    model.CollectSelectedNodes(model.m_pRootNode, vSelected);
    CNodeStepper stepper;
    for (CNode* pNode : vSelected)
        stepper.Step(*pNode, eAction);
    // A member of a local object is not moved on return by itself; without std::move the list
    // would be copied.
    return std::move(stepper.m_vFound);
}
} // namespace

void CTreeModel::GetSelectedObjects(std::vector<RylDisplayObject*>& vObjects, bool bGeneratorsAndNodesOnly)
{
    // With bGeneratorsAndNodesOnly the counts of the other kinds stay at zero. vObjects is not
    // cleared; the selection is appended.
    m_sSelectionCounts = {};
    m_bSelectionHasSubD = m_bSelectionHasCage = false;
    if (!bGeneratorsAndNodesOnly)
        AppendSelectedSceneObjects(*this, vObjects);

    m_sSelectionCounts.m_nGenerators = AppendSelected(m_vGenerators, vObjects);
    for (CGenerator* pGenerator : m_vGenerators)
    {
        // Cleared for unselected generators too, hence ahead of the continue: RememberSelection
        // takes a set flag to mean that the generator is done.
        pGenerator->m_bHasSelectedNodes = false;
        if (!pGenerator->IsSelected())
            continue;
        pGenerator->FlagEnabledForceObjects();
        m_bSelectionHasSubD |= pGenerator->GetTemplateNode()->IsSubDivNode();
        m_bSelectionHasCage |= pGenerator->GetTemplateNode()->IsCageNode();
    }

    std::vector<CNode*> vNodes;
    CollectSelectedNodes(m_pRootNode, vNodes);
    RememberSelection(vNodes);
    m_sSelectionCounts.m_nNodes = AppendSelected(vNodes, vObjects);
}

std::vector<CGenerator*> CTreeModel::GetSelectedGenerators() const
{
    std::vector<CGenerator*> vSelected;
    std::ranges::copy_if(m_vGenerators, std::back_inserter(vSelected), &CGenerator::IsSelected);
    return vSelected;
}

void CTreeModel::ApplySelectionAction(ESelectionAction eAction)
{
    // The targets are found before anything is deselected, as both functions start from the
    // current selection.
    const ObjectList vFound = m_bNodeEditing ? StepFromNodes(*this, eAction) : StepFromGenerators(*this, eAction);
    // A step that leads nowhere, such as to the child of a childless node, leaves the selection as
    // it was.
    if (!vFound.empty() && eAction != ESelectionAction::Descendants)
    {
        SetAllSelected(/*bSelect=*/false, /*bDeselectModelFirst=*/false);
        SysApp().SelectAll(false); // the view's own objects
    }
    for (RylDisplayObject* pObject : vFound)
        pObject->SetSelected(true);

    SysApp().OnSelectionChanged();
    SysApp().RequestRedraw();
}
