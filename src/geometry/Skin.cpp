/*
 * Stores and copies a skin's vertices, the optional records that run parallel to them, and its
 * index lists, and hands the result over for drawing. Optional side and level-of-detail records
 * may be dropped while they hold only plain values; a list counts as kept when its size equals the
 * vertex count, and readers otherwise fall back to the plain value. Resizing goes through a few
 * methods that keep these lists in step and drop the search data. Vector capacity carries meaning
 * too: it tells a list that was freed from one that is merely empty.
 */
#include "geometry/Skin.h"

#include "framework/app/Messages.h"
#include "geometry/Octree.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace
{
// A plain resize would double the capacity, which tens of thousands of skins cannot afford.
template <typename T>
void ResizeExactly(std::vector<T>& v, std::size_t nCount)
{
    // With the capacity in place, resize has no reason to grow it. For a smaller count reserve
    // does nothing, and the memory stays for the next compute.
    v.reserve(nCount);
    v.resize(nCount);
}

template <typename T>
void Empty(std::vector<T>& v, bool bFree)
{
    // Only the assignment of a fresh vector gives the memory back; clear leaves the capacity,
    // which HasQuadArray reads as an array that still exists.
    if (bFree)
        v = std::vector<T>();
    else
        v.clear();
}

// An array that exists but is empty stays so in the copy: a quad array of no quads still draws no triangles.
template <typename T>
void CopyOrFree(std::vector<T>& vTarget, const std::vector<T>& vSource)
{
    if (vSource.capacity() == 0)
    {
        Empty(vTarget, true);
        return;
    }
    vTarget = vSource;
    // Copying an empty vector need not allocate, so the capacity that marks the array as existing
    // is made by hand.
    if (vTarget.capacity() == 0)
        vTarget.reserve(vSource.capacity());
}
} // namespace

// These are defined here rather than in the header because destroying the search data needs the
// full COctree, which the header only declares.
CSkin::CSkin() = default;
CSkin::CSkin(CSkin&& other) noexcept = default;
CSkin& CSkin::operator=(CSkin&& other) noexcept = default;
CSkin::~CSkin() = default;

CSkin::CSkin(const CSkin& other)
{
    // The members start from their defaults, so whatever Assign leaves out holds its default value
    // in the new skin.
    Assign(other);
}

CSkin& CSkin::operator=(const CSkin& other)
{
    Assign(other);
    return *this;
}

void CSkin::Assign(const CSkin& other)
{
    // Without this a skin assigned to itself would lose its pending occlusion and search data, and
    // the steps below would read what they had just reset.
    if (this == &other)
        return;

    if (other.m_vVertices.empty())
    {
        ClearVertices(true);
        m_bKeepsShapes = other.m_bKeepsShapes;
    }
    else
    {
        AssignVertices(other);
    }
    CopyOrFree(m_vIndices, other.m_vIndices);
    CopyOrFree(m_vQuadIndices, other.m_vQuadIndices);
    // The target gets a list of its own, and none when the source's is missing or empty.
    m_pPendingOcclusion.reset();
    if (other.HasPendingAmbientOcclusion())
        m_pPendingOcclusion = std::make_unique<std::vector<RylVector4>>(*other.m_pPendingOcclusion);

    // These follow the vertices because ClearVertices sets the bone to 0, which would undo a bone
    // copied earlier.
    m_vecAnchor = other.m_vecAnchor;
    m_nBoneId = other.m_nBoneId;
    m_bRelative = other.m_bRelative;
    m_bOcclusionHidden = other.m_bOcclusionHidden;

    // Both ways of taking the vertices above have dropped the search data.
    m_pSavedTexCoords.reset();
    // The planes are made anew from the copied positions and indices, so this comes after both. An
    // octree in the source leads only to a plane cache here.
    if (other.m_pSearch)
        BuildTrianglePlaneCache();
}

