// The application's one main window, and the front through which everything below reaches the user interface. The
// work is done by its parts; requests are noted here and served together by the idle pass.
#pragma once

#include "app/EditorDocks.h"
#include "app/Preferences.h"
#include "app/commands/FileCommands.h"
#include "app/commands/MainMenus.h"
#include "app/services/GlContexts.h"
#include "app/services/IdlePump.h"
#include "app/services/InputState.h"
#include "app/services/ProgressDisplay.h"
#include "framework/app/ConsoleApp.h"
#include "widgets/Shell.h"

#include <QMainWindow>

class CConsole;
class CDocumentTabs;
class CHelpViewer;

// Chosen once, when the window is built, and asked for through IsBatchRun from then on.
enum class ERunMode
{
    Interactive,
    Batch // nothing waits for a click, messages go to standard error, and the settings are left as they are
};

// One object plays three roles: Qt's window, RylSysApp for the model and the framework, and CShell
// for the views and editors. Many of the overrides do no work themselves but note a kind of idle
// work, so that repeated requests before the next pass cost one refresh. QMainWindow has to stay
// the first base, because Qt's moc demands that the QObject class comes first.
class MainWindow : public QMainWindow, public RylSysApp, public CShell
{
    Q_OBJECT

public:
    // ---- The window and its parts (MainWindow.cpp) ----

    explicit MainWindow(ERunMode eMode = ERunMode::Interactive);
    ~MainWindow() override;

    CDocumentTabs& GetTabs() const { return *m_pwTabs; }
    CConsole& GetConsole() const { return *m_pwConsole; }
    CEditorDocks& GetDocks() { return m_cDocks; }
    CFileCommands& GetFiles() { return m_cFiles; }

    const SPreferences& GetPreferences() const { return m_sPreferences; }
    // Stores and applies them.
    void SetPreferences(const SPreferences& sPreferences);

    // While a long operation or a paint is under way, no document may be changed, saved or closed.
    bool IsBusy() const;
    // The views, editors and menus catch up with what has changed in its next pass.
    const CIdlePump& GetIdlePump() const { return m_cIdle; }
    int GetErrorCount() const;
    // In a batch run, text placed after the tag of each warning and error from now on, such as the job that they are
    // about; empty for none.
    void SetMessageContext(std::string strContext) { m_cStandardError.SetContext(std::move(strContext)); }
    // Has every view and editor show the active document anew.
    void RefreshEverything();

    // ---- RylSysApp (MainWindowApp.cpp) ----

    void Print(const std::string& strTagged) override;
    // True tells the caller to go on. It also comes back when no display was started, as in quiet
    // mode and batch runs.
    bool BeginProgress(const std::string& strTitle, int nMaximum, bool bCancelButton) override;
    // This and the next two go straight to m_cProgress without asking for the mode, so they can
    // arrive there although BeginProgress has begun nothing.
    bool UpdateProgress(int nValue, const std::string& strText) override { return m_cProgress.Update(nValue, strText); }
    bool PollProgress() override { return m_cProgress.Poll(); }
    void EndProgress() override { m_cProgress.End(); }
    void SetWaitCursor() override;
    void RestoreCursor() override;
    EConflictChoice ResolveNodeGeneratorConflict(const std::string& strExplanation,
                                                 const std::string& strQuestion) override;
    bool ConfirmNodeEditLoss(int nCount) override;

    // Adds to the undo step that is still open. The idle pass closes it in EndUserAction once no
    // button is held, no control is dragged and no popup is open.
    void RecordUndo(RylPropertyContainer* pObject, const std::string& strLabel, bool bCreated = false) override;
    void ResetAndRecompute() override;
    std::string GetDocumentFolder() const override;

    // Only noted here. ServeSelection later tells the window and the curve editor, and queues the
    // property bar, once for all changes made up to then.
    void OnSelectionChanged() override { m_cIdle.Request(EIdleWork::Selection); }
    void SelectAll(bool bSelect) override;
    void RenameSelected() override;
    void ShowWindowProperties() override;

