/*
 * Opens the window's popup menus at the mouse cursor and keeps its ribbon. Nearly every slot
 * passes a fill function to RunMenu, which builds a fresh menu each time, so the entries reflect
 * the state at that moment.
 */
#include "display/3dDisplaySystem.h"
#include "model/forces/ForceTypes.h"
#include "tree_window/TreeWindow.h"
#include "tree_window/host/DisplaySystemGroupWidget.h"
#include "tree_window/menus/Ribbon.h"
#include "tree_window/menus/WindowMenus.h"

#include <QMenu>

namespace
{
void RunMenu(CTreeWindow& window, void (*pFill)(QMenu&, CTreeWindow&))
{
    // The menu lives on the stack, which works because exec blocks until it is closed. An empty
    // menu is not shown.
    QMenu menu(window.GetHostWidget());
    pFill(menu, window);
    if (!menu.isEmpty())
        menu.exec(QCursor::pos());
}
} // namespace

void CTreeWindow::BuildToolbar(CDisplaySystemGroupWidget& group)
{
    // The ribbon is made once; later calls keep the first one.
    if (!m_pRibbon)
        m_pRibbon = new CRibbon(*this, *group.GetRibbon());
}

void CTreeWindow::CreateToolBar()
{
    // Only refreshes, and does nothing before BuildToolbar has run.
    if (m_pRibbon)
        m_pRibbon->Refresh();
}

void CTreeWindow::ShowContextMenu()
{
    RunMenu(*this, m_pDisplaySystem->IsMouseOverViewportLabel() ? FillViewportMenu : FillContextMenu);
}

void CTreeWindow::OfferMeshForce(int nMeshIndex)
{
    // Holding Alt skips the question. Closing the menu without a choice counts as Cancel.
    if (!SysApp().IsAltDown())
    {
        QMenu menu(GetHostWidget());
        const QAction* pAdd = menu.addAction(tr("Add mesh force to the scene"));
        menu.addAction(tr("Cancel"));
        if (menu.exec(QCursor::pos()) != pAdd)
            return;
    }
    // Mesh forces are numbered after the built-in types, so mesh 0 becomes c_nForceTypeCount
    // itself. A negative index adds nothing.
    if (nMeshIndex >= 0)
        SlotAddForce(c_nForceTypeCount + nMeshIndex);
}

void CTreeWindow::SlotNewRenderModeMenu()
{
    RunMenu(*this, FillRenderModeMenu);
}

void CTreeWindow::SlotNewShowMenu()
{
    RunMenu(*this, FillShowMenu);
}

void CTreeWindow::SlotNewSelectionMenu()
{
    RunMenu(*this, FillSelectionStyleMenu);
}

void CTreeWindow::SlotSelection()
{
    RunMenu(*this, FillSelectionActionMenu);
}

void CTreeWindow::SlotNewWindMenu()
{
    RunMenu(*this, FillWindMenu);
}

void CTreeWindow::SlotWindowMenu()
{
    RunMenu(*this, FillWindowMenu);
}

void CTreeWindow::SlotNewForcesMenu()
{
    RunMenu(*this, FillForcesMenu);
}

void CTreeWindow::SlotNewCollisionObjectsMenu()
{
    RunMenu(*this, FillCollisionObjectsMenu);
}

void CTreeWindow::SlotAddGeometry()
{
    RunMenu(*this, FillAddGeometryMenu);
}

void CTreeWindow::SlotAddSceneObject()
{
    RunMenu(*this, FillAddSceneObjectMenu);
}

void CTreeWindow::SlotTransformMenu()
{
    RunMenu(*this, FillTransformMenu);
}
