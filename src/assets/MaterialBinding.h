#pragma once

#include <cstdint>

// What the model asks for when it puts a material into effect.
struct SMaterialBinding
{
    // The bits of the model's draw flags that a material answers to.
    static constexpr uint32_t c_uiFlatColor = 0x1000;
    static constexpr uint32_t c_uiTextures = 0x2000;
    static constexpr uint32_t c_uiLighting = 0x8000;
    static constexpr uint32_t c_uiNormalMapView = 0x40000;

    int m_nColorSetId = -1; // only remembered, for picking
    int m_nMaterialId = 0;
    uint32_t m_uiDrawFlags = 0;
    bool m_bTexturesOff = false;
    bool m_bHighlightNode = false;      // an edited node, while node editing and selection highlighting are on
    bool m_bHighlightSelection = false; // selected geometry, while selection highlighting is on
    bool m_bTint = false;               // the selection's alternative tint
    bool m_bLightmapDensity = false;    // the render mode that shows the lightmap grid

    bool Has(uint32_t uiFlag) const { return (m_uiDrawFlags & uiFlag) != 0; }
    bool ShowsTextures() const { return Has(c_uiTextures) && !m_bTexturesOff; }
};
