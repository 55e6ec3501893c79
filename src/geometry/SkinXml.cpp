// A skin's element in a model document. Arrays are stored as the base64 form of their little-endian bytes.
#include "framework/xml/RylXMLInterface.h"
#include "geometry/Skin.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <ranges>
#include <utility>

// Arrays go to and from the document as raw memory, so the byte order of the machine has to be the
// stored one.
static_assert(std::endian::native == std::endian::little);

namespace
{
constexpr float c_fFullByte = 255.0f;

struct SIndexListNames
{
    const char* m_pszCount;
    const char* m_pszIndices;
};
constexpr SIndexListNames c_sPlainIndices{"m_uiNumIndices", "m_pIndices"};
constexpr SIndexListNames c_sBlendedIndices{"m_uiNumBlendedIndices", "m_pBlendedIndices"};

// One value for each record; the projection is a function or a pointer to a field.
template <std::ranges::sized_range TRecords, typename TProjection>
void WriteArray(RylXMLInterface& xml, const char* pszName, TRecords&& records, TProjection projection)
{
    using TValue = std::remove_cvref_t<std::invoke_result_t<TProjection, std::ranges::range_reference_t<TRecords>>>;
    // The values are first gathered into a packed vector, because a record interleaves its fields.
    // The projection's return type sets the stored width: a lambda that returns std::uint8_t
    // writes one byte for each record.
    std::vector<TValue> vValues(std::ranges::size(records));
    std::ranges::transform(records, vValues.begin(), projection);
    xml.WriteBinary(pszName, vValues.data(), std::span(vValues).size_bytes());
}

// Empty unless the child really holds that many values; a count alone never decides an allocation.
template <typename T>
std::vector<T> ReadArray(const RylXMLInterface& xml, const char* pszName, int nCount)
{
    // The sign is tested before the cast, since a negative count would turn into a huge one.
    // Dividing the size, rather than multiplying the count, cannot overflow: 6 indices need 24
    // bytes, and with 23 the quotient is 5, so the result is empty.
    if (nCount <= 0 || static_cast<std::size_t>(nCount) > xml.GetBinarySize(pszName) / sizeof(T))
        return {};
    std::vector<T> vValues(nCount);
    if (!xml.ReadBinary(pszName, vValues.data(), std::span(vValues).size_bytes()))
        return {};
    return vValues;
}

// The document holds x and z as whole units divided by 1000, so 2500 is stored as 2.5, while y and
// w go out unchanged.
RylVector4 StoredWind(const SSkinVertex& vertex)
{
    const RylVector4& vecWind = vertex.m_vecWind;
    const auto Thousandths = [](float f) { return static_cast<float>(TruncateToInt(f)) / 1000.0f; };
    return {Thousandths(vecWind.x), vecWind.y, Thousandths(vecWind.z), vecWind.w};
}

// Vertices are held relative to the skin's origin, so positions and level-of-detail positions both
// get it added back. The level-of-detail values are asked for by index, through the skin, because
// a skin may have dropped the records that hold them.
void WriteVertexArrays(RylXMLInterface& xml, const CSkin& skin, bool bWithDetail, bool bWithWindExtra, bool bBlended)
{
    const auto vertices = skin.Vertices();
    const auto extras = skin.Extras();
    const auto indices = std::views::iota(std::uint32_t{0}, skin.GetVertexCount());
    const RylVector3 vecOrigin = skin.GetOrigin();

    WriteArray(xml, "Positions", vertices, [&](const SSkinVertex& v) { return v.m_vecPosition + vecOrigin; });
    WriteArray(xml, "Normals", vertices, &SSkinVertex::m_vecNormal);
    WriteArray(xml, "Binormals", vertices, &SSkinVertex::m_vecBinormal);
    WriteArray(xml, "Tangents", vertices, &SSkinVertex::m_vecTangent);
    WriteArray(xml, "BaseTexCoords", vertices, &SSkinVertex::m_vecBaseUv);
    WriteArray(xml, "LodPositions", indices, [&](std::uint32_t i) { return skin.GetLodPosition(i) + vecOrigin; });
    WriteArray(xml, "AmbientOcclusion", extras, &SSkinVertexExtra::m_vecOcclusion);
    WriteArray(xml, "WindData", vertices, StoredWind);
    if (bWithDetail)
        WriteArray(xml, "DetailTexCoords", vertices, &SSkinVertex::m_vecDetailUv);
    if (bBlended)
    {
        // The weight travels as the third component, after the two blend coordinates.
        WriteArray(xml, "BlendTexCoords", vertices, [](const SSkinVertex& v) {
            return RylVector3(v.m_vecBlendUv.x, v.m_vecBlendUv.y, v.m_fBlendWeight);
        });
        WriteArray(xml, "BlendDetailTexCoords", indices, [&](std::uint32_t i) { return skin.GetBlendDetailUv(i); });
    }
    if (bWithWindExtra)
    {
        WriteArray(xml, "WindExtra", vertices, [](const SSkinVertex& v) {
            return RylVector3(v.m_vecWindExtra.x, v.m_vecWindExtra.y, v.m_fWindExtra3);
        });
    }
    WriteArray(xml, "UnwrappedUVs", extras, &SSkinVertexExtra::m_vecUnwrappedUv);
}

void WriteIndices(RylXMLInterface& xml, const SIndexListNames& names, std::span<const std::uint32_t> indices)
{
    // The count is written even when it is 0, and then without an array. AreIndicesSound accepts
    // that pair, as an empty array matches a count of 0.
    xml.WriteInt(names.m_pszCount, static_cast<int>(indices.size()));
    if (!indices.empty())
        xml.WriteBinary(names.m_pszIndices, indices.data(), indices.size_bytes());
}

// Triangles with a blended corner are drawn in a pass of their own, so they get a list of their own.
void WriteIndicesSplitByBlend(RylXMLInterface& xml, const CSkin& skin)
{
    // The range test comes first, so an index past the last vertex counts as not blended instead
    // of being looked up.
    const auto IsBlended = [&](std::uint32_t uiIndex) {
        return uiIndex < skin.GetVertexCount() && skin.Vertices()[uiIndex].m_fBlendWeight < 1.0f;
    };
    std::vector<std::uint32_t> vPlain;
    std::vector<std::uint32_t> vBlended;
    for (std::uint32_t i = 0; i < skin.GetTriangleCount(); ++i)
    {
        // One blended corner moves the whole triangle: weights 1, 1 and 0.4 put it in the blended
        // list. The three corners stay together and in order, which keeps the triangle's winding,
        // and their indices still refer to the one shared vertex array.
        const auto corners = skin.Indices().subspan(3 * i, 3);
        std::vector<std::uint32_t>& vList = std::ranges::any_of(corners, IsBlended) ? vBlended : vPlain;
        vList.insert(vList.end(), corners.begin(), corners.end());
    }
    if (!vPlain.empty())
        WriteIndices(xml, c_sPlainIndices, vPlain);
    if (!vBlended.empty())
        WriteIndices(xml, c_sBlendedIndices, vBlended);
}

// A list that is absent passes, as its count reads as 0 and matches the empty array. A negative
// count, or one that the stored bytes cannot fill, fails because the sizes differ. With 4 vertices
// the index 4 fails too. std::cmp_less compares by value, so a negative vertex count admits no
// index.
bool AreIndicesSound(const RylXMLInterface& xml, const SIndexListNames& names, int nVertices)
{
    const int nCount = xml.ReadInt(names.m_pszCount, 0);
    const auto vIndices = ReadArray<std::uint32_t>(xml, names.m_pszIndices, nCount);
    return std::ssize(vIndices) == nCount &&
           std::ranges::all_of(vIndices, [&](std::uint32_t uiIndex) { return std::cmp_less(uiIndex, nVertices); });
}

// Empty for an element that contradicts itself: its occlusion is not to be trusted either.
std::vector<RylVector4> ReadOcclusion(const RylXMLInterface& xml)
{
    const int nVertices = xml.ReadInt("m_uiNumVertices", 0);
    if (!AreIndicesSound(xml, c_sPlainIndices, nVertices) || !AreIndicesSound(xml, c_sBlendedIndices, nVertices))
        return {};

    auto vOcclusion = ReadArray<RylVector4>(xml, "AmbientOcclusion", nVertices);
    if (vOcclusion.empty())
    {
        // The byte form is the fallback when the full array is missing or too short. It restores
        // only w, the factor that is shown: 255 gives 1.0 and 127 about 0.498. The other three
        // components become 0, as in c_vecResetOcclusion.
        for (const std::uint8_t uiFactor : ReadArray<std::uint8_t>(xml, "CompressedAO", nVertices))
            vOcclusion.emplace_back(0.0f, 0.0f, 0.0f, uiFactor / c_fFullByte);
    }
    return vOcclusion;
}
} // namespace

