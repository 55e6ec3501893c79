// A simplification that fails leaves the model, the folder, the selection and the dialog as they were, and a template
// or a choice of parts that cannot make fronds fails rather than make something else.

#include "editors/simplify/SimplifyDialog.h"
#include "framework/app/RylSysApp.h"
#include "framework/files/Files.h"
#include "model/graph/Generator.h"
#include "support/editors/SimplifyFixture.h"
#include "support/framework/TempFolder.h"
#include "support/tree_window/ModalAnswer.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <span>

namespace
{
// A trunk with two branches, each with leaves; the branches and their leaves are selected.
class SimplificationAfterAFailure : public CSimplifyTest
{
protected:
    SimplificationAfterAFailure()
    {
        m_pTrunk = AddTrunk();
        m_pTrunk->SetName("Trunk");
        m_pBranches = Add("Spine", m_pTrunk, 2);
        m_pBranches->SetName("Branches");
        SetProperty(m_pBranches, "Generation:First", 0.5);
        CGenerator* pLeaves = Add("Leaf", m_pBranches, 6);
        pLeaves->SetName("Leaves");
        Show({320, 320});
        m_pBranches->SetSelected(true);
        pLeaves->SetSelected(true);
        m_app.OnSelectionChanged();
    }

    std::vector<SSimplifyPart> Plan()
    {
        EXPECT_TRUE(m_model.ComputeAndCull());
        return PlanSimplification(m_model, ChooseGeneratorsToSimplify(m_model));
    }

    SSimplifyChoice Choice(const std::string& strTemplate) const
    {
        return {.m_strTemplate = strTemplate,
                .m_strFolder = m_folder.Path(),
                .m_strName = "twig",
                .m_nMapSize = 128,
                .m_nPasses = 1};
    }

    // Fills the dialog in as the user would for a run of the broken template at the smallest pictures; answers the
    // field of the templates.
    QComboBox& ChooseBrokenFrond(const QDialog& dialog) const
    {
        FindField<QLineEdit>(dialog, "Folder").setText(QString::fromStdString(m_folder.Path()));
        FindField<QLineEdit>(dialog, "Name").setText("twig");
        FindField<QComboBox>(dialog, "Picture size").setCurrentIndex(0);
        auto& frond = FindField<QComboBox>(dialog, "Frond");
        frond.setCurrentIndex(frond.findText("Broken frond"));
        return frond;
    }

    // Its files, hidden ones among them.
    std::vector<std::string> FolderEntries() const
    {
        std::vector<std::string> vEntries;
        for (const QString& strEntry : QDir(QString::fromStdString(m_folder.Path()))
                                           .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            vEntries.push_back(strEntry.toStdString());
        return vEntries;
    }

    CGenerator* m_pTrunk;
    CGenerator* m_pBranches;
    CTempFolder m_folder;
};

// Templates that cannot make fronds: what the file holds, and the cause that the run reports.
struct SBadTemplate
{
    std::string m_strBytes;
    const char* m_pszSaid;
};

// One of the program's generator templates, which the user adds to a model.
std::string ReadTemplate(const std::string& strPath)
{
    return ReadWholeFile(SysApp().GetApplicationFolder() + "/../templates/" + strPath).value_or("");
}

std::vector<SBadTemplate> ListBadTemplates()
{
    return {
        {"not a template", "Broken frond"},
        {ReadTemplate("Leaves/Cards.qnp"), "holds no generator of fronds"},
        {ReadTemplate("Branches/Side branches.qnp"), "holds no generator of fronds"},
        {ReadTemplate("Fronds/Fern.qnp"), "must hold one generator"},
    };
}

// A template among the program's frond templates while the test lasts, which the dialog offers as "Broken frond".
class CFrondTemplate
{
public:
    explicit CFrondTemplate(std::string_view bytes) { EXPECT_TRUE(WriteFileSafely(m_strPath, bytes)); }
    ~CFrondTemplate()
    {
        std::error_code error;
        std::filesystem::remove(m_strPath, error);
    }
    CFrondTemplate(const CFrondTemplate&) = delete;
    CFrondTemplate& operator=(const CFrondTemplate&) = delete;

