/*
 * Decides when a window's shadow map has to be drawn, and leaves the drawing itself to the map
 * object. Prepare settles the size; Update then describes the scene, has the map rendered if the
 * description differs from the last or wind is on, and binds texture and matrix for the shaders.
 * Release and Invalidate forget the drawn scene, so the next Update draws again.
 */
#include "gl/GlState.h"

#include "tree_window/ShadowPass.h"

#include "display/3dDisplaySystem.h"
#include "gl/ShaderManager.h"
#include "model/TreeModel.h"
#include "model/forces/ForceObject.h"
#include "model/forces/RylLight.h"

namespace
{
constexpr int c_nSmallestSize = 64;
} // namespace

std::vector<int> CShadowPass::ListSizes()
{
    GLint nLimit = 0;
    if (GLEW_EXT_framebuffer_object)
        glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &nLimit);

    std::vector<int> vSizes;
    for (int64_t nSize = c_nSmallestSize; nSize < nLimit; nSize *= 2)
        vSizes.push_back(int(nSize));
    return vSizes;
}

bool CShadowPass::Prepare(int nSize)
{
    if (nSize != m_nSize)
    {
        Release();
        // Remembered before the attempt, so a size that could not be created is not tried again on
        // each call. Sizes under 64 create nothing.
        m_nSize = nSize;
        if (nSize >= c_nSmallestSize)
            m_cMap.Create(nSize);
    }
    return m_cMap.IsValid();
}

void CShadowPass::Release()
{
    m_cMap.Release();
    m_nSize = 0;
    Invalidate();
}

CShadowPass::SScene CShadowPass::Describe(const CTreeModel& model, const RylBoundingBox& box)
{
    SScene scene{.m_matLight = model.GetLight()->GetMatrix(),
                 .m_box = box,
                 .m_uiBatchBuildCount = model.m_uiBatchBuildCount,
                 .m_uiDrawFlags = model.m_uiDrawFlags,
                 .m_nLod = model.m_sLod.m_nCurrentIndex,
                 .m_fLodBlend = model.m_sLod.m_fTransitionBlend,
                 .m_bFrameOnly = model.m_sDegradation.m_bFrameOnly,
                 .m_bWind = model.IsWindOn()};
    for (const CForceObject* pForce : model.m_vForceObjects)
        scene.m_vForces.push_back(pForce->IsHidden() ? std::nullopt : std::optional(pForce->GetMatrix()));
    return scene;
}

void CShadowPass::Update(CTreeModel& model, C3dDisplaySystem& display)
{
    // Over a sequence the box only grows, so that the shadows do not shimmer.
    const RylBoundingBox boxScene = display.ComputeSceneExtents();
    if (model.m_bFixedTimeRendering)
        display.m_boxGround.Grow(boxScene);
    else
        display.m_boxGround = boxScene;

    SScene scene = Describe(model, display.m_boxGround);
    // After Invalidate m_drawnScene is empty and so unequal to any scene, which forces a drawing.
    if (scene.m_bWind || scene != m_drawnScene)
    {
        m_cMap.Render(model, scene.m_box, [&] { display.RenderSquare(m_nSize); });
        // Moved away only after the drawing, which still reads the scene's box.
        m_drawnScene = std::move(scene);
        ++m_nDrawCount;
    }
    CShaderManager::SetTexture(model.m_uiShadowTexture, ETextureUnit::Shadow);
    model.GetShaderManager().SetMatrixTransposed(EShaderUniformSlot::ShadowMatrix, model.m_matShadow);
}
