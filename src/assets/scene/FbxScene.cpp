/*
 * Keeps one imported scene with the chosen camera, animation and time, and answers queries by
 * building a fresh CScenePose from that state. No pose is stored, so a change of animation or
 * frame leaves nothing stale. Before a successful Load the queries give defaults or do nothing.
 * The free functions at the end wrap the same calls for callers that hold only a pointer.
 */
#include "assets/scene/FbxScene.h"

#include "assets/scene/SceneCameras.h"
#include "assets/scene/SceneMeshes.h"
#include "assets/scene/ScenePose.h"
#include "framework/app/Messages.h"

#include <algorithm>
#include <span>

CFbxScene::CFbxScene(std::string strFilename, int nViewWidth, int nViewHeight)
    : m_strFilename(std::move(strFilename)), m_nViewWidth(nViewWidth), m_nViewHeight(nViewHeight)
{
}

CFbxScene::~CFbxScene() = default;

bool CFbxScene::Load()
{
    if (IsLoaded())
        return false;
    m_pScene = ImportScene(m_strFilename, m_strError);
    if (!m_pScene)
        return false;

    const aiScene& scene = *m_pScene->m_pData;
    for (const aiAnimation* pAnimation : std::span(scene.mAnimations, scene.mNumAnimations))
        m_vAnimStackNames.emplace_back(pAnimation->mName.C_Str());
    // SetCurrentAnimStack rejects any index while the names are empty, so the stack is still -1
    // here and the cameras are listed from that pose.
    m_vCameraNames = ListSceneCameras(CScenePose(*m_pScene, m_nAnimStack, m_dSeconds));
    return true;
}

bool CFbxScene::SetCurrentAnimStack(int nIndex)
{
    if (nIndex < 0 || nIndex >= std::ssize(m_vAnimStackNames))
        return false;
    m_nAnimStack = nIndex;
    // The old time may lie past the end of the new animation.
    m_dSeconds = 0.0;
    return true;
}

void CFbxScene::SetCurrentFrame(int nFrame)
{
    // This also covers a scene that is not loaded: the index leaves -1 only through names that
    // Load has filled.
    if (m_nAnimStack < 0)
        return;
    const double dStop = GetAnimationSeconds(*m_pScene->m_pData->mAnimations[m_nAnimStack]);
    // Frame 45 is second 1.5, or 1.0 in an animation that lasts one second; a negative frame is
    // held at 0.
    m_dSeconds = std::clamp(nFrame / c_dSceneFramesPerSecond, 0.0, dStop);
}

SSceneCameraView CFbxScene::GetCameraView() const
{
    if (!IsLoaded())
        return {};
    const CScenePose pose(*m_pScene, m_nAnimStack, m_dSeconds);
    return EvaluateSceneCamera(pose, m_strCurrentCamera, m_nViewWidth, m_nViewHeight);
}

float CFbxScene::ComputeCameraAspect() const
{
    const SSceneCameraView view = GetCameraView();
    // An unloaded scene yields the default view, whose aspect ratio is positive, so it needs its
    // own test to give -1.
    return !IsLoaded() || view.m_bOrthographic ? -1.0f : view.m_fAspectRatio;
}

void CFbxScene::ExtractMeshes(SAssetMeshLod& lod) const
{
    if (IsLoaded())
        ExtractFbxNodeMeshes(CScenePose(*m_pScene, m_nAnimStack, m_dSeconds), lod);
}

std::unique_ptr<CFbxScene> CreateFbxScene(const std::string& strFilename)
{
    auto pScene = std::make_unique<CFbxScene>(strFilename);
    if (pScene->Load())
        return pScene;
    Printf("<error> Failed to load '%s'\n", strFilename);
    return nullptr;
}

void SetFbxSceneFrame(CFbxScene* pScene, int nFrame)
{
    if (pScene)
        pScene->SetCurrentFrame(nFrame);
}

float ApplyFbxSceneCamera(const CFbxScene* pScene)
{
    return pScene ? pScene->ComputeCameraAspect() : -1.0f;
}
