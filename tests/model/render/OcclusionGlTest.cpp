/*
 * Grows small trees in a test document, bakes ambient occlusion into them and judges the result by
 * the w component kept with each skin vertex, where a lower value means darker. The tests share
 * one path: add generators, call Compute, then read the values back as plain floats and compare
 * means or whole lists. Whole lists are compared with exact equality, which works only while the
 * model yields its vertices in the same order. Lists taken before the first bake serve as the
 * reference for a cleared or cancelled state.
 */
#include "gl/GlState.h"

#include "model/wind/Fan.h"
#include "support/model/DocumentFixture.h"
#include "support/model/MixedTree.h"
#include "support/model/ModelRenderer.h"

#include <numeric>

namespace
{
// An empty list is reported but does not stop the function: 0 / 0 then gives NaN, with which the
// callers' less-than and greater-than checks fail too.
float Mean(const std::vector<float>& vValues)
{
    EXPECT_FALSE(vValues.empty());
    return std::accumulate(vValues.begin(), vValues.end(), 0.0f) / float(vValues.size());
}

class AmbientOcclusion : public CAppTest
{
protected:
    void Compute()
    {
        m_model.ComputeAmbientOcclusion(/*bOnLoad=*/false);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }

    // Static and given its model, so that a second, reopened document can be read in the same way
    // as the fixture's own.
    static std::vector<float> GetOpenness(const CTreeModel& model)
    {
        std::vector<float> vValues;
        for (const RylVector4& vecValue : CollectExtras(model, &SSkinVertexExtra::m_vecOcclusion))
            vValues.push_back(vecValue.w);
        return vValues;
    }
    std::vector<float> GetOpenness() const { return GetOpenness(m_model); }

    // Leaves the plain share of the cameras that see a point.
    void KeepRawValues()
    {
        // The whole struct is replaced, so fields not named here, such as m_nSamples, return to
        // their defaults; change those after this call.
        m_model.m_sAoSettings = {.m_fBlurPercentage = 0, .m_fGlobalOffset = 0, .m_fGroundHeight = 0};
    }

    // Declared first because the members below are initialised from it, in order of declaration.
    CTestDocument m_document;
    CTreeModel& m_model = m_document.m_cTreeModel;
    CGenerator* m_pTree = m_model.GetTreeGenerator();
    CModelRenderer m_renderer{m_model};
};
} // namespace

TEST_F(AmbientOcclusion, TheInsideOfACrownIsDarkerThanItsOutside)
{
    CGenerator* pTrunk = AddGenerator(m_model, "Spine", m_pTree, 1, {{"Spine:Break chance", 0}});
    CGenerator* pLimbs = AddGenerator(m_model, "Spine", pTrunk, 30, {{"Spine:Length", 10}, {"Spine:Start angle", 0.4}});
    CGenerator* pLeaves = AddGenerator(m_model, "Leaf", pLimbs, 30, {{"Leaves:Size", 1.2}, {"Generation:First", 0}});
    Compute();

    // The nearest and the farthest fifth of the leaves, from their common centre.
    std::vector<CLeafNode*> vLeaves = GetLeaves(pLeaves);
    // Must come before the centre is computed: the skins are dereferenced below, and the centre
    // divides by the number of leaves that remain.
    std::erase_if(vLeaves, [](const CLeafNode* pLeaf) { return !pLeaf->GetSkin(0); });
    RylVector3 vecCentre;
    for (const CLeafNode* pLeaf : vLeaves)
        vecCentre += pLeaf->GetLeafPosition() / float(vLeaves.size());
    std::ranges::sort(vLeaves, {}, [&](const CLeafNode* p) { return Distance(p->GetLeafPosition(), vecCentre); });
    std::vector<float> vInside;
    std::vector<float> vOutside;
    // With 100 leaves, i runs from 0 to 19 and pairs leaf 0 with leaf 99, up to leaf 19 with leaf
    // 80. Fewer than five leaves give no pairs, which Mean reports.
    for (size_t i = 0; i < vLeaves.size() / 5; ++i)
    {
        vInside.push_back(vLeaves[i]->GetSkin(0)->Extras()[0].m_vecOcclusion.w);
        vOutside.push_back(vLeaves.rbegin()[i]->GetSkin(0)->Extras()[0].m_vecOcclusion.w);
    }
    // A ratio, not a fixed level: if the outside averages 0.8, the inside must stay below 0.56.
    EXPECT_LT(Mean(vInside), 0.7f * Mean(vOutside));
}

