/*
 * Shows the scene through a camera object held elsewhere: UpdateView lets that object fill the
 * shared SCameraView and then builds the projection matrix from it. A document stores the camera
 * as its position in the scene's camera list. ReadXml only notes that position, and a later
 * UpdateView turns it into a pointer once the list is long enough.
 */
#include "display/projections/Camera.h"

#include "display/SceneList.h"
#include "display/ViewMath.h"
#include "framework/app/RylSysApp.h"
#include "framework/xml/RylXMLInterface.h"
#include "gl/Ryl3dCamera.h"

namespace
{
// An orthographic camera has no angle: its field of view sets the height that it shows.
constexpr float c_fHalfHeightPerDegree = 0.02f;
} // namespace

CCamera::CCamera(Ryl3dCamera* pCameraObject, const CSceneList& scene, RylGrid& grid, SCameraView& view)
    : CProjection(grid, view), m_scene(scene), m_pCameraObject(pCameraObject)
{
}

std::string CCamera::GetName() const
{
    return m_pCameraObject ? m_pCameraObject->GetName() : "No camera specified";
}

void CCamera::ResolveCameraIndex()
{
    const std::vector<Ryl3dCamera*> vCameras = m_scene.CollectCameras();
    // The exchange clears the index, so a found camera is looked up once. An index beyond the list
    // stays pending for the next update.
    if (m_nCameraIndex >= 0 && m_nCameraIndex < std::ssize(vCameras))
        m_pCameraObject = vCameras[size_t(std::exchange(m_nCameraIndex, c_nNoCamera))];
}

void CCamera::UpdateView()
{
    if (m_nCameraIndex != c_nNoCamera)
        ResolveCameraIndex();
    if (m_pCameraObject)
        m_pCameraObject->SetupView(m_view);
    SetCameraFrame(m_pCameraObject ? m_view.m_matCamera : RylMatrix4());

    if (m_pCameraObject && m_pCameraObject->GetProjectionKind() == ECameraProjectionKind::Orthographic)
    {
        // A field of view of 50 gives a half height of 1, and with an aspect ratio of 1.5 a half
        // width of 1.5.
        const RylVector2 vecHalf = RylVector2(m_fAspectRatio, 1.0f) * (m_view.m_fFieldOfView * c_fHalfHeightPerDegree);
        m_view.m_bOrthographic = true;
        m_view.m_matProjection = MakeOrthoMatrix(-vecHalf, vecHalf, m_view.m_fNear, m_view.m_fFar);
    }
    else
    {
        SetPerspective(m_fAspectRatio);
    }
}

void CCamera::Apply()
{
    CProjection::Apply();
    DrawGroundGrid(m_pCameraObject ? m_pCameraObject->GetGridHalfSize() : 1.0f);
}

void CCamera::WriteXml(RylXMLInterface& xml)
{
    CProjection::WriteXml(xml);
    if (!m_pCameraObject)
        return;

    const std::vector<Ryl3dCamera*> vCameras = m_scene.CollectCameras();
    const auto it = std::ranges::find(vCameras, m_pCameraObject);
    // A camera outside the scene's list is written as -1, which ReadXml reports as false.
    xml.WriteInt("Camera_Index", it != vCameras.end() ? int(it - vCameras.begin()) : c_nNoCamera);
}

bool CCamera::ReadXml(RylXMLInterface& xml)
{
    const bool bRead = CProjection::ReadXml(xml);
    if (SysApp().IsApplyingUndo())
        return bRead;

    m_nCameraIndex = xml.ReadInt("Camera_Index", c_nNoCamera);
    return bRead && m_nCameraIndex >= 0;
}
