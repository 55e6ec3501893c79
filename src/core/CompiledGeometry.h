// The geometry of a compiled model: render states, levels of detail with their draw calls, and billboards.
// Everything is owned and in the machine's byte order. Strings are indices for CCore::GetString.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Quercoria
{

constexpr int32_t c_nNoString = -1;

enum class EVertexFormat : uint8_t
{
    Float = 0,
    Half = 1,
    Byte = 2,
    None = 255
};

// Bytes per component; 0 for a format that is not known.
size_t GetComponentSize(EVertexFormat eFormat);

using ComponentMarkers = std::array<uint8_t, 4>;
constexpr uint8_t c_uiAbsent = 255;
constexpr ComponentMarkers c_auiAllAbsent = {c_uiAbsent, c_uiAbsent, c_uiAbsent, c_uiAbsent};

// One run of components in a packed vertex. The properties follow one another without gaps.
struct SVertexProperty
{
    uint8_t m_uiReserved = 0;
    EVertexFormat m_eFormat = EVertexFormat::None;
    ComponentMarkers m_auiMarkers = c_auiAllAbsent;
    std::array<uint8_t, 8> m_auiReserved = {c_uiAbsent, c_uiAbsent, c_uiAbsent, c_uiAbsent};

    size_t GetComponentCount() const;
    bool operator==(const SVertexProperty&) const = default;
};
static_assert(sizeof(SVertexProperty) == 14);

// Where the components of one attribute lie in a packed vertex.
struct SVertexAttribute
{
    EVertexFormat m_eFormat = EVertexFormat::None;
    ComponentMarkers m_auiMarkers = c_auiAllAbsent;
    std::array<uint8_t, 4> m_auiReserved = c_auiAllAbsent;
    std::array<uint8_t, 4> m_auiOffsets = {};

    size_t GetComponentCount() const;
    bool operator==(const SVertexAttribute&) const = default;
};
static_assert(sizeof(SVertexAttribute) == 13);

struct SVertexLayout
{
    std::array<SVertexProperty, 16> m_aProperties;
    std::array<SVertexAttribute, 19> m_aAttributes;
    uint8_t m_uiVertexSize = 0;

    // Whether every property and attribute lies inside the vertex.
    bool IsValid() const;
    bool operator==(const SVertexLayout&) const = default;
};
static_assert(sizeof(SVertexLayout) == 472);

// The renderer's settings, which the modeller does not interpret: 32-bit words, some of which hold four flag bytes.
struct SRenderSettings
{
    SRenderSettings();

    static bool HoldsFlagBytes(size_t uiWord);

    std::array<uint32_t, 40> m_auiWords = {};
    std::array<uint8_t, 5> m_auiTrailingFlags = {};

    bool operator==(const SRenderSettings&) const = default;
};

struct SRenderState
{
    SRenderState() { m_anStrings.fill(c_nNoString); }

    std::array<int32_t, 10> m_anStrings; // Eight from the start of the record and two from its end.
    SRenderSettings m_sSettings;
    SVertexLayout m_sLayout;

    bool operator==(const SRenderState&) const = default;
};

struct SRenderStateSet
{
    bool m_bPresent = false;
    std::vector<SRenderState> m_vStates;
    SRenderState m_sDefault;

    bool operator==(const SRenderStateSet&) const = default;
};

struct SDrawCall
{
    size_t m_uiRenderState = 0; // An index into the first set.
    SVertexLayout m_sLayout;    // That render state's.
    size_t m_uiVertexCount = 0;
    std::vector<uint8_t> m_vVertexData;
    std::vector<uint32_t> m_vIndices;

    bool operator==(const SDrawCall&) const = default;
};

struct SLodSideRecord
{
    std::array<int32_t, 2> m_anValues = {};
    std::array<float, 7> m_afDistances = {};
    std::array<float, 2> m_afScalars = {};
    std::array<uint8_t, 4> m_auiBytes = {};

    bool operator==(const SLodSideRecord&) const = default;
};
static_assert(sizeof(SLodSideRecord) == 48);

struct SLod
{
    std::vector<SDrawCall> m_vDrawCalls;
    std::vector<SLodSideRecord> m_vSideRecords;

    bool operator==(const SLod&) const = default;
};

// One view of the model, as a rectangle of the billboard texture.
struct SBillboardImage
{
    float m_fU = 0.0f;
    float m_fV = 0.0f;
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;
    bool m_bRotated = false; // Stored turned by a quarter.

    bool operator==(const SBillboardImage&) const = default;
};

struct SBillboards
{
    float m_fWidth = -1.0f;
    float m_fTop = -1.0f;
    float m_fBottom = -1.0f;
    std::vector<SBillboardImage> m_vImages;
    std::vector<std::array<float, 2>> m_vPairs;
    std::vector<uint16_t> m_vIndices;
    bool m_bHasPoints = false;
    std::array<int32_t, 8> m_anValues = {};
    std::array<float, 12> m_afPoints = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

    bool operator==(const SBillboards&) const = default;
};

struct SGeometry
{
    int32_t m_nRenderStateString = c_nNoString;
    std::array<SRenderStateSet, 3> m_aRenderStateSets;
    std::vector<SLod> m_vLods;
    SBillboards m_sBillboards;

    bool operator==(const SGeometry&) const = default;
};

// These touch only the components that are present. They fail for an attribute without components or of an unknown
// format, and for an attribute or vertex that does not exist.
bool ReadVertexAttribute(const SDrawCall& call, size_t uiAttribute, size_t uiVertex, std::array<float, 4>& afValues);
bool ReadVertexAttributeHalf(const SDrawCall& call, size_t uiAttribute, size_t uiVertex,
                             std::array<uint16_t, 4>& auiHalves);
// Also fails unless the attribute is stored as floats.
bool WriteVertexAttributeFloat(SDrawCall& call, size_t uiAttribute, size_t uiVertex,
                               const std::array<float, 4>& afValues);

void ScaleLodGeometry(SLod& lod, float fScale);

} // namespace Quercoria
