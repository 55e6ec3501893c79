// What the user did to single branches by hand, and the simplification that replaces them: what was hidden or deleted
// stays so, and what is lost is counted once.
#include "editors/simplify/SimplifyDialog.h"
#include "framework/files/Files.h"
#include "model/document/TreeDocument.h"
#include "model/graph/Generator.h"
#include "model/graph/Link.h"
#include "model/graph/Node.h"
#include "model/operations/SelectionActions.h"
#include "support/editors/SimplifyFixture.h"
#include "support/framework/TempFolder.h"
#include "support/tree_window/ModalAnswer.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <map>
#include <tuple>

namespace
{
// A trunk with three branches, each with leaves.
class SimplifyWhatTheUserDid : public CSimplifyTest
{
protected:
    SimplifyWhatTheUserDid()
    {
        m_pTrunk = AddTrunk();
        m_pBranches = Add("Spine", m_pTrunk, 3);
        SetProperty(m_pBranches, "Generation:First", 0.5);
        m_pBranches->SetName("Branches");
        Add("Leaf", m_pBranches, 6)->SetName("Leaves");
        Show({320, 320});
        EXPECT_TRUE(m_model.ComputeAndCull());
    }

    std::vector<SSimplifyPart> Plan(const std::string& strGenerator = "Branches")
    {
        m_model.SetAllSelected(false, false);
        Find(strGenerator)->SetSelected(true);
        m_app.OnSelectionChanged();
        EXPECT_TRUE(m_model.ComputeAndCull());
        return PlanSimplification(m_model, ChooseGeneratorsToSimplify(m_model));
    }

    // Twigs that grow on the branches and on the trunk too, grown; null when the link cannot be made or the model
    // does not grow.
    CGenerator* AddTwigsOnBranchesAndTrunk()
    {
        CGenerator* pTwigs = Add("Spine", m_pBranches, 2);
        pTwigs->SetName("Twigs");
        auto pLink = std::make_unique<CLink>(&m_model);
        if (!pLink->SetEnds(m_pTrunk, pTwigs) || !m_model.AddLink(std::move(pLink)))
            return nullptr;
        m_pTrunk->DirtyNodeChildren();
        return m_model.ComputeAndCull() ? pTwigs : nullptr;
    }

    SSimplifyChoice Choice() const
    {
        return {.m_strTemplate = GetFrondTemplateFolder() + "Single frond.qnp",
                .m_strFolder = m_folder.Path(),
                .m_strName = "twig",
                .m_nMapSize = 64,
                .m_nPasses = 1,
                // The runs of a test write the same files, as a user does who agrees to replace them.
                .m_vReplaceable = ListWithCompanions({m_folder.Path("twig.png")})};
    }

    // As the user does it: in node editing, on the selected node.
    void TakeAway(CNode* pNode, bool bDelete)
    {
        m_model.m_bNodeEditing = true;
        m_model.SetAllSelected(false, false);
        pNode->SetSelected(true);
        if (bDelete)
            m_model.DeleteSelected();
        else
            m_model.ApplyVisibilityAction(EVisibilityAction::ToggleHidden);
        m_model.m_bNodeEditing = false;
    }

    // Each node of the generator by its place, hidden (1), deleted (2), both (3) or neither (0).
    std::map<std::pair<SObjectGuid, uint32_t>, int> DescribePlaces(const std::string& strGenerator)
    {
        EXPECT_TRUE(m_model.ComputeAndCull());
        std::map<std::pair<SObjectGuid, uint32_t>, int> mapPlaces;
        if (const CGenerator* pGenerator = Find(strGenerator))
        {
            for (const CNode* pNode : pGenerator->GetNodes())
                mapPlaces[{pNode->GetParentNode()->GetGuid(), pNode->GetSeedId()}] =
                    int(pNode->GetHiddenFlag()) + 2 * int(pNode->IsDeleted());
        }
        return mapPlaces;
    }

    CGenerator* m_pTrunk;
    CGenerator* m_pBranches;
    CTempFolder m_folder;
};
} // namespace

