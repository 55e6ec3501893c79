// The 3D view of one model. It is at once the document, the display system that an OpenGL widget hosts, and the
// object whose settings the property bar edits:
//
//     auto* pwGroup = new CDisplaySystemGroupWidget(std::make_unique<CTreeWindow>());
//
// The window never repaints itself. It calls RylSysApp::RequestRedraw, and the application's idle pass answers with
// Redraw(), which it repeats for as long as Animate() holds.
//
// The class is laid out by concern; each section names the file that holds its bodies.
#pragma once

#include "assets/AssetMaterial.h"
#include "display/DisplayOwner.h"
#include "model/document/TreeDocument.h"
#include "model/graph/QuercoriaBaseObject.h"
#include "tree_window/WindowProperties.h"
#include "tree_window/export/ScreenshotKind.h"

#include <QObject>

class C3dDisplaySystem;
class CDemoCamera;
class CDisplaySystemGroupWidget;
class CHeadsUpDisplay;
class CProjection;
class CRibbon;
class CShadowPass;
class QCursor;
class RylImage;
class RylVariant;
enum class EManipulatorMode;
struct SWorldSegment;

// What the next click in the view chooses.
enum class EFocusMode
{
    None,
    Navigation, // the point to turn about
    Compute     // the node to compute alone
};

// The aids that the extras button switches together, and that exported images never show.
inline constexpr uint32_t c_uiExtraDrawFlags = DRAW_BONES | DRAW_FRAME | DRAW_HINTS | DRAW_NORMALS;

// What the extras and degradation buttons switch on again. Documents store it.
// What the entries of the wind menu carry.
enum class EWindMenuCommand
{
    ToggleWind = 0,
    EditGlobalWind = 1,
    EditSelectedWind = 2,
    FanAlways = 3,
    FanWhenWindIsOn = 4,
    FanNever = 5,
    ToggleGusting = 6,
    CopyWind = 7,
    PasteWind = 8,
    WindWizard = 9,
    FirstConditions = 100 // then one for each EWindConditions, in their order
};

struct SRememberedStates
{
    bool m_bLowDetailNavigation = true;
    bool m_bInteractiveDegradation = false;
    bool m_bDegradation = false;
    uint32_t m_uiExtraDrawFlags = DRAW_BONES;
};

class CTreeWindow : public QObject, public CQuercoriaBaseObject, public CTreeDocument, public C3dDisplayOwner
{
    Q_OBJECT

public:
    // ---- The object and its parts (TreeWindow.cpp) ----

    CTreeWindow();
    ~CTreeWindow() override;

    SObjectGuid GetClassGuid() const override { return {0xC6A2B3BF, 0x4BB1A274, 0x16F07182, 0x29262DB2}; }
    std::string GetClassName() const override { return "Tree Window"; }
    void WriteXml(RylXMLInterface& xml) override;
    void ReadXml(RylXMLInterface& xml) override;

    C3dDisplaySystem& GetDisplaySystem() const { return *m_pDisplaySystem; }
    CProjection& GetActiveProjection() const;
    CDemoCamera& GetDemoCamera() const { return *m_pDemoCamera; }
    CFbxScene* GetFbxScene() const override { return m_pFbxScene.get(); }
    CHeadsUpDisplay& GetHud() const { return *m_pHud; }
    // An empty name drops the scene.
    void LoadFbxScene(const std::string& strFilename);

    // For work outside painting that needs OpenGL. False while the widget has no context yet.
    bool MakeContextCurrent() const;
    void InitView() override;
    void InitGraphics() override;
    void ReleaseView() override;
    void OnViewCreated() override;

    // Script commands. Only the two that choose a camera answer true.
    static const std::vector<std::string>& GetCommands();
    bool ExecuteCommand(const std::string& strCommand, const std::vector<RylVariant>& vArguments);

    // What the model and the display system ask of their window.
    bool HasView() const override { return true; }
    const SCameraView* GetActiveView() const override;
    EEditOutlineMode GetEditOutlineMode() const override;
    void ClearPropertyBar() override;
    std::string AskOpenFileName(const std::string& strCaption, const std::string& strFilter) override;
    std::string AskSaveFileName(const std::string& strCaption, const std::string& strFilter) override;
    bool AskWindWizard(SWindWizardAnswers& sAnswers) override;
    bool AskYesNo(const std::string& strTitle, const std::string& strQuestion) override;
    void ShowShaderError(const std::string& strMessage, const std::string& strDetails) override;
    const RylBase* GetMessageSource() const override { return this; }
    void StepTimeline(int nFrames) override;
    void OnColorSetDropped() override;

    SRememberedStates m_sRemembered;
    bool m_bHasStoredView = false; // a document has placed the cameras

    // ---- Settings (TreeWindowSettings.cpp) ----

