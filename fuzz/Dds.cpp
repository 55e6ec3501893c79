// DDS textures, decoded from memory in both row orders. Mutations follow the header.
#include "gl/Dds.h"
#include "BinaryMutator.h"

#include <algorithm>

namespace
{

constexpr uint32_t FourCC(const char (&acCode)[5])
{
    // The first character lands in the lowest byte, so a code equals its four bytes read as a
    // little-endian word: "DXT1" gives 0x31545844.
    return uint32_t(acCode[0]) | uint32_t(acCode[1]) << 8 | uint32_t(acCode[2]) << 16 | uint32_t(acCode[3]) << 24;
}

SBinaryLayout DescribeDds(std::span<const uint8_t> bytes)
{
    constexpr size_t c_uiHeaderSize = 128;
    const size_t uiSize = bytes.size();
    SBinaryLayout layout;
    layout.Add(uiSize, 0, 4, EFieldKind::Type, {FourCC("DDS ")});
    layout.Add(uiSize, 4, 4, EFieldKind::Size);
    layout.Add(uiSize, 8, 4, EFieldKind::Flags);
    layout.Add(uiSize, 12, 4, EFieldKind::Count); // height
    layout.Add(uiSize, 16, 4, EFieldKind::Count); // width
    layout.Add(uiSize, 20, 4, EFieldKind::Size);  // pitch
    layout.Add(uiSize, 24, 4, EFieldKind::Count); // depth
    layout.Add(uiSize, 28, 4, EFieldKind::Count); // mip-map levels
    layout.Add(uiSize, 76, 4, EFieldKind::Size);
    layout.Add(uiSize, 80, 4, EFieldKind::Type, {0x1, 0x4, 0x5, 0x40, 0x41, 0x20000, 0x20001});
    layout.Add(uiSize, 84, 4, EFieldKind::Type, {FourCC("DXT1"), FourCC("DXT3"), FourCC("DXT5"), FourCC("DXT2"), 0});
    layout.Add(uiSize, 88, 4, EFieldKind::Type, {0, 8, 16, 24, 32});
    layout.Add(uiSize, 108, 4, EFieldKind::Flags);
    layout.Add(uiSize, 112, 4, EFieldKind::Flags); // 0x200 for a cube map
    layout.m_uiBodyStart = c_uiHeaderSize;
    // The sums below read words up to byte 92, so a shorter header returns first, with its fields
    // noted and m_uiWanted as it was constructed.
    if (uiSize < c_uiHeaderSize)
        return layout;

    // What the levels take, as the header's format, size and level count ask.
    const auto word = [&](size_t uiOffset) { return ReadField(bytes, {uiOffset, 4, EFieldKind::Size}, false); };
    const bool bCompressed = word(80) & 0x4;
    // A compressed unit is a block of 4 by 4 pixels, otherwise it is one pixel. A bit count below
    // 8 still counts as one byte, so the unit is never zero.
    const size_t uiUnitBytes = bCompressed ? (word(84) == FourCC("DXT1") ? 8 : 16) : std::max(word(88) / 8, 1u);
    // Rounds up to whole blocks, so 5 pixels take 2 and a level of 1 pixel still takes 1.
    const auto units = [&](size_t uiPixels) { return bCompressed ? (uiPixels + 3) / 4 : uiPixels; };
    // The cap on both sides keeps the sum within a 64-bit size_t, even with the largest bit count
    // the header can hold.
    size_t uiWidth = std::min(word(16), 65535u);
    size_t uiHeight = std::min(word(12), 65535u);
    size_t uiWanted = c_uiHeaderSize;
    // A level count of 0 means one level. An 8 by 8 DXT1 with two levels adds 4 blocks, then 1, of
    // 8 bytes each: 128 + 32 + 8 = 168.
    for (uint32_t i = 0; i < std::clamp(word(28), 1u, 32u); ++i)
    {
        uiWanted += units(uiWidth) * units(uiHeight) * uiUnitBytes;
        uiWidth = std::max<size_t>(uiWidth / 2, 1);
        uiHeight = std::max<size_t>(uiHeight / 2, 1);
    }
    layout.m_uiWanted = uiWanted;
    return layout;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uiSize)
{
    DecodeDds({pData, uiSize}, /*bFlip=*/false);
    DecodeDds({pData, uiSize}, /*bFlip=*/true);
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* pData, size_t uiSize, size_t uiMaxSize, unsigned int uiSeed)
{
    return MutateBinary(pData, uiSize, uiMaxSize, uiSeed, DescribeDds);
}
