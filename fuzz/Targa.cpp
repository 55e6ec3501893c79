// Targa images, decoded from memory. Mutations follow the header and the run-length packets.
#include "BinaryMutator.h"
#include "framework/image/RylImage.h"

namespace
{

SBinaryLayout DescribeTarga(std::span<const uint8_t> bytes)
{
    constexpr size_t c_uiHeaderSize = 18;
    constexpr size_t c_uiMostPackets = 64;
    const size_t uiSize = bytes.size();
    SBinaryLayout layout;
    layout.Add(uiSize, 0, 1, EFieldKind::Size);                          // identity length
    layout.Add(uiSize, 1, 1, EFieldKind::Type, {0, 1});                  // colour map
    layout.Add(uiSize, 2, 1, EFieldKind::Type, {0, 1, 2, 3, 9, 10, 11}); // image type
    for (size_t uiOffset = 3; uiOffset < 12; uiOffset += 2)
        layout.Add(uiSize, uiOffset, 2, EFieldKind::Count); // colour map and origin
    layout.Add(uiSize, 12, 2, EFieldKind::Count);           // width
    layout.Add(uiSize, 14, 2, EFieldKind::Count);           // height
    layout.Add(uiSize, 16, 1, EFieldKind::Type, {8, 15, 16, 24, 32});
    layout.Add(uiSize, 17, 1, EFieldKind::Flags, {});
    // The code below reads header bytes up to 16, so a shorter input stops here with only its
    // fields.
    if (uiSize < c_uiHeaderSize)
        return layout;

    const size_t uiPixelSize = std::max<size_t>(bytes[16] / 8, 1);
    // Both sides are stored low byte first, so the bytes 0x00 0x01 make 256. The casts widen them
    // before the product.
    const size_t uiPixels = size_t(bytes[12] | bytes[13] << 8) * size_t(bytes[14] | bytes[15] << 8);
    layout.m_uiBodyStart = c_uiHeaderSize + bytes[0];
    // Only types 10 and 11 come in run-length packets; the size of the others follows from the
    // header alone.
    if (bytes[2] != 10 && bytes[2] != 11)
    {
        layout.m_uiWanted = layout.m_uiBodyStart + uiPixels * uiPixelSize;
        return layout;
    }

    // Each packet starts with its count and whether it repeats one pixel.
    size_t uiOffset = layout.m_uiBodyStart;
    // Stops at 64 packets, when the pixels are covered, or at the end of the input, which keeps
    // the reads of bytes[uiOffset] in range.
    for (size_t i = 0, uiDone = 0; i < c_uiMostPackets && uiDone < uiPixels && uiOffset < uiSize; ++i)
    {
        layout.Add(uiSize, uiOffset, 1, EFieldKind::Count);
        // The low seven bits hold the count less one, and the top bit marks a repeat. With 3 bytes
        // a pixel, 0x83 covers 4 pixels in 1 + 3 bytes, and 0x03 covers 4 in 1 + 12.
        const size_t uiCount = bytes[uiOffset] % 128 + 1;
        uiOffset += 1 + (bytes[uiOffset] & 0x80 ? 1 : uiCount) * uiPixelSize;
        uiDone += uiCount;
    }
    // This can lie past the end of the input when the last packet is cut short.
    layout.m_uiWanted = uiOffset;
    return layout;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uiSize)
{
    RylImage image;
    // Only an image that decoded goes on to be flipped and encoded again.
    if (image.DecodeTga({pData, uiSize}))
    {
        image.FlipVertically();
        image.EncodeTga();
    }
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* pData, size_t uiSize, size_t uiMaxSize, unsigned int uiSeed)
{
    return MutateBinary(pData, uiSize, uiMaxSize, uiSeed, DescribeTarga);
}
