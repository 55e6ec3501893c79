// The running application as everything below the user interface sees it. The bodies here are the answers of an
// application that has no windows; the main window overrides them. Only Print and CreateGuid may be called by workers.
#pragma once

#include "framework/app/Messages.h"
#include "framework/object/ObjectGuid.h"

#include <chrono>

class RylDisplaySystem;
class RylImage;
class RylPropertyContainer;

enum class EMouseAction
{
    Select = 0,
    Navigate = 1,
    Context = 2
};

enum class EControlScheme
{
    Default = 0,
    Maya = 1,
    Max = 2
};

enum class EFanVisibility
{
    Always = 0,
    WhenWindIsOn = 1,
    Never = 2
};

// The user's answer when an edit could go to a node or to its generator.
enum class EConflictChoice
{
    Generator = 0,
    GeneratorClearingNodeEdit = 1,
    Node = 2,
    Cancel = 3
};

// What the document at work is doing. That document sets the fields with CScopedValue for as long as the work lasts,
// whichever window is active, or none.
struct SDocumentActivity
{
    bool m_bLoading = false;
    bool m_bSerializing = false;
    bool m_bRestoringObjects = false;
    bool m_bApplyingUndo = false;
    bool m_bAutoSaving = false;
    std::string m_strFolder; // what stored paths are relative to; empty for GetDocumentFolder's own choice
};

class RylSysApp
{
public:
    // The first object registered is the application until it is destroyed; null registers nothing.
    explicit RylSysApp(RylSysApp* pToRegister);
    virtual ~RylSysApp();
    RylSysApp(const RylSysApp&) = delete;
    RylSysApp& operator=(const RylSysApp&) = delete;

    virtual SObjectGuid CreateGuid() { return SObjectGuid::Generate(); }
    virtual double GetElapsedSeconds() const;
    virtual void SetMultithreading(bool bOn);

    // Messages. Print takes a finished tagged text: build one with Printf.
    virtual void Print(const std::string& strTagged) = 0;
    template <typename... TArgs>
    void Printf(const char* pszFormat, const TArgs&... args)
    {
        ::Printf(pszFormat, args...);
    }
    virtual void SetQuietMode(bool bQuiet) { m_bQuiet = bQuiet; }
    virtual bool IsQuietMode() const { return m_bQuiet; }

    // Progress; see CScopedProgress. Beginning fails while another is shown; updating answers false once cancelled.
    virtual bool BeginProgress(const std::string& /*strTitle*/, int /*nMaximum*/, bool /*bCancelButton*/)
    {
        return true;
    }
    virtual bool UpdateProgress(int /*nValue*/, const std::string& /*strText*/) { return true; }
    // Lets the user see and cancel the progress shown, and changes nothing of it; false once cancelled.
    virtual bool PollProgress() { return true; }
    virtual void EndProgress() {}
    virtual void SetWaitCursor() {}
    virtual void RestoreCursor() {}

    // Questions.
    virtual EConflictChoice ResolveNodeGeneratorConflict(const std::string& /*strExplanation*/,
                                                         const std::string& /*strQuestion*/)
    {
        return EConflictChoice::Cancel;
    }
    virtual bool ConfirmNodeEditLoss(int /*nCount*/) { return true; }

    // Undo. An object is recorded before it changes, or with bCreated just after it was made.
    virtual void RecordUndo(RylPropertyContainer* /*pObject*/, const std::string& /*strLabel*/,
                            bool /*bCreated*/ = false)
    {
    }
    virtual void ResetAndRecompute() {}

    // The document at work.
    SDocumentActivity& GetDocumentActivity() { return m_sActivity; }
    const SDocumentActivity& GetDocumentActivity() const { return m_sActivity; }
    bool IsLoadingDocument() const { return m_sActivity.m_bLoading; }
    bool IsSerializingDocument() const { return m_sActivity.m_bSerializing; }
    bool IsRestoringObjects() const { return m_sActivity.m_bRestoringObjects; }
    bool IsApplyingUndo() const { return m_sActivity.m_bApplyingUndo; }
    bool IsAutoSaving() const { return m_sActivity.m_bAutoSaving; }

    // Files. Resources are found by appending, for example, "/../app_data/" to the application folder.
    virtual std::string GetApplicationFolder() const;
    // The folder of the document at work, else the application folder.
    virtual std::string GetDocumentFolder() const;
    std::string MakeRelativePath(const std::string& strPath) const;
    // A leading "*" is dropped and keeps the rest as it is.
    std::string MakeAbsolutePath(const std::string& strPath) const;
    virtual bool CopyFileTo(const std::string& strSource, const std::string& strTarget);
    // Padding stretches the image to the next width whose rows are a multiple of 16 bytes long.
    virtual bool LoadImageFile(const std::string& strPath, bool bPadRows, RylImage& image);
    virtual bool ResizeImage(RylImage& image, int nNewWidth, int nNewHeight);

