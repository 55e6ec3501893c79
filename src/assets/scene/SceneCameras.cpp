#include "assets/scene/SceneCameras.h"

#include "assets/scene/ScenePose.h"

#include <cmath>
#include <numbers>
#include <span>

namespace
{

constexpr float c_fOrthographicHalfSize = 178.0f;

// A COLLADA camera whose lens was not read has Assimp's default angle, taken for degrees.
const float c_fMissingColladaAngle = AI_DEG_TO_RAD(aiCamera().mHorizontalFOV);

const aiCamera* FindCamera(const aiScene& scene, std::string_view strName)
{
    for (const aiCamera* pCamera : std::span(scene.mCameras, scene.mNumCameras))
    {
        if (strName == pCamera->mName.C_Str())
            return pCamera;
    }
    return nullptr;
}

// The unit vector nearest to vecUp at a right angle to the line of sight.
CSceneVector Upright(const CSceneVector& vecForward, const CSceneVector& vecUp)
{
    CSceneVector vecRight = vecForward ^ vecUp;
    if (vecRight.SquareLength() < 1e-12)
        vecRight = vecForward ^ (std::abs(vecForward.z) < 0.5 ? CSceneVector(0, 0, 1) : CSceneVector(0, 1, 0));
    return (vecRight ^ vecForward).NormalizeSafe();
}

void SetPlacement(const aiCamera& camera, const SPosedNode& node, ESceneFormat eFormat, SSceneCameraView& view)
{
    const aiMatrix3x3t<double> matRotation = GetPureRotation(node.m_matWorld);
    const CSceneVector vecForward = (matRotation * CSceneVector(camera.mLookAt)).NormalizeSafe();
    if (!(vecForward.SquareLength() > 0.5))
        return;

    CSceneVector vecOffset = camera.mPosition;
    CSceneVector vecUp = matRotation * CSceneVector(camera.mUp);
    if (eFormat == ESceneFormat::Studio)
    {
        // These cameras stand upright, and a node that places one repeats the camera's own position.
        vecUp = CSceneVector(0, 0, 1);
        const aiMatrix4x4& matLocal = node.m_pNode->mTransformation;
        if (aiVector3D(matLocal.a4, matLocal.b4, matLocal.c4) != aiVector3D())
            vecOffset = CSceneVector();
    }
    vecUp = Upright(vecForward, vecUp);

    const CSceneVector vecViewpoint = node.m_matWorld * vecOffset;
    const CSceneVector vecCentre = vecViewpoint + vecForward;
    view.m_adViewpoint = {vecViewpoint.x, vecViewpoint.y, vecViewpoint.z};
    view.m_adCentre = {vecCentre.x, vecCentre.y, vecCentre.z};
    view.m_adUp = {vecUp.x, vecUp.y, vecUp.z};
}

// Values that a file leaves out arrive as 0 and keep the view's defaults.
void SetLens(const aiCamera& camera, const CSceneMatrix& matWorld, SSceneCameraView& view)
{
    if (camera.mAspect > 0.0f && std::isfinite(camera.mAspect))
        view.m_fAspectRatio = camera.mAspect;
    if (camera.mHorizontalFOV > 0.0f && camera.mHorizontalFOV != c_fMissingColladaAngle &&
        camera.mHorizontalFOV < std::numbers::pi)
    {
        const double dHalfHeight = std::tan(camera.mHorizontalFOV / 2.0) / view.m_fAspectRatio;
        view.m_fFieldOfView = float(2.0 * std::atan(dHalfHeight) * 180.0 / std::numbers::pi);
    }

    const float fScale = float(CSceneVector(matWorld.a3, matWorld.b3, matWorld.c3).Length());
    if (camera.mClipPlaneNear * fScale > 0.0f)
        view.m_fNear = camera.mClipPlaneNear * fScale;
    view.m_fFar =
        camera.mClipPlaneFar * fScale > view.m_fNear ? camera.mClipPlaneFar * fScale : view.m_fNear + view.m_fFar;
}

} // namespace

std::vector<std::string> ListSceneCameras(const CScenePose& pose)
{
    std::vector<std::string> vNames;
    for (const SPosedNode& node : pose.GetNodes())
    {
        if (FindCamera(*pose.GetScene().m_pData, node.m_pNode->mName.C_Str()))
            vNames.emplace_back(node.m_pNode->mName.C_Str());
    }
    return vNames;
}

SSceneCameraView EvaluateSceneCamera(const CScenePose& pose, const std::string& strName, int nViewWidth,
                                     int nViewHeight)
{
    SSceneCameraView view;
    const aiCamera* pCamera = FindCamera(*pose.GetScene().m_pData, strName);
    const SPosedNode* pNode = pose.FindNode(strName);
    if (!pCamera || !pNode)
        return view;

    SetPlacement(*pCamera, *pNode, pose.GetScene().m_eFormat, view);
    SetLens(*pCamera, pNode->m_matWorld, view);
    if (pCamera->mOrthographicWidth > 0.0f)
    {
        const float fShorterSide = float(std::min(nViewWidth, nViewHeight));
        view.m_bOrthographic = true;
        view.m_fHalfWidth = c_fOrthographicHalfSize * nViewWidth / fShorterSide;
        view.m_fHalfHeight = c_fOrthographicHalfSize * nViewHeight / fShorterSide;
        view.m_fAspectRatio = view.m_fHalfWidth / view.m_fHalfHeight;
    }
    return view;
}
