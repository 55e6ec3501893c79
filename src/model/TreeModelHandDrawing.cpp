// The state of drawing branches by hand, and the control points that are on show.

#include "framework/app/RylSysApp.h"
#include "model/TreeModel.h"
#include "model/graph/Generator.h"
#include "model/graph/Node.h"
#include "model/nodes/shared/ControlPoint.h"

#include <utility>

namespace
{
// A stroke that starts on a generator's node goes to only one of the generators below it.
void ClearTargetsBelow(const CTreeModel& cModel, const CGenerator* pParent)
{
    // Lowers the mark on every child of pParent, whichever of them raised it. Callers that want
    // one child marked must therefore set its flag after this call, not before.
    std::vector<CGenerator*> vChildren;
    cModel.GetChildGenerators(pParent, vChildren);
    for (CGenerator* pChild : vChildren)
        pChild->m_bHandDrawnTarget = false;
}

// A null object or one that is not a CNode makes the cast yield null, so the answer is false and
// the caller needs no check of its own.
bool CanBeDrawnOn(const RylDisplayObject* pObject)
{
    const auto* pNode = dynamic_cast<const CNode*>(pObject);
    return pNode && pNode->HasEditableSpine() && pNode->GetGenerator()->m_bHandDrawnSource;
}
} // namespace

// ---- The generators' marks ----

void CTreeModel::ToggleLockSelected()
{
    // The flag flipped here is the one CanBeDrawnOn reads, so it decides whether this generator's
    // nodes are accepted while the navigation key is held.
    for (CGenerator* pGenerator : m_vGenerators)
    {
        if (pGenerator->IsSelected())
            pGenerator->m_bHandDrawnSource = !pGenerator->m_bHandDrawnSource;
    }
    SysApp().RequestGenerationEditorUpdate(/*bAlsoRedrawView=*/false);
}

void CTreeModel::ToggleTargetSelected()
{
    for (CGenerator* pGenerator : m_vGenerators)
    {
        if (!pGenerator->IsHandDrawn() || !pGenerator->IsSelected())
            continue;

        // Read before the siblings are cleared, because that clearing also resets pGenerator
        // itself. Read afterwards, the flag would always be false and the target could never be
        // switched off.
        const bool bBecomesTarget = !pGenerator->m_bHandDrawnTarget;
        std::vector<CGenerator*> vParents;
        GetParentGenerators(pGenerator, vParents);
        // Switching a target off leaves its siblings alone. With two selected siblings A and B,
        // both unmarked, A is marked first, then B's turn clears A, and only B ends up as the
        // target.
        if (bBecomesTarget && !vParents.empty())
            ClearTargetsBelow(*this, vParents.front());
        pGenerator->m_bHandDrawnTarget = bBecomesTarget;
    }
    SysApp().RequestGenerationEditorUpdate(/*bAlsoRedrawView=*/false);
}

void CTreeModel::MarkHandDrawnAmongSiblings(CGenerator* pGenerator)
{
    if (pGenerator->IsHandDrawn())
    {
        std::vector<CGenerator*> vParents;
        GetParentGenerators(pGenerator, vParents);
        // Siblings are cleared only when there is exactly one parent, whereas ToggleTargetSelected
        // uses the first parent however many there are.
        if (vParents.size() == 1)
            ClearTargetsBelow(*this, vParents.front());
        pGenerator->m_bHandDrawnTarget = true;
    }
    SysApp().RequestGenerationEditorUpdate(/*bAlsoRedrawView=*/false);
}

// ---- Strokes ----

void CTreeModel::SetHandDrawnEditNode(RylDisplayObject* pObject)
{
    // While the navigation key is held, an object that cannot be drawn on counts as no target.
    // Without the key, the object is taken as it is.
    if (GetOwner().IsNavigationKeyHeld() && !CanBeDrawnOn(pObject))
        pObject = nullptr;
    // The exchange stores the new target and returns the old one, so setting the same target again
    // costs no redraw.
    if (std::exchange(m_pHandDrawnEditTarget, pObject) == pObject)
        return;

    m_bEditTargetChanged = true;
    SysApp().RequestRedraw();
}

