/*
 * Keeps indexed geometry in OpenGL buffer objects and draws ranges of it. Indices gather in
 * m_vIndices until FinishIndices uploads them, while a derived class hands its interleaved
 * vertices to UploadVertices together with their layout. From then on a non-zero m_uiVertexBuffer
 * decides the path: DrawIndexed binds the arrays and calls DrawElements, or else falls back to
 * DrawImmediate, which sends the collected vertices one by one. A failed upload resets its buffer
 * name to 0, so the fallback needs no flag of its own.
 */
#include "gl/RylGeometryBuffer.h"

#include "framework/app/Messages.h"
#include "framework/app/RylSysApp.h"
#include "gl/GlState.h"
#include "gl/ShaderInterface.h"

#include <algorithm>
#include <optional>

namespace
{

// The table follows the order of RylPrimitive. A negative value turns into a huge size_t, so the
// one comparison rejects values on both sides of the range.
std::optional<GLenum> GetGlMode(RylPrimitive ePrimitive)
{
    constexpr GLenum c_aeModes[] = {GL_POINTS,       GL_LINE_STRIP, GL_LINE_LOOP,  GL_LINES, GL_TRIANGLE_STRIP,
                                    GL_TRIANGLE_FAN, GL_TRIANGLES,  GL_QUAD_STRIP, GL_QUADS};
    if (size_t(ePrimitive) >= std::size(c_aeModes))
        return std::nullopt;
    return c_aeModes[size_t(ePrimitive)];
}

struct SIndexFormat
{
    GLenum m_eGlType;
    size_t m_uiSize;
};

// In the order of RylIndexType.
constexpr SIndexFormat c_aIndexFormats[] = {{GL_UNSIGNED_BYTE, 1}, {GL_UNSIGNED_SHORT, 2}, {GL_UNSIGNED_INT, 4}};

// While a buffer object is bound, OpenGL reads the pointer arguments of its array and draw calls
// as byte offsets into that buffer.
const void* BufferOffset(size_t uiBytes)
{
    return reinterpret_cast<const void*>(uiBytes);
}

// Resetting the name to 0 makes a second call harmless, and 0 is also what HasUploadedVertices and
// GetIndexCount read as "no buffer".
void DeleteBuffer(GLuint& uiBuffer)
{
    if (uiBuffer != 0)
        glDeleteBuffers(1, &uiBuffer);
    uiBuffer = 0;
}

// Replaces the buffer object. A failure is the application's cue to stop using buffer objects.
bool UploadBuffer(GLuint& uiBuffer, GLenum eTarget, std::span<const std::byte> bytes)
{
    DeleteBuffer(uiBuffer);
    glGenBuffers(1, &uiBuffer);
    glBindBuffer(eTarget, uiBuffer);
    // Errors left by earlier calls are cleared first, so that the one read below comes from
    // glBufferData.
    DrainGlErrors();
    glBufferData(eTarget, GLsizeiptr(bytes.size()), bytes.data(), GL_STATIC_DRAW);
    const GLenum eError = glGetError();
    // Unbound again on success and failure alike, because a buffer left bound would turn later
    // client memory pointers into offsets.
    glBindBuffer(eTarget, 0);
    if (eError == GL_NO_ERROR)
        return uiBuffer != 0;

    // Back to 0 before the failure is reported, so the object already counts as not uploaded when
    // the application is told.
    DeleteBuffer(uiBuffer);
    const double fMegabytes = double(bytes.size()) / (1024.0 * 1024.0);
    SysApp().OnHighSpeedRenderingFailed(
        eError == GL_OUT_OF_MEMORY ? FormatString("OpenGL failed to allocate %.1f MB of video RAM\n", fMegabytes)
                                   : GetGlErrorText(eError));
    return false;
}

// T must be wide enough for the largest index, since the conversion keeps only the low bits: as
// uint8_t, 300 would become 44.
template <class T>
bool UploadNarrowedIndices(GLuint& uiBuffer, const std::vector<uint32_t>& vIndices)
{
    const std::vector<T> vNarrow(vIndices.begin(), vIndices.end());
    return UploadBuffer(uiBuffer, GL_ELEMENT_ARRAY_BUFFER, std::as_bytes(std::span(vNarrow)));
}

// An absent attribute is skipped and its array left as it was, whereas the fixed-function variant
// switches absent arrays off.
void BindGenericArrays(const SInterleavedLayout& layout)
{
    const auto bind = [&](GLuint uiAttribute, int nComponents, GLenum eType, int nOffset) {
        if (nOffset < 0)
            return;
        glEnableVertexAttribArray(uiAttribute);
        // Only byte attributes are normalized, so a colour byte of 255 reaches the shader as 1.0
        // while floats pass unchanged.
        glVertexAttribPointer(uiAttribute, nComponents, eType, eType == GL_UNSIGNED_BYTE, layout.m_nVertexSize,
                              BufferOffset(size_t(nOffset)));
    };

    bind(c_uiPositionAttribute, 4, GL_FLOAT, layout.m_nPositionOffset);
    bind(c_uiColorAttribute, 4, GL_UNSIGNED_BYTE, layout.m_nColorOffset);
    bind(c_uiNormalAttribute, 3, GL_FLOAT, layout.m_nNormalOffset);
    for (GLuint i = 0; i < c_nTextureLayers; ++i)
        bind(c_uiTexCoordAttribute + i, layout.m_anTexCoordSizes[i], GL_FLOAT, layout.m_anTexCoordOffsets[i]);
}

// The result tells the caller whether to set the pointer too. Switching an absent array off keeps
// OpenGL from reading through a pointer that an earlier draw left behind.
bool EnableArray(GLenum eArray, int nOffset)
{
    (nOffset >= 0 ? glEnableClientState : glDisableClientState)(eArray);
    return nOffset >= 0;
}

void BindFixedFunctionArrays(const SInterleavedLayout& layout)
{
    const GLsizei nStride = layout.m_nVertexSize;
    if (EnableArray(GL_VERTEX_ARRAY, layout.m_nPositionOffset))
        glVertexPointer(4, GL_FLOAT, nStride, BufferOffset(size_t(layout.m_nPositionOffset)));
    if (EnableArray(GL_COLOR_ARRAY, layout.m_nColorOffset))
        glColorPointer(4, GL_UNSIGNED_BYTE, nStride, BufferOffset(size_t(layout.m_nColorOffset)));
    if (EnableArray(GL_NORMAL_ARRAY, layout.m_nNormalOffset))
        glNormalPointer(GL_FLOAT, nStride, BufferOffset(size_t(layout.m_nNormalOffset)));

    // Downwards, so that unit 0 is the active one at the end.
    for (int i = c_nTextureLayers - 1; i >= 0; --i)
    {
        glClientActiveTexture(GL_TEXTURE0 + GLenum(i));
        if (EnableArray(GL_TEXTURE_COORD_ARRAY, layout.m_anTexCoordOffsets[i]))
            glTexCoordPointer(layout.m_anTexCoordSizes[i], GL_FLOAT, nStride,
                              BufferOffset(size_t(layout.m_anTexCoordOffsets[i])));
    }
}

} // namespace

