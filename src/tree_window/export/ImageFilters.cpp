/*
 * Works on the finished bytes of an image: it spreads edge colours, restores the length of
 * normals, packs a transmission map into alpha and writes files. Pixels are addressed as blue,
 * green, red and then alpha. StreakColors runs StreakLine over the rows and then over the columns,
 * and the alphas that the first run leaves steer the second. Streaking and normalizing change the
 * image in place, while MergeTransmission builds a new one.
 */
#include "tree_window/export/ImageFilters.h"

#include "framework/files/Files.h"
#include "framework/files/Paths.h"
#include "framework/image/QtImage.h"
#include "framework/math/RylVector3.h"

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace
{
constexpr int c_nRed = 2;
constexpr int c_nAlpha = 3;
constexpr uint8_t c_uiOpaque = 250;

// Beyond this distance the weight (1 - k / 50)^10 is below a thousandth.
constexpr int c_nStreakReach = 24;

// Indexed by the distance in pixels and filled once at program start. The weight is 1 at distance
// 0, about 0.35 at 5, 0.11 at 10 and 0.0014 at 24.
const std::array<float, c_nStreakReach + 1> c_afStreakWeights = [] {
    std::array<float, c_nStreakReach + 1> afWeights{};
    for (int k = 0; k <= c_nStreakReach; ++k)
        afWeights[k] = std::pow(1.0f - float(k) / 50.0f, 10.0f);
    return afWeights;
}();

// The alphas of a pixel and of its neighbours along the line decide how much of its colour it spreads.
using ShareFunction = float (*)(uint8_t uiBefore, uint8_t uiOwn, uint8_t uiAfter);

// Only an opaque pixel beside one that is not opaque gives its colour. Alphas of 0, 255, 255 yield
// 1, while 255, 255, 255 yield 0, so the inside of a shape adds nothing.
float GetRowShare(uint8_t uiBefore, uint8_t uiOwn, uint8_t uiAfter)
{
    return uiOwn >= c_uiOpaque && std::min(uiBefore, uiAfter) < c_uiOpaque ? 1.0f : 0.0f;
}

// A pixel that the rows have streaked has alpha 127 and gives about half its colour, and one with
// alpha 0 gives nothing. An opaque pixel gives all of it, but only if neither neighbour is opaque.
float GetColumnShare(uint8_t uiBefore, uint8_t uiOwn, uint8_t uiAfter)
{
    return uiOwn < c_uiOpaque || std::max(uiBefore, uiAfter) < c_uiOpaque ? float(uiOwn) / 255.0f : 0.0f;
}

// One row or column, in place. Its two end pixels neither give nor take.
void StreakLine(uint8_t* pFirst, int nLength, size_t uiStride, ShareFunction getShare, uint8_t uiNewAlpha)
{
    const auto Pixel = [&](int i) { return pFirst + size_t(i) * uiStride; };

    // Everything is summed before any pixel is written, because the shares and sums must come from
    // the line as it was.
    std::vector<std::array<float, 4>> vSums(nLength); // of three colours, and of the weights
    for (int i = 1; i < nLength - 1; ++i)
    {
        const float fShare = getShare(Pixel(i - 1)[c_nAlpha], Pixel(i)[c_nAlpha], Pixel(i + 1)[c_nAlpha]);
        if (fShare == 0.0f)
            continue;
        for (int j = std::max(i - c_nStreakReach, 1); j <= std::min(i + c_nStreakReach, nLength - 2); ++j)
        {
            const float fWeight = fShare * c_afStreakWeights[std::abs(j - i)];
            for (int c = 0; c < 3; ++c)
                vSums[j][c] += fWeight * float(Pixel(i)[c]);
            vSums[j][3] += fWeight;
        }
    }

    for (int i = 1; i < nLength - 1; ++i)
    {
        // No giver is within reach, so the pixel keeps its colour and alpha; this also avoids a
        // division by zero.
        if (vSums[i][3] <= 0.0f)
            continue;
        for (int c = 0; c < 3; ++c)
            Pixel(i)[c] = uint8_t(vSums[i][c] / vSums[i][3] + 0.5f);
        Pixel(i)[c_nAlpha] = uiNewAlpha;
    }
}
} // namespace

