// The values that the model writes into the programs' uniform array. "uniforms.fx" names them for the shaders.
#include "gl/GlState.h"

#include "assets/Assets.h"
#include "assets/MaterialShading.h"
#include "framework/app/RylSysApp.h"
#include "gl/CameraView.h"
#include "model/TreeModel.h"
#include "model/nodes/root/StartNode.h"
#include "model/render/RenderResources.h"
#include "model/render/ScopedUniform.h"
#include "model/wind/Fan.h"
#include "model/wind/WindState.h"

#include <cmath>

namespace
{
using Slot = EShaderUniformSlot;

// While the render mode is Overdraw, SetHighlightColor puts this color in place of whatever its
// caller asked for.
constexpr RylColor c_colorOverdraw(1.0f, 0.0f, 0.0f, 0.05f);

// The components of Slot::PassFlags.
constexpr int c_nShadowPassFlag = 0;
constexpr int c_nBackLightFlag = 2;
constexpr int c_nUnlitFlag = 3;

// For each slot from Slot::WindFirst on, the floats of SWindShaderValues that it takes.
constexpr int c_nUnused = -1;
// The row is the slot's distance from Slot::WindFirst, the column its component, and the number an
// index into SWindShaderValues. Row 6, {11, 17, 19, c_nUnused}, thus fills x, y and z of slot
// WindFirst + 6 from values 11, 17 and 19. Each index from 0 to 61 stands here once, so a change
// in the order of SWindShaderValues has to be followed here.
constexpr std::array<int, 4> c_aanWindSlots[] = {
    {0, 1, 2, 3},                   // direction and strength
    {7, 8, 9, 10},                  // global motion
    {12, 13, 14, 15},               // branch motion
    {20, 21, 22, 23},               // branch sway
    {24, 25, c_nUnused, c_nUnused}, // whip
    {4, 5, 6, c_nUnused},           // anchor
    {11, 17, 19, c_nUnused},        // direction adherence
    {16, 18, c_nUnused, c_nUnused}, // turbulence
    {26, 27, 35, c_nUnused},        // leaf group 1: ripple
    {28, 29, 30, 31},               // tumble
    {32, 33, 34, c_nUnused},        // twitch
    {36, 37, 45, c_nUnused},        // leaf group 2: ripple
    {38, 39, 40, 41},               // tumble
    {42, 43, 44, c_nUnused},        // twitch
    {46, 47, 48, 49},               // fronds
    {50, 51, 52, 53},               // rolling: noise
    {54, 55, 56, 57},               // minimums and ripple
    {58, 59, 60, 61},               // drift, lighting and vertical offset
};
// Ties the table to the enum: with 18 rows, WindLast has to be WindFirst + 17, so a row or a slot
// added on one side alone does not compile.
static_assert(Slot::WindFirst + int(std::size(c_aanWindSlots) - 1) == Slot::WindLast);

// Reads the matrix back from OpenGL's fixed-function state, so the context must be current and the
// caller must have loaded its matrices already.
RylMatrix4 GetGlMatrix(GLenum eName)
{
    float afElements[16];
    glGetFloatv(eName, afElements);
    return RylMatrix4::FromArray(afElements);
}

RylVector3 GetLightDirection(const CShaderManager& shaders)
{
    const auto [x, y, z] = shaders.GetLight().m_afDirection;
    return {x, y, z};
}

void SetSlot(CShaderManager& shaders, Slot eSlot, const RylVector3& vec, float w)
{
    shaders.SetVector4(eSlot, vec.x, vec.y, vec.z, w);
}

void SetLightColors(CShaderManager& shaders, const SShaderLight& light)
{
    shaders.SetVector4v(Slot::LightAmbient, light.m_afAmbient.data());
    shaders.SetVector4v(Slot::LightScaledDiffuse, light.m_afScaledDiffuse.data());
    shaders.SetVector4v(Slot::LightSpecular, light.m_afSpecular.data());
    shaders.SetVector4v(Slot::LightDiffuse, light.m_afDiffuse.data());
}

// The direction stays zero, so this light serves for its colors alone; SetLightColors reads
// nothing else of it.
SShaderLight GetWhiteLight()
{
    constexpr std::array<float, 4> c_afWhite = {1.0f, 1.0f, 1.0f, 1.0f};
    return {{}, c_afWhite, c_afWhite, c_afWhite, c_afWhite};
}

// Changes the caller's set in place. A shininess of 0 becomes 1, and one of 200 becomes 127.
void ClampColorSet(SAssetColorSet& colorSet)
{
    for (float* pfFraction :
         {&colorSet.Contrast, &colorSet.TransmissionViewDependence, &colorSet.TransmissionShadowLightness})
        *pfFraction = Clamp01(*pfFraction);
    for (float* pfScalar : {&colorSet.LightScalar, &colorSet.DiffuseAlphaScalar})
        *pfScalar = Clamp(*pfScalar, 0.0f, 100.0f);
    colorSet.Shininess = Clamp(colorSet.Shininess, 1.0f, 127.0f);
}
} // namespace

