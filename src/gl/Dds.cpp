/*
 * Decodes DDS files into lists of mipmap levels and uploads them to OpenGL. DecodeDds copies the
 * header, settles the format, cuts the remaining bytes into levels from the largest down, and
 * turns the levels upside down on request. The format table serves all these steps: it gives the
 * size of a block or pixel, the OpenGL format and the function that flips within blocks. Decoding
 * makes no OpenGL calls, while CreateTextureFromDds works on the texture that is bound to
 * GL_TEXTURE_2D, so the caller binds one first.
 */
#include "gl/Dds.h"

#include "framework/files/Files.h"
#include "gl/GlState.h"

#include <algorithm>
#include <cstring>

namespace
{

struct SDdsHeader
{
    char m_acMagic[4];
    uint32_t m_auiSizeAndFlags[2];
    uint32_t m_uiHeight;
    uint32_t m_uiWidth;
    uint32_t m_auiPitchAndDepth[2];
    uint32_t m_uiMipMapCount;
    uint32_t m_auiReserved[12];
    uint32_t m_uiFormatFlags;
    char m_acFourCC[4];
    uint32_t m_uiBitCount;
    uint32_t m_auiMasksAndCapabilities[5];
    uint32_t m_uiSecondCapabilities;
    uint32_t m_auiTrailing[3];
};
// The header is filled by a plain copy from the file, so the layout must match byte for byte, the
// magic included.
static_assert(sizeof(SDdsHeader) == 128);

constexpr uint32_t c_uiAlphaPixelsFlag = 0x1;
constexpr uint32_t c_uiFourCCFlag = 0x4;
constexpr uint32_t c_uiLuminanceFlag = 0x20000;
constexpr uint32_t c_uiCubeMapCapability = 0x200;
constexpr uint32_t c_uiLargestSide = 65535;

struct SFormatInfo
{
    const char* m_pFourCC; // Null for plain pixels.
    size_t m_uiUnitBytes;  // Of a block or a pixel.
    GLenum m_eGlFormat;
    void (*m_pFlipBlocks)(uint8_t*, size_t, int);

