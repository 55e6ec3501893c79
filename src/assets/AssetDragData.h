// What a drag out of an asset pane carries. The bytes travel as they lie in memory.
#pragma once

#include <cstdint>

enum class EAssetKind : int32_t
{
    ColorSet = 1,
    Material = 2,
    Mesh = 3,
    Displacement = 4,
    Mask = 5
};

struct SAssetDragData
{
    EAssetKind m_eKind = EAssetKind::ColorSet;
    int32_t m_nIndex = 0; // in the pane's list
    int32_t m_nAssetId = 0;
};
static_assert(sizeof(SAssetDragData) == 12);
