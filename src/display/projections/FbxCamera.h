// The view through a named camera of the window's imported scene. It cannot be navigated; the wheel steps the
// timeline, which moves an animated camera.
#pragma once

#include "display/projections/Projection.h"

class C3dDisplayOwner;
struct SSceneCameraView;

class CFbxCamera : public CProjection
{
public:
    CFbxCamera(std::string strCameraName, C3dDisplayOwner& owner, RylGrid& grid, SCameraView& view);

    EProjectionType GetType() const override { return EProjectionType::FbxCamera; }
    std::string GetName() const override { return m_strCameraName.empty() ? "FbxCamera" : m_strCameraName; }
    float PrepareSceneCamera() override;
    void UpdateView() override;
    void MouseWheel(int nDelta, const RylMouseState& mouse) override;

    void WriteXml(RylXMLInterface& xml) override;
    bool ReadXml(RylXMLInterface& xml) override;

private:
    // What the named camera sees now; nothing without a scene.
    std::optional<SSceneCameraView> EvaluateCamera() const;

    C3dDisplayOwner& m_owner;
    std::string m_strCameraName;
};
