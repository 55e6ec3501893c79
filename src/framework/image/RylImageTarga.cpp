// The Targa format: true colour and 8-bit grey, plain or run-length encoded.

#include "framework/image/RylImage.h"

#include <algorithm>
#include <cstring>

namespace
{
enum class ETargaType : uint8_t
{
    TrueColor = 2,
    Grey = 3,
    TrueColorRuns = 10,
    GreyRuns = 11
};

// Mirrors the first 18 bytes of a file, so the fields must keep their order and sizes for memcpy
// to fill them.
struct STargaHeader
{
    uint8_t m_uiIdLength;
    uint8_t m_uiColorMapType;
    ETargaType m_eType;
    uint8_t m_auiColorMapAndOrigin[9];
    uint16_t m_uiWidth;
    uint16_t m_uiHeight;
    uint8_t m_uiPixelDepth;
    uint8_t m_uiDescriptor;

    bool IsGrey() const { return m_eType == ETargaType::Grey || m_eType == ETargaType::GreyRuns; }
    bool HasRuns() const { return m_eType == ETargaType::TrueColorRuns || m_eType == ETargaType::GreyRuns; }
    int GetPixelSize() const { return m_uiPixelDepth / 8; }
    size_t GetPixelCount() const { return static_cast<size_t>(m_uiWidth) * m_uiHeight; }
};
static_assert(sizeof(STargaHeader) == 18);

constexpr uint8_t c_uiEightAlphaBits = 0x08;
constexpr uint8_t c_uiRightToLeft = 0x10;
constexpr uint8_t c_uiTopToBottom = 0x20;
constexpr uint8_t c_uiRunPacket = 0x80;
constexpr size_t c_uiLongestPacket = 128;

bool IsSupported(const STargaHeader& header)
{
    const int nPixelSize = header.GetPixelSize();
    return header.m_uiColorMapType == 0 && header.GetPixelCount() != 0 &&
           (header.m_eType == ETargaType::TrueColor || header.IsGrey() || header.HasRuns()) &&
           (nPixelSize == 3 || nPixelSize == 4 || (nPixelSize == 1 && header.IsGrey()));
}

// Runs let a small file ask for a picture of gigabytes; the other formats are held to the same bound.
bool FitsInMemory(const STargaHeader& header)
{
    // Grey is counted as three bytes a pixel because that is what decoding writes.
    return int64_t(header.GetPixelCount()) * std::max(header.GetPixelSize(), 3) <= c_nMostImageBytes;
}

// No smaller data can fill the image, so a short file cannot ask for a huge one.
size_t GetLeastDataSize(const STargaHeader& header)
{
    if (!header.HasRuns())
        return header.GetPixelCount() * header.GetPixelSize();
    // Each packet takes at least one header byte and one pixel, and covers at most 128 pixels. So
    // 300 pixels of 3 bytes need at least 3 packets of 4 bytes, 12 in all.
    return (header.GetPixelCount() + c_uiLongestPacket - 1) / c_uiLongestPacket * (1 + header.GetPixelSize());
}

// Grey pixels become three equal bytes. Answers the end of what it wrote.
uint8_t* CopyPixels(const uint8_t* pIn, size_t uiCount, int nPixelSize, uint8_t* pOut)
{
    if (nPixelSize != 1)
        return std::copy_n(pIn, uiCount * nPixelSize, pOut);
    for (size_t i = 0; i < uiCount; ++i)
        pOut = std::fill_n(pOut, 3, pIn[i]);
    return pOut;
}

// Unpacks packets until uiPixels are written; pOut must have room for them at three or four bytes
// each. False when the data ends early, with the pixels decoded so far left in pOut.
bool DecodeRuns(std::span<const uint8_t> data, size_t uiPixels, int nPixelSize, uint8_t* pOut)
{
    while (uiPixels != 0)
    {
        if (data.empty())
            return false;
        const bool bRun = data[0] & c_uiRunPacket;
        // The low seven bits hold the count less one: 0x82 is a run of 3 pixels. The last packet
        // is cut to the pixels still wanted, so it cannot write past the image.
        const size_t uiCount = std::min(data[0] % c_uiLongestPacket + 1, uiPixels);
        const size_t uiStored = bRun ? 1 : uiCount;
        const size_t uiPacketSize = 1 + uiStored * nPixelSize;
        if (data.size() < uiPacketSize)
            return false;

        // A run steps by one and copies the same stored pixel each time; a literal packet copies
        // all its pixels in a single pass.
        for (size_t uiDone = 0; uiDone < uiCount; uiDone += uiStored)
            pOut = CopyPixels(&data[1], uiStored, nPixelSize, pOut);
        data = data.subspan(uiPacketSize);
        uiPixels -= uiCount;
    }
    return true;
}
} // namespace

