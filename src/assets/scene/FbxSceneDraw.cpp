/*
 * Loads the current camera view into the fixed OpenGL matrices and hands its lens values to the
 * caller. Both matrices are replaced, not multiplied, and the modelview matrix stays selected
 * afterwards. A GL context must be current.
 */
#include "assets/scene/FbxScene.h"

#include <GL/glew.h>

void CFbxScene::GetCameraParameters(float& fFieldOfView, float& fAspectRatio, float& fNear, float& fFar) const
{
    const SSceneCameraView view = GetCameraView();
    fFieldOfView = view.m_fFieldOfView;
    fAspectRatio = view.m_fAspectRatio;
    fNear = view.m_fNear;
    fFar = view.m_fFar;

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The orthographic box is centred on the line of sight; the perspective call takes the
    // vertical angle in degrees, as the view holds it.
    if (view.m_bOrthographic)
        glOrtho(-view.m_fHalfWidth, view.m_fHalfWidth, -view.m_fHalfHeight, view.m_fHalfHeight, fNear, fFar);
    else
        gluPerspective(fFieldOfView, fAspectRatio, fNear, fFar);

    const auto& eye = view.m_adViewpoint;
    const auto& centre = view.m_adCentre;
    const auto& up = view.m_adUp;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(eye[0], eye[1], eye[2], centre[0], centre[1], centre[2], up[0], up[1], up[2]);
}

void GetFbxCameraParameters(CFbxScene* pScene, const std::string& strCamera, float& fFieldOfView, float& fAspectRatio,
                            float& fNear, float& fFar)
{
    // Without a scene the four outputs and the GL matrices keep what they held.
    if (!pScene)
        return;
    pScene->SetCurrentCamera(strCamera);
    pScene->GetCameraParameters(fFieldOfView, fAspectRatio, fNear, fFar);
}
