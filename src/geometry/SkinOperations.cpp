// Editing and measuring a filled skin.
#include "geometry/Skin.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

namespace
{
// Each face keeps its first corner.
void ReverseFaces(std::span<std::uint32_t> indices, std::size_t nCorners)
{
    // Swapping the second corner with the last turns a, b, c into a, c, b and a, b, c, d into a,
    // d, c, b. An incomplete face at the end stays as it is.
    for (std::size_t i = 0; i + nCorners <= indices.size(); i += nCorners)
        std::swap(indices[i + 1], indices[i + nCorners - 1]);
}

void AppendReversedFaces(std::vector<std::uint32_t>& vIndices, std::size_t nCorners, std::uint32_t uiVertexOffset)
{
    // Taken before the resize, as it marks where the copies begin. Indices 0, 1, 2 with an offset
    // of 4 become 0, 1, 2, 4, 6, 5.
    const std::size_t nCount = vIndices.size();
    vIndices.resize(2 * nCount);
    for (std::size_t i = 0; i < nCount; ++i)
        vIndices[nCount + i] = vIndices[i] + uiVertexOffset;
    ReverseFaces(std::span(vIndices).subspan(nCount), nCorners);
}

bool HasNan(const RylVector3& v)
{
    return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z);
}
} // namespace

void CSkin::Flip()
{
    if (!HasGeometry())
        return;
    for (SSkinVertex& vertex : m_vVertices)
        vertex.m_vecNormal = -vertex.m_vecNormal;
    FlipWinding();
}

void CSkin::FlipWinding()
{
    ReverseFaces(m_vIndices, 3);
    ReverseFaces(m_vQuadIndices, 4);
}

// Doubles the skin so that it can be seen from behind. A vertex holds a single normal, so the back
// faces need vertices of their own: copy i lies at uiCount + i, with its normal reversed, and the
// new faces point there with opposite winding.
void CSkin::AppendBackFaces()
{
    if (!HasGeometry())
        return;

    const std::uint32_t uiCount = GetVertexCount();
    ResizeVertices(2 * uiCount);
    for (std::uint32_t i = 0; i < uiCount; ++i)
    {
        m_vVertices[uiCount + i] = m_vVertices[i];
        m_vVertices[uiCount + i].m_vecNormal = -m_vVertices[i].m_vecNormal;
        m_vExtras[uiCount + i] = m_vExtras[i];
    }
    // Fetched only after the resize, since growing the storage may move it and leave an earlier
    // span dangling.
    const std::span<SSkinVertexShape> shapes = Shapes();
    if (!shapes.empty())
        std::ranges::copy(shapes.first(uiCount), shapes.begin() + uiCount);
    std::ranges::copy(std::span(m_vLodBlends).first(uiCount), m_vLodBlends.begin() + uiCount);
    AppendReversedFaces(m_vIndices, 3, uiCount);
    AppendReversedFaces(m_vQuadIndices, 4, uiCount);
}

void CSkin::MoveOrigin(const RylVector3& vecPoint)
{
    if (vecPoint.LengthSquared() == 0.0f)
        return;
    // Dropped records follow the positions by themselves.
    for (SSkinVertex& vertex : m_vVertices)
        vertex.m_vecPosition -= vecPoint;
    // The detail-level positions need the same shift, or a vertex would drift sideways as it
    // blends towards its own.
    for (SSkinVertexLodBlend& record : m_vLodBlends)
        record.m_vecLodPosition -= vecPoint;
}

// Makes the winding agree with the vertex normals, which are taken as right and left unchanged.
// For corners (0,0,0), (1,0,0), (0,1,0) the face points along +z; if the normals sum to -z, the
// angle is 180 degrees and two corners change places.
void CSkin::OrientTrianglesToNormals()
{
    for (std::size_t i = 0; i + 3 <= m_vIndices.size(); i += 3)
    {
        const SSkinVertex& a = m_vVertices[m_vIndices[i]];
        const SSkinVertex& b = m_vVertices[m_vIndices[i + 1]];
        const SSkinVertex& c = m_vVertices[m_vIndices[i + 2]];
        const RylVector3 vecFace = Cross(b.m_vecPosition - a.m_vecPosition, c.m_vecPosition - a.m_vecPosition);
        const RylVector3 vecShading = a.m_vecNormal + b.m_vecNormal + c.m_vecNormal;
        if (AngleBetween(vecFace.Normalized(), vecShading.Normalized()) > 90.0f)
            std::swap(m_vIndices[i + 1], m_vIndices[i + 2]);
    }
}

void CSkin::StoreDistanceToPoints(std::span<const RylVector3> points)
{
    for (SSkinVertex& vertex : m_vVertices)
    {
        float fNearest = FLT_MAX;
        for (const RylVector3& vecPoint : points)
            fNearest = std::min(fNearest, DistanceSquared(vertex.m_vecPosition, vecPoint));
        // The search compares squares and takes one root at the end. Without points FLT_MAX itself
        // is stored, not its root of about 1.8e19. Either way the vertex's former detail v is
        // lost.
        vertex.m_vecDetailUv.y = points.empty() ? FLT_MAX : std::sqrt(fNearest);
    }
}

