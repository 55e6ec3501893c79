// The cages of a model's subdivision branches, as one mesh for a file.
#pragma once

#include "assets/AssetMesh.h"

class CTreeModel;

// The welded cage of every cage node, in the order of the generators and their nodes, in model units. A model that
// has no cage gives a mesh without faces.
SAssetMesh GatherCageMeshes(const CTreeModel& model);
