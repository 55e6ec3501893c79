// The one vertex layout of all skinned geometry, and the side record that goes with each vertex.
#pragma once

#include "framework/math/RylVector3.h"

#include <array>
#include <cstddef>
#include <cstdint>

struct STexCoord
{
    float u = 0.0f;
    float v = 0.0f;

    bool operator==(const STexCoord&) const = default;
};

// Thirty-five floats that go to the vertex buffers as they stand. The numbers are each field's float slots.
struct SSkinVertex
{
    static constexpr std::size_t c_nSlots = 35;

    RylVector3 m_vecPosition{0.0f, 0.0f, 0.0f};    // 0-2
    float m_fDisplayOcclusion = 0.0f;              // 3, written by CSkin::ExportVertices
    STexCoord m_sBaseUv;                           // 4-5
    std::array<float, 2> m_afWindExtra{};          // 6-7
    RylVector3 m_vecTangent{1.0f, 0.0f, 0.0f};     // 8-10
    RylVector3 m_vecBinormal{0.0f, 1.0f, 0.0f};    // 11-13
    STexCoord m_sDetailUv;                         // 14-15
    STexCoord m_sBlendDetailUv;                    // 16-17
    RylVector3 m_vecLodPosition{0.0f, 0.0f, 0.0f}; // 18-20
    STexCoord m_sBlendUv;                          // 21-22
    float m_fBlendWeight = 0.0f;                   // 23, below 1 at a blended corner
    std::array<float, 4> m_afWind{};               // 24-27
    RylVector3 m_vecAnchor{0.0f, 0.0f, 0.0f};      // 28-30, written by CSkin::ExportVertices
    float m_fWindExtra3 = 0.0f;                    // 31
    RylVector3 m_vecNormal{0.0f, 0.0f, 1.0f};      // 32-34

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
    bool operator==(const SSkinVertex& other) const { return GetSlots() == other.GetSlots(); }
};
static_assert(sizeof(SSkinVertex) == SSkinVertex::c_nSlots * sizeof(float));

// Three values of the occlusion pass, then the factor that is shown: 1 is open, 0 fully occluded.
using SAmbientOcclusion = std::array<float, 4>;
inline constexpr std::size_t c_nOcclusionFactor = 3;
inline constexpr SAmbientOcclusion c_afResetOcclusion{0.0f, 0.0f, 0.0f, 1.0f};

// What a vertex carries besides the data that is drawn. Ray hits interpolate slots 0-1 and 7-10.
struct SSkinVertexExtra
{
    STexCoord m_sUnclampedDetailUv;                          // 0-1
    SAmbientOcclusion m_afOcclusion{1.0f, 0.0f, 0.0f, 1.0f}; // 2-5
    std::int32_t m_nBoneId = 0;                              // 6
    std::array<float, 4> m_afRingU{};                        // 7-10, first and last base u and detail u of a ring
    RylVector3 m_vecGrowth{0.0f, 0.0f, 0.0f};                // 11-13
    STexCoord m_sUnwrappedUv;                                // 14-15, the place in the lightmap
};
static_assert(sizeof(SSkinVertexExtra) == 16 * sizeof(float));
