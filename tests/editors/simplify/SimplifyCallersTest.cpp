// What the simplification takes from those who call it directly, and what the dialog proposes for a model that was
// never saved.
#include "editors/simplify/OpenGLShotMaker.h"
#include "editors/simplify/SimplifyDialog.h"
#include "framework/ScopedValue.h"
#include "framework/files/Files.h"
#include "model/graph/Generator.h"
#include "support/editors/SimplifyFixture.h"
#include "support/framework/TempFolder.h"
#include "support/tree_window/ModalAnswer.h"

#include <QDir>
#include <QLineEdit>

namespace
{
// A trunk with branches that carry leaves, never saved.
class SimplifyCallers : public CSimplifyTest
{
protected:
    SimplifyCallers()
    {
        m_pTrunk = AddTrunk();
        m_pBranches = Add("Spine", m_pTrunk, 2);
        m_pBranches->SetName("Branches");
        SetProperty(m_pBranches, "Generation:First", 0.5);
        m_pLeaves = Add("Leaf", m_pBranches, 4);
        m_pLeaves->SetName("Leaves");
        Show({320, 320});
        EXPECT_TRUE(m_model.ComputeAndCull());
    }

    CGenerator* m_pTrunk;
    CGenerator* m_pBranches;
    CGenerator* m_pLeaves;
    CTempFolder m_folder;
};
} // namespace

// Given directly, what the menu would not offer is refused with its cause, and nothing is planned.
TEST_F(SimplifyCallers, APlanRefusesWhatTheMenuWouldNotOffer)
{
    struct SCase
    {
        CGenerator* m_pGenerator;
        const char* m_pszCause;
    };
    for (const SCase& c : {SCase{m_pLeaves, "The generator [Leaves] makes no branches"},
                           SCase{m_model.GetTreeGenerator(), "hangs below no other"}})
    {
        SCOPED_TRACE(c.m_pGenerator->GetName());
        m_app.m_strOutput.clear();
        EXPECT_TRUE(PlanSimplification(m_model, {c.m_pGenerator}).empty());
        EXPECT_NE(m_app.m_strOutput.find(c.m_pszCause), std::string::npos) << m_app.m_strOutput;
        // The menu refuses the leaves alone too, and with the branches takes the branches.
        m_model.SetAllSelected(false, false);
        c.m_pGenerator->SetSelected(true);
        EXPECT_TRUE(ChooseGeneratorsToSimplify(m_model).empty());
    }
    // A plan of the branches together with the leaves fails as a whole, so that a run cannot replace the leaves.
    m_app.m_strOutput.clear();
    const std::vector<std::string> vNames = GeneratorNames();
    EXPECT_TRUE(PlanSimplification(m_model, {m_pBranches, m_pLeaves}).empty());
    EXPECT_NE(m_app.m_strOutput.find("[Leaves] makes no branches"), std::string::npos) << m_app.m_strOutput;
    EXPECT_EQ(GeneratorNames(), vNames);
    EXPECT_EQ(PlanSimplification(m_model, {m_pBranches}).size(), 1u) << m_app.m_strOutput;
}

// A picture asked for at fewer pixels than the least side that a map has is made at that least side.
TEST_F(SimplifyCallers, PicturesSmallerThanTheLeastAreMadeAtTheLeast)
{
    const std::vector<SSimplifyPart> vParts = PlanSimplification(m_model, {m_pBranches});
    ASSERT_EQ(vParts.size(), 1u) << m_app.m_strOutput;
    const RylImage least = COpenGLShotMaker(m_window).RenderColor(*vParts[0].m_pNode, vParts[0].m_sFrame, 16, 1);
    ASSERT_FALSE(least.IsEmpty());
    for (const int nLongSide : {8, 1, 0})
    {
        SCOPED_TRACE(nLongSide);
        EXPECT_EQ(COpenGLShotMaker::GetMapSize(vParts[0].m_sFrame, nLongSide), std::pair(16, 16));
        const RylImage image =
            COpenGLShotMaker(m_window).RenderColor(*vParts[0].m_pNode, vParts[0].m_sFrame, nLongSide, 1);
        EXPECT_EQ(image.GetWidth(), least.GetWidth());
        EXPECT_EQ(image.GetHeight(), least.GetHeight());
    }
}

// A model that was never saved has no folder: the name proposed is not held to the files of the program's working
// folder, and once the user gives the folder, the name is proposed anew for it, unless the user has typed one.
TEST_F(SimplifyCallers, ANameIsProposedForTheFolderThatThePicturesGoTo)
{
    ASSERT_TRUE(m_window.GetLastFolder().empty());
    const CTempFolder working;
    working.Write("Branches frond.png", "not the model's");
    const QString strWorkingBefore = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(working.Path())));
    const CScopeExit back([&] { QDir::setCurrent(strWorkingBefore); });

    const std::vector<SSimplifyPart> vParts = PlanSimplification(m_model, {m_pBranches});
    ASSERT_EQ(vParts.size(), 1u) << m_app.m_strOutput;
    {
        CSimplifyDialog dialog(m_window, vParts);
        QLineEdit& name = FindField<QLineEdit>(dialog, "Name");
        QLineEdit& folder = FindField<QLineEdit>(dialog, "Folder");
        EXPECT_EQ(folder.text().toStdString(), "");
        EXPECT_EQ(name.text().toStdString(), "Branches frond");
        // The folder given holds pictures of the names that come first.
        m_folder.Write("Branches frond.png", "a picture of the user's");
        m_folder.Write("Branches frond 1_Normal.png", "a picture of the user's");
        folder.setText(QString::fromStdString(m_folder.Path()));
        EXPECT_EQ(name.text().toStdString(), "Branches frond 2");
        EXPECT_EQ(dialog.GetChoice().m_strFolder, m_folder.Path());
        // A folder where the first name is free gives it back.
        folder.setText(QString::fromStdString(m_folder.Path("new")));
        EXPECT_EQ(name.text().toStdString(), "Branches frond");
        // What the user typed stays, wherever the pictures go.
        name.setText("mine");
        folder.setText(QString::fromStdString(m_folder.Path()));
        EXPECT_EQ(name.text().toStdString(), "mine");
    }
    // Run with the proposal, the pictures take no file of the user's.
    CSimplifyDialog dialog(m_window, vParts);
    FindField<QLineEdit>(dialog, "Folder").setText(QString::fromStdString(m_folder.Path()));
    SSimplifyChoice choice = dialog.GetChoice();
    choice.m_nMapSize = 64;
    choice.m_nPasses = 1;
    ASSERT_TRUE(Simplify(m_window, vParts, choice)) << m_app.m_strOutput;
    EXPECT_EQ(m_folder.Read("Branches frond.png"), "a picture of the user's");
    EXPECT_EQ(m_folder.Read("Branches frond 1_Normal.png"), "a picture of the user's");
    EXPECT_TRUE(FileExists(m_folder.Path("Branches frond 2.png")));
    EXPECT_EQ(working.Read("Branches frond.png"), "not the model's");
}