// ---- The view ----

void CTreeModel::UpdateBillboardMatrix(const SCameraView& sView)
{
    // Cards face the light for the shadow map, so that each casts its whole shape.
    const bool bFaceLight = m_bRenderingShadowMap && !m_bLightFromCamera && !m_bLightFromBehind;
    // A light that follows the camera, or stands opposite it, lies on the view's own line, so the
    // view direction then serves for the shadow map too.
    const RylVector3 vecDirection = bFaceLight ? GetLightDirection(GetShaderManager()) : sView.m_vecDirection;
    constexpr float c_fDegreesPerRadian = 360.0f / c_fTwoPi;
    // A direction along +y gives atan2(1, 0), which is 90 degrees, and so an azimuth of 0; one
    // along -x gives -90.
    const float fAzimuth = std::atan2(vecDirection.y, -vecDirection.x) * c_fDegreesPerRadian - 90.0f;
    // A level direction gives 270 degrees, one straight down 270 + 90 = 360. The clamp keeps asin
    // from answering NaN when rounding has pushed z slightly past 1 or -1.
    const float fPitch = 270.0f - std::asin(Clamp(vecDirection.z, -1.0f, 1.0f)) * c_fDegreesPerRadian;

    // Built anew for each view. The two rotations do not commute, so the pitch has to stay before
    // the azimuth.
    m_matView = RylMatrix4();
    m_matView.RotateAxisAngle(c_vecUnitX, fPitch);
    m_matView.RotateAxisAngle(c_vecUnitZ, fAzimuth);
}

// Draw calls this after UpdateBillboardMatrix, because the m_matView made there is uploaded here.
void CTreeModel::SetViewShaderConstants(const SCameraView& sView)
{
    SRenderResources& resources = *m_pRenderResources;
    // The lit branch program stands for the whole set: without it no uniform is written and the
    // stored view position and direction keep their former values.
    if (!resources.m_cShaders.GetForKind(GEOMETRY_BRANCHES, EShaderVariant::Lit))
        return;

    CShaderManager& shaders = resources.m_cShaderManager;
    m_vecViewPosition = sView.m_vecPosition;
    m_vecViewDirection = sView.m_vecDirection;
    SetSlot(shaders, Slot::CameraPosition, m_vecViewPosition, 1.0f);
    shaders.SetVector3v(Slot::ViewDirection, m_vecViewDirection.Data());
    shaders.SetMatrix(Slot::NormalMatrix, sView.m_matCamera);
    shaders.SetMatrix(Slot::BillboardMatrix, m_matView);

    const RylMatrix4 matLight = SetLightDirectionConstants(sView);
    SetLightColorConstants();
    // In these products the left factor applies first: model to eye, then eye to clip. In the
    // shadow pass the light's matrix takes the camera's place, so the geometry is drawn as the
    // light sees it.
    resources.m_matViewProjection = m_bRenderingShadowMap ? matLight : sView.m_matModelView * sView.m_matProjection;
    shaders.SetMatrixTransposed(Slot::ModelViewProjection, resources.m_matViewProjection);
    // Both passes get the same light matrix, so that a point shaded later is looked up where the
    // shadow pass put its depth.
    shaders.SetMatrixTransposed(Slot::ShadowMatrix, matLight);
    shaders.SetComponent(Slot::PassFlags, c_nShadowPassFlag, m_bRenderingShadowMap ? 1.0f : 0.0f);
    // The shadow pass unbinds the map, since OpenGL leaves the result undefined when a texture is
    // sampled while it is being rendered into.
    CShaderManager::SetTexture(m_bRenderingShadowMap ? 0 : m_uiShadowTexture, ETextureUnit::Shadow);
    CShaderManager::SetTexture(m_pFan->GetNoiseTexture(), ETextureUnit::NoiseKernel);

    if (m_sLod.m_bEnabled)
        shaders.SetVector4(Slot::LevelOfDetail, m_sLod.m_fTransitionBlend, m_sLod.m_fFraction, 0.0f, 0.0f);
    else
        shaders.SetVector4(Slot::LevelOfDetail, 1.0f, 0.0f, 0.0f, 0.0f);

    shaders.SetVector4(Slot::ViewVector, 0.0f, 0.0f, 0.0f, 0.0f);
    // Three slots of four floats each, starting at elements 0, 4 and 8, so the array must hold at
    // least 12.
    for (int i = 0; i < 3; ++i)
        shaders.SetVector4v(Slot::AssistVariations + i, &m_afScreenshotAssist[size_t(4 * i)]);
    if (m_pRootNode)
    {
        m_iLightmapDisplaySize = m_pRootNode->GetLightmapResolution(true);
        shaders.SetVector4(Slot::LightmapView, float(m_iLightmapDisplaySize),
                           m_pRootNode->Edit(ETree::LightmapWorldScale).GetFloat(), 0.0f, 0.0f);
    }
}

