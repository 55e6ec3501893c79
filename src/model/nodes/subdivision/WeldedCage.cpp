/*
 * Joins the loose faces of branch cages into one quad mesh with shared vertices and looks for
 * quads that do not fit together. WeldCage gives corners that lie close together the same vertex
 * index, gathers what they ask of that vertex, and then moves the vertices by smoothing, relaxing
 * and displacement, in that order. Quads keep the order of the faces passed in, so the index from
 * FindFirstConflict also tells which face is at fault.
 */
#include "model/nodes/subdivision/WeldedCage.h"

#include <numeric>
#include <unordered_map>
#include <unordered_set>

namespace
{
// Below this, starting threads costs more than it saves.
constexpr int c_nFewestForThreads = 8192;

// Finds the vertex for a position in a hashed grid. An ordered map would not do: nearness is no order, and with it a
// search can miss the very position that was entered.
class CWeldGrid
{
public:
    explicit CWeldGrid(std::vector<RylVector3>& vPositions) : m_vPositions(vPositions) {}

    // The earliest vertex within the tolerance, or else a new one.
    int FindOrAdd(const RylVector3& vec)
    {
        const int nNew = static_cast<int>(m_vPositions.size());
        // A position near the edge of its cell may match a vertex entered in the next one, so the
        // search covers every cell that the tolerance reaches.
        const Cell low = GetCell(vec, -c_fWeldTolerance);
        const Cell high = GetCell(vec, c_fWeldTolerance);
        int nFound = nNew;
        for (int64_t x = low[0]; x <= high[0]; ++x)
        {
            for (int64_t y = low[1]; y <= high[1]; ++y)
            {
                for (int64_t z = low[2]; z <= high[2]; ++z)
                    nFound = std::min(nFound, FindIn({x, y, z}, vec));
            }
        }

        if (nFound == nNew)
        {
            m_vPositions.push_back(vec);
            m_mapVertices.emplace(Hash(GetCell(vec, 0.0)), nNew);
        }
        return nFound;
    }

private:
    using Cell = std::array<int64_t, 3>;

    // The cells are centred on round coordinates, where many vertices lie.
    static Cell GetCell(const RylVector3& vec, double dShift)
    {
        constexpr double c_dCellsPerUnit = 1024.0;
        // Adding 0.5 before the floor puts 1.0 in the middle of cell 1024. Without it, round
        // coordinates would lie on a border, and nearly equal ones could fall into two cells.
        const auto Index = [&](double d) { return TruncateToInt(std::floor((d + dShift) * c_dCellsPerUnit + 0.5)); };
        return {Index(vec.x), Index(vec.y), Index(vec.z)};
    }

    // Different cells may share a hash. FindIn compares the positions themselves, so this costs
    // time but gives no false match.
    static int64_t Hash(const Cell& cell) { return cell[0] * 73856093 + cell[1] * 19349663 + cell[2] * 83492791; }

    int FindIn(const Cell& cell, const RylVector3& vec) const
    {
        int nFound = INT_MAX;
        for (auto [it, itEnd] = m_mapVertices.equal_range(Hash(cell)); it != itEnd; ++it)
        {
            const RylVector3 d = m_vPositions[it->second] - vec;
            if (std::max({std::abs(d.x), std::abs(d.y), std::abs(d.z)}) <= c_fWeldTolerance)
                nFound = std::min(nFound, it->second);
        }
        return nFound;
    }

    std::vector<RylVector3>& m_vPositions;
    std::unordered_multimap<int64_t, int> m_mapVertices;
};

struct SMean
{
    void Add(const RylVector3& vec)
    {
        m_vecSum += vec;
        ++m_nCount;
    }
    // Zero for an empty mean, so a vertex that no corner wants smoothed stays where it is.
    RylVector3 Get() const { return m_nCount > 0 ? m_vecSum / static_cast<float>(m_nCount) : RylVector3(); }

    RylVector3 m_vecSum;
    int m_nCount = 0;
};

// What the corners that meet in a vertex ask of it.
struct SVertexMoves
{
    void Add(const SCageCorner& corner)
    {
        m_sDisplacement.Add(corner.m_vecPostRelaxOffset);
        // Only corners that ask for smoothing count: offsets of 0 and 2 give 2, whereas the
        // displacement above would average them to 1.
        if (!corner.m_vecPreRelaxOffset.IsZero())
            m_sSmoothing.Add(corner.m_vecPreRelaxOffset);
        m_fRelaxWeight = std::min(m_fRelaxWeight, corner.m_fRelaxWeight);
    }

    SMean m_sSmoothing;
    SMean m_sDisplacement;
    float m_fRelaxWeight = FLT_MAX;
};

// The vertices that an edge joins to each vertex, in ascending order.
class CNeighbours
{
public:
    explicit CNeighbours(const SQuadMesh& mesh) : m_vFirst(mesh.m_vPositions.size() + 1)
    {
        // Each use in a quad brings two neighbours. Counting them one place further on makes the
        // running sum give the start of each vertex's list.
        for (const int nVertex : mesh.m_vQuadIndices)
            m_vFirst[nVertex + 1] += 2;
        std::partial_sum(m_vFirst.begin(), m_vFirst.end(), m_vFirst.begin());

        // Serves as the write position while the lists are filled and marks their ends afterwards.
        m_vEnd = m_vFirst;
        m_vNeighbours.resize(m_vFirst.back());
        for (size_t uiQuad = 0; uiQuad < mesh.GetQuadCount(); ++uiQuad)
        {
            const std::span<const int, 4> quad = mesh.GetQuad(uiQuad);
            for (int k = 0; k < 4; ++k)
            {
                m_vNeighbours[m_vEnd[quad[k]]++] = quad[(k + 1) % 4];
                m_vNeighbours[m_vEnd[quad[k]]++] = quad[(k + 3) % 4];
            }
        }

        for (size_t i = 0; i < mesh.m_vPositions.size(); ++i)
        {
            const auto list = std::span(m_vNeighbours).subspan(m_vFirst[i], m_vEnd[i] - m_vFirst[i]);
            std::ranges::sort(list);
            // An edge shared by two quads enters its neighbour twice, and the repeat would weigh
            // double in the mean.
            m_vEnd[i] -= std::ranges::unique(list).size();
        }
    }

