// Pictures that a run must not write again: those that records of this model wear, as it is and as an undo can bring
// it back, and those that the other open models wear.
#include "assets/Assets.h"
#include "editors/simplify/SimplifyDialog.h"
#include "framework/files/Files.h"
#include "model/document/TreeDocument.h"
#include "model/graph/Generator.h"
#include "support/editors/SimplifyFixture.h"
#include "support/framework/TempFolder.h"
#include "support/tree_window/ModalAnswer.h"
#include "widgets/Shell.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <functional>
#include <span>

namespace
{
// A trunk with three generators of branches, each with leaves of its own count, so that their pictures differ.
class SimplifyWorn : public CSimplifyTest
{
protected:
    SimplifyWorn()
    {
        CGenerator* pTrunk = AddTrunk();
        for (int i = 1; i <= 3; ++i)
        {
            CGenerator* pBranches = Add("Spine", pTrunk, 2);
            pBranches->SetName("Branches " + std::to_string(i));
            SetProperty(pBranches, "Generation:First", 0.5);
            Add("Leaf", pBranches, 1 + 3 * i);
        }
        Show({320, 320});
        EXPECT_TRUE(m_window.Save(m_folder.Path("tree.qzh")));
    }

    SSimplifyChoice Choice(const std::string& strName) const
    {
        return {.m_strTemplate = GetFrondTemplateFolder() + "Single frond.qnp",
                .m_strFolder = m_folder.Path(),
                .m_strName = strName,
                .m_nMapSize = 64,
                .m_nPasses = 1};
    }

    // As the Tools menu's commands do them.
    void DeleteGenerator(const std::string& strName)
    {
        m_model.SetAllSelected(false, false);
        Find(strName)->SetSelected(true);
        m_window.DeleteSelection();
        m_window.CloseUndoStep();
    }
    void RemoveUnusedAssets()
    {
        m_window.RecordUndo(&m_model.GetAssets(), "remove unused assets");
        m_model.RemoveUnusedAssets();
        m_window.CloseUndoStep();
    }

    static std::string Note(const QDialog& dialog) { return dialog.findChild<QLabel*>("note")->text().toStdString(); }
    static QPushButton& Ok(const QDialog& dialog)
    {
        return *dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    }

    // The colour picture that the frond generator's material wears, as the file holds it now; empty without one.
    std::string ColorWornBy(const std::string& strFrond) const
    {
        const CGenerator* pFrond = Find(strFrond);
        const SAssetMaterial* pMaterial =
            pFrond ? m_model.GetAssets().FindMaterial(pFrond->FindProperty("Materials:Frond:0:Material")->GetInt())
                   : nullptr;
        return pMaterial ? ReadWholeFile(pMaterial->Layers[LAYER_DIFFUSE].Filename).value_or("") : "";
    }

    // Both ways of asking for a run under that name: straight, which refuses with the cause, and the dialog, which
    // says it before OK and keeps OK disabled. Neither writes a file.
    void ExpectRefused(const std::string& strGenerator, const std::string& strName, const std::string& strCause)
    {
        const size_t uiSteps = m_window.GetUndoCount();
        const std::string strBefore = m_folder.Read(strName + ".png");
        EXPECT_FALSE(Simplify(m_window, PlanOnly(strGenerator), Choice(strName)));
        EXPECT_TRUE(m_app.Printed(strCause)) << m_app.m_strOutput;
        m_app.m_strOutput.clear();
        EXPECT_EQ(m_window.GetUndoCount(), uiSteps);
        RunDialog(strGenerator, "", strName, [&](QDialog& dialog) {
            EXPECT_NE(Note(dialog).find(strCause), std::string::npos) << Note(dialog);
            EXPECT_FALSE(Ok(dialog).isEnabled());
            dialog.reject();
        });
        EXPECT_TRUE(m_folder.Read(strName + ".png") == strBefore);
        EXPECT_EQ(m_window.GetUndoCount(), uiSteps);
    }

