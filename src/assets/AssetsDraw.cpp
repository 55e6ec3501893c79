// Putting materials into effect, for the lit shader programs and for the fixed-function pipeline.
#include "assets/Assets.h"

#include "assets/MaterialShading.h"
#include "framework/app/Messages.h"
#include "framework/files/Paths.h"
#include "gl/GlState.h"
#include "gl/ShaderManager.h"

#include <optional>

namespace
{

// What the five material units hold, in the order of ETextureUnit.
using SUnitTextures = std::array<GLuint, 5>;

// The position in the array is the unit number, so callers must list textures in unit order and
// not in layer order.
void BindUnits(const SUnitTextures& textures)
{
    for (size_t i = 0; i < textures.size(); ++i)
        CShaderManager::SetTexture(textures[i], ETextureUnit(i));
}

void SetCulling(EFaceCulling eCulling)
{
    // With None the face chosen earlier stays set in OpenGL but has no effect until culling is
    // enabled again.
    SetGlEnabled(GL_CULL_FACE, eCulling != EFaceCulling::None);
    if (eCulling != EFaceCulling::None)
        glCullFace(eCulling == EFaceCulling::Front ? GL_FRONT : GL_BACK);
}

void SetFixedMaterial(const RylColor& ambient, const RylColor& diffuse, const RylColor& specular,
                      const RylColor& emission, float fShininess)
{
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient.Data());
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse.Data());
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular.Data());
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission.Data());
    // OpenGL rejects a shininess outside 0 to 128 with an error and keeps the previous value, so a
    // value of 200 is cut to 128.
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, Clamp(fShininess, 0.0f, 128.0f));
}

// Yellow for an edited node, cyan for the selection, magenta for both.
std::optional<RylColor> FixedHighlight(const SMaterialBinding& binding)
{
    if (binding.m_bHighlightNode)
        return binding.m_bHighlightSelection ? RylColor(1.0f, 0.0f, 1.0f) : RylColor(1.0f, 1.0f, 0.0f);
    if (binding.m_bHighlightSelection)
        return RylColor(0.0f, 1.0f, 1.0f);
    return std::nullopt;
}

// Returns the emission that it set: the highlight colour, or black without a highlight.
// BindMaterialForDrawing passes this on to its caller.
RylColor SetFixedColors(const SMaterialBinding& binding, const SAssetColorSet& colorSet)
{
    if (const std::optional<RylColor> highlight = FixedHighlight(binding))
    {
        glColor4fv(highlight->Data());
        // Ambient, diffuse and specular are black, so that the highlight comes from emission alone
        // and looks the same under any light.
        SetFixedMaterial(c_colorOpaqueBlack, c_colorOpaqueBlack, c_colorOpaqueBlack, *highlight, colorSet.Shininess);
        return *highlight;
    }

    const RylColor diffuse = RylColor::FromPacked(colorSet.Diffuse);
    const RylColor specular = colorSet.UseSpecular ? RylColor::FromPacked(colorSet.Specular) : c_colorOpaqueBlack;
    // With the flat-colour flag the current colour is white, while the material's diffuse below
    // still takes the colour set's value.
    glColor4fv(binding.Has(SMaterialBinding::c_uiFlatColor) ? c_colorOpaqueWhite.Data() : diffuse.Data());
    SetFixedMaterial(RylColor::FromPacked(colorSet.GetAmbient()), diffuse, specular, c_colorOpaqueBlack,
                     colorSet.Shininess);
    return c_colorOpaqueBlack;
}

RylColor SetDefaultFixedColors(const SMaterialBinding& binding)
{
    // Here the highlight replaces the diffuse colour and not the emission, so lighting still
    // shades it. The colour is returned in both cases, grey included.
    const RylColor color = FixedHighlight(binding).value_or(OpaqueGrey(0.5f));
    glColor4fv(color.Data());
    SetFixedMaterial(OpaqueGrey(0.25f), color, OpaqueGrey(0.1f), c_colorOpaqueBlack, c_fDefaultShininess);
    return color;
}

// Zero is OpenGL's name for no texture, so a texture that has no object yet gives way to the
// default.
GLuint TextureOr(const RylTexture& texture, GLuint uiDefault)
{
    const GLuint uiName = texture.GetGlName();
    return uiName != 0 ? uiName : uiDefault;
}

// The colour is 0xRRGGBBAA.
GLuint MakeSolidTexture(uint32_t uiColor)
{
    constexpr int c_nSide = 4;
    std::array<uint32_t, c_nSide * c_nSide> auiTexels;
    auiTexels.fill(uiColor);

    // The packed 8_8_8_8 type reads red from the highest byte of each integer whatever the
    // machine's byte order, which is what makes 0xRRGGBBAA hold.
    return MakeNearestTexture(c_nSide, c_nSide, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8, auiTexels.data());
}

