/*
 * Lists the cameras of a posed scene and works out what one of them sees. A camera needs both an
 * aiCamera and a node of its name: the node places it, the aiCamera describes its lens. Evaluation
 * starts from the default view, and each step overwrites only what it can compute, so missing or
 * degenerate values leave defaults standing. The orthographic step must follow SetLens, because it
 * replaces the aspect ratio set there.
 */
#include "assets/scene/SceneCameras.h"

#include "assets/scene/ScenePose.h"

#include <cmath>
#include <numbers>
#include <span>

namespace
{

constexpr float c_fOrthographicHalfSize = 178.0f;
constexpr float c_fHalfFilmWidth = 18.0f;

// A COLLADA camera whose lens was not read has Assimp's default angle, taken for degrees.
const float c_fMissingColladaAngle = AI_DEG_TO_RAD(aiCamera().mHorizontalFOV);

// Where cameras share a name, the first in the scene's array wins.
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
    // An up vector along the line of sight yields no right vector, so another axis replaces it: Z,
    // or Y when the view is steep. Looking straight down, (0, 0, -1), takes Y and ends with up (0,
    // 1, 0).
    if (vecRight.SquareLength() < 1e-12)
        vecRight = vecForward ^ (std::abs(vecForward.z) < 0.5 ? CSceneVector(0, 0, 1) : CSceneVector(0, 1, 0));
    return (vecRight ^ vecForward).NormalizeSafe();
}

void SetPlacement(const CSceneVector& vecViewpoint, CSceneVector vecForward, CSceneVector vecUp, double dRollDegrees,
                  SSceneCameraView& view)
{
    // A zero direction stays zero when normalized, and the negated comparison also catches NaN.
    // Either way the view keeps its default placement. Normalizing in place also gives the roll
    // below the unit vector it needs.
    if (!(vecForward.NormalizeSafe().SquareLength() > 0.5))
        return;
    const double dRoll = dRollDegrees * std::numbers::pi / 180.0;
    vecUp = Upright(vecForward, vecUp);
    // Turns up about the line of sight. Looking along +Y with up +Z, a roll of 90 degrees gives up
    // +X, so a positive roll leans to the right.
    vecUp = vecUp * std::cos(dRoll) + (vecForward ^ vecUp) * std::sin(dRoll);

    // The centre lies one unit ahead: it carries the direction, not the distance to the target.
    const CSceneVector vecCentre = vecViewpoint + vecForward;
    view.m_adViewpoint = {vecViewpoint.x, vecViewpoint.y, vecViewpoint.z};
    view.m_adCentre = {vecCentre.x, vecCentre.y, vecCentre.z};
    view.m_adUp = {vecUp.x, vecUp.y, vecUp.z};
}

// It looks along its node, or at its target's node when it has one, and turns by its lens's roll.
void PlaceOnNode(const aiCamera& camera, const SPosedNode& node, const SFbxCameraRig& rig, const CScenePose& pose,
                 SSceneCameraView& view)
{
    const aiMatrix3x3t<double> matRotation = GetPureRotation(node.m_matWorld);
    // The position needs the whole matrix, while directions go through a 3x3 one that has no
    // translation to shift them.
    const CSceneVector vecViewpoint = node.m_matWorld * CSceneVector(camera.mPosition);
    CSceneVector vecForward = matRotation * CSceneVector(camera.mLookAt);
    if (const SPosedNode* pTarget = rig.m_strTarget.empty() ? nullptr : pose.FindNode(rig.m_strTarget))
    {
        const CSceneVector vecTowardsTarget = pTarget->m_matWorld * CSceneVector() - vecViewpoint;
        // A target standing exactly at the camera gives no direction, so the node's own is kept.
        if (vecTowardsTarget.SquareLength() > 0.0)
            vecForward = vecTowardsTarget;
    }
    SetPlacement(vecViewpoint, vecForward, matRotation * CSceneVector(camera.mUp), rig.m_dRoll, view);
}

