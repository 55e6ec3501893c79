// The polygons of several branches as one mesh of quads.
#pragma once

#include "model/nodes/subdivision/BranchCage.h"

#include <functional>
#include <optional>
#include <span>

struct SQuadMesh
{
    size_t GetQuadCount() const { return m_vQuadIndices.size() / 4; }
    std::span<const int, 4> GetQuad(size_t uiQuad) const
    {
        return std::span(m_vQuadIndices).subspan(4 * uiQuad).first<4>();
    }

    std::vector<RylVector3> m_vPositions;
    std::vector<int> m_vQuadIndices;
};

struct SRelaxSettings
{
    float m_fStrength = 0.0f;
    std::function<float(float)> m_fnProfile; // over the weights, scaled so that the largest is 1
};

// Quad i of the result is face i. The vertices are numbered as they are first met; each is moved by its smoothing
// offset, relaxed, and then displaced.
SQuadMesh WeldCage(std::span<const SCagePolygon* const> faces, const SRelaxSettings& relax);

// The first quad that has collapsed, or that runs along an edge in the direction of an earlier one.
std::optional<size_t> FindFirstConflict(const SQuadMesh& mesh);