TEST_F(AmbientOcclusion, ALoneTrunkHidesNothingOfItselfUntilAnOccluderCoversIt)
{
    KeepRawValues();
    CAssets& assets = m_model.GetAssets();
    const int nBark = assets.AddMaterial("Bark");
    const int nOneSided = assets.AddColorSet("One-sided");
    SAssetMaterial& bark = assets.GetMaterials()[nBark];
    assets.GetColorSets()[nOneSided].Culling = EFaceCulling::Back;
    // Materials refer to a colour set by its ID, not by the index that AddColorSet returned.
    bark.ColorID = assets.GetColorSets()[nOneSided].ID;
    m_model.OnMaterialsChanged(true, true);
    CForceObject* pRoof = AddForce(m_model, EForceType::Mesh, AddFloorMesh(m_model));
    for (const bool bSubDiv : {false, true})
    {
        SCOPED_TRACE(bSubDiv);
        CGenerator* pTop = bSubDiv ? AddGenerator(m_model, "Cage", m_pTree, 1) : nullptr;
        CGenerator* pTrunk =
            AddGenerator(m_model, bSubDiv ? "SubDiv" : "Spine", pTop ? pTop : m_pTree, 1, {{"Spine:Length", 8}});
        pTrunk->ApplyDroppedMaterial(0, bark.ID, bSubDiv ? int(ESubDiv::BranchMaterial) : int(EBranch::BranchMaterial),
                                     true, false);
        // Bakes anew on each call, so a property set just before it counts. Only the trunk's first
        // shown skin is read, which keeps the roof's own vertices out of the mean.
        const auto GetTrunkOpenness = [&] {
            Compute();
            std::vector<float> vValues;
            for (const SSkinVertexExtra& extra : GetShownSkins(pTrunk->GetNodes().at(0), 0).at(0)->Extras())
                vValues.push_back(extra.m_vecOcclusion.w);
            return Mean(vValues);
        };

        pRoof->SetTranslation({0, 0, 4}); // halfway up
        pRoof->SetScale({3, 3, 1});
        // The second pass starts with the 1 left by the first, so the flag is cleared again. The
        // roof stays in place for both measurements, and only this flag differs between them.
        SetProperty(pRoof, "Mesh:Ambient occluder", 0);
        EXPECT_GT(GetTrunkOpenness(), 0.85f);
        SetProperty(pRoof, "Mesh:Ambient occluder", 1);
        EXPECT_LT(GetTrunkOpenness(), 0.75f);
        // Otherwise the first trunk would still stand there and could shade the second one.
        m_model.RemoveGenerator(pTrunk);
    }
}

