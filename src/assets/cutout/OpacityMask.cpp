/*
 * Reduces an image to one flag per pixel and tests lines against it. The constructor leaves the
 * flags empty when the image has no alpha or no pixel above the threshold, and keeps the size in
 * either case. SegmentHitsOpaque walks a line pixel by pixel through IsOpaque, which treats
 * positions outside the image as clear.
 */
#include "assets/cutout/OpacityMask.h"

#include "framework/image/RylImage.h"

#include <algorithm>

namespace
{
constexpr uint8_t c_uiMostTransparentAlpha = 10;
} // namespace

COpacityMask::COpacityMask(const RylImage& image) : m_nWidth(image.GetWidth()), m_nHeight(image.GetHeight())
{
    if (!image.HasAlpha())
        return;
    m_vOpaque.resize(size_t(m_nWidth) * m_nHeight);
    // Four bytes per pixel with alpha last; alpha 11 is the least that counts as opaque.
    for (size_t i = 0; i < m_vOpaque.size(); ++i)
        m_vOpaque[i] = image.GetData()[4 * i + 3] > c_uiMostTransparentAlpha;
    if (std::ranges::find(m_vOpaque, 1) == m_vOpaque.end())
        m_vOpaque.clear();
}

float COpacityMask::GetPixelStep() const
{
    return 1.0f / float(std::max(m_nWidth, m_nHeight));
}

bool COpacityMask::IsOpaque(int x, int y) const
{
    return x >= 0 && x < m_nWidth && y >= 0 && y < m_nHeight && !IsEmpty() && m_vOpaque[size_t(y) * m_nWidth + x];
}

bool COpacityMask::SegmentHitsOpaque(const RylVector2& vecFrom, const RylVector2& vecTo) const
{
    int anFrom[] = {int(vecFrom.x * float(m_nWidth) + 0.5f), int(vecFrom.y * float(m_nHeight) + 0.5f)};
    int anTo[] = {int(vecTo.x * float(m_nWidth) + 0.5f), int(vecTo.y * float(m_nHeight) + 0.5f)};
    const int nMajor = std::abs(anTo[1] - anFrom[1]) > std::abs(anTo[0] - anFrom[0]) ? 1 : 0;
    const int nMinor = 1 - nMajor;
    // The walk goes up the major axis whatever the direction, so the pixel left out is the end
    // with the higher major coordinate, not always vecTo.
    if (anFrom[nMajor] > anTo[nMajor])
        std::swap(anFrom, anTo);

    const int nMajorSpan = anTo[nMajor] - anFrom[nMajor];
    const int nMinorSpan = std::abs(anTo[nMinor] - anFrom[nMinor]);
    const int nMinorStep = anFrom[nMinor] < anTo[nMinor] ? 1 : -1;
    // Bresenham's line: the minor span is taken off at each step, and the minor axis advances when
    // the error falls below zero.
    for (int nError = nMajorSpan / 2; anFrom[nMajor] < anTo[nMajor]; ++anFrom[nMajor])
    {
        if (IsOpaque(anFrom[0], anFrom[1]))
            return true;
        nError -= nMinorSpan;
        if (nError < 0)
        {
            anFrom[nMinor] += nMinorStep;
            nError += nMajorSpan;
        }
    }
    return false;
}
