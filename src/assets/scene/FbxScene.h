#pragma once

#include "assets/scene/SceneCameraView.h"

#include <memory>
#include <string>
#include <vector>

struct SAssetMeshLod;
struct SImportedScene;

// One FBX, COLLADA or 3DS file, turned Z-up and left in its own units: its meshes for the asset library and its
// animated cameras for the views.
class CFbxScene
{
public:
    // The view size, in pixels, shapes orthographic cameras.
    explicit CFbxScene(std::string strFilename, int nViewWidth = 720, int nViewHeight = 486);
    ~CFbxScene();

    // After a failure GetError says why, and the scene has no meshes, cameras or animations.
    bool Load();
    bool IsLoaded() const { return m_pScene != nullptr; }
    const std::string& GetError() const { return m_strError; }

    const std::vector<std::string>& GetCameraNames() const { return m_vCameraNames; } // parents before children
    const std::vector<std::string>& GetAnimStackNames() const { return m_vAnimStackNames; }

    // A name that no camera has gives a fixed perspective view of the origin.
    void SetCurrentCamera(std::string strName) { m_strCurrentCamera = std::move(strName); }
    bool SetCurrentAnimStack(int nIndex);
    void SetCurrentFrame(int nFrame); // 30 frames a second, held within the current animation

    SSceneCameraView GetCameraView() const;
    float ComputeCameraAspect() const; // -1 for an orthographic camera

    // Appends the triangles of all meshes, posed at the current time, in world space.
    void ExtractMeshes(SAssetMeshLod& lod) const;

private:
    std::string m_strFilename;
    int m_nViewWidth;
    int m_nViewHeight;
    std::unique_ptr<SImportedScene> m_pScene;
    std::string m_strError;
    std::vector<std::string> m_vCameraNames;
    std::vector<std::string> m_vAnimStackNames;
    std::string m_strCurrentCamera;
    int m_nAnimStack = -1;
    double m_dSeconds = 0.0;
};

// The loaded scene; or null, after an error message that names the file.
std::unique_ptr<CFbxScene> CreateFbxScene(const std::string& strFilename);

// For views, which may have no scene: these do nothing with a null one, and the second then gives -1.
void SetFbxSceneFrame(CFbxScene* pScene, int nFrame);
float ApplyFbxSceneCamera(const CFbxScene* pScene);