    // How many blocks or pixels lie along a side.
    size_t Units(int nPixels) const { return size_t(m_pFourCC ? (nPixels + 3) / 4 : nPixels); }
};

// In the order of EDdsFormat.
constexpr SFormatInfo c_aFormats[] = {
    {"DXT1", 8, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, FlipDxt1Blocks},
    {"DXT3", 16, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, FlipDxt3Blocks},
    {"DXT5", 16, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, FlipDxt5Blocks},
    {nullptr, 1, GL_LUMINANCE, nullptr},
    {nullptr, 2, GL_LUMINANCE_ALPHA, nullptr},
    {nullptr, 3, GL_BGR, nullptr},
    {nullptr, 4, GL_BGRA, nullptr},
};

// The enum value is the index into the table, so a new format has to be added at the same place in
// both.
const SFormatInfo& GetInfo(EDdsFormat eFormat)
{
    return c_aFormats[size_t(eFormat)];
}

// A four-character code takes precedence over the pixel flags, and an unknown code is rejected.
// For plain pixels the flags choose the format and the bit count must agree with it: luminance
// with alpha has 2 bytes, so only 16 bits pass.
std::optional<EDdsFormat> FindFormat(const SDdsHeader& header)
{
    if (header.m_uiFormatFlags & c_uiFourCCFlag)
    {
        for (const EDdsFormat eFormat : {EDdsFormat::Dxt1, EDdsFormat::Dxt3, EDdsFormat::Dxt5})
            if (std::memcmp(header.m_acFourCC, GetInfo(eFormat).m_pFourCC, 4) == 0)
                return eFormat;
        return std::nullopt;
    }

    const bool bAlpha = header.m_uiFormatFlags & c_uiAlphaPixelsFlag;
    EDdsFormat eFormat = bAlpha ? EDdsFormat::Bgra : EDdsFormat::Bgr;
    if (header.m_uiFormatFlags & c_uiLuminanceFlag)
        eFormat = bAlpha ? EDdsFormat::LuminanceAlpha : EDdsFormat::Luminance;
    if (header.m_uiBitCount != GetInfo(eFormat).m_uiUnitBytes * 8)
        return std::nullopt;
    return eFormat;
}

bool IsPlainTexture(const SDdsHeader& header)
{
    return std::memcmp(header.m_acMagic, "DDS ", 4) == 0 && !(header.m_uiSecondCapabilities & c_uiCubeMapCapability) &&
           std::min(header.m_uiWidth, header.m_uiHeight) > 0 &&
           std::max(header.m_uiWidth, header.m_uiHeight) <= c_uiLargestSide;
}

// Pixels cannot move between blocks, so a compressed level of more than four rows that ends in a partial block row
// comes out shifted by the rows that it lacks.
void FlipLevel(SDdsLevel& level, const SFormatInfo& info)
{
    const size_t uiRows = info.Units(level.m_nHeight);
    // The division is exact, since a level holds whole rows, and the row count is at least 1
    // because no side falls below 1.
    const size_t uiRowBytes = level.m_vBytes.size() / uiRows;
    uint8_t* pBytes = level.m_vBytes.data();

    // Compressed rows are flipped in two steps: pixel rows inside each block here, then whole
    // block rows below. A level lower than four pixels reverses only the rows it has, so a height
    // of 2 swaps the first two and leaves the padding rows alone.
    if (info.m_pFlipBlocks)
        info.m_pFlipBlocks(pBytes, level.m_vBytes.size() / info.m_uiUnitBytes, std::min(level.m_nHeight, 4));
    // Swapping the first half with the second leaves the middle one of an odd number of rows in
    // place.
    for (size_t i = 0; i < uiRows / 2; ++i)
        std::swap_ranges(pBytes + i * uiRowBytes, pBytes + (i + 1) * uiRowBytes,
                         pBytes + (uiRows - 1 - i) * uiRowBytes);
}

// Reverses the first rows of a block's little-endian table of four rows.
void ReverseRows(uint8_t* pTable, int nBitsPerRow, int nRows)
{
    const size_t uiBytes = size_t(nBitsPerRow) * 4 / 8;
    const uint64_t uiMask = (uint64_t(1) << nBitsPerRow) - 1;

    uint64_t uiStored = 0;
    std::memcpy(&uiStored, pTable, uiBytes);
    uint64_t uiFlipped = 0;
    for (int nRow = 0; nRow < 4; ++nRow)
    {
        // Rows past nRows keep their place: with nRows = 3 the rows 0, 1, 2, 3 become 2, 1, 0, 3,
        // and with 1 nothing moves.
        const int nSource = nRow < nRows ? nRows - 1 - nRow : nRow;
        uiFlipped |= (uiStored >> nSource * nBitsPerRow & uiMask) << nRow * nBitsPerRow;
    }
    std::memcpy(pTable, &uiFlipped, uiBytes);
}

bool IsSmallest(const SDdsLevel& level)
{
    return level.m_nWidth == 1 && level.m_nHeight == 1;
}

void UploadLevel(const SDdsLevel& level, GLint nLevel, const SFormatInfo& info)
{
    if (info.m_pFourCC)
        glCompressedTexImage2D(GL_TEXTURE_2D, nLevel, info.m_eGlFormat, level.m_nWidth, level.m_nHeight, 0,
                               GLsizei(level.m_vBytes.size()), level.m_vBytes.data());
    else
        glTexImage2D(GL_TEXTURE_2D, nLevel, GLint(info.m_uiUnitBytes), level.m_nWidth, level.m_nHeight, 0,
                     info.m_eGlFormat, GL_UNSIGNED_BYTE, level.m_vBytes.data());
}

} // namespace

void FlipDxt1Blocks(uint8_t* pBlocks, size_t uiCount, int nRows)
{
    // The first four bytes of a block are its two end colours, which have no rows. The four after
    // them hold one byte for each row, four pixels of 2 bits.
    for (size_t i = 0; i < uiCount; ++i, pBlocks += 8)
        ReverseRows(pBlocks + 4, 8, nRows);
}

