/*
 * Builds the menu bar once, in the constructor, and afterwards adjusts its entries to the active
 * document. The Fill methods describe entries as rows of look, command and query, and Add turns a
 * row into an action. AddCommand builds on Add and AddToggle on AddCommand: they wrap the command
 * so that it receives the tree window that is active when the entry is triggered, and record the
 * action in a list. Update walks that list and asks the stored queries what to enable and check.
 * Entries made with plain Add are not in the list, so they work without a document and keep their
 * own state up to date where they have any.
 */
#include "app/commands/MainMenus.h"

#include "app/MainWindow.h"
#include "app/commands/EditCommands.h"
#include "app/commands/ToolCommands.h"
#include "app/dialogs/AboutDialog.h"
#include "app/dialogs/HelpViewer.h"
#include "app/documents/RecentFiles.h"
#include "model/wind/Fan.h"
#include "tree_window/TreeWindow.h"
#include "tree_window/menus/MenuChoices.h"
#include "tree_window/menus/WindowMenus.h"
#include "widgets/Theme.h"

#include <QActionGroup>
#include <QDockWidget>
#include <QMenuBar>

#include <span>

namespace
{
// The pages on using the program, as the contents list them.
constexpr std::pair<const char*, const char*> c_aHelpTopics[] = {{"&Getting started", "start"},
                                                                 {"&Navigation", "navigation"},
                                                                 {"C&urves", "curves"},
                                                                 {"Hand &drawing", "drawing"},
                                                                 {"&Templates", "templates"},
                                                                 {"A&ssets", "assets"},
                                                                 {"&Forces", "forces"},
                                                                 {"&Wind", "wind"},
                                                                 {"The Quercoria &Pipeline", "pipeline"},
                                                                 {"The c&ommand line", "command-line"}};

bool HasSelection(CTreeWindow& window)
{
    return window.m_cTreeModel.GetSelectedObjectCount() > 0;
}

// Qt takes a single & in a menu text as the mark of a mnemonic and shows && as one &. Text from
// outside, such as file names and undo steps, goes through here: "Oak & ash" becomes "Oak && ash"
// and is shown as it was written.
QString EscapeMnemonics(QString strText)
{
    return strText.replace("&", "&&");
}
} // namespace

// The file commands and the docks must exist by now, since the File and View menus fetch them
// while they are filled. Update relies on the undo and redo actions that FillEditMenu stores.
CMainMenus::CMainMenus(MainWindow& mainWindow) : m_mainWindow(mainWindow)
{
    QMenuBar& bar = *mainWindow.menuBar();
    FillFileMenu(bar.addMenu("&File"));
    FillEditMenu(bar.addMenu("&Edit"));
    FillViewMenu(bar.addMenu("&View"));
    FillToolsMenu(bar.addMenu("&Tools"));
    QMenu* pHelp = bar.addMenu("&Help");
    pHelp->setObjectName("Help");
    FillHelpMenu(pHelp);
}

void CMainMenus::Update()
{
    CTreeWindow* pWindow = m_mainWindow.GetActiveTreeWindow();
    for (const SDocumentEntry& entry : m_vEntries)
    {
        // An entry without a query, such as Save, is enabled whenever there is an active window.
        // The window is tested first, so queries can take it by reference.
        entry.m_pAction->setEnabled(pWindow && (!entry.m_isEnabled || entry.m_isEnabled(*pWindow)));
        // setChecked emits toggled but not triggered, the signal that Add connects to, so
        // refreshing the marks runs no command.
        entry.m_pAction->setChecked(pWindow && entry.m_isChecked && entry.m_isChecked(*pWindow));
    }
    for (QMenu* pMenu : m_vWindowMenus)
        pMenu->setEnabled(pWindow);

    // The step's name follows the verb: "&Undo" and "move" give "&Undo move". Without a step the
    // text would end in a space, which trimmed() takes off.
    const auto Label = [](const QString& strVerb, const std::string& strStep) {
        return (strVerb + " " + EscapeMnemonics(QString::fromStdString(strStep))).trimmed();
    };
    m_pUndo->setText(Label("&Undo", pWindow ? pWindow->GetUndoName() : ""));
    m_pRedo->setText(Label("&Redo", pWindow ? pWindow->GetRedoName() : ""));
}

// ---- Kinds of entries ----