    RylProperty& Property(EWindow eProperty) const { return m_cProperties[eProperty]; }
    void Calculate() override;
    bool IsActionProperty(const RylProperty* pProperty) const override;
    void OnPropertyAction(RylProperty* pProperty) override;
    bool IsPropertyShown(const RylProperty* pProperty) const override { return m_cProperties.IsShown(pProperty); }
    std::string GetPropertyDescription(const RylProperty* pProperty) const override;
    std::string GetPropertyFileFilter(const RylProperty* pProperty) const override;
    // Follows the preference, unless the user has chosen an image.
    void UpdateBackgroundGradient();

    bool IsOverlayOn() const override { return m_cProperties.GetBool(EWindow::ShowOverlay); }
    bool IsLightOn() const { return m_cProperties.GetBool(EWindow::ShowLight); }
    bool IsHeightIndicatorOn() const { return m_cProperties.GetBool(EWindow::ShowHeight); }
    bool IsAxisIndicatorOn() const { return m_cProperties.GetBool(EWindow::ShowAxis); }
    bool IsGridOn() const { return m_cProperties.GetBool(EWindow::ShowGrid); }
    bool IsGroundOn() const { return m_cProperties.GetBool(EWindow::ShowGround); }
    bool GetConserveGraphicsMemory() const { return m_cProperties.GetBool(EWindow::ConserveMemory); }
    float GetControlPointSize() const { return m_cProperties.GetFloat(EWindow::ControlPointSize); }
    bool IsRenderingWithShaders() const { return m_cTreeModel.UsesShaders(); }

    // ---- The view and its scene (TreeWindowView.cpp) ----

    bool Animate() override;
    void Invalidate() override;
    void SetViewportSize(int nWidth, int nHeight) override;
    RylColor GetBackgroundColor() const override;
    void Zoom(EZoomType eType) override;
    // The cameras and icons only: the model has a ScaleScene of its own.
    void ScaleScene(float fFactor, const std::string& strUndoLabel);

    const std::vector<RylDisplayObject*>* GetObjectList() const override;
    void GetObjects(std::vector<RylDisplayObject*>& vObjects) const override;
    void AddSceneObject(RylDisplayObject* pObject) override;
    void RemoveObject(RylDisplayObject* pObject) override;
    // Where a new object goes: on the pick line, as near to the model as the ground allows.
    RylVector3 GetPlacementPoint() const;
    RylVector3 GetPlacementPoint(const SWorldSegment& sPickLine) const;

    // The application calls it after the selection has changed.
    void OnSelectionChanged() override;
    void SelectAll(bool bSelect);
    // Appends them; the window itself counts only when nothing else is selected.
    void GetSelectedObjects(std::vector<RylPropertyContainer*>& vObjects);
    void DeleteSelection() override;
    bool IsManipulating() const;
    bool AbortManipulation() override;

    // ---- Frames (TreeWindowFrame.cpp) ----

    // Does the work that may show dialogs, which is picking and computing, and has the widget paint. False when the
    // window is busy and asks for no paint.
    bool Redraw();
    void Render() override;
    bool IsBusy() const override;
    void SetRepeatDraw(bool bRepeat) override { m_bRepeatDraw = bRepeat; }
    bool GetRepeatDraw() const override { return m_bRepeatDraw; }
    // Has the next frame drawn twice.
    void RequestExtraPass() { m_bExtraPassRequested = true; }

    // The stages of a frame that a screenshot shares, in their order. The model's UpdateForFrame comes before the last.
    void UpdateShaders();
    void ApplyLightToShaders();
    void RenderShadowMap();

    const CShadowPass& GetShadowPass() const { return *m_pShadowPass; }
    void RecordUndo(RylPropertyContainer* pObject, const std::string& strLabel, bool bCreated = false) override;

    // A screenshot has taken over the view, which draws no frames of its own meanwhile.
    bool m_bRenderingScreenshot = false;

    // ---- Mouse, keys and drops (TreeWindowMouse.cpp, TreeWindowKeys.cpp) ----

    void OnMousePress(const RylMouseState& mouse) override;
    void OnMouseDoubleClick(const RylMouseState& mouse) override;
    void OnMouseRelease(const RylMouseState& mouse) override;
    void OnMouseWheel(const RylMouseState& mouse, int nDelta) override;
    bool OnMouseMove(const RylMouseState& mouse, const RylVector2& vecDelta, bool& bReanchor) override;
    void KeyPressEvent(QKeyEvent* pEvent) override;
    void DragMoveEvent(QDragMoveEvent* pEvent) override;
    void DropEvent(QDropEvent* pEvent) override;

    bool IsNavigationKeyHeld() const override;
    bool IsInFocusMode() const override { return m_eFocusMode != EFocusMode::None; }
    void SetViewCursor(EViewCursor eCursor) override;