void CSkin::AssignVertices(const CSkin& other)
{
    // A list that the other skin has dropped, or does not keep, is freed here too.
    m_vVertices = other.m_vVertices;
    CopyOrFree(m_vExtras, other.m_vExtras);
    if (!other.m_pShapes)
    {
        m_pShapes.reset();
    }
    else
    {
        SShapes& shapes = HoldShapes();
        // The records name ring ranges by their place in m_vRingUs, so both lists are copied whole
        // and in order.
        CopyOrFree(shapes.m_vRecords, other.m_pShapes->m_vRecords);
        shapes.m_vRingUs = other.m_pShapes->m_vRingUs;
    }
    CopyOrFree(m_vLodBlends, other.m_vLodBlends);
    m_bKeepsShapes = other.m_bKeepsShapes;
    DropSearchData();
}

// Called whenever the counts change, after which the octree and the cache could name triangles that are gone.
void CSkin::DropSearchData()
{
    m_pSearch.reset();
}

void CSkin::ResizeVertices(std::uint32_t uiCount)
{
    // Dropped records read the same for the vertices that stay, so they stay dropped, unless a vertex is added: it gets
    // the default records, which a dropped list does not give.
    if (uiCount > m_vVertices.size())
    {
        // Both calls make one record for each present vertex, so they must run before m_vVertices
        // grows. Going from 4 vertices with dropped records to 6 first makes 4 records from the
        // present vertices, then adds 2 defaults; going from 4 to 3 leaves the list dropped.
        LodBlends();
        Extras();
    }
    // Whether a list is kept is judged by comparing its size with the vertex count, so both lists
    // are resized before the vertices; afterwards the comparison would fail and they would be left
    // behind.
    if (KeepsLodBlends())
        ResizeExactly(m_vLodBlends, uiCount);
    if (KeepsExtras())
        ResizeExactly(m_vExtras, uiCount);
    ResizeExactly(m_vVertices, uiCount);
    // An empty skin that never had vertices gets no shape holder, so it still owns no memory.
    if (m_bKeepsShapes && (m_pShapes || uiCount > 0))
        ResizeExactly(HoldShapes().m_vRecords, uiCount);
    DropSearchData();
}

void CSkin::ResizeIndices(std::uint32_t uiCount)
{
    ResizeExactly(m_vIndices, uiCount);
    DropSearchData();
}

void CSkin::ResizeQuadIndices(std::uint32_t uiCount)
{
    // The search data covers the triangle list only, so it outlives a change of the quads.
    ResizeExactly(m_vQuadIndices, uiCount);
}

void CSkin::ClearVertices(bool bFree)
{
    // The extents and the bone belong to the vertices and go with them, whether or not the memory
    // is freed. The side and level-of-detail lists, now as empty as the vertices, count as kept
    // again, so the next ResizeVertices fills them with defaults.
    m_boxExtents = {};
    m_nBoneId = 0;
    Empty(m_vVertices, bFree);
    Empty(m_vExtras, bFree);
    if (bFree)
    {
        m_pShapes.reset();
    }
    else if (m_pShapes)
    {
        m_pShapes->m_vRecords.clear();
        m_pShapes->m_vRingUs.clear();
    }
    Empty(m_vLodBlends, bFree);
    DropSearchData();
}

void CSkin::ClearIndices(bool bFree)
{
    Empty(m_vIndices, bFree);
    DropSearchData();
}

void CSkin::ClearQuadIndices(bool bFree)
{
    Empty(m_vQuadIndices, bFree);
}

void CSkin::Clear()
{
    // The capacity stays, so a skin that had a quad array still has one afterwards and goes on
    // drawing quads. The anchor and the pending occlusion are not touched.
    ClearVertices(false);
    ClearIndices(false);
    ClearQuadIndices(false);
}

void CSkin::DropLastVertices(std::uint32_t uiCount)
{
    // The count is unsigned, so the number to drop is capped first: dropping 7 of 5 vertices
    // leaves 0 instead of wrapping round.
    ResizeVertices(GetVertexCount() - std::min(uiCount, GetVertexCount()));
}

