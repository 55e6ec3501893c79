// Decides whether a generator's masks let a child sit at a spot on a branch.
#pragma once

#include "model/graph/NodeTypes.h"

class CNode;

bool PassesBranchMasks(const CNode& parent, const SPlacementRequest& request, const SPlacementSpot& spot);
