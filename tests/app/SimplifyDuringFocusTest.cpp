// Tools › Simplify selection while a compute focus hides part of the tree.
#include "framework/files/Files.h"
#include "framework/files/Paths.h"
#include "model/graph/Node.h"
#include "support/app/MainWindowFixture.h"
#include "support/model/ModelFixture.h"
#include "support/tree_window/ModalAnswer.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

using SimplifyDuringFocus = CMainWindowFixture;

// The focus ends first: the branches outside it are pictured and replaced as they grow, and the fronds grow wherever
// the branches did, on the focused branch or on another.
TEST_F(SimplifyDuringFocus, TheFocusEndsAndTheFrondsGrowOnEveryBranch)
{
    CGenerator* pTrunk = Add(Model().GetTreeGenerator(), "Spine");
    CGenerator* pBranches = Add(pTrunk, "Spine");
    Add(pBranches, "Leaf");
    CGenerator* pOther = Add(pTrunk, "Spine");
    Add(pOther, "Leaf");
    pBranches->SetName("Branches");
    pOther->SetName("Other");
    SetCount(pBranches, 3);
    SetCount(pOther, 3);
    ASSERT_TRUE(Model().ComputeAndCull());
    const auto Find = [&](const std::string& strName) {
        const auto it = std::ranges::find(Model().m_vGenerators, strName, &CGenerator::GetName);
        return it == Model().m_vGenerators.end() ? nullptr : *it;
    };
    const auto CountShown = [](const CGenerator& generator) {
        return std::ranges::count_if(generator.GetNodes(), [](const CNode* pNode) {
            return pNode->IsPresent() && !pNode->IsSelfOrGeneratorHidden();
        });
    };
    // Undo brings the generators back as new objects, found again by their names.
    const std::string strBranches = pBranches->GetName();
    const std::string strOther = pOther->GetName();
    const ptrdiff_t nBranches = CountShown(*pBranches);
    const ptrdiff_t nOther = CountShown(*pOther);
    ASSERT_GT(nBranches, 1);
    ASSERT_GT(nOther, 1);

    struct SCase
    {
        const char* m_pszFocus;
        std::string m_strFocused; // a branch of this generator is focused
    };
    for (const SCase& c :
         {SCase{"on a branch of its own", strBranches}, SCase{"on another generator's branch", strOther}})
    {
        SCOPED_TRACE(c.m_pszFocus);
        Model().BeginComputeFocus({Find(c.m_strFocused)->GetNodes()[1]});
        ASSERT_TRUE(Model().ComputeAndCull());
        ASSERT_LT(CountShown(*Find(strBranches)), nBranches);
        Click(At(Find(strBranches)));

        const std::string strFolder = m_folder.Path(c.m_strFocused == strOther ? "other" : "own");
        bool bAsked = false;
        AnswerNextDialog([&](QDialog& dialog) {
            auto* pwOk = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            ASSERT_TRUE(pwOk);
            bAsked = true;
            FindField<QLineEdit>(dialog, "Folder").setText(QString::fromStdString(strFolder));
            FindField<QLineEdit>(dialog, "Name").setText("twig");
            pwOk->click();
        });
        Trigger("Simplify selection...");
        ASSERT_TRUE(bAsked);

        ASSERT_TRUE(Model().ComputeAndCull());
        EXPECT_EQ(Find(strBranches), nullptr);
        const CGenerator* pFrond = Find("twig");
        ASSERT_TRUE(pFrond);
        EXPECT_EQ(CountShown(*pFrond), nBranches);
        EXPECT_EQ(CountShown(*Find(strOther)), nOther);
        for (const CGenerator* pGenerator : Model().m_vGenerators)
            EXPECT_TRUE(std::ranges::none_of(pGenerator->GetNodes(), &CNode::IsHiddenByFocus)) << pGenerator->GetName();
        EXPECT_TRUE(FileExists(JoinPath(strFolder, "twig.png")));
        Window().Undo();
        Settle();
        ASSERT_TRUE(Find(strBranches));
    }
}