void CTreeModel::ApplyHandDrawnStroke(const std::vector<RylVector3>& vPoints)
{
    // Points that arrive when no node is being drawn are dropped.
    if (!m_pHandDrawnNode)
        return;

    m_pHandDrawnNode->SetHandDrawnStroke(vPoints, m_pHandDrawnNode->GetCurveFit(),
                                         m_pHandDrawnNode->GetNewControlPointStyle());
    DirtyRootNode();
}

void CTreeModel::EndHandDrawing()
{
    // May be called with no drawing in progress; then only the resets below happen. The node has
    // to be adjusted before its pointer is cleared.
    if (m_pHandDrawnNode)
    {
        SysApp().SelectAll(false);
        m_pHandDrawnNode->AdjustGeneratorToDrawnNode();
    }
    m_pHandDrawnNode = nullptr;
    m_pHandDrawParent = nullptr;
    m_fHandDrawStartPercent = -1.0f;
}

// ---- Control points ----

void CTreeModel::AddControlPoint(CControlPoint* pPoint)
{
    // Without a view the point enters neither the list nor the scene, which keeps the two in step.
    if (!GetOwner().HasView())
        return;

    m_vControlPoints.push_back(pPoint);
    GetOwner().AddSceneObject(pPoint);
}

// Removes a node's points all together or not at all: unless bForce is set, a single selected
// point keeps every one of them.
void CTreeModel::RemoveControlPointsOfNode(CNode* pNode, bool bForce)
{
    if (!pNode)
        return;

    const auto IsOfNode = [&](const CControlPoint* pPoint) { return pPoint->GetOwnerNode() == pNode; };
    std::vector<CControlPoint*> vPoints;
    std::ranges::copy_if(m_vControlPoints, std::back_inserter(vPoints), IsOfNode);
    if (vPoints.empty() || (!bForce && std::ranges::any_of(vPoints, &CControlPoint::IsSelected)))
        return;

    if (bForce)
        GetOwner().AbortManipulation();
    for (CControlPoint* pPoint : vPoints)
        GetOwner().RemoveSceneObject(pPoint);
    // The predicate asks each point for its owner, so the list must be purged while the points
    // still exist. The scene and the list both let go before the node deletes them.
    std::erase_if(m_vControlPoints, IsOfNode);
    pNode->DeleteControlPoints();
}

void CTreeModel::CleanUpControlPoints()
{
    // Taking the list leaves the member empty, so a node that is skipped because it is selected is
    // not looked at again unless something adds it anew.
    for (CNode* pNode : std::exchange(m_vControlPointNodes, {}))
    {
        if (!pNode->IsSelected())
            RemoveControlPointsOfNode(pNode, /*bForce=*/false);
    }
}

int32_t CTreeModel::CountSelectedControlPoints()
{
    // Only main points count here, while HasSelectedControlPoint accepts any point. The result is
    // also stored in the selection counts that GetSelectedObjectCount adds up.
    const auto IsCounted = [](const CControlPoint* pPoint) { return pPoint->IsMainPoint() && pPoint->IsSelected(); };
    return m_sSelectionCounts.m_nMainControlPoints =
               static_cast<int32_t>(std::ranges::count_if(m_vControlPoints, IsCounted));
}

bool CTreeModel::HasSelectedControlPoint() const
{
    return std::ranges::any_of(m_vControlPoints, &CControlPoint::IsSelected);
}

void CTreeModel::SetControlPointIndex(CNode* pNode, int32_t nIndex)
{
    // Keeps at most one entry per node, the latest. If a node is waiting with index 2 and 5 is
    // set, only 5 remains.
    std::erase_if(m_vControlPointReselect, [&](const auto& entry) { return entry.first == pNode; });
    m_vControlPointReselect.emplace_back(pNode, nIndex);
    Invalidate();
}
