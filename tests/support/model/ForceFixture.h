// Forces, and a mesh for mesh forces, in a test model.
#pragma once

#include "assets/Assets.h"
#include "model/forces/ForceObject.h"
#include "support/model/ModelFixture.h"

// A square of side 20 in the plane z = 0, facing up. Level n holds its two triangles nLods - n times, so that the
// levels can be told apart. Returns its ID.
inline int AddFloorMesh(CTreeModel& model, int nLods = 1)
{
    const int nIndex = model.GetAssets().AddMesh("Floor");
    SAssetMesh& mesh = model.GetAssets().GetMeshes()[nIndex];
    for (int nLod = 0; nLod < nLods; ++nLod)
    {
        SAssetMeshLod& lod = mesh.Lods[nLod];
        lod.OrigScale = 20.0f;
        for (const RylVector2 vecCorner : {RylVector2(0, 0), RylVector2(1, 0), RylVector2(1, 1), RylVector2(0, 1)})
        {
            SAssetMeshVertex& vertex = lod.Vertices.emplace_back();
            vertex.Position = {vecCorner.x - 0.5f, vecCorner.y - 0.5f, 0.0f};
            vertex.Normal = c_vecUnitZ;
            vertex.TexCoord = vertex.LightmapTexCoord = vecCorner;
        }
        for (int i = nLod; i < nLods; ++i)
            lod.Indices.insert(lod.Indices.end(), {0, 1, 2, 0, 2, 3});
    }
    model.OnMeshesChanged(true, true);
    return mesh.ID;
}

inline CForceObject* AddForce(CTreeModel& model, EForceType eType, int nMeshId = 0)
{
    CForceObject* pForce = CreateForce(&model);
    pForce->SetForceType(eType);
    SetProperty(pForce, "Mesh:Mesh", nMeshId);
    pForce->SetSelected(false);
    return pForce;
}
