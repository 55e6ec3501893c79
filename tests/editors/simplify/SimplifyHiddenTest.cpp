// What the user did to single branches by hand, and the simplification that replaces them: what was hidden or deleted
// stays so, and what is lost is counted once.
#include "editors/simplify/SimplifyDialog.h"
#include "model/graph/Generator.h"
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

    SSimplifyChoice Choice() const
    {
        return {.m_strTemplate = GetFrondTemplateFolder() + "Single frond.qnp",
                .m_strFolder = m_folder.Path(),
                .m_strName = "twig",
                .m_nMapSize = 64,
                .m_nPasses = 1};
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
