// The cameras of a 3DS file. Assimp drops the target of an animated one and takes focal lengths for angles.
#pragma once

#include <map>
#include <string>
#include <string_view>

// The contents of a camera chunk, with Z up.
struct SStudioCamera
{
    float m_afPosition[3];
    float m_afTarget[3];
    float m_fRoll;        // in degrees
    float m_fFocalLength; // in millimetres, on film 36 wide
};
static_assert(sizeof(SStudioCamera) == 32);

// By name.
std::map<std::string, SStudioCamera> ReadStudioCameras(std::string_view file);
