/*
 * Creates the editor's docks and its two dialogs, lays the docks out around the view, and points
 * them at the model to show. ShowModel is for a change of model and resets the editors as well,
 * while FollowAssetLists only compares the model's assets with the lists remembered in
 * m_avShownAssets and updates the panes when they differ. The main window is the Qt parent of the
 * widgets, yet DestroyEditors deletes all but the console dock ahead of it.
 */
#include "app/EditorDocks.h"

#include "assets/Assets.h"
#include "editors/assets/AssetColorSetPane.h"
#include "editors/assets/AssetDisplacementPane.h"
#include "editors/assets/AssetMaskPane.h"
#include "editors/assets/AssetMaterialPane.h"
#include "editors/assets/AssetMeshPane.h"
#include "editors/curves/SplineEditorDialog.h"
#include "editors/generation/GenerationEditor.h"
#include "editors/generation/GenerationEditorDock.h"
#include "editors/properties/PropertyBar.h"
#include "editors/timeline/TimelineDockWidget.h"
#include "model/TreeModel.h"
#include "widgets/MiniColorDialog.h"

#include <QMainWindow>

namespace
{
// The object name is what the saved arrangement knows a dock by.
QDockWidget* CreateDock(QMainWindow& mainWindow, const QString& strTitle, QWidget* pwContents)
{
    auto* pwDock = new QDockWidget(strTitle, &mainWindow);
    pwDock->setObjectName(strTitle);
    // The dock becomes the parent of the contents and deletes them along with itself.
    pwDock->setWidget(pwContents);
    return pwDock;
}

// The order is fixed, so that two results can be compared list by list.
std::array<std::vector<SAssetListEntry>, 5> ListAssets(const CAssets& assets)
{
    return {assets.ListMaterials(), assets.ListColorSets(), assets.ListMeshes(), assets.ListMasks(),
            assets.ListDisplacements()};
}
} // namespace

void RaiseDock(QDockWidget& dock)
{
    dock.show();
    dock.raise();
}

// Members are initialised in the order of their declaration, so the material and mesh panes must
// be declared before m_apwPanes, which copies their pointers.
CEditorDocks::CEditorDocks(QMainWindow& mainWindow, QWidget* pwConsole)
    : m_mainWindow(mainWindow), m_pwConsoleDock(CreateDock(mainWindow, "Console", pwConsole)),
      m_pwCurveEditor(new CSplineEditorDialog(&mainWindow)), m_pwColorDialog(new CMiniColorDialog(&mainWindow)),
      m_pwPropertyBar(new CPropertyBar(&mainWindow)), m_pwTimeline(new CTimelineDockWidget(&mainWindow)),
      m_pwGeneration(new CGenerationEditorDock(&mainWindow)), m_pwMaterialPane(new CAssetMaterialPane(&mainWindow)),
      m_pwMeshPane(new CAssetMeshPane(&mainWindow)), m_apwPanes{m_pwMaterialPane, new CAssetColorSetPane(&mainWindow),
                                                                m_pwMeshPane, new CAssetMaskPane(&mainWindow),
                                                                new CAssetDisplacementPane(&mainWindow)}
{
    // These two do not come from CreateDock, so they get their names here. Another name would lose
    // their place in an arrangement saved earlier.
    m_pwPropertyBar->setObjectName("Properties");
    m_pwTimeline->setObjectName("Timeline");
}

// Both the default arrangement and DestroyEditors go by this list, so a new dock has to be added
// to it. The curve editor and the colour dialog are no docks and are handled on their own.
std::vector<QDockWidget*> CEditorDocks::GetAll() const
{
    std::vector<QDockWidget*> vDocks = {m_pwPropertyBar, m_pwGeneration};
    vDocks.insert(vDocks.end(), m_apwPanes.begin(), m_apwPanes.end());
    vDocks.insert(vDocks.end(), {m_pwTimeline, m_pwConsoleDock});
    return vDocks;
}

// The kind must be that of one of the panes, as the result of the search is dereferenced without a
// test.
CAssetPane& CEditorDocks::GetPane(EAssetKind eKind) const
{
    return **std::ranges::find(m_apwPanes, eKind, &CAssetPane::GetKind);
}

