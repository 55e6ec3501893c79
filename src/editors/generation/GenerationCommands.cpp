/*
 * Keeps the commands of the generation editor in one table and makes a QAction of each row. A row
 * holds the text, the icon, the function to run and optional tests for whether the command applies
 * and whether it is checked. Update sets the state of the actions from these tests; Run finds the
 * row of a command, tests it again and runs it. Both build a fresh SContext from the active tree
 * window, so the tests and the command see the same list of selected generators.
 */
#include "editors/generation/GenerationCommands.h"
#include "framework/app/RylSysApp.h"

#include "editors/generation/GenerationEditor.h"
#include "editors/generation/GraphEdits.h"
#include "framework/files/Paths.h"
#include "model/forces/ForceObject.h"
#include "model/graph/Generator.h"
#include "model/graph/Node.h"
#include "tree_window/TreeWindow.h"
#include "widgets/Shell.h"
#include "widgets/Theme.h"

#include <QAction>
#include <QDir>

#include <algorithm>

namespace
{
constexpr char c_szTemplateFilter[] = "Quercoria Template (*.qnp)";

// m_vSelected is a snapshot taken on construction. A command may change the selection or delete
// generators, so a context should serve one Update or Run and not be kept. m_model must stay
// declared before m_vSelected, whose initializer reads it.
struct SContext
{
    SContext(CGenerationEditor& editor, CTreeWindow& window)
        : m_editor(editor), m_window(window), m_model(window.m_cTreeModel), m_vSelected(m_model.GetSelectedGenerators())
    {
    }

