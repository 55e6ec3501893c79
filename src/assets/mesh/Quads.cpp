/*
 * Derives the quads of a level of detail from its triangles, and triangles from its quads.
 * BuildQuadIndices walks the triangles in order, lets CEdgeIndex name the later ones across a
 * shared edge, and joins a triangle to the first nearly coplanar neighbour that IsUsableQuad
 * accepts. SplitQuads goes the other way, and SyncMeshTrianglesAndQuads decides which of the two
 * has to run. Both lists index the same vertices, which stay as they are.
 */
#include "assets/mesh/Quads.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace
{

// Normals may lean apart by just under 25.8 degrees, the angle whose cosine is 0.9.
constexpr float c_fCoplanarCosine = 0.9f;

using SQuad = std::array<uint32_t, 4>;
using SQuadPoints = std::array<RylVector3, 4>;

float CornerAngle(const RylVector3& a, const RylVector3& b)
{
    const float fLengths = a.Length() * b.Length();
    return fLengths != 0.0f ? RadToDeg(SafeAcos(Dot(a, b) / fLengths)) : 0.0f;
}

SQuadPoints PointsOf(const SAssetMeshLod& lod, const SQuad& quad)
{
    return {lod.Vertices[quad[0]].Position, lod.Vertices[quad[1]].Position, lod.Vertices[quad[2]].Position,
            lod.Vertices[quad[3]].Position};
}

// Points opposite to the normal that TriangleNormals gives for the same winding: for (0,0,0),
// (1,0,0), (1,1,0) corner 1 yields (0,0,-1), the triangle (0,0,1).
RylVector3 CornerNormal(const SQuadPoints& p, int nCorner)
{
    return Cross(p[(nCorner + 3) % 4] - p[nCorner], p[(nCorner + 1) % 4] - p[nCorner]).Normalized();
}

bool IsConvex(const SQuadPoints& points)
{
    RylVector3 vecPrevious = CornerNormal(points, 1);
    for (const int nCorner : {2, 3, 0})
    {
        const RylVector3 vecNormal = CornerNormal(points, nCorner);
        // Written as a negation so that a NaN, which fails the comparison, counts as not convex.
        if (!(Dot(vecNormal, vecPrevious) >= 0.0f))
            return false;
        vecPrevious = vecNormal;
    }
    return true;
}

// Finds the triangles that share an edge with a given one.
class CEdgeIndex
{
public:
    explicit CEdgeIndex(const SAssetMeshLod& lod) : m_vIndices(lod.Indices), m_vStarts(lod.Vertices.size() + 1)
    {
        // Edges are filed under their lower vertex, and there in order of the higher.
        const size_t uiCount = m_vIndices.size() / 3 * 3;
        // Counts, then running sums, then a fill that steps back from each sum leave m_vStarts at
        // the first entry of each vertex. One triangle (0, 1, 2) gives counts 2, 1, 0, 0, sums 2,
        // 3, 3, 3 and starts 0, 2, 3, 3; the extra last slot marks the end of the last vertex.
        for (size_t i = 0; i < uiCount; ++i)
            ++m_vStarts[EdgeAt(i).first];
        std::partial_sum(m_vStarts.begin(), m_vStarts.end(), m_vStarts.begin());
        m_vEntries.resize(uiCount);
        for (size_t i = 0; i < uiCount; ++i)
        {
            const auto [uiLow, uiHigh] = EdgeAt(i);
            m_vEntries[--m_vStarts[uiLow]] = uint64_t(uiHigh) << 32 | i / 3;
        }
        for (size_t i = 0; i + 1 < m_vStarts.size(); ++i)
            std::sort(m_vEntries.data() + m_vStarts[i], m_vEntries.data() + m_vStarts[i + 1]);
    }

    // Those after the triangle, in ascending order. An edge of a closed surface has two triangles; one that many share,
    // as in a mesh of faces that lie on top of each other, gives only the next few, so that pairing all its triangles
    // does not take the square of their number.
    void FindLaterNeighbours(uint32_t uiTriangle, std::vector<uint32_t>& vNeighbours) const
    {
        constexpr int c_nMostPerEdge = 8;
        vNeighbours.clear();
        for (size_t uiCorner = 0; uiCorner < 3; ++uiCorner)
        {
            const auto [uiLow, uiHigh] = EdgeAt(3 * size_t(uiTriangle) + uiCorner);
            const uint64_t* pEnd = m_vEntries.data() + m_vStarts[uiLow + 1];
            // Starts just above the triangle's own entry, which leaves out itself and those before
            // it.
            const uint64_t* pEntry =
                std::lower_bound(m_vEntries.data() + m_vStarts[uiLow], pEnd, (uint64_t(uiHigh) << 32) + uiTriangle + 1);
            for (int n = 0; n < c_nMostPerEdge && pEntry != pEnd && *pEntry >> 32 == uiHigh; ++n, ++pEntry)
                vNeighbours.push_back(static_cast<uint32_t>(*pEntry));
        }
        std::sort(vNeighbours.begin(), vNeighbours.end());
    }

private:
    std::pair<uint32_t, uint32_t> EdgeAt(size_t i) const
    {
        // The third corner's edge runs back to the first: i = 5 pairs entries 5 and 3. Ordering
        // the ends files an edge alike whichever way a triangle runs along it.
        return std::minmax(m_vIndices[i], m_vIndices[i % 3 == 2 ? i - 2 : i + 1]);
    }

    // A reference, so the triangle list must outlive the index and stay unchanged while it is
    // used.
    const std::vector<uint32_t>& m_vIndices;
    std::vector<size_t> m_vStarts;
    std::vector<uint64_t> m_vEntries; // the higher vertex above the triangle's number
};

std::vector<RylVector3> TriangleNormals(const SAssetMeshLod& lod)
{
    std::vector<RylVector3> vNormals(lod.Indices.size() / 3);
    for (size_t i = 0; i < vNormals.size(); ++i)
    {
        const auto Point = [&](size_t uiCorner) { return lod.Vertices[lod.Indices[3 * i + uiCorner]].Position; };
        vNormals[i] = Cross(Point(1) - Point(0), Point(2) - Point(0)).Normalized();
    }
    return vNormals;
}

// Completes the quad, which holds one triangle, with the far corner of another.
bool TryToPair(const SAssetMeshLod& lod, const RylVector3& vecNormal, const uint32_t* pOther, SQuad& quad)
{
    const uint32_t* pFar = std::find_if(pOther, pOther + 3, [&](uint32_t uiVertex) {
        return uiVertex != quad[0] && uiVertex != quad[1] && uiVertex != quad[2];
    });
    if (pFar == pOther + 3)
        return false;

    // Works on a copy, so a refused pair leaves the quad ready for the next neighbour.
    SQuad paired = {quad[0], quad[1], quad[2], *pFar};
    if (!IsUsableQuad(vecNormal, lod, paired))
        return false;
    quad = paired;
    return true;
}

void SplitQuads(SAssetMeshLod& lod)
{
    const auto AddTriangle = [&](uint32_t a, uint32_t b, uint32_t c) {
        // A quad (a, b, c, c) that stands for one triangle gives (a, b, c) here, and its second
        // half (b, c, c) is dropped.
        if (a != b && b != c && c != a)
            lod.Indices.insert(lod.Indices.end(), {a, b, c});
    };
    for (size_t i = 0; i + 4 <= lod.QuadIndices.size(); i += 4)
    {
        const uint32_t* pQuad = &lod.QuadIndices[i];
        AddTriangle(pQuad[0], pQuad[1], pQuad[3]);
        AddTriangle(pQuad[1], pQuad[2], pQuad[3]);
    }
}

} // namespace

