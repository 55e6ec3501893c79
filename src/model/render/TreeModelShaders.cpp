// Building the model's programs, and putting programs and materials into effect.
#include "gl/GlState.h"

#include "assets/Assets.h"
#include "framework/app/RylSysApp.h"
#include "model/TreeModel.h"
#include "model/render/RenderResources.h"
#include "model/wind/Fan.h"
#include "model/wind/WindState.h"

#include <cstdio>
#include <cstdlib>

namespace
{
// True when there was one.
bool ReportGlError(const char* pszFormat)
{
    // glGetError hands out one recorded error and clears it. The format must take exactly one
    // string.
    const GLenum eError = glGetError();
    if (eError != GL_NO_ERROR)
        Printf(pszFormat, GetGlErrorText(eError));
    return eError != GL_NO_ERROR;
}

int GetLimit(GLenum eName)
{
    // The value stays -1 if the query fails.
    GLint nValue = -1;
    glGetIntegerv(eName, &nValue);
    return nValue;
}

SShaderOptions GetShaderOptions(const CTreeModel& model)
{
    SShaderOptions options;
    options.m_nShadowSamples = SysApp().GetShadowSampleCount();
    options.m_bScreenshotAssist = model.m_afScreenshotAssist[0] > 0.0f;
    options.m_bSeasonBlending = model.m_sTimelineData.m_bSeason;
    for (int nOption = 0; nOption < WIND_OPTION_COUNT; ++nOption)
    {
        if (model.GetWindState().m_abEffectOptions[size_t(nOption)])
            options.m_vWindOptions.emplace_back(CWindState::GetOptionName(nOption));
    }
    return options;
}
} // namespace

// ---- The shader set ----

void CTreeModel::InitGraphics()
{
    m_pAssets->InitGraphics();
    BuildShaders();
    m_pWindState->WarmUp(0.0f, float(SysApp().GetElapsedSeconds()), 0.2f);
}

void CTreeModel::DestroyRenderResources()
{
    // Copied first, because the flag goes away with the resources. A model that never used OpenGL
    // is destroyed without asking for a context.
    const bool bUsedGraphics = m_pRenderResources->m_bUsedGraphics;
    if (bUsedGraphics)
        SysApp().MakeGLContextCurrent();
    ClearRenderBatches();
    m_pRenderResources.reset();
    // Has to follow the reset, so that buffer objects given up there are included, and needs the
    // context made current above.
    if (bUsedGraphics)
        DeleteReleasedBufferObjects();
}

void CTreeModel::BuildShaders()
{
    // Errors left by earlier drawing would otherwise be blamed on this build.
    DrainGlErrors();
    SRenderResources& resources = *m_pRenderResources;
    resources.m_bUsedGraphics = true;
    // Has to come before GetShaderOptions, which reads the effect options from the wind state.
    m_pFan->CollectWindEffectOptions(*m_pWindState, false);
    // Once the flag is set, a later build does not turn shaders on again.
    m_bShadersDisabled = m_bShadersDisabled || !ShadersSupported();
    resources.m_cShaders.Release();

    if (!m_bShadersDisabled)
    {
        const std::string strFolder = SysApp().GetApplicationFolder() + "/../standard_shaders/";
        const bool bBuilt = resources.m_cShaders.Build(resources.m_cShaderManager, strFolder, GetShaderOptions(*this));
        // The report stands first in the condition so that it runs, and clears the error, even
        // when the build has failed.
        m_bShaderBuildFailed = ReportGlError("<error> OpenGL error [%s] detected during shader load\n") || !bBuilt;
        if (resources.m_cShaders.LacksVertexTextures())
            m_pFan->RefreshPropertyStates();
    }
    if (m_bShaderBuildFailed)
    {
        // Released before the message is shown, because other windows draw meanwhile and must not
        // find half-built programs.
        resources.m_cShaders.Release();
        CheckShaderLimits();
    }

    DisableVertexArrays();
    // Cleared after a failure as well, so the next draw does not start another build.
    m_bShadersOutOfDate = false;
    ReportGlError("<error> OpenGL error [%s] detected after shaders loaded.\n");
    SysApp().UpdatePropertyBar(true, false);
}

