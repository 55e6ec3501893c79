/*
 * Draws a render buffer through OpenGL, from buffer objects where the application allows them and
 * from the lists in memory otherwise. Draw and DrawNearestFirst upload pending data first, then
 * point the arrays at it: generic attributes while a shader program is bound, the fixed-function
 * arrays when none is. DrawNearestFirst puts a reordered index list over the same vertices, while
 * DrawAnchored works out its positions in memory at each call. Names of dropped buffer objects
 * collect in one shared list, under a lock, until a thread with a current context deletes them.
 */
#include "gl/GlState.h"

#include "framework/app/RylSysApp.h"
#include "framework/math/RylMatrix3.h"
#include "framework/text/Format.h"
#include "gl/ShaderInterface.h"
#include "model/render/RenderBuffer.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace
{
struct SAttribute
{
    GLuint m_uiLocation;
    GLint m_nComponents;
    size_t m_uiOffset;
};

// The contract with the vertex shaders; together the rows cover the whole vertex.
constexpr SAttribute c_aAttributes[] = {
    {c_uiPositionAttribute, 4, offsetof(SDrawnVertex, m_vecPosition)},
    {c_uiNormalAttribute, 3, offsetof(SDrawnVertex, m_vecNormal)},
    {c_uiTexCoordAttribute, 4, offsetof(SDrawnVertex, m_vecBaseUv)},
    {c_uiTexCoordAttribute + 1, 3, offsetof(SDrawnVertex, m_vecTangent)},
    {c_uiTexCoordAttribute + 2, 3, offsetof(SDrawnVertex, m_vecBinormal)},
    {c_uiTexCoordAttribute + 3, 4, offsetof(SDrawnVertex, m_vecDetailUv)},
    {c_uiTexCoordAttribute + 4, 3, offsetof(SDrawnVertex, m_vecLodPosition)},
    {c_uiTexCoordAttribute + 5, 3, offsetof(SDrawnVertex, m_vecBlendUv)},
    {c_uiTexCoordAttribute + 6, 4, offsetof(SDrawnVertex, m_vecWind)},
    {c_uiTexCoordAttribute + 7, 4, offsetof(SDrawnVertex, m_vecAnchor)},
};

constexpr GLsizei c_nStride = sizeof(SDrawnVertex);

// Buffers are dropped by computes and by documents that close, where no context need be current.
struct SReleasedNames
{
    // Guards m_vNames, since a buffer may be dropped on one thread while another deletes the
    // collected names.
    std::mutex m_mutex;
    std::vector<GLuint> m_vNames;
};

SReleasedNames& GetReleasedNames()
{
    static SReleasedNames s_released;
    return s_released;
}

// pVertices is null while a buffer object is bound.
const void* GetField(const SDrawnVertex* pVertices, size_t uiOffset)
{
    // With a null base the result is the bare offset, which OpenGL reads as a byte position in the
    // bound buffer object. The sum is done on integers because pointer arithmetic on null is
    // undefined.
    return reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(pVertices) + uiOffset);
}

void BindVertexAttributes(const SDrawnVertex* pVertices)
{
    for (const SAttribute& attribute : c_aAttributes)
    {
        glEnableVertexAttribArray(attribute.m_uiLocation);
        glVertexAttribPointer(attribute.m_uiLocation, attribute.m_nComponents, GL_FLOAT, GL_FALSE, c_nStride,
                              GetField(pVertices, attribute.m_uiOffset));
    }
}

// Without a shader only the first three components of the position and two of the base coordinates
// are used; the anchor is not applied here, which is why DrawAnchored replaces the positions.
void BindFixedFunctionArrays(const SDrawnVertex* pVertices)
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, c_nStride, GetField(pVertices, offsetof(SDrawnVertex, m_vecPosition)));
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, c_nStride, GetField(pVertices, offsetof(SDrawnVertex, m_vecNormal)));
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, c_nStride, GetField(pVertices, offsetof(SDrawnVertex, m_vecBaseUv)));
}
} // namespace

// ---- Buffer objects ----

CRenderBuffer::CBufferObject::CBufferObject(CBufferObject&& other) noexcept : m_uiName(std::exchange(other.m_uiName, 0))
{
}

// The old name passes to the other object, whose destructor then queues it for deletion. Assigning
// an object to itself changes nothing.
CRenderBuffer::CBufferObject& CRenderBuffer::CBufferObject::operator=(CBufferObject&& other) noexcept
{
    std::swap(m_uiName, other.m_uiName);
    return *this;
}

void CRenderBuffer::CBufferObject::Upload(unsigned int eTarget, std::span<const std::byte> data)
{
    // The name is made at the first upload and kept, so later uploads replace the contents of the
    // same buffer object.
    if (m_uiName == 0)
        glGenBuffers(1, &m_uiName);
    glBindBuffer(eTarget, m_uiName);
    // Errors left by earlier calls are cleared, so that the one read below belongs to this
    // allocation.
    DrainGlErrors();
    glBufferData(eTarget, GLsizeiptr(data.size()), data.data(), GL_STATIC_DRAW);
    const GLenum eError = glGetError();
    // Unbound again, because a bound buffer object would make OpenGL read later memory pointers as
    // offsets into it.
    glBindBuffer(eTarget, 0);

    if (eError == GL_OUT_OF_MEMORY)
        SysApp().OnHighSpeedRenderingFailed(
            FormatString("OpenGL failed to allocate %.1f MB of video RAM\n", double(data.size()) / (1024.0 * 1024.0)));
    else if (eError != GL_NO_ERROR)
        SysApp().OnHighSpeedRenderingFailed(GetGlErrorText(eError));
}