void FlipDxt3Blocks(uint8_t* pBlocks, size_t uiCount, int nRows)
{
    for (size_t i = 0; i < uiCount; ++i, pBlocks += 16)
    {
        // Alpha comes first, with 4 bits for each pixel and so 16 for each row. The colour half is
        // laid out as a DXT1 block.
        ReverseRows(pBlocks, 16, nRows);
        FlipDxt1Blocks(pBlocks + 8, 1, nRows);
    }
}

void FlipDxt5Blocks(uint8_t* pBlocks, size_t uiCount, int nRows)
{
    for (size_t i = 0; i < uiCount; ++i, pBlocks += 16)
    {
        // Two alpha end values come before the table and stay put. Its rows have 12 bits, four
        // pixels of 3 bits, and so cross byte borders, which is why ReverseRows works on one
        // integer instead of swapping bytes.
        ReverseRows(pBlocks + 2, 12, nRows);
        FlipDxt1Blocks(pBlocks + 8, 1, nRows);
    }
}

std::optional<SDdsImage> DecodeDds(std::span<const uint8_t> bytes, bool bFlip)
{
    SDdsHeader header;
    if (bytes.size() < sizeof(header))
        return std::nullopt;
    std::memcpy(&header, bytes.data(), sizeof(header));
    bytes = bytes.subspan(sizeof(header));

    const std::optional<EDdsFormat> eFormat = FindFormat(header);
    if (!eFormat || !IsPlainTexture(header))
        return std::nullopt;

    const SFormatInfo& info = GetInfo(*eFormat);
    SDdsImage image{*eFormat, header.m_uiMipMapCount > 0, {}};
    int nWidth = int(header.m_uiWidth);
    int nHeight = int(header.m_uiHeight);
    // A count of 0 still reads one level. A huge count cannot keep the loop going, as each level
    // uses up at least one byte and the decoding fails when they run out.
    for (uint32_t uiLevel = 0; uiLevel < std::max(header.m_uiMipMapCount, 1u); ++uiLevel)
    {
        // A DXT1 level of 5 by 5 pixels takes 2 * 2 blocks of 8 bytes, 32 in all.
        const size_t uiBytes = info.Units(nWidth) * info.Units(nHeight) * info.m_uiUnitBytes;
        if (uiBytes > bytes.size())
            return std::nullopt;

        // OpenGL has no place for levels after the first of one pixel.
        if (image.m_vLevels.empty() || !IsSmallest(image.m_vLevels.back()))
            image.m_vLevels.push_back({nWidth, nHeight, {bytes.data(), bytes.data() + uiBytes}});
        bytes = bytes.subspan(uiBytes);
        // Each side stops at 1 on its own: 8 by 2 is followed by 4 by 1, 2 by 1 and 1 by 1.
        nWidth = std::max(nWidth / 2, 1);
        nHeight = std::max(nHeight / 2, 1);
    }

    if (bFlip)
        for (SDdsLevel& level : image.m_vLevels)
            FlipLevel(level, info);
    return image;
}

std::optional<SDdsImage> LoadDdsTexture(const std::string& strPath, bool bFlip)
{
    const std::optional<std::string> strBytes = ReadWholeFile(strPath);
    if (!strBytes)
        return std::nullopt;
    return DecodeDds({reinterpret_cast<const uint8_t*>(strBytes->data()), strBytes->size()}, bFlip);
}

// Needs at least one level, which DecodeDds ensures. Returns false, before changing the texture,
// if the driver lacks the compression extensions.
bool CreateTextureFromDds(const SDdsImage& image)
{
    const SFormatInfo& info = GetInfo(image.m_eFormat);
    if (info.m_pFourCC && !(GLEW_ARB_texture_compression && GLEW_EXT_texture_compression_s3tc))
        return false;

    // Levels that the file leaves out are generated.
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, image.m_bMipmapped && !IsSmallest(image.m_vLevels.back()));
    // The default filter expects mipmaps, and a texture without them would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, image.m_bMipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);

    // Rows in a level have no padding, whereas OpenGL by default expects each to start at a
    // multiple of four bytes: a BGR row of 3 pixels has 9 bytes, not 12.
    const CGlTightPixelsGuard pixels;
    for (size_t i = 0; i < image.m_vLevels.size(); ++i)
        UploadLevel(image.m_vLevels[i], GLint(i), info);
    return true;
}
