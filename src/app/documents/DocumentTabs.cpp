#include "app/documents/DocumentTabs.h"

#include "framework/app/ScopedProgress.h"
#include "tree_window/TreeWindow.h"
#include "tree_window/host/DisplaySystemGroupWidget.h"

#include <QFileInfo>
#include <QStackedWidget>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

namespace
{
// A model that has not grown yet gets room for a tree of ordinary size.
void FrameModel(CTreeWindow& window)
{
    CTreeModel& model = window.m_cTreeModel;
    if (model.m_vGenerators.size() > 1 && model.ComputeAndCull())
        model.UpdateRenderBatches();
    window.Zoom(EZoomType::All);
}
} // namespace

QString GetDisplayName(const CTreeWindow& window)
{
    const QString strName = QString::fromStdString(window.GetName());
    return strName.endsWith('*') ? strName.chopped(1) : strName;
}

CDocumentTabs::CDocumentTabs(QWidget* pwParent) : QTabWidget(pwParent)
{
    setDocumentMode(true);
    setTabsClosable(true);
    setMovable(true);
    tabBar()->setFocusPolicy(Qt::NoFocus);
    tabBar()->setDrawBase(false);
    connect(this, &QTabWidget::currentChanged, this, [this](int nTab) { SetActive(GetWindow(nTab)); });
}

CTreeWindow* CDocumentTabs::CreateTreeWindow(const std::string& strPath,
                                             const std::function<void(CTreeWindow&)>& beforeShown)
{
    const CScopedWaitCursor wait;
    SetActive(nullptr);
    auto pOwned = std::make_unique<CTreeWindow>();
    CTreeWindow* pWindow = pOwned.get();
    auto pwGroup = std::make_unique<CDisplaySystemGroupWidget>(std::move(pOwned), this);

    // Objects that are being read turn to the active window, but the editors hear of it only when it is complete.
    m_pActive = pWindow;
    const bool bLoaded = strPath.empty() || pWindow->Load(strPath);
    if (bLoaded && !pWindow->m_bHasStoredView)
        FrameModel(*pWindow);
    m_pActive = nullptr;
    m_bLastLoadCancelled = pWindow->WasLoadCancelled();
    if (!bLoaded)
    {
        pwGroup.reset();
        SetActive(GetWindow(currentIndex()));
        return nullptr;
    }

    pWindow->BuildToolbar(*pwGroup);
    pwGroup->ShowFilledBars();
    if (beforeShown)
        beforeShown(*pWindow);
    setCurrentIndex(addTab(pwGroup.release(), {}));
    pWindow->OnViewCreated();
    UpdateTitles();
    currentWidget()->setFocus();
    return pWindow;
}

// QTabWidget places its pages only once it is shown, when they have been shown and their views have drawn at whatever
// size they had. Placing them while the window is being shown spares each view a frame at the wrong size, which costs
// a few tenths of a second when OpenGL draws in software.
void CDocumentTabs::resizeEvent(QResizeEvent* pEvent)
{
    QTabWidget::resizeEvent(pEvent);
    if (isVisible())
        return;
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    if (auto* pwPages = findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly))
        pwPages->setGeometry(style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this));
}

void CDocumentTabs::Destroy(CTreeWindow& window)
{
    SetActive(nullptr);
    {
        // What the dying objects say must not reach another document.
        const QSignalBlocker quiet(this);
        delete widget(FindTab(window));
    }
    SetActive(GetWindow(currentIndex()));
}

void CDocumentTabs::Activate(CTreeWindow& window)
{
    setCurrentIndex(FindTab(window));
}

CTreeWindow* CDocumentTabs::GetWindow(int nTab) const
{
    const auto* pwGroup = qobject_cast<CDisplaySystemGroupWidget*>(widget(nTab));
    return pwGroup ? dynamic_cast<CTreeWindow*>(pwGroup->GetDisplaySystem()) : nullptr;
}

std::vector<CTreeWindow*> CDocumentTabs::GetWindows() const
{
    std::vector<CTreeWindow*> vWindows;
    for (int nTab = 0; nTab < count(); ++nTab)
        vWindows.push_back(GetWindow(nTab));
    return vWindows;
}

CTreeWindow* CDocumentTabs::FindFile(const QString& strPath) const
{
    const QString strCanonical = QFileInfo(strPath).canonicalFilePath();
    for (CTreeWindow* pWindow : GetWindows())
    {
        const QFileInfo file(QString::fromStdString(pWindow->GetFilename()));
        if (!strCanonical.isEmpty() && file.canonicalFilePath() == strCanonical)
            return pWindow;
    }
    return nullptr;
}

void CDocumentTabs::UpdateTitles()
{
    for (int nTab = 0; nTab < count(); ++nTab)
    {
        const CTreeWindow& window = *GetWindow(nTab);
        const QString strTitle = GetDisplayName(window).replace("&", "&&") + (window.IsModified() ? "*" : "");
        if (tabText(nTab) != strTitle)
            setTabText(nTab, strTitle);
        setTabToolTip(nTab, QString::fromStdString(window.GetFilename()));
    }
}

int CDocumentTabs::FindTab(const CTreeWindow& window) const
{
    const std::vector<CTreeWindow*> vWindows = GetWindows();
    return int(std::ranges::find(vWindows, &window) - vWindows.begin());
}

void CDocumentTabs::SetActive(CTreeWindow* pWindow)
{
    if (pWindow == m_pActive)
        return;
    if (m_pActive)
    {
        // What is being typed into a field still belongs to the document that is left.
        if (QWidget* pwFocus = window()->focusWidget(); pwFocus && !isAncestorOf(pwFocus))
            pwFocus->clearFocus();
        m_pActive->AbortManipulation();
        m_pActive->CloseUndoStep();
    }
    m_pActive = pWindow;
    emit ActiveChanged();
}