RylGeometryBuffer::~RylGeometryBuffer()
{
    ResetBuffers();
}

// Returns to the collecting state. With the index buffer's name at 0, GetIndexCount counts
// m_vIndices again. The index type may stay, because it matters only while an index buffer exists.
void RylGeometryBuffer::ResetBuffers()
{
    DeleteBuffer(m_uiVertexBuffer);
    DeleteBuffer(m_uiIndexBuffer);
    m_sLayout = {};
    m_vIndices.clear();
    m_nUploadedIndexCount = 0;
}

// After a failure the layout is not taken over and the vertex buffer's name is 0, which sends
// DrawIndexed to DrawImmediate.
void RylGeometryBuffer::UploadVertices(const SInterleavedLayout& layout, std::span<const std::byte> vertices)
{
    if (UploadBuffer(m_uiVertexBuffer, GL_ARRAY_BUFFER, vertices))
        m_sLayout = layout;
}

void RylGeometryBuffer::FinishIndices(RylIndexType eType)
{
    // Where buffer objects are ruled out, the collected indices stay in place as the source for
    // drawing.
    if (m_vIndices.empty() || !SysApp().CanUseVertexBuffers())
        return;

    bool bUploaded = false;
    if (eType == RylIndexType::UnsignedByte)
        bUploaded = UploadNarrowedIndices<uint8_t>(m_uiIndexBuffer, m_vIndices);
    else if (eType == RylIndexType::UnsignedShort)
        bUploaded = UploadNarrowedIndices<uint16_t>(m_uiIndexBuffer, m_vIndices);
    else if (eType == RylIndexType::UnsignedInt)
        bUploaded = UploadBuffer(m_uiIndexBuffer, GL_ELEMENT_ARRAY_BUFFER, std::as_bytes(std::span(m_vIndices)));
    else
        Printf("<error> Invalid switch/case in CZyvGeometryBuffer::FinishIndices()");
    if (!bUploaded)
        return;

    m_eIndexType = eType;
    // Kept separately because the vector may be emptied next, and GetIndexCount must still know
    // the size.
    m_nUploadedIndexCount = int(m_vIndices.size());
    // Vertices that are not in a buffer object are drawn by the list.
    if (HasUploadedVertices())
        m_vIndices.clear();
}

