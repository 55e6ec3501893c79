// Simple polygons in the plane: outlines of a few dozen points, in either winding.
#pragma once

#include "framework/math/RylVector2.h"

#include <cstdint>
#include <vector>

// True when the closed segments share a point.
bool SegmentsIntersect2D(const RylVector2& p1, const RylVector2& p2, const RylVector2& q1, const RylVector2& q2);

bool PointInPolygon2D(const RylVector2& vecPoint, const std::vector<RylVector2>& vOutline);

// Ear clipping, shortest diagonal first. With bInsert, a point that lies inside first joins the outline beside the
// nearest corner that it can see. The triangles refer to the outline as it is on return.
void TriangulatePolygon2D(std::vector<RylVector2>& vOutline, std::vector<std::uint32_t>& vTriangles,
                          bool bInsert = false, const RylVector2& vecPoint = {});
