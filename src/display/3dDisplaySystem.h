// Shows a model and the objects around it through one, two or four viewports, and lets the user move about, select,
// drag and draw there. Mouse positions are window pixels, counted from the bottom left.
//
// The mouse handlers need no OpenGL context: where they must know what lies under the pointer they leave a request,
// which the next frame answers. Each section names the file that holds its bodies.
#pragma once

#include "assets/AssetDragData.h"
#include "display/BackgroundImage.h"
#include "display/DisplayOwner.h"
#include "display/DisplaySettings.h"
#include "display/HandDrawnStroke.h"
#include "display/ObjectWatcher.h"
#include "display/SceneList.h"
#include "display/ScenePicker.h"
#include "display/ViewportLayout.h"
#include "display/manipulators/NodeManipulatorSet.h"
#include "display/manipulators/ScreenSpaceTranslator.h"
#include "display/manipulators/TransformManipulator.h"
#include "display/projections/Projection.h"
#include "framework/app/RylMouseState.h"
#include "framework/math/RylVector4.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class CTreeModel;

enum class ECameraViewCommand
{
    Copy = 0,
    Paste = 1,
    Reset = 2
};

class C3dDisplaySystem
{
public:
    // ---- The object and its settings (3dDisplaySystem.cpp) ----

    // Both outlive the display system, and the owner is not called before the constructor has returned. The scene
    // starts with the model, its light, its fan and its axis indicator, which is made here.
    C3dDisplaySystem(C3dDisplayOwner& owner, CTreeModel& model);
    ~C3dDisplaySystem();

    SDisplaySettings m_sSettings;
    RylBoundingBox m_boxGround; // the shadow pass fills it; the ground's shadow is drawn under it

    void SetLayout(EViewportLayout eLayout) { m_cLayout.SetLayout(eLayout); }
    EViewportLayout GetLayout() const { return m_cLayout.GetLayout(); }
    void ResetSplits() { m_cLayout.ResetSplits(); }
    int GetSplitY() const { return m_cLayout.GetSplitY(); }

    void SetBackgroundColor(const RylColor& color);
    void SetBackgroundImage(const std::string& strFilename) { m_cBackground.SetFile(strFilename); }
    void ToggleBackground();
    void SetBorderColor(const RylColor& color) { m_colorBorder = color; }
    void SetIconMode(EIconMode eMode) { m_eIconMode = eMode; }
    void SetIconScale(float fScale) { m_fIconScale = fScale; }

    // The colour goes to all four grids; the others go to the active one, or to all while that is switched on.
    void SetApplyToAllProjections(bool bAll) { m_bApplyToAllGrids = bAll; }
    void SetGridColor(const RylColor& color);
    void SetGridLineStyle(EGridType eType);
    void SetGridRenderingEnabled(bool bEnabled);
    bool IsGridRenderingEnabled() const { return GetActive().m_cGrid.IsRenderingEnabled(); }
    void SetGridSpacing(int nSpacing);
    void SetTranslationSnapEnabled(bool bEnabled);
    void SetTranslationSnapSpacing(float fUnit);
    void SetRotationSnapEnabled(bool bEnabled);
    void SetRotationSnapUnits(float fDegrees);
    void SetScaleSnapEnabled(bool bEnabled);
    void SetScaleSnapUnits(float fUnit);

    EViewportPosition GetActiveViewport() const { return m_cLayout.GetActive(); }
    CProjection& GetProjection(EViewportPosition ePosition) const { return *m_aViewports[ePosition].m_pProjection; }
    CProjection& GetActiveProjection() const { return *GetActive().m_pProjection; }
    EProjectionType GetActiveProjectionType() const { return GetActiveProjection().GetType(); }
    Ryl3dCamera* GetActiveCameraObject() const { return GetActiveProjection().GetCameraObject(); }
    bool IsActiveProjectionOrtho() const;
    // For a view that lasts no longer than a picture: the function makes a projection of the active viewport's grid and
    // view record, which takes the place of the one that stood there. That one is answered, to be put back the same
    // way.
    using ProjectionMaker = std::function<std::unique_ptr<CProjection>(RylGrid&, SCameraView&)>;
    std::unique_ptr<CProjection> ExchangeActiveProjection(const ProjectionMaker& make);
    // A view is as UpdateViews last left it.
    const SCameraView& GetView(EViewportPosition ePosition) const { return m_aViewports[ePosition].m_sView; }
    const SCameraView& GetActiveView() const { return GetActive().m_sView; }
    bool IsFanVisible() const;

    // ---- The scene (3dDisplaySystem.cpp) ----

    void AddObject(RylDisplayObject* pObject);
    // Also ends whatever the user was doing with the object, and frees the viewports that look through it.
    void RemoveObject(RylDisplayObject* pObject);
    void OnObjectReleased(RylDisplayObject* pObject) { RemoveObject(pObject); }
    const std::vector<RylDisplayObject*>& GetObjectList() const { return m_cScene.GetObjects(); }
    void GetObjects(std::vector<RylDisplayObject*>& vObjects) const;
    std::vector<Ryl3dCamera*> CollectCameras() const { return m_cScene.CollectCameras(); }
    // The cameras of others that viewports look through.
    std::vector<Ryl3dCamera*> CollectViewportCameras() const;

