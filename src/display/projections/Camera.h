// The view through a camera that the projection does not own: one of the scene, or the window's demo camera.
#pragma once

#include "display/projections/Projection.h"

class CSceneList;

class CCamera : public CProjection
{
public:
    CCamera(Ryl3dCamera* pCameraObject, const CSceneList& scene, RylGrid& grid, SCameraView& view);

    EProjectionType GetType() const override { return EProjectionType::Camera; }
    std::string GetName() const override;
    Ryl3dCamera* GetCameraObject() const override { return m_pCameraObject; }
    void UpdateView() override;
    void Apply() override;

    void WriteXml(RylXMLInterface& xml) override;
    bool ReadXml(RylXMLInterface& xml) override;

private:
    static constexpr int c_nNoCamera = -1;

    void ResolveCameraIndex();

    const CSceneList& m_scene;
    Ryl3dCamera* m_pCameraObject;
    int m_nCameraIndex = c_nNoCamera; // read from a document, whose cameras may join the scene later
};
