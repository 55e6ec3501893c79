/*
 * Collects vertices one at a time and packs them into a single interleaved block for upload.
 * Setting an attribute changes only its current value; emitting a vertex appends the position and
 * a copy of the current value of each attribute in use, so those arrays stay as long as the
 * position array. Finishing computes the layout, interleaves and uploads, and drops the arrays
 * only if the upload succeeded. Otherwise they remain, and vertices can be sent from them one by
 * one.
 */
#include "gl/RylImmediateModeBuffer.h"

#include "framework/app/Messages.h"
#include "framework/app/RylSysApp.h"
#include "framework/math/RylColor.h"
#include "gl/GlState.h"
#include "gl/ShaderInterface.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace
{

// Copies the leading bytes of each value to its place in the interleaved vertices.
template <class T>
void Interleave(std::byte* pVertices, int nVertexSize, int nOffset, const std::vector<T>& vValues,
                size_t uiBytes = sizeof(T))
{
    // Value i lands at i * nVertexSize + nOffset: with 32-byte vertices and offset 16, the value
    // of vertex 2 starts at byte 80. An absent attribute has offset -1 but also an empty array, so
    // the loop never uses that offset.
    for (size_t i = 0; i < vValues.size(); ++i)
        std::memcpy(pVertices + i * size_t(nVertexSize) + nOffset, &vValues[i], uiBytes);
}

} // namespace

// Returns the current value for writing. On first use the earlier vertices get the default.
template <class T>
T& RylImmediateModeBuffer::SAttribute<T>::Use(size_t uiVertices)
{
    // Must run before the caller writes through the returned reference, while m_current still
    // holds the default. If the first colour comes after three vertices, those three get the
    // default and the fourth gets the new colour.
    if (!m_bPresent)
        m_vValues.assign(uiVertices, m_current);
    m_bPresent = true;
    return m_current;
}

template <class T>
void RylImmediateModeBuffer::SAttribute<T>::Emit(size_t uiReserve)
{
    // An attribute that was never set takes no memory and no place in the vertex.
    if (!m_bPresent)
        return;
    if (m_vValues.empty())
        m_vValues.reserve(uiReserve);
    m_vValues.push_back(m_current);
}

template <class T>
void RylImmediateModeBuffer::SAttribute<T>::Reset(const T& value)
{
    m_current = value;
    m_vValues.clear();
    m_bPresent = false;
}

void RylImmediateModeBuffer::Vertex3(float x, float y, float z)
{
    // A negative reserve size would turn into a huge size_t and make reserve throw, so it counts
    // as zero.
    const auto uiReserve = size_t(std::max(m_nReserveSize, 0));
    if (m_vPositions.empty())
        m_vPositions.reserve(uiReserve);
    m_vPositions.push_back({x, y, z, 1.0f});
    // Kept apart from the array, because the count must still be right after a successful upload
    // has emptied the positions.
    m_nNumVertices = int(m_vPositions.size());

    m_sColors.Emit(uiReserve);
    m_sNormals.Emit(uiReserve);
    for (SAttribute<Float4>& layer : m_aTexCoords)
        layer.Emit(uiReserve);
}

void RylImmediateModeBuffer::Vertex3v(const float* pCoords)
{
    if (RYL_CHECK(pCoords))
        Vertex3(pCoords[0], pCoords[1], pCoords[2]);
}

void RylImmediateModeBuffer::Normal3(float x, float y, float z)
{
    m_sNormals.Use(m_vPositions.size()) = {x, y, z};
}

void RylImmediateModeBuffer::Normal3v(const float* pNormal)
{
    if (RYL_CHECK(pNormal))
        Normal3(pNormal[0], pNormal[1], pNormal[2]);
}

void RylImmediateModeBuffer::Color4(float r, float g, float b, float a)
{
    // The cast keeps the bytes in memory order, and glColor4ubv later reads red first, so the
    // packed colour must have red at its lowest address.
    m_sColors.Use(m_vPositions.size()) = std::bit_cast<Rgba>(RylColor(r, g, b, a).ToPacked());
}

void RylImmediateModeBuffer::TexCoord2(int nLayer, float s, float t)
{
    SetTexCoords("TexCoord2", nLayer, std::array{s, t});
}

void RylImmediateModeBuffer::TexCoord3(int nLayer, float s, float t, float r)
{
    SetTexCoords("TexCoord3", nLayer, std::array{s, t, r});
}

void RylImmediateModeBuffer::TexCoord3v(int nLayer, const float* pTexCoords)
{
    // The span carries no length from the caller: three floats must be readable at the pointer.
    if (RYL_CHECK(pTexCoords))
        SetTexCoords("TexCoord3v", nLayer, {pTexCoords, 3});
}

void RylImmediateModeBuffer::TexCoord4(int nLayer, float s, float t, float r, float q)
{
    SetTexCoords("TexCoord4", nLayer, std::array{s, t, r, q});
}

void RylImmediateModeBuffer::TexCoord4v(int nLayer, const float* pTexCoords)
{
    if (RYL_CHECK(pTexCoords))
        SetTexCoords("TexCoord4v", nLayer, {pTexCoords, 4});
}

void RylImmediateModeBuffer::SetTexCoords(const char* pOperation, int nLayer, std::span<const float> afValues)
{
    if (nLayer < 0 || nLayer >= c_nTextureLayers)
    {
        Printf("<warning> Texture layer %d passed to %s exceeds range of [%d,%d]\n", nLayer, pOperation, 0,
               c_nTextureLayers - 1);
        return;
    }

    std::ranges::copy(afValues, m_aTexCoords[nLayer].Use(m_vPositions.size()).begin());
    // The size belongs to the layer, not to the vertex: one call with three coordinates makes
    // every vertex of the layer carry three, even if the others were set with two.
    m_anMaxTexCoordSize[nLayer] = std::max(m_anMaxTexCoordSize[nLayer], int(afValues.size()));
}