    void RotateLightByDrag(const RylVector2& vecDelta);
    void RotateFanByDrag(const RylVector2& vecDelta);
    void AdjustWindStrength(const RylVector2& vecDelta);

public slots:
    // ---- Toggles, modes and the commands that have keys (TreeWindowToggles.cpp) ----

    void SlotSelect();
    void SlotTranslate();
    void SlotRotate();
    void SlotScale();
    // These two take their value from the action that sends the signal.
    void SlotLayout();
    void SlotSelectionStyleResult();

    void ToggleOverlay() { Toggle(EWindow::ShowOverlay); }
    void ToggleLight() { Toggle(EWindow::ShowLight); }
    void ToggleHeightIndicator() { Toggle(EWindow::ShowHeight); }
    void ToggleAxisIndicator() { Toggle(EWindow::ShowAxis); }
    void ToggleGrid() { Toggle(EWindow::ShowGrid); }
    void ToggleGroundShadow() { Toggle(EWindow::ShowGround); }

    void ToggleDrawFlags(uint32_t uiFlags);
    void SlotToggleHighlighting();
    void SlotToggleForces();
    void SlotToggleCollisionObjects();
    void SlotZoomSmart();
    void SlotNavigationFocus() { BeginFocusMode(EFocusMode::Navigation); }
    void SlotComputeFocus() { BeginFocusMode(EFocusMode::Compute); }

    // ---- The commands of the menus and the ribbon (TreeWindowCommands.cpp) ----

    // These take their value from the action that sends the signal; without one they do what the comment says.
    void SlotSetRenderMode();    // nothing
    void SlotZoomAll();          // the active viewport
    void SlotZoomSelected();     // the active viewport
    void SlotZoomResult();       // the whole model; else true for the whole model, false for the selection
    void SlotCamera();           // nothing; else an ECameraViewCommand
    void SlotSelectAction();     // nothing; else an ESelectionAction
    void SlotVisibilityAction(); // toggles the selection's visibility; else an EVisibilityAction
    void SlotToggleDrawFlag();   // nothing; else the bits of the draw flags
    void SlotWindMenuResult();   // nothing; else an EWindMenuCommand

    // Back to the render mode that was chosen before the present one.
    void SlotRenderMode();
    void SlotViewportDisableBackground();
    void SlotWindowProperties();
    void SlotCut() { Copy(nullptr, /*bCut=*/true); }
    void SlotCopy() { Copy(); }
    void SlotPaste() { Paste(); }
    void SlotDuplicate() { Duplicate(); }
    void SlotDelete() { DeleteSelection(); }
    void SlotEndComputeFocus();
    void SlotToggleDisableCompute();
    void SlotAO();
    void SlotFastEdit() { SlotToggleInteractiveDegradation(); }

    void SlotScribed();
    // Hides bones, frame, hints and normals, or brings back those that it hid.
    void SlotToggleExtras();
    // An EProjectionType; those from FbxCamera on count through the cameras of the FBX scene.
    void SlotViewport(int nChoice);
    void SlotNavigation(int nStyle);
    void SlotEditBackground();
    void SlotSelectBackgroundImage();
    void SlotClearBackgroundImage();

    void SlotAllowNodeEditing();
    // Makes the selected nodes hand-drawn, and those that are drawn grown again; "Toggle hand drawn" to undo.
    void SlotConvertToHandDrawn();
    void SlotToggleWind();
    void SlotToggleDegradation();
    void SlotToggleInteractiveDegradation();
    void SlotToggleLowDetailNav();
    // Switches all three off, or brings back those that it switched off.
    void SlotDegradationButton();
    void SlotEditDegradation();
    void SlotEditInteractiveDegradation();

    // An EForceType, or c_nForceTypeCount plus the place of a mesh in the list of assets for a force made of that mesh.
    void SlotAddForce(int nKind);
    void SlotAddCollisionSphere() { AddCollisionObject(/*bCapsule=*/false); }
    void SlotAddCollisionCapsule() { AddCollisionObject(/*bCapsule=*/true); }
    void SlotGenerateCollisionPrimitives();

    // ---- Menus at the pointer (TreeWindowMenus.cpp); menus/WindowMenus.h fills them ----

    void SlotNewRenderModeMenu();
    void SlotNewShowMenu();
    void SlotNewSelectionMenu();
    void SlotSelection();
    void SlotNewWindMenu();
    void SlotWindowMenu();
    void SlotNewForcesMenu();
    void SlotNewCollisionObjectsMenu();
    void SlotAddGeometry();
    void SlotAddSceneObject();
    void SlotTransformMenu();

public:
    // SlotAddForce without the refresh of the generation editor. Null for a kind that does not exist.
    CForceObject* AddForce(int nKind);
    // These select nothing else. Null stands for all of them.
    void SelectForce(const CForceObject* pForce);
    void SelectCollisionObject(const CCollisionObject* pObject);