void CSkin::SetUsedVertexCount(std::uint32_t uiCount)
{
    // This only shrinks. A larger count is reported and the skin stays as it was.
    if (uiCount > GetVertexCount())
        Printf("<error>[INTERNAL ERROR] Actual vertices used greater than number computed.\n");
    else
        ResizeVertices(uiCount);
}

void CSkin::SetVertices(std::span<const SSkinVertex> vertices)
{
    ResizeVertices(static_cast<std::uint32_t>(vertices.size()));
    std::ranges::copy(vertices, m_vVertices.begin());
    // The records that went through the resize hold the places of the earlier vertices. Once they
    // are dropped, GetLodPosition reads the new positions.
    ClearLodBlends();
}

std::span<SSkinVertexExtra> CSkin::Extras()
{
    if (!KeepsExtras())
    {
        // Reserving first keeps the memory to the exact size. An empty skin does not get here,
        // since its two sizes are both 0.
        m_vExtras.reserve(m_vVertices.size());
        m_vExtras.assign(m_vVertices.size(), c_sPlainExtra);
    }
    return m_vExtras;
}

void CSkin::DropPlainExtras()
{
    // Bit for bit, like the level-of-detail records: a -0 stays.
    const auto IsPlain = [](const SSkinVertexExtra& extra) {
        return std::memcmp(&extra, &c_sPlainExtra, sizeof(SSkinVertexExtra)) == 0;
    };
    // all_of is true for an empty list, so without the first test a cleared skin would lose the
    // memory that it keeps for its next compute.
    if (!m_vExtras.empty() && std::ranges::all_of(m_vExtras, IsPlain))
        Empty(m_vExtras, true);
}

void CSkin::ClearLodBlends()
{
    Empty(m_vLodBlends, true);
}

std::span<SSkinVertexLodBlend> CSkin::LodBlends()
{
    if (!KeepsLodBlends())
    {
        // Each record starts at its vertex's present position with no blending, the same values
        // that GetLodPosition and GetBlendDetailUv gave while the list was dropped. Positions
        // written later do not reach these records.
        ResizeExactly(m_vLodBlends, m_vVertices.size());
        for (std::size_t i = 0; i < m_vVertices.size(); ++i)
            m_vLodBlends[i] = {.m_vecLodPosition = m_vVertices[i].m_vecPosition};
    }
    return m_vLodBlends;
}

void CSkin::DropPlainLodBlends()
{
    // Bit for bit, so that a dropped record reads back as exactly what it held.
    const auto IsPlain = [this](std::size_t i) {
        const SSkinVertexLodBlend& record = m_vLodBlends[i];
        // The cast compares both floats of the blend coordinate with zero at once; a -0 has its
        // sign bit set and so counts as content worth keeping.
        return std::memcmp(&record.m_vecLodPosition, &m_vVertices[i].m_vecPosition, sizeof(RylVector3)) == 0 &&
               std::bit_cast<std::uint64_t>(record.m_vecBlendDetailUv) == 0;
    };
    if (m_vLodBlends.empty())
        return;
    for (std::size_t i = 0; i < m_vLodBlends.size(); ++i)
    {
        if (!IsPlain(i))
            return;
    }
    ClearLodBlends();
}

void CSkin::SetIndices(std::span<const std::uint32_t> indices)
{
    ResizeIndices(static_cast<std::uint32_t>(indices.size()));
    std::ranges::copy(indices, m_vIndices.begin());
}

void CSkin::SetQuadIndices(std::span<const std::uint32_t> quads, bool bKeep)
{
    // Whole quads only: 10 values make 10 / 4 * 6 = 12 indices, and the last two are left out of
    // the triangles. Quad a, b, c, d becomes (a, b, c) and (a, c, d), both with the quad's
    // winding.
    ResizeIndices(static_cast<std::uint32_t>(quads.size() / 4 * 6));
    auto itIndex = m_vIndices.begin();
    for (std::size_t i = 0; i + 4 <= quads.size(); i += 4)
    {
        for (const std::size_t nCorner : {0, 1, 2, 0, 2, 3})
            *itIndex++ = quads[i + nCorner];
    }

    if (bKeep)
    {
        ResizeQuadIndices(static_cast<std::uint32_t>(quads.size()));
        std::ranges::copy(quads, m_vQuadIndices.begin());
    }
    else
    {
        // Freed, not just cleared: capacity left behind would make HasQuadArray true, and drawing
        // would take the empty quad list instead of the triangles.
        ClearQuadIndices(true);
    }
}