    CTempFolder m_folder;
};

// Lists the documents that a main window would hold in its tabs.
struct SOpenDocuments : CShell
{
    std::vector<CTreeDocument*> m_vDocuments;
    std::vector<CTreeDocument*> ListOpenDocuments() const override { return m_vDocuments; }
};
} // namespace

// Fronds deleted and their material removed as unused come back with an undo: their pictures are still theirs, and a
// run of the same name into the same folder must not take them. Undone and redone, each frond wears what its own run
// wrote.
TEST_F(SimplifyWorn, ARunNeverWritesThePicturesOfFrondsThatAnUndoBringsBack)
{
    ASSERT_TRUE(Simplify(m_window, PlanOnly("Branches 1"), Choice("twig"))) << m_app.m_strOutput;
    const std::string strFirst = ColorWornBy("twig");
    ASSERT_FALSE(strFirst.empty());
    DeleteGenerator("twig");
    RemoveUnusedAssets();
    ASSERT_EQ(m_model.GetAssets().ListMaterials().size(), 0u);

    ExpectRefused("Branches 3", "twig",
                  "The material [twig] that an undo of this model brings back wears twig.png, twig_Normal.png and "
                  "twig_Spec.png");

    // The dialog's own proposal is free, and its run goes ahead.
    std::string strProposed;
    RunDialog("Branches 3", "", "", [&](QDialog& dialog) {
        strProposed = FindField<QLineEdit>(dialog, "Name").text().toStdString();
        EXPECT_EQ(Note(dialog), "");
        Ok(dialog).click();
    });
    ASSERT_NE(strProposed, "twig");
    const std::string strSecond = ColorWornBy(strProposed);
    ASSERT_FALSE(strSecond.empty());
    ASSERT_TRUE(strSecond != strFirst);

    for (int i = 0; i < 3; ++i)
        m_window.Undo();
    EXPECT_TRUE(ColorWornBy("twig") == strFirst);
    EXPECT_EQ(Find(strProposed), nullptr);
    for (int i = 0; i < 3; ++i)
        m_window.Redo();
    EXPECT_EQ(Find("twig"), nullptr);
    EXPECT_TRUE(ColorWornBy(strProposed) == strSecond);
}

// A name that only a record that an undo brings back has, or whose files only such a record wears, is not proposed:
// the user has deleted the first run's pictures as well, or they went into another folder, where no file of the
// dialog's folder takes the name.
TEST_F(SimplifyWorn, TheDialogProposesNoNameThatAnUndoBringsBack)
{
    for (const bool bElsewhere : {false, true})
    {
        SCOPED_TRACE(bElsewhere ? "elsewhere" : "deleted");
        SSimplifyChoice choice = Choice("Branches 3 frond");
        if (bElsewhere)
            choice.m_strFolder = m_folder.Path("elsewhere");
        ASSERT_TRUE(Simplify(m_window, PlanOnly("Branches 1"), choice)) << m_app.m_strOutput;
        DeleteGenerator("Branches 3 frond");
        RemoveUnusedAssets();
        for (const char* pszSuffix : bElsewhere ? std::span<const char* const>() : c_apszPictureSuffixes)
            ASSERT_TRUE(std::filesystem::remove(m_folder.Path(std::string("Branches 3 frond") + pszSuffix + ".png")));
        RunDialog("Branches 3", "", "", [&](QDialog& dialog) {
            ASSERT_EQ(FindField<QLineEdit>(dialog, "Folder").text().toStdString(), m_folder.Path() + "/");
            EXPECT_EQ(FindField<QLineEdit>(dialog, "Name").text().toStdString(), "Branches 3 frond 1");
            EXPECT_EQ(Note(dialog), "");
            dialog.reject();
        });
        for (int i = 0; i < 3; ++i)
            m_window.Undo();
    }
}

