/*
 * Builds one 64 x 64 noise image on first use and hands the same grid to each caller. Four octaves
 * are summed, shifted to a set mean, bent towards fixed levels in one corner, and turned into
 * values from -0.5 to 0.5. The octaves draw in turn from one generator with a fixed seed, so their
 * order shapes the result.
 */
#include "assets/ImageGrid.h"

#include "framework/math/RylVector2.h"
#include "framework/math/SmallRandom.h"

#include <numeric>

namespace
{

// Has to be a multiple of each lattice side passed to AddOctave, which divides it in whole
// numbers.
constexpr int c_nSide = 64;
constexpr float c_fMeanLevel = 106.0f;

// Grey levels that the first two rows open with; the noise around them is bent to meet them.
constexpr int c_nOpeningWidth = 10;
constexpr float c_aafOpeningLevels[2][c_nOpeningWidth] = {{128, 126, 119, 105, 89, 87, 92, 93, 88, 80},
                                                          {130, 123, 111, 96, 86, 81, 83, 84, 81, 76}};
constexpr float c_fOpeningReach = 7.0f;

float SmoothStep(float t)
{
    return t * t * (3.0f - 2.0f * t);
}

// Adds a lattice of random values, eased between its points, that repeats with the image.
void AddOctave(std::vector<float>& vLevels, int nLatticeSide, float fAmplitude, CSmallRandom& random)
{
    SImageGrid lattice{std::vector<float>(nLatticeSide * nLatticeSide), nLatticeSide, nLatticeSide};
    for (float& fValue : lattice.Values)
        fValue = random.NextRange(-fAmplitude, fAmplitude);

    const int nStep = c_nSide / nLatticeSide;
    // Gives the position as a fraction of the image. With 4 lattice points a step is 16 pixels, so
    // pixel 24 lies halfway from point 1 to 2 and gives 1.5 / 4 = 0.375.
    const auto Eased = [&](int n) { return (n / nStep + SmoothStep(float(n % nStep) / nStep)) / nLatticeSide; };
    for (int i = 0; i < c_nSide * c_nSide; ++i)
        vLevels[i] += SampleGridBilinear(lattice, Eased(i % c_nSide), Eased(i / c_nSide));
}

void BendToOpening(std::vector<float>& vLevels)
{
    for (int i = 0; i < c_nSide * c_nSide; ++i)
    {
        // Counts the far half as negative, 63 as -1, so that the bending also crosses the edges
        // and the image still tiles.
        const auto Centred = [](int n) { return n < c_nSide / 2 ? n : n - c_nSide; };
        const int x = Centred(i % c_nSide);
        const int y = Centred(i / c_nSide);
        const int nNearestX = Clamp(x, 0, c_nOpeningWidth - 1);
        const int nNearestY = Clamp(y, 0, 1);
        const float fDistance = RylVector2(float(x - nNearestX), float(y - nNearestY)).Length();
        // At distance 0 the opening level replaces the noise, at 3.5 the two mix evenly, and from
        // 7 on the noise is untouched.
        vLevels[i] = Lerp(c_aafOpeningLevels[nNearestY][nNearestX], vLevels[i],
                          SmoothStep(Clamp01(fDistance / c_fOpeningReach)));
    }
}

SImageGrid MakeNoise()
{
    CSmallRandom random(7);
    std::vector<float> vLevels(c_nSide * c_nSide);
    AddOctave(vLevels, 4, 45.0f, random);
    AddOctave(vLevels, 8, 70.0f, random);
    AddOctave(vLevels, 16, 35.0f, random);
    AddOctave(vLevels, 32, 10.0f, random);

    const float fMean = std::accumulate(vLevels.begin(), vLevels.end(), 0.0f) / float(vLevels.size());
    // Shifted before the bending, which would otherwise have its fixed levels moved too.
    for (float& fLevel : vLevels)
        fLevel += c_fMeanLevel - fMean;
    BendToOpening(vLevels);

    for (float& fLevel : vLevels)
        fLevel = Clamp(std::round(fLevel), 0.0f, 255.0f) / 255.0f - 0.5f;
    return {std::move(vLevels), c_nSide, c_nSide};
}

} // namespace

const SImageGrid& BuiltInNoise()
{
    // A local static is initialised once, even if several threads make the first call.
    static const SImageGrid s_noise = MakeNoise();
    return s_noise;
}
