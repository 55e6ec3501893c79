// Searches for the largest exponent at which all charts, each base size raised to it, still fit the atlas.
#include "framework/app/Messages.h"
#include "framework/app/RylSysApp.h"
#include "framework/app/RylTimer.h"
#include "geometry/LightmapCharts.h"
#include "geometry/RectanglePacker.h"

#include <algorithm>
#include <bit>
#include <iterator>

namespace
{
constexpr float c_fSmallestChart = 2.0f; // texels, which is every chart's size at exponent 0
// Ends the doubling when charts stay small at any exponent, as base sizes of 0 and 1 do.
constexpr float c_fExponentLimit = 100.0f;
// Each step halves the range, so five leave 1/32 of it: an upper exponent of 4 is settled to
// within 0.125.
constexpr int c_nBisectionSteps = 5;
constexpr double c_dStepSecondsLimit = 20.0;
constexpr float c_fInsetTexels = 1.2f;
constexpr float c_fShiftTexels = 0.1f;
constexpr std::size_t c_nChartsPerProgress = 1024;

float Sanitized(float fSize)
{
    // NaN must not reach the sort by size, which needs a consistent order. A size of 0 still gets
    // the smallest chart.
    return std::isfinite(fSize) ? std::max(fSize, 0.0f) : 0.0f;
}

float TexelsAt(float fBase, float fExponent)
{
    // A base of 10 at exponent 1.5 gives 31.6, cut to 31, plus 1 makes 32 texels. At exponent 0
    // the result is 1 + 1 = 2 for any base.
    return std::max(1.0f, std::floor(std::pow(fBase, fExponent))) + 1.0f;
}

// Doubles the atlas until a square grid of the smallest charts fits, so that exponent 0 always packs.
RylVector2 GrowAtlas(const RylVector2& vecRequested, std::size_t nCharts)
{
    const float fNeeded = c_fSmallestChart * static_cast<float>(std::ceil(std::sqrt(nCharts)));
    // A side of 0 would stay 0 however often it is doubled, so both start at 2 or more. Ten charts
    // need a 4 by 4 grid, which is 8 texels a side; a request of 4 x 16 then becomes 8 x 32.
    RylVector2 vecAtlas =
        Max({Sanitized(vecRequested.x), Sanitized(vecRequested.y)}, {c_fSmallestChart, c_fSmallestChart});
    while (vecAtlas.x < fNeeded || vecAtlas.y < fNeeded)
        vecAtlas *= 2.0f;
    return vecAtlas;
}

// One search over one atlas: it brackets the exponent from above, then bisects. Each attempt
// overwrites the sizes and places in the table's own charts, to which it holds pointers, so the
// table must not gain charts meanwhile.
class CChartLayout
{
public:
    explicit CChartLayout(const RylVector2& vecAtlas) : m_vecAtlas(vecAtlas) {}

    bool Run(CLightmapChartTable& table)
    {
        if (!Proceed("Preparing for layout..."))
            return false;
        GatherCharts(table);
        if (!Proceed("Computing layout..."))
            return false;
        const float fTooLarge = FindUpperExponent();
        return Proceed("Computing optimal layout...") && Bisect(fTooLarge) && Proceed();
    }

private:
    // False from the first cancel on.
    bool Proceed(const char* pText = "")
    {
        // Once set, the flag also stops further calls to UpdateProgress.
        m_bCancelled = m_bCancelled || !SysApp().UpdateProgress(0, pText);
        return !m_bCancelled;
    }

    void GatherCharts(CLightmapChartTable& table)
    {
        for (auto& [key, chart] : table)
        {
            // The request is kept apart because each trial exponent overwrites m_vecTexelSize.
            chart.m_vecBaseSize = {Sanitized(chart.m_vecTexelSize.x), Sanitized(chart.m_vecTexelSize.y)};
            m_vCharts.push_back(&chart);
        }
        // A stable sort leaves charts of equal size in the order of registration, so the same
        // requests give the same layout.
        std::ranges::stable_sort(m_vCharts, std::greater(),
                                 [](const SLightmapChart* pChart) { return pChart->m_vecBaseSize.LengthSquared(); });
    }

    // True when the charts' area alone would fill the atlas.
    bool ComputeChartSizes(float fExponent)
    {
        double dArea = 0.0;
        for (SLightmapChart* pChart : m_vCharts)
        {
            const RylVector2& vecBase = pChart->m_vecBaseSize;
            pChart->m_vecTexelSize = {TexelsAt(vecBase.x, fExponent), TexelsAt(vecBase.y, fExponent)};
            dArea += double{pChart->m_vecTexelSize.x} * pChart->m_vecTexelSize.y;
        }
        return dArea >= double{m_vecAtlas.x} * m_vecAtlas.y;
    }

    float FindUpperExponent()
    {
        float fExponent = 1.0f;
        // The area test needs no packing, so it finds the first candidate cheaply. Real packing
        // then goes on doubling from there for as long as the charts still fit. After a cancel the
        // result means nothing, and Run stops at its next Proceed.
        while (fExponent < c_fExponentLimit && !ComputeChartSizes(fExponent))
            fExponent *= 2.0f;
        while (fExponent < c_fExponentLimit && PackChartsAtExponent(fExponent) && Proceed())
            fExponent *= 2.0f;
        return fExponent;
    }