// Mesa's software rasterizer takes seconds to filter one leaf that is seen edge-on.
bool CanFilterAnisotropically()
{
    const auto* pszRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString may return null, for instance without a current context, and a string_view must
    // not be built from null. The check therefore stands before the comparison.
    return GLEW_EXT_texture_filter_anisotropic && pszRenderer && !std::string_view(pszRenderer).starts_with("llvmpipe");
}

void ApplyAnisotropy(const std::vector<SAssetMaterial>& vMaterials, int nLevel)
{
    if (!CanFilterAnisotropically())
        return;
    GLfloat fLimit = 1.0f;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &fLimit);
    // The level is an exponent: 0 gives a factor of 1, 3 gives 8 and 4 gives 16. Negative levels
    // count as 0, and the driver's limit caps the result, so level 5 gives 16 where the limit is
    // 16.
    const float fFactor = std::min(std::exp2(float(std::max(nLevel, 0))), fLimit);

    for (const SAssetMaterial& material : vMaterials)
    {
        for (const SMaterialLayer& layer : material.Layers)
        {
            // A layer loaded later is not missed, because LoadMaterialTexture sets the pending
            // flag again.
            if (!layer.Texture.IsLoaded())
                continue;
            const CGlTextureGuard bound(layer.Texture.GetGlName());
            glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, fFactor);
        }
    }
}

} // namespace

void CAssets::InitGraphics()
{
    // The white texture's name marks the work as done, so BeginBinding can call this on every
    // binding. It needs a current OpenGL context.
    if (m_sDefaultTextures.m_uiWhite != 0)
        return;
    // The order is white, flat normal, detail, mask, and BindShaderTextures unpacks it by
    // position. The flat normal is 0x80, 0x80, 0xff, which decodes to a normal pointing straight
    // out of the surface.
    m_sDefaultTextures = {MakeSolidTexture(0xffffffff), MakeSolidTexture(0x8080ffff), MakeSolidTexture(0xffffff00),
                          MakeSolidTexture(0x00000000)};
    m_cGridTexture.Load(GetAppDataPath("lightmap_grid.tga"));
}

// Both binding methods start here, so that the default textures exist before either falls back on
// them. The two IDs are kept for SaveBoundMaterial.
void CAssets::BeginBinding(int nColorSetId, int nMaterialId)
{
    m_nBoundColorSetId = nColorSetId;
    m_nBoundMaterialId = nMaterialId;
    InitGraphics();
    // Clearing the flag as it is read makes a batch of loads and level changes cost one pass over
    // the materials.
    if (std::exchange(m_bAnisotropyPending, false))
        ApplyAnisotropy(GetMaterials(), m_nAnisotropyLevel);
}

void CAssets::ReportUnknownMaterial(const char* pszFormat, int nMaterialId)
{
    // The insertion succeeds only the first time for an ID, so an unknown material that is bound
    // every frame prints one message. Having no material is not an error. The format must take
    // exactly one integer.
    if (nMaterialId != c_nNoMaterialId && m_setReportedMaterialIds.insert(nMaterialId).second)
        Printf(pszFormat, nMaterialId);
}

void CAssets::BindShaderTextures(const SMaterialBinding& binding, const SAssetMaterial* pMaterial,
                                 CShaderManager& shaders) const
{
    const auto [uiWhite, uiFlatNormal, uiDetail, uiMask] = m_sDefaultTextures;
    SUnitTextures textures{uiWhite, uiFlatNormal, uiDetail, uiFlatNormal, uiDetail};
    if (pMaterial && binding.ShowsTextures())
    {
        // A layer that is disabled and one without a texture both end at the default given for
        // that unit.
        const auto LayerOr = [&](ETextureLayer eLayer, GLuint uiDefault) {
            const SMaterialLayer& layer = pMaterial->Layers[eLayer];
            return layer.Enabled ? TextureOr(layer.Texture, uiDefault) : uiDefault;
        };
        // Units run diffuse, normal, detail, detail normal, specular, while layers have specular
        // third, so this list is also the mapping from one order to the other. The lightmap
        // density view puts the grid on the detail unit whether or not the material's detail layer
        // is enabled.
        textures = {LayerOr(LAYER_DIFFUSE, uiWhite), LayerOr(LAYER_NORMAL, uiFlatNormal),
                    binding.m_bLightmapDensity ? TextureOr(m_cGridTexture, uiWhite) : LayerOr(LAYER_DETAIL, uiDetail),
                    LayerOr(LAYER_DETAIL_NORMAL, uiFlatNormal), LayerOr(LAYER_SPECULAR, uiMask)};
    }
    BindUnits(textures);
    // Compares texture names, so a normal layer that fell back to the default counts as flat. The
    // component becomes 1 only when neither normal unit holds a map of its own.
    const bool bFlat = textures[size_t(ETextureUnit::Normal)] == uiFlatNormal &&
                       textures[size_t(ETextureUnit::DetailNormal)] == uiFlatNormal;
    shaders.SetComponent(EShaderUniformSlot::NormalMapView, 3, bFlat ? 1.0f : 0.0f);
}

