// Keeps a window's shadow map up to date, and draws it only when the tree, the light or the wind has changed.
// Everything here needs the window's context.
#pragma once

#include "framework/math/RylBoundingBox.h"
#include "framework/math/RylMatrix4.h"
#include "model/render/ShadowMap.h"

#include <optional>
#include <vector>

class C3dDisplaySystem;
class CTreeModel;

class CShadowPass
{
public:
    // The sizes that the hardware can draw, in rising order; none without framebuffer objects.
    static std::vector<int> ListSizes();

    // False when there is no map of that size to be had. A failure is reported once, until the size changes.
    bool Prepare(int nSize);
    void Release();

    // Draws the prepared map, unless it still shows the same scene in the same light, and hands it to the model.
    void Update(CTreeModel& model, C3dDisplaySystem& display);
    // For changes that Update cannot see, such as those of materials and mesh forces.
    void Invalidate() { m_drawnScene.reset(); }
    int GetDrawCount() const { return m_nDrawCount; }

private:
    // What the map depends on.
    struct SScene
    {
        RylMatrix4 m_matLight;
        RylBoundingBox m_box;
        uint32_t m_uiBatchBuildCount;
        uint32_t m_uiDrawFlags;
        int m_nLod;
        float m_fLodBlend;
        bool m_bFrameOnly;
        bool m_bWind;
        std::vector<std::optional<RylMatrix4>> m_vForces; // nothing for a hidden one

        bool operator==(const SScene&) const = default;
    };

    static SScene Describe(const CTreeModel& model, const RylBoundingBox& box);

    CShadowMap m_cMap;
    int m_nSize = 0; // the last one tried
    int m_nDrawCount = 0;
    std::optional<SScene> m_drawnScene;
};
