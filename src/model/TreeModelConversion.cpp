// Starting a branch by hand, converting grown branches into drawings, and stepping the selection of control points.
#include "framework/app/RylSysApp.h"
#include "geometry/CurveFitting.h"
#include "model/TreeModel.h"
#include "model/graph/Generator.h"
#include "model/graph/Link.h"
#include "model/graph/Node.h"
#include "model/graph/ObjectManager.h"
#include "model/nodes/shared/ControlPoint.h"
#include "model/operations/DrawnMaterials.h"

namespace
{
// Turns the model's grown or freshly placed nodes into hand-drawn ones and moves the selection of
// their control points. A new stroke first looks for a generator that already takes drawings below
// the node it starts on, or below a cage there, and otherwise one is loaded from a template or
// created and then linked. Existing nodes are converted by resampling their own spine into a
// stroke, so they keep their shape as a starting point. Changes are recorded for undo along the
// way, existing objects before they change and new ones once they are set up. The two selection
// methods work on the model's control points and clear the request flags that the frame update
// reads.
constexpr char c_szDrawLabel[] = "hand drawn node";
constexpr char c_szToggleLabel[] = "Toggle hand drawn";

// Where a stroke that starts on a node goes.
struct SStrokeTarget
{
    CNode* m_pParent = nullptr;         // of the new node
    CGenerator* m_pSource = nullptr;    // the generator below which the new node's belongs
    CGenerator* m_pGenerator = nullptr; // none until one is made
    bool m_bInCage = false;
};

// Goes through the link index, so the result is empty for a generator without outgoing links and
// can name a child twice when two links lead to it.
std::vector<CGenerator*> GetChildrenOf(const CGenerator& generator)
{
    std::vector<CGenerator*> vChildren;
    generator.GetTreeModel()->GetChildGenerators(&generator, vChildren);
    return vChildren;
}

// The first match in link order wins. Both flags are needed, because a generator can be hand drawn
// by conversion without being the target for new strokes.
CGenerator* FindTargetBelow(const CGenerator& generator)
{
    const std::vector<CGenerator*> vChildren = GetChildrenOf(generator);
    const auto it =
        std::ranges::find_if(vChildren, [](const CGenerator* p) { return p->IsHandDrawn() && p->m_bHandDrawnTarget; });
    return it != vChildren.end() ? *it : nullptr;
}

// A cage below the node takes the stroke when the node's generator has no target of its own.
SStrokeTarget FindStrokeTarget(CNode& node)
{
    SStrokeTarget target{&node, node.GetGenerator(), FindTargetBelow(*node.GetGenerator())};
    for (CGenerator* pChild : GetChildrenOf(*node.GetGenerator()))
    {
        // The first cage that has a target ends the search, because from then on m_pGenerator is
        // set. When no cage has one, the last cage in link order stays as the source, and a new
        // generator is made below it.
        if (target.m_pGenerator || !pChild->GetTemplateNode()->IsCageNode())
            continue;
        CNode* pParent = pChild->GetNodes().empty() ? target.m_pParent : pChild->GetNodes().front();
        target = {pParent, pChild, FindTargetBelow(*pChild), /*m_bInCage=*/true};
    }
    return target;
}

// The subdivision case is tested first and so wins over the level. Level 0 comes next, so a stroke
// on a source at that level gets the trunk template even inside a cage.
const char* ChooseTemplate(const SStrokeTarget& target, bool bOnSubDiv)
{
    if (bOnSubDiv)
        return "_SubD Branch.qnp";
    if (target.m_pSource->GetLevel() == 0)
        return "Trunk.qnp";
    return target.m_bInCage ? "__SubD Trunk.qnp" : "Branch.qnp";
}

// The top generator of the template, moved with the others to the given level; none when nothing was loaded.
CGenerator* LoadGenerators(CTreeModel& model, const char* pszTemplate, int nLevel)
{
    // A copy, not a reference: loading adds to the model's own list, and the new generators are
    // found as those that this copy lacks.
    const std::vector<CGenerator*> vBefore = model.m_vGenerators;
    model.GetOwner().LoadHandDrawnTemplate(SysApp().GetApplicationFolder() + "/../templates/_Hand Drawn/" +
                                           pszTemplate);
    std::vector<CGenerator*> vAdded = model.m_vGenerators;
    std::erase_if(vAdded, [&](CGenerator* p) { return std::ranges::find(vBefore, p) != vBefore.end(); });
    if (vAdded.empty())
        return nullptr;

    // The minimum keeps the first of equal values, so walking the list backwards picks the last
    // added generator among those that share the lowest level.
    CGenerator* pTop = std::ranges::min(vAdded | std::views::reverse, {}, &CGenerator::GetLevel);
    // One shift for all keeps the levels of the template relative to each other. With a top at
    // level 2, another at 3 and a wanted level of 5, the shift is 3 and they end at 5 and 6.
    const int nShift = nLevel - pTop->GetLevel();
    for (CGenerator* pGenerator : vAdded)
        pGenerator->SetLevel(pGenerator->GetLevel() + nShift);
    return pTop;
}

// Makes the generator that later strokes find again through FindTargetBelow, which is why both the
// hand-drawn flag and the target flag are set here. The caller still has to link it to the source.
CGenerator* CreateTargetGenerator(CTreeModel& model, const SStrokeTarget& target, bool bOnSubDiv)
{
    const int nLevel = target.m_pSource->GetLevel() + 1;
    CGenerator* pGenerator = LoadGenerators(model, ChooseTemplate(target, bOnSubDiv), nLevel);
    // Without a template the stroke still gets a generator, a plain one with a spine node.
    if (!pGenerator)
        pGenerator = CreateGenerator(&model, model.GetNodeTemplate(ENodeKind::Spine));

    // Repeats what LoadGenerators did for a loaded top, but the plain generator gets its level
    // here.
    pGenerator->SetLevel(nLevel);
    pGenerator->SetHandDrawn(true);
    pGenerator->m_bHandDrawnTarget = true;
    pGenerator->m_bEverBeenLinked = true;
    // Level 1 means the source is at level 0, the same case in which ChooseTemplate picks the
    // trunk. Generators on subdivision nodes or in cages keep the name they came with.
    if (!bOnSubDiv && !target.m_bInCage)
        pGenerator->SetName(nLevel == 1 ? "Trunk" : "Branches");
    WearMaterialsOfTree(*pGenerator, *target.m_pSource);
    return pGenerator;
}

// The lowest bit of a seed id picks the arm of a fork.
uint32_t MakeSeedId(int32_t nPart)
{
    const uint32_t uiSeed = CGenerator::DrawSeed();
    const bool bOdd = uiSeed & 1;
    return (nPart == 1 && bOdd) || (nPart == 2 && !bOdd) ? uiSeed + 1 : uiSeed;
}

// False for a node that has no spine to trace.
bool TraceSpine(CNode& node, bool bKeepSettings)
{
    constexpr int c_nFewestStrokePoints = 100;
    std::vector<RylVector3> vStroke = node.GetSpinePoints();
    if (vStroke.empty())
        return false;
    // Short spines are refined to 100 points and longer ones keep their count: 12 points become
    // 100, 250 stay 250.
    ResamplePolylineByLength(vStroke, vStroke, std::max(static_cast<int>(vStroke.size()), c_nFewestStrokePoints));

    // A drawn node keeps its place itself, so the edits of that place become part of it.
    node.SetAbsoluteStartPercent(node.GetAbsoluteStartPercent() + node.GetPositionOffset());
    node.SetAngleStartPercent(node.GetAngleStartPercent() + node.GetRotationOffset());

    // Read before SetHandDrawn gives the node a new start, and put back afterwards, so a node that
    // already had an anchor keeps it.
    const std::optional<SHandDrawnAnchor> anchor = node.GetHandDrawnStart();
    node.SetHandDrawn(true, node.GetStartPosition(), node.GetStartFrame(), node.GetCurveFit(), bKeepSettings);
    if (anchor)
        node.SetHandDrawnAnchor(*anchor);
    node.SetHandDrawnStroke(vStroke, node.GetCurveFit(), node.GetNewControlPointStyle());
    return true;
}

void ShowConversion(CTreeModel& model)
{
    model.Invalidate();
    SysApp().RequestRedraw();
    SysApp().UpdatePropertyBar(/*bRebuild=*/true, /*bImmediate=*/true);
}

bool IsSelectedPoint(const CControlPoint* pPoint)
{
    return pPoint && pPoint->IsSelected();
}
} // namespace