QAction* CMainMenus::Add(QMenu* pMenu, const SLook& look, std::function<void()> run)
{
    QAction* pAction = pMenu->addAction(look.m_strText);
    // One string can hold several shortcuts, separated by semicolons: "Ctrl+Y; Ctrl+Shift+Z" gives
    // Redo two.
    pAction->setShortcuts(QKeySequence::listFromString(look.m_pszShortcut));
    if (look.m_pszIcon)
        pAction->setIcon(AppIcon(QString("Icons/%1.png").arg(look.m_pszIcon)));

    // The connection ends with the main window, but the callback also uses this object, which
    // therefore has to live as long as entries can be triggered. The redraw is requested even if
    // the command was held back.
    QObject::connect(pAction, &QAction::triggered, &m_mainWindow, [this, run = std::move(run)] {
        // Shortcuts also arrive in the middle of a drag or a long operation.
        if (!m_mainWindow.IsBusy() && !m_mainWindow.IsInteractiveEditing())
            run();
        m_mainWindow.RequestRedrawAll();
    });
    return pAction;
}

QAction* CMainMenus::AddCommand(QMenu* pMenu, const SLook& look, Command run, Query isEnabled)
{
    // The window is looked up at the time of the trigger, not when the menu is built, so one entry
    // serves whichever document is active then. If there is none, nothing runs.
    QAction* pAction = Add(pMenu, look, [this, run = std::move(run)] {
        if (CTreeWindow* pWindow = m_mainWindow.GetActiveTreeWindow())
        {
            // Both calls come before the command, so that it starts with no manipulation under way
            // and with the previous undo step closed.
            pWindow->AbortManipulation();
            pWindow->CloseUndoStep();
            run(*pWindow);
        }
    });
    // The list keeps plain pointers that Update follows, so an action added here must not be
    // deleted while this object is in use. A menu that is cleared and refilled has to use Add
    // instead.
    m_vEntries.push_back({pAction, std::move(isEnabled), {}});
    return pAction;
}

QAction* CMainMenus::AddToggle(QMenu* pMenu, const SLook& look, Command run, Query isChecked)
{
    QAction* pAction = AddCommand(pMenu, look, [run = std::move(run)](CTreeWindow& window) {
        run(window);
        SysApp().RequestToolbarUpdate();
    });
    // Qt flips the mark of a checkable action itself when it is clicked. Update later sets it from
    // the query, so the document has the last word.
    pAction->setCheckable(true);
    // This must directly follow AddCommand, which has just pushed this entry at the back of the
    // list. No enabling query is passed on, so a toggle needs nothing but an open document.
    m_vEntries.back().m_isChecked = std::move(isChecked);
    return pAction;
}

void CMainMenus::AddWindowMenu(QMenu* pMenu, const QString& strTitle, void (*pfnFill)(QMenu&, CTreeWindow&))
{
    QMenu* pSubmenu = pMenu->addMenu(strTitle);
    QObject::connect(pSubmenu, &QMenu::aboutToShow, pSubmenu, [this, pSubmenu, pfnFill] {
        // Clearing comes before the test for a window, so entries filled for an earlier window do
        // not linger when none is active.
        pSubmenu->clear();
        if (CTreeWindow* pWindow = m_mainWindow.GetActiveTreeWindow())
            pfnFill(*pSubmenu, *pWindow);
    });
    m_vWindowMenus.push_back(pSubmenu);
}

// ---- The menus ----

