/*
 * Carries out the file commands on the documents in the main window's tabs. Opening goes through
 * OpenFile, which reuses a window that already has the file. Saves funnel into RunSave, and
 * closing asks through ConfirmClose before Destroy removes anything. Backups follow the same life:
 * AutoSave writes them, a successful save or a close discards them, and those left by an earlier
 * run are offered at the start and adopted by the recovered window.
 */
#include "app/commands/FileCommands.h"

#include "app/MainWindow.h"
#include "app/dialogs/Questions.h"
#include "app/documents/DocumentTabs.h"
#include "app/documents/ModelCompiler.h"
#include "app/documents/RecentFiles.h"
#include "app/services/StatusNotes.h"
#include "assets/Assets.h"
#include "editors/assets/AssetMaterialPane.h"
#include "editors/timeline/TimelineDockWidget.h"
#include "framework/app/ScopedProgress.h"
#include "framework/files/Paths.h"
#include "framework/files/ProgramFiles.h"
#include "gl/RylTexture.h"
#include "model/operations/CageExport.h"
#include "tree_window/TreeWindow.h"
#include "widgets/Shell.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QOpenGLWidget>
#include <QStatusBar>

namespace
{
using namespace std::chrono_literals;

constexpr char c_szObjFilter[] = "Wavefront OBJ (*.obj);;All files (*)";
constexpr int c_nStatusMilliseconds = 5000;

QString GetPath(const CTreeWindow& window)
{
    return QString::fromStdString(window.GetFilename());
}

// The redo count matters because a document whose changes were all undone can be unmodified and
// still hold steps that the user may want back.
bool IsUntouched(const CTreeWindow& window)
{
    return window.GetFilename().empty() && !window.IsModified() && window.GetRedoCount() == 0;
}

// A field that is being typed into hands over its value when it loses the focus.
void CommitTyping()
{
    // Losing the focus runs handlers that may delete the widget. The QPointer turns null in that
    // case, so the focus is given back only to a widget that still exists.
    if (const QPointer<QWidget> pwFocus = QApplication::focusWidget())
    {
        pwFocus->clearFocus();
        if (pwFocus)
            pwFocus->setFocus();
    }
}
} // namespace

CFileCommands::CFileCommands(MainWindow& mainWindow) : m_mainWindow(mainWindow)
{
    // The retry timer fires once per start, two seconds after AutoSave found the moment
    // unsuitable. The other timer repeats at the interval that SetAutoSaveInterval gives it. Both
    // call AutoSave.
    m_cRetryTimer.setSingleShot(true);
    m_cRetryTimer.setInterval(2s);
    for (QTimer* pTimer : {&m_cAutoSaveTimer, &m_cRetryTimer})
        pTimer->callOnTimeout([this] { AutoSave(); });
}

// ---- Opening ----

void CFileCommands::New()
{
    m_mainWindow.GetTabs().CreateTreeWindow();
}

void CFileCommands::Open()
{
    for (const QString& strPath : m_mainWindow.GetOpenFileNames(&m_mainWindow, "Open Model", c_szModelFilter))
        OpenFile(strPath);
}

void CFileCommands::OpenSample()
{
    // cleanPath resolves the "..": an application folder of /opt/trees/bin gives
    // /opt/trees/samples.
    const QString strFolder = QDir::cleanPath(QString::fromStdString(SysApp().GetApplicationFolder()) + "/../samples");
    const QString strPath =
        m_mainWindow.GetOpenFileName(&m_mainWindow, "Open Sample", "Sample Models (*.qzh)", strFolder + "/");
    if (!strPath.isEmpty())
        OpenFile(strPath);
}

CTreeWindow* CFileCommands::OpenFile(const QString& strPath)
{
    CDocumentTabs& tabs = m_mainWindow.GetTabs();
    // The absolute path is used for the search, the load and the recent files alike, so that a
    // relative path does not pass for a different file.
    const QString strAbsolute = QFileInfo(strPath).absoluteFilePath();
    // Decided before the load, as the new window would raise the tab count to 2. Only a lone,
    // untouched document gives way to the opened file.
    CTreeWindow* pBlank = tabs.count() == 1 && IsUntouched(*tabs.GetWindow(0)) ? tabs.GetWindow(0) : nullptr;
    CTreeWindow* pWindow = tabs.FindFile(strAbsolute);
    if (!pWindow)
        pWindow = ReadIntoNewWindow(strAbsolute);
    if (!pWindow)
    {
        // A file that fails to load leaves the recent list, but a load that the user cancelled
        // says nothing against the file, so its entry stays.
        if (!tabs.WasLastLoadCancelled())
            RemoveRecentFile(strAbsolute);
        return nullptr;
    }

    tabs.Activate(*pWindow);
    AddRecentFile(strAbsolute);
    // The blank document goes last, once the other window is active. A failed load returns earlier
    // and leaves it in place.
    if (pBlank)
        Destroy(*pBlank);
    return pWindow;
}

