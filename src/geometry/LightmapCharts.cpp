/*
 * Gathers the unwrapped coordinates of skins into charts and later maps them into the places a
 * layout gave those charts. All skins that share a chart must be registered before the first is
 * placed, because placing divides by the bounds that registration grew. Both steps rewrite the
 * skin's coordinates in place, so placing expects them as registration left them.
 */
#include "geometry/LightmapCharts.h"

#include "geometry/Skin.h"

#include <cmath>

namespace
{
SLightmapChartKey MakeKey(EChartMode eMode, const void* pObject, std::uint32_t uiPart, std::uint32_t uiIndex)
{
    if (eMode == EChartMode::PerObject)
        return {pObject, uiPart, uiIndex};
    return {nullptr, 0, uiIndex};
}

// A chart without extent has one place only: its start.
float Fraction(float fValue, float fMin, float fMax)
{
    return fMax > fMin ? (fValue - fMin) / (fMax - fMin) : 0.0f;
}
} // namespace

std::size_t CLightmapChartTable::SKeyHash::operator()(const SLightmapChartKey& key) const
{
    return (std::hash<const void*>()(key.m_pObject) * 31 + key.m_uiPart) * 31 + key.m_uiIndex;
}

SLightmapChart& CLightmapChartTable::operator[](const SLightmapChartKey& key)
{
    // The map holds positions, since growing the vector moves its entries. The size passed here is
    // the place a new entry takes below.
    const auto [it, bNew] = m_mapPositions.try_emplace(key, m_vEntries.size());
    if (bNew)
        m_vEntries.emplace_back(key, SLightmapChart());
    return m_vEntries[it->second].second;
}

void RegisterSkinUvRegion(EChartMode eMode, CLightmapChartTable& table, const void* pObject, CSkin& skin,
                          std::uint32_t uiPart, std::uint32_t uiIndex, float fScale)
{
    if (eMode == EChartMode::Off || !skin.HasGeometry())
        return;

    SLightmapChart& chart = table[MakeKey(eMode, pObject, uiPart, uiIndex)];
    if (!chart.m_pSkin)
        chart.m_fArea = skin.ComputeSurfaceArea();
    chart.m_pSkin = &skin;
    chart.m_fScale = fScale;

    RylVector2 vecMin(FLT_MAX, FLT_MAX);
    RylVector2 vecMax(-FLT_MAX, -FLT_MAX);
    // Only vertices that a triangle uses set the bounds, yet all are shifted, so an unused one may
    // end up outside them.
    for (const std::uint32_t uiVertex : skin.Indices())
    {
        vecMin = Min(vecMin, skin.Extras()[uiVertex].m_vecUnwrappedUv);
        vecMax = Max(vecMax, skin.Extras()[uiVertex].m_vecUnwrappedUv);
    }
    for (SSkinVertexExtra& extra : skin.Extras())
        extra.m_vecUnwrappedUv -= vecMin;

    // Each registered skin now starts at zero, so skins sharing a chart lie over one another:
    // widths 2 and 3 need a chart 3 wide, not 5.
    chart.m_vecMin = Min(chart.m_vecMin, RylVector2());
    chart.m_vecMax = Max(chart.m_vecMax, vecMax - vecMin);
}

void PlaceSkinUvsInRegion(EChartMode eMode, CLightmapChartTable& table, const void* pObject, CSkin& skin,
                          std::uint32_t uiPart, std::uint32_t uiIndex, const std::function<float(float)>& curve)
{
    if (eMode == EChartMode::Off)
        return;

    const SLightmapChart& chart = table[MakeKey(eMode, pObject, uiPart, uiIndex)];
    // The vertices of a ring follow each other and share their v, and a curve can be slow to read.
    float fLastV = NAN;
    float fLastCurved = 0.0f;
    for (SSkinVertexExtra& extra : skin.Extras())
    {
        RylVector2& vecUv = extra.m_vecUnwrappedUv;
        const float u = Fraction(vecUv.x, chart.m_vecMin.x, chart.m_vecMax.x);
        float v = Fraction(vecUv.y, chart.m_vecMin.y, chart.m_vecMax.y);
        if (curve)
        {
            // NAN differs from every number, so the first vertex reads the curve.
            if (v != fLastV)
                fLastCurved = curve(1.0f - v);
            fLastV = v;
            v = fLastCurved;
        }
        vecUv = ComponentProduct({u, v}, chart.m_vecPlacedSize) + chart.m_vecPlacedOffset;
    }
}
