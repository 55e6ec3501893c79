/*
 * Reads, writes and scales vertex attributes inside packed vertex bytes, and checks and fills in
 * the records that describe them. Attribute access goes through VisitComponents, which finds the
 * bytes of each component from the draw call's layout and leaves the conversion to its visitor. It
 * does not compare offsets with the vertex size or the buffer, so the layout should have passed
 * IsValid and the data must hold m_uiVertexCount whole vertices.
 */
#include "core/CompiledGeometry.h"

#include "core/HalfFloat.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace Quercoria
{
namespace
{

// The attributes whose first three components are lengths.
constexpr size_t c_auiScaledAttributes[] = {0, 3, 5, 7, 11};

// Copies through memcpy because components may lie at offsets that are not aligned for T.
template <class T>
T Load(const uint8_t* pBytes)
{
    T value;
    std::memcpy(&value, pBytes, sizeof(T));
    return value;
}

template <class T>
void Store(uint8_t* pBytes, T value)
{
    std::memcpy(pBytes, &value, sizeof(T));
}

float DecodeComponent(const uint8_t* pBytes, EVertexFormat eFormat)
{
    if (eFormat == EVertexFormat::Float)
        return Load<float>(pBytes);
    if (eFormat == EVertexFormat::Half)
        return HalfToFloat(Load<uint16_t>(pBytes));
    // Maps a byte to roughly -1 to 1: 0 gives about -1.004, 128 gives exactly 0 and 255 gives
    // about 0.996. Unknown formats do not get here, since VisitComponents turns them away.
    return ((float(*pBytes) - 0.5f) / 255.0f - 0.5f) * 2.0f;
}

// Calls visit(component, bytes, format) for each component; false when the attribute cannot be read.
template <class TDrawCall, class TVisitor>
bool VisitComponents(TDrawCall& call, size_t uiAttribute, size_t uiVertex, TVisitor visit)
{
    if (uiAttribute >= call.m_sLayout.m_aAttributes.size() || uiVertex >= call.m_uiVertexCount)
        return false;

    const SVertexAttribute& attribute = call.m_sLayout.m_aAttributes[uiAttribute];
    const size_t uiComponents = attribute.GetComponentCount();
    if (uiComponents == 0 || GetComponentSize(attribute.m_eFormat) == 0)
        return false;

    auto* pVertex = call.m_vVertexData.data() + uiVertex * call.m_sLayout.m_uiVertexSize;
    for (size_t i = 0; i < uiComponents; ++i)
        visit(i, pVertex + attribute.m_auiOffsets[i], attribute.m_eFormat);
    return true;
}

void ScaleAttribute(SDrawCall& call, size_t uiAttribute, float fScale)
{
    const auto scale = [=](size_t uiComponent, uint8_t* pBytes, EVertexFormat eFormat) {
        // A fourth component is not a length and stays as it is, as do attributes stored as bytes.
        if (uiComponent >= 3 || eFormat == EVertexFormat::Byte)
            return;
        const float fValue = DecodeComponent(pBytes, eFormat) * fScale;
        if (eFormat == EVertexFormat::Float)
            Store(pBytes, fValue);
        else
            Store(pBytes, FloatToHalf(fValue));
    };

    // The failure of VisitComponents ends the loop: after the last vertex, or at once when the
    // attribute is absent.
    for (size_t uiVertex = 0; VisitComponents(call, uiAttribute, uiVertex, scale);)
        ++uiVertex;
}

// The settings start at byte 64 of a stored render state.
constexpr size_t SettingsWordAt(size_t uiRecordOffset)
{
    // Offset 68 is word (68 - 64) / 4 = 1. Offsets below 64 would wrap around.
    return (uiRecordOffset - 64) / 4;
}

} // namespace

size_t GetComponentSize(EVertexFormat eFormat)
{
    constexpr size_t c_auiSizes[] = {4, 2, 1};
    // None is 255 and falls outside the table, so it has size 0 like any unknown value.
    return size_t(eFormat) < std::size(c_auiSizes) ? c_auiSizes[size_t(eFormat)] : 0;
}

size_t SVertexProperty::GetComponentCount() const
{
    // Counts present markers wherever they stand, whereas an attribute's count stops at the first
    // gap: {0, 255, 2, 255} is 2 for a property but 1 for an attribute.
    return m_auiMarkers.size() - size_t(std::ranges::count(m_auiMarkers, c_uiAbsent));
}

size_t SVertexAttribute::GetComponentCount() const
{
    return size_t(std::ranges::find(m_auiMarkers, c_uiAbsent) - m_auiMarkers.begin());
}

bool SVertexLayout::IsValid() const
{
    size_t uiPackedSize = 0;
    for (const SVertexProperty& property : m_aProperties)
    {
        if (property.GetComponentCount() > 0 && GetComponentSize(property.m_eFormat) == 0)
            return false;
        // Properties are packed without gaps, so their sizes simply add up: three floats and two
        // halves need 12 + 4 = 16 bytes.
        uiPackedSize += property.GetComponentCount() * GetComponentSize(property.m_eFormat);
    }

    for (const SVertexAttribute& attribute : m_aAttributes)
    {
        const size_t uiSize = GetComponentSize(attribute.m_eFormat);
        // An attribute of unknown format is passed over, because VisitComponents refuses to read
        // it anyway.
        for (size_t i = 0; uiSize > 0 && i < attribute.GetComponentCount(); ++i)
            if (attribute.m_auiOffsets[i] + uiSize > m_uiVertexSize)
                return false;
    }
    return uiPackedSize <= m_uiVertexSize;
}

SRenderSettings::SRenderSettings()
{
    constexpr std::pair<size_t, float> c_aDefaults[] = {
        {68, 1.0f},  {72, 1.0f},   {76, 1.0f},  {92, 1.0f},  {96, 1.0f},  {100, 1.0f},
        {104, 1.0f}, {120, 30.0f}, {124, 1.0f}, {128, 1.0f}, {132, 1.0f}, {140, 1.0f},
        {144, 1.0f}, {152, 0.2f},  {156, 0.5f}, {164, 1.0f}, {212, 1.4f}};

    for (const auto& [uiOffset, fValue] : c_aDefaults)
        m_auiWords[SettingsWordAt(uiOffset)] = std::bit_cast<uint32_t>(fValue);
    // Built from bytes, so that the 1 is the first byte in memory whatever the machine's byte
    // order.
    m_auiWords[SettingsWordAt(172)] = std::bit_cast<uint32_t>(std::array<uint8_t, 4>{1, 0, 0, 0});
}

// Takes an index into m_auiWords, not a record offset: offset 88 is word 6. Such a word is four
// separate bytes, so reversing it as one number would shuffle the flags.
bool SRenderSettings::HoldsFlagBytes(size_t uiWord)
{
    constexpr size_t c_auiOffsets[] = {88, 108, 172, 180, 188, 192, 196, 208};
    return std::ranges::any_of(c_auiOffsets, [=](size_t uiOffset) { return SettingsWordAt(uiOffset) == uiWord; });
}

bool ReadVertexAttribute(const SDrawCall& call, size_t uiAttribute, size_t uiVertex, std::array<float, 4>& afValues)
{
    return VisitComponents(call, uiAttribute, uiVertex, [&](size_t i, const uint8_t* pBytes, EVertexFormat eFormat) {
        afValues[i] = DecodeComponent(pBytes, eFormat);
    });
}

bool ReadVertexAttributeHalf(const SDrawCall& call, size_t uiAttribute, size_t uiVertex,
                             std::array<uint16_t, 4>& auiHalves)
{
    return VisitComponents(call, uiAttribute, uiVertex, [&](size_t i, const uint8_t* pBytes, EVertexFormat eFormat) {
        // Stored halves are passed on bit for bit, without a detour through float.
        auiHalves[i] =
            eFormat == EVertexFormat::Half ? Load<uint16_t>(pBytes) : FloatToHalf(DecodeComponent(pBytes, eFormat));
    });
}

bool WriteVertexAttributeFloat(SDrawCall& call, size_t uiAttribute, size_t uiVertex,
                               const std::array<float, 4>& afValues)
{
    const auto& aAttributes = call.m_sLayout.m_aAttributes;
    // Storing a float into a half or byte component would overwrite the bytes after it, so other
    // formats are refused before anything is written.
    if (uiAttribute >= aAttributes.size() || aAttributes[uiAttribute].m_eFormat != EVertexFormat::Float)
        return false;
    return VisitComponents(call, uiAttribute, uiVertex,
                           [&](size_t i, uint8_t* pBytes, EVertexFormat) { Store(pBytes, afValues[i]); });
}

// Works in place and accumulates: scaling by 2 and then by 3 scales by 6. In the side records only
// the distances change.
void ScaleLodGeometry(SLod& lod, float fScale)
{
    for (SDrawCall& call : lod.m_vDrawCalls)
        for (const size_t uiAttribute : c_auiScaledAttributes)
            ScaleAttribute(call, uiAttribute, fScale);

    for (SLodSideRecord& record : lod.m_vSideRecords)
        for (float& fDistance : record.m_afDistances)
            fDistance *= fScale;
}

} // namespace Quercoria
