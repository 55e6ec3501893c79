/*
 * Shows an imported scene through one of its cameras, found by name. UpdateView selects the camera
 * in the scene, reads its current values and derives the frame and the projection from them, so a
 * timeline step shows up at the next update. Without a scene it falls back to default camera
 * values and a perspective view.
 */
#include "display/projections/FbxCamera.h"

#include "assets/scene/FbxScene.h"
#include "display/DisplayOwner.h"
#include "display/ViewMath.h"
#include "framework/app/RylSysApp.h"
#include "framework/xml/RylXMLInterface.h"

namespace
{
constexpr int c_nWheelUnitsPerFrame = 120;
constexpr int c_nFramesWithShift = 5;

RylVector3 ToVector(const std::array<double, 3>& ad)
{
    return {float(ad[0]), float(ad[1]), float(ad[2])};
}

RylMatrix4 GetCameraFrame(const SSceneCameraView& camera)
{
    const RylVector3 vecBack = Normalized(ToVector(camera.m_adViewpoint) - ToVector(camera.m_adCentre));
    const RylVector3 vecRight = Normalized(Cross(ToVector(camera.m_adUp), vecBack));
    const RylMatrix3 matAxes(vecRight, Cross(vecBack, vecRight), vecBack);
    // An up vector parallel to the view direction gives no right vector; the axes then fall back
    // to the identity.
    return RylMatrix4(vecRight.IsZero() ? RylMatrix3() : matAxes, ToVector(camera.m_adViewpoint));
}
} // namespace

CFbxCamera::CFbxCamera(std::string strCameraName, C3dDisplayOwner& owner, RylGrid& grid, SCameraView& view)
    : CProjection(grid, view), m_owner(owner), m_strCameraName(std::move(strCameraName))
{
}

std::optional<SSceneCameraView> CFbxCamera::EvaluateCamera() const
{
    CFbxScene* pScene = m_owner.GetFbxScene();
    if (!pScene)
        return std::nullopt;
    // The current camera is state of the scene, not of this view, so it is selected again before
    // each reading.
    pScene->SetCurrentCamera(m_strCameraName);
    return pScene->GetCameraView();
}

float CFbxCamera::PrepareSceneCamera()
{
    CFbxScene* pScene = m_owner.GetFbxScene();
    if (pScene)
        pScene->SetCurrentCamera(m_strCameraName);
    return ApplyFbxSceneCamera(pScene);
}

void CFbxCamera::UpdateView()
{
    const auto camera = EvaluateCamera();
    SetCameraFrame(GetCameraFrame(camera.value_or(SSceneCameraView())));
    if (!camera)
    {
        SetPerspective(m_fAspectRatio);
        return;
    }

    m_view.m_fFieldOfView = camera->m_fFieldOfView;
    m_view.m_fNear = camera->m_fNear;
    m_view.m_fFar = camera->m_fFar;
    if (camera->m_bOrthographic)
    {
        const RylVector2 vecHalf(camera->m_fHalfWidth, camera->m_fHalfHeight);
        m_view.m_bOrthographic = true;
        m_view.m_matProjection = MakeOrthoMatrix(-vecHalf, vecHalf, m_view.m_fNear, m_view.m_fFar);
    }
    else
    {
        // Uses the camera's own aspect ratio, not the window's.
        SetPerspective(camera->m_fAspectRatio);
    }
}

void CFbxCamera::MouseWheel(int nDelta, const RylMouseState& /*mouse*/)
{
    // The division is in integers: 120 units step one frame, or five with Shift, and 60 units step
    // none.
    if (m_owner.GetFbxScene())
        m_owner.StepTimeline(nDelta / c_nWheelUnitsPerFrame * (SysApp().IsShiftDown() ? c_nFramesWithShift : 1));
}

void CFbxCamera::WriteXml(RylXMLInterface& xml)
{
    CProjection::WriteXml(xml);
    // Undo data leaves the name out, and ReadXml skips it under the same condition; the two must
    // stay in step.
    if (!SysApp().IsApplyingUndo())
        xml.WriteString("CameraName", m_strCameraName);
}

bool CFbxCamera::ReadXml(RylXMLInterface& xml)
{
    if (!SysApp().IsApplyingUndo())
        m_strCameraName = xml.ReadString("CameraName");
    return CProjection::ReadXml(xml);
}
