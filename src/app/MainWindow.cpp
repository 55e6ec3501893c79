/*
 * Builds the main window, applies the preferences to it and takes it apart again. The constructor
 * arranges the docks around the document tabs first, lays the saved geometry over that, and
 * connects the signals last. A change of tab hands the docks the new model at once but leaves most
 * of the refreshing to queued idle work, so that the editors catch up in a later pass and not
 * inside the signal. Batch runs take the same path, but they neither restore nor store the
 * window's geometry.
 */
#include "app/MainWindow.h"

#include "app/console/Console.h"
#include "app/documents/DocumentTabs.h"
#include "editors/properties/PropertyBar.h"
#include "framework/app/RylMouseState.h"
#include "gl/RylTexture.h"
#include "gl/RylTextureText.h"
#include "tree_window/TreeWindow.h"
#include "tree_window/host/DisplaySystemWidget.h"
#include "widgets/Theme.h"

#include <QCloseEvent>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QToolButton>

#include <omp.h>

namespace
{
constexpr char c_szGeometryKey[] = "MainWindow/Geometry";
constexpr char c_szStateKey[] = "MainWindow/State";
constexpr QSize c_sizeDefault(1800, 1100);
} // namespace

MainWindow::MainWindow(ERunMode eMode)
    : RylSysApp(this), m_eMode(eMode), m_nProcessorThreads(omp_get_max_threads()), m_pwConsole(new CConsole(this)),
      m_pwTabs(new CDocumentTabs(this)), m_cDocks(*this, m_pwConsole)
{
    setWindowIcon(AppIcon("application.png"));
    setCentralWidget(m_pwTabs);
    CreateStatusBar();
    // Every context would compile for itself what the driver needs to make a texture's mip levels, which takes long
    // where it draws in software; the textures of every view are made in one.
    RylTexture::SetUploader([this](const std::function<void()>& fnUpload) { m_cSharedContext.RunInOwn(fnUpload); });
    RylTextureText::LoadDefaultFont();
    // This reaches into the property bar and the file commands, so the docks must have been built
    // by now.
    ApplyPreferences();

    // Images from a batch must not depend on the screen.
    resize(IsBatchRun() ? c_sizeDefault : c_sizeDefault.boundedTo(screen()->availableSize() * 0.95));
    m_cDocks.ArrangeByDefault();
    if (!IsBatchRun())
    {
        // On a first run both values are empty. Qt refuses an empty array and changes nothing, so
        // the size and the arrangement set above stand.
        const QSettings settings;
        restoreGeometry(settings.value(c_szGeometryKey).toByteArray());
        restoreState(settings.value(c_szStateKey).toByteArray());
    }

    connect(m_pwTabs, &CDocumentTabs::ActiveChanged, this, &MainWindow::OnActiveDocumentChanged);
    connect(m_pwTabs, &QTabWidget::tabCloseRequested, this, [this](int nTab) {
        if (!IsBusy())
            m_cFiles.Close(*m_pwTabs->GetWindow(nTab));
    });
    connect(&m_cInput, &CInputState::GestureEnded, this, [this] { m_cIdle.Wake(); });
    // The signal tells of later changes only, so the docks, the title and the menus get their
    // first state from this call.
    OnActiveDocumentChanged();
}

// Documents and editors go while the parts that they call are still there.
MainWindow::~MainWindow()
{
    // Destroy has to take the window out of the tabs: the loop asks for the first one again each
    // time and ends when the count reaches zero.
    while (m_pwTabs->count() > 0)
        m_pwTabs->Destroy(*m_pwTabs->GetWindow(0));
    m_cDocks.DestroyEditors();
    // Textures can be deleted only while a GL context is current, so the cache is left alone when
    // none can be made so.
    if (m_cSharedContext.MakeCurrent(nullptr))
        RylTexture::PurgeCache(/*bPurgeAll=*/true);
    // The uploader holds this window and its shared context, and must not outlive them.
    RylTexture::SetUploader({});
}

