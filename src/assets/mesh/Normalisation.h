// Brings geometry that a reader delivered into the library's conventions, and moves it between their scales.
#pragma once

#include "assets/AssetMesh.h"

using MeshAxes = std::array<RylVector3, 3>;

// Where a file's x, y and z go in the model, and the factors of a flip. Unknown codes change nothing.
MeshAxes OrientAxes(EMeshOrient eOrient);
RylVector3 FlipSigns(EMeshFlip eFlip);

// Applies the mesh's orientation, flips and winding repair to one level, drops its degenerate faces and builds
// its tangent frames.
void OrientAndFrameLod(const SAssetMesh& mesh, SAssetMeshLod& lod);

// The same, and then scales the level to fit a unit box.
void NormaliseLoadedLod(SAssetMesh& mesh, int nLod);

// Gives a vertex whose frame has collapsed an arbitrary one around its normal; true when it had to.
bool RepairVertexTangents(SAssetMeshVertex& vertex);

void ComputeMeshVertexDistances(SAssetMeshLod& lod);

// Sets OrigScale to the longest side of OrigExtents.
void MeasureOrigScale(SAssetMeshLod& lod);

// Takes positions in file units and OrigExtents to normalised positions and Extents.
void NormaliseByScale(SAssetMeshLod& lod, float fScale);

// Takes a level that is normalised by one scale to another. A scale of 0 collapses it onto the origin.
void ChangeMeshLodScale(SAssetMeshLod& lod, float fOldScale, float fNewScale);