void CSkin::Save(bool bFull, RylXMLInterface& xml, const std::string& strPrefix, int nMaterialId, bool bWithDetail,
                 bool bWithWindExtra, bool bBlended) const
{
    if (!bFull)
    {
        SaveCompressedAmbientOcclusion(xml, strPrefix);
        return;
    }

    const auto element = CXmlScope::Add(xml, strPrefix + "Skin");
    xml.WriteInt("Material", nMaterialId);
    xml.WriteFloat("AnchorX", m_vecAnchor.x);
    xml.WriteFloat("AnchorY", m_vecAnchor.y);
    xml.WriteFloat("AnchorZ", m_vecAnchor.z);
    xml.WriteInt("m_uiNumVertices", static_cast<int>(GetVertexCount()));
    // Without vertices the element keeps its count of 0 and has no vertex arrays.
    if (!m_vVertices.empty())
        WriteVertexArrays(xml, *this, bWithDetail, bWithWindExtra, bBlended);
    if (bBlended)
        WriteIndicesSplitByBlend(xml, *this);
    else
        WriteIndices(xml, c_sPlainIndices, m_vIndices);
}

void CSkin::SaveCompressedAmbientOcclusion(RylXMLInterface& xml, const std::string& strPrefix) const
{
    const auto element = CXmlScope::Add(xml, strPrefix + "Skin");
    xml.WriteInt("m_uiNumVertices", static_cast<int>(GetVertexCount()));
    if (!m_vVertices.empty())
    {
        WriteArray(xml, "CompressedAO", Extras(), [](const SSkinVertexExtra& extra) {
            // Clamping has to come before the cast, since converting a float outside the byte's
            // range is undefined. The cast drops the fraction: 0.5 becomes 127.5, is stored as 127
            // and reads back as about 0.498.
            return static_cast<std::uint8_t>(Clamp01(extra.m_vecOcclusion.w) * c_fFullByte);
        });
    }
}