// Starts a new, still empty drawn node at the given place on the node being drawn on. Does nothing
// when no such node is set. If the place is refused, no node is made, but a generator and link
// created for it remain and are still recorded for undo.
void CTreeModel::ConvertToHandDrawn(float fPercent, float fTurn, int32_t nPart)
{
    // The rest of the method uses this local, so it does not depend on the member keeping its
    // value through the calls below.
    CNode* pDrawnOn = m_pHandDrawParent;
    if (!pDrawnOn)
        return;
    SysApp().SelectAll(false);
    GetOwner().RecordUndo(pDrawnOn, c_szDrawLabel);
    SetHandDrawnEditNode(nullptr);

    const SStrokeTarget target = FindStrokeTarget(*pDrawnOn);
    CGenerator* pGenerator = target.m_pGenerator;
    CLink* pNewLink = nullptr;
    if (pGenerator)
    {
        // An existing generator is recorded before it changes. A new one is recorded at the end,
        // marked as created.
        GetOwner().RecordUndo(pGenerator, c_szDrawLabel);
    }
    else
    {
        pGenerator = CreateTargetGenerator(*this, target, pDrawnOn->IsSubDivNode());
        pNewLink = CreateLink(this, target.m_pSource, pGenerator);
    }
    pGenerator->RefreshIfDirty();
    SysApp().LayoutGenerationEditor(/*bAnimate=*/false);

    const uint32_t uiSeedId = MakeSeedId(nPart);
    SPlacementSpot spot;
    // The spot is asked of the node that was drawn on, even when the new node is then hung below a
    // cage node. The size below is inherited from the drawn-on node for the same reason.
    if (pDrawnOn->PlaceChild(
            {.m_fPercent = fPercent, .m_fTurn = fTurn, .m_uiSeedId = uiSeedId, .m_pGenerator = pGenerator}, spot))
    {
        m_fHandDrawStartPercent = fPercent;
        m_vecHandDrawStart = spot.m_vecPosition;
        m_matHandDrawStart = spot.m_matFrame;

        CNode* pNode = m_pHandDrawnNode = pGenerator->CreateNode();
        pNode->SetAbsoluteStartPercent(fPercent);
        pNode->SetRelativeStartPercent(fPercent);
        pNode->SetAngleStartPercent(fTurn);
        // The same id that PlaceChild was asked with, so that the node and its spot agree on the
        // arm of a fork.
        pNode->SetSeedId(uiSeedId);
        pGenerator->AddNode(pNode);
        target.m_pParent->AddChild(pNode);
        pNode->SetInheritedSizeScalar(pDrawnOn->GetSizeScalar());
        pGenerator->InitializeNode(pNode);
        pNode->SetHandDrawn(true, m_vecHandDrawStart, m_matHandDrawStart, pNode->GetCurveFit(), /*bKeepSettings=*/true);
        GetOwner().RecordUndo(pNode, c_szDrawLabel, /*bCreated=*/true);
    }

    SysApp().RequestRedraw();
    if (!target.m_pGenerator)
        GetOwner().RecordUndo(pGenerator, c_szDrawLabel, /*bCreated=*/true);
    if (pNewLink)
        GetOwner().RecordUndo(pNewLink, c_szDrawLabel, /*bCreated=*/true);
}