// Nothing is asked, for nothing is lost: the frond in the branch's place is hidden or deleted as the branch was, and
// undo and redo bring back each as it was.
TEST_F(SimplifyWhatTheUserDid, AHiddenOrDeletedBranchStaysSoAsItsFrond)
{
    for (const bool bDelete : {false, true})
    {
        SCOPED_TRACE(bDelete ? "deleted" : "hidden");
        TakeAway(Find("Branches")->GetNodes()[1], bDelete);
        const std::map<std::pair<SObjectGuid, uint32_t>, int> mapBranches = DescribePlaces("Branches");
        ASSERT_EQ(mapBranches.size(), 3u);
        ASSERT_EQ(std::ranges::count(mapBranches | std::views::values, bDelete ? 2 : 1), 1);

        const std::vector<SSimplifyPart> vParts = Plan();
        EXPECT_EQ(CountLostNodeEdits(m_model, vParts), 0);
        m_app.m_mapCalls["ConfirmNodeEditLoss"] = 0;
        ASSERT_TRUE(Simplify(m_window, vParts, Choice())) << m_app.m_strOutput;
        EXPECT_EQ(m_app.m_mapCalls["ConfirmNodeEditLoss"], 0);
        EXPECT_EQ(DescribePlaces("twig"), mapBranches);

        m_window.Undo();
        EXPECT_EQ(DescribePlaces("Branches"), mapBranches);
        m_window.Redo();
        EXPECT_EQ(DescribePlaces("twig"), mapBranches);
        m_window.Undo();
        EXPECT_EQ(DescribePlaces("Branches"), mapBranches);
        EXPECT_FALSE(Find("twig"));

        Find("Branches")->ClearNodeEdits();
        Find("Branches")->RevealHiddenNodes();
        ASSERT_TRUE(std::ranges::all_of(DescribePlaces("Branches") | std::views::values, [](int n) { return n == 0; }));
    }
}

// An edited leaf on a branch that goes is one edit lost, in the dialog's note and in the question before the pictures.
TEST_F(SimplifyWhatTheUserDid, AnEditBelowTheBranchesCountsOnce)
{
    CNode* pLeaf = Find("Leaves")->GetNodes()[4];
    pLeaf->EnsureNodeEdits();
    SetProperty(pLeaf, "Common:Rotation", 0.25);
    TakeAway(Find("Branches")->GetNodes()[0], /*bDelete=*/false);
    const std::vector<SSimplifyPart> vParts = Plan();
    ASSERT_TRUE(pLeaf->IsEdited());
    EXPECT_EQ(CountLostNodeEdits(m_model, vParts), 1);

    QString strNote;
    AnswerNextDialog([&](QDialog& dialog) {
        FindField<QLineEdit>(dialog, "Folder").setText(QString::fromStdString(m_folder.Path()));
        FindField<QLineEdit>(dialog, "Name").setText("twig");
        for (const QLabel* pwLabel : dialog.findChildren<QLabel*>())
        {
            if (pwLabel->text().contains("by hand"))
                strNote = pwLabel->text();
        }
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    });
    CSimplifyDialog(m_window, vParts).exec();
    EXPECT_TRUE(strNote.startsWith("A node of these branches was edited, hidden or deleted by hand"))
        << strNote.toStdString();

    m_app.m_bConfirmNodeEditLoss = false;
    EXPECT_FALSE(Simplify(m_window, vParts, Choice()));
    EXPECT_EQ(m_app.m_mapCalls["ConfirmNodeEditLoss"], 1);
    EXPECT_EQ(m_app.m_nNodeEditsAskedAbout, 1);
}

