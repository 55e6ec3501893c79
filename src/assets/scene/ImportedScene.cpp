/*
 * Reads a scene file into memory, checks COLLADA and FBX content for faults, and has Assimp parse
 * the same bytes. The camera data of 3DS and FBX files is read from them separately. Parsing runs
 * without post-processing, so that polygons over the budget can be cut into fans before Assimp
 * triangulates the rest. The world matrix comes last, because it is derived from the finished
 * scene's metadata or root node.
 */
#include "assets/scene/ImportedScene.h"

#include "assets/mesh/OutlineBudget.h"
#include "assets/scene/ColladaCheck.h"
#include "assets/scene/FbxCheck.h"
#include "framework/app/Messages.h"
#include "framework/files/Files.h"
#include "framework/files/Paths.h"

#include <assimp/config.h>
#include <assimp/postprocess.h>

#include <cstdio>
#include <optional>
#include <set>
#include <span>
#include <vector>

namespace
{

// Sends (x, y, z) to (x, -z, y): up (0, 1, 0) becomes (0, 0, 1), and a front of (0, 0, 1) becomes
// (0, -1, 0).
const CSceneMatrix c_matYUpToZUp(1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1);

std::optional<CSceneVector> ReadFbxAxis(const aiScene& scene, const std::string& strKey)
{
    int32_t nAxis = 0;
    int32_t nSign = 1;
    // The range test matters because nAxis indexes a vector of three below.
    if (!scene.mMetaData || !scene.mMetaData->Get(strKey, nAxis) || nAxis < 0 || nAxis > 2)
        return std::nullopt;
    // A file without this entry leaves the sign at 1. An axis of 2 with sign -1 gives (0, 0, -1).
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
    // The triple product is zero when two axes coincide; a matrix built from them would flatten
    // the scene.
    if (!right || !front || !up || (*right ^ *front) * *up == 0.0)
        return c_matYUpToZUp;
    // Each row picks out the coordinate along one file axis; the front is negated because ours is
    // -Y. Right +X, front +Z and up +Y give exactly c_matYUpToZUp.
    return CSceneMatrix(right->x, right->y, right->z, 0, -front->x, -front->y, -front->z, 0, up->x, up->y, up->z, 0, 0,
                        0, 0, 1);
}

// The other formats arrive Y-up, with the file's unit as the scale of the root node.
CSceneMatrix YUpToWorld(const aiScene& scene)
{
    const aiMatrix4x4& matRoot = scene.mRootNode->mTransformation;
    // The first column is where the root sends the X axis, so its length is the root's scale. A
    // scale of 0.01 is cancelled by scaling with 100; a length of zero leaves the identity and
    // avoids the division.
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
                // The insertion succeeds once per name, so a file shared by several materials is
                // logged once.
                if (HasExtension(file.C_Str(), "tga") && setFiles.insert(file.C_Str()).second)
                    std::printf("Failed to load texture file: %s\n", file.C_Str());
            }
        }
    }
}

