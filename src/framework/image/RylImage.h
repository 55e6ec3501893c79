// An 8-bit image as OpenGL takes it: blue, green, red and optionally alpha, in unpadded rows from the bottom up.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The most bytes that the pixels of one image decoded from a file may take, whatever its format: 16384 x 16384 pixels
// with alpha, and a little more.
constexpr int64_t c_nMostImageBytes = int64_t(1100) << 20;

// What a file's header says of the picture in it.
struct SImageHeader
{
    int m_nWidth = 0;
    int m_nHeight = 0;
    bool m_bAlpha = false;
};

class RylImage
{
public:
    RylImage() = default;
    RylImage(int nWidth, int nHeight, int nBytesPerPixel) { Allocate(nWidth, nHeight, nBytesPerPixel); }

    // Replaces the pixels by zeros. A size below 1 empties the image.
    uint8_t* Allocate(int nWidth, int nHeight, int nBytesPerPixel);

    bool IsEmpty() const { return m_vPixels.empty(); }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    int GetBytesPerPixel() const { return m_nBytesPerPixel; }
    bool HasAlpha() const { return m_nBytesPerPixel == 4; }
    size_t GetRowSize() const { return static_cast<size_t>(m_nWidth) * m_nBytesPerPixel; }
    uint8_t* GetData() { return m_vPixels.data(); }
    const uint8_t* GetData() const { return m_vPixels.data(); }
    uint8_t* GetPixel(int x, int y) { return GetData() + GetOffset(x, y); }
    const uint8_t* GetPixel(int x, int y) const { return GetData() + GetOffset(x, y); }
    bool operator==(const RylImage&) const = default;

    // These leave the image as it was when they fail. Padding stretches an image that is not a Targa file to the next
    // width whose rows are a multiple of 16 bytes long.
    bool Load(const std::string& strPath, bool bPadRows = false);
    bool Resize(int nNewWidth, int nNewHeight);
    bool DecodeTga(std::span<const uint8_t> bytes);
    // What Load would give, as far as the file's header tells, without decoding the pixels; nothing for a file that
    // is no picture of a known format or one too large to decode, which the note then names. A damaged picture may
    // still fail to load.
    static std::optional<SImageHeader> ReadHeader(const std::string& strPath, bool bPadRows = false,
                                                  std::string* pWhyNot = nullptr);
    // Why a picture of that size is not decoded, or nothing.
    static std::string ExplainTooLarge(int64_t nWidth, int64_t nHeight, int nBytesPerPixel);
    // The width that padding stretches rows to.
    static int GetPaddedWidth(int nWidth, int nBytesPerPixel);

    // The extension chooses the format.
    bool Save(const std::string& strPath) const;
    // Uncompressed; nothing for an image that the format cannot hold.
    std::vector<uint8_t> EncodeTga() const;

    void FlipVertically();
    void FlipHorizontally();

private:
    static constexpr int c_nTgaHeaderSize = 18;
    // From the first bytes of a Targa file and the file's size.
    static std::optional<SImageHeader> ReadTgaHeader(std::span<const uint8_t> start, uint64_t uiFileSize,
                                                     std::string& strWhyNot);

    size_t GetOffset(int x, int y) const { return y * GetRowSize() + static_cast<size_t>(x) * m_nBytesPerPixel; }

    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nBytesPerPixel = 0;
    std::vector<uint8_t> m_vPixels;
};

// The filter of file dialogs that ask for an image.
std::string GetImageFileFilter();
