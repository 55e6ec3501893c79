// Indexed geometry that is uploaded once and drawn many times. Where the application rules out buffer objects, the same
// calls draw it in immediate mode. RylImmediateModeBuffer supplies the vertices.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

enum class RylPrimitive
{
    Points = 0,
    LineStrip = 1,
    LineLoop = 2,
    Lines = 3,
    TriangleStrip = 4,
    TriangleFan = 5,
    Triangles = 6,
    QuadStrip = 7,
    Quads = 8
};

enum class RylIndexType
{
    UnsignedByte = 0,
    UnsignedShort = 1,
    UnsignedInt = 2
};

constexpr int c_nTextureLayers = 8;

// Where the attributes lie in an interleaved vertex, in bytes; -1 for what is absent.
struct SInterleavedLayout
{
    int m_nVertexSize = -1;
    int m_nPositionOffset = -1;
    int m_nColorOffset = -1;
    int m_nNormalOffset = -1;
    std::array<int, c_nTextureLayers> m_anTexCoordOffsets = {-1, -1, -1, -1, -1, -1, -1, -1};
    std::array<int, c_nTextureLayers> m_anTexCoordSizes = {};
};

// Collecting needs no OpenGL context. Finishing and drawing do, and so does dropping a finished buffer.
class RylGeometryBuffer
{
public:
    static constexpr int c_nAllIndices = -1;

    RylGeometryBuffer() = default;
    RylGeometryBuffer(const RylGeometryBuffer&) = delete;
    RylGeometryBuffer& operator=(const RylGeometryBuffer&) = delete;
    virtual ~RylGeometryBuffer();

    void Index(uint32_t uiIndex) { m_vIndices.push_back(uiIndex); }
    bool IsEmpty() const { return GetVertexCount() < 1 && GetIndexCount() < 1; }
    int GetIndexCount() const { return m_uiIndexBuffer ? m_nUploadedIndexCount : int(m_vIndices.size()); }
    virtual int GetVertexCount() const = 0;

    // Set by FinishVertices.
    const SInterleavedLayout& GetLayout() const { return m_sLayout; }

    virtual void FinishVertices() = 0;
    void FinishIndices(RylIndexType eType = RylIndexType::UnsignedInt);

    // A run of draws can leave the arrays bound between the first, which binds, and the last, which unbinds.
    // A shader program that is to receive the attributes is bound beforehand.
    void DrawIndexed(RylPrimitive ePrimitive, int nFirst = 0, int nCount = c_nAllIndices, bool bBind = true,
                     bool bUnbind = true) const;

    // Draws from the collected arrays; false when there is nothing to draw.
    bool DrawImmediate(RylPrimitive ePrimitive, int nFirst = 0, int nCount = c_nAllIndices) const;

protected:
    // Passes one collected vertex to OpenGL, between glBegin and glEnd.
    virtual void SendVertex(uint32_t uiIndex, bool bGenericAttributes) const = 0;

    void UploadVertices(const SInterleavedLayout& layout, std::span<const std::byte> vertices);
    bool HasUploadedVertices() const { return m_uiVertexBuffer != 0; }
    void ResetBuffers();

private:
    int ClampCount(int nFirst, int nCount) const;
    void DrawElements(RylPrimitive ePrimitive, int nFirst, int nCount) const;
    void BindVertexArrays() const;
    void UnbindVertexArrays() const;

    unsigned int m_uiVertexBuffer = 0;
    unsigned int m_uiIndexBuffer = 0;
    SInterleavedLayout m_sLayout;
    std::vector<uint32_t> m_vIndices;
    RylIndexType m_eIndexType = RylIndexType::UnsignedInt;
    int m_nUploadedIndexCount = 0;
};
