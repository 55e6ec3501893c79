// A camera that stands in the scene. A viewport takes its view from it and hands it the navigation input.
#pragma once

#include "framework/object/RylDisplayObject.h"

class RylMouseState;

// Documents store these values.
enum class ECameraInputLock
{
    Normal = 0, // Navigation moves the camera.
    Frozen = 1, // Navigation detaches the view from it.
    Locked = 2  // There is no navigation.
};

enum class ECameraProjectionKind
{
    Perspective = 0,
    Orthographic = 1
};

class Ryl3dCamera : public RylDisplayObject
{
public:
    // Writes the camera's frame, its inverse and the field of view.
    virtual void SetupView(SCameraView& view) = 0;
    // Runs when a viewport that looks through this camera has drawn its scene.
    virtual void OnSceneDrawn() {}

    virtual void CopyFrom(const Ryl3dCamera& /*other*/) {}
    virtual ECameraInputLock GetInputLock() const { return ECameraInputLock::Normal; }
    // True for a camera that takes its orientation from a target object.
    virtual bool HasTarget() const { return false; }
    ECameraProjectionKind GetProjectionKind() const { return m_eProjectionKind; }
    void SetProjectionKind(ECameraProjectionKind eKind) { m_eProjectionKind = eKind; }

    virtual void OnPress(const RylMouseState& /*mouse*/) {}
    virtual void OnRelease(const RylMouseState& /*mouse*/) {}
    virtual void Wheel(const RylMouseState& /*mouse*/, int /*nDelta*/) {}
    virtual void Drag(const RylMouseState& /*mouse*/, const RylVector2& /*vecDelta*/, bool& /*bHandled*/) {}
    virtual void FrameBox(const RylBoundingBox& /*box*/, const RylVector3& /*vecDirection*/,
                          const RylVector3& /*vecUp*/, float /*fScale*/)
    {
    }
    virtual void SelectFocalPoint() {}
    virtual void CenterPivot() {}

    // Appends the properties that a viewport shows as its own.
    virtual void GetViewProperties(std::vector<RylProperty*>& /*vProperties*/) const {}
    virtual RylProperty* GetNavigationTypeProperty() const { return nullptr; }
    virtual float GetGridHalfSize() const { return 10.0f; }

    void DrawIcon() override;

private:
    ECameraProjectionKind m_eProjectionKind = ECameraProjectionKind::Perspective;
};