// Makes no OpenGL call, so it can run on a thread without a context. The name is set to 0 as it is
// queued, which keeps a second call from queueing it twice.
void CRenderBuffer::CBufferObject::Release()
{
    if (m_uiName == 0)
        return;
    SReleasedNames& released = GetReleasedNames();
    const std::lock_guard lock(released.m_mutex);
    released.m_vNames.push_back(std::exchange(m_uiName, 0));
}

void DeleteReleasedBufferObjects()
{
    SReleasedNames& released = GetReleasedNames();
    // Held until the list is cleared: a name added between the deletion and the clear would be
    // dropped without being deleted.
    const std::lock_guard lock(released.m_mutex);
    if (!released.m_vNames.empty())
        glDeleteBuffers(GLsizei(released.m_vNames.size()), released.m_vNames.data());
    released.m_vNames.clear();
}

// ---- Drawing ----

void CRenderBuffer::UploadIfEnabled()
{
    if (!m_bUploadPending || !SysApp().CanUseVertexBuffers())
        return;
    // Done before the new allocations, so that the memory of dropped buffers can be given back
    // first.
    DeleteReleasedBufferObjects();
    m_cIndexBufferObject.Upload(GL_ELEMENT_ARRAY_BUFFER, std::as_bytes(GetIndices()));
    m_cVertexBufferObject.Upload(GL_ARRAY_BUFFER, std::as_bytes(GetVertices()));
    // A failed upload makes the application give up buffer objects.
    m_bUploadPending = !SysApp().CanUseVertexBuffers();
}

unsigned int CRenderBuffer::GetDrawMode() const
{
    return m_bLines ? GL_LINES : GLenum(m_ePrimitive);
}

const uint32_t* CRenderBuffer::BindForDrawing()
{
    // Must come before the question below, as a failed upload can change the answer.
    UploadIfEnabled();
    const bool bBufferObjects = SysApp().CanUseVertexBuffers();
    if (bBufferObjects)
    {
        glBindBuffer(GL_ARRAY_BUFFER, m_cVertexBufferObject.GetName());
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_cIndexBufferObject.GetName());
    }
    (IsGlProgramBound() ? BindVertexAttributes : BindFixedFunctionArrays)(bBufferObjects ? nullptr
                                                                                         : GetVertices().data());
    // Null serves twice: as offset 0 into the bound index buffer, and as the sign to
    // DrawNearestFirst that buffer objects are in use.
    return bBufferObjects ? nullptr : GetIndices().data();
}

bool CRenderBuffer::Draw()
{
    const std::span<const uint32_t> indices = GetIndices();
    if (indices.empty())
        return false;

    // Stands before BindForDrawing, so that the arrays enabled there fall within the guard's
    // scope.
    const CGlClientAttribGuard arrays(GL_CLIENT_VERTEX_ARRAY_BIT);
    glDrawElements(GetDrawMode(), GLsizei(indices.size()), GL_UNSIGNED_INT, BindForDrawing());
    return true;
}

size_t CRenderBuffer::GetRunIndexCount() const
{
    // 64 quads take 256 indices and 64 triangles take 192. A run therefore never cuts a primitive
    // in two.
    return c_nRunPrimitives * (m_ePrimitive == c_nQuads ? 4 : 3);
}

std::span<const uint32_t> CRenderBuffer::GetRun(size_t uiRun) const
{
    const std::span<const uint32_t> indices = GetIndices();
    const size_t uiFirst = uiRun * GetRunIndexCount();
    // uiRun must be below the number of runs, or the subtraction wraps round. With 480 triangle
    // indices, run 2 starts at 384 and holds the remaining 96.
    return indices.subspan(uiFirst, std::min(GetRunIndexCount(), indices.size() - uiFirst));
}

void CRenderBuffer::MeasureRuns()
{
    const std::span<const SDrawnVertex> vertices = GetVertices();
    // Rounds up so that a short last run counts: 480 triangle indices give (480 + 191) / 192 = 3
    // runs.
    const size_t nRuns = (GetIndices().size() + GetRunIndexCount() - 1) / GetRunIndexCount();
    m_vRunCentres.clear();
    for (size_t uiRun = 0; uiRun < nRuns; ++uiRun)
    {
        const std::span<const uint32_t> run = GetRun(uiRun);
        RylVector3 vecSum(0.0f, 0.0f, 0.0f);
        // The mean goes over indices, so a vertex shared by several primitives of the run weighs
        // once for each use.
        for (const uint32_t uiIndex : run)
            vecSum += vertices[uiIndex].m_vecAnchor + vertices[uiIndex].m_vecPosition;
        m_vRunCentres.push_back(vecSum / float(run.size()));
    }
}

