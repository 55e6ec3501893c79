// The colours and scalars that a material hands to the lit shader programs. Nothing here calls OpenGL.
#pragma once

#include "assets/MaterialBinding.h"
#include "framework/math/RylColor.h"

class CShaderManager;
struct SAssetColorSet;
struct SAssetMaterial;

// The passes in which the simplification tool renders one property of the materials as an image.
enum class EBakePass
{
    None,
    Specular,
    Transmission
};

void SetMaterialUniforms(CShaderManager& shaders, const SMaterialBinding& binding, const SAssetMaterial& material,
                         const SAssetColorSet& colorSet, EBakePass eBakePass);

// A neutral grey, for geometry without a material.
void SetDefaultMaterialUniforms(CShaderManager& shaders, const SMaterialBinding& binding);

inline constexpr RylColor c_colorOpaqueBlack(0.0f, 0.0f, 0.0f, 1.0f);
inline constexpr RylColor c_colorOpaqueWhite(1.0f, 1.0f, 1.0f, 1.0f);
inline constexpr float c_fDefaultShininess = 13.7f;

constexpr RylColor OpaqueGrey(float fLevel)
{
    return {fLevel, fLevel, fLevel, 1.0f};
}
