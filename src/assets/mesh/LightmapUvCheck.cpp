/*
 * Finds out whether any two triangles of a level share area in texture space. Each triangle is
 * first shrunk a little, so that neighbours with a common edge come apart. The shrunken triangles
 * are sorted into a tree of rectangles, and pairs are tested exactly only where their rectangles
 * meet. The first overlap found ends the search.
 */
#include "assets/mesh/LightmapUvCheck.h"

#include "framework/app/Messages.h"
#include "geometry/Polygon2D.h"

#include <algorithm>
#include <span>

namespace
{

constexpr float c_fShrink = 0.01f; // towards the centroid; it parts triangles that share an edge or a corner
constexpr size_t c_uiTrianglesPerLeaf = 4;

struct SUvTriangle
{
    std::array<RylVector2, 3> m_avecPoints;
    RylRect m_rect;
};

std::vector<SUvTriangle> ShrunkTriangles(const SAssetMeshLod& lod)
{
    std::vector<SUvTriangle> vTriangles(lod.Indices.size() / 3);
    for (size_t i = 0; i < vTriangles.size(); ++i)
    {
        auto& points = vTriangles[i].m_avecPoints;
        for (size_t uiCorner = 0; uiCorner < 3; ++uiCorner)
            points[uiCorner] = lod.Vertices[lod.Indices[3 * i + uiCorner]].TexCoord;
        // Taken before any point moves, so all three move towards the same centre. For (0,0),
        // (1,0), (0,1) it is (1/3,1/3), and the corner (0,0) moves to about (0.0033,0.0033).
        const RylVector2 vecCentroid = (points[0] + points[1] + points[2]) * (1.0f / 3.0f);
        for (RylVector2& vecPoint : points)
        {
            vecPoint = Lerp(vecPoint, vecCentroid, c_fShrink);
            vTriangles[i].m_rect.Grow(vecPoint);
        }
    }
    return vTriangles;
}

bool Touch(const RylRect& a, const RylRect& b)
{
    return a.m_vecMin.x <= b.m_vecMax.x && b.m_vecMin.x <= a.m_vecMax.x && a.m_vecMin.y <= b.m_vecMax.y &&
           b.m_vecMin.y <= a.m_vecMax.y;
}

// Whether all of b lies strictly outside one edge of a, which settles most pairs of neighbours.
bool LiesBeyondAnEdge(const SUvTriangle& a, const SUvTriangle& b)
{
    const RylVector2* p = a.m_avecPoints.data();
    const RylVector2* q = b.m_avecPoints.data();
    // The sign of the area makes the test work for either winding. A triangle without area gives
    // products of 0, so it never parts a pair and leaves it to the exact tests. As a double it
    // also keeps the product of two tiny values from vanishing.
    const double dArea = Cross(p[1] - p[0], p[2] - p[0]);
    for (int i = 0; i < 3; ++i)
    {
        const RylVector2 vecEdge = p[(i + 1) % 3] - p[i];
        if (Cross(vecEdge, q[0] - p[i]) * dArea < 0.0 && Cross(vecEdge, q[1] - p[i]) * dArea < 0.0 &&
            Cross(vecEdge, q[2] - p[i]) * dArea < 0.0)
            return true;
    }
    return false;
}

bool Overlap(const SUvTriangle& a, const SUvTriangle& b)
{
    if (!Touch(a.m_rect, b.m_rect) || LiesBeyondAnEdge(a, b) || LiesBeyondAnEdge(b, a))
        return false;

    const auto& p = a.m_avecPoints;
    const auto& q = b.m_avecPoints;
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            if (SegmentsIntersect2D(p[i], p[(i + 1) % 3], q[j], q[(j + 1) % 3]))
                return true;
        }
    }
    // When no edges cross, the triangles are either apart or one holds the other whole, so one
    // corner of each is enough.
    return PointInTriangle2D(p[0], q[0], q[1], q[2]) || PointInTriangle2D(q[0], p[0], p[1], p[2]);
}

// A tree of rectangles over the triangles, so that only neighbours are compared, however unevenly they are spread.
class COverlapSearch
{
public:
    // Reorders the caller's triangles and keeps spans into them, so they must stay in place for as
    // long as the search is used.
    explicit COverlapSearch(std::span<SUvTriangle> triangles) { Build(triangles); }

    bool FindsOverlap() const { return Within(m_vNodes.front()); }

private:
    struct SNode
    {
        RylRect m_rect;
        std::span<SUvTriangle> m_triangles;
        // Node 0 is the root and never a child, which leaves 0 free to mark a leaf.
        size_t m_uiLow = 0; // the children; 0 in a leaf
        size_t m_uiHigh = 0;
    };

