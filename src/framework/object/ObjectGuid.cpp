#include "framework/object/ObjectGuid.h"

#include <cstring>
#include <random>

namespace
{
std::mt19937_64 MakeSeededEngine()
{
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device(), device(), device()};
    return std::mt19937_64(seed);
}
} // namespace

SObjectGuid SObjectGuid::Generate()
{
    // Every node has an identity, so the system's entropy is asked once for each thread and not for each of them.
    thread_local std::mt19937_64 engine = MakeSeededEngine();
    const uint64_t auiBits[2] = {engine(), engine()};
    SObjectGuid guid;
    std::memcpy(guid.m_auiWords, auiBits, sizeof(auiBits));

    // The version and variant bits of a random UUID.
    guid.m_auiWords[1] = (guid.m_auiWords[1] & 0x0fffffffu) | 0x40000000u;
    guid.m_auiWords[2] = (guid.m_auiWords[2] & 0xffffff3fu) | 0x00000080u;
    return guid;
}