    // bRebuild chooses between making the sheets anew and refreshing their values. bImmediate asks
    // for it within this call, which is granted only when nothing is running.
    void UpdatePropertyBar(bool bRebuild, bool bImmediate) override;
    void RequestPropertyGroupFocus(const std::string& strGroup) override;
    void RequestRedraw() override { m_cIdle.Request(EIdleWork::View); }
    // Goes by way of the generation editor's request, so that the pump is woken and the view
    // redrawn; RequestRedraw asks for the view alone.
    void RequestRedrawAll() override { RequestGenerationEditorUpdate(/*bAlsoRedrawView=*/true); }
    void MarkTreeWindowStateChanged() override;
    void RequestGenerationEditorUpdate(bool bAlsoRedrawView) override;
    // The argument has no effect. A pass that is not put off refreshes the generation dock in any
    // case, so waking the pump is enough.
    void LayoutGenerationEditor(bool /*bAnimate*/) override { m_cIdle.Wake(); }
    void RequestToolbarUpdate() override { m_cIdle.Request(EIdleWork::ToolBar); }
    void RequestManipulatorUpdate() override { m_cIdle.Request(EIdleWork::Manipulators); }
    // Unlike the requests around it, this acts within the call and does not wait for the idle
    // pass.
    void RefreshAssetPanes() override { m_cDocks.RefreshAssetPanes(); }
    void RequestMaterialPaneUpdate() override { m_cIdle.Request(EIdleWork::MaterialPane); }
    void RequestMeshPaneUpdate(bool bResetView) override;
    void UpdateTimeline() override { m_cIdle.Request(EIdleWork::Timeline); }
    // Needs no kind of work of its own, since a pass that is not put off updates the menus at its
    // end.
    void UpdateUndoRedoUI() override { m_cIdle.Wake(); }
    // No timer is started here. The request stays in the pump until a pass with an open document
    // finds no mouse button down, and then causes a redraw.
    void StartDegradationRecoveryTimer() override { m_cIdle.Request(EIdleWork::FullDetail); }

    RylDisplaySystem* GetActiveDisplaySystem() const override;
    void MakeGLContextCurrent() override;
    bool CanUseVertexBuffers() const override;
    void OnHighSpeedRenderingFailed(const std::string& strReason) override;
    bool UseShaderVertexAttributes() const override;
    bool IsRenderingScreenshot() const override;
    bool IsSimplifying() const override { return m_bSimplifying; }
    // Set while the simplification tool's dialog runs.
    void SetSimplifying(bool bSimplifying) { m_bSimplifying = bSimplifying; }
    float GetControlPointSize() const override;

    float GetSizeIndicator() const override { return m_sPreferences.m_fSizeIndicator; }
    int GetShadowSampleCount() const override { return m_sPreferences.GetShadowSampleCount(); }
    bool GetWarnAboutNodeEditLosses() const override { return m_sPreferences.m_bWarnAboutNodeEditLosses; }
    bool GetHighlightSelectedGeneratorsNodes() const override;
    bool GetUseSliders() const override { return m_sPreferences.m_bUseSliders; }
    void ToggleUseSliders() override;
    bool GetGradientBackground() const override { return m_sPreferences.m_bGradientBackground; }
    // The preferences hold a plain number. SetFanVisibility stores it by the opposite cast, so the
    // values of the enumeration must not be renumbered while saved settings use them.
    EFanVisibility GetFanVisibility() const override { return EFanVisibility(m_sPreferences.m_nFanVisibility); }
    void SetFanVisibility(EFanVisibility eVisibility) override;
    EControlScheme GetControlScheme() const override { return EControlScheme(m_sPreferences.m_eControlScheme); }

    bool IsInteractiveEditing() const override;
    bool IsMouseButtonDown(EMouseAction eAction) const override;
    // The modifiers come from m_cInput, which IsMouseButtonDown asks as well, so that keys and
    // mouse actions are judged by the same state.
    bool IsControlDown() const override { return m_cInput.GetModifiers().testFlag(Qt::ControlModifier); }
    bool IsShiftDown() const override { return m_cInput.GetModifiers().testFlag(Qt::ShiftModifier); }
    bool IsAltDown() const override { return m_cInput.GetModifiers().testFlag(Qt::AltModifier); }
    bool IsKeyDown(char cKey) const override { return m_cInput.IsKeyDown(cKey); }

    // ---- CShell (MainWindowShell.cpp) ----

    bool IsBatchRun() const override { return m_eMode == ERunMode::Batch; }
    // Null when no document is open. The model is a member of its window, so the pointer is good
    // only as long as that window lives.
    CTreeModel* GetActiveModel() const override;
    CTreeDocument* GetActiveDocument() const override;
    CTreeWindow* GetActiveTreeWindow() const override;
    std::vector<CTreeDocument*> ListOpenDocuments() const override;