void CMainMenus::FillFileMenu(QMenu* pMenu)
{
    MainWindow& main = m_mainWindow;
    // The callbacks below capture this by reference and use it long after the function has
    // returned, so the object behind it must last as long as the menu.
    CFileCommands& files = main.GetFiles();

    // Ctrl+N is the view's key for the node manipulator.
    Add(pMenu, {"&New", "Ctrl+Shift+N", "new"}, [&] { files.New(); });
    Add(pMenu, {"&Open...", "Ctrl+O", "open"}, [&] { files.Open(); });
    QMenu* pRecent = pMenu->addMenu("Open &recent");
    // The list is filled when the File menu opens, not when the submenu does: the submenu is
    // disabled while there are no recent files, and a disabled submenu cannot open to enable
    // itself again.
    QObject::connect(pMenu, &QMenu::aboutToShow, pRecent, [this, pRecent] { FillRecentMenu(pRecent); });
    Add(pMenu, {"Open sa&mple..."}, [&] { files.OpenSample(); });
    pMenu->addSeparator();
    AddCommand(pMenu, {"&Save", "Ctrl+S", "save"}, [&](CTreeWindow& window) { files.Save(window); });
    AddCommand(pMenu, {"Save &as...", "Ctrl+Shift+S"},
               [&](CTreeWindow& window) { files.SaveDocumentAs(window, /*bWithAssets=*/false); });
    AddCommand(pMenu, {"Save as &with assets..."},
               [&](CTreeWindow& window) { files.SaveDocumentAs(window, /*bWithAssets=*/true); });
    // Needs a document that already has a file name; a new one must be saved under a name first.
    AddCommand(
        pMenu, {"Save &incremental", "Ctrl+Alt+S"}, [&](CTreeWindow& window) { files.SaveIncremental(window); },
        [](CTreeWindow& window) { return !window.GetFilename().empty(); });
    AddCommand(pMenu, {"&Close", "Ctrl+W"}, [&](CTreeWindow& window) { files.Close(window); });
    pMenu->addSeparator();
    // The callback has no use for the window, but AddCommand still ties the entry to an open
    // document and ends a manipulation before the import.
    AddCommand(pMenu, {"Import ma&terial..."}, [&](CTreeWindow&) { main.ImportMaterialAsset(); });
    AddCommand(pMenu, {"Import mes&h..."}, [&](CTreeWindow&) { main.ImportMeshAsset(); });
    pMenu->addSeparator();
    AddCommand(pMenu, {"&Export image...", "Ctrl+E", "export"},
               [&](CTreeWindow& window) { files.ExportImage(window); });
    AddCommand(pMenu, {"Export materia&l..."}, [&](CTreeWindow& window) { files.ExportMaterial(window); });
    AddCommand(pMenu, {"Export image seq&uence..."}, [&](CTreeWindow& window) { files.ExportImageSequence(window); });
    AddCommand(pMenu, {"Export ca&ge..."}, [&](CTreeWindow& window) { files.ExportCage(window); });
    AddCommand(pMenu, {"Com&pile"}, [&](CTreeWindow&) { files.Compile(); });
    pMenu->addSeparator();
    Add(pMenu, {"&Quit", "Ctrl+Q"}, [&] { main.close(); });
}

void CMainMenus::FillRecentMenu(QMenu* pMenu)
{
    // This deletes the actions of the previous filling. The new ones are made with Add, so
    // Update's list holds no pointers to them.
    pMenu->clear();
    const QStringList vFiles = GetRecentFiles();
    for (qsizetype i = 0; i < vFiles.size(); ++i)
    {
        // The number is put in before the path, so a "%1" within a path is left alone. The first
        // file, "a&b", becomes "&1  a&&b", with the digit 1 as its mnemonic. The callback keeps
        // its own copy of the path, since the list is local.
        Add(pMenu, {QString("&%1  %2").arg(i + 1).arg(EscapeMnemonics(vFiles[i]))},
            [this, strPath = vFiles[i]] { m_mainWindow.GetFiles().OpenFile(strPath); });
    }
    pMenu->addSeparator();
    Add(pMenu, {"&Clear the list"}, ClearRecentFiles);
    pMenu->setEnabled(!vFiles.isEmpty());
}