    CGenerationEditor& m_editor;
    CTreeWindow& m_window;
    CTreeModel& m_model;
    std::vector<CGenerator*> m_vSelected;
};
using Context = const SContext&;

// ---- When a command applies ----

template <auto fnTest>
bool AnySelected(Context c)
{
    // any_of calls the test through std::invoke, so fnTest may be a function, a member function or
    // a data member such as m_bHasDescendants. An empty selection gives false.
    return std::ranges::any_of(c.m_vSelected, fnTest);
}

bool IsNotRoot(const CGenerator* pGenerator)
{
    return !pGenerator->IsRootGenerator();
}

// Locked means that the source flag is off; whether the generator is hand drawn plays no part.
bool IsLocked(const CGenerator* pGenerator)
{
    return !pGenerator->m_bHandDrawnSource;
}

bool IsTarget(const CGenerator* pGenerator)
{
    return pGenerator->IsHandDrawn() && pGenerator->m_bHandDrawnTarget;
}

// The count is tested first because front() of an empty list is undefined. Only the first node is
// asked whether it can be hand drawn.
bool CanBecomeHandDrawn(const CGenerator* pGenerator)
{
    return !pGenerator->IsHandDrawn() && pGenerator->GetNodeCount() > 0 &&
           pGenerator->GetNodes().front()->CanBeHandDrawn();
}

bool HasGenerators(Context c)
{
    return !c.m_vSelected.empty();
}

bool HasSceneObjects(Context c)
{
    return c.m_model.m_sSelectionCounts.m_nForces + c.m_model.m_sSelectionCounts.m_nCollisionObjects > 0;
}

// The root generator does not count. With only the root selected, Cut and Duplicate are disabled,
// while Copy, which tests HasObjects, stays enabled.
bool HasRemovables(Context c)
{
    return AnySelected<IsNotRoot>(c) || HasSceneObjects(c);
}

bool HasObjects(Context c)
{
    return HasGenerators(c) || HasSceneObjects(c);
}

bool HasRemovablesOrNodes(Context c)
{
    return HasRemovables(c) || c.m_model.m_sSelectionCounts.m_nNodes > 0;
}

// Looks at all forces of the model and not at the selection: true asks for a mesh force, false for
// one of another type.
template <bool bMesh>
bool HasForces(Context c)
{
    return std::ranges::any_of(c.m_model.m_vForceObjects, [](const CForceObject* pForce) {
        return (pForce->GetForceType() == EForceType::Mesh) == bMesh;
    });
}

// ---- What a command does ----

void AskAndAddTemplate(Context c)
{
    const QString strPath = Shell().GetOpenFileName(c.m_editor.GetHostWidget(), "Add Template", c_szTemplateFilter);
    if (!strPath.isEmpty())
        AddTemplate(c.m_window, strPath.toStdString());
}

// At least one selected generator must not be the root, since the result of find_if is
// dereferenced; the test in the command's row ensures this. Slashes in the name would read as
// folders, so "oak/leaf" is proposed as "oak leaf.qnp". The extension is added if the chosen path
// lacks it.
void AskAndSaveTemplate(Context c)
{
    QString strName = QString::fromStdString((*std::ranges::find_if(c.m_vSelected, IsNotRoot))->GetName());
    const QString strProposed = GetTemplateFolder() + "/" + strName.replace('/', ' ') + ".qnp";
    const std::string strPath =
        Shell()
            .GetSaveFileName(c.m_editor.GetHostWidget(), "Save Template", c_szTemplateFilter, strProposed)
            .toStdString();
    if (!strPath.empty())
        c.m_window.SaveAsTemplate(HasExtension(strPath, "qnp") ? strPath : strPath + ".qnp");
}

// The command applies as soon as one generator qualifies, so each is tested again. Without that,
// one that is already hand drawn would be passed to a toggle.
void MakeHandDrawn(Context c)
{
    for (CGenerator* pGenerator : c.m_vSelected)
    {
        if (CanBecomeHandDrawn(pGenerator))
            c.m_model.ToggleHandDrawn(pGenerator);
    }
}

void ToggleLock(Context c)
{
    // Every generator is recorded before the first one changes.
    for (CGenerator* pGenerator : c.m_vSelected)
        c.m_window.RecordUndo(pGenerator, "lock");
    c.m_model.ToggleLockSelected();
}

// The mark may be taken from a generator that is not selected.
void ToggleTarget(Context c)
{
    for (CGenerator* pGenerator : c.m_model.m_vGenerators)
    {
        if (pGenerator->IsHandDrawn())
            c.m_window.RecordUndo(pGenerator, "target");
    }
    c.m_model.ToggleTargetSelected();
}

// Of a mixed selection, the collapsed generators are expanded.
void ToggleCollapsed(Context c)
{
    // With A collapsed and B open, only A is passed on and B stays as it is. With none collapsed,
    // the whole selection is passed on.
    std::vector<CGenerator*> vToggled = c.m_vSelected;
    if (AnySelected<&CGenerator::IsCollapsed>(c))
        std::erase_if(vToggled, [](const CGenerator* pGenerator) { return !pGenerator->IsCollapsed(); });
    c.m_editor.ToggleCollapsed(vToggled);
}

// Adds to the selection without clearing it; SelectNodes has done that before.
void SelectEveryNode(CGenerator& generator)
{
    for (CNode* pNode : generator.GetShownNodes())
    {
        if (!pNode->IsDeleted() && !pNode->IsDormant())
            pNode->SetSelected(true);
    }
}

// The list of visible nodes is rebuilt after the hidden ones are revealed, so that it can take
// them in; the model is told last.
void RevealNodes(CGenerator& generator)
{
    generator.RevealHiddenNodes();
    generator.RebuildVisibleNodeList();
    generator.GetTreeModel()->Invalidate();
    generator.GetTreeModel()->MarkBatchesForRebuild();
}

// Enters node editing with the nodes that the operation selects in each of the selected generators.
template <auto fnSelect>
void SelectNodes(Context c)
{
    // This clears the selection, but the loop below still has its generators, because
    // c.m_vSelected was filled earlier. The application is told of the new selection once, after
    // the loop.
    SysApp().SelectAll(false);
    if (!c.m_model.m_bNodeEditing)
        c.m_window.SlotAllowNodeEditing();
    for (CGenerator* pGenerator : c.m_vSelected)
    {
        if (!pGenerator->IsRootGenerator())
            std::invoke(fnSelect, *pGenerator);
    }
    SysApp().OnSelectionChanged();
}

// Turns an action into a plain function with the signature that the table needs.
template <EVisibilityAction eAction>
void ChangeVisibility(Context c)
{
    c.m_model.ApplyVisibilityAction(eAction);
}

// Without m_pfnApplies a command is available whenever a tree window is active. Without
// m_pfnIsChecked its action is not checkable.
struct SCommand
{
    EGenerationCommand m_eCommand;
    const char* m_pszText; // what follows a tab only names a key, which the editor or the main window handles
    const char* m_pszIcon;
    void (*m_pfnRun)(Context);
    bool (*m_pfnApplies)(Context) = nullptr;
    bool (*m_pfnIsChecked)(Context) = nullptr;
};

using enum EGenerationCommand;
// A command needs exactly one row: Run dereferences the result of its search, and a second row
// would never be found. The functions are plain pointers, so the lambdas here cannot capture
// anything. Randomize has no test because it always has something to work on: if no generator but
// the root is selected, it is asked to treat them all.
const SCommand c_aCommands[] = {
    {AddTemplateFromFile, "Template from file...", "Icons/open.png", AskAndAddTemplate},
    {SaveTemplate, "Save as template...", "Icons/save.png", AskAndSaveTemplate, AnySelected<IsNotRoot>},
    {Cut, "Cut\tCtrl+X", "Icons/cut.png", [](Context c) { c.m_window.Copy(nullptr, /*bCut=*/true); }, HasRemovables},
    {Copy, "Copy\tCtrl+C", "Icons/copy.png", [](Context c) { c.m_window.Copy(); }, HasObjects},
    {Paste, "Paste\tCtrl+V", "Icons/paste.png", [](Context c) { c.m_window.Paste(); },
     [](Context) { return CTreeDocument::CanPaste(); }},
    {PasteInto, "Paste into", nullptr, [](Context c) { c.m_window.PasteInto(); },
     [](Context c) { return HasGenerators(c) && CTreeDocument::ClipboardHoldsSingleGenerator(); }},
    {Duplicate, "Duplicate\tCtrl+D", "Icons/duplicate.png", [](Context c) { c.m_window.Duplicate(); }, HasRemovables},
    {Delete, "Delete\tDel", "Icons/delete.png", [](Context c) { c.m_window.DeleteSelection(); }, HasRemovablesOrNodes},
    {Rename, "Rename...\tF2", "Icons/rename.png", [](Context) { SysApp().RenameSelected(); }, HasObjects},
    {Hide, "Hide\tH", "Icons/hidden.png", ChangeVisibility<EVisibilityAction::ToggleHidden>, HasRemovablesOrNodes,
     AnySelected<&CGenerator::IsHidden>},
    {Isolate, "Isolate\tI", nullptr, ChangeVisibility<EVisibilityAction::ToggleIsolation>,
     [](Context c) { return HasRemovablesOrNodes(c) || c.m_model.m_bIsolationActive; },
     [](Context c) { return c.m_model.m_bIsolationActive; }},
    {ShowAll, "Show all", nullptr, ChangeVisibility<EVisibilityAction::ShowAll>},
    {Randomize, "Randomize", "Icons/randomize.png",
     [](Context c) { c.m_model.RandomizeGenerators(/*bSelectedOnly=*/AnySelected<IsNotRoot>(c)); }},
    {ClearNodeEdits, "Clear node edits", "Icons/clear_node_edits.png",
     [](Context c) { c.m_model.ClearNodeEditsOfSelected(); }, AnySelected<IsNotRoot>},
    {ConvertToHandDrawn, "Convert to hand drawn", nullptr, MakeHandDrawn, AnySelected<CanBecomeHandDrawn>},
    {Lock, "Lock against drawing", "Icons/lock.png", ToggleLock, HasGenerators, AnySelected<IsLocked>},
    {Target, "Target for drawing", "Icons/target.png", ToggleTarget, AnySelected<&CGenerator::IsHandDrawn>,
     AnySelected<IsTarget>},
    {Collapse, "Collapse\tC", nullptr, ToggleCollapsed, AnySelected<&CGenerator::m_bHasDescendants>,
     AnySelected<&CGenerator::IsCollapsed>},
    {SelectAllNodes, "Select all nodes", nullptr, SelectNodes<SelectEveryNode>, AnySelected<IsNotRoot>},
    {SelectEditedNodes, "Select edited nodes", nullptr, SelectNodes<&CGenerator::SelectNodesWithEdits>,
     AnySelected<IsNotRoot>},
    {RevealHiddenNodes, "Show and select hidden nodes", nullptr, SelectNodes<RevealNodes>, AnySelected<IsNotRoot>},
    {ShowForces, "Show forces", nullptr, [](Context c) { c.m_model.ToggleForceVisibility(); }, HasForces<false>,
     [](Context c) { return c.m_model.AnyForceVisible(); }},
    {ShowMeshForces, "Show mesh forces", nullptr, [](Context c) { c.m_model.ToggleMeshForceVisibility(); },
     HasForces<true>, [](Context c) { return c.m_model.AnyMeshForceVisible(); }},
    {ShowCollisionObjects, "Show collision objects", nullptr,
     [](Context c) { c.m_model.ToggleCollisionObjectVisibility(); },
     [](Context c) { return !c.m_model.m_vCollisionObjects.empty(); },
     [](Context c) { return c.m_model.AnyCollisionObjectVisible(); }},
    {ZoomToFit, "Zoom to fit\tZ", "Tree Window ToolBar/zoom_only.png", [](Context c) { c.m_editor.ZoomToFit(); }}};

bool Applies(const SCommand& command, Context c)
{
    return !command.m_pfnApplies || command.m_pfnApplies(c);
}
} // namespace

