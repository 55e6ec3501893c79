// A game engine can bake a lightmap for a mesh only when no two of its triangles overlap in texture space.
#pragma once

#include "assets/AssetMesh.h"

// Copies the texture coordinates into the lightmap ones. When they overlap, warns and clears UvsUnwrapped for good.
void CheckMeshLightmapUvs(SAssetMesh& mesh, SAssetMeshLod& lod);

// Triangles that only touch do not count.
bool HasOverlappingUvs(const SAssetMeshLod& lod);

bool PointInTriangle2D(const RylVector2& p, const RylVector2& a, const RylVector2& b, const RylVector2& c);