// With 16 passes this gives the middle, 3 points at radius 0.25, 5 at two thirds and 7 at radius
// 1. With 1 pass all rings are empty and only the middle is left.
std::vector<RylVector2> GetJitterOffsets(int nPasses)
{
    std::vector<RylVector2> vOffsets(1);
    const auto AddRing = [&](int nCount, float fRadius, float fPhase) {
        for (int i = 0; i < nCount; ++i)
        {
            const float fAngle = 2.0f * std::numbers::pi_v<float> * (float(i) + fPhase) / float(nCount);
            vOffsets.push_back({fRadius * std::cos(fAngle), fRadius * std::sin(fAngle)});
        }
    };
    AddRing(nPasses / 5, 0.25f, 0.0f);
    AddRing(nPasses / 3, 0.66667f, 0.5f);
    // The last ring takes what the others left, so it has to be added after them for the total to
    // match nPasses.
    AddRing(nPasses - int(vOffsets.size()), 1.0f, 0.0f);
    return vOffsets;
}

// The rows leave their streaks half opaque, which is how the columns know them.
void StreakColors(RylImage& image)
{
#pragma omp parallel for schedule(dynamic, 16)
    for (int y = 0; y < image.GetHeight(); ++y)
        StreakLine(image.GetPixel(0, y), image.GetWidth(), 4, GetRowShare, 127);
#pragma omp parallel for schedule(dynamic, 16)
    // The columns may start only when all rows are done, which the end of the first parallel loop
    // waits for.
    for (int x = 0; x < image.GetWidth(); ++x)
        StreakLine(image.GetPixel(x, 0), image.GetHeight(), image.GetRowSize(), GetColumnShare, 255);
}

void RenormalizeNormals(RylImage& image)
{
    // Decoding gives half the true length, -0.5 to 0.5, which does not matter as the vector is
    // normalized next.
    const auto Decode = [](uint8_t uiValue) { return float(uiValue) / 255.0f - 0.5f; };
    const auto Encode = [](float fValue) { return uint8_t((fValue + 1.0f) * 127.5f + 0.5f); };
#pragma omp parallel for
    for (int y = 0; y < image.GetHeight(); ++y)
    {
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            uint8_t* pPixel = image.GetPixel(x, y);
            const RylVector3 vecNormal =
                RylVector3(Decode(pPixel[0]), Decode(pPixel[1]), Decode(pPixel[2])).Normalized();
            pPixel[0] = Encode(vecNormal.x);
            pPixel[1] = Encode(vecNormal.y);
            pPixel[2] = Encode(vecNormal.z);
        }
    }
}

RylImage MergeTransmission(const RylImage& specular, const RylImage& transmission, float fScalar)
{
    // A scalar of 2.7 gives the factor 10: a red of 20 becomes alpha 200, and from 26 on the alpha
    // stays at 255. Below 1 the alpha is 0 everywhere.
    const int nFactor = 5 * int(std::clamp(fScalar, 0.0f, 255.0f));
    RylImage merged(specular.GetWidth(), specular.GetHeight(), 4);
    for (int y = 0; y < merged.GetHeight(); ++y)
    {
        for (int x = 0; x < merged.GetWidth(); ++x)
        {
            std::copy_n(specular.GetPixel(x, y), 3, merged.GetPixel(x, y));
            merged.GetPixel(x, y)[c_nAlpha] = uint8_t(std::min(nFactor * transmission.GetPixel(x, y)[c_nRed], 255));
        }
    }
    return merged;
}

bool SaveExportedImage(const RylImage& image, const std::string& strPath)
{
    if (HasExtension(strPath, "tga"))
    {
        // Exported files declare eight attribute bits, with or without alpha.
        constexpr size_t c_uiDescriptorOffset = 17;
        std::vector<uint8_t> vBytes = image.EncodeTga();
        // Has to come before the descriptor byte is written, as an empty vector has no such byte.
        if (vBytes.empty())
            return false;
        vBytes[c_uiDescriptorOffset] = 8;
        return WriteFileSafely(strPath, vBytes.data(), vBytes.size());
    }

    // To a PNG file, the highest quality only means no compression.
    const int nQuality = HasExtension(strPath, "png") ? -1 : 100;
    // The image is encoded in memory first, so a format that cannot be written fails before the
    // file is touched.
    QBuffer buffer;
    return buffer.open(QIODevice::WriteOnly) &&
           ToQImage(image).save(&buffer, GetExtension(strPath).c_str(), nQuality) &&
           WriteFileSafely(strPath, buffer.data().constData(), buffer.data().size());
}