    // Selection.
    virtual void OnSelectionChanged() {}
    virtual void SelectAll(bool /*bSelect*/) {}
    virtual void RenameSelected() {}
    virtual void ShowWindowProperties() {}

    // Refreshes. A request is served by the next idle pass.
    virtual void UpdatePropertyBar(bool /*bRebuild*/, bool /*bImmediate*/) {}
    virtual void RequestPropertyGroupFocus(const std::string& /*strGroup*/) {}
    virtual void RequestRedraw() {}
    virtual void RequestRedrawAll() {}
    // Asks the active tree window for one more frame after the next.
    virtual void MarkTreeWindowStateChanged() {}
    virtual void RequestGenerationEditorUpdate(bool /*bAlsoRedrawView*/) {}
    virtual void LayoutGenerationEditor(bool /*bAnimate*/) {}
    virtual void RequestToolbarUpdate() {}
    virtual void RequestManipulatorUpdate() {}
    virtual void RefreshAssetPanes() {}
    virtual void RequestMaterialPaneUpdate() {}
    virtual void RequestMeshPaneUpdate(bool /*bResetView*/) {}
    virtual void UpdateTimeline() {}
    virtual void UpdateUndoRedoUI() {}
    virtual void StartDegradationRecoveryTimer() {}

    // The active view.
    virtual RylDisplaySystem* GetActiveDisplaySystem() const { return nullptr; }
    virtual void MakeGLContextCurrent() {}
    virtual bool CanUseVertexBuffers() const { return false; }
    virtual void OnHighSpeedRenderingFailed(const std::string& /*strReason*/) {}
    virtual bool UseShaderVertexAttributes() const { return true; }
    virtual bool IsRenderingScreenshot() const { return false; }
    // While the simplification tool's dialog is open, the views stand still: its pictures change what they would show.
    virtual bool IsSimplifying() const { return false; }
    virtual float GetControlPointSize() const { return 1.0f; }

    // Preferences.
    virtual float GetSizeIndicator() const { return 6.0f; }
    virtual int GetShadowSampleCount() const { return 1; }
    virtual bool GetWarnAboutNodeEditLosses() const { return true; }
    virtual bool GetHighlightSelectedGeneratorsNodes() const { return true; }
    virtual bool GetUseSliders() const { return true; }
    virtual void ToggleUseSliders() {}
    virtual bool GetGradientBackground() const { return false; }
    virtual EFanVisibility GetFanVisibility() const { return EFanVisibility::Always; }
    virtual void SetFanVisibility(EFanVisibility /*eVisibility*/) {}
    virtual EControlScheme GetControlScheme() const { return EControlScheme::Default; }

    // The mouse and the keyboard at this moment.
    virtual bool IsInteractiveEditing() const { return false; }
    virtual bool IsMouseButtonDown(EMouseAction /*eAction*/) const { return false; }
    virtual bool IsControlDown() const { return false; }
    virtual bool IsShiftDown() const { return false; }
    virtual bool IsAltDown() const { return false; }
    virtual bool IsKeyDown(char /*cKey*/) const { return false; }

    // What they mean under the control scheme. bAlsoPlain also accepts the default scheme's gesture.
    bool IsRotateGesture() const;
    bool IsPanGesture(bool bAlsoPlain) const;
    bool IsZoomGesture(bool bAlsoPlain) const;
    bool IsMayaAltNavigation() const { return GetControlScheme() == EControlScheme::Maya && IsAltDown(); }
    bool IsAutodeskControlScheme() const { return GetControlScheme() != EControlScheme::Default; }
    bool IsZoomDragReversed() const { return GetControlScheme() == EControlScheme::Max; }

protected:
    // Puts another application, or none, in the registered one's place, and answers the one it replaced.
    static RylSysApp* ExchangeRegistered(RylSysApp* pApp);

private:
    bool AreButtonsDown(bool bSelect, bool bNavigate, bool bContext) const;

    SDocumentActivity m_sActivity;
    bool m_bQuiet = false;
    int m_nSuspendedThreads = 0; // the thread count to return to while multithreading is off
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

// The registered application; a CConsoleApp stands in while there is none.
RylSysApp& SysApp();