    RylBoundingBox ComputeSceneExtents() const { return m_cScene.ComputeSceneExtents(); }
    const RylBoundingBox& GetSceneExtents() const { return m_boxSceneExtents; }
    // Measures the scene, and fits the automatic clip planes to it.
    void UpdateSceneExtents();

    // ---- Manipulators (3dDisplaySystem.cpp) ----

    CTransformManipulator& GetTransformManipulator() { return m_cTransformManipulator; }
    CNodeManipulatorSet& GetNodeManipulators() { return m_cNodeManipulators; }
    void UpdateManipulators();
    void OnSelectionChanged() { UpdateManipulators(); }
    void RemoveManipulators();
    // A node's handle or an object itself is being dragged.
    bool IsManipulating() const { return m_cNodeManipulators.IsDragging() || m_cTranslator.IsActive(); }
    // Ends every drag, as before an undo. True when a node's handle was being dragged.
    bool AbortManipulation();
    // True once after a click on the light or the fan has switched the gizmo to rotating.
    bool TakeManipulatorModeChanged() { return std::exchange(m_bManipulatorModeChanged, false); }

    // ---- Drawing (3dDisplaySystemDraw.cpp); all but the first two need the window's OpenGL context ----

    void SetWindowSize(int nWidth, int nHeight) { m_cLayout.SetWindowSize(nWidth, nHeight); }
    // Brings the view records up to date with the cameras and the layout. Render starts with it; call it earlier
    // when the model is to be prepared for the view of this frame.
    void UpdateViews();

    // SetWindowSize, and the state that lasts for the life of the context.
    void InitGLState(int nWidth, int nHeight);
    void InitResources();
    void ReleaseGL() { m_cPicker.ReleaseGL(); }
    // Draws into a framebuffer that was cleared, then answers the pick requests unless a screenshot is being made.
    void Render();
    // From now on, Render draws the model only where it lies on the inner side of every plane, in the model's space:
    // the points p with Dot(plane.Xyz(), p) + plane.w >= 0, six planes at most. None draw it whole. The shadow map
    // holds the whole model.
    void SetModelClipPlanes(std::vector<RylVector4> vPlanes) { m_vModelClipPlanes = std::move(vPlanes); }
    // Draws the scene for a shadow map, under the light's matrices, which the caller has loaded.
    void RenderSquare(int nSize);

    // ---- Picking (3dDisplaySystemPick.cpp) ----

    bool IsPickPending() const { return !m_vPickRequests.empty(); }
    // Answers the requests from the views of the last frame, and asks for the redraw that shows the result. Needs the
    // context, but draws nothing into the window: a window may call it before it prepares a frame.
    void RunPendingPicks();
    // Has the asset applied to whatever lies at that position.
    void RequestDrop(const RylMouseState& mouse, const SAssetDragData& sAsset);

    // What the last pick found, and where on it. A light or the fan has no such point.
    RylDisplayObject* GetHoverObject() const { return m_pHoverObject; }
    const std::optional<RylVector3>& GetHoverPoint() const { return m_hoverPoint; }
    CHandDrawnStroke& GetStroke() { return m_cStroke; }

    // ---- The mouse (3dDisplaySystemMouse.cpp) ----

    void MousePress(const RylMouseState& mouse);
    void MouseDoubleClick(const RylMouseState& mouse);
    void MouseRelease(const RylMouseState& mouse);
    // True asks for a redraw. A jump of the pointer is dropped, and sets bIgnored.
    bool MouseMove(const RylMouseState& mouse, const RylVector2& vecDelta, bool& bIgnored, float fDragScale = 1.0f);
    void MouseWheel(const RylMouseState& mouse, int nDelta);

    const RylMouseState& GetLastMouseState() const { return m_cMouse; }
    // Null stands for the last event.
    bool IsMouseOverViewportLabel(const RylMouseState* pMouse = nullptr) const;
    // From the near plane to the far one, under the last event's pointer.
    SWorldSegment GetMouseRay() const;

    // ---- What the viewports look at (3dDisplaySystemViews.cpp) ----

    void ZoomAll(bool bAllViewports);
    void ZoomSelected(bool bAllViewports);
    // Deselects everything and makes the hover point the pivot of the active viewport.
    void ZoomToHoverPoint();
    void CameraViewCommand(ECameraViewCommand eCommand);
    // For the active viewport. Without a camera object, EProjectionType::Camera takes the first one of the scene.
    void SetProjectionType(EProjectionType eType, Ryl3dCamera* pCamera = nullptr, const std::string& strFbxCamera = {});
    void SetCameraByName(const std::string& strName);
    // A camera's identity is its place in CollectCameras, counted from 1.
    void SetCameraByPointer(uint32_t uiIdentity);
    void ScaleScene(float fFactor);
    // Scales the cameras' navigation alone, leaving the clipping planes as they are.
    void ScaleNavigation(float fFactor);
    // True while a viewport's camera moves by itself.
    bool Animate() const;