void CSkin::SetAnchor(const RylVector3& vecAnchor, bool bRelative)
{
    // Stored positions do not change, so the search data, which is in stored coordinates, remains
    // valid. A relative skin moves as a whole with its anchor.
    m_vecAnchor = vecAnchor;
    m_bRelative = bRelative;
}

void CSkin::KeepShapes(bool bKeep)
{
    // A skin that keeps them has one for each vertex, and one that does not has none.
    if (bKeep == m_bKeepsShapes)
        return;
    m_bKeepsShapes = bKeep;
    if (!bKeep)
        m_pShapes.reset();
    else if (!m_vVertices.empty())
        ResizeExactly(HoldShapes().m_vRecords, m_vVertices.size());
}

CSkin::SShapes& CSkin::HoldShapes()
{
    if (!m_pShapes)
        m_pShapes = std::make_unique<SShapes>();
    return *m_pShapes;
}

void CSkin::ReserveRingUs(std::size_t uiMore)
{
    // The holder appears once the skin has had vertices, so reserving before the first
    // ResizeVertices has no effect.
    if (m_pShapes)
        m_pShapes->m_vRingUs.reserve(m_pShapes->m_vRingUs.size() + uiMore);
}

std::uint32_t CSkin::AddRingU(const RylVector4& vecRingU)
{
    // A skin without shape records has nothing to name a range.
    if (!m_pShapes)
        return SSkinVertexShape::c_uiNoRingU;
    std::vector<RylVector4>& vRingUs = m_pShapes->m_vRingUs;
    vRingUs.push_back(vecRingU);
    return static_cast<std::uint32_t>(vRingUs.size() - 1);
}

void CSkin::AddStripIndex(STriangleStrip& strip, std::uint32_t uiIndex, std::uint32_t& uiCursor)
{
    // Until two indices have gone by, m_nBeforeLast is still -1 and the index is only remembered.
    if (strip.m_nBeforeLast >= 0)
    {
        const auto uiFirst = static_cast<std::uint32_t>(strip.m_nBeforeLast);
        const auto uiSecond = static_cast<std::uint32_t>(strip.m_nLast);
        if (uiFirst != uiSecond && uiFirst != uiIndex && uiSecond != uiIndex)
        {
            // The list may be sized beforehand and is then overwritten from the cursor on; it
            // grows only when the cursor runs past its end. Indices beyond the last cursor stay as
            // they were.
            if (m_vIndices.size() < uiCursor + 3)
                m_vIndices.resize(uiCursor + 3);
            m_vIndices[uiCursor++] = strip.m_bForward ? uiFirst : uiIndex;
            m_vIndices[uiCursor++] = uiSecond;
            m_vIndices[uiCursor++] = strip.m_bForward ? uiIndex : uiFirst;
        }
        // The direction flips even when a triangle was left out, because every other triangle of a
        // strip is wound the other way by its position, not by how many were written.
        strip.m_bForward = !strip.m_bForward;
    }
    strip.m_nBeforeLast = strip.m_nLast;
    strip.m_nLast = static_cast<std::int32_t>(uiIndex);
}

std::uint32_t CSkin::GetVertexPointers(std::vector<SSkinVertex*>& vPointers, std::vector<std::uint32_t>& vIndices)
{
    if (HasGeometry())
    {
        // The pointers lead into the skin's own storage, with positions as stored, and hold only
        // until the vertex list is resized or replaced.
        vPointers.resize(m_vVertices.size());
        std::ranges::transform(m_vVertices, vPointers.begin(), [](SSkinVertex& vertex) { return &vertex; });
        vIndices = m_vIndices;
    }
    return GetVertexCount();
}

