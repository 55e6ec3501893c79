/*
 * Joins the geometry of many skins into one vertex array and one index array. Appending first
 * gives every skin its range, then copies in parallel. Skins can also be merely counted, or add
 * just their bounds and face count, where no copy is wanted. The counts, not the sizes of the
 * arrays, tell how much of them is valid.
 */
#include "model/render/RenderBuffer.h"

#include "geometry/Skin.h"

#include <algorithm>

namespace
{
// Below this many skins a thread team costs more than it saves.
constexpr ptrdiff_t c_nParallelSkins = 64;

std::span<const uint32_t> GetIndicesOf(const CSkin& skin, int32_t ePrimitive)
{
    return ePrimitive == CRenderBuffer::c_nQuads ? skin.QuadIndices() : skin.Indices();
}
} // namespace

int32_t CRenderBuffer::GetPrimitiveOf(const CSkin& skin)
{
    return skin.GetQuadIndexCount() > 0 ? c_nQuads : c_nTriangles;
}

void CRenderBuffer::Clear()
{
    // The arrays keep their memory for the next fill; setting the counts to 0 is enough to make
    // their contents invalid.
    m_uiIndexCount = m_uiVertexCount = m_uiUncopiedIndexCount = m_uiUncopiedVertexCount = 0;
    m_nVertexTotal = m_nTriangleTotal = m_nPrimitiveCountOverride = 0;
    m_boxExtents = {};
    ForgetRuns();
}

void CRenderBuffer::ForgetRuns()
{
    m_vRunCentres.clear();
    m_vRunOrder.clear();
    m_vSortedIndices.clear();
}

void CRenderBuffer::AppendSkin(CSkin& skin, bool bUnwrappedUvs)
{
    CSkin* const pSkin = &skin;
    AppendSkins({&pSkin, 1}, bUnwrappedUvs);
}

void CRenderBuffer::AppendSkins(std::span<CSkin* const> skins, bool bUnwrappedUvs)
{
    if (skins.empty())
        return;
    // The first skin decides for the whole buffer, and each call decides anew, so all skins put
    // into one buffer must use the same primitive.
    m_ePrimitive = GetPrimitiveOf(*skins.front());
    m_bUploadPending = true;
    // The runs and their sorted indices describe the earlier contents and no longer fit once skins
    // are added.
    ForgetRuns();

    // Every skin learns its place first, so the copies run side by side and the order is that of the list.
    struct SPlace
    {
        size_t m_uiFirstVertex;
        size_t m_uiFirstIndex;
    };
    std::vector<SPlace> vPlaces;
    vPlaces.reserve(skins.size());
    for (const CSkin* pSkin : skins)
    {
        vPlaces.push_back({m_uiVertexCount, m_uiIndexCount});
        m_uiVertexCount += pSkin->GetVertexCount();
        m_uiIndexCount += GetIndicesOf(*pSkin, m_ePrimitive).size();
        if (pSkin->GetVertexCount() > 0 && pSkin->GetExtents().IsValid())
            m_boxExtents.Grow(pSkin->GetExtents());
    }
    // The arrays only grow: with 1000 entries present and 600 needed they stay at 1000. This must
    // precede the copying, because growing can move the memory that the threads write to.
    m_vIndices.resize(std::max(m_vIndices.size(), m_uiIndexCount));
    m_vVertices.resize(std::max(m_vVertices.size(), m_uiVertexCount));

    const ptrdiff_t nSkins = std::ssize(skins);
#pragma omp parallel for schedule(dynamic, c_nParallelSkins) if (nSkins > c_nParallelSkins)
    // Each skin writes only to its own range, so the threads need no lock.
    for (ptrdiff_t i = 0; i < nSkins; ++i)
    {
        const SPlace& place = vPlaces[i];
        // The box filled here is dropped, as the shared extents were already grown in the loop
        // above, by one thread.
        RylBoundingBox boxCounted;
        skins[i]->ExportVertices(m_vVertices.data() + place.m_uiFirstVertex, boxCounted, bUnwrappedUvs);
        // A skin numbers its vertices from 0. If its first vertex lands at 100, its index 3
        // becomes 103.
        std::ranges::transform(GetIndicesOf(*skins[i], m_ePrimitive), m_vIndices.data() + place.m_uiFirstIndex,
                               [&](uint32_t uiIndex) { return uiIndex + uint32_t(place.m_uiFirstVertex); });
    }
}

// Adds to separate totals for skins that are not copied, so the ranges handed out by AppendSkins
// are not shifted.
void CRenderBuffer::CountSkins(std::span<CSkin* const> skins)
{
    if (skins.empty())
        return;
    m_ePrimitive = GetPrimitiveOf(*skins.front());
    for (const CSkin* pSkin : skins)
    {
        m_uiUncopiedVertexCount += pSkin->GetVertexCount();
        m_uiUncopiedIndexCount += GetIndicesOf(*pSkin, m_ePrimitive).size();
        if (pSkin->GetVertexCount() > 0 && pSkin->GetExtents().IsValid())
            m_boxExtents.Grow(pSkin->GetExtents());
    }
}

void CRenderBuffer::AddSkinBounds(const CSkin& skin)
{
    m_ePrimitive = GetPrimitiveOf(skin);
    m_nPrimitiveCountOverride += int32_t(skin.GetFaceCount());
    if (skin.GetExtents().IsValid())
        m_boxExtents.Grow(skin.GetExtents());
}

int32_t CRenderBuffer::GetPrimitiveCount() const
{
    // 0 stands for no override. Otherwise the faces summed by AddSkinBounds take the place of the
    // index count.
    if (m_nPrimitiveCountOverride != 0)
        return m_nPrimitiveCountOverride;
    // 12 indices make 3 quads or 4 triangles.
    return int32_t(GetIndexCount() / (m_ePrimitive == c_nQuads ? 4 : 3));
}