// Answers the matrix from the model into the light's clip space.
RylMatrix4 CTreeModel::SetLightDirectionConstants(const SCameraView& sView)
{
    CShaderManager& shaders = GetShaderManager();
    if (m_bLightFromCamera)
    {
        // The fourth component tells the cases apart: 1 for a light at the camera, -1 for one
        // behind, 0 for the scene's own light.
        SetSlot(shaders, Slot::LightDirection, sView.m_vecDirection, 1.0f);
        // The model-view matrix already leads into the light's eye space here, so
        // m_matShadowSecond has to add just the step from there to clip space.
        return sView.m_matModelView * m_matShadowSecond;
    }
    if (m_bLightFromBehind)
    {
        SetSlot(shaders, Slot::LightDirection, -sView.m_vecDirection, -1.0f);
        shaders.SetComponent(Slot::PassFlags, c_nBackLightFlag, 1.0f);
        RylMatrix4 matBehind;
        // The light's place is the camera's, mirrored through the origin: a camera at (10, 0, 5)
        // gives (-10, 0, -5).
        matBehind.LookAt(-sView.m_vecPosition, sView.m_vecPosition, sView.m_vecUp);
        return matBehind * m_matShadowSecond;
    }
    SetSlot(shaders, Slot::LightDirection, GetLightDirection(shaders), 0.0f);
    return m_matShadow;
}

// Without lighting the colors all turn white and the unlit flag is raised; the two are set
// together so that neither is left over from an earlier draw.
void CTreeModel::SetLightColorConstants()
{
    CShaderManager& shaders = GetShaderManager();
    const bool bLit = (m_uiDrawFlags & DRAW_LIGHTING) != 0;
    SetLightColors(shaders, bLit ? shaders.GetLight() : GetWhiteLight());
    shaders.SetComponent(Slot::PassFlags, c_nUnlitFlag, bLit ? 0.0f : 1.0f);
}

// Sets the color twice, for the fixed-function pipeline and for the programs, so a draw gets it
// whether or not a program is bound. This changes OpenGL's current color, which Draw guards with
// GL_CURRENT_BIT.
void CTreeModel::SetHighlightColor(const RylColor& color)
{
    const RylColor& colorShown = m_eRenderMode == ERenderMode::Overdraw ? c_colorOverdraw : color;
    glColor4fv(colorShown.Data());
    GetShaderManager().SetVector4v(Slot::FlatColor, colorShown.Data());
}

// ---- The wind ----

void CTreeModel::UpdateWindShaderConstants(bool bWindOff)
{
    if (!m_pRenderResources->m_cShaders.GetForKind(GEOMETRY_BRANCHES, EShaderVariant::Lit))
        return;

    const float fTime = m_bFixedTimeRendering ? m_fFixedTime : float(SysApp().GetElapsedSeconds());
    SWindShaderValues values;
    // Called with the wind off as well, because the values it fills in are uploaded below in
    // either case.
    m_pWindState->Advance(!bWindOff && m_pFan->IsEnabled(), fTime, values);

    CShaderManager& shaders = GetShaderManager();
    // The added 1 moves sine and cosine into the range 0 to 2; at time 0 the slot starts with 0,
    // 2, 1.
    shaders.SetVector4(Slot::WindTime, fTime, std::cos(fTime) + 1.0f, std::sin(fTime) + 1.0f,
                       m_pFan->IsEnabled() ? 1.0f : 0.0f);
    // Whatever the slot's name suggests, what it receives here is the wind's strength.
    shaders.SetFloat(Slot::MaterialBlend, values.m_fStrength);
    for (int nSlot = 0; nSlot < std::ssize(c_aanWindSlots); ++nSlot)
    {
        for (int nComponent = 0; nComponent < 4; ++nComponent)
        {
            // Unused components are skipped, not zeroed, so they keep what they held.
            if (const int nValue = c_aanWindSlots[nSlot][size_t(nComponent)]; nValue != c_nUnused)
                shaders.SetComponent(Slot::WindFirst + nSlot, nComponent, values[size_t(nValue)]);
        }
    }
}

// ---- Single objects ----