std::uint32_t CSkin::CopyGeometry(std::vector<SSkinVertex>& vVertices, std::vector<std::uint32_t>& vIndices) const
{
    if (HasGeometry())
    {
        vVertices = m_vVertices;
        vIndices = m_vIndices;
        // The copy is in model space, unlike what GetVertexPointers gives; the skin's own
        // positions stay relative.
        if (m_bRelative)
        {
            for (SSkinVertex& vertex : vVertices)
                vertex.m_vecPosition += m_vecAnchor;
        }
    }
    return GetVertexCount();
}

void CSkin::SetAmbientOcclusionDisplay(bool bOff, float fOffset, float fContrast, float fMinimum, float fMaximum,
                                       const RylBoundingBox& box, bool bRelativeExport)
{
    // ExportVertices reads all of these, so they are to be set before it runs.
    m_bOcclusionOff = bOff;
    m_fOcclusionOffset = fOffset;
    m_fOcclusionContrast = fContrast;
    m_fOcclusionMinimum = fMinimum;
    m_fOcclusionMaximum = fMaximum;
    m_boxExtents = box;
    m_bRelativeExport = bRelativeExport;
}

float CSkin::GetDisplayOcclusion(const SSkinVertexExtra& extra) const
{
    if (m_bOcclusionOff || m_bOcclusionHidden)
        return 1.0f;
    // Contrast spreads values about the middle, 0.5: with offset 0 and contrast 2, a stored 0.25
    // gives 0 and 0.75 gives 1. The maximum is applied last and wins if the two limits are
    // crossed.
    const float fValue = (extra.m_vecOcclusion.w + m_fOcclusionOffset - 0.5f) * m_fOcclusionContrast + 0.5f;
    return std::min(std::max(fValue, m_fOcclusionMinimum), m_fOcclusionMaximum);
}

void CSkin::ExportVertices(SDrawnVertex* pDestination, RylBoundingBox& box, bool bUnwrappedAsDetail) const
{
    const bool bLodBlends = KeepsLodBlends();
    const bool bExtras = KeepsExtras();
    for (std::size_t i = 0; i < m_vVertices.size(); ++i)
    {
        const SSkinVertex& vertex = m_vVertices[i];
        // While lists are dropped, their vectors must not be indexed; the plain values used here
        // and below match what GetExtra, GetLodPosition and GetBlendDetailUv return.
        const SSkinVertexExtra extra = bExtras ? m_vExtras[i] : c_sPlainExtra;
        pDestination[i] = {
            .m_vecPosition = m_bRelativeExport ? vertex.m_vecPosition - m_vecAnchor : vertex.m_vecPosition,
            .m_fDisplayOcclusion = GetDisplayOcclusion(extra),
            .m_vecBaseUv = vertex.m_vecBaseUv,
            .m_vecWindExtra = vertex.m_vecWindExtra,
            .m_vecTangent = vertex.m_vecTangent,
            .m_vecBinormal = vertex.m_vecBinormal,
            .m_vecDetailUv = bUnwrappedAsDetail ? extra.m_vecUnwrappedUv : vertex.m_vecDetailUv,
            .m_vecBlendDetailUv = bLodBlends ? m_vLodBlends[i].m_vecBlendDetailUv : RylVector2(),
            .m_vecLodPosition = bLodBlends ? m_vLodBlends[i].m_vecLodPosition : vertex.m_vecPosition,
            .m_vecBlendUv = vertex.m_vecBlendUv,
            .m_fBlendWeight = vertex.m_fBlendWeight,
            .m_vecWind = vertex.m_vecWind,
            .m_vecAnchor = m_vecAnchor,
            .m_fWindExtra3 = vertex.m_fWindExtra3,
            .m_vecNormal = vertex.m_vecNormal,
        };
    }

    // The extents come from the last SetAmbientOcclusionDisplay, not from the vertices just
    // written. When they are not valid the caller's box stays as it is.
    if (m_boxExtents.IsValid())
        box.Grow(m_boxExtents);
}
