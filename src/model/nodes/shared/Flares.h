// Flares are the buttresses at the foot of a trunk: lobes around the spine that widen the rings near its start.
#pragma once

#include <cstdint>
#include <vector>

class CNode;
class COffsetProperty;

struct SFlare
{
    float m_fAngle = 0.0f;  // of its middle around the spine, in radians
    float m_fWidth = 0.0f;  // to either side, in radians
    float m_fHeight = 0.0f; // along the spine
    float m_fLength = 0.0f; // outwards, as a factor of the radius
};

// Where a node kind keeps its flare properties.
struct SFlareRecords
{
    template <typename TRecord>
    constexpr SFlareRecords(TRecord seed, TRecord number, TRecord balance, TRecord width, TRecord height,
                            TRecord length)
        : m_nSeed(static_cast<int>(seed)), m_nNumber(static_cast<int>(number)), m_nBalance(static_cast<int>(balance)),
          m_nWidth(static_cast<int>(width)), m_nHeight(static_cast<int>(height)), m_nLength(static_cast<int>(length))
    {
    }

    int m_nSeed;
    int m_nNumber;
    int m_nBalance;
    int m_nWidth;
    int m_nHeight;
    int m_nLength;
};

// Every ring vertex weighs every flare, so a node that asks for more gets this many, and an error message.
inline constexpr int c_nMaxFlares = 1000;

// Replaces the list by the node's flares. The same properties always give the same flares.
void BuildFlares(const CNode& node, const SFlareRecords& records, std::vector<SFlare>& vFlares);

// The share of its radius by which the flare pushes a ring out at that angle (radians) and distance along the spine.
// The offset pinches the ring in at the flare's flanks; the turns twist the flare about the spine.
float ComputeAngularInfluence(const SFlare& flare, float fAngle, float fDistance, const COffsetProperty& angularProfile,
                              const COffsetProperty& heightProfile, float fOffset = 0.0f, float fTurns = 0.0f);
