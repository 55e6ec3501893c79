// How one viewport looks at the scene: it fills the viewport's view record, and turns the mouse into changes of that
// view. Only the operations under "Drawing" need an OpenGL context.
#pragma once

#include "framework/math/RylBoundingBox.h"
#include "gl/CameraView.h"

#include <optional>
#include <string>

class Ryl3dCamera;
class RylGrid;
class RylMouseState;
class RylXMLInterface;

// Documents store these values.
enum class EProjectionType
{
    Perspective = 0,
    XYPlane = 1,
    XZPlane = 2,
    YZPlane = 3,
    Camera = 4,
    FbxCamera = 5
};

class CProjection
{
public:
    // Both belong to the viewport, which outlives its projections.
    CProjection(RylGrid& grid, SCameraView& view) : m_grid(grid), m_view(view) {}
    virtual ~CProjection() = default;

    virtual EProjectionType GetType() const = 0;
    virtual std::string GetName() const = 0;
    virtual Ryl3dCamera* GetCameraObject() const { return nullptr; }
    // True while the view moves by itself.
    bool Animate() const;

    // ---- The view ----

    // The shape of a scene camera's film, to which the viewport is letterboxed; not above 0 for none.
    virtual float PrepareSceneCamera() { return -1.0f; }
    // A size of 0 keeps the shape that the viewport had.
    virtual void Resize(int nWidth, int nHeight);
    // Fills in the matrices and axes of the view record, whose clip planes are set already.
    virtual void UpdateView() = 0;

    virtual void SetExtents(const RylBoundingBox& box) { m_boxExtents = box; }
    const RylBoundingBox& GetExtents() const { return m_boxExtents; }
    virtual void ZoomExtents(const RylVector3& vecDirection, const RylVector3& vecUp, float fScale);
    virtual void ZoomBox(const RylBoundingBox& box, const RylVector3& vecDirection, const RylVector3& vecUp,
                         float fScale);

    // ---- The free perspective's commands ----

    virtual bool HasNavigation() const { return false; }
    virtual bool CanPasteView() const { return false; }
    virtual bool HasSavedView() const { return false; }
    virtual void CopyView() {}
    virtual void PasteView() {}
    virtual void ResetView() {}
    virtual void ScaleNavigation(float /*fFactor*/) {}
    virtual void SetPivot(const RylVector3& /*vecPivot*/) {}

    // ---- Drawing ----

    // Loads the view's matrices, and draws what lies behind the scene.
    virtual void Apply();
    // The grid on the ground, after the scene.
    virtual void DrawExtents();
    virtual void DrawOverlay(bool bActive, bool bDrawLabel);
    int GetLabelWidth() const { return m_nLabelWidth; }
    static constexpr int c_nLabelHeight = 14;

    // ---- The mouse, in the viewport's own pixels. The base hands it on to the camera that is looked through ----

    virtual void LeftPress(int x, int y, const RylMouseState& mouse);
    // True for a click: the pointer has stayed where it was pressed.
    virtual bool LeftRelease(int x, int y, const RylMouseState& mouse);
    virtual void MiddlePress(int x, int y, const RylMouseState& mouse);
    virtual void MiddleRelease(const RylMouseState& mouse);
    // A move with a button held.
    virtual void MouseMove(int x, int y, const RylVector2& vecDelta, const RylMouseState& mouse);
    virtual void MouseWheel(int nDelta, const RylMouseState& mouse);

    bool IsLeftDown() const { return m_bLeftDown; }
    void SetDragScale(float fScale) { m_fDragScale = fScale; }
    // The part of the world behind the rectangle that the last left release completed.
    virtual std::optional<RylBoundingBox> GetSelectionBox() const { return std::nullopt; }

    // ---- Persistence ----

    virtual void WriteXml(RylXMLInterface& xml);
    // False when the view cannot be restored.
    virtual bool ReadXml(RylXMLInterface& xml);

    bool m_bShowBackground = true;

protected:
    // Whether the pointer is farther from the last press than a click allows.
    bool HasDragged() const;
    void SetPerspective(float fAspectRatio);
    // Derives the rest of the view record from the camera's place in the world.
    void SetCameraFrame(const RylMatrix4& matCamera);
    void DrawGroundGrid(float fHalfSize);

    RylGrid& m_grid;
    SCameraView& m_view;
    int m_nWidth = 0;
    int m_nHeight = 0;
    float m_fAspectRatio = 1.0f;
    RylBoundingBox m_boxExtents{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
    bool m_bMiddleDown = false;

private:
    // The camera, unless it is frozen or locked.
    Ryl3dCamera* GetControlledCamera() const;
    void Press(int x, int y, const RylMouseState& mouse);

    bool m_bLeftDown = false;
    bool m_bDragged = false; // since the last left press
    int m_nMouseX = 0;
    int m_nMouseY = 0;
    int m_nPressX = 0;
    int m_nPressY = 0;
    float m_fDragScale = 1.0f;
    int m_nLabelWidth = 0;
};