// A large model takes a while to read, to grow and to draw for the first time, and the last shows no progress of its
// own: the status bar says what is going on from the start.
CTreeWindow* CFileCommands::ReadIntoNewWindow(const QString& strPath)
{
    QStatusBar& statusBar = *m_mainWindow.statusBar();
    const QString strName = QFileInfo(strPath).fileName();
    const QString strOpening = "Opening " + strName + "...";
    ShowStatusNow(statusBar, strOpening);
    CTreeWindow* pWindow = m_mainWindow.GetTabs().CreateTreeWindow(strPath.toStdString(), [&](CTreeWindow& window) {
        // A host widget that is no QOpenGLWidget casts to null and gets no drawing message.
        if (auto* pwView = qobject_cast<QOpenGLWidget*>(window.GetHostWidget()))
            ShowStatusUntilFirstFrame(statusBar, *pwView, "Drawing " + strName + "...");
    });
    ClearStatus(statusBar, strOpening);
    return pWindow;
}

// ---- Saving ----

bool CFileCommands::Save(CTreeWindow& window)
{
    // A sample is the program's, and the next build or installation would replace the user's work on it.
    if (window.GetFilename().empty() || IsProgramFile(window.GetFilename()))
        return SaveDocumentAs(window, /*bWithAssets=*/false);
    return RunSave(window, [&] { return window.Save(); });
}

bool CFileCommands::SaveDocumentAs(CTreeWindow& window, bool bWithAssets)
{
    const QString strCaption = bWithAssets ? "Save Model with Assets" : "Save Model";
    QString strPath = window.GetFilename().empty() ? "Untitled.qzh" : GetPath(window);
    // Asks until the user picks a place outside the program's own folders or gives up. Cancelling
    // the file dialog, the suffix step or the question about another name returns false with
    // nothing written.
    for (;;)
    {
        strPath = m_mainWindow.GetSaveFileName(&m_mainWindow, strCaption, c_szModelFilter, strPath);
        if (strPath.isEmpty() || !EnsureSuffix(&m_mainWindow, strPath, "qzh"))
            return false;
        if (!IsProgramFile(strPath.toStdString()))
            break;
        if (!AskToContinue(&m_mainWindow, strCaption,
                           QFileInfo(strPath).fileName() +
                               " is in a folder that comes with the program, and the next build or installation "
                               "replaces what is there. Give your model a name in a folder of your own.",
                           "Choose another name"))
            return false;
        // Drops the folder, so the next round proposes the name alone and not the program's folder
        // again.
        strPath = QFileInfo(strPath).fileName();
    }
    // Two windows must not end up with the same file. Saving a document over its own file is
    // allowed, hence the comparison with window.
    if (const CTreeWindow* pOther = m_mainWindow.GetTabs().FindFile(strPath); pOther && pOther != &window)
    {
        Printf("<alert>File [%s] is open in another window. Close that one first.\n", strPath.toStdString());
        return false;
    }
    return RunSave(window, [&] { return window.Save(strPath.toStdString(), bWithAssets); });
}

bool CFileCommands::SaveIncremental(CTreeWindow& window)
{
    // Takes the same detour as Save: the next version of a sample would otherwise be written among
    // the program's files.
    if (IsProgramFile(window.GetFilename()))
        return SaveDocumentAs(window, /*bWithAssets=*/false);
    return RunSave(window, [&] { return window.SaveIncremental(); });
}

// The order matters. Typed text is committed first so that it becomes part of the saved model,
// then ambient occlusion is computed if the preferences ask for it, and the open undo step is
// closed before writing. The callback does the actual writing, which lets all three kinds of save
// share these steps.
bool CFileCommands::RunSave(CTreeWindow& window, const std::function<bool()>& write)
{
    CommitTyping();
    if (m_mainWindow.GetPreferences().m_bAoOnSave)
        window.m_cTreeModel.ComputeAmbientOcclusion(/*bOnLoad=*/false);
    window.CloseUndoStep();
    // The wait cursor lives only as long as this if statement. A failed write returns before the
    // backup is discarded, so the user's last auto-save survives it.
    if (const CScopedWaitCursor wait; !write())
        return false;

    m_cBackups.Discard(window);
    AddRecentFile(GetPath(window));
    m_mainWindow.statusBar()->showMessage("Saved " + GetPath(window), c_nStatusMilliseconds);
    m_mainWindow.RefreshEverything();
    return true;
}

// ---- Exporting ----