// It faces its target from where its node stands. In a file without keyframes the nodes do not place anything.
void PlaceFacingTarget(const SStudioCamera& camera, const SPosedNode& node, SSceneCameraView& view)
{
    const auto ToVector = [](const float* pf) { return CSceneVector(pf[0], pf[1], pf[2]); };
    const CSceneVector vecNode = node.m_matWorld * CSceneVector();
    // A node exactly at the origin counts as not placed, and the camera's own position is used.
    const CSceneVector vecViewpoint = vecNode != CSceneVector() ? vecNode : ToVector(camera.m_afPosition);
    SetPlacement(vecViewpoint, ToVector(camera.m_afTarget) - vecViewpoint, {0, 0, 1}, camera.m_fRoll, view);
}

// Values that a file leaves out arrive as 0 and keep the view's defaults.
void SetLens(const aiCamera& camera, const CSceneMatrix& matWorld, SSceneCameraView& view)
{
    // The aspect ratio comes first, because the vertical angle below is derived from it.
    if (camera.mAspect > 0.0f && std::isfinite(camera.mAspect))
        view.m_fAspectRatio = camera.mAspect;
    // An angle below pi keeps its half under 90 degrees, where the tangent is positive.
    if (camera.mHorizontalFOV > 0.0f && camera.mHorizontalFOV != c_fMissingColladaAngle &&
        camera.mHorizontalFOV < std::numbers::pi)
    {
        // A horizontal angle of 90 degrees at aspect 4:3 gives 1 / 1.3333 = 0.75, and so a
        // vertical angle of about 73.7 degrees.
        const double dHalfHeight = std::tan(camera.mHorizontalFOV / 2.0) / view.m_fAspectRatio;
        view.m_fFieldOfView = float(2.0 * std::atan(dHalfHeight) * 180.0 / std::numbers::pi);
    }

    // The length of the Z column is the node's scale along that axis, which the clip distances
    // must follow: at scale 100, a near plane of 0.1 becomes 10.
    const float fScale = float(CSceneVector(matWorld.a3, matWorld.b3, matWorld.c3).Length());
    if (camera.mClipPlaneNear * fScale > 0.0f)
        view.m_fNear = camera.mClipPlaneNear * fScale;
    // The far plane must lie beyond the near one. With near at 10 and no far value, the default
    // 4000 is added to give 4010.
    view.m_fFar =
        camera.mClipPlaneFar * fScale > view.m_fNear ? camera.mClipPlaneFar * fScale : view.m_fNear + view.m_fFar;
}

} // namespace

std::vector<std::string> ListSceneCameras(const CScenePose& pose)
{
    std::vector<std::string> vNames;
    for (const SPosedNode& node : pose.GetNodes())
    {
        // Going through the nodes leaves out a camera without one, which EvaluateSceneCamera could
        // not place.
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

    // A copy, because the scene is const and a 3DS camera's angle is replaced below.
    aiCamera lens = *pCamera;
    const auto& mStudioCameras = pose.GetScene().m_mStudioCameras;
    if (const auto it = mStudioCameras.find(strName); it != mStudioCameras.end())
    {
        PlaceFacingTarget(it->second, *pNode, view);
        // The angle is the full horizontal one, as SetLens expects: a focal length of 18 gives 2 *
        // 45 = 90 degrees.
        lens.mHorizontalFOV = 2.0f * std::atan2(c_fHalfFilmWidth, it->second.m_fFocalLength);
    }
    else
    {
        const auto& mRigs = pose.GetScene().m_mFbxCameraRigs;
        const auto itRig = mRigs.find(strName);
        // A camera without a rig gets a default one.
        PlaceOnNode(*pCamera, *pNode, itRig != mRigs.end() ? itRig->second : SFbxCameraRig(), pose, view);
    }

    SetLens(lens, pNode->m_matWorld, view);
    // The width only marks the camera as orthographic; the extent comes from the view size.
    if (pCamera->mOrthographicWidth > 0.0f)
    {
        const float fShorterSide = float(std::min(nViewWidth, nViewHeight));
        view.m_bOrthographic = true;
        // The shorter side gets the fixed half size. A view of 720 by 486 has a half height of
        // 178, a half width of about 263.7 and an aspect ratio of about 1.48.
        view.m_fHalfWidth = c_fOrthographicHalfSize * nViewWidth / fShorterSide;
        view.m_fHalfHeight = c_fOrthographicHalfSize * nViewHeight / fShorterSide;
        view.m_fAspectRatio = view.m_fHalfWidth / view.m_fHalfHeight;
    }
    return view;
}
