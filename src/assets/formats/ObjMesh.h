// Wavefront OBJ: positions, normals, texture coordinates and faces. Materials and groups are passed over.
#pragma once

#include "assets/AssetMesh.h"

class RylTextScanner;

// Appends the welded vertices, the four-sided faces as quads and all others as triangles. A face that names a
// position the file does not have is left out.
void ReadObjMesh(RylTextScanner& scanner, SAssetMeshLod& lod);

// Positions are multiplied by the scale. A level that has no quads is written as triangles in any case.
std::string FormatObjMesh(const SAssetMeshLod& lod, float fScale, bool bQuads);