// Twigs that grow on the branches and on the trunk too: each place is found again on its own parent, through undo,
// redo, and a save that is opened again.
TEST_F(SimplifyWhatTheUserDid, ABranchOnTwoParentsStaysHiddenOrDeletedOnEach)
{
    CGenerator* pTwigs = AddTwigsOnBranchesAndTrunk();
    ASSERT_TRUE(pTwigs);
    std::vector<CNode*> vOnTrunk, vOnBranches;
    for (CNode* pNode : pTwigs->GetNodes())
        (pNode->GetParentNode()->GetGenerator() == m_pTrunk ? vOnTrunk : vOnBranches).push_back(pNode);
    ASSERT_TRUE(vOnTrunk.size() >= 2 && vOnBranches.size() >= 4);
    TakeAway(vOnTrunk[1], /*bDelete=*/false);
    TakeAway(vOnBranches[3], /*bDelete=*/false);
    TakeAway(vOnBranches[2], /*bDelete=*/true);
    const std::map<std::pair<SObjectGuid, uint32_t>, int> mapTwigs = DescribePlaces("Twigs");
    ASSERT_EQ(std::ranges::count_if(mapTwigs | std::views::values, [](int n) { return n != 0; }), 3);

    ASSERT_TRUE(Simplify(m_window, Plan("Twigs"), Choice())) << m_app.m_strOutput;
    EXPECT_EQ(DescribePlaces("twig"), mapTwigs);
    m_window.Undo();
    EXPECT_EQ(DescribePlaces("Twigs"), mapTwigs);
    m_window.Redo();
    EXPECT_EQ(DescribePlaces("twig"), mapTwigs);

    const std::string strModel = m_folder.Path("tree.qzh");
    ASSERT_TRUE(m_window.Save(strModel));
    CTreeDocument reopened;
    ASSERT_TRUE(reopened.Load(strModel));
    ASSERT_TRUE(reopened.m_cTreeModel.ComputeAndCull());
    std::map<std::pair<SObjectGuid, uint32_t>, int> mapReopened;
    for (const CGenerator* pGenerator : reopened.m_cTreeModel.m_vGenerators)
    {
        if (pGenerator->GetName() != "twig")
            continue;
        for (const CNode* pNode : pGenerator->GetNodes())
            mapReopened[{pNode->GetParentNode()->GetGuid(), pNode->GetSeedId()}] =
                int(pNode->GetHiddenFlag()) + 2 * int(pNode->IsDeleted());
    }
    EXPECT_EQ(mapReopened, mapTwigs);
}

// The fronds grow once more to take away what the user did; a Cancel of that compute takes the whole run back.
TEST_F(SimplifyWhatTheUserDid, ACancelWhileTheFrondsGrowLeavesEverythingAsItWas)
{
    TakeAway(Find("Branches")->GetNodes()[1], /*bDelete=*/false);
    const std::map<std::pair<SObjectGuid, uint32_t>, int> mapBranches = DescribePlaces("Branches");
    const std::vector<SSimplifyPart> vParts = Plan();
    ASSERT_EQ(vParts.size(), 1u);
    // The user presses Cancel once, in the compute after the pictures.
    bool bReplacing = false;
    m_app.m_fnOnUpdate = [&](const std::string& strText) {
        const bool bCancel = bReplacing && strText.starts_with("Comput");
        m_app.m_nUpdatesBeforeCancel = bCancel ? m_app.m_mapCalls["UpdateProgress"] : -1;
        bReplacing = strText.starts_with("Replacing");
    };
    EXPECT_FALSE(Simplify(m_window, vParts, Choice()));
    m_app.m_fnOnUpdate = nullptr;
    m_app.m_nUpdatesBeforeCancel = -1;

    EXPECT_FALSE(Find("twig"));
    EXPECT_EQ(DescribePlaces("Branches"), mapBranches);
    ASSERT_TRUE(Find("Branches"));
    EXPECT_TRUE(Find("Branches")->IsSelected());
    EXPECT_EQ(m_window.GetUndoCount(), 0u);
    EXPECT_FALSE(FileExists(m_folder.Path("twig.png")));
}