// The library cuts a polygon along its outline: one that would take the scene's polygons past their budget is cut
// into a fan before it sees it.
void FanLargePolygons(aiScene& scene, const std::string& strFilename)
{
    // One budget serves all meshes of the scene, so what an early mesh takes is gone for later
    // ones.
    COutlineBudget budget;
    size_t uiFanned = 0;
    unsigned uiMostCorners = 0;
    for (aiMesh* pMesh : std::span(scene.mMeshes, scene.mNumMeshes))
    {
        const std::span faces(pMesh->mFaces, pMesh->mNumFaces);
        size_t uiFaces = 0;
        std::vector<bool> vFan(faces.size());
        for (size_t i = 0; i < faces.size(); ++i)
        {
            const uint64_t uiCorners = faces[i].mNumIndices;
            // The corner count is tested first, so triangles, lines and points never draw on the
            // budget.
            vFan[i] = uiCorners > 3 && !budget.Take(uiCorners);
            // A fan of n corners makes n - 2 triangles: a hexagon adds 4 faces, an uncut face 1.
            uiFaces += vFan[i] ? uiCorners - 2 : 1;
        }
        // Only a fanned polygon adds more than one face, so equal totals mean that this mesh needs
        // no change.
        if (uiFaces == faces.size())
            continue;

        auto* pFaces = new aiFace[uiFaces];
        aiFace* pNext = pFaces;
        for (size_t i = 0; i < faces.size(); ++i)
        {
            aiFace& face = faces[i];
            if (!vFan[i])
            {
                // Swapping moves the index array without a copy and leaves the old face empty, so
                // deleting the old faces does not free it.
                std::swap(pNext->mIndices, face.mIndices);
                std::swap(pNext->mNumIndices, face.mNumIndices);
                ++pNext;
                continue;
            }
            ++uiFanned;
            uiMostCorners = std::max(uiMostCorners, face.mNumIndices);
            // Five corners give (0, 1, 2), (0, 2, 3) and (0, 3, 4).
            for (unsigned uiCorner = 1; uiCorner + 1 < face.mNumIndices; ++uiCorner, ++pNext)
            {
                pNext->mNumIndices = 3;
                // Each face frees its own indices with delete[], so every triangle needs its own
                // array from new[].
                pNext->mIndices =
                    new unsigned[3]{face.mIndices[0], face.mIndices[uiCorner], face.mIndices[uiCorner + 1]};
            }
        }
        // The old faces go only now, since the fans were read from their indices. The mesh then
        // owns the new array.
        delete[] pMesh->mFaces;
        pMesh->mFaces = pFaces;
        pMesh->mNumFaces = static_cast<unsigned>(uiFaces);
        // The triangulation takes a mesh that it is told holds polygons to hold some.
        pMesh->mPrimitiveTypes = 0;
        for (const aiFace& face : std::span(pFaces, uiFaces))
        {
            pMesh->mPrimitiveTypes |= face.mNumIndices > 3    ? aiPrimitiveType_POLYGON
                                      : face.mNumIndices == 3 ? aiPrimitiveType_TRIANGLE
                                      : face.mNumIndices == 2 ? aiPrimitiveType_LINE
                                                              : aiPrimitiveType_POINT;
        }
    }
    if (uiFanned > 0)
        Printf("<warning>Mesh [%s]: its polygons have more corners than the program cuts along their outlines in one "
               "scene, so %d of them, of up to %d corners, are cut into fans from their first corners, which may cross "
               "their outlines.\n",
               strFilename, uiFanned, uiMostCorners);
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
    // FBX is the default for both the reader and m_eFormat; the first two branches below override
    // them.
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
    // The reader name stands in for the extension, which a memory buffer lacks. The flags are 0 to
    // keep polygons whole until FanLargePolygons has seen them.
    const aiScene* pRead = importer.ReadFileFromMemory(bytes->data(), bytes->size(), 0, pszReader);
    if (pRead && pRead->mRootNode)
    {
        // The importer holds the scene as the post-processing steps that change it do.
        FanLargePolygons(const_cast<aiScene&>(*pRead), strFilename);
        // Post-processing can fail and return null, so its result replaces pRead, and the check
        // below covers both stages.
        pRead = importer.ApplyPostProcessing(aiProcess_Triangulate);
    }
    pScene->m_pData = pRead;
    if (!pScene->m_pData || !pScene->m_pData->mRootNode)
    {
        // The text is copied out before pScene is destroyed along with its importer.
        strError = importer.GetErrorString();
        return nullptr;
    }

    const aiScene& scene = *pScene->m_pData;
    // YUpToWorld dereferences the root node, which the check above has ensured.
    pScene->m_matToWorld = pScene->m_eFormat == ESceneFormat::Fbx ? FbxToWorld(scene) : YUpToWorld(scene);
    LogTargaTextures(scene);
    return pScene;
}
