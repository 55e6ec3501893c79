/*
 * Changes one binary input in place and answers its new length, guided by a layout that the
 * describe callback makes from the bytes on each call. An input with fields mostly gets one of
 * them overwritten; otherwise its length or its body changes, or libFuzzer's general mutation
 * takes the whole of it. Fields are read and written without bounds checks, which holds because
 * the layout records only those that lie inside the input.
 */
#include "BinaryMutator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <random>

extern "C" size_t LLVMFuzzerMutate(uint8_t* pData, size_t uiSize, size_t uiMaxSize);

namespace
{

// Limits of 8, 16 and 32 bit numbers and their neighbours, among small and merely large counts. A
// narrower field keeps only the low bytes: 65536 becomes 0 in a 2-byte field.
constexpr std::array<uint32_t, 20> c_auiCounts = {
    0,    1,     2,     3,       4,          7,          8,          16,         255,        256,
    4096, 65535, 65536, 1000000, 0x3fffffff, 0x7fffffff, 0x80000000, 0xfffffffe, 0xffffffff, 100000};

// Kept as bit patterns, so that WriteField can put them down in either byte order.
const std::array<uint32_t, 12> c_auiFloats = {std::bit_cast<uint32_t>(std::numeric_limits<float>::quiet_NaN()),
                                              std::bit_cast<uint32_t>(-std::numeric_limits<float>::quiet_NaN()),
                                              std::bit_cast<uint32_t>(std::numeric_limits<float>::infinity()),
                                              std::bit_cast<uint32_t>(-std::numeric_limits<float>::infinity()),
                                              std::bit_cast<uint32_t>(std::numeric_limits<float>::max()),
                                              std::bit_cast<uint32_t>(-std::numeric_limits<float>::max()),
                                              std::bit_cast<uint32_t>(std::numeric_limits<float>::denorm_min()),
                                              std::bit_cast<uint32_t>(0.0f),
                                              std::bit_cast<uint32_t>(-0.0f),
                                              std::bit_cast<uint32_t>(1.0f),
                                              std::bit_cast<uint32_t>(-1.0f),
                                              std::bit_cast<uint32_t>(1e9f)};

// Bits above the field's width are dropped. 0x1234 in a 2-byte field becomes 12 34 in big-endian
// order, where the first shift is 8, and 34 12 otherwise.
void WriteField(uint8_t* pData, const SBinaryField& field, bool bBigEndian, uint32_t uiValue)
{
    for (size_t i = 0; i < field.m_uiBytes; ++i)
    {
        const size_t uiShift = 8 * (bBigEndian ? field.m_uiBytes - 1 - i : i);
        pData[field.m_uiOffset + i] = uint8_t(uiValue >> uiShift);
    }
}

uint32_t PickValue(const SBinaryField& field, uint32_t uiPresent, std::minstd_rand& random)
{
    switch (field.m_eKind)
    {
    case EFieldKind::Type:
        if (!field.m_vTypes.empty() && random() % 4)
            return field.m_vTypes[random() % field.m_vTypes.size()];
        return uint32_t(random() % 256);
    case EFieldKind::Float:
        return c_auiFloats[random() % c_auiFloats.size()];
    case EFieldKind::Flags:
        // % binds tighter than <<, so the flipped bit lies within the field's width: bit 0 to 7
        // for a single byte.
        return uiPresent ^ (1u << random() % (8 * field.m_uiBytes));
    case EFieldKind::Index:
        // Half the time a link moves by -2 to +2, wrapping below zero: 0 can become 0xfffffffe.
        // Otherwise it takes its value as a count does.
        if (random() % 2)
            return uiPresent + uint32_t(random() % 5) - 2;
        [[fallthrough]];
    case EFieldKind::Count:
    case EFieldKind::Size:
        switch (random() % 4)
        {
        case 0: // near the present value, where a check is off by one
            return uiPresent + uint32_t(random() % 9) - 4;
        case 1:
            return uiPresent * 2 + uint32_t(random() % 2);
        default:
            return c_auiCounts[random() % c_auiCounts.size()];
        }
    }
    return uiPresent;
}

} // namespace

void SBinaryLayout::Add(size_t uiSize, size_t uiOffset, uint8_t uiBytes, EFieldKind eKind, std::vector<uint32_t> vTypes)
{
    // A field that does not fit is dropped without notice, so a caller that reads it back at once
    // must have checked the room first.
    if (uiOffset + uiBytes <= uiSize)
        m_vFields.push_back({uiOffset, uiBytes, eKind, std::move(vTypes)});
}

uint32_t ReadField(std::span<const uint8_t> bytes, const SBinaryField& field, bool bBigEndian)
{
    uint32_t uiValue = 0;
    for (size_t i = 0; i < field.m_uiBytes; ++i)
    {
        const size_t uiShift = 8 * (bBigEndian ? field.m_uiBytes - 1 - i : i);
        uiValue |= uint32_t(bytes[field.m_uiOffset + i]) << uiShift;
    }
    return uiValue;
}

size_t MutateBinary(uint8_t* pData, size_t uiSize, size_t uiMaxSize, unsigned int uiSeed, DescribeBinary describe)
{
    std::minstd_rand random(uiSeed);
    const SBinaryLayout layout = describe({pData, uiSize});
    const std::vector<SBinaryField>& vFields = layout.m_vFields;
    if (vFields.empty() || random() % 8 == 0)
        return LLVMFuzzerMutate(pData, uiSize, uiMaxSize);

    // Half the time one of the first fields, which the headers hold, however long the table behind them.
    constexpr size_t c_uiLeadingFields = 16;
    const size_t uiChoice = random() % 2 ? std::min(vFields.size(), c_uiLeadingFields) : vFields.size();
    const SBinaryField& field = vFields[random() % uiChoice];
    switch (random() % 8)
    {
    case 0: // the length that the header asks for, or a byte either side of it
        if (layout.m_uiWanted != 0)
        {
            // m_uiWanted is not 0 here, so taking 1 away cannot wrap: 100 gives 99, 100 or 101.
            // The returned length alone cuts a longer input; a shorter one is filled up with one
            // repeated random byte.
            const size_t uiLength = std::min(layout.m_uiWanted + random() % 3 - 1, uiMaxSize);
            if (uiLength > uiSize)
                std::memset(pData + uiSize, int(random() % 256), uiLength - uiSize);
            return uiLength;
        }
        break;
    case 1: // a value taken from another field of its kind, such as a count or a link
    {
        const SBinaryField& source = vFields[random() % vFields.size()];
        if (source.m_eKind == field.m_eKind)
        {
            const uint32_t uiValue = ReadField({pData, uiSize}, source, layout.m_bBigEndian);
            WriteField(pData, field, layout.m_bBigEndian, uiValue);
            return uiSize;
        }
        break;
    }
    case 2: // the data behind the headers, which the header checks do not see
        // The limit shrinks by the same offset, so that the headers and the new body together
        // still fit in uiMaxSize.
        if (layout.m_uiBodyStart < uiSize)
            return layout.m_uiBodyStart + LLVMFuzzerMutate(pData + layout.m_uiBodyStart, uiSize - layout.m_uiBodyStart,
                                                           uiMaxSize - layout.m_uiBodyStart);
        break;
    default:
        break;
    }

    // Five of the eight draws come straight here, the other three when their condition did not
    // hold.
    const uint32_t uiPresent = ReadField({pData, uiSize}, field, layout.m_bBigEndian);
    WriteField(pData, field, layout.m_bBigEndian, PickValue(field, uiPresent, random));
    return uiSize;
}
