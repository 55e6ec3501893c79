#pragma once

#include <cstdint>
#include <string>

// The values are stored in documents.
enum class EFaceCulling : int
{
    None = 0,
    Back = 1,
    Front = 2
};

// How a material answers light. Colours are packed as 0xAABBGGRR.
struct SAssetColorSet
{
    std::string Name;
    int ID = -1;
    uint32_t Diffuse = 0xffffffff;
    float LightScalar = 1.0f;
    float DiffuseAlphaScalar = 1.5f;
    uint32_t ActualAmbient = 0xff808080;
    bool LinkedAmbient = false; // the ambient colour follows Diffuse
    float Contrast = 0.5f;
    bool UseSpecular = true;
    uint32_t Specular = 0xff191919;
    float Shininess = 13.6f;
    bool UseTransmission = true;
    uint32_t Transmission = 0xff545454;
    float TransmissionViewDependence = 0.75f;
    float TransmissionShadowLightness = 0.5f;
    EFaceCulling Culling = EFaceCulling::None;

    uint32_t GetAmbient() const { return LinkedAmbient ? Diffuse : ActualAmbient; }

    bool operator==(const SAssetColorSet&) const = default;
};