bool CFileCommands::ExportImage(CTreeWindow& window)
{
    // No value means that nothing was exported. An empty string is a success too: the image went
    // to the clipboard and has no path.
    const std::optional<std::string> strWritten = window.ExportImage();
    if (!strWritten)
        return false;
    m_mainWindow.statusBar()->showMessage(strWritten->empty()
                                              ? QString("Copied the image to the clipboard")
                                              : "Exported the image to " + QString::fromStdString(*strWritten),
                                          c_nStatusMilliseconds);
    return true;
}

void CFileCommands::ExportImageSequence(CTreeWindow& window)
{
    std::string strPath;
    // An end frame of 0 still gives a last frame of 1.
    const int nLastFrame = std::max(int(window.m_cTreeModel.m_sTimelineData.m_uiEndFrame), 1);
    if (!window.RunScreenshotDialog(strPath, /*bMaterial=*/false, nLastFrame) || strPath.empty())
        return;
    // The frame rate and the wind setting are read from CTreeWindow's static getters after the
    // dialog has run, not handed back by it.
    m_mainWindow.GetDocks().GetTimeline().RenderSequence(
        strPath, CTreeWindow::GetSequenceFrameRate(), CTreeWindow::GetSequenceIncludeWind(),
        [&](const std::string& strFramePath) { return window.RenderScreenshot(strFramePath); });
}

void CFileCommands::ExportMaterial(CTreeWindow& window)
{
    if (const std::optional<SAssetMaterial> material = window.ExportMaterial())
        m_mainWindow.GetDocks().GetMaterialPane().SetCopiedMaterial(*material);
}

bool CFileCommands::ExportCage(CTreeWindow& window)
{
    CTreeModel& model = window.m_cTreeModel;
    // Brings the model up to date before the cages are gathered from it.
    model.ComputeAndCull();
    const SAssetMesh mesh = GatherCageMeshes(model);
    // No quads in the first level of detail means no cage. The user is told so before being asked
    // for a file name.
    if (mesh.Lods[0].QuadIndices.empty())
    {
        QMessageBox box(QMessageBox::Information, "Export Cage", "This model has no cage to export.", QMessageBox::Ok,
                        &m_mainWindow);
        box.setInformativeText("A cage is made by subdivision branches that grow on a cage generator. To have one, "
                               "add a set of them with Add › Subdivision in the Generation pane.");
        box.exec();
        return false;
    }

    // A model saved as oak.qzh proposes oak_cage.obj beside it; an unsaved one proposes Cage.obj.
    const QString strProposed = window.GetFilename().empty()
                                    ? "Cage.obj"
                                    : QString::fromStdString(StripExtension(window.GetFilename()) + "_cage.obj");
    QString strPath = m_mainWindow.GetSaveFileName(&m_mainWindow, "Export Cage", c_szObjFilter, strProposed);
    if (strPath.isEmpty() || !EnsureSuffix(&m_mainWindow, strPath, "obj"))
        return false;
    // A cage is made of quads, whatever the model draws.
    if (!model.GetAssets().SaveMesh(mesh, mesh.Lods[0], strPath.toStdString(), /*bQuads=*/true))
    {
        QMessageBox box(QMessageBox::Warning, "Export Cage", "The cage could not be written to " + strPath + ".",
                        QMessageBox::Ok, &m_mainWindow);
        box.setInformativeText("The console says why. Choose a folder that can be written to.");
        box.exec();
        return false;
    }
    m_mainWindow.statusBar()->showMessage("Exported the cage to " + strPath, c_nStatusMilliseconds);
    return true;
}

bool CFileCommands::Compile()
{
    CTreeWindow* pWindow = m_mainWindow.GetActiveTreeWindow();
    const QString& strCompiler = m_mainWindow.GetPreferences().m_strCompiler;
    if (!pWindow)
        return false;
    if (strCompiler.isEmpty())
    {
        Printf("<warning>No model compiler is set. Name one under Edit->Preferences.\n");
        m_mainWindow.GetDocks().ShowConsole();
        return false;
    }

    // A document without a file counts as unsaved even when it is unmodified, since the compiler
    // has nothing to read.
    const bool bSaved = !pWindow->GetFilename().empty() && !pWindow->IsModified();
    // Agreeing is not enough: Save has to succeed as well, or nothing is compiled. A batch run has
    // nobody to ask, so it skips both the question and the save.
    if (!bSaved && !m_mainWindow.IsBatchRun() &&
        !(AskToContinue(&m_mainWindow, "Compile", "The compiler reads the saved model.", "Save") && Save(*pWindow)))
        return false;
    return StartModelCompiler(strCompiler, *pWindow);
}

// ---- Closing ----

bool CFileCommands::Close(CTreeWindow& window)
{
    if (!ConfirmClose(window))
        return false;
    Destroy(window);
    return true;
}