namespace
{
// A place that the user took something away from, on what stays: the generator, and the node's number on its parent.
using Place = std::tuple<std::string, SObjectGuid, uint32_t>;

// Each node of the named generators that grows on what stays, by its place, hidden (1), deleted (2), both (3) or
// neither (0). Nodes below the branches go with them.
std::map<Place, int> DescribeWhatStays(CTreeModel& model, const std::vector<std::string>& vGenerators)
{
    EXPECT_TRUE(model.ComputeAndCull());
    std::map<Place, int> mapPlaces;
    for (const CGenerator* pGenerator : model.m_vGenerators)
    {
        if (std::ranges::find(vGenerators, pGenerator->GetName()) == vGenerators.end())
            continue;
        for (const CNode* pNode : pGenerator->GetNodes())
        {
            bool bOnBranches = false;
            for (const CNode* pAbove = pNode->GetParentNode(); pAbove; pAbove = pAbove->GetParentNode())
                bOnBranches = bOnBranches || pAbove->GetGenerator()->GetName() == "Branches";
            if (!bOnBranches)
                mapPlaces[{pGenerator->GetName(), pNode->GetParentNode()->GetGuid(), pNode->GetSeedId()}] =
                    int(pNode->GetHiddenFlag()) + 2 * int(pNode->IsDeleted());
        }
    }
    return mapPlaces;
}

// What the user takes away on the twigs that grow on the trunk as well as on the branches. The branches' links go with
// them, and every twig and everything on the twigs grows again as a new node.
struct SRegrownCase
{
    const char* m_szName;
    bool m_bTwigHidden = false;
    bool m_bTwigDeleted = false;
    bool m_bLeafHidden = false;
    bool m_bLeafDeleted = false;
    bool m_bLeavesOnBranchesToo = false; // the twigs' leaves grow on two parents
    int m_nCancelledCompute = 0; // the user cancels this compute after the pictures, 1 or 2: the run is taken back
};

class SimplifyWhatGrowsAgain : public SimplifyWhatTheUserDid, public testing::WithParamInterface<SRegrownCase>
{
};
} // namespace