// Another open model's fronds, or fronds that an undo or a redo of it brings back, wear the files: a run here would
// change what that model shows, which no undo here takes back. The message names the model.
TEST_F(SimplifyWorn, ARunNeverWritesThePicturesThatAnotherOpenModelWears)
{
    ASSERT_TRUE(Simplify(m_window, PlanOnly("Branches 1"), Choice("twig"))) << m_app.m_strOutput;
    // The other model wears the first run's pictures as its own; this model lets them go.
    CTreeDocument other;
    ASSERT_TRUE(other.Save(m_folder.Path("other.qzh")));
    CAssets& assets = other.m_cTreeModel.GetAssets();
    assets.GetMaterials()[size_t(assets.AddMaterial("bark"))].SetLayerFilename(LAYER_DIFFUSE,
                                                                               m_folder.Path("twig_Normal.png"));
    DeleteGenerator("twig");
    RemoveUnusedAssets();
    m_window.ClearUndoStacks(/*bUndo=*/true, /*bRedo=*/true);
    SOpenDocuments shell;
    shell.m_vDocuments = {&m_window, &other};

    ExpectRefused("Branches 3", "twig", "The material [bark] of the open model [other.qzh] wears twig_Normal.png");
    // Removed there, it is still that model's to bring back.
    other.RecordUndo(&assets, "remove");
    assets.RemoveMaterial(0);
    other.CloseUndoStep();
    ExpectRefused("Branches 3", "twig",
                  "The material [bark] that an undo of the open model [other.qzh] brings back wears twig_Normal.png");
    // Nor is a redo there dropped by a run here.
    other.ClearUndoStacks(/*bUndo=*/true, /*bRedo=*/true);
    other.RecordUndo(&assets, "add");
    assets.GetMaterials()[size_t(assets.AddMaterial("bark"))].SetLayerFilename(LAYER_DIFFUSE,
                                                                               m_folder.Path("twig_Normal.png"));
    other.CloseUndoStep();
    other.Undo();
    ASSERT_EQ(assets.ListMaterials().size(), 0u);
    ExpectRefused("Branches 3", "twig",
                  "The material [bark] that a redo of the open model [other.qzh] brings back wears twig_Normal.png");
    other.ClearUndoStacks(/*bUndo=*/true, /*bRedo=*/true);

    // Nothing wears them any more: the dialog lets the run go ahead, to replace them as the user agrees.
    RunDialog("Branches 3", "", "twig", [&](QDialog& dialog) {
        EXPECT_EQ(Note(dialog), "");
        EXPECT_TRUE(Ok(dialog).isEnabled());
        dialog.reject();
    });
}

// The message names each record once, with whose it is, the model's own first.
TEST_F(SimplifyWorn, TheMessageNamesEveryRecordWithItsModel)
{
    CAssets& assets = m_model.GetAssets();
    assets.GetMaterials()[size_t(assets.AddMaterial("kept"))].SetLayerFilename(LAYER_DIFFUSE, m_folder.Path("x.png"));
    RemoveUnusedAssets();
    SAssetMask& mask = assets.GetMasks()[size_t(assets.AddMask("where"))];
    mask.Type = EMaskType::Image;
    mask.Filename = m_folder.Path("x_Spec.png");
    // A step that an undo would take back, which holds the mask as it is: the mask is named once.
    m_window.RecordUndo(&assets, "an edit");
    m_window.CloseUndoStep();
    CTreeDocument other;
    CAssets& others = other.m_cTreeModel.GetAssets();
    others.GetMaterials()[size_t(others.AddMaterial("bark"))].SetLayerFilename(LAYER_NORMAL, m_folder.Path("x.png"));
    SOpenDocuments shell;
    shell.m_vDocuments = {&other, &m_window};
    EXPECT_FALSE(Simplify(m_window, PlanOnly("Branches 2"), Choice("x")));
    EXPECT_TRUE(m_app.Printed("The mask [where] of this model, the material [kept] that an undo of this model brings "
                              "back and the material [bark] of the open model [New Quercoria] use x.png and "
                              "x_Spec.png: pictures of this name would change what they do, so choose another name."))
        << m_app.m_strOutput;
    m_app.m_strOutput.clear();
}
