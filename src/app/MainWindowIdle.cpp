// The idle pass: it computes, redraws, and brings the editors up to date with whatever has changed since the last one.
#include "app/MainWindow.h"
#include "display/3dDisplaySystem.h"
#include "editors/assets/AssetMaterialPane.h"
#include "editors/assets/AssetMeshPane.h"
#include "editors/generation/GenerationEditorDock.h"
#include "editors/properties/PropertyBar.h"
#include "editors/timeline/TimelineDockWidget.h"
#include "tree_window/TreeWindow.h"

#include <QApplication>
#include <QElapsedTimer>

void MainWindow::OnIdle()
{
    // Behind a dialog stands a command that is only half done.
    if (IsBusy() || QApplication::activeModalWidget())
        return m_cIdle.Wake(CIdlePump::c_nWhileBusy);

    QElapsedTimer passTime;
    passTime.start();
    CTreeWindow* pWindow = GetActiveTreeWindow();
    ServeSelection(pWindow);
    const bool bPlaying = m_cDocks.GetTimeline().AdvanceFrame();
    const bool bAnimating = (pWindow && ServeView(*pWindow)) || bPlaying;

    // The control that is being dragged, or whose menu is open, must not be replaced meanwhile.
    const bool bControlInUse = m_cInput.IsDraggingControl() || QApplication::activePopupWidget();
    if (!bControlInUse)
    {
        ServePropertyBar(pWindow);
        ServePanes(pWindow);
    }
    const bool bInAction = bControlInUse || CInputState::IsAnyButtonDown();
    if (pWindow && !bInAction)
        EndUserAction(*pWindow);
    m_cDocks.GetGenerationDock().Refresh();
    UpdateTitle();
    m_cMenus.Update();

    // What a held button holds back is served when it is released: the release wakes the pump (GestureEnded), so a
    // button held still asks for no passes. An open popup can close without a release or a key that ends a gesture,
    // so while one is open the pump looks again now and then.
    if (bAnimating)
        m_cIdle.Wake(std::max(CIdlePump::c_nNextFrame - int(passTime.elapsed()), CIdlePump::c_nAtOnce));
    else if (QApplication::activePopupWidget())
        m_cIdle.Wake(CIdlePump::c_nWhileBusy);
}

void MainWindow::ServeSelection(CTreeWindow* pWindow)
{
    if (!m_cIdle.Take(EIdleWork::Selection))
        return;
    if (pWindow)
        pWindow->OnSelectionChanged();
    m_cDocks.RefreshCurveEditor();
    for (const EIdleWork eWork :
         {EIdleWork::SheetSelection, EIdleWork::SelectionHistory, EIdleWork::ToolBar, EIdleWork::View})
        m_cIdle.Request(eWork);
}

bool MainWindow::ServeView(CTreeWindow& window)
{
    if (m_cIdle.Take(EIdleWork::Manipulators))
    {
        window.GetDisplaySystem().GetNodeManipulators().RequestFullRefresh();
        RequestRedraw();
    }
    if (!CInputState::IsAnyButtonDown() && m_cIdle.Take(EIdleWork::FullDetail))
        RequestRedraw();

    const bool bMoving = window.Animate();
    const bool bDraw = m_cIdle.Take(EIdleWork::View) || bMoving;
    // The frame that follows shows what the picks and the compute of this redraw asked to be shown.
    if (bDraw && !isMinimized() && window.Redraw())
        m_cIdle.Take(EIdleWork::View);
    if (m_cIdle.Take(EIdleWork::ToolBar))
        window.CreateToolBar();

    // The frame is painted after this pass, and may then ask for another.
    return bDraw && !isMinimized();
}

void MainWindow::ServePropertyBar(CTreeWindow* pWindow)
{
    CPropertyBar& bar = *m_cDocks.GetPropertyBar();
    if (m_cIdle.Take(EIdleWork::SheetSelection))
    {
        std::vector<RylPropertyContainer*> vSelected;
        if (pWindow)
            pWindow->GetSelectedObjects(vSelected);
        bar.SetSelectedPlugins(vSelected, /*bForce=*/true);
    }
    if (m_cIdle.Take(EIdleWork::GroupFocus))
        bar.SetFilterAndRebuild(std::exchange(m_strFocusGroup, {}));

    const bool bRebuild = m_cIdle.Take(EIdleWork::SheetRebuild);
    if (m_cIdle.Take(EIdleWork::SheetRefresh) || bRebuild)
        m_cDocks.UpdatePropertySheets(bRebuild);
}

void MainWindow::ServePanes(CTreeWindow* pWindow)
{
    if (m_cIdle.Take(EIdleWork::AssetLists))
        UpdateAssetPanes();
    else if (pWindow)
        m_cDocks.FollowAssetLists(pWindow->m_cTreeModel);

    if (m_cIdle.Take(EIdleWork::MaterialPane))
        m_cDocks.GetMaterialPane().OnIdleUpdate();
    if (m_cIdle.Take(EIdleWork::MeshPane))
        m_cDocks.GetMeshPane().OnIdleUpdate(m_bResetMeshView);
    if (m_cIdle.Take(EIdleWork::ColorSetPane))
        m_cDocks.GetPane(EAssetKind::ColorSet).Refresh();
    if (m_cIdle.Take(EIdleWork::Timeline))
        m_cDocks.GetTimeline().UpdateFromTreeWindow();
}

// All that was recorded since the buttons were last free becomes one undo step.
void MainWindow::EndUserAction(CTreeWindow& window)
{
    window.CloseUndoStep();
    if (m_cIdle.Take(EIdleWork::SelectionHistory))
        window.PushSelectionHistory();
}
