/*
 * Changes what a material's layers and roughness are read from: it drops the loaded data and
 * raises reload flags, and leaves the loading itself to others.
 */
#include "assets/AssetMaterial.h"

void SAssetMaterial::SetLayerFilename(ETextureLayer eLayer, const std::string& strFilename)
{
    // Setting the same path again keeps the loaded texture; ReloadLayer forces a fresh read.
    if (Layers[eLayer].Filename == strFilename)
        return;
    Layers[eLayer].Filename = strFilename;
    ReloadLayer(eLayer);
}

void SAssetMaterial::ReloadLayer(ETextureLayer eLayer)
{
    Layers[eLayer].Texture.Release();
    Layers[eLayer].TextureReload = true;
    if (eLayer == LAYER_NORMAL)
        RoughnessReload = true;
}

void SAssetMaterial::SetRoughnessSmooth(float fSmooth)
{
    if (RoughnessSource.Smooth == fSmooth)
        return;
    RoughnessSource.Smooth = fSmooth;
    RoughnessSource.Image = {};
    RoughnessReload = true;
}
