#include "assets/scene/ImportedScene.h"

#include "assets/scene/ColladaCheck.h"
#include "assets/scene/FbxCheck.h"
#include "framework/files/Files.h"
#include "framework/files/Paths.h"

#include <assimp/config.h>
#include <assimp/postprocess.h>

#include <cstdio>
#include <optional>
#include <set>
#include <span>

namespace
{

const CSceneMatrix c_matYUpToZUp(1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1);

std::optional<CSceneVector> ReadFbxAxis(const aiScene& scene, const std::string& strKey)
{
    int32_t nAxis = 0;
    int32_t nSign = 1;
    if (!scene.mMetaData || !scene.mMetaData->Get(strKey, nAxis) || nAxis < 0 || nAxis > 2)
        return std::nullopt;
    scene.mMetaData->Get(strKey + "Sign", nSign);

    CSceneVector vecAxis;
    vecAxis[nAxis] = nSign < 0 ? -1.0 : 1.0;
    return vecAxis;
}

// FBX scenes arrive in their own axes. Ours have X to the right, Z up, and the front towards -Y.
CSceneMatrix FbxToWorld(const aiScene& scene)
{
    const auto right = ReadFbxAxis(scene, "CoordAxis");
    const auto front = ReadFbxAxis(scene, "FrontAxis");
    const auto up = ReadFbxAxis(scene, "UpAxis");
    if (!right || !front || !up || (*right ^ *front) * *up == 0.0)
        return c_matYUpToZUp;
    return CSceneMatrix(right->x, right->y, right->z, 0, -front->x, -front->y, -front->z, 0, up->x, up->y, up->z, 0, 0,
                        0, 0, 1);
}

// The other formats arrive Y-up, with the file's unit as the scale of the root node.
CSceneMatrix YUpToWorld(const aiScene& scene)
{
    const aiMatrix4x4& matRoot = scene.mRootNode->mTransformation;
    const double dUnit = CSceneVector(matRoot.a1, matRoot.b1, matRoot.c1).Length();
    CSceneMatrix matScale;
    if (dUnit > 0.0)
        CSceneMatrix::Scaling(CSceneVector(1.0 / dUnit), matScale);
    return c_matYUpToZUp * matScale;
}

// No image is taken from a scene; the log names the Targa ones.
void LogTargaTextures(const aiScene& scene)
{
    std::set<std::string> setFiles;
    for (const aiMaterial* pMaterial : std::span(scene.mMaterials, scene.mNumMaterials))
    {
        for (int nType = aiTextureType_DIFFUSE; nType <= aiTextureType_UNKNOWN; ++nType)
        {
            aiString file;
            for (unsigned i = 0; pMaterial->GetTexture(aiTextureType(nType), i, &file) == aiReturn_SUCCESS; ++i)
            {
                if (HasExtension(file.C_Str(), "tga") && setFiles.insert(file.C_Str()).second)
                    std::printf("Failed to load texture file: %s\n", file.C_Str());
            }
        }
    }
}

} // namespace

std::unique_ptr<SImportedScene> ImportScene(const std::string& strFilename, std::string& strError)
{
    const std::optional<std::string> bytes = ReadWholeFile(strFilename);
    if (!bytes || bytes->empty())
    {
        strError = bytes ? "the file is empty" : "the file cannot be opened";
        return nullptr;
    }

    auto pScene = std::make_unique<SImportedScene>();
    const char* pszReader = "fbx";
    if (HasExtension(strFilename, "dae"))
    {
        if (const std::optional<std::string> fault = FindColladaFault(*bytes))
        {
            strError = *fault;
            return nullptr;
        }
        pScene->m_eFormat = ESceneFormat::Collada;
        pszReader = "dae";
    }
    else if (HasExtension(strFilename, "3ds"))
    {
        pScene->m_eFormat = ESceneFormat::Studio;
        pScene->m_mStudioCameras = ReadStudioCameras(*bytes);
        pszReader = "3ds";
    }
    else
    {
        const SFbxFile records = ReadFbxRecords(*bytes);
        if (const std::optional<std::string> fault = FindFbxFault(records))
        {
            strError = *fault;
            return nullptr;
        }
        if (records.m_root)
            pScene->m_mFbxCameraRigs = ReadFbxCameraRigs(*records.m_root);
    }

    Assimp::Importer& importer = pScene->m_cImporter;
    // Without this a file that holds only cameras gains an invented mesh.
    importer.SetPropertyBool(AI_CONFIG_IMPORT_NO_SKELETON_MESHES, true);
    // Embedded images are of no use here, and Assimp frees a damaged one twice.
    importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_READ_TEXTURES, false);
    pScene->m_pData = importer.ReadFileFromMemory(bytes->data(), bytes->size(), aiProcess_Triangulate, pszReader);
    if (!pScene->m_pData || !pScene->m_pData->mRootNode)
    {
        strError = importer.GetErrorString();
        return nullptr;
    }

    const aiScene& scene = *pScene->m_pData;
    pScene->m_matToWorld = pScene->m_eFormat == ESceneFormat::Fbx ? FbxToWorld(scene) : YUpToWorld(scene);
    LogTargaTextures(scene);
    return pScene;
}
