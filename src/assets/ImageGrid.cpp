#include "assets/ImageGrid.h"

#include "framework/app/Memory.h"
#include "framework/app/Messages.h"
#include "framework/image/RylImage.h"
#include "framework/math/MathUtilities.h"

#include <atomic>

namespace
{

// Grids are loaded on the main thread between computes, and a material's roughness by one worker at a time.
std::atomic<int64_t> g_nGridBytes = 0;

int64_t GetGridBytes(int nWidth, int nHeight)
{
    return int64_t(nWidth) * nHeight * int64_t(sizeof(float));
}

// Halves the image until its grid fits what the other grids leave of the budget. False when it does not fit at any
// size; either is reported.
bool ShrinkToBudget(RylImage& image, const std::string& strFilename)
{
    const int64_t nBudget = GetReadBudgetBytes();
    const int64_t nRoom = nBudget - CGridShare::GetHeld();
    int nWidth = image.GetWidth();
    int nHeight = image.GetHeight();
    // A grid has two pixels a side at least.
    while (GetGridBytes(nWidth, nHeight) > nRoom && nWidth >= 4 && nHeight >= 4)
    {
        nWidth /= 2;
        nHeight /= 2;
    }
    const std::string strWhy = FormatString("the displacement, roughness and mask images would take more than the %s "
                                            "that the program gives them",
                                            DescribeMemorySize(nBudget));
    if (GetGridBytes(nWidth, nHeight) > nRoom)
    {
        Printf("<warning> Image [%s] is left out: %s.\n", strFilename, strWhy);
        return false;
    }
    if (nWidth == image.GetWidth() && nHeight == image.GetHeight())
        return true;
    Printf("<warning> Image [%s] is read at %d x %d pixels, not %d x %d: %s.\n", strFilename, nWidth, nHeight,
           image.GetWidth(), image.GetHeight(), strWhy);
    return image.Resize(nWidth, nHeight);
}

constexpr int c_nSmallestSmoothedSide = 16;

// Most of the smoothing comes from working on a smaller image.
void ShrinkForSmoothing(RylImage& image, float fSmooth)
{
    const float fSide = float(std::min(image.GetWidth(), image.GetHeight()));
    const float fTarget = std::trunc(fSide + (c_nSmallestSmoothedSide - fSide) * fSmooth * 0.1f);
    const float fFactor = std::max(Square(fTarget / fSide), c_nSmallestSmoothedSide / fSide);
    image.Resize(TruncateToInt(image.GetWidth() * fFactor + 0.5f), TruncateToInt(image.GetHeight() * fFactor + 0.5f));
}

// A pixel is blue, green, red and perhaps alpha, or one grey byte that counts as red.
float ChannelOf(const uint8_t* pPixel, int nBytes, EImageChannel eChannel)
{
    const float fRed = pPixel[nBytes > 2 ? 2 : 0] / 255.0f;
    const float fGreen = nBytes > 1 ? pPixel[1] / 255.0f : 0.0f;
    const float fBlue = nBytes > 2 ? pPixel[0] / 255.0f : 0.0f;
    switch (eChannel)
    {
    case EImageChannel::Red:
        return fRed;
    case EImageChannel::Green:
        return fGreen;
    case EImageChannel::Blue:
        return fBlue;
    case EImageChannel::Alpha:
        return nBytes > 3 ? pPixel[3] / 255.0f : 0.5f;
    default:
        return (fRed + fGreen + fBlue) / 3.0f;
    }
}

// One side of a Gaussian, from its centre outward.
std::vector<float> MakeBlurKernel(float fSigma, int nMaxLength)
{
    std::vector<float> vWeights = {1.0f};
    float fSum = 1.0f;
    for (int i = 1; i < nMaxLength; ++i)
    {
        const float fExponent = -float(i * i) / (2.0f * fSigma * fSigma);
        if (fExponent < -10.0f)
            break;
        fSum += 2.0f * vWeights.emplace_back(std::exp(fExponent));
    }
    for (float& fWeight : vWeights)
        fWeight /= fSum;
    return vWeights;
}

// Blurs along the rows, wrapping round, and writes them as columns: two passes blur both ways.
SImageGrid BlurRowsAndTranspose(const SImageGrid& grid, const std::vector<float>& vKernel)
{
    SImageGrid result{std::vector<float>(grid.Values.size()), grid.Height, grid.Width};
    const int nReach = int(vKernel.size()) - 1;
#pragma omp parallel for schedule(static)
    for (int y = 0; y < grid.Height; ++y)
    {
        const float* pRow = &grid.Values[size_t(y) * grid.Width];
        for (int x = 0; x < grid.Width; ++x)
        {
            float fSum = 0.0f;
            for (int k = -nReach; k <= nReach; ++k)
            {
                const int n = x + k;
                fSum += vKernel[std::abs(k)] * pRow[n < 0 ? n + grid.Width : n >= grid.Width ? n - grid.Width : n];
            }
            result.Values[size_t(x) * grid.Height + y] = fSum;
        }
    }
    return result;
}

// The two cells that a coordinate falls between, and how far it is from the first to the second.
struct SCellPair
{
    size_t m_uiFirst;
    size_t m_uiSecond;
    float m_fBlend;
};

SCellPair Locate(float fCoordinate, int nCells)
{
    float fFraction = fCoordinate - std::trunc(fCoordinate);
    if (fFraction < 0.0f)
        fFraction += 1.0f;
    float fCell = fFraction * float(nCells);
    if (!(fCell < float(nCells))) // rounded up, or not a number
        fCell = 0.0f;
    const int nFirst = int(fCell);
    return {size_t(nFirst), size_t(nFirst + 1 < nCells ? nFirst + 1 : 0), fCell - float(nFirst)};
}

} // namespace

