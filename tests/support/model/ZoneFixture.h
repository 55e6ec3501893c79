// Zones, and a hill for them to carry.
#pragma once

#include "framework/properties/RylMultiProperty.h"
#include "model/graph/MaterialGroup.h"
#include "model/nodes/zone/ZoneNode.h"
#include "support/framework/MathMatchers.h"
#include "support/model/ForceFixture.h"

// A roof over a square of side 100, with slopes of 45 degrees up to a ridge along the y axis, 50 high. Each slope has
// nRows strips of two triangles. Returns its ID.
inline int AddRoofMesh(CTreeModel& model, uint32_t nRows = 10)
{
    const int nIndex = model.GetAssets().AddMesh("Roof");
    SAssetMesh& mesh = model.GetAssets().GetMeshes()[nIndex];
    SAssetMeshLod& lod = mesh.Lods[0];
    lod.OrigScale = 100.0f;
    for (uint32_t uiStrip = 0; uiStrip < 2 * nRows; ++uiStrip)
    {
        const uint32_t i = 4 * uiStrip;
        lod.Indices.insert(lod.Indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
        for (const RylVector2 vecCorner : {RylVector2(0, 0), RylVector2(1, 0), RylVector2(1, 1), RylVector2(0, 1)})
        {
            const float u = (static_cast<float>(uiStrip) + vecCorner.x) / static_cast<float>(2 * nRows);
            SAssetMeshVertex& vertex = lod.Vertices.emplace_back();
            vertex.Position = {u - 0.5f, vecCorner.y - 0.5f, 0.5f - std::abs(u - 0.5f)};
            vertex.Normal = Normalized({uiStrip < nRows ? -1.0f : 1.0f, 0.0f, 1.0f});
            vertex.Binormal = c_vecUnitY;
            vertex.Tangent = Cross(vertex.Binormal, vertex.Normal);
            vertex.TexCoord = vertex.LightmapTexCoord = {u, vecCorner.y};
        }
    }
    lod.Extents = lod.ComputeExtents();
    model.OnMeshesChanged(true, true);
    return mesh.ID;
}

// Sets the first row of a generator's list of meshes.
inline void SetMeshRow(CGenerator* pGenerator, const std::string& strList, int nMeshId, int nMaterialId = 0)
{
    auto& list = dynamic_cast<RylMultiProperty&>(*pGenerator->FindProperty(strList));
    if (list.GetInstanceCount() == 0)
        list.AddInstance();
    list.GetElement(0, c_nGeometryColumn)->SetInt(nMeshId);
    list.GetElement(0, c_nGeometryColumn + 1)->SetInt(nMaterialId);
    pGenerator->Refresh();
}

// The zones show the mesh as it was modelled.
inline void SetZoneMesh(CGenerator* pZones, int nMeshId, int nMaterialId = 0)
{
    SetProperty(pZones, "Meshes:Enable", true);
    SetProperty(pZones, "Meshes:Place at origin", true);
    SetMeshRow(pZones, "Meshes:Meshes", nMeshId, nMaterialId);
}