    void ClearPropertyBar() override;
    bool UsesSmoothScrolling() const override { return m_sPreferences.m_bSmoothScrolling; }
    void OpenColorDialog(const QString& strTitle, const QColor& color, QObject* pReceiver,
                         std::function<void(const QColor&)> onChange, const QPoint& ptGlobal) override;
    void DisconnectColorDialog(QObject* pReceiver) override;
    void EditCurves(const std::vector<CSplineProperty*>& vCurves, ECurveKind eKind, const QPoint& ptGlobal, float fMinX,
                    float fMaxX) override;

    // Works at once on the active model, or on null when there is none. The idle pass calls it
    // too, when AssetLists has been requested.
    void UpdateAssetPanes() override { m_cDocks.UpdateAssetPanes(GetActiveModel()); }
    void RequestColorSetPaneUpdate() override { m_cIdle.Request(EIdleWork::ColorSetPane); }
    void GotoAsset(EAssetKind eKind, int nValue, bool bValueIsIndex) override;
    void ImportMaterialAsset() override;
    void ImportMeshAsset() override { AddMeshes(/*bWithWizard=*/true); }
    void AddMeshAsset() override { AddMeshes(/*bWithWizard=*/false); }
    void ReloadAssetInAllWindows(const std::string& strFileName) override;

    void FillAddGeneratorMenu(QMenu& menu) override;
    void AddDefaultGenerator(int nNodeTemplate) override;

    void CompileTree() override { m_cFiles.Compile(); }
    void ComputeAmbientOcclusion() override;
    void StepTimeline(int nFrames) override;
    bool AskWindWizard(SWindWizardAnswers& sAnswers) override;

    void OpenHelpTopic(const QString& strTopic) override { ShowHelp(strTopic, {}); }
    void OpenContextHelp(const RylPropertyContainer* pObject, const QString& strGroup) override;
    void OpenUrl(const QString& strAddress) override;
    void OpenSampleModel() override { m_cFiles.OpenSample(); }

protected:
    void closeEvent(QCloseEvent* pEvent) override;

private:
    void CreateStatusBar();
    void ApplyPreferences();
    void OnActiveDocumentChanged();
    void UpdateTitle();
    void AddMeshes(bool bWithWizard);
    void ShowHelp(const QString& strTopic, const QString& strHeading);

    // ---- The idle pass (MainWindowIdle.cpp) ----

    void OnIdle();
    // The window may be null here, in ServePropertyBar and in ServePanes, because the editors must
    // be brought up to date without a document too. ServeView and EndUserAction take a reference,
    // as the pass calls them only when there is a window.
    void ServeSelection(CTreeWindow* pWindow);
    // True when another frame should follow.
    bool ServeView(CTreeWindow& window);
    void ServePropertyBar(CTreeWindow* pWindow);
    void ServePanes(CTreeWindow* pWindow);
    // Runs in each unblocked pass that finds no action under way, and therefore also when nothing
    // has been recorded since the last one.
    void EndUserAction(CTreeWindow& window);

    const ERunMode m_eMode;
    // Read before ApplyPreferences first sets the OpenMP count. Once that count has been set to 1
    // the library would report 1, and the number to go back to would be lost.
    const int m_nProcessorThreads; // as the environment grants them
    SPreferences m_sPreferences = SPreferences::Load();
    CConsoleApp m_cStandardError{/*bRegister=*/false};
    // Members are destroyed in the reverse order of their declaration. The pump stands before the
    // docks, the files and the menus, so that a request made while those go still finds it.
    CIdlePump m_cIdle{[this] { OnIdle(); }};
    CInputState m_cInput;
    CSharedGlContext m_cSharedContext;
    CProgressDisplay m_cProgress{*this};

    // These widgets belong to their Qt parents, which delete them in the base class's destructor,
    // after the members here have gone. That is why ~MainWindow destroys documents and editors
    // itself beforehand.
    CConsole* m_pwConsole;
    CDocumentTabs* m_pwTabs;
    // Stays null until help is first asked for; ShowHelp then makes the viewer and keeps it.
    CHelpViewer* m_pwHelp = nullptr;
    // Must stay below m_pwConsole, which its constructor receives: members are initialised in the
    // order of declaration, not in that of the constructor's list.
    CEditorDocks m_cDocks;
    CFileCommands m_cFiles{*this};
    CMainMenus m_cMenus{*this};

    // Filled by RequestPropertyGroupFocus and emptied by ServePropertyBar when it uses it. A
    // second request before that pass replaces the first.
    QString m_strFocusGroup;
    bool m_bResetMeshView = false;

    bool m_bNodeEditLossAccepted = false; // for the rest of this run
    // Set once and not cleared again, which keeps vertex buffers off in every document until the
    // program ends.
    bool m_bHighSpeedRenderingFailed = false;
    bool m_bSimplifying = false;
};
