// Loading and saving the levels of mesh assets.
#include "assets/Assets.h"

#include "assets/formats/CompiledMesh.h"
#include "assets/formats/ObjMesh.h"
#include "assets/formats/TextMesh.h"
#include "assets/mesh/LightmapUvCheck.h"
#include "assets/mesh/Normalisation.h"
#include "assets/mesh/Quads.h"
#include "assets/scene/FbxScene.h"
#include "framework/app/Messages.h"
#include "framework/files/Files.h"
#include "framework/files/Paths.h"
#include "framework/text/RylTextScanner.h"
#include "framework/text/Text.h"

namespace
{

// The extension picks the reader: qhg and obj files go through the scanner, and any other name is
// handed to the FBX scene. Only a failed scene fills strDetail, which ends up in the warning of
// LoadLodFromFile.
bool ReadGeometry(SAssetMeshLod& lod, std::string& strDetail)
{
    RylTextScanner scanner;
    if (!OpenMeshScanner(scanner, lod.Filename))
        return false;

    if (HasExtension(lod.Filename, "qhg"))
        ReadTextMesh(scanner, lod);
    else if (HasExtension(lod.Filename, "obj"))
        ReadObjMesh(scanner, lod);
    else if (CFbxScene scene(lod.Filename); scene.Load())
        scene.ExtractMeshes(lod);
    else
        strDetail = FormatString(" [%s]", Trim(scene.GetError()));

    // Success is judged by what the reader left in the level: vertices and at least one triangle
    // or quad. That holds only for a level emptied beforehand, as LoadLodFromFile does, and it
    // also turns a failed scene into false.
    if (!scanner.Close() || lod.Vertices.empty() || (lod.Indices.empty() && lod.QuadIndices.empty()))
        return false;
    SyncMeshTrianglesAndQuads(lod, false);
    return true;
}

bool ReadLod(SAssetMesh& mesh, int nLod, std::string& strDetail)
{
    SAssetMeshLod& lod = mesh.Lods[nLod];
    if (!HasExtension(lod.Filename, "qlw"))
        return ReadGeometry(lod, strDetail);

    // A compiled model holds all its levels itself.
    if (nLod == 0)
        mesh.CompiledModel = ReadCompiledModel(lod.Filename, strDetail);
    // A lower level that names a qlw file succeeds without reading anything; level 0 succeeds only
    // with a model.
    return nLod > 0 || mesh.CompiledModel;
}

bool LoadLodFromFile(SAssetMesh& mesh, int nLod)
{
    SAssetMeshLod& lod = mesh.Lods[nLod];
    lod.ClearGeometry();
    // The compiled model and the collection belong to the whole mesh, so only a load of level 0
    // drops them.
    if (nLod == 0)
    {
        mesh.CompiledModel.reset();
        mesh.ResetCollection();
    }

    std::string strDetail;
    if (!ReadLod(mesh, nLod, strDetail))
    {
        if (!lod.Filename.empty())
            Printf("<warning>Mesh [%s] failed to load%s.\n", lod.Filename, strDetail);
        lod.Unload();
        return false;
    }

    // Kept from before the normalisation, because the rescaling of the lower levels needs the old
    // scale of level 0 beside the new one.
    const float fOldScale = lod.OrigScale;
    NormaliseLoadedLod(mesh, nLod);
    lod.Loaded = true;
    ComputeMeshVertexDistances(lod);
    CheckMeshLightmapUvs(mesh, lod);

    // The lower levels keep their size in file units.
    if (nLod == 0 && !mesh.Unitized)
    {
        for (int i = 1; i < c_nMeshLodCount; ++i)
            ChangeMeshLodScale(mesh.Lods[i], fOldScale, lod.OrigScale);
    }
    return true;
}

void CompleteEmbeddedLod(SAssetMesh& mesh, SAssetMeshLod& lod)
{
    ComputeMeshVertexDistances(lod);
    SyncMeshTrianglesAndQuads(lod, true);
    CheckMeshLightmapUvs(mesh, lod);
}

} // namespace

// A level without a filename counts neither as loaded nor as failed. With level 0 loaded and the
// others unnamed the result is true; if level 1 names a file that fails to load it is false,
// though level 0 stays loaded.
bool CAssets::LoadMesh(SAssetMesh& mesh, int nLod)
{
    bool bAnyLoaded = false;
    bool bAnyFailed = false;
    for (int i = 0; i < c_nMeshLodCount; ++i)
    {
        if (nLod != c_nAllMeshLods && nLod != i)
            continue;
        if (mesh.Embedded)
            CompleteEmbeddedLod(mesh, mesh.Lods[i]);
        else if (LoadLodFromFile(mesh, i))
            bAnyLoaded = true;
        else if (!mesh.Lods[i].Filename.empty())
            bAnyFailed = true;
    }
    return mesh.Embedded || (bAnyLoaded && !bAnyFailed);
}

bool CAssets::SaveMesh(const SAssetMesh& mesh, const SAssetMeshLod& lod, const std::string& strPath) const
{
    return SaveMesh(mesh, lod, strPath, m_pObserver && m_pObserver->UseQuadsForFrondsAndLeaves());
}

bool CAssets::SaveMesh(const SAssetMesh& mesh, const SAssetMeshLod& lod, const std::string& strPath, bool bQuads) const
{
    if (strPath.empty())
        return false;

    const float fScale = mesh.GetLodScale(lod);
    // Any extension but qhg gets OBJ text, and only there does bQuads matter.
    if (WriteFileSafely(strPath, HasExtension(strPath, "qhg") ? FormatTextMesh(lod, fScale)
                                                              : FormatObjMesh(lod, fScale, bQuads)))
        return true;
    Printf("<error> Could not save file [%s]%s\n", strPath, TakeWriteFailureNote());
    return false;
}

void CAssets::SetMeshUnitized(SAssetMesh& mesh, bool bOn)
{
    if (mesh.Unitized == bOn)
        return;
    // Set before the loop so that GetLodScale answers for the new setting, while the old scale is
    // picked by hand: with an OrigScale of 2 on level 0 and 5 on level 1, switching on passes 2 as
    // the old scale of level 1, switching off passes 5.
    mesh.Unitized = bOn;
    for (int i = 1; i < c_nMeshLodCount; ++i)
    {
        SAssetMeshLod& lod = mesh.Lods[i];
        ChangeMeshLodScale(lod, bOn ? mesh.Lods[0].OrigScale : lod.OrigScale, mesh.GetLodScale(lod));
    }
}

void CAssets::CollectMissingMeshFiles(std::vector<std::string>& vMissing) const
{
    for (const SAssetMesh& mesh : m_cMeshes.Records())
    {
        for (const SAssetMeshLod& lod : mesh.Lods)
        {
            // A loaded level is not listed, even if its file has gone since.
            if (!mesh.Embedded && !lod.Loaded && !lod.Filename.empty() && !FileExists(lod.Filename))
                vMissing.push_back(mesh.Name + ": " + lod.Filename);
        }
    }
}
