#include "display/ScenePicker.h"

#include "display/OverlayDraw.h"
#include "display/SceneTraversal.h"
#include "framework/ScopedValue.h"
#include "gl/DepthPick.h"
#include "gl/ShaderManager.h"
#include "model/TreeModel.h"
#include "model/graph/Node.h"

namespace
{
constexpr int c_nRegionHalfSize = 3;
constexpr uint32_t c_uiIdentifierMask = 0xFFFFFF;

bool Contains(const SViewportRect& rect, int x, int y)
{
    return x >= rect.m_nX && x < rect.m_nX + rect.m_nWidth && y >= rect.m_nY && y < rect.m_nY + rect.m_nHeight;
}

void BeginPickRegion(const SSceneContext& context, int x, int y)
{
    ApplyGLState(context.m_settings);
    SetViewportAndScissor(context.m_view.m_sViewport);
    glScissor(x - c_nRegionHalfSize, y - c_nRegionHalfSize, 2 * c_nRegionHalfSize, 2 * c_nRegionHalfSize);
    LoadViewMatrices(context.m_view);

    // An identifier must reach the pixel unmixed, while the clear parts of a leaf still let the pick through.
    for (const GLenum eCapability : {GL_BLEND, GL_DITHER, GL_MULTISAMPLE, GL_SAMPLE_ALPHA_TO_COVERAGE})
        glDisable(eCapability);
    glEnable(GL_ALPHA_TEST);
    glEnable(GL_DEPTH_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}
} // namespace

SPickResult CScenePicker::Pick(const SSceneContext& context, const RylVector2& vecPixel, EPickScope eScope)
{
    const SViewportRect& rect = context.m_view.m_sViewport;
    const int x = TruncateToInt(vecPixel.x);
    const int y = TruncateToInt(vecPixel.y);
    if (!Contains(rect, x, y) || !m_cTarget.Create(rect.m_nX + rect.m_nWidth, rect.m_nY + rect.m_nHeight))
        return {};

    const COffscreenTarget::CScope target(m_cTarget);
    const CGlAttribGuard state(GL_ALL_ATTRIB_BITS);
    const CGlProgramGuard program(0);
    const CGlMatrixGuard projection(GL_PROJECTION);
    const CGlMatrixGuard modelView;
    BeginPickRegion(context, x, y);

    // The tree has many parts near any pixel: one read of their colours is cheaper than a read of the depth after each.
    const CSceneTraversal traversal(context, vecPixel, eScope);
    const bool bWithModel = eScope != EPickScope::SceneObjects;
    const bool bByColor = bWithModel && eScope != EPickScope::WithMaterial && context.m_model.UsesShaders();
    const SPickResult byColor = bByColor ? PickByColor(context, traversal, x, y) : SPickResult();

    // Nodes draw in this colour here too, and it must pass the alpha test.
    context.m_model.GetShaderManager().SetVector4v(EShaderUniformSlot::PickColor, RylColor().Data());
    BeginDepthPick(x, y);
    {
        const CScopedValue depthPick(context.m_model.m_bDrawingDepthPick, true);
        traversal.DrawScene(bWithModel && !bByColor);
    }
    const SPickResult byDepth{GetDepthPickObject(), GetDepthPickDepth()};
    ClearDepthPick();

    return byDepth.m_pObject && (!byColor.m_pObject || byDepth.m_fDepth <= byColor.m_fDepth) ? byDepth : byColor;
}

SPickResult CScenePicker::PickByColor(const SSceneContext& context, const CSceneTraversal& traversal, int x,
                                      int y) const
{
    const std::vector<RylDisplayObject*> vCandidates = traversal.CollectPickCandidates();
    context.m_model.UpdateBillboardMatrix(context.m_view);
    context.m_model.SetViewShaderConstants(context.m_view);
    // Candidates are drawn in their order, the nodes among them a run at a time: a node's geometry would otherwise go
    // to OpenGL once for each node.
    std::vector<CNode*> vRun;
    size_t uiRunStart = 0;
    const auto DrawRun = [&] {
        if (vRun.empty())
            return;
        traversal.DrawNodesForPicking(vRun, static_cast<uint32_t>(uiRunStart));
        vRun.clear();
    };
    for (size_t i = 0; i < vCandidates.size(); ++i)
    {
        if (auto* pNode = dynamic_cast<CNode*>(vCandidates[i]))
        {
            if (vRun.empty())
                uiRunStart = i;
            vRun.push_back(pNode);
            continue;
        }
        DrawRun();
        traversal.DrawForPicking(*vCandidates[i], static_cast<uint32_t>(i));
    }
    DrawRun();

    const uint32_t uiIdentifier = m_cTarget.ReadPixel(x, y) & c_uiIdentifierMask;
    if (uiIdentifier >= vCandidates.size())
        return {};
    return {vCandidates[uiIdentifier], m_cTarget.ReadDepth(x, y)};
}