// White stands for having no texture, and BindMaterialDiffuse recognises that case by comparing
// with the same name.
unsigned int CAssets::GetDiffuseTexture(const SAssetMaterial* pMaterial, uint32_t uiDrawFlags) const
{
    const GLuint uiWhite = m_sDefaultTextures.m_uiWhite;
    const bool bTextured = pMaterial && (uiDrawFlags & SMaterialBinding::c_uiTextures);
    return bTextured ? TextureOr(pMaterial->Layers[LAYER_DIFFUSE].Texture, uiWhite) : uiWhite;
}

RylColor CAssets::BindKnownMaterial(const SMaterialBinding& binding, const SAssetMaterial& material,
                                    CShaderManager* pShaders) const
{
    const SAssetColorSet& colorSet = GetMaterialColorSet(material);
    SetCulling(colorSet.Culling);
    // Without shaders only the diffuse unit carries a texture of the material. This branch returns
    // before the bake pass is considered, so it leaves the depth range alone.
    if (!pShaders)
    {
        const GLuint uiWhite = m_sDefaultTextures.m_uiWhite;
        BindUnits({GetDiffuseTexture(&material, binding.m_uiDrawFlags), uiWhite, uiWhite, uiWhite, uiWhite});
        return SetFixedColors(binding, colorSet);
    }

    // Specular wins if both flags are set. The depth range is changed in the transmission pass
    // only; in the others it stays as the caller left it.
    const EBakePass eBakePass = m_bSpecularBakePass       ? EBakePass::Specular
                                : m_bTransmissionBakePass ? EBakePass::Transmission
                                                          : EBakePass::None;
    // Opaque materials move to the front, where they hide what transmits light.
    if (eBakePass == EBakePass::Transmission)
        glDepthRange(0.0, colorSet.UseTransmission ? 1.0 : 0.001);
    BindShaderTextures(binding, &material, *pShaders);
    SetMaterialUniforms(*pShaders, binding, material, colorSet, eBakePass);
    return c_colorOpaqueWhite;
}

// A null shader manager selects the fixed-function pipeline. The result is then the colour
// reported by the fixed-function helpers, whereas with shaders it is always white.
RylColor CAssets::BindMaterialForDrawing(const SMaterialBinding& binding, CShaderManager* pShaders)
{
    BeginBinding(binding.m_nColorSetId, binding.m_nMaterialId);
    if (const SAssetMaterial* pMaterial = FindMaterial(binding.m_nMaterialId))
        return BindKnownMaterial(binding, *pMaterial, pShaders);

    ReportUnknownMaterial("<error>Unknown material/color id [%d].\n", binding.m_nMaterialId);
    // The none colour set decides the culling, so that the setting of the material bound before
    // does not carry over.
    SetCulling(GetNoneColorSet().Culling);
    if (!pShaders)
    {
        const auto& defaults = m_sDefaultTextures;
        BindUnits({defaults.m_uiWhite, defaults.m_uiFlatNormal, defaults.m_uiWhite, defaults.m_uiDetail,
                   defaults.m_uiFlatNormal});
        return SetDefaultFixedColors(binding);
    }
    // A null material leaves the default texture on every unit.
    BindShaderTextures(binding, nullptr, *pShaders);
    SetDefaultMaterialUniforms(*pShaders, binding);
    return c_colorOpaqueWhite;
}

// Changes the texture of the diffuse unit only, so culling, the other units and most uniforms stay
// as the previous binding left them.
void CAssets::BindMaterialDiffuse(int nColorSetId, int nMaterialId, uint32_t uiDrawFlags, CShaderManager* pShaders)
{
    BeginBinding(nColorSetId, nMaterialId);
    const SAssetMaterial* pMaterial = FindMaterial(nMaterialId);
    if (!pMaterial)
    {
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, c_fDefaultShininess);
        ReportUnknownMaterial("<error>Unknown material id [%d].\n", nMaterialId);
    }

    const GLuint uiTexture = GetDiffuseTexture(pMaterial, uiDrawFlags);
    CShaderManager::SetTexture(uiTexture, ETextureUnit::Diffuse);
    // The tint is set to black only when a texture of the material's own is bound. With plain
    // white the tint stays as it was.
    if (pShaders && uiTexture != m_sDefaultTextures.m_uiWhite)
        pShaders->SetVector4v(EShaderUniformSlot::SelectionTint, c_colorOpaqueBlack.Data());
}

bool CAssets::BindMaterialTexture(const SAssetMaterial& material, ETextureLayer eLayer)
{
    return material.Layers[eLayer].Texture.Bind();
}

void CAssets::SaveBoundMaterial()
{
    m_nSavedMaterialId = m_nBoundMaterialId;
    m_nSavedColorSetId = m_nBoundColorSetId;
}
