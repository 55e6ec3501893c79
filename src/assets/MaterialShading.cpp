/*
 * Turns a material's colour set, or plain grey defaults, into the uniforms that describe how a
 * surface takes light. Both public functions fill an SShading, flatten it when the binding is
 * unlit, and hand it to SetShading, which packs it into vectors. The material path has one more
 * step before that, which isolates a property for baking. Blend weight, green channel sign and
 * colour adjustments bypass SShading and go straight to the shader manager afterwards.
 */
#include "assets/MaterialShading.h"

#include "assets/AssetColorSet.h"
#include "assets/AssetMaterial.h"
#include "gl/ShaderManager.h"

namespace
{

using enum EShaderUniformSlot;

// The values start as those of geometry without a material.
struct SShading
{
    RylColor m_colorAmbient = OpaqueGrey(0.5f);
    RylColor m_colorDiffuse = OpaqueGrey(0.75f);
    RylColor m_colorSpecular = OpaqueGrey(0.1f);
    RylColor m_colorTransmission = OpaqueGrey(0.3333f);
    float m_fLightScalar = 1.0f;
    float m_fShininess = c_fDefaultShininess;
    float m_fBackLight = 1.0f; // 1 - contrast
    float m_fViewDependence = 0.0f;
    float m_fShadowLightness = 0.0f;
    float m_fAlphaScalar = 1.0f;
    bool m_bCullsBackFaces = true;
};

// The braces fill SShading by position, so the values must stay in the order of its fields.
// Several neighbours are floats, and a swap among them would compile unnoticed.
SShading ShadingOf(const SAssetColorSet& colorSet, bool bTexturesOff)
{
    const bool bSpecular = colorSet.UseSpecular && !bTexturesOff;
    return {RylColor::FromPacked(colorSet.GetAmbient()),
            RylColor::FromPacked(colorSet.Diffuse),
            bSpecular ? RylColor::FromPacked(colorSet.Specular) : c_colorOpaqueBlack,
            colorSet.UseTransmission ? RylColor::FromPacked(colorSet.Transmission) : OpaqueGrey(0.333f),
            colorSet.LightScalar,
            colorSet.Shininess,
            1.0f - colorSet.Contrast,
            colorSet.TransmissionViewDependence,
            colorSet.TransmissionShadowLightness,
            colorSet.DiffuseAlphaScalar,
            colorSet.Culling == EFaceCulling::Back};
}

// Flat colour wins over lighting: a binding with both flags counts as unlit.
bool IsLit(const SMaterialBinding& binding)
{
    return binding.Has(SMaterialBinding::c_uiLighting) && !binding.Has(SMaterialBinding::c_uiFlatColor);
}

// Replaces the colours and both light factors by neutral values. Shininess, view dependence,
// shadow lightness, alpha and culling keep what they had.
void MakeUnlit(SShading& shading, float fTransmission)
{
    shading.m_colorAmbient = shading.m_colorDiffuse = c_colorOpaqueWhite;
    shading.m_colorSpecular = c_colorOpaqueBlack;
    shading.m_colorTransmission = OpaqueGrey(fTransmission);
    shading.m_fLightScalar = shading.m_fBackLight = 1.0f;
}

// All goes black but the property that is baked, which goes white.
void IsolateForBaking(SShading& shading, const SAssetColorSet& colorSet, EBakePass eBakePass)
{
    shading.m_colorAmbient = shading.m_colorDiffuse = c_colorOpaqueBlack;
    if (eBakePass == EBakePass::Transmission)
    {
        shading.m_fLightScalar = 5.0f;
        // Black has to be set here, since ShadingOf gives a grey and not black when transmission
        // is unused.
        shading.m_colorTransmission = colorSet.UseTransmission ? c_colorOpaqueWhite : c_colorOpaqueBlack;
    }
    else if (colorSet.UseSpecular)
    {
        shading.m_fShininess = 1.126f;
        shading.m_colorSpecular = c_colorOpaqueWhite;
    }
}

// A highlighted node takes precedence, and m_bTint matters only for a selection without one. The
// highlights carry alpha 0.5, while black with alpha 1 stands for no highlight.
RylColor TintOf(const SMaterialBinding& binding)
{
    if (binding.m_bHighlightNode)
        return binding.m_bHighlightSelection ? RylColor(0.6f, 0.45f, 0.6f, 0.5f)
                                             : RylColor(0.3375f, 0.50625f, 0.675f, 0.5f);
    if (binding.m_bHighlightSelection)
        return binding.m_bTint ? RylColor(0.28125f, 0.421875f, 0.46875f, 0.5f) : RylColor(0.0f, 0.45f, 0.45f, 0.5f);
    return c_colorOpaqueBlack;
}

void SetShading(CShaderManager& shaders, const SMaterialBinding& binding, const SShading& s)
{
    shaders.SetVector4v(MaterialAmbient, s.m_colorAmbient.Data());
    shaders.SetVector4v(MaterialDiffuse, s.m_colorDiffuse.Data());
    shaders.SetVector4v(MaterialSpecular, s.m_colorSpecular.Data());
    shaders.SetVector4v(MaterialTransmission, s.m_colorTransmission.Data());
    shaders.SetVector4(MaterialLighting, s.m_fLightScalar, s.m_fShininess, s.m_fBackLight, s.m_fViewDependence);
    // The last component is a sign: -1 when back faces are culled, 1 for any other culling.
    shaders.SetVector4(MaterialSurface, s.m_fShadowLightness, 1.0f, s.m_fAlphaScalar,
                       s.m_bCullsBackFaces ? -1.0f : 1.0f);
    shaders.SetFloat(NormalMapView, IsLit(binding) && binding.Has(SMaterialBinding::c_uiNormalMapView) ? 1.0f : 0.0f);
    shaders.SetVector4v(SelectionTint, TintOf(binding).Data());
}

// The amount travels in the alpha channel, in place of the colour's own alpha. With the default
// arguments the whole vector is zero, which is how an adjustment is cleared.
void SetColorAdjustment(CShaderManager& shaders, EShaderUniformSlot eSlot, uint32_t uiColor = 0, float fAmount = 0.0f)
{
    shaders.SetVector4v(eSlot, RylColor::FromPacked(uiColor).WithAlpha(fAmount).Data());
}

void ClearColorAdjustments(CShaderManager& shaders)
{
    SetColorAdjustment(shaders, ColorAdjustment);
    SetColorAdjustment(shaders, DetailColorAdjustment);
}

} // namespace

