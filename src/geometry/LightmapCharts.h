// Gives every lightmapped skin a region of one shared atlas. An unwrap registers the skins as charts, requests a texel
// size for each chart, lays the charts out, and then places each skin's unwrapped coordinates in its chart.
#pragma once

#include "framework/math/RylVector2.h"

#include <cfloat>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

class CSkin;

// Stored in documents. Any other value acts as Shared.
enum class EChartMode
{
    Off = 0,
    Shared = 1,   // one chart for all skins of a material
    PerObject = 2 // one chart for each object, part and material
};

struct SLightmapChartKey
{
    const void* m_pObject = nullptr;
    std::uint32_t m_uiPart = 0;
    std::uint32_t m_uiIndex = 0; // a material ID

    bool operator==(const SLightmapChartKey&) const = default;
};

struct SLightmapChart
{
    RylVector2 m_vecMin{FLT_MAX, FLT_MAX}; // bounds of the registered coordinates
    RylVector2 m_vecMax{-FLT_MAX, -FLT_MAX};
    float m_fScale = 1.0f;
    RylVector2 m_vecTexelSize;    // requested before the layout, granted after it
    RylVector2 m_vecBaseSize;     // the layout's copy of the request
    RylVector2 m_vecPlacedOffset; // in atlas units, 0 to 1
    RylVector2 m_vecPlacedSize;
    float m_fArea = 0.0f;           // of the first skin registered
    float m_fSide = 0.0f;           // of a square of that area, which goes into the size requested
    const CSkin* m_pSkin = nullptr; // the last skin registered
};

// Iterates in the order of registration, so that a layout never depends on where objects lie in memory.
class CLightmapChartTable
{
public:
    using SEntry = std::pair<const SLightmapChartKey, SLightmapChart>;

    // Adds a missing key, which moves the other charts.
    SLightmapChart& operator[](const SLightmapChartKey& key);
    bool contains(const SLightmapChartKey& key) const { return m_mapPositions.contains(key); }

    bool empty() const { return m_vEntries.empty(); }
    std::size_t size() const { return m_vEntries.size(); }
    auto begin() { return m_vEntries.begin(); }
    auto end() { return m_vEntries.end(); }
    auto begin() const { return m_vEntries.begin(); }
    auto end() const { return m_vEntries.end(); }

private:
    struct SKeyHash
    {
        std::size_t operator()(const SLightmapChartKey& key) const;
    };

    std::vector<SEntry> m_vEntries;
    std::unordered_map<SLightmapChartKey, std::size_t, SKeyHash> m_mapPositions;
};

// Shifts the skin's unwrapped coordinates to start at (0, 0) and grows its chart by them. A skin without triangles
// gets no chart.
void RegisterSkinUvRegion(EChartMode eMode, CLightmapChartTable& table, const void* pObject, CSkin& skin,
                          std::uint32_t uiPart, std::uint32_t uiIndex, float fScale);

// Maps the skin's unwrapped coordinates into its placed chart. With a curve, the normalised v becomes curve(1 - v).
void PlaceSkinUvsInRegion(EChartMode eMode, CLightmapChartTable& table, const void* pObject, CSkin& skin,
                          std::uint32_t uiPart, std::uint32_t uiIndex, const std::function<float(float)>& curve = {});

// What one layout was asked and what it granted. Packing depends on nothing else, so a layout asked the same again
// takes the same places from here instead of packing anew.
class CLightmapLayoutMemo
{
public:
    // False, leaving the table alone, unless it asks what was asked before.
    bool Recall(CLightmapChartTable& table, const RylVector2& vecRequestedAtlas) const;
    void Remember(std::vector<RylVector2> vRequests, const RylVector2& vecRequestedAtlas,
                  const CLightmapChartTable& table);
    void Forget() { *this = {}; }

private:
    struct SGranted
    {
        RylVector2 m_vecBaseSize, m_vecTexelSize, m_vecPlacedOffset, m_vecPlacedSize;
    };

    RylVector2 m_vecRequestedAtlas;
    std::vector<RylVector2> m_vRequests; // the charts' texel sizes, in the table's order
    std::vector<SGranted> m_vGranted;
};

// Places all charts without overlap and as large as they fit. The atlas size, in texels, grows with a warning when it
// cannot hold them. False when the user cancels.
bool LayoutLightmapCharts(CLightmapChartTable& table, RylVector2& vecAtlasSize, CLightmapLayoutMemo* pMemo = nullptr);
