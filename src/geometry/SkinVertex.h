// The vertex of all skinned geometry, the side records that go with each vertex, and the vertex that is drawn.
#pragma once

#include "framework/math/RylVector4.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The vertex of the compute: what the builders write, a document saves, ray tests read and later edits change. The
// numbers are each field's float slots.
struct SSkinVertex
{
    static constexpr std::size_t c_nSlots = 26;

    RylVector3 m_vecPosition;                   // 0-2
    RylVector2 m_vecBaseUv;                     // 3-4
    RylVector2 m_vecWindExtra;                  // 5-6
    RylVector3 m_vecTangent{1.0f, 0.0f, 0.0f};  // 7-9
    RylVector3 m_vecBinormal{0.0f, 1.0f, 0.0f}; // 10-12
    RylVector2 m_vecDetailUv;                   // 13-14
    RylVector2 m_vecBlendUv;                    // 15-16
    float m_fBlendWeight = 0.0f;                // 17, below 1 at a blended corner
    RylVector4 m_vecWind;                       // 18-21
    float m_fWindExtra3 = 0.0f;                 // 22
    RylVector3 m_vecNormal{0.0f, 0.0f, 1.0f};   // 23-25

    // Resets the vertex to the defaults above, with 1 in slots 17 and 22.
    void SetUnitDefaults()
    {
        *this = SSkinVertex();
        m_fBlendWeight = m_fWindExtra3 = 1.0f;
    }

    std::array<float, c_nSlots> GetSlots() const;

    // Lexicographic over all slots: the key order under which identical vertices merge.
    static bool Less(const SSkinVertex& a, const SSkinVertex& b);
    bool operator<(const SSkinVertex& other) const { return Less(*this, other); }
    bool operator==(const SSkinVertex&) const = default;
};
static_assert(sizeof(SSkinVertex) == SSkinVertex::c_nSlots * sizeof(float));

// Thirty-five floats that go to the vertex buffers as they stand: a skin vertex with the skin's anchor and the
// occlusion that is shown, which only drawing needs, made as the batches gather the skins (CSkin::ExportVertices).
struct SDrawnVertex
{
    static constexpr std::size_t c_nSlots = 35;

    RylVector3 m_vecPosition;      // 0-2
    float m_fDisplayOcclusion;     // 3
    RylVector2 m_vecBaseUv;        // 4-5
    RylVector2 m_vecWindExtra;     // 6-7
    RylVector3 m_vecTangent;       // 8-10
    RylVector3 m_vecBinormal;      // 11-13
    RylVector2 m_vecDetailUv;      // 14-15
    RylVector2 m_vecBlendDetailUv; // 16-17
    RylVector3 m_vecLodPosition;   // 18-20
    RylVector2 m_vecBlendUv;       // 21-22
    float m_fBlendWeight;          // 23
    RylVector4 m_vecWind;          // 24-27
    RylVector3 m_vecAnchor;        // 28-30
    float m_fWindExtra3;           // 31
    RylVector3 m_vecNormal;        // 32-34

    bool operator==(const SDrawnVertex&) const = default;
};
static_assert(sizeof(SDrawnVertex) == SDrawnVertex::c_nSlots * sizeof(float));

// Where a vertex goes at the next level of detail, and the parent's detail coordinates that a welded corner blends
// with. Most skins need neither: with one level of detail a vertex stays where it is, and a branch that is not welded
// blends nothing, so a skin drops these once they say no more than that (CSkin::DropPlainLodBlends).
struct SSkinVertexLodBlend
{
    RylVector3 m_vecLodPosition;
    RylVector2 m_vecBlendDetailUv;

    bool operator==(const SSkinVertexLodBlend&) const = default;
};
static_assert(sizeof(SSkinVertexLodBlend) == 5 * sizeof(float));

// Of the four occlusion values, w is the factor that is shown: 1 is open, 0 fully occluded.
inline constexpr RylVector4 c_vecResetOcclusion{0.0f, 0.0f, 0.0f, 1.0f};

// What every vertex carries besides the data that is drawn. The bone is the skin's, one for all its vertices.
// Made by default, as for the vertices that a growing skin adds, its occlusion is (1, 0, 0, 1). That is not the plain
// record (c_sPlainExtra), which a skin drops and reads back: its occlusion is the reset one, (0, 0, 0, 1).
struct SSkinVertexExtra
{
    RylVector4 m_vecOcclusion{1.0f, 0.0f, 0.0f, 1.0f};
    RylVector2 m_vecUnwrappedUv; // the place in the lightmap

    bool operator==(const SSkinVertexExtra&) const = default;
};
static_assert(sizeof(SSkinVertexExtra) == 6 * sizeof(float));

// The side record of a vertex that is open, with no occlusion computed, and not yet in a lightmap. It is not the record
// made by default (see SSkinVertexExtra).
inline constexpr SSkinVertexExtra c_sPlainExtra{c_vecResetOcclusion, {}};

// What the builders of branches, fronds and leaf meshes note of each vertex for what is built on it later; ray hits
// interpolate both, as an SSkinShapeSample. A leaf card has none, which spares three slots on each of its corners. The
// ring's range of texture u is the same for every vertex of a ring, so the skin keeps each range once (CSkin::AddRingU)
// and the vertex its place in that list.
struct SSkinVertexShape
{
    static constexpr std::uint32_t c_uiNoRingU = UINT32_MAX; // a range of zeros

    RylVector2 m_vecUnclampedDetailUv;
    std::uint32_t m_uiRingU = c_uiNoRingU;

    bool operator==(const SSkinVertexShape&) const = default;
};
static_assert(sizeof(SSkinVertexShape) == 3 * sizeof(float));

// A shape record with its ring's range in full, as a ray hit interpolates it and an export writes it.
struct SSkinShapeSample
{
    RylVector2 m_vecUnclampedDetailUv;
    RylVector4 m_vecRingU; // first and last base u and detail u of a ring

    bool operator==(const SSkinShapeSample&) const = default;
};
