// Displacement, roughness and mask images, which workers sample for every vertex.
#include "assets/Assets.h"

#include <mutex>

namespace
{

// The middle of the range, which SampleDisplacement's noise formula also gives for a noise value
// of 0.
constexpr float c_fNoDisplacement = 0.5f;

float SampleOr(float fDefault, const SImageGrid& grid, float fU, float fV)
{
    return grid.IsEmpty() ? fDefault : SampleGridBilinear(grid, fU, fV);
}

void LoadRoughnessOnce(const SAssetMaterial& material)
{
    static std::mutex s_mutex;
    const std::lock_guard lock(s_mutex);
    // Workers that waited for the lock while another loaded the image leave here.
    if (!material.RoughnessReload)
        return;
    // Roughness is read from the alpha channel of the normal map's file. Both fields must be set
    // before the load, which reads them.
    material.RoughnessSource.Channel = EImageChannel::Alpha;
    material.RoughnessSource.Filename = material.Layers[LAYER_NORMAL].Filename;
    CAssets::LoadDisplacementImage(material.RoughnessSource);
    // Cleared even when loading fails, so a missing file is not tried again for each vertex. An
    // image that is left empty then samples as 0.5.
    material.RoughnessReload = false;
}

} // namespace

bool CAssets::LoadDisplacementImage(SAssetDisplacement& displacement)
{
    return LoadImageChannel(displacement.Image, displacement.Filename, displacement.Channel, displacement.Smooth);
}

bool CAssets::LoadMaskImage(SAssetMask& mask)
{
    return LoadImageChannel(mask.Image, mask.Filename, mask.Channel, 0.0f);
}

float CAssets::SampleDisplacement(int nSourceId, int nMaterialId, float fU, float fV) const
{
    // Maps noise around 0 to values around 0.5: -1 gives 0, and 1 gives 1. The noise runs four
    // times as fast along V, so an fV of 0.25 samples it at 1.
    if (nSourceId == c_nNoiseDisplacementId)
        return 0.5f * SampleGridBilinear(BuiltInNoise(), fU, 4.0f * fV) + 0.5f;
    if (nSourceId == c_nMaterialDisplacementId)
        return SampleMaterialRoughness(nMaterialId, fU, fV);
    return SampleDisplacementAsset(nSourceId, fU, fV);
}

float CAssets::SampleDisplacementAsset(int nId, float fU, float fV) const
{
    const SAssetDisplacement* pDisplacement = FindDisplacement(nId);
    return pDisplacement ? SampleOr(c_fNoDisplacement, pDisplacement->Image, fU, fV) : c_fNoDisplacement;
}

float CAssets::SampleMaterialRoughness(int nMaterialId, float fU, float fV) const
{
    const SAssetMaterial* pMaterial = FindMaterial(nMaterialId);
    if (!pMaterial)
        return c_fNoDisplacement;
    if (pMaterial->RoughnessReload)
        LoadRoughnessOnce(*pMaterial);
    return SampleOr(c_fNoDisplacement, pMaterial->RoughnessSource.Image, fU, fV);
}

float CAssets::SampleMask(const SAssetMask& mask, float fU, float fV)
{
    // A mask without an image gives 0, not the middle value used for displacement.
    return SampleOr(0.0f, mask.Image, fU, fV);
}
