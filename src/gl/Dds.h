// DDS texture files: DXT1, DXT3, DXT5 and plain 8-bit pixels. Decoding needs no OpenGL context.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

enum class EDdsFormat
{
    Dxt1,
    Dxt3,
    Dxt5,
    Luminance,
    LuminanceAlpha,
    Bgr,
    Bgra
};

struct SDdsLevel
{
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<uint8_t> m_vBytes;
};

struct SDdsImage
{
    EDdsFormat m_eFormat = EDdsFormat::Bgra;
    bool m_bMipmapped = false;        // The file gives a mip-map count.
    std::vector<SDdsLevel> m_vLevels; // The largest first; never empty.
};

// Files store their rows from the top down; flipping gives OpenGL's order.
// Nothing for a damaged file, a cube map or a format that is not supported.
std::optional<SDdsImage> DecodeDds(std::span<const uint8_t> bytes, bool bFlip);
std::optional<SDdsImage> LoadDdsTexture(const std::string& strPath, bool bFlip);

// Fills the texture that is bound to GL_TEXTURE_2D; false when the context does not support the format.
bool CreateTextureFromDds(const SDdsImage& image);

// Each reverses the first nRows rows of pixels in a run of 4 x 4 blocks.
void FlipDxt1Blocks(uint8_t* pBlocks, size_t uiCount, int nRows = 4);
void FlipDxt3Blocks(uint8_t* pBlocks, size_t uiCount, int nRows = 4);
void FlipDxt5Blocks(uint8_t* pBlocks, size_t uiCount, int nRows = 4);
