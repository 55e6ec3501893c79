// Two ways to lay a few triangles over the opaque part of an image. The mask must not be empty.
#pragma once

#include "assets/cutout/OpacityMask.h"

#include <vector>

// Where a fit gets an extra point, or an extra column.
enum class ECutoutCenter
{
    None,
    Pivot,
    MeshCenter
};

struct SCutoutFit
{
    std::vector<RylVector2> m_vPoints; // in texture space
    std::vector<uint32_t> m_vTriangles;

    // The share of the texture that is covered.
    float ComputeArea() const;
};

// Shrinks a ring of 4 to 20 corners onto the shape. The pivot is in texture space.
SCutoutFit FitOutline(const COpacityMask& mask, int nCorners, ECutoutCenter eCenter, const RylVector2& vecPivot);

// Spans the shape with 2 to 20 columns and rows, and draws in the ends of each row.
SCutoutFit FitGrid(const COpacityMask& mask, int nColumns, int nRows, ECutoutCenter eCenter,
                   const RylVector2& vecPivot);