// Takes only the occlusion from the document and parks it in m_pPendingOcclusion until
// ApplyStoredAmbientOcclusion copies it into the vertices. The fallback prefix counts only if it
// is not empty and the element under the main prefix is absent. If no element can be entered,
// earlier pending values stay; an element without usable occlusion discards them.
void CSkin::Load(RylXMLInterface& xml, const std::string& strPrefix, const std::string& strFallbackPrefix)
{
    const bool bFallBack = !strFallbackPrefix.empty() && !xml.HasChild(strPrefix + "Skin");
    if (const auto element = CXmlScope::Enter(xml, (bFallBack ? strFallbackPrefix : strPrefix) + "Skin"))
    {
        std::vector<RylVector4> vOcclusion = ReadOcclusion(xml);
        m_pPendingOcclusion.reset();
        if (!vOcclusion.empty())
            m_pPendingOcclusion = std::make_unique<std::vector<RylVector4>>(std::move(vOcclusion));
    }
}

void CSkin::ApplyStoredAmbientOcclusion(bool bResetWhenAbsent, bool bClearPending)
{
    // A skin that was never filled keeps its pending values for the compute that fills it.
    if (m_vVertices.capacity() == 0 || (!HasPendingAmbientOcclusion() && !bResetWhenAbsent))
        return;

    // Called for its effect on m_vExtras, which the size test and the loop below read directly.
    Extras();
    // Values are matched to vertices by position alone, so a list of another length cannot be used
    // in part: 100 pending values for 98 vertices reset all 98.
    const bool bFits = HasPendingAmbientOcclusion() && m_pPendingOcclusion->size() == m_vExtras.size();
    for (std::size_t i = 0; i < m_vExtras.size(); ++i)
        m_vExtras[i].m_vecOcclusion = bFits ? (*m_pPendingOcclusion)[i] : c_vecResetOcclusion;

    // With both flags false the pending values survive, so that a later call can apply them again.
    if (bResetWhenAbsent || bClearPending)
        m_pPendingOcclusion.reset();
}
