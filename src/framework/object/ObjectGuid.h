// The 16-byte identity of a scene object or of a class. Documents store its bytes as they lie in memory.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>

struct SObjectGuid
{
    uint32_t m_auiWords[4] = {};

    // A new random identity. Cheap, and safe to call from any thread.
    static SObjectGuid Generate();

    constexpr bool IsNull() const { return *this == SObjectGuid(); }
    constexpr bool operator==(const SObjectGuid&) const = default;

    // Identities are random: this order is for look-ups and must never decide a result.
    constexpr std::strong_ordering operator<=>(const SObjectGuid&) const = default;
};
static_assert(sizeof(SObjectGuid) == 16);

template <>
struct std::hash<SObjectGuid>
{
    size_t operator()(const SObjectGuid& guid) const noexcept
    {
        const uint32_t* pWords = guid.m_auiWords;
        return static_cast<size_t>(pWords[0] ^ pWords[2]) << 32 | (pWords[1] ^ pWords[3]);
    }
};