bool CSkin::IsFinite() const
{
    // Exactly the floats with every exponent bit set are infinite or NaN: one more in the exponent carries into the
    // sign. Gathering the carries of all floats, which are all that a vertex holds, keeps the loop free of branches.
    const auto Carry = [](std::uint32_t uiBits) { return (uiBits & 0x7f800000u) + 0x00800000u; };
    std::uint32_t uiCarries = 0;
    const auto GatherCarries = [&](std::span<const std::byte> bytes) {
#pragma omp simd reduction(| : uiCarries)
        for (std::size_t i = 0; i < bytes.size() / sizeof(float); ++i)
        {
            std::uint32_t uiBits;
            // Copying the bytes is the defined way to read a float's bits as an integer.
            std::memcpy(&uiBits, bytes.data() + i * sizeof(float), sizeof(float));
            uiCarries |= Carry(uiBits);
        }
    };
    GatherCarries(std::as_bytes(std::span(m_vVertices)));
    GatherCarries(std::as_bytes(std::span(m_vLodBlends)));
    for (const float f : {m_vecAnchor.x, m_vecAnchor.y, m_vecAnchor.z})
        uiCarries |= Carry(std::bit_cast<std::uint32_t>(f));
    // For 1.0 the bits 0x3f800000 become 0x40000000 and leave the top bit clear; for infinity
    // 0x7f800000 becomes 0x80000000 and sets it. The mask removes the sign beforehand, so negative
    // numbers raise no false alarm.
    return (uiCarries & 0x80000000u) == 0;
}

// On false the skin has been emptied, so a caller must not count on its former vertices.
bool CSkin::KeepOnlyIfFinite()
{
    if (IsFinite())
    {
        DropPlainExtras();
        DropPlainLodBlends();
        return true;
    }
    Clear();
    // The anchor may itself be the value that was not finite, so it goes back to zero; whether the
    // skin is relative is kept.
    SetAnchor({}, m_bRelative);
    return false;
}

void CSkin::GrowBox(RylBoundingBox& box) const
{
    if (m_vVertices.empty())
        return;
    const RylVector3 vecOrigin = GetOrigin();
    for (const std::uint32_t uiIndex : m_vIndices)
    {
        const RylVector3 vecPosition = m_vVertices[uiIndex].m_vecPosition + vecOrigin;
        // A NaN would compare false with either bound, so such a corner is left out. Infinite
        // positions do get through.
        if (!HasNan(vecPosition))
            box.Grow(vecPosition);
    }
}

float CSkin::ComputeSurfaceArea() const
{
    float fArea = 0.0f;
    // Half the cross product of the two edges that leave corner 1. With edges of 3 and 4 at a
    // right angle its length is 12 and the area 6.
    for (std::uint32_t i = 0; i + 3 <= GetIndexCount(); i += 3)
        fArea += Length(Cross(GetCorner(i, 0) - GetCorner(i, 1), GetCorner(i, 2) - GetCorner(i, 1))) * 0.5f;
    return fArea;
}

// The centre is the plain mean of the vertices, not weighted by area, so densely divided parts
// pull it towards them. The result is its distance from the anchor; an empty skin gives zero for
// both.
float CSkin::ComputeCentroid(RylVector3& vecCentre) const
{
    vecCentre = {};
    if (m_vVertices.empty())
        return 0.0f;

    const RylVector3 vecOrigin = GetOrigin();
    for (const SSkinVertex& vertex : m_vVertices)
        vecCentre += vertex.m_vecPosition + vecOrigin;
    vecCentre /= static_cast<float>(m_vVertices.size());
    return Distance(vecCentre, m_vecAnchor);
}

void CSkin::SaveTexCoords()
{
    m_pSavedTexCoords = std::make_unique<std::vector<SSavedTexCoords>>(m_vVertices.size());
    // KeepOnlyIfFinite may have dropped the extras, and the loop indexes one for each vertex, so
    // they must be back in place first.
    Extras();
    for (std::size_t i = 0; i < m_vVertices.size(); ++i)
    {
        (*m_pSavedTexCoords)[i] = {m_vVertices[i].m_vecBaseUv, m_vExtras[i].m_vecUnwrappedUv};
        // Overwrites the unwrapped coordinates, so it has to follow the saving of the old ones.
        m_vExtras[i].m_vecUnwrappedUv = m_vVertices[i].m_vecBaseUv;
    }
}

void CSkin::RestoreTexCoords()
{
    // Coordinates saved for another set of vertices mean nothing for these.
    if (m_pSavedTexCoords && m_pSavedTexCoords->size() == m_vVertices.size())
    {
        Extras();
        for (std::size_t i = 0; i < m_vVertices.size(); ++i)
        {
            m_vVertices[i].m_vecBaseUv = (*m_pSavedTexCoords)[i].m_vecBase;
            m_vExtras[i].m_vecUnwrappedUv = (*m_pSavedTexCoords)[i].m_vecUnwrapped;
        }
    }
    // Released even when the sizes differ, so a second call without a new save changes nothing.
    m_pSavedTexCoords.reset();
}

void CSkin::UseUnwrappedAsBaseTexCoords()
{
    for (std::size_t i = 0; i < m_vVertices.size(); ++i)
        m_vVertices[i].m_vecBaseUv = GetExtra(static_cast<std::uint32_t>(i)).m_vecUnwrappedUv;
}

void CSkin::CollectUnwrappedUvs(std::vector<RylVector2>* pUvs, std::vector<SSkinVertex>* pVertices) const
{
    if (!pUvs)
        return;
    // Gives one entry for each triangle corner, not each vertex: a square of four vertices and six
    // indices adds six. Entries go behind what the lists already hold, so the two match up only if
    // they were equally long before.
    for (const std::uint32_t uiIndex : m_vIndices)
    {
        pUvs->push_back(GetExtra(uiIndex).m_vecUnwrappedUv);
        if (pVertices)
            pVertices->push_back(m_vVertices[uiIndex]);
    }
}
