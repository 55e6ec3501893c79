/*
 * Renders a branch tree with the default draw flags, then again with one flag toggled at a time,
 * and expects each toggle to change more than 20 pixels. Overlays are marked for rebuild before
 * each of those renders.
 */
#include "support/model/BranchTrees.h"
#include "support/model/ModelRenderer.h"

namespace
{
using SpineNodeGl = CModelTest;
constexpr int c_nSize = 160;

int CountDifferences(const RylImage& a, const RylImage& b)
{
    int nCount = 0;
    for (int i = 0; i < c_nSize * c_nSize; ++i)
        nCount += !std::equal(a.GetPixel(i % c_nSize, i / c_nSize), a.GetPixel(i % c_nSize, i / c_nSize) + 3,
                              b.GetPixel(i % c_nSize, i / c_nSize));
    return nCount;
}
} // namespace

TEST_F(SpineNodeGl, EveryKindOfGeometryAndOverlayShows)
{
    const SBranchTree tree(m_model);
    tree.m_pLimbs->SetSelected(true);
    CModelRenderer renderer(m_model);
    const RylImage plain = renderer.Render({.m_nSize = c_nSize});
    for (const uint32_t uiFlag : {DRAW_BRANCHES, DRAW_FRONDS, DRAW_HINTS, DRAW_NORMALS, DRAW_FRAME})
    {
        // XOR hides a kind that DRAW_DEFAULT includes and shows one that it leaves out.
        m_model.m_uiDrawFlags = DRAW_DEFAULT ^ uiFlag;
        m_model.MarkOverlaysForRebuild();
        EXPECT_GT(CountDifferences(plain, renderer.Render({.m_nSize = c_nSize})), 20) << uiFlag;
    }
}
