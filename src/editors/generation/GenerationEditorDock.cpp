/*
 * Builds the dock, a toolbar above the widget that hosts the generation editor. The toolbar mixes
 * the editor's shared actions with buttons whose menus are filled anew as they open. Refresh
 * brings toolbar, actions and view into line with the active model.
 */
#include "editors/generation/GenerationEditorDock.h"

#include "editors/generation/GenerationCommands.h"
#include "editors/generation/GenerationEditor.h"
#include "tree_window/host/DisplaySystemWidget.h"
#include "tree_window/menus/MenuIcons.h"
#include "tree_window/menus/WindowMenus.h"
#include "widgets/Shell.h"
#include "widgets/Theme.h"

#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
// The window is looked up when the menu opens, not when the toolbar is built, so the menu suits
// whichever window is active by then. Without one it stays empty.
auto ForActiveWindow(void (*pfnFill)(QMenu&, CTreeWindow&))
{
    return [pfnFill](QMenu& menu) {
        if (CTreeWindow* pWindow = Shell().GetActiveTreeWindow())
            pfnFill(menu, *pWindow);
    };
}
} // namespace

CGenerationEditorDock::CGenerationEditorDock(QWidget* pwParent)
    : QDockWidget("Generation", pwParent), m_pwToolBar(new QToolBar)
{
    setObjectName("Generation");
    auto pEditor = std::make_unique<CGenerationEditor>();
    // The pointer is taken before the move below hands the editor over to its host widget.
    m_pEditor = pEditor.get();
    auto* pwView = new CDisplaySystemWidget(std::move(pEditor));
    pwView->setMinimumSize(160, 140);
    // With this policy Qt delivers the right button as plain mouse events, which the editor needs
    // to tell a context click from a drag.
    pwView->setContextMenuPolicy(Qt::PreventContextMenu);
    pwView->installEventFilter(m_pEditor);

    auto* pwContents = new QWidget;
    auto* pLayout = new QVBoxLayout(pwContents);
    pLayout->setContentsMargins({});
    pLayout->setSpacing(0);
    pLayout->addWidget(m_pwToolBar);
    pLayout->addWidget(pwView, 1);
    setWidget(pwContents);
    // The toolbar takes its actions from the editor's commands, so m_pEditor must be set by now.
    FillToolBar();
}

void CGenerationEditorDock::FillToolBar()
{
    using enum EGenerationCommand;
    const auto AddGroup = [this](std::initializer_list<EGenerationCommand> aCommands) {
        m_pwToolBar->addSeparator();
        for (const EGenerationCommand eCommand : aCommands)
            m_pwToolBar->addAction(m_pEditor->GetCommands().GetAction(eCommand));
    };

    m_pwToolBar->setIconSize({18, 18});
    QToolButton* pwAdd =
        AddMenuButton(ToolBarIcon("add_icon.png"), "Add", [this](QMenu& menu) { m_pEditor->FillAddMenu(menu); });
    pwAdd->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    pwAdd->setToolTip("Add a generator that grows on the selected one");
    AddMenuButton(ToolBarIcon("forces_icon.png"), "Forces", ForActiveWindow(FillForcesMenu));
    AddMenuButton(ToolBarIcon("collision_icon.png"), "Collision objects", ForActiveWindow(FillCollisionObjectsMenu));
    AddMenuButton(AppIcon("Generation ToolBar/toggle_visibility_only.png"), "Visibility",
                  [this](QMenu& menu) { m_pEditor->FillVisibilityMenu(menu); });
    AddGroup({Duplicate, Delete, Randomize, ClearNodeEdits});
    AddGroup({Lock, Target});
    AddGroup({ZoomToFit});
}

QToolButton* CGenerationEditorDock::AddMenuButton(const QIcon& icon, const QString& strText,
                                                  std::function<void(QMenu&)> fill)
{
    auto* pwMenu = new QMenu(strText, this);
    pwMenu->setIcon(icon);
    connect(pwMenu, &QMenu::aboutToShow, this, [pwMenu, fill = std::move(fill)] {
        // Clearing a menu does not delete its submenus, which would pile up with each opening.
        // Direct children suffice, as they take their own submenus with them.
        qDeleteAll(pwMenu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
        pwMenu->clear();
        fill(*pwMenu);
    });

    m_pwToolBar->addAction(pwMenu->menuAction());
    // The toolbar makes a QToolButton for an action that is added to it, so the cast holds once
    // the action is in.
    auto* pwButton = static_cast<QToolButton*>(m_pwToolBar->widgetForAction(pwMenu->menuAction()));
    pwButton->setPopupMode(QToolButton::InstantPopup);
    // The menu takes the event that would tell the button that the pointer has left it.
    connect(pwMenu, &QMenu::aboutToHide, pwButton, [pwButton] { pwButton->setAttribute(Qt::WA_UnderMouse, false); });
    return pwButton;
}

void CGenerationEditorDock::Refresh()
{
    m_pwToolBar->setEnabled(Shell().GetActiveModel() != nullptr);
    m_pEditor->GetCommands().Update();
    m_pEditor->UpdateView();
}