TEST_F(AmbientOcclusion, DependsOnTheDocumentAloneAndLeavesTheViewAsItWas)
{
    const SMixedTree tree(m_model);
    const std::vector<float> vBare = GetOpenness();
    Compute();
    const std::vector<float> vFirst = GetOpenness();
    EXPECT_LT(Mean(vFirst), Mean(vBare) - 0.05f);

    // A darker run before, the selection, the wind, the render mode and the number of threads.
    m_model.m_sAoSettings.m_fGlobalOffset = -0.3f;
    Compute();
    // Back to the settings of the first run; only the values baked with the darker offset remain,
    // and they must not leak into the next run.
    m_model.m_sAoSettings = {};
    m_document.SelectOnly({tree.m_pLimbs, tree.m_pFloor});
    m_model.RequestHighlightRebuild();
    SetProperty(m_model.GetFan(), "Settings:Enabled", 1);
    m_model.SetRenderMode(ERenderMode::Wireframe);
    m_model.SetDrawFlags(m_model.m_uiDrawFlags & ~DRAW_BRANCHES);
    m_renderer.Render({.m_nSize = 32, .m_fTime = 3.0f});
    const uint32_t uiFlags = m_model.m_uiDrawFlags;
    const CScopedThreadCount threads(1);
    Compute();
    // Exact equality on floats: even a different order of summation between threads could break
    // it.
    EXPECT_TRUE(GetOpenness() == vFirst);
    EXPECT_EQ(m_model.m_uiDrawFlags, uiFlags);
    EXPECT_EQ(m_model.m_eRenderMode, ERenderMode::Wireframe);
    EXPECT_EQ(m_model.m_sLod.m_nCurrentIndex, 0);

    // How it is shown can be edited without losing it.
    for (CGenerator* pGenerator : tree.GetGenerators())
        SetProperty(pGenerator, "Ambient Occlusion:Contrast", 2);
    // Lets the edited properties take effect before the values are compared.
    m_renderer.Render({.m_nSize = 32});
    EXPECT_TRUE(GetOpenness() == vFirst);
    m_model.ClearAmbientOcclusion();
    EXPECT_TRUE(GetOpenness() == vBare);
}

TEST_F(AmbientOcclusion, CancellingLeavesNone)
{
    const SMixedTree tree(m_model);
    const std::vector<float> vBare = GetOpenness();
    m_model.m_sAoSettings.m_nSamples = 3;
    int& nUpdates = m_app.m_mapCalls["UpdateProgress"] = 0;
    // Keeps the sequence of progress updates repeatable, since the cancel points below are counted
    // from a full run.
    const CScopedThreadCount threads(1);
    Compute();
    const int nAll = nUpdates;
    for (const int nShort : {1, 3, 7}) // before distributing, while blurring, while rendering
    {
        nUpdates = 0;
        // Counted back from the end: if a full run made 50 updates, 7 would cancel after 43.
        m_app.m_nUpdatesBeforeCancel = nAll - nShort;
        Compute();
        // The full run above had left baked values, so a cancelled run must also drop an earlier
        // result, not just its own.
        EXPECT_TRUE(GetOpenness() == vBare) << nShort;
        EXPECT_FALSE(m_app.m_bProgressOpen || m_model.IsComputing() || m_model.m_bAoRunning ||
                     m_model.m_bRenderingOcclusionSamples || m_model.m_bSampleRenderRunning);
    }
}

TEST_F(AmbientOcclusion, IsKeptInTheDocumentAndCanBeClearedAfterOpening)
{
    const SMixedTree tree(m_model);
    const std::vector<float> vBare = GetOpenness();
    Compute();
    const std::vector<float> vBaked = GetOpenness();
    const CTempFolder folder;
    ASSERT_TRUE(m_document.Save(folder.Path() + "/tree.qzh"));

    CTestDocument opened;
    ASSERT_TRUE(opened.Load(folder.Path() + "/tree.qzh"));
    opened.Idle();
    opened.Idle();
    const std::vector<float> vRead = GetOpenness(opened.m_cTreeModel);
    // Stops the test on a mismatch, because the loop below indexes both lists by the size of the
    // first.
    ASSERT_EQ(vRead.size(), vBaked.size());
    int nDifferent = 0;
    // Values read from the file may differ by up to 0.01. Counting the others gives one failure
    // with a total instead of one for each vertex.
    for (size_t i = 0; i < vRead.size(); ++i)
        nDifferent += std::abs(vRead[i] - vBaked[i]) > 0.01f;
    EXPECT_EQ(nDifferent, 0);

    opened.m_cTreeModel.ClearAmbientOcclusion();
    // The reference comes from the original document, so the reopened tree must match it exactly,
    // in vertex order as well.
    EXPECT_TRUE(GetOpenness(opened.m_cTreeModel) == vBare);
}