// Properties on the left; the graph above the assets on the right; timeline and console below the view.
void CEditorDocks::ArrangeByDefault()
{
    QMainWindow& window = m_mainWindow;
    window.setDockOptions(QMainWindow::AllowNestedDocks | QMainWindow::AllowTabbedDocks);
    window.setTabPosition(Qt::AllDockWidgetAreas, QTabWidget::North);
    // The side areas get the bottom corners, so the left and right columns reach down to the
    // window's edge and the bottom docks lie between them.
    window.setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
    window.setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
    // Starts from nothing, whatever the user has moved, tabbed or floated. Removing a dock also
    // hides it, which is why visibility is set again further down.
    for (QDockWidget* pwDock : GetAll())
    {
        window.removeDockWidget(pwDock);
        pwDock->setFloating(false);
    }

    window.addDockWidget(Qt::LeftDockWidgetArea, m_pwPropertyBar);
    window.addDockWidget(Qt::RightDockWidgetArea, m_pwGeneration);
    window.addDockWidget(Qt::RightDockWidgetArea, m_apwPanes.front(), Qt::Vertical);
    // Each pane is tabbed onto the one before it, so all end up in one group where the first was
    // placed.
    for (size_t i = 1; i < m_apwPanes.size(); ++i)
        window.tabifyDockWidget(m_apwPanes[i - 1], m_apwPanes[i]);
    window.addDockWidget(Qt::BottomDockWidgetArea, m_pwTimeline);
    window.addDockWidget(Qt::BottomDockWidgetArea, m_pwConsoleDock, Qt::Vertical);

    for (QDockWidget* pwDock : GetAll())
        pwDock->setVisible(pwDock != m_pwTimeline);
    // Comes after the panes are tabbed and shown, so that the first is the tab in front.
    m_apwPanes.front()->raise();
    // The first pane stands for its whole tab group here, as tabbed docks share one size.
    window.resizeDocks({m_pwPropertyBar, m_apwPanes.front()}, {380, 390}, Qt::Horizontal);
    window.resizeDocks({m_pwGeneration, m_apwPanes.front()}, {window.height() / 2, window.height() / 2}, Qt::Vertical);
    window.resizeDocks({m_pwConsoleDock}, {90}, Qt::Vertical);
}

// Afterwards the members still hold the old pointers, so no method that uses an editor may be
// called any more. A deleted widget takes itself off its parent's list, so the main window does
// not delete it again; the console dock is left to that window.
void CEditorDocks::DestroyEditors()
{
    for (QDockWidget* pwDock : GetAll())
    {
        if (pwDock != m_pwConsoleDock)
            delete pwDock;
    }
    delete m_pwCurveEditor;
    delete m_pwColorDialog;
}

// The model may be null, when there is none to show.
void CEditorDocks::ShowModel(CTreeModel* pModel)
{
    UpdateAssetPanes(pModel);
    m_pwPropertyBar->SetSelectedPlugins({});
    m_pwGeneration->GetEditor().Reset();
    m_pwGeneration->Refresh();
    // What they edit belongs to the document that was active, while undo steps go to the one that is.
    m_pwColorDialog->hide();
    m_pwCurveEditor->hide();
    m_pwTimeline->SlotStop();
}

void CEditorDocks::UpdateAssetPanes(CTreeModel* pModel)
{
    for (CAssetPane* pwPane : m_apwPanes)
        pwPane->SetTreeModel(pModel);
    // Remembered as the state that the panes now show. Without this, FollowAssetLists would find a
    // difference at each call.
    if (pModel)
        m_avShownAssets = ListAssets(pModel->GetAssets());
}

// Pasted generators and templates bring their assets along.
void CEditorDocks::FollowAssetLists(CTreeModel& model)
{
    // One pasted material already makes the first list differ, and then all panes are given the
    // model anew. Equal lists leave the panes untouched.
    if (ListAssets(model.GetAssets()) != m_avShownAssets)
        UpdateAssetPanes(&model);
}

// Unlike UpdateAssetPanes, this neither sets the model again nor renews the remembered lists.
void CEditorDocks::RefreshAssetPanes()
{
    for (CAssetPane* pwPane : m_apwPanes)
        pwPane->Refresh();
}

void CEditorDocks::UpdatePropertySheets(bool bRebuild)
{
    if (bRebuild)
        m_pwPropertyBar->RebuildPropertySheet();
    else
        m_pwPropertyBar->RefreshSheet();
}

void CEditorDocks::RefreshCurveEditor()
{
    // A hidden editor is skipped, and ShowModel hides it when the model changes.
    if (m_pwCurveEditor->isVisible())
        m_pwCurveEditor->Refresh();
}
