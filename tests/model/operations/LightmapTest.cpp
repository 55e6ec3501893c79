/*
 * Tests the layout that gives each skin of a tree its own patch of the lightmap, its chart. The
 * fixture builds a tree of mixed parts in a document that records the questions it asks, and
 * measures charts by the bounds of their texture coordinates. Layouts are run to the end or
 * cancelled at a chosen progress update, to see which coordinates, render mode or saved file
 * remain. Others change the lightmap scales and check that a reset finds and takes back each one.
 */
#include "framework/files/Files.h"
#include "model/UnwrapSettings.h"
#include "support/model/DocumentFixture.h"
#include "support/model/MixedTree.h"

namespace
{
// Goes by the indices, so a vertex that no triangle uses does not widen the chart.
RylRect MeasureChart(const CSkin& skin)
{
    RylRect rect;
    for (const uint32_t uiVertex : skin.Indices())
        rect.Grow(skin.Extras()[uiVertex].m_vecUnwrappedUv);
    return rect;
}

// The comparisons are strict: charts that share just an edge, such as 0 to 0.5 and 0.5 to 1, do
// not overlap.
bool Overlap(const RylRect& a, const RylRect& b)
{
    return a.m_vecMin.x < b.m_vecMax.x && b.m_vecMin.x < a.m_vecMax.x && a.m_vecMin.y < b.m_vecMax.y &&
           b.m_vecMin.y < a.m_vecMax.y;
}

// Answers each question with the preset answer and counts it, so that a test can tell a silent
// failure from one the user was asked about.
class CAskedDocument : public CTestDocument
{
public:
    bool AskYesNo(const std::string&, const std::string&) override { return ++m_nQuestions, m_bAnswer; }

    int m_nQuestions = 0;
    bool m_bAnswer = false;
};

class Lightmap : public CAppTest
{
protected:
    std::vector<RylVector2> GetUvs() const { return CollectExtras(m_model, &SSkinVertexExtra::m_vecUnwrappedUv); }
    RylRect GetTrunkChart() const { return MeasureChart(*GetShownSkins(m_tree.m_pTrunk->GetNodes().at(0), 0).at(0)); }
    // The limit is set against the count of all updates so far, so the earlier ones are added:
    // after 40 updates, 2 more are allowed by a limit of 42. It has to be set again before each
    // run to be cancelled.
    void CancelAfter(int nUpdates) { m_app.m_nUpdatesBeforeCancel = m_app.m_mapCalls["UpdateProgress"] + nUpdates; }

    CAskedDocument m_document;
    // The order of these members matters: the model lives in the document, and the tree is built
    // in the model.
    CTreeModel& m_model = m_document.m_cTreeModel;
    SMixedTree m_tree{m_model};
};
} // namespace

TEST_F(Lightmap, EverySkinOfEveryKindAndLevelHasAChartOfItsOwn)
{
    ASSERT_TRUE(m_model.EnsureLightmapUvs(false));
    ASSERT_EQ(m_model.GetComputedLodCount(), 3);
    for (int nLod = 0; nLod < 3; ++nLod)
    {
        // Starts empty at each level, since charts of different levels may cover the same place.
        std::vector<RylRect> vCharts;
        ForEachShownSkin(m_model, nLod, [&](RylDisplayObject* pOwner, const CSkin& skin) {
            SCOPED_TRACE(pOwner->GetName() + " at level " + std::to_string(nLod));
            const RylRect chart = MeasureChart(skin);
            EXPECT_TRUE(chart.GetWidth() > 0.0f && chart.GetHeight() > 0.0f);
            EXPECT_TRUE(chart.m_vecMin.x >= 0 && chart.m_vecMin.y >= 0 && chart.m_vecMax.x <= 1 &&
                        chart.m_vecMax.y <= 1);
            EXPECT_TRUE(std::ranges::none_of(vCharts, [&](const RylRect& other) { return Overlap(chart, other); }));
            vCharts.push_back(chart);
        });
    }

    // The lists name the owner of every corner at full detail.
    std::map<RylDisplayObject*, ptrdiff_t> mapCorners;
    ForEachShownSkin(m_model, 0,
                     [&](RylDisplayObject* pOwner, const CSkin& skin) { mapCorners[pOwner] += skin.GetIndexCount(); });
    for (const auto& [pOwner, nCorners] : mapCorners)
        EXPECT_EQ(std::ranges::count(m_model.m_vLightmapUvOwners, pOwner), nCorners) << pOwner->GetName();
    EXPECT_EQ(m_model.m_vLightmapUvs.size(), m_model.m_vLightmapUvOwners.size());
    // Makes sure that each generator of the tree has a node among the skins visited, so that no
    // kind passes unseen.
    for (const CGenerator* pGenerator : m_tree.GetGenerators())
        EXPECT_TRUE(std::ranges::any_of(pGenerator->GetNodes(), [&](CNode* p) { return mapCorners.contains(p); }));
    EXPECT_TRUE(mapCorners.contains(m_tree.m_pFloor));

    const std::vector<RylVector2> vFirst = GetUvs();
    // Nothing has changed since, so asking again must leave the coordinates as they are.
    ASSERT_TRUE(m_model.EnsureLightmapUvs(false));
    EXPECT_TRUE(GetUvs() == vFirst);
}

