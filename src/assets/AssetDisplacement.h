#pragma once

#include "assets/ImageGrid.h"

// An image that displaces branch surfaces. Documents call it "Roughness".
struct SAssetDisplacement
{
    std::string Name;
    int ID = -1;
    std::string Filename;
    EImageChannel Channel = EImageChannel::Grey;
    float Smooth = 0.0f;
    SImageGrid Image;
};
