#include "assets/Assets.h"
#include "support/app/MainWindowFixture.h"
#include "support/tree_window/ModalAnswer.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using SimplifyCommand = CMainWindowFixture;

TEST_F(SimplifyCommand, TheMainWindowIsSimplifyingWhileTheDialogRunsAndTheFrondsComeInOneStep)
{
    CGenerator* pTrunk = Add(Model().GetTreeGenerator(), "Spine");
    CGenerator* pBranches = Add(pTrunk, "Spine");
    Add(pBranches, "Leaf");
    Click(At(pBranches));
    const size_t uiGenerators = Model().m_vGenerators.size();
    ASSERT_FALSE(m_pMain->IsSimplifying());

    m_pMain->m_strPath = QString::fromStdString(m_folder.Path("branch.png"));
    AnswerNextDialog([&](QDialog& dialog) {
        EXPECT_TRUE(m_pMain->IsSimplifying());
        // The folder comes from the file dialog, since the model was never saved.
        auto* pwOk = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        EXPECT_FALSE(pwOk->isEnabled());
        FindField<QLineEdit>(dialog, "Folder").actions().front()->trigger();
        EXPECT_EQ(FindField<QLineEdit>(dialog, "Name").text(), "branch");
        pwOk->click();
    });
    Trigger("Simplify selection...");

    EXPECT_FALSE(m_pMain->IsSimplifying());
    EXPECT_TRUE(FileExists(m_folder.Path("branch.png")));
    ASSERT_EQ(Model().m_vGenerators.size(), uiGenerators - 1);
    EXPECT_EQ(ParentOf(Model().m_vGenerators.back()), pTrunk);
    EXPECT_EQ(Window().GetUndoName(), "simplification");
}

// The model of another tab wears a picture that the run would write: the dialog names it and keeps OK disabled.
TEST_F(SimplifyCommand, TheDialogNamesThePicturesThatAModelOfAnotherTabWears)
{
    CAssets& assets = Model().GetAssets();
    assets.GetMaterials()[size_t(assets.AddMaterial("bark"))].SetLayerFilename(LAYER_DIFFUSE,
                                                                               m_folder.Path("branch_Normal.png"));
    m_pMain->GetFiles().New();
    Settle();
    CGenerator* pTrunk = Add(Model().GetTreeGenerator(), "Spine");
    CGenerator* pBranches = Add(pTrunk, "Spine");
    Add(pBranches, "Leaf");
    Click(At(pBranches));

    m_pMain->m_strPath = QString::fromStdString(m_folder.Path("branch.png"));
    AnswerNextDialog([&](QDialog& dialog) {
        FindField<QLineEdit>(dialog, "Folder").actions().front()->trigger();
        ASSERT_EQ(FindField<QLineEdit>(dialog, "Name").text(), "branch");
        const QString strNote = dialog.findChild<QLabel*>("note")->text();
        EXPECT_TRUE(strNote.contains("The material [bark] of the open model")) << strNote.toStdString();
        EXPECT_FALSE(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());
        dialog.reject();
    });
    Trigger("Simplify selection...");
    EXPECT_FALSE(FileExists(m_folder.Path("branch.png")));
}
