// The program's own mesh format, .qhg: the number of triangles, then a line for each corner with its position, normal,
// texture coordinate and, optionally, second texture coordinate and three further values.
#pragma once

#include "assets/AssetMesh.h"

class RylTextScanner;

// Opens a file for the readers of text meshes.
bool OpenMeshScanner(RylTextScanner& scanner, const std::string& strPath);

// Appends the welded vertices and the triangles. Of a file that ends early, the whole triangles are kept.
void ReadTextMesh(RylTextScanner& scanner, SAssetMeshLod& lod);

// Reads into level 0, without normalising; false when the file cannot be opened.
bool ReadTextMeshFile(const std::string& strPath, SAssetMesh& mesh);

// Positions are multiplied by the scale.
std::string FormatTextMesh(const SAssetMeshLod& lod, float fScale);
