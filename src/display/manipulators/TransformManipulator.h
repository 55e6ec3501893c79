// The gizmo with which the user moves, turns and scales the selected objects that have a transform.
// Positions are window pixels. Only Draw needs an OpenGL context.
#pragma once

#include "framework/math/Ray.h"
#include "gl/CameraView.h"
#include "gl/RylGrid.h"

#include <optional>
#include <string>
#include <vector>

class CModelOwner;
class RylBase;
class RylDisplayObject;

// Documents store the values of these two.
enum class EManipulatorMode
{
    None = 0,
    Translate = 1,
    Rotate = 2,
    Scale = 3
};

enum class ECoordinateSystem
{
    Global = 0,
    Parent = 1,
    Local = 2
};

enum class EHandleKind
{
    None,
    TranslateX,
    TranslateY,
    TranslateZ,
    TranslateXY,
    TranslateYZ,
    TranslateXZ,
    RotateX,
    RotateY,
    RotateZ,
    RotateTumble,
    ScaleX,
    ScaleY,
    ScaleZ,
    ScaleXY,
    ScaleYZ,
    ScaleXZ,
    ScaleXYZ
};

struct SHandleInfo
{
    const char* m_pszName;
    EManipulatorMode m_eMode;
    RylVector3 m_vecAxes; // 1 for each axis that the handle acts on
};
const SHandleInfo& GetHandleInfo(EHandleKind eKind);

struct SSnapSettings
{
    SSnapSetting m_sTranslation;
    SSnapSetting m_sRotation; // in degrees
    SSnapSetting m_sScale;
};

class CTransformManipulator
{
public:
    // ---- Settings; they show after the next Update. Unknown values give None and Global ----

    void SetMode(EManipulatorMode eMode);
    EManipulatorMode GetMode() const { return m_eMode; }
    void SetCoordinateSystem(ECoordinateSystem eSystem);
    void SetShowReadouts(bool bShow) { m_bShowReadouts = bShow; }
    void SetSmoothLines(bool bSmooth) { m_bSmoothLines = bSmooth; }
    void SetSize(float fSizeScale) { m_fSizeFactor = 0.75f * fSizeScale; }

    // ---- Placing and hit testing (TransformManipulator.cpp) ----

    // Takes the objects that the mode can act on. Does nothing during a drag.
    void Update(const SCameraView& view, const std::vector<RylDisplayObject*>& vSelected);
    // Ends a drag of that object.
    void RemoveObject(const RylBase* pObject);
    bool HasObjects() const { return !m_vObjects.empty(); }
    // A light or the fan alone is turned in a corner of the viewport.
    bool IsOverlayTarget() const;

    // Finds the handle under the pointer, which is then the hovered one.
    EHandleKind HitTest(const SCameraView& view, const RylVector2& vecPixel);
    EHandleKind GetHoveredHandle() const { return m_eHovered; }

    // ---- Dragging (TransformManipulatorDrag.cpp) ----

    // True when a handle was grabbed; the objects are then recorded for undo.
    bool BeginDrag(const SCameraView& view, const RylVector2& vecPixel, CModelOwner& undo);
    void Drag(const SCameraView& view, const RylVector2& vecPixel, const RylVector2& vecDelta,
              const SSnapSettings& snap);
    void ResetDrag();
    bool IsDragging() const { return m_eGrabbed != EHandleKind::None; }
    EHandleKind GetGrabbedHandle() const { return m_eGrabbed; }

    // ---- Drawing (TransformManipulatorDraw.cpp) ----

    void Draw(const SCameraView& view, bool bActiveView) const;

private:
    static constexpr int c_nRingSegments = 30;
    static constexpr float c_fArmPixels = 100.0f; // at a size factor of 1
    static constexpr float c_fRingFraction = 0.7f;
    static constexpr float c_fBracketFraction = 0.1f;

    // An object with the values from which a drag starts.
    struct SManipulatedObject
    {
        RylDisplayObject* m_pObject;
        RylVector3 m_vecTranslation;
        RylVector3 m_vecScale;
        RylMatrix4 m_matRotation;
    };

    struct SHitSegment
    {
        RylVector2 m_vecStart;
        RylVector2 m_vecEnd;
        EHandleKind m_eKind;
    };

    void CollectObjects(const std::vector<RylDisplayObject*>& vSelected);
    void PlaceOnObjects();
    void PlaceInCorner(const SCameraView& view);
    // The length of an arm, or the radius of a ring, in the world.
    float ComputeSize(const SCameraView& view) const;
    RylMatrix4 GetDisplayFrame() const;
    // About an axis of the display frame, in the right-handed sense.
    static std::vector<RylVector3> MakeRing(int nAxis, float fRadius);
    std::vector<SHitSegment> BuildHitSegments(const SCameraView& view) const;

    void ChooseDragPlane(const SCameraView& view);
    std::optional<RylVector3> HitDragPlane(const SCameraView& view, const RylVector2& vecPixel) const;
    void Translate(const SCameraView& view, const RylVector2& vecPixel, const SSnapSetting& snap);
    void Rotate(const SCameraView& view, const RylVector2& vecPixel, const RylVector2& vecDelta,
                const SSnapSetting& snap);
    void ApplyRotation(const SManipulatedObject& object, const RylMatrix4& matTurn);
    void Scale(const RylVector2& vecPixel, const RylVector2& vecDelta, const SSnapSetting& snap);

    EHandleKind GetLitHandle() const { return IsDragging() ? m_eGrabbed : m_eHovered; }
    void DrawArms(float fLength) const;
    void DrawRings(const SCameraView& view, float fRadius) const;
    void DrawReadouts(const SCameraView& view) const;

    EManipulatorMode m_eMode = EManipulatorMode::Translate;
    ECoordinateSystem m_eSystem = ECoordinateSystem::Global;
    bool m_bShowReadouts = true;
    bool m_bSmoothLines = true;
    float m_fSizeFactor = 1.0f;

    std::vector<SManipulatedObject> m_vObjects;
    RylVector3 m_vecCenter;
    RylMatrix4 m_matWorkFrame; // in which drags are measured; it may be scaled
    EHandleKind m_eHovered = EHandleKind::None;
    RylVector2 m_vecHandleDirection; // on the screen, of the piece that was hit last

    EHandleKind m_eGrabbed = EHandleKind::None;
    RylVector2 m_vecPressPixel;
    SPlane m_sDragPlane;        // in the work frame
    RylVector3 m_vecDragOffset; // how far the gizmo has followed a translation
    RylMatrix4 m_matTumble;
    std::string m_strRelativeReadout;
    std::string m_strAbsoluteReadout;
};

// The world frame in which an object's own transform is given.
RylMatrix4 GetParentFrame(const RylDisplayObject& object);
