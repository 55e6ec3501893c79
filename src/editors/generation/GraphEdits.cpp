/*
 * Changes what grows on what: moves a generator below another parent, or adds a new one from a
 * node template or a template file. Both ways of adding first leave node editing, then choose the
 * parent from the selection, and only then replace that selection. All three edits end in
 * OnChildAdded, which opens the parent and asks for the refreshes. Existing objects are recorded
 * for undo before they change, new ones right after they are created.
 */
#include "editors/generation/GraphEdits.h"

#include "framework/app/RylSysApp.h"
#include "model/document/TreeDocument.h"
#include "model/graph/Generator.h"
#include "model/graph/Link.h"
#include "model/graph/Node.h"
#include "model/graph/ObjectManager.h"

#include <algorithm>

namespace
{
// The undo records made here for one edit all carry the same label, which is why Attach is told
// which to use.
constexpr char c_szLinkLabel[] = "link creation";
constexpr char c_szAddLabel[] = "add generator";

// A generator can have several parents; only the first counts here. Null when it has none.
CGenerator* GetParent(const CGenerator& generator)
{
    std::vector<CGenerator*> vParents;
    generator.GetTreeModel()->GetParentGenerators(&generator, vParents);
    return vParents.empty() ? nullptr : vParents.front();
}

std::vector<CGenerator*> GetChildren(const CGenerator& generator)
{
    std::vector<CGenerator*> vChildren;
    generator.GetTreeModel()->GetChildGenerators(&generator, vChildren);
    return vChildren;
}

// Of several, the new growth goes on the deepest tip of the selection: a generator on which nothing visible grows.
// Ties go to the first in the model's order.
CGenerator* ChooseParentForNewGenerator(const CTreeModel& model)
{
    // Two candidates are tracked in one pass. With a tip at level 2, a generator with visible
    // children at level 4 and a tip at level 3 selected, pDeepest is the one at level 4 and
    // pDeepestTip the one at level 3, which is returned.
    CGenerator* pDeepest = nullptr;
    CGenerator* pDeepestTip = nullptr;
    const auto IsDeeper = [](const CGenerator* pGenerator, const CGenerator* pThan) {
        return !pThan || pGenerator->GetLevel() > pThan->GetLevel();
    };
    for (CGenerator* pGenerator : model.GetSelectedGenerators())
    {
        // A generator that takes no children is replaced by its parent, or skipped if it has none.
        // That parent is usually no tip, since the child grows on it, and then competes only as
        // pDeepest.
        if (!pGenerator->GetTemplateNode()->CanHaveChildren())
            pGenerator = GetParent(*pGenerator);
        if (!pGenerator)
            continue;
        if (IsDeeper(pGenerator, pDeepest))
            pDeepest = pGenerator;
        if (pGenerator->HasNoVisibleChildGenerators() && IsDeeper(pGenerator, pDeepestTip))
            pDeepestTip = pGenerator;
    }
    if (pDeepestTip)
        return pDeepestTip;
    return pDeepest ? pDeepest : model.GetTreeGenerator();
}

void SetLevels(CGenerator& generator, int nLevel)
{
    // An unchanged level needs no undo record, but the children are visited regardless. The
    // recursion ends only because the links form no cycle, which GetLinkRefusal sees to before
    // LinkGenerators gets this far.
    if (generator.GetLevel() != nLevel)
    {
        generator.GetTreeModel()->GetOwner().RecordUndo(&generator, c_szLinkLabel);
        generator.SetLevel(nLevel);
    }
    for (CGenerator* pChild : GetChildren(generator))
        SetLevels(*pChild, nLevel + 1);
}

// The user has agreed already to lose the node edits that go with them.
void RemoveLinksTo(CTreeModel& model, const CGenerator& child)
{
    // The links are gathered in a list of their own, so removing them from the model does not
    // disturb the loop.
    std::vector<CLink*> vLinks;
    model.GetLinksTo(&child, vLinks);
    model.GetOwner().ClearPropertyBar();
    model.InvalidateCages(&child);
    for (CLink* pLink : vLinks)
    {
        model.GetOwner().RecordUndo(pLink, c_szLinkLabel);
        model.RemoveLink(pLink);
    }
}

void Attach(CGenerator& parent, CGenerator& child, const char* pszLabel)
{
    CTreeModel& model = *parent.GetTreeModel();
    model.GetOwner().RecordUndo(CreateLink(&model, &parent, &child), pszLabel, /*bCreated=*/true);
    child.m_bEverBeenLinked = true;
    model.InvalidateCages(&child);
}

void OnChildAdded(CGenerator& parent)
{
    // ToggleCollapsed switches either way, so without this test an open parent would close over
    // its new child.
    if (parent.IsCollapsed())
        parent.ToggleCollapsed(1.0f);

    CTreeModel& model = *parent.GetTreeModel();
    model.m_bCullingDue = true;
    model.Invalidate();
    SysApp().OnSelectionChanged();
    SysApp().RequestRedrawAll();
}
} // namespace