TEST_F(Lightmap, CancellingAtAnyStageKeepsTheLastLayout)
{
    const int nBefore = m_app.m_mapCalls["UpdateProgress"];
    ASSERT_TRUE(m_model.EnsureLightmapUvs(false));
    // The number of updates in a full run, from which the points of cancelling are taken: the
    // start, the middle and the last update but one.
    const int nUpdates = m_app.m_mapCalls["UpdateProgress"] - nBefore;
    const std::vector<RylVector2> vLaidOut = GetUvs();
    for (const int nAllowed : {0, 1, 2, nUpdates / 2, nUpdates - 1})
    {
        m_model.m_cLightmapLayoutMemo.Forget(); // so that the charts are packed again, as the first time
        CancelAfter(nAllowed);
        EXPECT_FALSE(m_model.EnsureLightmapUvs(false));
        EXPECT_TRUE(GetUvs() == vLaidOut) << nAllowed;
        EXPECT_FALSE(m_app.m_bProgressOpen || m_model.IsComputing());
    }
    // A cancelled layout asks nothing by itself; the question comes with saving.
    EXPECT_EQ(m_document.m_nQuestions, 0);
}

TEST_F(Lightmap, TheDensityModeFollowsEditsAndIsLeftOnCancel)
{
    m_model.SetRenderMode(ERenderMode::LightmapDensity);
    ASSERT_FALSE(m_model.m_vLightmapUvs.empty());
    const RylRect normal = GetTrunkChart();

    SetProperty(m_tree.m_pTrunk, "Lightmap:Scale", 0.2);
    ASSERT_TRUE(m_model.ComputeAndCull());
    // The density mode lays the charts out again here, with no call to EnsureLightmapUvs by the
    // test: at a scale of 0.2 the trunk's chart must lose over half its height.
    m_model.UpdateRenderBatches();
    EXPECT_LT(GetTrunkChart().GetHeight(), 0.5f * normal.GetHeight());
    EXPECT_LT(MeasureChart(*m_tree.m_pFloor->GetLodSkin(0)).GetWidth(), 1.0f);

    ASSERT_TRUE(m_model.ResetLightmapScalars());
    EXPECT_EQ(GetTrunkChart(), normal);

    // Cancelling the layout in this mode must also leave the mode, back to the realistic one.
    CancelAfter(1);
    EXPECT_FALSE(m_model.EnsureLightmapUvs(false));
    EXPECT_EQ(m_model.m_eRenderMode, ERenderMode::Realistic);
}

TEST_F(Lightmap, AResetChangesWhatItFindsToResetAndLeavesNothingToFind)
{
    CAssets& assets = m_model.GetAssets();
    // A scale above 1 and one below it: each is an edit that the reset takes back.
    for (const float fScale : {2.0f, 0.5f})
    {
        SCOPED_TRACE(fScale);
        // Each container that the search should name is listed once, whether generator, single
        // node, floor mesh or the assets for their material.
        std::vector<RylPropertyContainer*> vExpected = {m_tree.m_pFloor, m_tree.m_pSubDiv, m_tree.m_pZone, &assets};
        for (CGenerator* pGenerator : {m_tree.m_pLimbs, m_tree.m_pCards, m_tree.m_pZone})
        {
            CNode& node = *pGenerator->GetNodes().at(0);
            // The node gets edits of its own first, so that the scale is set on it and not on its
            // generator.
            node.EnsureNodeEdits();
            SetProperty(&node, "Lightmap:Scale", 0.5);
            vExpected.push_back(&node);
        }
        SetProperty(m_tree.m_pSubDiv, "Lightmap:Scale", fScale);
        SetProperty(m_tree.m_pZone, "Lightmap:Scale", fScale);
        m_tree.m_pFloor->FindProperty("Mesh:Material:Lightmap:Scale")->SetFloat(fScale);
        assets.GetMaterials().front().UnwrapScale = fScale;
        // The trunk's scale differs only in its profile.
        GetCurve(m_tree.m_pTrunk, "Lightmap:Scale").SetProfilePreset(ECurvePreset::Round);
        vExpected.push_back(m_tree.m_pTrunk);
        // Leaves are reset to less room than they start with: the first reset finds them too.
        if (fScale == 2.0f)
            vExpected.insert(vExpected.end(), {m_tree.m_pCards, m_tree.m_pLeaves});

        EXPECT_THAT(m_model.FindLightmapScalarsToReset(), testing::UnorderedElementsAreArray(vExpected));
        ASSERT_TRUE(m_model.ResetLightmapScalars());
        // This also clears the ground for the second scale, whose list holds just what that round
        // has changed.
        EXPECT_THAT(m_model.FindLightmapScalarsToReset(), testing::IsEmpty());
    }
}

TEST_F(Lightmap, SavingLaysItOutAndAsksWhenThatIsCancelled)
{
    const CTempFolder folder;
    const std::string strPath = folder.Path() + "/tree.qzh";
    // An automatic save must not start a layout, so the model still has no coordinates.
    ASSERT_TRUE(m_document.AutoSave(folder.Path() + "/backup.qzh"));
    EXPECT_TRUE(m_model.m_vLightmapUvs.empty());

    // The answer no comes first: a file written after a yes would still be there and hide that no
    // has to write none.
    for (const bool bAnswer : {false, true})
    {
        CancelAfter(0);
        m_document.m_bAnswer = bAnswer;
        EXPECT_EQ(m_document.Save(strPath), bAnswer);
        EXPECT_EQ(FileExists(strPath), bAnswer);
    }
    // One question for each cancelled save.
    EXPECT_EQ(m_document.m_nQuestions, 2);

    // A limit of -1 cancels nothing, so this save lays the charts out without a question.
    m_app.m_nUpdatesBeforeCancel = -1;
    ASSERT_TRUE(m_document.Save(strPath));
    EXPECT_FALSE(m_model.m_vLightmapUvs.empty());
    EXPECT_LT(MeasureChart(*m_tree.m_pFloor->GetLodSkin(0)).GetWidth(), 1.0f);
}