    // Leaves the charts placed at the best exponent found.
    bool Bisect(float fHigh)
    {
        // Exponent 0 fits by the choice of atlas, so fLow is a valid answer from the start. From
        // then on it moves only to exponents that packed, and fHigh only to those that failed.
        float fLow = 0.0f;
        bool bPacked = false;
        for (int nStep = 0; nStep < c_nBisectionSteps; ++nStep)
        {
            const float fMiddle = (fHigh + fLow) * 0.5f;
            RylTimer timer;
            timer.Start();
            bPacked = PackChartsAtExponent(fMiddle);
            timer.Stop();
            (bPacked ? fLow : fHigh) = fMiddle;
            if (bPacked && timer.GetElapsedSeconds() > c_dStepSecondsLimit)
                break;
            if (!Proceed())
                return false;
        }
        // A failed last step has left trial sizes and places in the charts, so the best exponent
        // must be packed again. After a successful one they already stand at fLow.
        return bPacked || PackChartsAtExponent(fLow);
    }

    bool PackChartsAtExponent(float fExponent)
    {
        ComputeChartSizes(fExponent);
        m_packer.Reset(m_vecAtlas);
        for (std::size_t i = 0; i < m_vCharts.size(); ++i)
        {
            const std::optional<RylVector2> vecCorner = m_packer.Insert(m_vCharts[i]->m_vecTexelSize);
            // False means either no room or a cancel, which Bisect tells apart by calling Proceed
            // afterwards. Charts before this one keep their new places.
            if (!vecCorner || (i % c_nChartsPerProgress == 0 && !Proceed()))
                return false;
            Place(*m_vCharts[i], *vecCorner);
        }
        return true;
    }

    // The inset keeps filtering from reading a neighbour's texels.
    void Place(SLightmapChart& chart, const RylVector2& vecCorner) const
    {
        // A texel of the longer side, so on the shorter axis of an uneven atlas the shift and
        // inset come to less than one of its own texels.
        const float fTexel = 1.0f / std::max(m_vecAtlas.x, m_vecAtlas.y);
        for (int nAxis = 0; nAxis < 2; ++nAxis)
        {
            chart.m_vecPlacedOffset[nAxis] = vecCorner[nAxis] / m_vecAtlas[nAxis] + c_fShiftTexels * fTexel;
            // In a 1024 x 1024 atlas, a chart of 32 texels at corner 64 covers 64.1 to 94.9 of its
            // 64 to 96. The size stays positive because no chart is below 2 texels and the inset
            // takes 1.2 at most.
            chart.m_vecPlacedSize[nAxis] = chart.m_vecTexelSize[nAxis] / m_vecAtlas[nAxis] - c_fInsetTexels * fTexel;
        }
    }

    const RylVector2 m_vecAtlas;
    std::vector<SLightmapChart*> m_vCharts; // largest first
    CRectanglePacker m_packer;
    bool m_bCancelled = false;
};
} // namespace

bool CLightmapLayoutMemo::Recall(CLightmapChartTable& table, const RylVector2& vecRequestedAtlas) const
{
    // Compared bit for bit, since any difference at all may move a chart.
    const auto Same = [](const RylVector2& a, const RylVector2& b) {
        // Unlike ==, this finds a NaN equal to itself and tells 0 from -0.
        return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    };
    if (m_vRequests.empty() || m_vRequests.size() != table.size() || !Same(vecRequestedAtlas, m_vecRequestedAtlas) ||
        !std::ranges::equal(table, m_vRequests, Same, [](const auto& entry) { return entry.second.m_vecTexelSize; }))
        return false;

    // Requests and grants were recorded from the same table, so the matching request count above
    // also keeps this iterator in range.
    auto itGranted = m_vGranted.begin();
    for (auto& [key, chart] : table)
    {
        chart.m_vecBaseSize = itGranted->m_vecBaseSize;
        chart.m_vecTexelSize = itGranted->m_vecTexelSize;
        chart.m_vecPlacedOffset = itGranted->m_vecPlacedOffset;
        chart.m_vecPlacedSize = itGranted->m_vecPlacedSize;
        ++itGranted;
    }
    return true;
}

void CLightmapLayoutMemo::Remember(std::vector<RylVector2> vRequests, const RylVector2& vecRequestedAtlas,
                                   const CLightmapChartTable& table)
{
    m_vRequests = std::move(vRequests);
    m_vecRequestedAtlas = vecRequestedAtlas;
    m_vGranted.clear();
    for (const auto& [key, chart] : table)
        m_vGranted.push_back(
            {chart.m_vecBaseSize, chart.m_vecTexelSize, chart.m_vecPlacedOffset, chart.m_vecPlacedSize});
}

bool LayoutLightmapCharts(CLightmapChartTable& table, RylVector2& vecAtlasSize, CLightmapLayoutMemo* pMemo)
{
    if (table.empty())
        return true;

    const RylVector2 vecRequestedAtlas = vecAtlasSize;
    const RylVector2 vecAtlas = GrowAtlas(vecAtlasSize, table.size());
    if (!pMemo || !pMemo->Recall(table, vecRequestedAtlas))
    {
        std::vector<RylVector2> vRequests;
        if (pMemo)
        {
            // Copied before the run, which replaces the requests with the granted sizes.
            std::ranges::transform(table, std::back_inserter(vRequests),
                                   [](const auto& entry) { return entry.second.m_vecTexelSize; });
            // A cancelled run thus leaves an empty memo, which Recall refuses.
            pMemo->Forget();
        }
        if (!CChartLayout(vecAtlas).Run(table))
            return false;
        if (pMemo)
            pMemo->Remember(std::move(vRequests), vecRequestedAtlas, table);
    }

    // Growth is worked out on each call, so the warning also appears when the places came from the
    // memo.
    if (vecAtlas != vecRequestedAtlas)
        Printf("<warning> Lightmap size had to be increased to %gx%g\n", vecAtlas.x, vecAtlas.y);
    vecAtlasSize = vecAtlas;
    return true;
}
