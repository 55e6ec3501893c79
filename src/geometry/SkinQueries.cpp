// Rays and closest points. The searches run in stored coordinates, so a relative skin shifts the query by its anchor.
#include "geometry/Octree.h"
#include "geometry/Skin.h"

namespace
{
// The number passed as uiTriangle is the position of the triangle's first index, a multiple of
// three, here and in the functions below that take one.
STrianglePlane ComputeTrianglePlane(const CSkin& skin, std::uint32_t uiTriangle)
{
    const RylVector3& a = skin.GetCorner(uiTriangle, 0);
    const RylVector3& b = skin.GetCorner(uiTriangle, 1);
    const RylVector3& c = skin.GetCorner(uiTriangle, 2);
    STrianglePlane plane{{}, b - a, c - a};
    ComputePlaneFromPoints(plane.m_sPlane, a, b, c);
    return plane;
}

RylVector3 MeanVertexNormal(const CSkin& skin, std::uint32_t uiTriangle)
{
    RylVector3 vecSum;
    for (const std::uint32_t uiIndex : skin.Indices().subspan(uiTriangle, 3))
        vecSum += skin.Vertices()[uiIndex].m_vecNormal;
    return Normalized(vecSum * (1.0f / 3.0f));
}

SClosestPointSearch SearchEveryTriangle(const CSkin& skin, const RylVector3& vecPoint)
{
    SClosestPointSearch search{vecPoint};
    for (std::uint32_t i = 0; i < skin.GetTriangleCount(); ++i)
        search.Consider(skin, 3 * i);
    return search;
}

int Report(const SClosestPointSearch& search, const RylVector3& vecOrigin, RylVector3& vecClosest, float& fDistance)
{
    // When no triangle was found, the caller's point is left alone and the negative number
    // returned tells so. Test that before using the point; the distance is written in either case.
    if (search.m_nTriangle >= 0)
        vecClosest = search.m_vecClosest + vecOrigin;
    fDistance = std::sqrt(search.m_fDistanceSquared);
    return search.m_nTriangle;
}
} // namespace

void CSkin::BuildOctree(const RylBoundingBox& box)
{
    // Has to come first: it creates m_pSearch, which the last statement dereferences without a
    // check.
    BuildTrianglePlaneCache();
    const RylVector3 vecOrigin = GetOrigin();
    // The box arrives with the origin included, but the tree works in stored coordinates. With an
    // origin of (10, 0, 0), x from 8 to 12 becomes -2 to 2.
    m_pSearch->m_pOctree =
        std::make_unique<COctree>(*this, RylBoundingBox{box.m_vecMin - vecOrigin, box.m_vecMax - vecOrigin});
}

void CSkin::BuildTrianglePlaneCache()
{
    if (!m_pSearch)
        m_pSearch = std::make_unique<SSearchData>();
    STrianglePlaneCache& vPlanes = m_pSearch->m_vPlanes;
    vPlanes = STrianglePlaneCache(GetTriangleCount());
    // Computed from the corners directly, as GetTrianglePlane would already find the new, still
    // unfilled entries and return those. The planes fit the corners as they stand now, so build
    // the cache after the last edit of positions or indices.
    for (std::uint32_t i = 0; i < GetTriangleCount(); ++i)
        vPlanes[i] = ComputeTrianglePlane(*this, 3 * i);
}

STrianglePlane CSkin::GetTrianglePlane(std::uint32_t uiTriangle) const
{
    // Positions are divided by three to reach the cache: position 12 is plane 4. A missing or
    // shorter cache is no error, as the plane is then computed on the spot.
    const bool bCached = m_pSearch && uiTriangle / 3 < m_pSearch->m_vPlanes.size();
    return bCached ? m_pSearch->m_vPlanes[uiTriangle / 3] : ComputeTrianglePlane(*this, uiTriangle);
}

void CSkin::InterpolateHit(std::uint32_t uiTriangle, const STriangleHit& hit, const RylVector3& vecOrigin,
                           SSkinVertex& vertex, SSkinShapeSample& shape) const
{
    const std::uint32_t* pCorners = &m_vIndices[uiTriangle];
    // Applies the hit's weights to each listed field in turn. Fields not listed, such as the wind,
    // keep whatever the caller's vertex held.
    const auto Blend = [&](const auto& vRecords, auto& result, auto... fields) {
        ((result.*fields = hit.Interpolate(vRecords[pCorners[0]].*fields, vRecords[pCorners[1]].*fields,
                                           vRecords[pCorners[2]].*fields)),
         ...);
    };
    Blend(m_vVertices, vertex, &SSkinVertex::m_vecPosition, &SSkinVertex::m_vecNormal, &SSkinVertex::m_vecBinormal,
          &SSkinVertex::m_vecTangent, &SSkinVertex::m_vecBaseUv, &SSkinVertex::m_vecDetailUv);
    // Cleared first so that a skin without shapes returns a default sample instead of the caller's
    // old one.
    shape = {};
    if (const std::span<const SSkinVertexShape> shapes = Shapes(); !shapes.empty())
    {
        shape.m_vecUnclampedDetailUv =
            hit.Interpolate(shapes[pCorners[0]].m_vecUnclampedDetailUv, shapes[pCorners[1]].m_vecUnclampedDetailUv,
                            shapes[pCorners[2]].m_vecUnclampedDetailUv);
        shape.m_vecRingU = hit.Interpolate(GetRingU(pCorners[0]), GetRingU(pCorners[1]), GetRingU(pCorners[2]));
    }
    // The corners are stored coordinates, so the origin is added once, after they have been
    // blended.
    vertex.m_vecPosition += vecOrigin;
}

