#include "app/EditorDocks.h"

#include "editors/curves/SplineEditorDialog.h"
#include "editors/properties/PropertyBar.h"
#include "editors/timeline/TimelineDockWidget.h"
#include "widgets/MiniColorDialog.h"

#include <QMainWindow>

namespace
{
// The object name is what the saved arrangement knows a dock by.
QDockWidget* CreateDock(QMainWindow& mainWindow, const QString& strTitle, QWidget* pwContents)
{
    auto* pwDock = new QDockWidget(strTitle, &mainWindow);
    pwDock->setObjectName(strTitle);
    pwDock->setWidget(pwContents);
    return pwDock;
}
} // namespace

void RaiseDock(QDockWidget& dock)
{
    dock.show();
    dock.raise();
}

CEditorDocks::CEditorDocks(QMainWindow& mainWindow, QWidget* pwConsole)
    : m_mainWindow(mainWindow), m_pwConsoleDock(CreateDock(mainWindow, "Console", pwConsole)),
      m_pwCurveEditor(new CSplineEditorDialog(&mainWindow)), m_pwColorDialog(new CMiniColorDialog(&mainWindow)),
      m_pwPropertyBar(new CPropertyBar(&mainWindow)), m_pwTimeline(new CTimelineDockWidget(&mainWindow))
{
    m_pwPropertyBar->setObjectName("Properties");
    m_pwTimeline->setObjectName("Timeline");
}

std::vector<QDockWidget*> CEditorDocks::GetAll() const
{
    return {m_pwPropertyBar, m_pwTimeline, m_pwConsoleDock};
}

// Properties on the left; the graph above the assets on the right; timeline and console below the view.
void CEditorDocks::ArrangeByDefault()
{
    QMainWindow& window = m_mainWindow;
    window.setDockOptions(QMainWindow::AllowNestedDocks | QMainWindow::AllowTabbedDocks);
    window.setTabPosition(Qt::AllDockWidgetAreas, QTabWidget::North);
    window.setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
    window.setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
    for (QDockWidget* pwDock : GetAll())
    {
        window.removeDockWidget(pwDock);
        pwDock->setFloating(false);
    }

    window.addDockWidget(Qt::LeftDockWidgetArea, m_pwPropertyBar);
    window.addDockWidget(Qt::BottomDockWidgetArea, m_pwTimeline);
    window.addDockWidget(Qt::BottomDockWidgetArea, m_pwConsoleDock, Qt::Vertical);

    for (QDockWidget* pwDock : GetAll())
        pwDock->setVisible(pwDock != m_pwTimeline);
    window.resizeDocks({m_pwPropertyBar}, {340}, Qt::Horizontal);
    window.resizeDocks({m_pwConsoleDock}, {90}, Qt::Vertical);
}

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

void CEditorDocks::ShowModel(CTreeModel*)
{
    m_pwPropertyBar->SetSelectedPlugins({});
    m_pwColorDialog->hide();
    m_pwTimeline->SlotStop();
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
    if (m_pwCurveEditor->isVisible())
        m_pwCurveEditor->Refresh();
}
