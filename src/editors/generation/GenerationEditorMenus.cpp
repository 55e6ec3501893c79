// The generation editor's menus. Each is filled anew whenever it opens.
#include "editors/generation/GenerationEditor.h"

#include "editors/generation/GenerationCommands.h"
#include "editors/generation/GraphEdits.h"
#include "model/graph/Node.h"
#include "model/operations/PropertyClipboard.h"
#include "tree_window/menus/MenuEntries.h"
#include "tree_window/menus/MenuIcons.h"
#include "widgets/Shell.h"
#include "widgets/Theme.h"

#include <QDir>

namespace
{
// Leading underscores only move a template or a folder to the end of its menu.
QFileInfoList ListInMenuOrder(const QDir& folder, const QStringList& vPatterns, QDir::Filters filters)
{
    QFileInfoList vEntries = folder.entryInfoList(vPatterns, filters, QDir::Name | QDir::IgnoreCase);
    // The listing is already sorted by name, and a stable partition keeps that order within both
    // halves. "_Old", "Birch", "Oak" thus becomes "Birch", "Oak", "_Old"; an unstable one could
    // shuffle the names.
    std::stable_partition(vEntries.begin(), vEntries.end(),
                          [](const QFileInfo& entry) { return !entry.fileName().startsWith('_'); });
    return vEntries;
}

QString ToTemplateText(QString strName)
{
    // The size test keeps a name made only of underscores from ending up empty: "_Old" gives
    // "Old", but "__" stops at "_".
    while (strName.size() > 1 && strName.startsWith('_'))
        strName.remove(0, 1);
    return ToEntryText(strName.toStdString());
}

void AddCommands(QMenu& menu, const CGenerationCommands& commands, std::initializer_list<EGenerationCommand> aCommands)
{
    for (const EGenerationCommand eCommand : aCommands)
        menu.addAction(commands.GetAction(eCommand));
}

void AddPropertyPasteEntry(QMenu& menu, CTreeWindow& window)
{
    // An empty label means no entry at all, whereas a label whose properties cannot be pasted here
    // still gets one, greyed out below.
    const std::string& strLabel = GetPropertyClipboard().m_strLabel;
    if (strLabel.empty())
        return;
    QAction* pAction = AddEntry(menu, window, "Paste '" + ToEntryText(strLabel) + "'", [](CTreeWindow& target) {
        target.m_cTreeModel.PasteProperties({}, nullptr, /*bTestOnly=*/false);
    });
    // The same call as in the handler, but as a test, so the entry is enabled by the very rule
    // that the paste will follow.
    pAction->setEnabled(window.m_cTreeModel.PasteProperties({}, nullptr, /*bTestOnly=*/true));
}
} // namespace

void CGenerationEditor::BuildTemplateMenu(QMenu& menu, const QString& strFolder)
{
    // The recursion extends strFolder with the names as they are on disk, underscores included,
    // because it has to remain a valid path. Only the menu texts go through ToTemplateText.
    const QDir folder(GetTemplateFolder() + "/" + strFolder);
    for (const QFileInfo& entry : ListInMenuOrder(folder, {}, QDir::Dirs | QDir::NoDotAndDotDot))
    {
        QMenu* pSubmenu = menu.addMenu(ToTemplateText(entry.fileName()));
        BuildTemplateMenu(*pSubmenu, strFolder + "/" + entry.fileName());
        // A folder without templates, such as that of their textures, has no menu.
        if (pSubmenu->isEmpty())
        {
            // The submenu has to exist before the recursion can fill it, so an empty one is taken
            // out afterwards. As this happens from the innermost folder outwards, a folder that
            // holds nothing but empty folders disappears too.
            menu.removeAction(pSubmenu->menuAction());
            delete pSubmenu;
        }
    }
    for (const QFileInfo& entry : ListInMenuOrder(folder, {"*.qnp"}, QDir::Files))
    {
        // All template entries share one slot, which finds its file through the path in the
        // action's data. Only the last suffix is dropped from the text: "oak.v2.qnp" is shown from
        // "oak.v2".
        menu.addAction(ToTemplateText(entry.completeBaseName()), this, &CGenerationEditor::SlotAddTemplate)
            ->setData(entry.absoluteFilePath());
    }
}

