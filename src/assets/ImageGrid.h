#pragma once

#include <cstdint>
#include <string>
#include <utility>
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

// What a grid loaded from a file takes of the room that the grids of all libraries share, given back when the grid
// goes; a copy takes it again.
class CGridShare
{
public:
    CGridShare() = default;
    explicit CGridShare(int64_t nBytes);
    CGridShare(const CGridShare& other) : CGridShare(other.m_nBytes) {}
    CGridShare(CGridShare&& other) noexcept : m_nBytes(std::exchange(other.m_nBytes, 0)) {}
    CGridShare& operator=(CGridShare other) noexcept
    {
        std::swap(m_nBytes, other.m_nBytes);
        return *this;
    }
    ~CGridShare();

    // What the grids that live take together.
    static int64_t GetHeld();

private:
    int64_t m_nBytes = 0;
};

// One channel of an image as floats, row by row from the bottom.
struct SImageGrid
{
    std::vector<float> Values;
    int Width = 0;
    int Height = 0;
    CGridShare Share;

    bool IsEmpty() const { return Values.empty(); }
};

constexpr float c_fMaxImageSmooth = 10.0f;

// Replaces the grid by a channel of an image file; it is empty after a failure. A smoothing amount above 0 shrinks
// the image and blurs it with that standard deviation in pixels. The grids loaded take together no more than the read
// budget (GetReadBudgetBytes): past it an image is halved until its grid fits, or left out, with a warning that names
// the file.
bool LoadImageChannel(SImageGrid& grid, const std::string& strFilename, EImageChannel eChannel, float fSmooth);

// Samples a grid that is not empty; the image repeats in both directions.
float SampleGridBilinear(const SImageGrid& grid, float fU, float fV);

// 64 x 64 values of tileable noise from -0.5 to 0.5.
const SImageGrid& BuiltInNoise();