// Decodes into a separate image and moves it over this one at the end, so a failure leaves the
// current picture untouched.
bool RylImage::DecodeTga(std::span<const uint8_t> bytes)
{
    STargaHeader header;
    if (bytes.size() < sizeof(header))
        return false;
    std::memcpy(&header, bytes.data(), sizeof(header));
    // Pixels follow the ID field directly, as IsSupported admits no colour map.
    const size_t uiDataStart = sizeof(header) + header.m_uiIdLength;
    if (!IsSupported(header) || !FitsInMemory(header) || bytes.size() < uiDataStart + GetLeastDataSize(header))
        return false;

    const std::span<const uint8_t> data = bytes.subspan(uiDataStart);
    RylImage image(header.m_uiWidth, header.m_uiHeight, std::max(header.GetPixelSize(), 3));
    if (!header.HasRuns())
        CopyPixels(data.data(), header.GetPixelCount(), header.GetPixelSize(), image.GetData());
    else if (!DecodeRuns(data, header.GetPixelCount(), header.GetPixelSize(), image.GetData()))
        return false;

    // With both bits clear the file's order is kept, bottom row first and left to right; EncodeTga
    // writes that order by leaving them clear.
    if (header.m_uiDescriptor & c_uiRightToLeft)
        image.FlipHorizontally();
    if (header.m_uiDescriptor & c_uiTopToBottom)
        image.FlipVertically();
    *this = std::move(image);
    return true;
}

std::vector<uint8_t> RylImage::EncodeTga() const
{
    const STargaHeader header = {.m_eType = ETargaType::TrueColor,
                                 .m_uiWidth = static_cast<uint16_t>(m_nWidth),
                                 .m_uiHeight = static_cast<uint16_t>(m_nHeight),
                                 .m_uiPixelDepth = static_cast<uint8_t>(8 * m_nBytesPerPixel),
                                 .m_uiDescriptor = HasAlpha() ? c_uiEightAlphaBits : uint8_t(0)};
    // A side above 65535 does not survive the cast: 65537 would become 1 and fail the comparison.
    // Images without pixels or with one byte a pixel are refused by IsSupported.
    if (!IsSupported(header) || header.m_uiWidth != m_nWidth || header.m_uiHeight != m_nHeight)
        return {};

    std::vector<uint8_t> vBytes(sizeof(header));
    std::memcpy(vBytes.data(), &header, sizeof(header));
    vBytes.insert(vBytes.end(), m_vPixels.begin(), m_vPixels.end());
    return vBytes;
}

// Judges a file from its first 18 bytes and its full size, without needing the pixels. strWhyNot
// is written only for a picture that is too large.
std::optional<SImageHeader> RylImage::ReadTgaHeader(std::span<const uint8_t> start, uint64_t uiFileSize,
                                                    std::string& strWhyNot)
{
    STargaHeader header;
    if (start.size() < sizeof(header))
        return std::nullopt;
    std::memcpy(&header, start.data(), sizeof(header));
    if (!IsSupported(header) || uiFileSize < sizeof(header) + header.m_uiIdLength + GetLeastDataSize(header))
        return std::nullopt;
    if (!FitsInMemory(header))
    {
        strWhyNot = ExplainTooLarge(header.m_uiWidth, header.m_uiHeight, std::max(header.GetPixelSize(), 3));
        return std::nullopt;
    }
    return SImageHeader{header.m_uiWidth, header.m_uiHeight, header.GetPixelSize() == 4};
}