    size_t Build(std::span<SUvTriangle> triangles)
    {
        const size_t uiNode = m_vNodes.size();
        // Takes the node's place before the children are built, so the root is the first one. The
        // node itself is filled in a local, because building the children may move the vector.
        m_vNodes.emplace_back();

        SNode node{{}, triangles};
        for (const SUvTriangle& triangle : triangles)
        {
            node.m_rect.Grow(triangle.m_rect.m_vecMin);
            node.m_rect.Grow(triangle.m_rect.m_vecMax);
        }
        if (triangles.size() > c_uiTrianglesPerLeaf)
        {
            // Splits across the longer side, which keeps the two halves' rectangles compact.
            const auto pAxis = node.m_rect.GetWidth() > node.m_rect.GetHeight() ? &RylVector2::x : &RylVector2::y;
            const size_t uiHalf = triangles.size() / 2;
            // Puts the half with the smaller minima first without sorting fully. Halving by count
            // keeps the tree shallow even when many triangles lie in one spot.
            std::nth_element(triangles.data(), triangles.data() + uiHalf, triangles.data() + triangles.size(),
                             [pAxis](const SUvTriangle& a, const SUvTriangle& b) {
                                 return a.m_rect.m_vecMin.*pAxis < b.m_rect.m_vecMin.*pAxis;
                             });
            node.m_uiLow = Build(triangles.first(uiHalf));
            node.m_uiHigh = Build(triangles.subspan(uiHalf));
        }
        m_vNodes[uiNode] = node;
        return uiNode;
    }

    bool Within(const SNode& node) const
    {
        if (node.m_uiLow != 0)
        {
            const SNode& low = m_vNodes[node.m_uiLow];
            const SNode& high = m_vNodes[node.m_uiHigh];
            // A pair lies in the low half, in the high half or across both, so these three cover
            // every pair.
            return Within(low) || Within(high) || Between(low, high);
        }
        // Compares each triangle with those before it, so a full leaf of 4 makes 1 + 2 + 3 = 6
        // tests.
        for (size_t i = 1; i < node.m_triangles.size(); ++i)
        {
            if (OverlapsAny(node.m_triangles[i], node.m_triangles.first(i)))
                return true;
        }
        return false;
    }

    bool Between(const SNode& a, const SNode& b) const
    {
        if (!Touch(a.m_rect, b.m_rect))
            return false;
        // Goes on with the larger node as a. If that one is a leaf, the other has no more
        // triangles and is a leaf too, so the last step compares triangles directly.
        if (a.m_triangles.size() < b.m_triangles.size())
            return Between(b, a);
        if (a.m_uiLow != 0)
            return Between(m_vNodes[a.m_uiLow], b) || Between(m_vNodes[a.m_uiHigh], b);
        return std::ranges::any_of(a.m_triangles,
                                   [&](const SUvTriangle& triangle) { return OverlapsAny(triangle, b.m_triangles); });
    }

    static bool OverlapsAny(const SUvTriangle& triangle, std::span<const SUvTriangle> others)
    {
        return std::ranges::any_of(others, [&](const SUvTriangle& other) { return Overlap(triangle, other); });
    }

    std::vector<SNode> m_vNodes;
};

} // namespace

bool PointInTriangle2D(const RylVector2& p, const RylVector2& a, const RylVector2& b, const RylVector2& c)
{
    const auto IsRightOf = [&](const RylVector2& v, const RylVector2& w) { return Cross(p - w, v - w) < 0.0f; };
    // Inside means on the same side of all three edges, whichever way the triangle winds. A point
    // exactly on an edge counts as not right of it, so the answer there depends on the winding.
    return IsRightOf(a, b) == IsRightOf(b, c) && IsRightOf(b, c) == IsRightOf(c, a);
}

bool HasOverlappingUvs(const SAssetMeshLod& lod)
{
    // Not const, since the search reorders it.
    std::vector<SUvTriangle> vTriangles = ShrunkTriangles(lod);
    if (vTriangles.size() < 2)
        return false;

    // A triangle that has collapsed to a point, or whose coordinates overflow, has no place of its own.
    const auto HasNoPlace = [](const SUvTriangle& triangle) {
        const float fReach = triangle.m_rect.GetWidth() + triangle.m_rect.GetHeight();
        return fReach == 0.0f || !std::isfinite(fReach);
    };
    // Counts such a triangle as an overlap. This test comes first so that the tree is not built
    // over rectangles of infinite size.
    return std::ranges::any_of(vTriangles, HasNoPlace) || COverlapSearch(vTriangles).FindsOverlap();
}

void CheckMeshLightmapUvs(SAssetMesh& mesh, SAssetMeshLod& lod)
{
    for (SAssetMeshVertex& vertex : lod.Vertices)
        vertex.LightmapTexCoord = vertex.TexCoord;
    if (!HasOverlappingUvs(lod))
        return;

    mesh.UvsUnwrapped = false;
    Printf("<warning> Mesh '%s' does not have unwrapped uv coordinates and will not work with lightmass in UE4\n",
           mesh.Name);
}
