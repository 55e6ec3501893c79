// A bitmap font file: one coverage image, and a rectangle of it for each of 256 character codes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// As the file stores it. The edges are texel rows and columns.
struct SFontGlyph
{
    uint32_t m_uiTop = 0;
    uint32_t m_uiLeft = 0;
    uint32_t m_uiBottom = 0;
    uint32_t m_uiRight = 0;
    uint32_t m_uiPresent = 0;
    float m_fAdvance = 0.0f; // A fraction of the cell height.
};
static_assert(sizeof(SFontGlyph) == 24);

struct SBitmapFont
{
    int m_nWidth = 0;
    int m_nHeight = 0;
    float m_fCellHeight = 0.0f;
    std::array<SFontGlyph, 256> m_aGlyphs;
    std::vector<uint8_t> m_vCoverage;
};

// Nothing for a damaged file.
std::optional<SBitmapFont> ParseBitmapFont(std::string_view bytes);
