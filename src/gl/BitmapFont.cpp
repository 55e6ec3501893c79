/*
 * Parses a font file held in memory: a 16-byte header, 256 glyph records of 24 bytes, then one
 * coverage byte for each texel.
 */
#include "gl/BitmapFont.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

struct SFontHeader
{
    uint32_t m_uiMagic;
    uint32_t m_uiWidth;
    uint32_t m_uiHeight;
    uint32_t m_uiCellHeight;
};
static_assert(sizeof(SFontHeader) == 16);

constexpr uint32_t c_uiFontMagic = 6666;
constexpr uint32_t c_uiLargestSide = 16384;

} // namespace

std::optional<SBitmapFont> ParseBitmapFont(std::string_view bytes)
{
    SFontHeader header;
    SBitmapFont font;
    // The fixed part takes 16 + 256 * 24 = 6160 bytes, and the copies below rely on this test.
    if (bytes.size() < sizeof(header) + sizeof(font.m_aGlyphs))
        return std::nullopt;
    std::memcpy(&header, bytes.data(), sizeof(header));
    std::memcpy(font.m_aGlyphs.data(), bytes.data() + sizeof(header), sizeof(font.m_aGlyphs));
    bytes.remove_prefix(sizeof(header) + sizeof(font.m_aGlyphs));

    const auto [uiSmallest, uiLargest] = std::minmax({header.m_uiWidth, header.m_uiHeight, header.m_uiCellHeight});
    const size_t uiTexels = size_t(header.m_uiWidth) * header.m_uiHeight;
    // A zero in any of the three sizes rejects the file, and so does an image larger than the
    // bytes that remain. Bytes after the image are ignored.
    if (header.m_uiMagic != c_uiFontMagic || uiSmallest == 0 || uiLargest > c_uiLargestSide || uiTexels > bytes.size())
        return std::nullopt;
    // A single infinite or NaN advance rejects the whole font.
    if (!std::ranges::all_of(font.m_aGlyphs, [](const SFontGlyph& glyph) { return std::isfinite(glyph.m_fAdvance); }))
        return std::nullopt;

    font.m_nWidth = int(header.m_uiWidth);
    font.m_nHeight = int(header.m_uiHeight);
    font.m_fCellHeight = float(header.m_uiCellHeight);
    font.m_vCoverage.assign(bytes.data(), bytes.data() + uiTexels);
    return font;
}
