// The geometry counts of what a model draws.
#pragma once

#include "framework/math/RylBoundingBox.h"
#include "model/DrawFlags.h"

#include <array>
#include <cstdint>
#include <numeric>

struct SModelStatistics
{
    // The values of GL_TRIANGLES and GL_QUADS.
    static constexpr int32_t c_nTriangles = 4;
    static constexpr int32_t c_nQuads = 7;

    SModelStatistics() { m_aePrimitiveTypes.fill(c_nTriangles); }

    void Reset() { *this = SModelStatistics(); }

    // Branches, caps, fronds, leaves and mesh forces: the total that a document records.
    int32_t GetTreeTriangleCount() const
    {
        return std::accumulate(m_anPrimitiveCounts.begin(), m_anPrimitiveCounts.begin() + GEOMETRY_MESH_FORCES,
                               m_nMeshForceTriangles);
    }

    std::array<int32_t, GEOMETRY_KIND_COUNT> m_anPrimitiveCounts{};
    std::array<int32_t, GEOMETRY_KIND_COUNT> m_aePrimitiveTypes;
    int32_t m_nVertexTotal = 0;
    int32_t m_nTriangleTotal = 0;
    int32_t m_nMeshForceTriangles = 0;
    RylBoundingBox m_cExtents;
};
