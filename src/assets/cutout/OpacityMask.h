// Which pixels of an image a cut-out mesh has to cover.
#pragma once

#include "framework/math/RylVector2.h"

#include <cstdint>
#include <vector>

class RylImage;

class COpacityMask
{
public:
    COpacityMask() = default;
    explicit COpacityMask(const RylImage& image);

    // Also for an image without alpha.
    bool IsEmpty() const { return m_vOpaque.empty(); }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    // The smaller side of a pixel in texture space.
    float GetPixelStep() const;

    // The points are in texture space; the segment's last pixel does not count.
    bool SegmentHitsOpaque(const RylVector2& vecFrom, const RylVector2& vecTo) const;

private:
    bool IsOpaque(int x, int y) const;

    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<uint8_t> m_vOpaque;
};