SInterleavedLayout RylImmediateModeBuffer::BuildLayout() const
{
    SInterleavedLayout layout;
    layout.m_nVertexSize = 0;
    // Returns the current vertex size as the offset and then grows it, so the order of the calls
    // below fixes the order in memory. Positions, colours and two coordinates in layer 0, without
    // normals, give offsets 0, 16, -1 and 20, and a vertex of 28 bytes.
    const auto place = [&](bool bPresent, size_t uiBytes) {
        return bPresent ? std::exchange(layout.m_nVertexSize, layout.m_nVertexSize + int(uiBytes)) : -1;
    };

    layout.m_nPositionOffset = place(true, sizeof(Float4));
    layout.m_nColorOffset = place(m_sColors.m_bPresent, sizeof(Rgba));
    layout.m_nNormalOffset = place(m_sNormals.m_bPresent, sizeof(Float3));
    layout.m_anTexCoordSizes = m_anMaxTexCoordSize;
    for (int i = 0; i < c_nTextureLayers; ++i)
        layout.m_anTexCoordOffsets[i] = place(m_aTexCoords[i].m_bPresent, m_anMaxTexCoordSize[i] * sizeof(float));
    return layout;
}

void RylImmediateModeBuffer::FinishVertices()
{
    if (m_vPositions.empty() || !SysApp().CanUseVertexBuffers())
        return;

    const SInterleavedLayout layout = BuildLayout();
    const int nSize = layout.m_nVertexSize;
    const size_t uiBytes = m_vPositions.size() * size_t(nSize);

    // Shared by all buffers, and never shrunk.
    static std::vector<std::byte> s_vScratch;
    // The pointer is taken after the resize, which may move the storage. The block can be larger
    // than this buffer needs, so the upload is given uiBytes and not the vector's size.
    s_vScratch.resize(std::max(s_vScratch.size(), uiBytes));
    std::byte* pVertices = s_vScratch.data();

    Interleave(pVertices, nSize, layout.m_nPositionOffset, m_vPositions);
    Interleave(pVertices, nSize, layout.m_nColorOffset, m_sColors.m_vValues);
    Interleave(pVertices, nSize, layout.m_nNormalOffset, m_sNormals.m_vValues);
    for (int i = 0; i < c_nTextureLayers; ++i)
        Interleave(pVertices, nSize, layout.m_anTexCoordOffsets[i], m_aTexCoords[i].m_vValues,
                   m_anMaxTexCoordSize[i] * sizeof(float));

    // After a failed upload the arrays stay, for immediate mode.
    UploadVertices(layout, {pVertices, uiBytes});
    if (!HasUploadedVertices())
        return;

    // The presence flags, coordinate sizes and vertex count stay, as they still describe the
    // uploaded data; Reset clears those too.
    m_vPositions.clear();
    m_sColors.m_vValues.clear();
    m_sNormals.m_vValues.clear();
    for (SAttribute<Float4>& layer : m_aTexCoords)
        layer.m_vValues.clear();
}

void RylImmediateModeBuffer::Reset()
{
    ResetBuffers();
    m_vPositions.clear();
    // The defaults have to be restored here, since the next first use fills earlier vertices from
    // the current value. The reserve size is kept.
    m_sColors.Reset(c_auiDefaultColor);
    m_sNormals.Reset(c_afDefaultNormal);
    for (SAttribute<Float4>& layer : m_aTexCoords)
        layer.Reset({});
    m_anMaxTexCoordSize = {};
    m_nNumVertices = 0;
}

// Reads the collected arrays, so it works only while they are kept, and uiIndex must be below
// their length. The position goes last in both branches, because glVertex emits the vertex with
// the attributes current at that moment.
void RylImmediateModeBuffer::SendVertex(uint32_t uiIndex, bool bGenericAttributes) const
{
    for (GLuint i = 0; i < c_nTextureLayers; ++i)
    {
        if (!m_aTexCoords[i].m_bPresent)
            continue;

        // OpenGL completes a shorter array with q = 1.
        Float4 afCoords = m_aTexCoords[i].m_vValues[uiIndex];
        // In a fresh buffer, TexCoord2 with 0.5 and 0.25 stores {0.5, 0.25, 0, 0}, which is sent
        // as {0.5, 0.25, 0, 1}.
        if (m_anMaxTexCoordSize[i] < 4)
            afCoords[3] = 1.0f;
        if (bGenericAttributes)
            glVertexAttrib4fv(c_uiTexCoordAttribute + i, afCoords.data());
        else
            glMultiTexCoord4fv(GL_TEXTURE0 + i, afCoords.data());
    }

    if (bGenericAttributes)
    {
        if (m_sNormals.m_bPresent)
            glVertexAttrib3fv(c_uiNormalAttribute, m_sNormals.m_vValues[uiIndex].data());
        // The normalized form maps 255 to 1.0, as glColor4ubv does below, so both branches give
        // the same colour.
        if (m_sColors.m_bPresent)
            glVertexAttrib4Nubv(c_uiColorAttribute, m_sColors.m_vValues[uiIndex].data());
        glVertexAttrib4fv(c_uiPositionAttribute, m_vPositions[uiIndex].data());
        return;
    }

    if (m_sNormals.m_bPresent)
        glNormal3fv(m_sNormals.m_vValues[uiIndex].data());
    if (m_sColors.m_bPresent)
        glColor4ubv(m_sColors.m_vValues[uiIndex].data());
    glVertex4fv(m_vPositions[uiIndex].data());
}