// Nothing is lost, so nothing is asked: each node that grows again where the user took it away is taken away again,
// through undo, redo, and a save that is opened again.
TEST_P(SimplifyWhatGrowsAgain, KeepsWhatTheUserTookAwayOnWhatStays)
{
    const SRegrownCase& given = GetParam();
    CGenerator* pTwigs = AddTwigsOnBranchesAndTrunk();
    ASSERT_TRUE(pTwigs);
    CGenerator* pLeaves = Add("Leaf", pTwigs, 3);
    pLeaves->SetName("Twig leaves");
    if (given.m_bLeavesOnBranchesToo)
    {
        auto pLink = std::make_unique<CLink>(&m_model);
        ASSERT_TRUE(pLink->SetEnds(m_pBranches, pLeaves) && m_model.AddLink(std::move(pLink)));
        m_pBranches->DirtyNodeChildren();
    }
    ASSERT_TRUE(m_model.ComputeAndCull());
    std::vector<CNode*> vTwigsOnTrunk;
    std::ranges::copy_if(pTwigs->GetNodes(), std::back_inserter(vTwigsOnTrunk),
                         [&](const CNode* pNode) { return pNode->GetParentNode()->GetGenerator() == m_pTrunk; });
    ASSERT_GE(vTwigsOnTrunk.size(), 2u);
    CNode& twig = *vTwigsOnTrunk[1];
    ASSERT_GE(twig.GetChildNodes().size(), 2u);
    CNode& leaf = **std::next(twig.GetChildNodes().begin());
    ASSERT_EQ(leaf.GetGenerator(), pLeaves);
    // The leaf first: a deleted twig is no longer there to pick a leaf on.
    for (const auto& [bTakeAway, pNode, bDelete] : {std::tuple{given.m_bLeafHidden, &leaf, false},
                                                    {given.m_bLeafDeleted, &leaf, true},
                                                    {given.m_bTwigHidden, &twig, false},
                                                    {given.m_bTwigDeleted, &twig, true}})
    {
        if (bTakeAway)
            TakeAway(pNode, bDelete);
    }
    const std::vector<std::string> vGenerators{"Twigs", "Twig leaves"};
    const std::map<Place, int> mapBefore = DescribeWhatStays(m_model, vGenerators);
    const int nTakenAway = int(given.m_bTwigHidden) + given.m_bTwigDeleted + given.m_bLeafHidden + given.m_bLeafDeleted;
    ASSERT_EQ(std::ranges::count_if(mapBefore | std::views::values, [](int n) { return n != 0; }), nTakenAway);

    const std::vector<SSimplifyPart> vParts = Plan();
    EXPECT_EQ(CountLostNodeEdits(m_model, vParts), 0);
    m_app.m_mapCalls["ConfirmNodeEditLoss"] = 0;
    if (given.m_nCancelledCompute > 0)
    {
        const size_t uiUndoSteps = m_window.GetUndoCount();
        bool bReplacing = false;
        int nComputes = 0;
        m_app.m_fnOnUpdate = [&](const std::string& strText) {
            bReplacing = bReplacing || strText.starts_with("Replacing");
            const bool bCancel =
                bReplacing && strText.starts_with("Comput") && ++nComputes == given.m_nCancelledCompute;
            m_app.m_nUpdatesBeforeCancel = bCancel ? m_app.m_mapCalls["UpdateProgress"] : -1;
        };
        EXPECT_FALSE(Simplify(m_window, vParts, Choice()));
        m_app.m_fnOnUpdate = nullptr;
        m_app.m_nUpdatesBeforeCancel = -1;
        EXPECT_FALSE(Find("twig"));
        EXPECT_EQ(m_window.GetUndoCount(), uiUndoSteps);
        EXPECT_EQ(DescribeWhatStays(m_model, vGenerators), mapBefore);
        return;
    }
    ASSERT_TRUE(Simplify(m_window, vParts, Choice())) << m_app.m_strOutput;
    EXPECT_EQ(m_app.m_mapCalls["ConfirmNodeEditLoss"], 0);
    EXPECT_EQ(DescribeWhatStays(m_model, vGenerators), mapBefore);
    m_window.Undo();
    EXPECT_EQ(DescribeWhatStays(m_model, vGenerators), mapBefore);
    m_window.Redo();
    EXPECT_EQ(DescribeWhatStays(m_model, vGenerators), mapBefore);

    const std::string strModel = m_folder.Path("tree.qzh");
    ASSERT_TRUE(m_window.Save(strModel));
    CTreeDocument reopened;
    ASSERT_TRUE(reopened.Load(strModel));
    CTreeModel& model = reopened.m_cTreeModel;
    const auto Of = [&](const std::string& strGenerator) {
        std::map<Place, int> mapOf = mapBefore;
        std::erase_if(mapOf, [&](const auto& place) { return std::get<0>(place.first) != strGenerator; });
        return mapOf;
    };
    EXPECT_EQ(DescribeWhatStays(model, {"Twigs"}), Of("Twigs"));
    // What stands on a hidden twig grows when the twig is shown.
    const auto itTwigs = std::ranges::find(model.m_vGenerators, "Twigs", &CGenerator::GetName);
    ASSERT_NE(itTwigs, model.m_vGenerators.end());
    (*itTwigs)->RevealHiddenNodes();
    EXPECT_EQ(DescribeWhatStays(model, {"Twig leaves"}), Of("Twig leaves"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, SimplifyWhatGrowsAgain,
    testing::Values(
        SRegrownCase{.m_szName = "HiddenTwig", .m_bTwigHidden = true},
        SRegrownCase{.m_szName = "DeletedTwig", .m_bTwigDeleted = true},
        SRegrownCase{.m_szName = "HiddenLeaf", .m_bLeafHidden = true},
        SRegrownCase{.m_szName = "DeletedLeaf", .m_bLeafDeleted = true},
        SRegrownCase{.m_szName = "HiddenLeafOnTwoParents", .m_bLeafHidden = true, .m_bLeavesOnBranchesToo = true},
        SRegrownCase{.m_szName = "DeletedLeafOnTwoParents", .m_bLeafDeleted = true, .m_bLeavesOnBranchesToo = true},
        SRegrownCase{.m_szName = "HiddenLeafOnADeletedTwig", .m_bTwigDeleted = true, .m_bLeafHidden = true},
        SRegrownCase{.m_szName = "DeletedLeafOnAHiddenTwigOnTwoParents",
                     .m_bTwigHidden = true,
                     .m_bLeafDeleted = true,
                     .m_bLeavesOnBranchesToo = true},
        SRegrownCase{.m_szName = "HiddenTwigFirstComputeCancelled", .m_bTwigHidden = true, .m_nCancelledCompute = 1},
        SRegrownCase{.m_szName = "DeletedLeafOnTwoParentsSecondComputeCancelled",
                     .m_bLeafDeleted = true,
                     .m_bLeavesOnBranchesToo = true,
                     .m_nCancelledCompute = 2}),
    [](const testing::TestParamInfo<SRegrownCase>& info) { return std::string(info.param.m_szName); });

// What stands below a branch that goes is pictured with it, and the frond wears one picture in every place: what the
// user hid or deleted there is lost, and counted once with the edits, in the dialog's note and in the question before
// the pictures; declined, nothing changes.
TEST_F(SimplifyWhatTheUserDid, WhatTheUserTookAwayBelowABranchThatGoesIsAskedAbout)
{
    CGenerator* pTwigs = AddTwigsOnBranchesAndTrunk();
    ASSERT_TRUE(pTwigs);
    Add("Leaf", pTwigs, 3)->SetName("Twig leaves");
    ASSERT_TRUE(m_model.ComputeAndCull());
    const auto OnBranches = [&](const std::string& strGenerator) {
        CGenerator* pGenerator = Find(strGenerator);
        const auto it = std::ranges::find_if(pGenerator->GetNodes(), [](const CNode* pNode) {
            for (const CNode* pAbove = pNode->GetParentNode(); pAbove; pAbove = pAbove->GetParentNode())
            {
                if (pAbove->GetGenerator()->GetName() == "Branches")
                    return true;
            }
            return false;
        });
        return it == pGenerator->GetNodes().end() ? nullptr : *it;
    };
    struct SLostCase
    {
        const char* m_szName;
        const char* m_szGenerator; // a node of it on the branches
        bool m_bDelete;
        bool m_bEdited = false;
    };
    for (const SLostCase& lost : {SLostCase{"a leaf of the branches", "Leaves", false},
                                  SLostCase{"a deleted leaf of the branches", "Leaves", true},
                                  SLostCase{"an edited leaf of the branches, hidden", "Leaves", false, true},
                                  SLostCase{"a twig that grows on the trunk too", "Twigs", false},
                                  SLostCase{"a deleted leaf of such a twig", "Twig leaves", true}})
    {
        SCOPED_TRACE(lost.m_szName);
        CNode* pNode = OnBranches(lost.m_szGenerator);
        ASSERT_TRUE(pNode);
        if (lost.m_bEdited)
        {
            pNode->EnsureNodeEdits();
            SetProperty(pNode, "Common:Rotation", 0.25);
        }
        TakeAway(pNode, lost.m_bDelete);
        const std::map<Place, int> mapBefore = DescribeWhatStays(m_model, {"Twigs", "Twig leaves"});
        const std::vector<SSimplifyPart> vParts = Plan();
        EXPECT_EQ(CountLostNodeEdits(m_model, vParts), 1);

        m_app.m_bConfirmNodeEditLoss = false;
        m_app.m_mapCalls["ConfirmNodeEditLoss"] = 0;
        ASSERT_FALSE(Simplify(m_window, vParts, Choice()));
        EXPECT_EQ(m_app.m_mapCalls["ConfirmNodeEditLoss"], 1);
        EXPECT_EQ(m_app.m_nNodeEditsAskedAbout, 1);
        EXPECT_FALSE(Find("twig"));
        EXPECT_EQ(DescribeWhatStays(m_model, {"Twigs", "Twig leaves"}), mapBefore);

        Find(lost.m_szGenerator)->ClearNodeEdits();
        Find(lost.m_szGenerator)->RevealHiddenNodes();
        ASSERT_EQ(CountLostNodeEdits(m_model, Plan()), 0);
    }
}