void CMainMenus::FillEditMenu(QMenu* pMenu)
{
    MainWindow& main = m_mainWindow;
    // Turns a member function without arguments into a command that refreshes the whole main
    // window after the edit. The inner lambda copies the member pointer, because the parameter is
    // gone once this call returns.
    const auto ThenRefresh = [&main](void (CTreeDocument::*pfnEdit)()) {
        return [&main, pfnEdit](CTreeWindow& window) {
            (window.*pfnEdit)();
            main.RefreshEverything();
        };
    };

    // The undo count serves as the query: 0 converts to false and disables the entry, 3 converts
    // to true. The action is kept because Update also rewrites its text.
    m_pUndo =
        AddCommand(pMenu, {"&Undo", "Ctrl+Z", "undo"}, ThenRefresh(&CTreeDocument::Undo), &CTreeDocument::GetUndoCount);
    m_pRedo = AddCommand(pMenu, {"&Redo", "Ctrl+Y; Ctrl+Shift+Z", "redo"}, ThenRefresh(&CTreeDocument::Redo),
                         &CTreeDocument::GetRedoCount);
    AddCommand(pMenu, {"Undo &selection", "Ctrl+["}, ThenRefresh(&CTreeDocument::UndoSelection),
               &CTreeDocument::CanUndoSelection);
    AddCommand(pMenu, {"Redo se&lection", "Ctrl+]"}, ThenRefresh(&CTreeDocument::RedoSelection),
               &CTreeDocument::CanRedoSelection);
    pMenu->addSeparator();
    AddCommand(
        pMenu, {"Cu&t", "Ctrl+X", "cut"}, [](CTreeWindow& window) { window.Copy(nullptr, /*bCut=*/true); },
        HasSelection);
    AddCommand(
        pMenu, {"&Copy", "Ctrl+C", "copy"}, [](CTreeWindow& window) { window.Copy(); }, HasSelection);
    AddCommand(
        pMenu, {"&Paste", "Ctrl+V", "paste"}, [](CTreeWindow& window) { window.Paste(); },
        [](CTreeWindow&) { return CTreeDocument::CanPaste(); });
    // Needs at least one selected generator to paste into, and a clipboard that holds exactly one.
    AddCommand(pMenu, {"Paste &into", "Ctrl+Shift+V"}, ThenRefresh(&CTreeDocument::PasteInto), [](CTreeWindow& window) {
        return window.m_cTreeModel.m_sSelectionCounts.m_nGenerators > 0 &&
               CTreeDocument::ClipboardHoldsSingleGenerator();
    });
    AddCommand(pMenu, {"&Duplicate", "Ctrl+D", "duplicate"}, &CTreeDocument::Duplicate, HasSelection);
    AddCommand(pMenu, {"D&elete\tDel", "", "delete"}, &CTreeDocument::DeleteSelection, HasSelection);
    pMenu->addSeparator();
    AddCommand(pMenu, {"Select &all", "Ctrl+A"}, [&](CTreeWindow&) { main.SelectAll(true); });
    AddWindowMenu(pMenu, "Selec&t", FillSelectionActionMenu);
    AddCommand(
        pMenu, {"Re&name...", "F2", "rename"}, [&](CTreeWindow&) { main.RenameSelected(); }, CanRenameSelection);
    pMenu->addSeparator();
    Add(pMenu, {"Pre&ferences...", "Ctrl+,", "preferences"}, [&] {
        // The dialog edits a copy, which is handed back only if Edit returns true. Otherwise the
        // preferences in use stay untouched.
        if (SPreferences sPreferences = main.GetPreferences(); sPreferences.Edit(&main))
            main.SetPreferences(sPreferences);
    });
}

void CMainMenus::FillViewMenu(QMenu* pMenu)
{
    MainWindow& main = m_mainWindow;
    AddToggle(pMenu, {"&Overlay"}, &CTreeWindow::ToggleOverlay, &CTreeWindow::IsOverlayOn);
    AddToggle(pMenu, {"&Light"}, &CTreeWindow::ToggleLight, &CTreeWindow::IsLightOn);
    AddToggle(pMenu, {"&Height indicator"}, &CTreeWindow::ToggleHeightIndicator, &CTreeWindow::IsHeightIndicatorOn);
    AddToggle(pMenu, {"&Axis indicator"}, &CTreeWindow::ToggleAxisIndicator, &CTreeWindow::IsAxisIndicatorOn);
    AddToggle(pMenu, {"&Grid"}, &CTreeWindow::ToggleGrid, &CTreeWindow::IsGridOn);
    AddToggle(pMenu, {"Grou&nd"}, &CTreeWindow::ToggleGroundShadow, &CTreeWindow::IsGroundOn);
    pMenu->addSeparator();
    FillShowMenu(pMenu->addMenu("&Show"));
    FillRenderModeMenu(pMenu->addMenu("&Render mode"));
    FillFanMenu(pMenu->addMenu("Show &fan"));
    AddWindowMenu(pMenu, "Selection st&yle", FillSelectionStyleMenu);
    FillBackgroundMenu(pMenu->addMenu("&Background image"));
    FillDegradationMenu(pMenu->addMenu("&Degradation"));
    pMenu->addSeparator();

    // Docks do not depend on a document, so they use Add and set their own marks. The loop runs
    // once, so a dock created later gets no entry, and the listed ones must outlive the menu,
    // whose callbacks point to them.
    for (QDockWidget* pwDock : main.GetDocks().GetAll())
    {
        // The dock's own action follows its title, which for some names the selection.
        QAction* pShow = Add(pMenu, {pwDock->windowTitle()}, [pwDock] {
            if (pwDock->isHidden())
                RaiseDock(*pwDock);
            else
                pwDock->hide();
        });
        pShow->setCheckable(true);
        // Docks can also be closed by other means than this entry, so the mark is read afresh each
        // time the menu opens. isHidden tells whether the dock itself was hidden, not whether it
        // can be seen at the moment.
        QObject::connect(pMenu, &QMenu::aboutToShow, pwDock, [=] { pShow->setChecked(!pwDock->isHidden()); });
    }
    Add(pMenu, {"Reset &docks"}, [&] { main.GetDocks().ArrangeByDefault(); });
    // The exclusive or flips the full screen bit alone, so a maximized window is maximized again
    // afterwards: 2 ^ 4 = 6 on the way in, 6 ^ 4 = 2 on the way out.
    Add(pMenu, {"Full s&creen", "Alt+Return"}, [&] { main.setWindowState(main.windowState() ^ Qt::WindowFullScreen); });
}

