// What the view shows of a cage and its branches.
#include "support/model/ModelRenderer.h"
#include "support/model/SubDivTrees.h"

using SubDivView = CModelTest;

TEST_F(SubDivView, TheSurfaceIsDrawnAndEachOverlayAddsToIt)
{
    const SSubDivTree tree(m_model, /*nLimbs=*/30);
    tree.SpreadLimbs();
    CModelRenderer renderer(m_model);
    const auto Render = [&] { return renderer.Render({.m_nSize = 128}); };
    Render();
    tree.m_pLimbs->SetSelected(true);
    m_model.m_uiDrawFlags &= ~(DRAW_CAGES | DRAW_HINTS | DRAW_NORMALS);

    RylImage before = Render();
    for (const uint32_t uiFlag : {DRAW_CAGES, DRAW_HINTS, DRAW_NORMALS, DRAW_BRANCHES})
    {
        m_model.m_uiDrawFlags ^= uiFlag;
        RylImage after = Render();
        EXPECT_FALSE(after == before) << uiFlag;
        before = std::move(after);
    }

    // The overlay is drawn once more before a compute has made up for the loss.
    m_model.RemoveGenerator(tree.m_pLimbs);
    tree.m_pCage->SetSelected(true);
    m_model.m_pRootNode->DrawOverlay(/*bRecurse=*/true, 0);
    EXPECT_EQ(m_app.m_strOutput, "");
}