bool CFileCommands::CloseAll()
{
    // A copy of the list, because Destroy takes windows out of the tabs while the loop below runs.
    const std::vector<CTreeWindow*> vWindows = m_mainWindow.GetTabs().GetWindows();
    // All questions come before the first window is destroyed. The first refusal stops the asking
    // and keeps every window open, though documents saved up to then stay saved.
    if (!std::ranges::all_of(vWindows, [this](CTreeWindow* pWindow) { return ConfirmClose(*pWindow); }))
        return false;
    for (CTreeWindow* pWindow : vWindows)
        Destroy(*pWindow);
    return true;
}

bool CFileCommands::ConfirmClose(CTreeWindow& window)
{
    // Committing the typed text and closing the undo step come before IsModified is asked, so that
    // a value still being typed can count as a change.
    CommitTyping();
    window.CloseUndoStep();
    if (!window.IsModified() || m_mainWindow.IsBatchRun())
        return true;

    // Brings the document to the front, so the user sees which one the question is about.
    m_mainWindow.GetTabs().Activate(window);
    std::vector<std::string> vMissing;
    window.m_cTreeModel.GetAssets().CollectMissingMeshFiles(vMissing);
    const ECloseAnswer eAnswer = AskSaveBeforeClosing(&m_mainWindow, GetDisplayName(window), vMissing);
    // Choosing to save allows the close only if Save succeeds, so a failed or cancelled save keeps
    // the window. Discarding allows it, and any other answer keeps the window.
    return eAnswer == ECloseAnswer::Save ? Save(window) : eAnswer == ECloseAnswer::Discard;
}

void CFileCommands::Destroy(CTreeWindow& window)
{
    // The backup is looked up by its window, so it must go while the window still exists.
    m_cBackups.Discard(window);
    m_mainWindow.GetTabs().Destroy(window);
    // OpenGL textures can only be deleted while a context is current, and the destroyed window may
    // have held the current one.
    m_mainWindow.MakeGLContextCurrent();
    RylTexture::PurgeCache(/*bPurgeAll=*/false);
}

// ---- Auto-save ----

void CFileCommands::SetAutoSaveInterval(std::chrono::milliseconds interval)
{
    // A retry still pending from the old setting would otherwise save once more, even after
    // auto-save was switched off.
    m_cRetryTimer.stop();
    if (interval > 0ms)
        m_cAutoSaveTimer.start(interval);
    else
        m_cAutoSaveTimer.stop();
}

void CFileCommands::AutoSave()
{
    // Puts the save off while the program is busy, a button is held down, or a dialog or menu is
    // open. Each attempt starts the retry timer again, so it checks every two seconds until the
    // moment is good.
    if (m_mainWindow.IsBusy() || CInputState::IsAnyButtonDown() || QApplication::activeModalWidget() ||
        QApplication::activePopupWidget())
        return m_cRetryTimer.start();

    for (CTreeWindow* pWindow : m_mainWindow.GetTabs().GetWindows())
    {
        // A document that is no longer modified, for instance after an undo, needs no backup, and
        // an old one would offer outdated work.
        if (!pWindow->IsModified())
            m_cBackups.Discard(*pWindow);
        else if (m_cBackups.Write(*pWindow))
            m_mainWindow.statusBar()->showMessage("Auto-saved " + GetDisplayName(*pWindow), c_nStatusMilliseconds);
    }
}

void CFileCommands::OfferRecovery()
{
    for (SBackup& backup : CBackups::ClaimAbandoned())
    {
        // A document that was never saved has no model path, so it goes by the name of a new one.
        const QString strName =
            backup.m_strModelPath.isEmpty() ? "New Quercoria" : QFileInfo(backup.m_strModelPath).fileName();
        const ERecoveryAnswer eAnswer = AskRecovery(&m_mainWindow, strName, backup.m_strPath);
        // Any third answer neither recovers nor discards the backup here.
        if (eAnswer == ERecoveryAnswer::Recover)
            Recover(std::move(backup));
        else if (eAnswer == ERecoveryAnswer::Discard)
            backup.Discard();
    }
}

// Takes the backup by value, so the caller moves it in and gives up its own. If the backup cannot
// be loaded, the function returns without calling Discard on it.
void CFileCommands::Recover(SBackup backup)
{
    CTreeWindow* pWindow = m_mainWindow.GetTabs().CreateTreeWindow(backup.m_strPath.toStdString());
    if (!pWindow)
        return;
    // The window was read from the backup's file, so it has to be told the path of the model
    // itself, which is empty for one that was never saved.
    pWindow->MarkRecovered(backup.m_strModelPath.toStdString());
    // From here on m_cBackups holds the backup for this window, so the next successful save or the
    // close discards it like any other.
    m_cBackups.Adopt(*pWindow, std::move(backup));
}