bool CRenderBuffer::DrawNearestFirst(const RylVector3& vecEye, const RylVector3& vecViewDirection)
{
    // A single run leaves nothing to order, and the run length fits only triangles and quads, not
    // the pairs of lines.
    if (m_bLines || GetIndices().size() <= GetRunIndexCount())
        return Draw();

    // The centres do not depend on the view, so they are kept between draws; an empty list means
    // that they must be measured.
    if (m_vRunCentres.empty())
        MeasureRuns();
    m_vRunDepths.clear();
    // The depth is the signed distance along the view direction, not the distance from the eye:
    // with the eye at the origin looking along y, a centre at (3, 5, 0) has depth 5.
    for (uint32_t uiRun = 0; uiRun < m_vRunCentres.size(); ++uiRun)
        m_vRunDepths.emplace_back(Dot(m_vRunCentres[uiRun] - vecEye, vecViewDirection), uiRun);
    // Pairs compare by depth, then by run number, so runs of equal depth keep the buffer's order
    // and do not swap between frames.
    std::ranges::sort(m_vRunDepths);

    // One draw of the indices in the runs' order, which go again only when that changed: a draw for each run would
    // cost the thread that draws more than the renderer saves.
    const auto SameRun = [](const std::pair<float, uint32_t>& depth, uint32_t uiRun) { return depth.second == uiRun; };
    // Lists of different length also count as unequal, so an empty m_vRunOrder leads to a fill.
    // With depths 9, 2 and 5 for runs 0, 1 and 2, the new order is 1, 2, 0.
    if (!std::ranges::equal(m_vRunDepths, m_vRunOrder, SameRun))
    {
        m_vRunOrder.clear();
        m_vSortedIndices.clear();
        for (const auto& [fDepth, uiRun] : m_vRunDepths)
        {
            m_vRunOrder.push_back(uiRun);
            const std::span<const uint32_t> run = GetRun(uiRun);
            m_vSortedIndices.insert(m_vSortedIndices.end(), run.begin(), run.end());
        }
        m_bSortedUploadPending = true;
    }
    // Before the buffer is bound: a failed upload makes it draw from memory.
    if (m_bSortedUploadPending && SysApp().CanUseVertexBuffers())
    {
        m_cSortedIndexObject.Upload(GL_ELEMENT_ARRAY_BUFFER, std::as_bytes(std::span(m_vSortedIndices)));
        m_bSortedUploadPending = false;
    }

    const CGlClientAttribGuard arrays(GL_CLIENT_VERTEX_ARRAY_BIT);
    // Decided by what BindForDrawing returns, since its own upload may fail and send this draw to
    // memory too.
    const bool bBufferObjects = BindForDrawing() == nullptr;
    // Replaces the binding of the buffer's own index order; the vertices stay as BindForDrawing
    // bound them.
    if (bBufferObjects)
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_cSortedIndexObject.GetName());
    glDrawElements(GetDrawMode(), GLsizei(m_vSortedIndices.size()), GL_UNSIGNED_INT,
                   bBufferObjects ? nullptr : m_vSortedIndices.data());
    return true;
}

void CRenderBuffer::DrawAnchored(const RylMatrix3& matTurn) const
{
    const std::span<const uint32_t> indices = GetIndices();
    if (indices.empty())
        return;

    // OpenGL reads this list during glDrawElements, so it must live until that call has returned.
    std::vector<RylVector3> vPositions;
    vPositions.reserve(GetVertices().size());
    for (const SDrawnVertex& vertex : GetVertices())
        vPositions.push_back(vertex.m_vecPosition * matTurn + vertex.m_vecAnchor);

    const CGlClientAttribGuard arrays(GL_CLIENT_VERTEX_ARRAY_BIT);
    BindFixedFunctionArrays(GetVertices().data());
    // Replaces the position pointer just set by one to the moved positions, which are tightly
    // packed; normals and texture coordinates still come from the buffer's vertices.
    glVertexPointer(3, GL_FLOAT, sizeof(RylVector3), vPositions.data());
    glDrawElements(GetDrawMode(), GLsizei(indices.size()), GL_UNSIGNED_INT, indices.data());
}

void DisableVertexArrays()
{
    for (const GLenum eArray : {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY})
        glDisableClientState(eArray);
    // Generic vertex attributes belong to OpenGL from 2.0 on, so below that version the rest is
    // left out.
    if (!GLEW_VERSION_2_0)
        return;

    constexpr int c_nClientUnits = 8;
    // Counts down so that unit 0 is the active client unit at the end.
    for (int nUnit = c_nClientUnits - 1; nUnit >= 0; --nUnit)
    {
        glClientActiveTexture(GL_TEXTURE0 + nUnit);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    // Named on its own because the attribute table has no row for colour.
    glDisableVertexAttribArray(c_uiColorAttribute);
    for (const SAttribute& attribute : c_aAttributes)
        glDisableVertexAttribArray(attribute.m_uiLocation);
}
