// What the model and the framework ask of the application.
#include "app/MainWindow.h"
#include "app/commands/EditCommands.h"
#include "app/console/Console.h"
#include "app/dialogs/Questions.h"
#include "app/documents/DocumentTabs.h"
#include "editors/properties/PropertyBar.h"
#include "tree_window/TreeWindow.h"
#include "tree_window/host/DisplaySystemWidget.h"

#include <QApplication>

// ---- Messages, progress and questions ----

void MainWindow::Print(const std::string& strTagged)
{
    // Quiet mode comes before the choice of target, so such a message reaches neither of the two
    // error counters.
    if (IsQuietMode())
        return;
    if (IsBatchRun())
        m_cStandardError.Print(strTagged);
    else
        m_pwConsole->Print(strTagged);
}

bool MainWindow::BeginProgress(const std::string& strTitle, int nMaximum, bool bCancelButton)
{
    // The order of the conditions matters: Begin is reached only in an interactive run that is not
    // quiet, and only then can the answer be false.
    return IsQuietMode() || IsBatchRun() || m_cProgress.Begin(strTitle, nMaximum, bCancelButton);
}

void MainWindow::SetWaitCursor()
{
    // Qt keeps override cursors on a stack, so each call needs its own RestoreCursor, also on
    // paths that leave early.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void MainWindow::RestoreCursor()
{
    QApplication::restoreOverrideCursor();
}

EConflictChoice MainWindow::ResolveNodeGeneratorConflict(const std::string& strExplanation,
                                                         const std::string& strQuestion)
{
    // Nobody can answer in a batch run, and Cancel takes neither side of the conflict.
    if (IsBatchRun())
        return EConflictChoice::Cancel;
    // The dialog runs an event loop of its own, in which views may paint and make other GL
    // contexts current while the caller is in the middle of its work. The guard lives until the
    // answer is there.
    const CGlContextGuard context;
    return AskNodeGeneratorConflict(this, QString::fromStdString(strExplanation), QString::fromStdString(strQuestion));
}

bool MainWindow::ConfirmNodeEditLoss(int nCount)
{
    // True means that the edits may be lost. It is given without a question in quiet mode, in
    // batch runs and after an earlier Always.
    if (IsQuietMode() || IsBatchRun() || m_bNodeEditLossAccepted)
        return true;
    const CGlContextGuard context;
    const ELossAnswer eAnswer = AskNodeEditLoss(this, nCount);
    // Any answer but No lets this one loss happen; Always also silences the later questions. The
    // assignment cannot undo an earlier Always, because the test above has returned by then.
    m_bNodeEditLossAccepted = eAnswer == ELossAnswer::Always;
    return eAnswer != ELossAnswer::No;
}

// ---- The active document ----

void MainWindow::RecordUndo(RylPropertyContainer* pObject, const std::string& strLabel, bool bCreated)
{
    if (CTreeWindow* pWindow = GetActiveTreeWindow())
        pWindow->RecordUndo(pObject, strLabel, bCreated);
    RequestRedrawAll();
}

void MainWindow::ResetAndRecompute()
{
    if (CTreeWindow* pWindow = GetActiveTreeWindow())
        pWindow->RevertCancelledEdit();
}

std::string MainWindow::GetDocumentFolder() const
{
    const CTreeWindow* pWindow = GetActiveTreeWindow();
    // A folder named by the current document activity goes first. The window's last folder counts
    // only when that is empty and the window has one; in all other cases the base class decides.
    const bool bOwnFolder = GetDocumentActivity().m_strFolder.empty() && pWindow && !pWindow->GetLastFolder().empty();
    return bOwnFolder ? pWindow->GetLastFolder() : RylSysApp::GetDocumentFolder();
}

void MainWindow::SelectAll(bool bSelect)
{
    CTreeWindow* pWindow = GetActiveTreeWindow();
    if (!pWindow || IsQuietMode())
        return;
    // The window can itself be selected, as ShowWindowProperties does, and is let go first. With
    // bSelect false nothing stays selected.
    pWindow->SetSelected(false);
    pWindow->SelectAll(bSelect);
    OnSelectionChanged();
}

void MainWindow::RenameSelected()
{
    if (CTreeWindow* pWindow = GetActiveTreeWindow())
        RenameSelection(this, *pWindow);
}

void MainWindow::ShowWindowProperties()
{
    CTreeWindow* pWindow = GetActiveTreeWindow();
    if (!pWindow)
        return;
    // The order matters: SelectAll deselects the window too, so the window has to be selected
    // after it. The selection change is served in a later pass, which then finds the window
    // selected.
    SelectAll(false);
    pWindow->SetSelected(true);
    RaiseDock(*m_cDocks.GetPropertyBar());
}

// ---- Refreshes ----

void MainWindow::UpdatePropertyBar(bool bRebuild, bool bImmediate)
{
    // An immediate update asked for while a paint or a long operation runs is not dropped but
    // queued, and is served once the pump gets a free pass.
    if (bImmediate && !IsBusy())
        m_cDocks.UpdatePropertySheets(bRebuild);
    else
        m_cIdle.Request(bRebuild ? EIdleWork::SheetRebuild : EIdleWork::SheetRefresh);
}

void MainWindow::RequestPropertyGroupFocus(const std::string& strGroup)
{
    m_strFocusGroup = QString::fromStdString(strGroup);
    m_cIdle.Request(EIdleWork::GroupFocus);
}

void MainWindow::RequestMeshPaneUpdate(bool bResetView)
{
    m_bResetMeshView = bResetView;
    m_cIdle.Request(EIdleWork::MeshPane);
}

void MainWindow::MarkTreeWindowStateChanged()
{
    if (CTreeWindow* pWindow = GetActiveTreeWindow())
        pWindow->RequestExtraPass();
}

void MainWindow::RequestGenerationEditorUpdate(bool bAlsoRedrawView)
{
    m_cIdle.Wake(); // every pass looks for changes to the graph
    if (bAlsoRedrawView)
        RequestRedraw();
}

// ---- The active view ----

RylDisplaySystem* MainWindow::GetActiveDisplaySystem() const
{
    // Quiet mode gives callers the same null as having no document, so they must be ready for it
    // even while a tree is open.
    return IsQuietMode() ? nullptr : GetActiveTreeWindow();
}

void MainWindow::MakeGLContextCurrent()
{
    // A widget that paints must keep its context, which serves as well as any.
    if (CDisplaySystemWidget::IsAnyPainting())
        return;
    const CTreeWindow* pWindow = GetActiveTreeWindow();
    // Null is passed when no document is open or when the host widget is not a QOpenGLWidget; the
    // destructor asks for a context in the same way.
    m_cSharedContext.MakeCurrent(pWindow ? qobject_cast<QOpenGLWidget*>(pWindow->GetHostWidget()) : nullptr);
}

bool MainWindow::CanUseVertexBuffers() const
{
    const CTreeWindow* pWindow = GetActiveTreeWindow();
    // The failure counts for the whole program, the wish to save memory only for the active tree.
    // The answer can therefore change with the tab.
    return !m_bHighSpeedRenderingFailed && !(pWindow && pWindow->GetConserveGraphicsMemory());
}

void MainWindow::OnHighSpeedRenderingFailed(const std::string& strReason)
{
    // The exchange sets the flag and tells whether it was set before, so the report and the
    // rebuild happen once, however many draws fail. CanUseVertexBuffers already answers false when
    // the rebuild is asked for.
    if (std::exchange(m_bHighSpeedRenderingFailed, true))
        return;
    Printf("<error>High speed rendering has failed.\n"
           "<error>\n"
           "<error>reason: %s\n"
           "<error>\n"
           "<error>The application may be in an unstable state.  Please save your work.\n"
           "<error>Consider using the tree_window setting 'Conserve graphics card memory'\n"
           "<error>on this tree if it is a high polygon model.'\n"
           "<error>\n"
           "<error>Immediate mode rendering will be used for the rest of the session.\n\n",
           strReason);
    // Trees in other tabs are marked too, since their batches may have been built while vertex
    // buffers were still allowed.
    for (CTreeWindow* pWindow : m_pwTabs->GetWindows())
        pWindow->m_cTreeModel.MarkBatchesForRebuild();
    MarkTreeWindowStateChanged();
    RequestRedraw();
}

bool MainWindow::UseShaderVertexAttributes() const
{
    return GetActiveTreeWindow() && GetActiveTreeWindow()->IsRenderingWithShaders();
}

bool MainWindow::IsRenderingScreenshot() const
{
    return GetActiveTreeWindow() && GetActiveTreeWindow()->m_bRenderingScreenshot;
}

float MainWindow::GetControlPointSize() const
{
    // Without a document the framework's default size serves.
    return GetActiveTreeWindow() ? GetActiveTreeWindow()->GetControlPointSize() : RylSysApp::GetControlPointSize();
}

// ---- Preferences ----

bool MainWindow::GetHighlightSelectedGeneratorsNodes() const
{
    return m_sPreferences.m_bHighlightSelectedGeneratorsNodes;
}

void MainWindow::ToggleUseSliders()
{
    m_sPreferences.m_bUseSliders = !m_sPreferences.m_bUseSliders;
    m_sPreferences.Save();
    // The rebuild is queued, so a control in the sheet that calls this from its own handler is not
    // replaced beneath itself.
    UpdatePropertyBar(/*bRebuild=*/true, /*bImmediate=*/false);
}

void MainWindow::SetFanVisibility(EFanVisibility eVisibility)
{
    m_sPreferences.m_nFanVisibility = int(eVisibility);
    m_sPreferences.Save();
    RequestRedraw();
}

// ---- The mouse ----

bool MainWindow::IsInteractiveEditing() const
{
    // Covers both ways to drag a value: a control in an editor, and a manipulator in the active
    // view.
    return m_cInput.IsDraggingControl() || (GetActiveTreeWindow() && GetActiveTreeWindow()->IsManipulating());
}

bool MainWindow::IsMouseButtonDown(EMouseAction eAction) const
{
    // The buttons are read from Qt at this moment. Which button and modifiers make up an action
    // depends on the control scheme in the preferences.
    return IsMouseActionHeld(eAction, QApplication::mouseButtons(), m_cInput.GetModifiers(), GetControlScheme());
}