void CMainMenus::FillShowMenu(QMenu* pMenu)
{
    // A key after a tab is only shown: it belongs to the view, and works while that has the focus.
    using SFlagChoices = std::span<const SMenuChoice<uint32_t>>;
    // Spans give the two tables a common type, whatever their lengths. The callbacks keep
    // references to the rows, which lie in the tables and not in the spans, so the tables must
    // outlive the menu.
    for (const SFlagChoices flags : {SFlagChoices(c_aGeometryFlags), SFlagChoices(c_aExtraFlags)})
    {
        for (const SMenuChoice<uint32_t>& row : flags)
        {
            AddToggle(
                pMenu, {row.m_pszText}, [&row](CTreeWindow& window) { window.ToggleDrawFlags(row.m_value); },
                [&row](CTreeWindow& window) { return (window.m_cTreeModel.m_uiDrawFlags & row.m_value) != 0; });
        }
    }
    pMenu->addSeparator();
    // Edges have a field of their own in the model instead of a bit in the draw flags, hence the
    // separate entry.
    AddToggle(pMenu, {"Edges"}, &CTreeWindow::SlotScribed,
              [](CTreeWindow& window) { return window.m_cTreeModel.m_bScribed; });
}

void CMainMenus::FillRenderModeMenu(QMenu* pMenu)
{
    // A group is exclusive by default: choosing one mode takes the mark off the others at once,
    // without waiting for Update. The menu is its parent and deletes it.
    auto* pGroup = new QActionGroup(pMenu);
    for (const SMenuChoice<ERenderMode>& row : c_aRenderModes)
    {
        if (!row.m_pszText) // the view's separators are left out here
            continue;
        pGroup->addAction(AddToggle(
            pMenu, {row.m_pszText}, [&row](CTreeWindow& window) { window.m_cTreeModel.SetRenderMode(row.m_value); },
            [&row](CTreeWindow& window) { return window.m_cTreeModel.m_eRenderMode == row.m_value; }));
    }
}

void CMainMenus::FillFanMenu(QMenu* pMenu)
{
    auto* pGroup = new QActionGroup(pMenu);
    for (const SMenuChoice<EFanVisibility>& row : c_aFanVisibilities)
    {
        // Fan visibility belongs to the application, so the window is ignored and the choice is
        // the same for all documents. The entries are still disabled while none is open.
        pGroup->addAction(AddToggle(
            pMenu, {row.m_pszText}, [&row](CTreeWindow&) { SysApp().SetFanVisibility(row.m_value); },
            [&row](CTreeWindow&) { return SysApp().GetFanVisibility() == row.m_value; }));
    }
}

