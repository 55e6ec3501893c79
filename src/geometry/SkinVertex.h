// The one vertex layout of all skinned geometry, and the side record that goes with each vertex.
#pragma once

#include "framework/math/RylVector4.h"

#include <array>
#include <cstddef>
#include <cstdint>

// Thirty-five floats that go to the vertex buffers as they stand. The numbers are each field's float slots.
struct SSkinVertex
{
    static constexpr std::size_t c_nSlots = 35;

    RylVector3 m_vecPosition;                   // 0-2
    float m_fDisplayOcclusion = 0.0f;           // 3, written by CSkin::ExportVertices
    RylVector2 m_vecBaseUv;                     // 4-5
    RylVector2 m_vecWindExtra;                  // 6-7
    RylVector3 m_vecTangent{1.0f, 0.0f, 0.0f};  // 8-10
    RylVector3 m_vecBinormal{0.0f, 1.0f, 0.0f}; // 11-13
    RylVector2 m_vecDetailUv;                   // 14-15
    RylVector2 m_vecBlendDetailUv;              // 16-17
    RylVector3 m_vecLodPosition;                // 18-20
    RylVector2 m_vecBlendUv;                    // 21-22
    float m_fBlendWeight = 0.0f;                // 23, below 1 at a blended corner
    RylVector4 m_vecWind;                       // 24-27
    RylVector3 m_vecAnchor;                     // 28-30, written by CSkin::ExportVertices
    float m_fWindExtra3 = 0.0f;                 // 31
    RylVector3 m_vecNormal{0.0f, 0.0f, 1.0f};   // 32-34

    // Resets the vertex to the defaults above, with 1 in slots 3, 23 and 31.
    void SetUnitDefaults()
    {
        *this = SSkinVertex();
        m_fDisplayOcclusion = m_fBlendWeight = m_fWindExtra3 = 1.0f;
    }

    std::array<float, c_nSlots> GetSlots() const;

    // Lexicographic over all slots: the key order under which identical vertices merge.
    static bool Less(const SSkinVertex& a, const SSkinVertex& b);
    bool operator<(const SSkinVertex& other) const { return Less(*this, other); }
    bool operator==(const SSkinVertex&) const = default;
};
static_assert(sizeof(SSkinVertex) == SSkinVertex::c_nSlots * sizeof(float));

// Of the four occlusion values, w is the factor that is shown: 1 is open, 0 fully occluded.
inline constexpr RylVector4 c_vecResetOcclusion{0.0f, 0.0f, 0.0f, 1.0f};

// What every vertex carries besides the data that is drawn. The bone is the skin's, one for all its vertices.
struct SSkinVertexExtra
{
    RylVector4 m_vecOcclusion{1.0f, 0.0f, 0.0f, 1.0f};
    RylVector2 m_vecUnwrappedUv; // the place in the lightmap

    bool operator==(const SSkinVertexExtra&) const = default;
};
static_assert(sizeof(SSkinVertexExtra) == 6 * sizeof(float));

// What the builders of branches, fronds and leaf meshes note of each vertex for what is built on it later; ray hits
// interpolate the first two. A leaf card has none, which spares nine floats on each of its corners.
struct SSkinVertexShape
{
    RylVector2 m_vecUnclampedDetailUv;
    RylVector4 m_vecRingU; // first and last base u and detail u of a ring
    RylVector3 m_vecGrowth;

    bool operator==(const SSkinVertexShape&) const = default;
};
static_assert(sizeof(SSkinVertexShape) == 9 * sizeof(float));