    // ---- The ribbon and the view's own menus (TreeWindowMenus.cpp) ----

    // Fills the ribbon of the group widget that hosts this window.
    void BuildToolbar(CDisplaySystemGroupWidget& group);
    // Brings the ribbon up to date.
    void CreateToolBar() override;
    void ShowContextMenu();
    void OfferMeshForce(int nMeshIndex) override;

    // ---- Images and the store process (TreeWindowExport.cpp). Failures are reported, and answer false ----

    // The two export commands, dialogs included. The image export answers the file that it wrote, or an empty name
    // for the clipboard; the material export answers a material whose layers are the maps, when it has written them
    // all to files. Both answer none when nothing was written.
    std::optional<std::string> ExportImage();
    std::optional<SAssetMaterial> ExportMaterial();

    // Has the user choose the settings, which all windows share, and a file; the path stays empty for the clipboard. A
    // last frame above 0 asks for a sequence. Quietly, it only fits the settings to this window.
    bool RunScreenshotDialog(std::string& strPath, bool bMaterial, int nLastFrame = 0, bool bQuiet = false);
    // For a batch: a square image with the ground's shadow.
    static void PresetScreenshotDialog(int nSize, uint32_t uiPackedBackground);
    static float GetSequenceFrameRate();
    static bool GetSequenceIncludeWind();
    // Needs the settings that one of the above has made, and a view that has been shown. Clears the selection.
    bool RenderScreenshot(const std::string& strPath, EScreenshotKind eKind = EScreenshotKind::Image);

    // Saves the finished model into the folder with its assets, a picture and its triangle count, and compiles it.
    bool RunStoreProcess(const std::string& strFolder);

private:
    // ---- Settings ----

    void ReplaceInvalidChoices();
    void ApplyGridSettings();
    void ApplyManipulatorSettings();
    void ApplyDisplaySettings();
    void ApplyHandDrawingSettings();
    void ApplyModelSettings();
    void ApplyBackgroundImage();
    void UpdatePropertyStates();
    void OfferShadowResolutions();
    void SyncLayoutProperty();

    void Toggle(EWindow eProperty);
    void ToggleManipulatorMode(EManipulatorMode eMode);

    CWindowProperties m_cProperties{*this};
    // The product of the factors by which the views' cameras have been scaled. Undo steps keep it, because they
    // leave the cameras out: undoing a scene scale scales them back.
    float m_fViewScale = 1.0f;
    std::unique_ptr<CDemoCamera> m_pDemoCamera;
    std::unique_ptr<CFbxScene> m_pFbxScene;
    std::unique_ptr<C3dDisplaySystem> m_pDisplaySystem;

    // ---- Frames ----

    void RunPendingPicks();
    void ActOnPicks();
    void ApplyTransparency();

    std::unique_ptr<CShadowPass> m_pShadowPass;
    std::unique_ptr<CHeadsUpDisplay> m_pHud;
    uint32_t m_uiBatchBuildsSeen = 0;
    std::pair<size_t, size_t> m_historySeen; // the undo and redo counts at the last shadow pass
    bool m_bRepeatDraw = false;
    bool m_bExtraPassRequested = false;

    // ---- Commands, ribbon and images ----

    void AddCollisionObject(bool bCapsule);
    bool SaveStoreProcessImage();
    // The value of the action that sent the signal, when it is one of [0, nEnd).
    std::optional<int> GetActionValue(int nEnd) const;

    CRibbon* m_pRibbon = nullptr;              // a child of this object
    std::unique_ptr<RylImage> m_pKeptSpecular; // until the transmission map has been rendered

    // ---- Input ----

    void PressInScene(const RylMouseState& mouse);
    bool MoveInScene(const RylMouseState& mouse, const RylVector2& vecDelta);
    void UpdateHoverPicking(bool bWanted);
    void UpdateCursor();
    QCursor ChooseCursor() const;
    void StorePickLine();
    void ShowLodMenu();
    void ShowLightMenu();
    void PickInLightmapView(const RylVector2& vecPixel);
    void BeginFocusMode(EFocusMode eMode);
    void ResolveFocus();
    void PressShiftKey(int nKey);
    void PressControlKey(int nKey);
    void PressPlainKey(int nKey);

    RylVector3 m_vecPickLineStart; // the ray under the pointer at the last context menu or drop
    RylVector3 m_vecPickLineEnd;
    EFocusMode m_eFocusMode = EFocusMode::None;
    EViewCursor m_eViewCursor = EViewCursor::Arrow; // as the display system wants it
    bool m_bLightmapPicked = false; // the press has selected in the lightmap legend: the scene sees no more of it
};
