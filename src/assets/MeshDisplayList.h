// Meshes as OpenGL display lists, for the icons of scene objects. Both functions need a current context.
#pragma once

#include <string>

struct SAssetMesh;

// The triangles of level 0, with normals and texture coordinates.
unsigned int BuildMeshDisplayList(const SAssetMesh& mesh);

// A .qhg file as it stands. One that cannot be read is reported and gives an empty list.
unsigned int LoadModelDisplayList(const std::string& strPath);