CGenerationCommands::CGenerationCommands(CGenerationEditor& editor) : m_editor(editor)
{
    for (const SCommand& command : c_aCommands)
    {
        auto* pAction = new QAction(command.m_pszText, this);
        // text() returns a copy, so the menu keeps its dots while the tooltip loses them:
        // "Rename...\tF2" becomes "Rename (F2)", and "Show all" stays as it is.
        const QStringList vParts = pAction->text().remove("...").split('\t');
        pAction->setToolTip(vParts.size() > 1 ? vParts[0] + " (" + vParts[1] + ")" : vParts[0]);
        if (command.m_pszIcon)
            pAction->setIcon(AppIcon(command.m_pszIcon));
        pAction->setCheckable(command.m_pfnIsChecked != nullptr);
        // triggered is not emitted by setChecked, so Update can set the check marks without
        // running a command.
        connect(pAction, &QAction::triggered, this, [this, eCommand = command.m_eCommand] { Run(eCommand); });
        m_mapActions[command.m_eCommand] = pAction;
    }
}

void CGenerationCommands::Update()
{
    // While the editor is busy the actions keep their last state, until a later call.
    if (m_editor.IsBusy())
        return;

    // Without an active tree window this stays empty, and all actions are disabled and unchecked.
    std::optional<SContext> context;
    if (CTreeWindow* pWindow = Shell().GetActiveTreeWindow())
        context.emplace(m_editor, *pWindow);
    for (const SCommand& command : c_aCommands)
    {
        QAction* pAction = GetAction(command.m_eCommand);
        pAction->setEnabled(context && Applies(command, *context));
        if (command.m_pfnIsChecked)
            pAction->setChecked(context && command.m_pfnIsChecked(*context));
    }
}

void CGenerationCommands::Run(EGenerationCommand eCommand)
{
    CTreeWindow* pWindow = Shell().GetActiveTreeWindow();
    if (!pWindow || m_editor.IsBusy())
        return;

    const SCommand& command = *std::ranges::find(c_aCommands, eCommand, &SCommand::m_eCommand);
    // The test is repeated because the selection may have changed since the last Update.
    if (const SContext context(m_editor, *pWindow); Applies(command, context))
        command.m_pfnRun(context);
    // Qt flips a checkable action by itself when it is triggered. This sets the mark from the
    // model again, also when the command did not apply.
    Update();
    SysApp().UpdatePropertyBar(/*bRebuild=*/false, /*bImmediate=*/false);
    SysApp().RequestRedrawAll();
}

// cleanPath resolves the ".." in the text alone: "/opt/app/bin" gives "/opt/app/templates".
// Whether the folder exists is not checked.
QString GetTemplateFolder()
{
    return QDir::cleanPath(QString::fromStdString(SysApp().GetApplicationFolder() + "/../templates"));
}