    std::span<const int> Of(size_t i) const
    {
        return std::span(m_vNeighbours).subspan(m_vFirst[i], m_vEnd[i] - m_vFirst[i]);
    }

private:
    std::vector<int> m_vNeighbours;
    std::vector<size_t> m_vFirst;
    std::vector<size_t> m_vEnd;
};

// In each pass every vertex moves its share of the way to the mean of its neighbours.
void Relax(SQuadMesh& mesh, const std::vector<float>& vShares)
{
    constexpr int c_nPasses = 10;
    const CNeighbours neighbours(mesh);
    const int nCount = static_cast<int>(mesh.m_vPositions.size());
    std::vector<RylVector3> vMoved(nCount);
    for (int nPass = 0; nPass < c_nPasses; ++nPass)
    {
#pragma omp parallel for schedule(static) if (nCount > c_nFewestForThreads)
        for (int i = 0; i < nCount; ++i)
        {
            SMean mean;
            for (const int nNeighbour : neighbours.Of(i))
                mean.Add(mesh.m_vPositions[nNeighbour]);
            // Written to a second buffer, so that all vertices read the positions of the last pass
            // and the result does not depend on order or threads.
            vMoved[i] = Lerp(mesh.m_vPositions[i], mean.Get(), vShares[i]);
        }
        mesh.m_vPositions.swap(vMoved);
    }
}

std::vector<float> GetRelaxShares(const std::vector<SVertexMoves>& vMoves, float fLargest, const SRelaxSettings& relax)
{
    std::vector<float> vShares(vMoves.size());
    std::ranges::transform(vMoves, vShares.begin(), [&](const SVertexMoves& moves) {
        const float fWeight = moves.m_fRelaxWeight;
        // Weights are taken relative to the largest: 2 out of 4 asks the profile at 0.5. When the
        // largest is 0, the weight is used as it is, which avoids dividing by zero.
        return relax.m_fStrength * (fLargest > 0.0f ? relax.m_fnProfile(fWeight / fLargest) : fWeight);
    });
    return vShares;
}
} // namespace

SQuadMesh WeldCage(std::span<const SCagePolygon* const> faces, const SRelaxSettings& relax)
{
    SQuadMesh mesh;
    CWeldGrid grid(mesh.m_vPositions);
    std::vector<SVertexMoves> vMoves;
    float fLargestWeight = 0.0f; // of the corners that made a vertex
    for (const SCagePolygon* pFace : faces)
    {
        for (const SCageCorner& corner : pFace->m_asCorners)
        {
            const int nVertex = mesh.m_vQuadIndices.emplace_back(grid.FindOrAdd(corner.m_vecPosition));
            // Indices are given out in sequence, so one equal to the count is a new vertex. This
            // keeps vMoves as long as the positions.
            if (nVertex == std::ssize(vMoves))
            {
                vMoves.emplace_back();
                fLargestWeight = std::max(fLargestWeight, corner.m_fRelaxWeight);
            }
            vMoves[nVertex].Add(corner);
        }
    }

    for (size_t i = 0; i < vMoves.size(); ++i)
        mesh.m_vPositions[i] += vMoves[i].m_sSmoothing.Get();
    if (relax.m_fStrength > 0.0f)
        Relax(mesh, GetRelaxShares(vMoves, fLargestWeight, relax));
    // Added last, since relaxing would otherwise flatten it.
    for (size_t i = 0; i < vMoves.size(); ++i)
        mesh.m_vPositions[i] += vMoves[i].m_sDisplacement.Get();
    return mesh;
}

// Neighbouring quads wound alike run along their shared edge in opposite directions, so an edge
// taken twice in one direction is a conflict: after 0 1 2 3, the quad 1 0 4 5 passes and 0 1 4 5
// does not. A quad with two corners welded into one vertex is a conflict as well. An empty mesh
// has none.
std::optional<size_t> FindFirstConflict(const SQuadMesh& mesh)
{
    std::unordered_set<uint64_t> setEdges(mesh.m_vQuadIndices.size());
    for (size_t uiQuad = 0; uiQuad < mesh.GetQuadCount(); ++uiQuad)
    {
        const std::span<const int, 4> quad = mesh.GetQuad(uiQuad);
        for (int k = 0; k < 4; ++k)
        {
            const int nFrom = quad[k];
            const int nTo = quad[(k + 1) % 4];
            if (nFrom == nTo || nFrom == quad[(k + 2) % 4] ||
                !setEdges.insert(static_cast<uint64_t>(nFrom) << 32 | static_cast<uint64_t>(nTo)).second)
                return uiQuad;
        }
    }
    return std::nullopt;
}