float MaxTriangleAngle(const RylVector3& p, const RylVector3& q, const RylVector3& r)
{
    return std::max({CornerAngle(q - p, r - p), CornerAngle(p - q, r - q), CornerAngle(p - r, q - r)});
}

bool IsUsableQuad(const RylVector3& vecNormal, const SAssetMeshLod& lod, SQuad& quad)
{
    // Corner 0 stays in place while the other three run through their six orders. They have to
    // start ascending, or next_permutation would report the end too early.
    std::array<int, 3> anOrder = {1, 2, 3};
    const auto Reordered = [&] { return SQuad{quad[0], quad[anOrder[0]], quad[anOrder[1]], quad[anOrder[2]]}; };
    while (!IsConvex(PointsOf(lod, Reordered())))
    {
        if (!std::next_permutation(anOrder.begin(), anOrder.end()))
            return false;
    }
    quad = Reordered();

    // CornerNormal points away from the face's own normal, so a positive product means that the
    // quad faces backwards.
    if (Dot(CornerNormal(PointsOf(lod, quad), 1), vecNormal) > 0.0f)
        std::reverse(quad.begin(), quad.end());

    const SQuadPoints p = PointsOf(lod, quad);
    // The better diagonal is the one whose two triangles have the smaller largest angle. A rhombus
    // with 60 degrees at corners 0 and 2 gives 120 along 0-2 and 60 along 1-3, so it is turned by
    // one corner and then starts on the better one.
    const float fAlong02 = std::max(MaxTriangleAngle(p[0], p[1], p[2]), MaxTriangleAngle(p[0], p[2], p[3]));
    const float fAlong13 = std::max(MaxTriangleAngle(p[1], p[2], p[3]), MaxTriangleAngle(p[1], p[3], p[0]));
    if (fAlong02 > fAlong13)
        std::rotate(quad.begin(), quad.begin() + 1, quad.end());
    return true;
}