// Limits a range to the existing indices. With 36 indices, a start of 30 and a count of 12 give 6,
// and so does c_nAllIndices. A start of 40 gives -4, so callers must treat results below 1 as
// nothing to draw.
int RylGeometryBuffer::ClampCount(int nFirst, int nCount) const
{
    const int nAvailable = nFirst >= 0 ? GetIndexCount() - nFirst : 0;
    return nCount == c_nAllIndices ? nAvailable : std::min(nCount, nAvailable);
}

void RylGeometryBuffer::DrawIndexed(RylPrimitive ePrimitive, int nFirst, int nCount, bool bBind, bool bUnbind) const
{
    // Where the vertices are decides, not what the application says now: it may have changed its mind since.
    if (!HasUploadedVertices())
    {
        DrawImmediate(ePrimitive, nFirst, nCount);
        return;
    }

    // Binding and unbinding do not depend on the count, so an empty range at either end of a run
    // still keeps the push and the pop paired.
    if (bBind)
        BindVertexArrays();
    if (const int nDrawn = ClampCount(nFirst, nCount); nDrawn > 0)
        DrawElements(ePrimitive, nFirst, nDrawn);
    if (bUnbind)
        UnbindVertexArrays();
}

// The arrays must be bound. The start is an index count, so it is scaled to bytes: 6 with
// UnsignedShort is offset 12. If the indices have no buffer, element buffer 0 is bound and OpenGL
// reads the 32-bit values straight from m_vIndices.
void RylGeometryBuffer::DrawElements(RylPrimitive ePrimitive, int nFirst, int nCount) const
{
    const std::optional<GLenum> eMode = GetGlMode(ePrimitive);
    const SIndexFormat& format = c_aIndexFormats[size_t(m_eIndexType)];
    if (!eMode)
        Printf("<error> Invalid primitive switch/case in CZyvGeometryBuffer::DrawIndexed()\n");
    else if (m_uiIndexBuffer != 0)
        glDrawElements(*eMode, nCount, format.m_eGlType, BufferOffset(size_t(nFirst) * format.m_uiSize));
    else
        glDrawElements(*eMode, nCount, GL_UNSIGNED_INT, m_vIndices.data() + nFirst);
}

bool RylGeometryBuffer::DrawImmediate(RylPrimitive ePrimitive, int nFirst, int nCount) const
{
    nCount = ClampCount(nFirst, nCount);
    // The count may come from the uploaded index buffer, so the range is checked against the
    // vector that is actually read.
    if (nCount < 1 || HasUploadedVertices() || size_t(nFirst + nCount) > m_vIndices.size())
        return false;

    // Asked before the primitive begins, because OpenGL allows no state queries between glBegin
    // and glEnd.
    const bool bGenericAttributes = IsGlProgramBound();
    const auto uiVertices = uint32_t(GetVertexCount());
    const CGlPrimitiveGuard primitive(GetGlMode(ePrimitive).value_or(GL_TRIANGLES));
    // An index beyond the collected vertices is skipped, so SendVertex never has to check its
    // argument.
    for (const uint32_t uiIndex : std::span(m_vIndices).subspan(size_t(nFirst), size_t(nCount)))
        if (uiIndex < uiVertices)
            SendVertex(uiIndex, bGenericAttributes);
    return true;
}

// Each call must be matched by UnbindVertexArrays, which pops the client state pushed here. The
// vertex buffer has to be bound before the pointers are set, since each pointer call records the
// buffer bound at that moment.
void RylGeometryBuffer::BindVertexArrays() const
{
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glBindBuffer(GL_ARRAY_BUFFER, m_uiVertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_uiIndexBuffer);

    // Only some drivers let the fixed-function pipeline read generic attributes.
    if (SysApp().UseShaderVertexAttributes() && IsGlProgramBound())
        BindGenericArrays(m_sLayout);
    else
        BindFixedFunctionArrays(m_sLayout);
}

void RylGeometryBuffer::UnbindVertexArrays() const
{
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glPopClientAttrib();
}