void SetMaterialUniforms(CShaderManager& shaders, const SMaterialBinding& binding, const SAssetMaterial& material,
                         const SAssetColorSet& colorSet, EBakePass eBakePass)
{
    SShading shading = ShadingOf(colorSet, binding.m_bTexturesOff);
    if (!IsLit(binding))
        MakeUnlit(shading, 0.3333f);
    // Must follow MakeUnlit, which would turn the black ambient and diffuse white again.
    if (eBakePass != EBakePass::None)
        IsolateForBaking(shading, colorSet, eBakePass);
    SetShading(shaders, binding, shading);

    if (binding.ShowsTextures())
        shaders.SetFloat(Miscellaneous, material.InvertGreenChannel ? -1.0f : 1.0f);
    shaders.SetComponent(MaterialBlend, 2, material.BlendBranchIntersections ? material.BlendWeight : 0.0f);

    if (material.UseColorAdjustment && binding.Has(SMaterialBinding::c_uiTextures) &&
        !binding.Has(SMaterialBinding::c_uiFlatColor))
    {
        SetColorAdjustment(shaders, ColorAdjustment, material.ColorAdjustment, material.ColorAdjustmentAmount);
        SetColorAdjustment(shaders, DetailColorAdjustment, material.ColorAdjustmentDetail,
                           material.ColorAdjustmentAmountDetail);
    }
    else
    {
        // Written even without an adjustment, so that the values of an earlier material do not
        // carry over.
        ClearColorAdjustments(shaders);
    }
}

void SetDefaultMaterialUniforms(CShaderManager& shaders, const SMaterialBinding& binding)
{
    SShading shading;
    if (!IsLit(binding))
        MakeUnlit(shading, 0.333f);
    SetShading(shaders, binding, shading);

    shaders.SetFloat(Miscellaneous, 1.0f);
    shaders.SetComponent(MaterialBlend, 1, 0.0f);
    shaders.SetComponent(MaterialBlend, 2, 0.0f);
    ClearColorAdjustments(shaders);
}