// With bForce the node is changed only if its state differs from bOn. Without it bOn is ignored
// and the state is flipped. bKeepSettings matters only when the node becomes drawn.
bool CTreeModel::SetNodeHandDrawn(CNode* pNode, bool bForce, bool bOn, bool bKeepSettings)
{
    if (!pNode || !pNode->CanBeHandDrawn() || (bForce && pNode->IsHandDrawn() == bOn))
        return false;
    pNode->EnsureNodeEdits();
    GetOwner().RecordUndo(pNode, c_szToggleLabel);

    const bool bWasDrawn = pNode->IsHandDrawn();
    if (bWasDrawn)
    {
        pNode->ClearHandDrawn();
        // Its generator places it again, which it had left to the drawing.
        if (CNode* pParent = pNode->GetParentNode())
            pParent->SetChildrenDirty();
    }
    else if (!TraceSpine(*pNode, bKeepSettings))
    {
        return false;
    }
    pNode->SetDirty();
    return bWasDrawn;
}

// Works in one direction: a generator that is already hand drawn, or has no nodes, is left alone.
// Nodes that were drawn one by one before are skipped by the bForce test in SetNodeHandDrawn.
void CTreeModel::ToggleHandDrawn(CGenerator* pGenerator)
{
    if (pGenerator->IsHandDrawn() || pGenerator->GetNodes().empty())
        return;
    GetOwner().RecordUndo(pGenerator, c_szToggleLabel);
    for (CNode* pNode : pGenerator->GetNodes())
        SetNodeHandDrawn(pNode, /*bForce=*/true, /*bOn=*/true, /*bKeepSettings=*/true);
    pGenerator->SetHandDrawn(true);
    MarkHandDrawnAmongSiblings(pGenerator);
    ShowConversion(*this);
}

