#pragma once

#include "assets/AssetDisplacement.h"
#include "assets/PendingFlag.h"
#include "gl/RylTexture.h"

#include <array>
#include <cstdint>
#include <string>

enum ETextureLayer
{
    LAYER_DIFFUSE,
    LAYER_NORMAL,
    LAYER_SPECULAR,
    LAYER_DETAIL,
    LAYER_DETAIL_NORMAL,
    NUM_TEXTURE_LAYERS
};

inline constexpr std::array<ETextureLayer, NUM_TEXTURE_LAYERS> c_aeTextureLayers = {
    LAYER_DIFFUSE, LAYER_NORMAL, LAYER_SPECULAR, LAYER_DETAIL, LAYER_DETAIL_NORMAL};

// A picture's file for each layer, empty for a layer without one.
using MaterialImages = std::array<std::string, NUM_TEXTURE_LAYERS>;

struct SMaterialLayer
{
    bool Enabled = true;
    std::string Filename; // absolute; change it with SAssetMaterial::SetLayerFilename
    RylTexture Texture;
    bool TextureReload = true;
    int SubstanceOutput = -1; // -1: none chosen
    bool SubstanceOutputPending = false;
};

// Five texture layers and a colour set. Colours are packed as 0xAABBGGRR.
struct SAssetMaterial
{
    std::string Name;
    int ID = -1;
    int ColorID = 0;
    std::string UserData;
    bool ForceCopy = false;
    bool ForceAtlas = false;
    float NormalMapScale = 1.0f;
    bool InvertGreenChannel = false;
    std::array<SMaterialLayer, NUM_TEXTURE_LAYERS> Layers;
    bool BlendBranchIntersections = true;
    float BlendWeight = 2.0f;
    float UnwrapScale = 1.0f;
    int ApexEmitterID = 0;

    // The alpha channel of the Normal layer's file, loaded when it is first sampled.
    mutable CPendingFlag RoughnessReload = true;
    mutable SAssetDisplacement RoughnessSource;

    bool UseColorAdjustment = false;
    uint32_t ColorAdjustment = 0xff808080;
    float ColorAdjustmentAmount = 0.0f;
    uint32_t ColorAdjustmentDetail = 0xff808080;
    float ColorAdjustmentAmountDetail = 0.0f;
    std::array<bool, 3> UsageFlags = {};

    // Points a layer at a file and, when that is a change, calls ReloadLayer.
    void SetLayerFilename(ETextureLayer eLayer, const std::string& strFilename);

    // Drops all that was read from a layer's file. CAssets::RequestTextureUpdate has it read again.
    void ReloadLayer(ETextureLayer eLayer);

    void SetRoughnessSmooth(float fSmooth);
};