bool CSkin::IntersectRay(const SRay& ray, SSkinVertex& vertex, SSkinShapeSample& shape, float& fDistance) const
{
    const COctree* pOctree = GetOctree();
    if (!pOctree)
        return false;
    // Only the ray's start is shifted. A translation leaves directions and distances along the ray
    // as they are, so t needs no conversion back.
    const auto nearest = pOctree->IntersectRayNearest(*this, {ray.m_vecOrigin - GetOrigin(), ray.m_vecDirection});
    if (!nearest)
        return false;
    fDistance = nearest->m_sHit.t;
    InterpolateHit(nearest->m_uiTriangle, nearest->m_sHit, GetOrigin(), vertex, shape);
    return true;
}

void CSkin::IntersectRayAll(const SRay& ray, std::vector<SRayHit>& vHits) const
{
    const COctree* pOctree = GetOctree();
    if (!pOctree)
        return;
    // The list may come with hits from other skins, whose points must not be moved again. With two
    // earlier hits and three new ones, only entries 2 to 4 are shifted.
    const std::size_t nEarlierHits = vHits.size();
    pOctree->IntersectRayAll(*this, {ray.m_vecOrigin - GetOrigin(), ray.m_vecDirection}, vHits);
    for (SRayHit& hit : std::span(vHits).subspan(nEarlierHits))
        hit.m_vecPoint += GetOrigin();
}

bool CSkin::IntersectRayTriangles(const SRay& ray, SSkinVertex& vertex, SSkinShapeSample& shape, float& fDistance,
                                  const SRayTriangleOptions& options) const
{
    // Evenly spaced children aim at the very edges of their parent's skin, where rounding would let a ray through.
    constexpr float c_fEdgeSlack = 1e-3f;

    const RylVector3 vecOrigin = options.m_bUseAnchor ? m_vecAnchor : RylVector3();
    const RylVector3 vecRayOrigin = ray.m_vecOrigin - vecOrigin;

    std::optional<SNearestHit> nearest;
    // The options count indices, not triangles, and the end is cut to the list. A triangle must
    // lie wholly before it: from 0 to 8, only those at 0 and 3 are tested.
    const std::size_t nEnd = std::min<std::size_t>(options.m_uiEndPosition, m_vIndices.size());
    for (std::size_t nPosition = options.m_uiFirstPosition; nPosition + 3 <= nEnd; nPosition += 3)
    {
        const auto i = static_cast<std::uint32_t>(nPosition);
        const auto hit = RayTriangleIntersect(vecRayOrigin, ray.m_vecDirection, GetCorner(i, 0), GetCorner(i, 1),
                                              GetCorner(i, 2), c_fEdgeSlack);
        // Accepts hits in front of the start that are strictly nearer than the best so far, so of
        // two equal ones the first stays. The negated form also turns away a NaN distance.
        if (!hit || !(hit->t >= 0.0f && hit->t < (nearest ? nearest->m_sHit.t : FLT_MAX)))
            continue;
        // A limit of 1 or more switches this test off. With 0 and a ray along -z, a mean normal of
        // +z gives -1 and passes, while -z gives 1 and is skipped. Testing before the hit is
        // recorded keeps a rejected triangle from hiding an accepted one behind it.
        if (options.m_fMaxCosine < 1.0f && Dot(MeanVertexNormal(*this, i), ray.m_vecDirection) >= options.m_fMaxCosine)
            continue;
        nearest = {i, *hit};
        // Ends at the first accepted hit below the stop distance, so the result depends on
        // triangle order and a nearer hit may remain unseen.
        if (options.m_bStopEarly && hit->t < options.m_fStopDistance)
            break;
    }

    if (!nearest)
        return false;
    fDistance = nearest->m_sHit.t;
    InterpolateHit(nearest->m_uiTriangle, nearest->m_sHit, vecOrigin, vertex, shape);
    return true;
}

int CSkin::ClosestPoint(const RylVector3& vecPoint, RylVector3& vecClosest, float& fDistance) const
{
    // Both searches expect stored coordinates; Report adds the origin back to the point found.
    // Without an octree every triangle is tried, so the call still works, only more slowly.
    const RylVector3 vecStored = vecPoint - GetOrigin();
    const COctree* pOctree = GetOctree();
    return Report(pOctree ? pOctree->FindClosestPoint(*this, vecStored) : SearchEveryTriangle(*this, vecStored),
                  GetOrigin(), vecClosest, fDistance);
}

int CSkin::ClosestPointBruteForce(const RylVector3& vecPoint, RylVector3& vecClosest, float& fDistance) const
{
    // No origin is subtracted or added here, so the point given and the point returned are both in
    // stored coordinates.
    return Report(SearchEveryTriangle(*this, vecPoint), {}, vecClosest, fDistance);
}
