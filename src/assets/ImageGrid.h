#pragma once

#include <string>
#include <vector>

// The values are stored in documents.
enum class EImageChannel : int
{
    Grey = 0,
    Red = 1,
    Green = 2,
    Blue = 3,
    Alpha = 4
};

// One channel of an image as floats, row by row from the bottom.
struct SImageGrid
{
    std::vector<float> Values;
    int Width = 0;
    int Height = 0;

    bool IsEmpty() const { return Values.empty(); }
};

constexpr float c_fMaxImageSmooth = 10.0f;

// Replaces the grid by a channel of an image file; it is empty after a failure. A smoothing amount above 0 shrinks
// the image and blurs it with that standard deviation in pixels.
bool LoadImageChannel(SImageGrid& grid, const std::string& strFilename, EImageChannel eChannel, float fSmooth);

// Samples a grid that is not empty; the image repeats in both directions.
float SampleGridBilinear(const SImageGrid& grid, float fU, float fV);

// 64 x 64 values of tileable noise from -0.5 to 0.5.
const SImageGrid& BuiltInNoise();
