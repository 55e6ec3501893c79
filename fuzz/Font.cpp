// Bitmap font files. Mutations follow the header and the table of glyphs.
#include "BinaryMutator.h"
#include "gl/BitmapFont.h"

#include <string_view>

namespace
{

SBinaryLayout DescribeFont(std::span<const uint8_t> bytes)
{
    constexpr size_t c_uiHeaderSize = 16;
    constexpr size_t c_uiGlyphs = 256;
    const size_t uiSize = bytes.size();
    SBinaryLayout layout;
    layout.Add(uiSize, 0, 4, EFieldKind::Type, {6666});
    // Takes offsets 4, 8 and 12.
    for (size_t uiOffset = 4; uiOffset < c_uiHeaderSize; uiOffset += 4)
        layout.Add(uiSize, uiOffset, 4, EFieldKind::Count); // width, height and cell height
    for (size_t i = 0; i < c_uiGlyphs; ++i)
    {
        // The stride follows SFontGlyph, but the offsets inside a glyph are fixed: four edges from
        // 0, a type at 16 and a float at 20. A change to the struct's layout has to be repeated
        // here.
        const size_t uiGlyph = c_uiHeaderSize + i * sizeof(SFontGlyph);
        for (size_t uiEdge = 0; uiEdge < 4; ++uiEdge)
            layout.Add(uiSize, uiGlyph + 4 * uiEdge, 4, EFieldKind::Index);
        layout.Add(uiSize, uiGlyph + 16, 4, EFieldKind::Type, {0, 1});
        layout.Add(uiSize, uiGlyph + 20, 4, EFieldKind::Float);
    }
    layout.m_uiBodyStart = c_uiHeaderSize + c_uiGlyphs * sizeof(SFontGlyph);
    if (uiSize >= c_uiHeaderSize)
    {
        const auto word = [&](size_t uiOffset) { return ReadField(bytes, {uiOffset, 4, EFieldKind::Count}, false); };
        // One byte for each pixel, so 256 by 128 asks for 32768 bytes after the glyphs. The cast
        // comes before the product, as 70000 by 70000 would wrap in 32 bits.
        layout.m_uiWanted = layout.m_uiBodyStart + size_t(word(4)) * word(8);
    }
    return layout;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uiSize)
{
    // The view carries the length, since the input does not end with a zero.
    ParseBitmapFont(std::string_view(reinterpret_cast<const char*>(pData), uiSize));
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* pData, size_t uiSize, size_t uiMaxSize, unsigned int uiSeed)
{
    return MutateBinary(pData, uiSize, uiMaxSize, uiSeed, DescribeFont);
}