void CMainMenus::FillDegradationMenu(QMenu* pMenu)
{
    // The return type is spelled out because a lambda would otherwise return the options by value
    // and copy them for every query. It captures nothing, so the queries can hold copies of it
    // after this function has returned.
    const auto Options = [](CTreeWindow& window) -> const SDegradationOptions& {
        return window.m_cTreeModel.m_sDegradation;
    };
    AddToggle(pMenu, {"&Degradation"}, &CTreeWindow::SlotToggleDegradation,
              [=](CTreeWindow& window) { return Options(window).m_bEnabled; });
    AddToggle(pMenu, {"&Interactive degradation"}, &CTreeWindow::SlotToggleInteractiveDegradation,
              [=](CTreeWindow& window) { return Options(window).m_bInteractiveEnabled; });
    AddToggle(pMenu, {"&Low detail navigation"}, &CTreeWindow::SlotToggleLowDetailNav,
              [=](CTreeWindow& window) { return Options(window).m_bLowDetailNavigation; });
    pMenu->addSeparator();
    AddCommand(pMenu, {"&Edit degradation..."}, &CTreeWindow::SlotEditDegradation);
    AddCommand(pMenu, {"Edit i&nteractive degradation..."}, &CTreeWindow::SlotEditInteractiveDegradation);
}

void CMainMenus::FillBackgroundMenu(QMenu* pMenu)
{
    AddCommand(pMenu, {"&Choose..."}, &CTreeWindow::SlotSelectBackgroundImage);
    AddCommand(pMenu, {"C&lear"}, &CTreeWindow::SlotClearBackgroundImage);
}

void CMainMenus::FillToolsMenu(QMenu* pMenu)
{
    // Binds the main window as the first argument, which leaves a callable that takes just the
    // tree window, as a command does. std::ref is needed because bind_front stores copies of its
    // arguments, and a widget cannot be copied.
    const auto Tool = [this](void (*pfnTool)(MainWindow&, CTreeWindow&)) {
        return std::bind_front(pfnTool, std::ref(m_mainWindow));
    };

    AddCommand(pMenu, {"Compute &ambient occlusion...", "O"}, Tool(BakeAmbientOcclusion));
    AddCommand(pMenu, {"&Clear ambient occlusion"}, Tool(ClearAmbientOcclusion));
    AddCommand(pMenu, {"Reset &lightmap scalars"}, Tool(ResetLightmapScalars));
    pMenu->addSeparator();
    AddCommand(pMenu, {"Generate collision &primitives..."}, &CTreeWindow::SlotGenerateCollisionPrimitives);
    AddCommand(pMenu, {"&Scale scene..."}, Tool(ScaleSceneByFactor));
    AddCommand(pMenu, {"Convert scene &units..."}, Tool(ConvertSceneUnits));
    pMenu->addSeparator();
    AddCommand(pMenu, {"Create &mesh asset from selection..."}, Tool(CreateMeshFromSelection), HasSelection);
    AddCommand(pMenu, {"Create c&ollection from selection"}, Tool(CreateCollectionFromSelection), HasSelection);
    AddCommand(pMenu, {"Simpli&fy selection..."}, Tool(SimplifySelection), HasSelection);
    AddCommand(pMenu, {"&Remove unused assets"}, Tool(RemoveUnusedAssets));
    AddCommand(pMenu, {"Switch to Su&bstances where possible"}, Tool(SwitchToSubstances));
    pMenu->addSeparator();
    AddWindowMenu(pMenu, "Add scene ob&ject", FillAddSceneObjectMenu);
    pMenu->addSeparator();
    AddCommand(pMenu, {"&Wind wizard..."}, [](CTreeWindow& window) { window.m_cTreeModel.GetFan()->RunWindWizard(); });
}

void CMainMenus::FillHelpMenu(QMenu* pMenu)
{
    MainWindow& main = m_mainWindow;
    Add(pMenu, {"&Contents", "F1", "help"}, [&] { main.OpenHelpTopic(CHelpViewer::c_szContents); });
    pMenu->addSeparator();
    // The callbacks refer to rows of a constant table that exists for the whole run, so they may
    // hold references to them.
    for (const auto& row : c_aHelpTopics)
        Add(pMenu, {row.first}, [&] { main.OpenHelpTopic(row.second); });
    pMenu->addSeparator();
    Add(pMenu, {"&About Quercoria"}, [&] {
        // The renderer is that of the context that the views share.
        main.MakeGLContextCurrent();
        ShowAboutDialog(&main, GatherSystemInfo());
    });
}
