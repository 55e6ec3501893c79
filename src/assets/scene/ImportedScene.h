#pragma once

#include "assets/scene/FbxCameras.h"
#include "assets/scene/StudioCameras.h"

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include <memory>
#include <string>

using CSceneMatrix = aiMatrix4x4t<double>;
using CSceneVector = aiVector3t<double>;

enum class ESceneFormat
{
    Fbx,
    Collada,
    Studio // 3DS
};

// A triangulated scene as Assimp delivers it.
struct SImportedScene
{
    Assimp::Importer m_cImporter; // owns the scene
    const aiScene* m_pData = nullptr;
    ESceneFormat m_eFormat = ESceneFormat::Fbx;
    CSceneMatrix m_matToWorld; // stands above the root node: restores the file's units and makes Z the up axis
    std::map<std::string, SStudioCamera> m_mStudioCameras;
    std::map<std::string, SFbxCameraRig> m_mFbxCameraRigs;
};

// The extension chooses the reader; one that is neither COLLADA's nor 3DS's is read as FBX.
std::unique_ptr<SImportedScene> ImportScene(const std::string& strFilename, std::string& strError);