// The first call shows the failure and ends the process; calls that arrive while the message is up
// return at once.
void CTreeModel::CheckShaderLimits()
{
    // Other windows go on drawing, and failing, while the message is shown.
    static bool s_bReported = false;
    if (std::exchange(s_bReported, true))
        return;

    // glGetString can return null, hence the empty string in its place.
    const auto* pszRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string strMessage = DescribeShaderFailure(
        pszRenderer ? pszRenderer : "", GetLimit(GL_MAX_VARYING_VECTORS), GetLimit(GL_MAX_VERTEX_UNIFORM_COMPONENTS));
    const std::string& strDetails = GetShaderManager().GetLastError();
    m_pOwner->ShowShaderError(strMessage, strDetails);
    std::fputs(strMessage.c_str(), stdout);
    std::fputs(strDetails.c_str(), stderr);
    std::exit(-1);
}

CShaderManager& CTreeModel::GetShaderManager() const
{
    return m_pRenderResources->m_cShaderManager;
}

const CShader* CTreeModel::GetGroundPlaneShader() const
{
    return m_pRenderResources->m_cShaders.Get(EShaderFamily::GroundPlane, EShaderVariant::Lit);
}

// ---- Binding ----

void CTreeModel::BindShaderForKind(EGeometryKind eKind, bool bPick, bool bFlat)
{
    // Picking wins over everything, then the cut-out outline, then flat colour. Overdraw mode
    // turns lit draws flat but leaves picking alone.
    EShaderVariant eVariant = EShaderVariant::Lit;
    if (bPick)
        eVariant = EShaderVariant::Pick;
    else if (bFlat && CutsOutHighlight(eKind))
        eVariant = m_bDrawingHighlightEdges ? EShaderVariant::CutoutRing : EShaderVariant::Cutout;
    else if (bFlat || m_eRenderMode == ERenderMode::Overdraw)
        eVariant = EShaderVariant::Flat;

    // With shaders off, or no program for this kind and variant, drawing goes on with none bound.
    if (const CShader* pShader = UsesShaders() ? m_pRenderResources->m_cShaders.GetForKind(eKind, eVariant) : nullptr)
        pShader->Bind(m_eRenderMode == ERenderMode::LightmapDensity);
    else
        CShader::Unbind();
}

void CTreeModel::EndShadedDraw()
{
    CShader::Unbind();
    // A scene object has put its own matrix there.
    GetShaderManager().SetMatrixTransposed(EShaderUniformSlot::ModelViewProjection,
                                           m_pRenderResources->m_matViewProjection);
}

void CTreeModel::BindMaterial(int32_t nColorSetId, int32_t nMaterialId)
{
    m_pAssets->BindMaterialDiffuse(nColorSetId, nMaterialId, m_uiDrawFlags,
                                   UsesShaders() ? &GetShaderManager() : nullptr);
}

void CTreeModel::BindBatchMaterial(int32_t nColorSetId, int32_t nMaterialId, bool bSpikes)
{
    const SMaterialBinding binding{.m_nColorSetId = nColorSetId,
                                   .m_nMaterialId = nMaterialId,
                                   .m_uiDrawFlags = m_uiDrawFlags,
                                   .m_bTexturesOff = bSpikes,
                                   .m_bLightmapDensity = m_eRenderMode == ERenderMode::LightmapDensity};
    CShaderManager& shaders = GetShaderManager();
    m_pAssets->BindMaterialForDrawing(binding, UsesShaders() ? &shaders : nullptr);

    // The stand-in for a missing mask is black, and would switch highlights and transmission off for good.
    const SAssetMaterial* pMaterial = m_pAssets->FindMaterial(nMaterialId);
    // The material may not be found: the null test comes first in both conditions, and both
    // switches then go to 0.
    const bool bMasked = pMaterial && binding.ShowsTextures() && pMaterial->Layers[LAYER_SPECULAR].Enabled &&
                         CAssets::IsTextureLoaded(*pMaterial, LAYER_SPECULAR);
    const bool bTransmits = pMaterial && m_pAssets->GetMaterialColorSet(*pMaterial).UseTransmission;
    // Written at every bind, also as 0, because the slot would otherwise keep the previous batch's
    // values: a masked material followed by an unmasked one takes component 1 from 1 back to 0.
    shaders.SetComponent(EShaderUniformSlot::NormalMapView, 1, bMasked ? 1.0f : 0.0f);
    shaders.SetComponent(EShaderUniformSlot::NormalMapView, 2, bTransmits ? 1.0f : 0.0f);
}
