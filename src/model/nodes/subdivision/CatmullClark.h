// Catmull-Clark subdivision of a mesh of quads.
#pragma once

#include "model/nodes/subdivision/WeldedCage.h"

// Each level makes four quads of one, and the quads of one cage quad stay together: refined quad i comes from cage quad
// i >> 2 * nLevel. Open edges stay sharp. The cage must be free of conflicts; throws std::exception on failure.
SQuadMesh SubdivideCatmullClark(const SQuadMesh& cage, int nLevel);

// Where the corners of a refined quad lie in its cage quad, whose own corners are (0, 0), (1, 0), (1, 1) and (0, 1).
std::array<RylVector2, 4> LocateRefinedQuad(size_t uiQuad, int nLevel);