void BuildQuadIndices(SAssetMeshLod& lod)
{
    if (lod.Indices.empty())
        return;
    lod.QuadIndices.clear();

    const CEdgeIndex edges(lod);
    const std::vector<RylVector3> vNormals = TriangleNormals(lod);
    std::vector<char> vUsed(vNormals.size());
    std::vector<uint32_t> vNeighbours;
    for (uint32_t a = 0; a < vNormals.size(); ++a)
    {
        if (std::exchange(vUsed[a], true))
            continue;
        const uint32_t* pTriangle = &lod.Indices[3 * size_t(a)];
        // The third corner stands in for the fourth until a partner is found.
        SQuad quad = {pTriangle[0], pTriangle[1], pTriangle[2], pTriangle[2]};

        // Those before it are taken.
        edges.FindLaterNeighbours(a, vNeighbours);
        for (const uint32_t b : vNeighbours)
        {
            if (!vUsed[b] && Dot(vNormals[a], vNormals[b]) > c_fCoplanarCosine &&
                TryToPair(lod, vNormals[a], &lod.Indices[3 * size_t(b)], quad))
            {
                vUsed[b] = true;
                break;
            }
        }
        lod.QuadIndices.insert(lod.QuadIndices.end(), quad.begin(), quad.end());
    }
}

void SyncMeshTrianglesAndQuads(SAssetMeshLod& lod, bool bKeep)
{
    if (!bKeep && !lod.Indices.empty() && !lod.QuadIndices.empty())
    {
        // BuildQuadIndices clears the quads, so the mesh's own are set aside first and appended
        // afterwards.
        const std::vector<uint32_t> vOwnQuads = std::move(lod.QuadIndices);
        BuildQuadIndices(lod);
        lod.QuadIndices.insert(lod.QuadIndices.end(), vOwnQuads.begin(), vOwnQuads.end());
        // Sends the merged list through SplitQuads below, so that the triangles cover both sets of
        // faces.
        lod.Indices.clear();
    }

    if (lod.Indices.empty())
        SplitQuads(lod);
    else if (lod.QuadIndices.empty())
        BuildQuadIndices(lod);
}
