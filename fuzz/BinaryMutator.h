// A mutation of binary files by their structure, for libFuzzer. Each format says where its fields lie in an input;
// the mutation puts counts, sizes, types, links and extreme numbers there and gives the file the length that its
// header asks for, where byte flips would mostly fail the first check of the header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

enum class EFieldKind
{
    Count, // of elements, rows or pixels that follow
    Size,  // in bytes, or an offset
    Type,  // one of a few values that select a kind, a version or an identity
    Index, // a link to another element
    Float, // a number that a compute takes up
    Flags, // bits
};

struct SBinaryField
{
    size_t m_uiOffset;
    uint8_t m_uiBytes; // 1, 2 or 4
    EFieldKind m_eKind;
    std::vector<uint32_t> m_vTypes = {}; // the values that mean something, for a type
};

struct SBinaryLayout
{
    std::vector<SBinaryField> m_vFields; // only those that lie wholly inside the input
    bool m_bBigEndian = false;
    size_t m_uiBodyStart = 0; // where the data after the headers begins
    size_t m_uiWanted = 0;    // the length that the headers ask for, or 0 if unknown

    // Each records a field at that offset if it lies inside an input of uiSize bytes.
    void Add(size_t uiSize, size_t uiOffset, uint8_t uiBytes, EFieldKind eKind, std::vector<uint32_t> vTypes = {});
};

// Reads a field's present value from the input, in the file's byte order.
uint32_t ReadField(std::span<const uint8_t> bytes, const SBinaryField& field, bool bBigEndian);

using DescribeBinary = SBinaryLayout (*)(std::span<const uint8_t> bytes);

// Falls back on libFuzzer's own mutations for an input with no fields, and now and then for one with them.
size_t MutateBinary(uint8_t* pData, size_t uiSize, size_t uiMaxSize, unsigned int uiSeed, DescribeBinary describe);
