// A level of detail holds its faces twice, as triangles and as quads; these functions derive each from the other.
#pragma once

#include "assets/AssetMesh.h"

// Replaces the quads by pairs of nearly coplanar neighbouring triangles. A triangle left over becomes (a, b, c, c).
void BuildQuadIndices(SAssetMeshLod& lod);

// Fills whichever list is empty. Without bKeep, two lists that are both filled hold different faces and are merged.
void SyncMeshTrianglesAndQuads(SAssetMeshLod& lod, bool bKeep);

// Puts four corners into a convex order that faces along the normal and starts on the better diagonal, if they have
// one.
bool IsUsableQuad(const RylVector3& vecNormal, const SAssetMeshLod& lod, std::array<uint32_t, 4>& quad);

// In degrees.
float MaxTriangleAngle(const RylVector3& p, const RylVector3& q, const RylVector3& r);