void MainWindow::CreateStatusBar()
{
    auto* pwCounts = new QToolButton;
    pwCounts->setAutoRaise(true);
    pwCounts->setFocusPolicy(Qt::NoFocus);
    pwCounts->setIcon(AppIcon("Icons/warning.png"));
    pwCounts->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    pwCounts->setToolTip(tr("Show the console"));
    statusBar()->addPermanentWidget(pwCounts);
    // The bar's height comes from the button plus 2 pixels and is then fixed, so that the layout
    // does not jump when the button appears or hides.
    statusBar()->setFixedHeight(pwCounts->sizeHint().height() + 2);
    pwCounts->hide();

    connect(pwCounts, &QToolButton::clicked, this, [this] { m_cDocks.ShowConsole(); });
    // With no errors and 3 warnings the button reads "Errors: 0   Warnings: 3"; when both counts
    // fall back to zero it disappears.
    connect(m_pwConsole, &CConsole::CountsChanged, pwCounts, [this, pwCounts] {
        const int nErrors = m_pwConsole->GetErrorCount();
        const int nWarnings = m_pwConsole->GetWarningCount();
        pwCounts->setText(tr("Errors: %1   Warnings: %2").arg(nErrors).arg(nWarnings));
        pwCounts->setVisible(nErrors + nWarnings > 0);
    });
}

void MainWindow::SetPreferences(const SPreferences& sPreferences)
{
    // The old values are kept for the comparison below, since m_sPreferences already holds the new
    // ones by then.
    const SPreferences sBefore = std::exchange(m_sPreferences, sPreferences);
    m_sPreferences.Save();
    ApplyPreferences();
    for (CTreeWindow* pWindow : m_pwTabs->GetWindows())
    {
        pWindow->UpdateBackgroundGradient();
        // Only a changed sample count puts the shaders out of date. The flag is or-ed in, so that
        // one already set for another reason is not lost.
        pWindow->m_cTreeModel.m_bShadersOutOfDate |= sBefore.m_nShadowSamples != sPreferences.m_nShadowSamples;
    }
    RequestToolbarUpdate();
    RequestRedrawAll();
}

void MainWindow::ApplyPreferences()
{
    const SPreferences& prefs = m_sPreferences;
    // With 8 threads granted at the start, the preference switches between 8 and 1.
    omp_set_num_threads(prefs.m_bMultithreading ? m_nProcessorThreads : 1);
    SetReverseNavigation(prefs.m_bReversePanning, prefs.m_bReverseRotating, prefs.m_bReverseZooming);
    m_cDocks.GetPropertyBar()->SetGroupStacking(prefs.m_bUseGroupStacking);
    m_cDocks.GetPropertyBar()->SetGroupClickReveals(prefs.m_iGroupClick == 0);
    // Zero minutes go out when autosave is turned off and in every batch run, whatever the
    // preference says.
    m_cFiles.SetAutoSaveInterval(
        std::chrono::minutes(prefs.m_bEnableAutosave && !IsBatchRun() ? prefs.m_nAutosaveMinutes : 0));
}

bool MainWindow::IsBusy() const
{
    // Guards the commands and the idle pass. The first three conditions hold for the whole
    // application, the last for the active document alone.
    return m_cProgress.IsRunning() || CDisplaySystemWidget::IsAnyPainting() || IsLoadingDocument() ||
           (GetActiveTreeWindow() && GetActiveTreeWindow()->IsBusy());
}

int MainWindow::GetErrorCount() const
{
    // Counts where Print sent the messages: to standard error in a batch run, to the console
    // widget otherwise.
    return IsBatchRun() ? m_cStandardError.GetErrorCount() : m_pwConsole->GetErrorCount();
}

void MainWindow::OnActiveDocumentChanged()
{
    m_cDocks.ShowModel(GetActiveModel());
    RefreshEverything();
    UpdateTitle();
    m_cMenus.Update();
}

void MainWindow::RefreshEverything()
{
    m_cDocks.RefreshCurveEditor();
    // These are only noted. When Selection is served, it requests the property sheets' selection,
    // the selection history, the toolbar and the view in turn, so they need no mention here.
    for (const EIdleWork eWork :
         {EIdleWork::Selection, EIdleWork::SheetRebuild, EIdleWork::AssetLists, EIdleWork::Timeline})
        m_cIdle.Request(eWork);
}

void MainWindow::UpdateTitle()
{
    const CTreeWindow* pWindow = GetActiveTreeWindow();
    setWindowTitle(pWindow ? GetDisplayName(*pWindow) + (pWindow->IsModified() ? "*" : "") + " - Quercoria"
                           : "Quercoria");
    m_pwTabs->UpdateTitles();
}

void MainWindow::closeEvent(QCloseEvent* pEvent)
{
    // While something is running CloseAll is not even called, so no document is closed behind a
    // refused request. A false from CloseAll keeps the window open as well.
    pEvent->setAccepted(!IsBusy() && m_cFiles.CloseAll());
    if (!pEvent->isAccepted() || IsBatchRun())
        return;
    QSettings settings;
    settings.setValue(c_szGeometryKey, saveGeometry());
    settings.setValue(c_szStateKey, saveState());
}
