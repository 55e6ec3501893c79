// Skinned geometry as the shaders receive it: any number of skins appended into one list.
// Only drawing needs an OpenGL context: the data goes to the graphics card when it is first drawn.
#pragma once

#include "framework/math/RylBoundingBox.h"
#include "geometry/SkinVertex.h"

#include <cstdint>
#include <span>
#include <vector>

class CSkin;
struct RylMatrix3;

class CRenderBuffer
{
public:
    // The values of GL_TRIANGLES and GL_QUADS.
    static constexpr int32_t c_nTriangles = 4;
    static constexpr int32_t c_nQuads = 7;

    static int32_t GetPrimitiveOf(const CSkin& skin);

    // Empties the buffer and keeps its memory.
    void Clear();

    // The skins of one buffer must all have the same primitive. bUnwrappedUvs puts the lightmap coordinates in place of
    // the detail coordinates.
    void AppendSkin(CSkin& skin, bool bUnwrappedUvs);
    void AppendSkins(std::span<CSkin* const> skins, bool bUnwrappedUvs);
    // Takes the skin's box and face count without its geometry.
    void AddSkinBounds(const CSkin& skin);
    // For a model that nothing draws: counts the skins as AppendSkins would, but keeps neither their geometry nor
    // a copy.
    void CountSkins(std::span<CSkin* const> skins);

    // Vertices and indices counted, kept or not.
    size_t GetVertexCount() const { return m_uiVertexCount + m_uiUncopiedVertexCount; }
    uint32_t GetIndexCount() const { return static_cast<uint32_t>(m_uiIndexCount + m_uiUncopiedIndexCount); }
    int32_t GetPrimitiveCount() const;
    int32_t GetPrimitive() const { return m_ePrimitive; }
    const RylBoundingBox& GetExtents() const { return m_boxExtents; }
    std::span<const uint32_t> GetIndices() const { return {m_vIndices.data(), m_uiIndexCount}; }
    std::span<const SDrawnVertex> GetVertices() const { return {m_vVertices.data(), m_uiVertexCount}; }

    // Uploads what has changed. False, with nothing done, when the buffer is empty.
    bool Draw();
    // For geometry stored about its anchor, without a shader program: turns each vertex and moves it to its anchor.
    void DrawAnchored(const RylMatrix3& matTurn) const;

    int32_t m_nVertexTotal = 0; // what the builder reports to the statistics
    int32_t m_nTriangleTotal = 0;
    bool m_bLines = false; // the indices are pairs, whatever the primitive

private:
    // Owns the name of an OpenGL buffer object.
    class CBufferObject
    {
    public:
        CBufferObject() = default;
        CBufferObject(CBufferObject&& other) noexcept;
        CBufferObject& operator=(CBufferObject&& other) noexcept;
        ~CBufferObject() { Release(); }

        void Upload(unsigned int eTarget, std::span<const std::byte> data);
        void Release();
        unsigned int GetName() const { return m_uiName; }

    private:
        unsigned int m_uiName = 0;
    };

    void UploadIfEnabled();
    unsigned int GetDrawMode() const;

    // Neither list shrinks, so that a refill neither constructs nor clears what it is about to write.
    std::vector<uint32_t> m_vIndices;
    std::vector<SDrawnVertex> m_vVertices;
    size_t m_uiIndexCount = 0;
    size_t m_uiVertexCount = 0;
    size_t m_uiUncopiedIndexCount = 0; // of CountSkins
    size_t m_uiUncopiedVertexCount = 0;
    CBufferObject m_cIndexBufferObject;
    CBufferObject m_cVertexBufferObject;
    RylBoundingBox m_boxExtents;
    int32_t m_nPrimitiveCountOverride = 0; // the faces of the skins that gave only their bounds
    int32_t m_ePrimitive = c_nTriangles;
    bool m_bUploadPending = false;
};

// Deletes the buffer objects of released buffers, which wait for a current context.
void DeleteReleasedBufferObjects();

// Switches off every vertex array that the model's drawing can leave on.
void DisableVertexArrays();
