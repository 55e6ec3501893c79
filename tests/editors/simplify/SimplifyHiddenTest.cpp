// What the user did to single branches by hand, and the simplification that replaces them: what was hidden or deleted
// stays so, and what is lost is counted once.
#include "editors/simplify/SimplifyDialog.h"
#include "framework/files/Files.h"
#include "model/document/TreeDocument.h"
#include "model/graph/Generator.h"
#include "model/graph/Link.h"
#include "model/graph/Node.h"
#include "model/operations/SelectionActions.h"
#include "support/framework/TempFolder.h"
#include "support/tree_window/ModalAnswer.h"
#include "support/tree_window/WindowFixture.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <map>

namespace
{
// A trunk with three branches, each with leaves.
class SimplifyWhatTheUserDid : public CTreeWindowTest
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

    // Undo brings generators back as new objects.
    CGenerator* Find(const std::string& strName) const
    {
        const auto it = std::ranges::find(m_model.m_vGenerators, strName, &CGenerator::GetName);
        return it == m_model.m_vGenerators.end() ? nullptr : *it;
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
    EXPECT_TRUE(strNote.startsWith("A node of these branches was edited by hand")) << strNote.toStdString();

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

// Twigs on the branches and on the trunk lose every node with the branches' link, and grow again on the trunk: what the
// user hid or deleted there stays so, through undo and redo.
TEST_F(SimplifyWhatTheUserDid, WhatGrowsOnTheBranchesAndOnWhatStaysKeepsWhatTheUserDidThere)
{
    CGenerator* pTwigs = AddTwigsOnBranchesAndTrunk();
    ASSERT_TRUE(pTwigs);
    std::vector<CNode*> vOnTrunk;
    std::ranges::copy_if(pTwigs->GetNodes(), std::back_inserter(vOnTrunk),
                         [&](const CNode* pNode) { return pNode->GetParentNode()->GetGenerator() == m_pTrunk; });
    ASSERT_GE(vOnTrunk.size(), 2u);
    TakeAway(vOnTrunk[0], /*bDelete=*/false);
    TakeAway(vOnTrunk[1], /*bDelete=*/true);
    const auto OnTrunk = [&] {
        std::map<std::pair<SObjectGuid, uint32_t>, int> mapPlaces = DescribePlaces("Twigs");
        std::erase_if(mapPlaces, [&](const auto& place) {
            return std::ranges::none_of(m_pTrunk->GetNodes(),
                                        [&](const CNode* pNode) { return pNode->GetGuid() == place.first.first; });
        });
        return mapPlaces;
    };
    const std::map<std::pair<SObjectGuid, uint32_t>, int> mapBefore = OnTrunk();
    ASSERT_EQ(mapBefore.size(), vOnTrunk.size());

    ASSERT_TRUE(Simplify(m_window, Plan(), Choice())) << m_app.m_strOutput;
    EXPECT_EQ(OnTrunk(), mapBefore);
    m_window.Undo();
    EXPECT_EQ(OnTrunk(), mapBefore);
    m_window.Redo();
    EXPECT_EQ(OnTrunk(), mapBefore);
}