    const std::string& Path() const { return m_strPath; }

private:
    const std::string m_strPath = GetFrondTemplateFolder() + "Broken frond.qnp";
};
} // namespace

TEST_F(SimplificationAfterAFailure, ATemplateThatMakesNoFrondFailsAndLeavesEverythingAsItWas)
{
    const std::vector<std::string> vNames = GeneratorNames();
    const std::vector<std::string> vSelected = GeneratorNames(/*bSelectedOnly=*/true);
    ASSERT_EQ(vSelected.size(), 2u);
    for (const SBadTemplate& bad : ListBadTemplates())
    {
        SCOPED_TRACE(bad.m_pszSaid);
        ASSERT_FALSE(bad.m_strBytes.empty());
        const CFrondTemplate broken(bad.m_strBytes);
        m_app.m_strOutput.clear();
        EXPECT_FALSE(Simplify(m_window, Plan(), Choice(broken.Path())));
        EXPECT_TRUE(m_app.Printed(bad.m_pszSaid)) << m_app.m_strOutput;
        EXPECT_EQ(GeneratorNames(), vNames);
        EXPECT_EQ(GeneratorNames(/*bSelectedOnly=*/true), vSelected);
        EXPECT_EQ(m_window.GetUndoCount(), 0u);
        EXPECT_EQ(FolderEntries(), std::vector<std::string>());
    }
    m_app.m_strOutput.clear();

    // The selection is the one that the user made, and a run on it with a template of fronds does what it says.
    ASSERT_TRUE(Simplify(m_window, Plan(), Choice(GetFrondTemplateFolder() + "Single frond.qnp"))) << m_app.m_strOutput;
    EXPECT_EQ(GeneratorNames(), (std::vector<std::string>{"Tree", "Trunk", "twig"}));
}

TEST_F(SimplificationAfterAFailure, TheDialogOffersTheChoiceAgainOnTheModelAsItNowIs)
{
    const std::vector<std::string> vNames = GeneratorNames();
    const std::vector<std::string> vSelected = GeneratorNames(/*bSelectedOnly=*/true);
    // One that cannot be read, and one that reads but holds leaves.
    const std::vector<SBadTemplate> vBad = ListBadTemplates();
    for (const SBadTemplate& bad : std::span(vBad).first(2))
    {
        SCOPED_TRACE(bad.m_pszSaid);
        const CFrondTemplate broken(bad.m_strBytes);
        m_model.SetAllSelected(false, false);
        for (CGenerator* pGenerator : m_model.m_vGenerators)
            pGenerator->SetSelected(std::ranges::find(vSelected, pGenerator->GetName()) != vSelected.end());
        std::vector<SSimplifyPart> vParts = Plan();
        ASSERT_EQ(vParts.size(), 1u);
        bool bAnswered = false;
        AnswerNextDialog([&](QDialog& dialog) {
            bAnswered = true;
            QComboBox& frond = ChooseBrokenFrond(dialog);
            ASSERT_GE(frond.currentIndex(), 0);
            auto& folder = FindField<QLineEdit>(dialog, "Folder");
            QPushButton& ok = *dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            const auto* pwPreview = dialog.findChild<QLabel*>("preview");
            ok.click();

            // The run failed, was reported, and took everything back; the dialog stays for another choice.
            ASSERT_TRUE(dialog.isVisible());
            EXPECT_TRUE(m_app.Printed(bad.m_pszSaid)) << m_app.m_strOutput;
            m_app.m_strOutput.clear();
            EXPECT_EQ(GeneratorNames(), vNames);
            EXPECT_EQ(GeneratorNames(/*bSelectedOnly=*/true), vSelected);
            EXPECT_EQ(m_window.GetUndoCount(), 0u);
            EXPECT_EQ(FolderEntries(), std::vector<std::string>());

            // Each field that looks at the parts finds them in the model as it now is.
            folder.setText(QString::fromStdString(m_folder.Path("elsewhere")));
            EXPECT_TRUE(ok.isEnabled());
            folder.setText(QString::fromStdString(m_folder.Path()));
            frond.setCurrentIndex(frond.findText("Crossed fronds"));
            EXPECT_FALSE(pwPreview->pixmap().isNull());
            frond.setCurrentIndex(frond.findText("Single frond"));
            EXPECT_FALSE(pwPreview->pixmap().isNull());
            ok.click();
            EXPECT_FALSE(dialog.isVisible()) << m_app.m_strOutput;
        });
        CSimplifyDialog dialog(m_window, std::move(vParts));
        dialog.exec();
        ASSERT_TRUE(bAnswered);

        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(GeneratorNames(), (std::vector<std::string>{"Tree", "Trunk", "twig"}));
        EXPECT_TRUE(FileExists(m_folder.Path("twig.png")));
        EXPECT_EQ(m_window.GetUndoCount(), 1u);
        // The next row starts from the branches again.
        m_window.RevertToLastStep();
        ASSERT_EQ(GeneratorNames(), vNames);
        for (const std::string& strFile : FolderEntries())
            std::filesystem::remove(m_folder.Path(strFile));
    }
}

TEST_F(SimplificationAfterAFailure, AGeneratorGivenTwiceIsRefusedBeforeAnythingIsPictured)
{
    EXPECT_TRUE(PlanSimplification(m_model, {m_pBranches, m_pBranches}).empty());
    EXPECT_TRUE(m_app.Printed("[Branches] is given twice")) << m_app.m_strOutput;
    m_app.m_strOutput.clear();

    std::vector<SSimplifyPart> vParts = Plan();
    ASSERT_EQ(vParts.size(), 1u);
    vParts.push_back(vParts.front());
    const std::vector<std::string> vNames = GeneratorNames();
    EXPECT_FALSE(Simplify(m_window, vParts, Choice(GetFrondTemplateFolder() + "Single frond.qnp")));
    EXPECT_TRUE(m_app.Printed("[Branches] is given twice")) << m_app.m_strOutput;
    m_app.m_strOutput.clear();
    EXPECT_EQ(GeneratorNames(), vNames);
    EXPECT_EQ(m_window.GetUndoCount(), 0u);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>());
}

