#pragma once

#include "assets/AssetMesh.h"

// Appends the distinct corners to vVertices in ascending order and returns each corner's index there.
// Values that are not finite count as 0.
std::vector<uint32_t> WeldCorners(std::vector<SAssetMeshVertex> vCorners, std::vector<SAssetMeshVertex>& vVertices);