void CTreeModel::BeginShadedDraw(int32_t nMaterialId, const RylMatrix4& matObject, const RylColor* pFlatColor)
{
    // Comes before the return below, so that an object drawn without programs has its material
    // too.
    BindBatchMaterial(-1, nMaterialId, false);
    const bool bFlat = pFlatColor || m_eRenderMode == ERenderMode::Overdraw;
    const CShader* pShader =
        m_pRenderResources->m_cShaders.Get(EShaderFamily::Mesh, bFlat ? EShaderVariant::Flat : EShaderVariant::Lit);
    if (!UsesShaders() || !pShader)
        return;

    CShaderManager& shaders = GetShaderManager();
    SetHighlightColor(pFlatColor ? *pFlatColor : c_colorOpaqueWhite);
    // With the light at the camera or behind, the direction depends on the view, which is not
    // known here; what SetLightDirectionConstants wrote for the frame stays in force.
    if (!m_bLightFromCamera && !m_bLightFromBehind)
        SetSlot(shaders, Slot::LightDirection, GetLightDirection(shaders), 0.0f);
    SetLightColorConstants();

    // The caller must have multiplied matObject into OpenGL's model-view matrix already: the
    // normal matrix below divides it out again.
    const RylMatrix4 matModelView = GetGlMatrix(GL_MODELVIEW_MATRIX);
    // The shadow pass does not use OpenGL's matrices; the object goes through its own matrix and
    // then straight into the light's clip space.
    shaders.SetMatrixTransposed(Slot::ModelViewProjection, m_bRenderingShadowMap
                                                               ? matObject * m_matShadow
                                                               : matModelView * GetGlMatrix(GL_PROJECTION_MATRIX));
    shaders.SetMatrixTransposed(Slot::ObjectMatrix, matObject);
    shaders.SetComponent(Slot::PassFlags, c_nShadowPassFlag, m_bRenderingShadowMap ? 1.0f : 0.0f);

    // Undoing the object's matrix leaves the view alone, and the basis drops its translation.
    // matObject must therefore be invertible, so a scale of zero is ruled out.
    RylMatrix4 matViewRotation((matObject.Inverted() * matModelView).GetBasis());
    matViewRotation.Orthonormalize();
    shaders.SetMatrixTransposed(Slot::NormalMatrix, matViewRotation);
    pShader->Bind(m_eRenderMode == ERenderMode::LightmapDensity);
}

void CTreeModel::ApplyMaterialUniforms(SAssetColorSet& colorSet, const RylVector3& vecViewpoint)
{
    const CShader* pShader = m_pRenderResources->m_cShaders.Get(EShaderFamily::Mesh, EShaderVariant::Lit);
    if (!UsesShaders() || !pShader)
        return;

    // The caller sees the clamped values in its own set, but not when the return above was taken.
    ClampColorSet(colorSet);
    CShaderManager& shaders = GetShaderManager();
    const SMaterialBinding binding{.m_uiDrawFlags = DRAW_LIGHTING};
    m_pAssets->BindMaterialForDrawing(binding, &shaders); // the default textures
    SetMaterialUniforms(shaders, binding, SAssetMaterial(), colorSet, EBakePass::None);
    shaders.SetVector3(Slot::NormalMapView, 0.0f, 0.0f, colorSet.UseTransmission ? 1.0f : 0.0f);

    shaders.SetMatrixTransposed(Slot::ModelViewProjection,
                                GetGlMatrix(GL_MODELVIEW_MATRIX) * GetGlMatrix(GL_PROJECTION_MATRIX));
    shaders.SetMatrix(Slot::ObjectMatrix, RylMatrix4());
    SetSlot(shaders, Slot::CameraPosition, vecViewpoint, 1.0f);
    // The preview is looked at toward the origin: a viewpoint of (0, -3, 4) gives the direction
    // (0, 0.6, -0.8). A viewpoint at the origin itself has no direction to give.
    SetSlot(shaders, Slot::ViewDirection, (-vecViewpoint).Normalized(), 0.0f);
    SetSlot(shaders, Slot::LightDirection, -c_vecUnitZ, 0.0f);
    SetLightColors(shaders, GetWhiteLight());
    SetHighlightColor(c_colorOpaqueBlack);

    // The preview stands outside the scene: the scene's shadows, fog and pass do not reach it.
    const CScopedUniform shadows(shaders, Slot::ShadowParameters, 3, 0.0f);
    const CScopedUniform fog(shaders, Slot::Fog, 1, 0.0f);
    const CScopedUniform lighting(shaders, Slot::PassFlags, c_nUnlitFlag, 0.0f);
    // Bound while the three scoped values are still in force, since they end with this function.
    // The matrices, camera, light and color written above are not scoped and stay until another
    // call replaces them.
    pShader->Bind();
}
