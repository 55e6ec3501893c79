// Skinned geometry as the shaders receive it: any number of skins appended into one list.
// Only drawing needs an OpenGL context: the data goes to the graphics card when it is first drawn.
#pragma once

#include "framework/math/RylBoundingBox.h"
#include "framework/math/RylVector3.h"
#include "geometry/SkinVertex.h"

#include <cstdint>
#include <span>
#include <utility>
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
    // The indices in the order of the last DrawNearestFirst since the buffer changed, or the buffer's own order.
    std::span<const uint32_t> GetDrawnIndices() const
    {
        return m_vSortedIndices.empty() ? GetIndices() : std::span<const uint32_t>(m_vSortedIndices);
    }

    // Uploads what has changed. False, with nothing done, when the buffer is empty.
    bool Draw();
    // Draws as Draw does, for surfaces that the depth test alone sorts out, with no blending: the primitives go in runs
    // of c_nRunPrimitives, the runs whose centres lie nearest along the view first, each in the buffer's order. The
    // depth test then refuses most of what lies behind before it is shaded. The picture changes only where two
    // surfaces lie at the very same depth, where the one drawn first shows.
    bool DrawNearestFirst(const RylVector3& vecEye, const RylVector3& vecViewDirection);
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

    // Small enough for the order to follow the view, large enough that a run costs far more to draw than to sort.
    static constexpr size_t c_nRunPrimitives = 64;

    void UploadIfEnabled();
    unsigned int GetDrawMode() const;
    // Binds the buffer for drawing; the indices that the draws start from, in their buffer object or in memory.
    const uint32_t* BindForDrawing();
    // DrawNearestFirst's runs: the indices of a whole one, and those of run uiRun (the last may be shorter).
    size_t GetRunIndexCount() const;
    std::span<const uint32_t> GetRun(size_t uiRun) const;
    void MeasureRuns();
    // After a change of the indices: DrawNearestFirst measures and sorts again.
    void ForgetRuns();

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

    // For DrawNearestFirst: the centre of each run of primitives, measured at its first draw after ForgetRuns, each
    // run's depth along the view, and the runs' order and indices of its last draw.
    std::vector<RylVector3> m_vRunCentres;
    std::vector<std::pair<float, uint32_t>> m_vRunDepths;
    std::vector<uint32_t> m_vRunOrder;
    std::vector<uint32_t> m_vSortedIndices;
    CBufferObject m_cSortedIndexObject;
    bool m_bSortedUploadPending = false;
};

// Deletes the buffer objects of released buffers, which wait for a current context.
void DeleteReleasedBufferObjects();

// Switches off every vertex array that the model's drawing can leave on.
void DisableVertexArrays();
