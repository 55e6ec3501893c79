/*
 * Works the mesh pane through its widgets, then checks the stored mesh, the labels on show and the
 * undo steps. The fixture drops one OBJ file on the pane before each of its tests, so a mesh
 * already stands at index 0 and its import is no longer among the recorded steps. The last test
 * runs in a tree window instead and passes a mesh straight to the model.
 */
#include "editors/assets/FileRow.h"
#include "editors/assets/MeshWizardDialog.h"
#include "editors/assets/preview/OpenGLPreview.h"
#include "model/forces/ForceObject.h"
#include "model/graph/Generator.h"
#include "support/editors/PaneFixture.h"
#include "support/tree_window/WindowFixture.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>

class CMeshPaneTest : public CAssetPanesTest
{
protected:
    CMeshPaneTest()
    {
        DropFiles(m_meshes, {m_strFile});
        // Takes the step that the import recorded, so that a later TakeSteps() returns just what
        // the test itself did.
        TakeSteps();
    }
    SAssetMesh& Mesh() { return m_assets.GetMeshes().at(0); }
    QLineEdit* Field(int nLod) { return m_meshes.findChild<CFileRow*>(QString("m_pwFile%1").arg(nLod))->GetField(); }

    // Written by its initialiser, which runs before the constructor body, so the file exists when
    // it is dropped.
    std::string m_strFile = m_folder.Write("card.obj", RectangleObj(1, 2));
};

TEST_F(CMeshPaneTest, ListRowsStandForTheStoredCodes)
{
    const auto choose = [&](const char* pszField, const char* pszText) {
        m_meshes.findChild<QComboBox*>(pszField)->setCurrentText(pszText);
    };
    choose("orient change", "Y-Up Left-handed");
    EXPECT_EQ(Mesh().Orient, EMeshOrient::YUpLeftHanded);
    choose("orient change", "XZY");
    EXPECT_EQ(Mesh().Orient, EMeshOrient::XZY);
    choose("wind direction change", "-Y");
    EXPECT_EQ(Mesh().WindDirection, -c_vecUnitY);
    choose("ripple direction change", "X");
    EXPECT_EQ(Mesh().RippleDirection, c_vecUnitX);
    EXPECT_FALSE(Mesh().RippleDirectionIsNormal);
}

TEST_F(CMeshPaneTest, AFileDroppedOnThePreviewGoesToTheLevelOnShow)
{
    m_meshes.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_meshes));
    // Entry 2 stands for Lods[2], which has no geometry yet.
    m_meshes.findChild<QComboBox*>("m_pwLodCombo")->setCurrentIndex(2);
    const auto* pwTriangles = m_meshes.findChild<QLabel*>("m_pwTriangles");
    EXPECT_EQ(pwTriangles->text(), "0");

    // The third argument makes the preview the target of the drop.
    DropFiles(m_meshes, {m_strFile}, m_meshes.findChild<COpenGLPreview*>());
    EXPECT_EQ(TakeSteps(), Labels{"load mesh"});
    EXPECT_EQ(Mesh().Lods[2].Filename, m_strFile);
    EXPECT_EQ(pwTriangles->text(), "2");
}

TEST_F(CMeshPaneTest, StoredGeometrySurvivesTheLossOfItsFile)
{
    auto* pwEmbed = m_meshes.findChild<QCheckBox*>("Embed mesh");
    pwEmbed->click();
    EXPECT_FALSE(Field(0)->isEnabled());
    QFile::remove(QString::fromStdString(m_strFile));
    // Switching embedding off makes the pane depend on the file again, and by now the file is
    // gone.
    pwEmbed->click();
    TakeSteps();
    EXPECT_EQ(Field(0)->objectName(), "errorFilename");

    // Ending an edit without new text must not reload: a reload from the lost file would cost the
    // 6 indices, 3 for each of 2 triangles.
    emit Field(0)->editingFinished();
    EXPECT_EQ(TakeSteps(), Labels{});
    EXPECT_EQ(Mesh().Lods[0].Indices.size(), 6u);
}

TEST_F(CMeshPaneTest, TheWizardMakesAZoneOfTheNewMesh)
{
    // Has to be set up before Import(), since the dialog appears during that call.
    InNextDialog<CMeshWizardDialog>(
        [](CMeshWizardDialog& wizard) { wizard.findChild<QButtonGroup*>()->button(int(EMeshUse::Zone))->click(); });
    Import(m_meshes, {m_folder.Write("ground.obj", RectangleObj(5, 5))});

    std::vector<CGenerator*> vChildren;
    m_model.GetChildGenerators(m_model.GetTreeGenerator(), vChildren);
    ASSERT_EQ(vChildren.size(), 1u);
    SUsedAssets used;
    vChildren[0]->MarkUsedAssets(used);
    // The fixture's mesh is at index 0, so the new one is at 1.
    EXPECT_EQ(used.Meshes, std::set{m_assets.GetMeshes().at(1).ID});
    m_model.ComputeAndCull();
    EXPECT_EQ(vChildren[0]->GetNodeCount(), 1u);

    Undo();
    EXPECT_EQ(m_model.m_vGenerators.size(), 1u);
}

TEST_F(CTreeWindowTest, AnImportedMeshBecomesAnObstacle)
{
    // Puts another mesh ahead of "Wall", so the name check below would notice a mix-up.
    m_model.GetAssets().AddMesh("Other");
    UseMesh(m_model, &m_window, m_model.GetAssets().AddMesh("Wall"), EMeshUse::ForceMesh);
    CForceObject* pForce = m_model.GetLastForceObject();
    ASSERT_NE(pForce, nullptr);
    pForce->RefreshIfDirty();
    EXPECT_EQ(pForce->GetName(), "Wall");
    EXPECT_EQ(pForce->GetCollideAction(), ECollideAction::Obstruct);

    m_window.CloseUndoStep();
    m_window.Undo();
    EXPECT_EQ(m_model.GetLastForceObject(), nullptr);
}