void CGenerationEditor::FillAddMenu(QMenu& menu)
{
    const CTreeModel* pModel = Shell().GetActiveModel();
    if (!pModel)
        return;

    BuildTemplateMenu(menu);
    menu.addSeparator();
    QMenu& defaults = *menu.addMenu("Default generator");
    // Index 0 is left out. The index, not the class name, travels in the action's data to
    // SlotAddDefault, so it must stay the one that GetNodeTemplate takes.
    for (uint32_t i = 1; i < pModel->GetNodeTemplateCount(); ++i)
    {
        defaults
            .addAction(ToEntryText(pModel->GetNodeTemplate(i)->GetClassName()), this,
                       &CGenerationEditor::SlotAddDefault)
            ->setData(i);
    }
    AddCommands(menu, *m_pCommands, {EGenerationCommand::AddTemplateFromFile});
}

void CGenerationEditor::FillVisibilityMenu(QMenu& menu)
{
    using enum EGenerationCommand;
    AddCommands(menu, *m_pCommands, {Hide, Isolate, ShowAll});
    menu.addSeparator();
    AddCommands(menu, *m_pCommands, {ShowForces, ShowMeshForces, ShowCollisionObjects});
}

void CGenerationEditor::FillContextMenu(QMenu& menu)
{
    CTreeWindow* pWindow = Shell().GetActiveTreeWindow();
    if (!pWindow)
        return;
    // The selection is counted and the commands are updated before any entry is added, so the menu
    // opens with their present state.
    CountSelection(pWindow->m_cTreeModel);
    m_pCommands->Update();

    using enum EGenerationCommand;
    FillAddMenu(*menu.addMenu(ToolBarIcon("add_icon.png"), "Add generator"));
    AddNewForceMenu(menu, *pWindow);
    AddNewCollisionObjectMenu(menu, *pWindow);
    AddCommands(menu, *m_pCommands, {SaveTemplate});
    menu.addSeparator();
    AddCommands(menu, *m_pCommands, {Cut, Copy, Paste, PasteInto});
    // This may add nothing, so the entries around it cannot count on a fixed position in the menu.
    AddPropertyPasteEntry(menu, *pWindow);
    AddCommands(menu, *m_pCommands, {Duplicate, Delete, Rename});
    menu.addSeparator();
    AddCommands(menu, *m_pCommands, {Randomize, ClearNodeEdits});
    AddCommands(*menu.addMenu(AppIcon("Icons/node.png"), "Nodes"), *m_pCommands,
                {SelectAllNodes, SelectEditedNodes, RevealHiddenNodes});
    AddCommands(*menu.addMenu("Hand drawing"), *m_pCommands, {ConvertToHandDrawn, Lock, Target});
    menu.addSeparator();
    FillVisibilityMenu(*menu.addMenu(AppIcon("Generation ToolBar/toggle_visibility_only.png"), "Visibility"));
    AddCommands(menu, *m_pCommands, {Collapse, ZoomToFit});
}

void CGenerationEditor::SlotAddDefault()
{
    // sender() is null when the slot is called directly and not through a signal; the cast then
    // gives null and nothing is added.
    const auto* pAction = qobject_cast<const QAction*>(sender());
    // The model is looked up again when the entry is chosen, not remembered from when the menu was
    // filled. AddDefaultGenerator checks the range of the index itself.
    if (CTreeModel* pModel = Shell().GetActiveModel(); pModel && pAction && !IsBusy())
        AddDefaultGenerator(*pModel, pAction->data().toInt());
}

void CGenerationEditor::SlotAddTemplate()
{
    const auto* pAction = qobject_cast<const QAction*>(sender());
    // The data is the absolute path that BuildTemplateMenu stored. Here the document is needed and
    // not just its model, because loading a template goes through the document.
    if (CTreeDocument* pDocument = Shell().GetActiveDocument(); pDocument && pAction && !IsBusy())
        AddTemplate(*pDocument, pAction->data().toString().toStdString());
}