    // ---- Persistence (3dDisplaySystemXml.cpp) ----

    void WriteXml(RylXMLInterface& xml);
    void ReadXml(RylXMLInterface& xml);

private:
    static constexpr float c_fDefaultNear = 0.1f;
    static constexpr float c_fDefaultFar = 100.0f;

    std::vector<RylVector4> m_vModelClipPlanes;

    struct SViewport
    {
        RylGrid m_cGrid;
        SCameraView m_sView;
        std::unique_ptr<CProjection> m_pProjection;
    };

    enum class EPickPurpose
    {
        Hover,
        Press, // may take hold of an object
        Click,
        Stroke,
        Drop
    };

    // The keys are noted with the event, because they may have changed by the time of the next frame.
    struct SPickRequest
    {
        EPickPurpose m_ePurpose;
        EViewportPosition m_eViewport;
        RylVector2 m_vecPixel;
        bool m_bShift;
        bool m_bControl;
        bool m_bAlt;
        bool m_bNavigationKey;
        bool m_bFocusMode;
        SAssetDragData m_sAsset = {};
    };

    static bool IsNavigationKeyHeld() { return SysApp().IsKeyDown(' '); }
    const SViewport& GetActive() const { return m_aViewports[m_cLayout.GetActive()]; }
    template <typename TFunction>
    void ChangeGrids(const TFunction& change);
    void ForgetObject(const RylBase* pObject);
    void RepairManipulators();

    void RefreshProjectionExtents();
    void ApplyViewSettings(SCameraView& view) const;
    SSceneContext GetContext(const SCameraView& view) const;
    void DrawViewport(EViewportPosition ePosition);
    void RenderSceneGraph(EViewportPosition ePosition);

    void RequestPick(EPickPurpose ePurpose);
    void CancelPicks(EPickPurpose ePurpose);
    void RunPick(const SPickRequest& request);
    void ResolveClick(const SPickRequest& request);
    void ResolveDrop(const SAssetDragData& sAsset);
    void BeginHandDrawing(const SPickRequest& request);
    void BeginObjectDrag(const SPickRequest& request, float fDepth);
    void SelectInBox(const RylBoundingBox& box);

    std::pair<int, int> ConvertMouseToProjectionCoordinates() const;
    bool PressLeftButton(); // true when a handle took the press
    bool ReleaseLeftButton();
    bool Hover();
    void DragInViewport(const RylVector2& vecDelta, float fDragScale);
    void SetCursorShape(EHandleKind eHandle);

    // Null for a value that is no type.
    std::unique_ptr<CProjection> CreateProjection(EViewportPosition ePosition, EProjectionType eType,
                                                  Ryl3dCamera* pCamera, const std::string& strFbxCamera);
    void SetViewportProjectionType(EViewportPosition ePosition, EProjectionType eType, Ryl3dCamera* pCamera = nullptr,
                                   const std::string& strFbxCamera = {});
    std::vector<EViewportPosition> ChooseViewports(bool bAll) const;
    void FrameScene(const std::vector<EViewportPosition>& vViewports);
    bool FrameSelection(const std::vector<EViewportPosition>& vViewports);
    void FitClipPlanes();
    // False when the active viewport looks through a locked camera; leaves a frozen one for a free copy of it.
    bool DetachFromSceneCamera();

    C3dDisplayOwner& m_owner;
    CTreeModel& m_model;
    CSceneList m_cScene;
    RylBoundingBox m_boxSceneExtents;
    bool m_bExtentsDirty = true;
    float m_fAutomaticNear = c_fDefaultNear;
    float m_fAutomaticFar = c_fDefaultFar;

    CViewportLayout m_cLayout;
    std::array<SViewport, c_nViewportCount> m_aViewports;
    bool m_bApplyToAllGrids = true;
    EIconMode m_eIconMode = EIconMode::All;
    float m_fIconScale = 1.0f;
    RylColor m_colorBorder{0.5f, 0.5f, 0.5f};
    RylColor m_colorBackground{0.2f, 0.3f, 0.4f};
    CBackgroundImage m_cBackground;
    RylTexture m_cFigureTexture;

    RylMouseState m_cMouse;
    SSplitterHit m_sDraggedSplitter;
    bool m_bClickCancelled = false; // the drag that the left button began was ended from outside
    CTransformManipulator m_cTransformManipulator;
    CNodeManipulatorSet m_cNodeManipulators;
    CScreenSpaceTranslator m_cTranslator;
    CHandDrawnStroke m_cStroke;
    bool m_bManipulatorModeChanged = false;

    CScenePicker m_cPicker;
    std::vector<SPickRequest> m_vPickRequests;
    RylDisplayObject* m_pHoverObject = nullptr;
    std::optional<RylVector3> m_hoverPoint;

    // Nodes come and go without passing through RemoveObject.
    CObjectWatcher m_cWatcher{[this](RylBase* pObject) { ForgetObject(pObject); }};
};
