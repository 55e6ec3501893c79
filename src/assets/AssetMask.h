#pragma once

#include "assets/ImageGrid.h"

// The values are stored in documents.
enum class EMaskType : int
{
    Terrain = 0, // by elevation and slope
    Texcoord = 1,
    Image = 2
};

// Says where on a zone or a branch children may grow.
struct SAssetMask
{
    std::string Name;
    int ID = -1;
    bool Exclusive = false;
    float Fuzziness = 0.0f;
    EMaskType Type = EMaskType::Terrain;
    float MinElevation = 0.0f;
    float MaxElevation = 1.0f;
    float MinSlope = 0.0f;
    float MaxSlope = 1.0f;
    float MinU = 0.0f;
    float MaxU = 1.0f;
    float MinV = 0.0f;
    float MaxV = 1.0f;
    std::string Filename;
    EImageChannel Channel = EImageChannel::Grey;
    float AbsMinElevation = 0.0f;
    float AbsMaxElevation = 50.0f;
    bool UseRelative = true; // the relative elevation range holds, not the absolute one
    int Layer = 0;           // 0: the base texture coordinates, else the detail ones
    SImageGrid Image;
};