bool LoadImageChannel(SImageGrid& grid, const std::string& strFilename, EImageChannel eChannel, float fSmooth)
{
    grid = {};
    RylImage image;
    if (strFilename.empty() || !image.Load(strFilename))
        return false;

    fSmooth = std::min(fSmooth, c_fMaxImageSmooth);
    if (fSmooth > 0.0f)
        ShrinkForSmoothing(image, fSmooth);
    if (image.GetWidth() <= 1 || image.GetHeight() <= 1 || !ShrinkToBudget(image, strFilename))
        return false;

    grid.Width = image.GetWidth();
    grid.Height = image.GetHeight();
    grid.Values.resize(size_t(grid.Width) * grid.Height);
    const int nBytes = image.GetBytesPerPixel();
    for (size_t i = 0; i < grid.Values.size(); ++i)
        grid.Values[i] = ChannelOf(image.GetData() + i * nBytes, nBytes, eChannel);

    if (fSmooth > 0.0f)
    {
        const std::vector<float> vKernel = MakeBlurKernel(fSmooth, std::min(grid.Width, grid.Height));
        grid = BlurRowsAndTranspose(BlurRowsAndTranspose(grid, vKernel), vKernel);
    }
    grid.Share = CGridShare(GetGridBytes(grid.Width, grid.Height));
    return true;
}

CGridShare::CGridShare(int64_t nBytes) : m_nBytes(nBytes)
{
    g_nGridBytes.fetch_add(m_nBytes, std::memory_order_relaxed);
}

CGridShare::~CGridShare()
{
    g_nGridBytes.fetch_sub(m_nBytes, std::memory_order_relaxed);
}

int64_t CGridShare::GetHeld()
{
    return g_nGridBytes.load(std::memory_order_relaxed);
}

float SampleGridBilinear(const SImageGrid& grid, float fU, float fV)
{
    const SCellPair columns = Locate(fU, grid.Width);
    const SCellPair rows = Locate(fV, grid.Height);
    const auto AlongRow = [&](size_t uiRow) {
        const float* pRow = grid.Values.data() + uiRow * grid.Width;
        return Lerp(pRow[columns.m_uiFirst], pRow[columns.m_uiSecond], columns.m_fBlend);
    };
    return Lerp(AlongRow(rows.m_uiFirst), AlongRow(rows.m_uiSecond), rows.m_fBlend);
}