// Each selected node is flipped by itself, so a mixed selection stays mixed, with the states
// exchanged. The redraw and property bar update run once after the loop.
void CTreeModel::ToggleHandDrawnOfSelected()
{
    std::vector<CNode*> vNodes;
    CollectSelectedNodes(this, vNodes);
    for (CNode* pNode : vNodes)
        SetNodeHandDrawn(pNode, /*bForce=*/false, /*bOn=*/false, /*bKeepSettings=*/false);
    ShowConversion(*this);
}

// Both decide first and change afterwards, so that the selection moves by one knot whatever the order of the list.

void CTreeModel::GrowControlPointSelection()
{
    std::vector<CControlPoint*> vNeighbours;
    for (const CControlPoint* pPoint : m_vControlPoints)
    {
        // The list can hold nulls at the ends of a spine and the same point more than once. The
        // loop below skips both, as a point is already selected when it turns up again.
        if (pPoint->IsSelected())
            vNeighbours.insert(vNeighbours.end(), {pPoint->GetPreviousMain(), pPoint->GetNextMain()});
    }
    for (CControlPoint* pNeighbour : vNeighbours)
    {
        if (pNeighbour && !pNeighbour->IsSelected())
            pNeighbour->SetSelected(true);
    }
    // Cleared so that UpdateForFrame carries out one request once and not on every frame.
    m_bGrowControlPointSelection = false;
    SysApp().UpdatePropertyBar(/*bRebuild=*/true, /*bImmediate=*/false);
}

void CTreeModel::ShrinkControlPointSelection()
{
    std::vector<CControlPoint*> vEnds;
    std::ranges::copy_if(m_vControlPoints, std::back_inserter(vEnds), [](const CControlPoint* p) {
        // A missing neighbour counts as not selected, so the end of a spine is also an end of the
        // selection. With knots 3, 4 and 5 selected, 3 and 5 go and 4 stays. A run of one or two
        // knots disappears entirely.
        return p->IsSelected() && !(IsSelectedPoint(p->GetPreviousMain()) && IsSelectedPoint(p->GetNextMain()));
    });
    for (CControlPoint* pPoint : vEnds)
        pPoint->SetSelected(false);
    m_bShrinkControlPointSelection = false;
    SysApp().UpdatePropertyBar(/*bRebuild=*/true, /*bImmediate=*/false);
}