// A run that fails is taken back, and the model is computed again as it was: a cancel of that compute, in the dialog
// that plans the parts again or later, takes back no edit of the user's.
TEST_F(SimplificationAfterAFailure, ACancelAfterAFailureTakesBackNoEditOfTheUsers)
{
    m_window.RecordUndo(m_pTrunk, "property change");
    SetProperty(m_pTrunk, "Spine:Length", 7);
    m_window.CloseUndoStep();
    ASSERT_TRUE(m_model.ComputeAndCull());
    const std::vector<std::string> vNames = GeneratorNames();
    const CFrondTemplate broken("not a template");
    std::vector<SSimplifyPart> vParts = Plan();
    ASSERT_EQ(vParts.size(), 1u);
    bool bAnswered = false;
    AnswerNextDialog([&](QDialog& dialog) {
        bAnswered = true;
        ChooseBrokenFrond(dialog);
        // The user cancels every compute once the branches are being replaced.
        m_app.m_fnOnUpdate = [&](const std::string& strText) {
            if (strText.starts_with("Replacing"))
                m_app.m_strCancelOnText = "Computing";
        };
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        m_app.m_fnOnUpdate = nullptr;
        EXPECT_TRUE(m_app.Printed("Broken frond")) << m_app.m_strOutput;
        m_app.m_strOutput.clear();
        // The parts cannot be planned on a model that is not computed.
        EXPECT_FALSE(dialog.isVisible());
    });
    CSimplifyDialog dialog(m_window, std::move(vParts));
    dialog.exec();
    ASSERT_TRUE(bAnswered);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(m_model.ComputeAndCull());
    m_app.m_strCancelOnText.clear();

    EXPECT_EQ(m_window.GetUndoCount(), 1u);
    EXPECT_EQ(m_window.GetUndoName(), "property change");
    EXPECT_EQ(GeneratorNames(), vNames);
    ASSERT_TRUE(m_model.ComputeAndCull());
    CGenerator* pTrunk = Find("Trunk");
    ASSERT_TRUE(pTrunk);
    EXPECT_EQ(GetCurve(pTrunk, "Spine:Length").GetCurveValue(), 7.0f);
}