// The tests run in order and the first that applies gives the text, so the user sees a single
// reason.
std::string GetLinkRefusal(const CGenerator& parent, const CGenerator& child)
{
    if (child.IsRootGenerator())
        return child.GetName() + " is the root";
    if (!parent.GetTemplateNode()->CanHaveChildren())
        return "Nothing can grow on " + parent.GetName();
    if (parent.GetTreeModel()->WouldCloseCycle(&parent, &child))
        return parent.GetName() + " itself grows on " + child.GetName();
    if (GetParent(child) == &parent)
        return child.GetName() + " already grows on " + parent.GetName();
    return {};
}

bool LinkGenerators(CGenerator& parent, CGenerator& child)
{
    CTreeModel& model = *parent.GetTreeModel();
    if (!GetLinkRefusal(parent, child).empty())
        return false;
    // The question comes before the first change, so a refusal leaves the graph as it was. Without
    // edited nodes nobody is asked.
    const int nEditedNodes = model.CountEditedNodes({&child}, /*bWithDescendants=*/true);
    if (nEditedNodes > 0 && !SysApp().ConfirmNodeEditLoss(nEditedNodes))
        return false;

    // A hand-drawn generator takes the target mark from its new siblings.
    model.GetOwner().RecordUndo(&child, c_szLinkLabel);
    // The child is not attached yet, so these are only the parent's present children.
    for (CGenerator* pSibling : GetChildren(parent))
    {
        if (child.IsHandDrawn() && pSibling->m_bHandDrawnTarget)
            model.GetOwner().RecordUndo(pSibling, c_szLinkLabel);
    }

    RemoveLinksTo(model, child);
    // Below a parent at level 3 the child gets level 4 and its own children level 5.
    SetLevels(child, parent.GetLevel() + 1);
    Attach(parent, child, c_szLinkLabel);
    OnChildAdded(parent);
    return true;
}

CGenerator* AddDefaultGenerator(CTreeModel& model, int nNodeTemplate)
{
    // Leaving node editing can change the selection, so it has to precede the choice of the
    // parent.
    LeaveNodeEditing(model);
    CGenerator* pParent = ChooseParentForNewGenerator(model);
    // Refuses Start and everything below it, as well as indices past the last template. The casts
    // keep the comparison signed, so a negative index is refused too.
    if (!pParent || nNodeTemplate <= int(ENodeKind::Start) || nNodeTemplate >= int(model.GetNodeTemplateCount()))
        return nullptr;

    CGenerator* pGenerator = CreateGenerator(&model, model.GetNodeTemplate(uint32_t(nNodeTemplate)));
    pGenerator->SetLevel(pParent->GetLevel() + 1);
    model.GetOwner().RecordUndo(pGenerator, c_szAddLabel, /*bCreated=*/true);
    Attach(*pParent, *pGenerator, c_szAddLabel);
    SelectOnly(*pGenerator);
    model.m_bTemplateAdded = true;
    OnChildAdded(*pParent);
    return pGenerator;
}

bool AddTemplate(CTreeDocument& document, const std::string& strPath)
{
    CTreeModel& model = document.m_cTreeModel;
    LeaveNodeEditing(model);
    CGenerator* pParent = ChooseParentForNewGenerator(model);
    if (!pParent)
        return false;

    // LoadTemplate is given only the path, so the chosen parent is made the selection first. It
    // stays selected if loading fails.
    SelectOnly(*pParent);
    if (!document.LoadTemplate(strPath))
        return false;
    // After loading, the selection is taken to be what the template added.
    for (const CGenerator* pAdded : model.GetSelectedGenerators())
        model.InvalidateCages(pAdded);
    model.m_bTemplateAdded = true;
    OnChildAdded(*pParent);
    return true;
}

void LeaveNodeEditing(CTreeModel& model)
{
    // The call below is a toggle; without this test it would switch node editing on.
    if (!model.m_bNodeEditing)
        return;
    model.ToggleNodeEditing();
    SysApp().OnSelectionChanged();
}

void SelectOnly(CGenerator& generator)
{
    // Clears the whole selection first; the change is announced once the generator is selected, so
    // listeners do not see the empty state in between.
    SysApp().SelectAll(false);
    generator.SetSelected(true);
    SysApp().OnSelectionChanged();
}
