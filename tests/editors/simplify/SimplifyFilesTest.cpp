// The files of a simplification: where its pictures go, what they may replace, and what a run that fails leaves.
#include "assets/Assets.h"
#include "editors/simplify/SimplifyDialog.h"
#include "framework/app/RylSysApp.h"
#include "framework/files/Files.h"
#include "framework/files/Paths.h"
#include "framework/files/ProgramFiles.h"
#include "framework/text/Format.h"
#include "model/document/UndoHistory.h"
#include "model/graph/Generator.h"
#include "support/editors/SimplifyFixture.h"
#include "support/editors/TreeViews.h"
#include "support/framework/TempFolder.h"
#include "support/tree_window/ModalAnswer.h"
#include "widgets/Shell.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryFile>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <tuple>

namespace
{
// A trunk with two generators of branches, "Branches" with leaves and "Others", and a folder for their pictures.
class SimplificationFiles : public CSimplifyTest
{
protected:
    SimplificationFiles()
    {
        m_pTrunk = AddTrunk();
        CGenerator* pBranches = Add("Spine", m_pTrunk, 2);
        pBranches->SetName("Branches");
        SetProperty(pBranches, "Generation:First", 0.5);
        Add("Leaf", pBranches, 6);
        Add("Spine", m_pTrunk, 3)->SetName("Others");
        Show({320, 320});
    }

    SSimplifyChoice Choice(const std::string& strFolder, const std::string& strName = "twig",
                           std::vector<std::string> vReplaceable = {}) const
    {
        return {.m_strTemplate = GetFrondTemplateFolder() + "Single frond.qnp",
                .m_strFolder = strFolder,
                .m_strName = strName,
                .m_nMapSize = 64,
                .m_nPasses = 1,
                .m_vReplaceable = std::move(vReplaceable)};
    }

    static QString Note(const QDialog& dialog) { return dialog.findChild<QLabel*>("note")->text(); }
    static QPushButton& Ok(const QDialog& dialog)
    {
        return *dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    }

    static QStringList List(const std::string& strFolder)
    {
        return QDir(QString::fromStdString(strFolder))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    // The picture files that the material of the frond generator of that name wears.
    std::vector<std::string> WornBy(const std::string& strFrond)
    {
        const CGenerator* pFrond = Find(strFrond);
        if (!pFrond)
            return {};
        const SAssetMaterial* pMaterial =
            m_model.GetAssets().FindMaterial(pFrond->FindProperty("Materials:Frond:0:Material")->GetInt());
        if (!pMaterial)
            return {};
        std::vector<std::string> vFiles;
        for (const SMaterialLayer& layer : pMaterial->Layers)
        {
            if (!layer.Filename.empty())
                vFiles.push_back(layer.Filename);
        }
        return vFiles;
    }

    CGenerator* m_pTrunk;
    CTempFolder m_folder;
};

// Sets or clears an inode flag of the file or folder; false when the file system or the user may not.
bool SetInodeFlag(const std::string& strPath, int nFlag, bool bSet)
{
    const int nFile = open(strPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (nFile < 0)
        return false;
    int nFlags = 0;
    bool bDone = ioctl(nFile, FS_IOC_GETFLAGS, &nFlags) == 0;
    nFlags = bSet ? nFlags | nFlag : nFlags & ~nFlag;
    bDone = bDone && ioctl(nFile, FS_IOC_SETFLAGS, &nFlags) == 0;
    close(nFile);
    return bDone;
}

// A path of exactly that length, of folders below the given one with names of at most 200 bytes.
std::string MakePathOfLength(const std::string& strBelow, size_t uiLength)
{
    std::string strPath = strBelow;
    while (strPath.size() < uiLength)
    {
        const size_t uiLeft = uiLength - strPath.size() - 1;
        // A last name of a single byte is fine, but no name may be empty.
        const size_t uiName = uiLeft > 200 ? std::min<size_t>(200, uiLeft - 2) : uiLeft;
        strPath += "/" + std::string(uiName, 'd');
    }
    return strPath;
}
} // namespace

// Two files of a run that lead to one place, or a place among the program's own files, are refused before any picture
// is made, and said beside the fields of the dialog; nothing is changed.
TEST_F(SimplificationFiles, EveryFileOfARunHasAPlaceOfItsOwn)
{
    QTemporaryFile programs(QString::fromStdString(SysApp().GetApplicationFolder() + "/simplify-XXXXXX.png"));
    ASSERT_TRUE(programs.open());
    programs.write("the program's own");
    programs.close();
    const std::string strProgramFile = programs.fileName().toStdString();
    const CTempFolder elsewhere;
    const std::string strUsers = elsewhere.Write("real.png", "the user's own");
    const std::string strNormal = m_folder.Write("twig_Normal.png", "the user's own");
    ASSERT_TRUE(QFile::link(QString::fromStdString(elsewhere.Path()), QString::fromStdString(m_folder.Path("E"))));
    // The links that the folder holds; what two of them lead to, or a link's target, is there before the run.
    const std::tuple<std::vector<std::pair<const char*, std::string>>, std::string, const char*> aCases[] = {
        {{{"twig.png", strNormal}}, strNormal, "lead to one file"},
        {{{"twig_Spec.png", strProgramFile}}, strProgramFile, "comes with the program"},
        // Through the folder's link, and straight.
        {{{"twig.png", m_folder.Path("E/real.png")}, {"twig_Spec.png", strUsers}}, strUsers, "lead to one file"},
    };
    for (const auto& [vLinks, strTarget, pszSaid] : aCases)
    {
        SCOPED_TRACE(pszSaid);
        for (const auto& [pszLink, strLinked] : vLinks)
            ASSERT_TRUE(QFile::link(QString::fromStdString(strLinked), QString::fromStdString(m_folder.Path(pszLink))));
        const QStringList vBefore = List(m_folder.Path());
        const std::optional<std::string> targetBefore = ReadWholeFile(strTarget);

        RunDialog("Branches", m_folder.Path(), "twig", [&](QDialog& dialog) {
            EXPECT_TRUE(Note(dialog).contains(pszSaid)) << Note(dialog).toStdString();
            EXPECT_FALSE(Ok(dialog).isEnabled());
            dialog.reject();
        });
        const std::vector<std::string> vNames = GeneratorNames();
        m_app.m_vProgress.clear();
        EXPECT_FALSE(Simplify(m_window, PlanOnly("Branches"), Choice(m_folder.Path())));
        EXPECT_TRUE(m_app.Printed(pszSaid)) << m_app.m_strOutput;
        EXPECT_TRUE(m_app.Printed("[ALERT]"));
        m_app.m_strOutput.clear();
        EXPECT_TRUE(m_app.m_vProgress.empty());
        EXPECT_EQ(GeneratorNames(), vNames);
        EXPECT_EQ(List(m_folder.Path()), vBefore);
        EXPECT_EQ(ReadWholeFile(strTarget), targetBefore);
        EXPECT_EQ(List(elsewhere.Path()), QStringList{"real.png"});
        for (const auto& [pszLink, strLinked] : vLinks)
            std::filesystem::remove(m_folder.Path(pszLink));
    }
}

// A folder still to be made among the program's own files, named straight or through a link, is refused by the run
// as by the dialog, and nothing is made there.
TEST_F(SimplificationFiles, AFolderStillToBeMadeAmongTheProgramsFilesIsRefusedByTheRunToo)
{
    const std::string strNew = GetSamplesFolder() + "/simplify-" + std::to_string(getpid());
    const CScopeExit removeNew([&] { std::filesystem::remove_all(strNew); });
    ASSERT_TRUE(QFile::link(QString::fromStdString(GetSamplesFolder()), QString::fromStdString(m_folder.Path("S"))));
    const QStringList vSamples = List(GetSamplesFolder());
    for (const std::string& strFolder : {strNew + "/pics", m_folder.Path("S/" + StripPath(strNew))})
    {
        SCOPED_TRACE(strFolder);
        RunDialog("Branches", strFolder, "twig", [&](QDialog& dialog) {
            EXPECT_TRUE(Note(dialog).contains("comes with the program")) << Note(dialog).toStdString();
            EXPECT_FALSE(Ok(dialog).isEnabled());
            dialog.reject();
        });
        m_app.m_vProgress.clear();
        EXPECT_FALSE(Simplify(m_window, PlanOnly("Branches"), Choice(strFolder)));
        EXPECT_TRUE(m_app.Printed("comes with the program")) << m_app.m_strOutput;
        m_app.m_strOutput.clear();
        EXPECT_TRUE(m_app.m_vProgress.empty());
        EXPECT_EQ(List(GetSamplesFolder()), vSamples);
    }
}

// The user was asked about the files that were there; one that comes to take a free place while the pictures are
// made is nobody's to replace: the run stops and leaves it, and everything else, as it was.
TEST_F(SimplificationFiles, AFileMadeWhileThePicturesAreIsLeftAsItIs)
{
    const std::string strAgreed = m_folder.Write("twig_Normal.png", "replaced, as the user agreed");
    const std::vector<std::string> vNames = GeneratorNames();
    m_app.m_fnOnUpdate = [&](const std::string& strText) {
        if (strText.starts_with("Replacing"))
            m_folder.Write("twig.png", "the user's own");
    };
    EXPECT_FALSE(Simplify(m_window, PlanOnly("Branches"), Choice(m_folder.Path(), "twig", {strAgreed})));
    m_app.m_fnOnUpdate = nullptr;
    EXPECT_TRUE(m_app.Printed("twig.png' was made while the pictures were")) << m_app.m_strOutput;
    m_app.m_strOutput.clear();
    EXPECT_TRUE(m_folder.Read("twig.png") == "the user's own");
    EXPECT_TRUE(m_folder.Read("twig_Normal.png") == "replaced, as the user agreed");
    EXPECT_EQ(List(m_folder.Path()), (QStringList{"twig.png", "twig_Normal.png"}));
    EXPECT_EQ(GeneratorNames(), vNames);
    EXPECT_EQ(m_window.GetUndoCount(), 0u);
}

// The user agreed to replace the files that the names led to when the run began, in the folders that were checked. A
// name that leads elsewhere by the time the pictures go into place, as a link retargeted, a file turned into a link,
// or a folder's link turned to the program's own files, stops the run: nothing is written there, and the folders are
// left as they were.
TEST_F(SimplificationFiles, ANameThatComesToLeadElsewhereStopsTheRun)
{
    const CTempFolder elsewhere;
    const std::string strAgreedTarget = elsewhere.Write("agreed.png", "agreed");
    const std::string strOther = elsewhere.Write("other.png", "another model's texture");
    const std::string strPrograms = GetSamplesFolder() + "/simplify-" + std::to_string(getpid());
    const CScopeExit removePrograms([&] { std::filesystem::remove_all(strPrograms); });
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(strPrograms)));
    const QStringList vSamples = List(GetSamplesFolder());
    const std::string strTwig = m_folder.Path("twig.png");
    const auto Link = [](const std::string& strTarget, const std::string& strLink) {
        std::filesystem::remove(strLink);
        std::filesystem::create_symlink(strTarget, strLink);
    };
    // What the folder holds before the run, and what changes while the first pictures are made.
    const struct
    {
        const char* m_pszCase;
        std::string m_strFolder;
        std::function<void()> m_fnBefore;
        std::function<void()> m_fnMeanwhile;
    } aCases[] = {
        {"a link retargeted", m_folder.Path(), [&] { Link(strAgreedTarget, strTwig); },
         [&] { Link(strOther, strTwig); }},
        {"a file turned into a link", m_folder.Path(), [&] { m_folder.Write("twig.png", "agreed"); },
         [&] { Link(strOther, strTwig); }},
        {"a folder's link turned to the program's files", m_folder.Path("L"),
         [&] { Link(elsewhere.Path(), m_folder.Path("L")); }, [&] { Link(strPrograms, m_folder.Path("L")); }},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.m_pszCase);
        c.m_fnBefore();
        const std::vector<std::string> vAgreed =
            ListFilesThere(ListWithCompanions({JoinPath(c.m_strFolder, "twig.png")}));
        const QStringList vBefore = List(elsewhere.Path());
        const std::vector<std::string> vNames = GeneratorNames();
        bool bChanged = false;
        m_app.m_fnOnUpdate = [&](const std::string& strText) {
            if (strText.starts_with("Pictures of") && !std::exchange(bChanged, true))
                c.m_fnMeanwhile();
        };
        EXPECT_FALSE(Simplify(m_window, PlanOnly("Branches"), Choice(c.m_strFolder, "twig", vAgreed)));
        m_app.m_fnOnUpdate = nullptr;
        EXPECT_TRUE(bChanged);
        EXPECT_TRUE(m_app.Printed("has come to lead to")) << m_app.m_strOutput;
        m_app.m_strOutput.clear();
        EXPECT_EQ(GeneratorNames(), vNames);
        EXPECT_EQ(m_window.GetUndoCount(), 0u);
        EXPECT_EQ(List(elsewhere.Path()), vBefore);
        EXPECT_TRUE(ReadWholeFile(strAgreedTarget) == "agreed");
        EXPECT_TRUE(ReadWholeFile(strOther) == "another model's texture");
        EXPECT_EQ(List(strPrograms), QStringList{});
        EXPECT_EQ(List(GetSamplesFolder()), vSamples);
        std::filesystem::remove(strTwig);
        std::filesystem::remove(m_folder.Path("L"));
    }
}

// The file that the user agreed to replace is the one that the name led to when asked: a name retargeted while the
// user is asked whether the run may lose the edits of a node leads to a file that nobody agreed to replace.
TEST_F(SimplificationFiles, AgreementHoldsForTheFileThatTheNameLedTo)
{
    const CTempFolder elsewhere;
    const std::string strAgreedTarget = elsewhere.Write("agreed.png", "agreed");
    const std::string strOther = elsewhere.Write("other.png", "another model's texture");
    const std::string strTwig = m_folder.Path("twig.png");
    std::filesystem::create_symlink(strAgreedTarget, strTwig);
    CNode* pLeaf = Find("Leaf")->GetNodes()[0];
    pLeaf->EnsureNodeEdits();
    SetProperty(pLeaf, "Common:Rotation", 0.25);
    m_app.m_fnWhileAskedAboutNodeEdits = [&] {
        std::filesystem::remove(strTwig);
        std::filesystem::create_symlink(strOther, strTwig);
    };
    EXPECT_FALSE(Simplify(m_window, PlanOnly("Branches"), Choice(m_folder.Path(), "twig", {strTwig})));
    m_app.m_fnWhileAskedAboutNodeEdits = nullptr;
    EXPECT_EQ(m_app.m_nNodeEditsAskedAbout, 1);
    EXPECT_TRUE(m_app.Printed("twig.png is there already")) << m_app.m_strOutput;
    m_app.m_strOutput.clear();
    EXPECT_EQ(m_window.GetUndoCount(), 0u);
    EXPECT_EQ(List(elsewhere.Path()), (QStringList{"agreed.png", "other.png"}));
    EXPECT_TRUE(ReadWholeFile(strAgreedTarget) == "agreed");
    EXPECT_TRUE(ReadWholeFile(strOther) == "another model's texture");
}

// A file that a picture replaces keeps its permissions, as a file that the program saves again does.
TEST_F(SimplificationFiles, AReplacedFileKeepsItsPermissions)
{
    const std::string strPrivate = m_folder.Write("twig_Normal.png", "the user's own");
    ASSERT_EQ(chmod(strPrivate.c_str(), 0600), 0);
    ASSERT_TRUE(Simplify(m_window, PlanOnly("Branches"), Choice(m_folder.Path(), "twig", {strPrivate})))
        << m_app.m_strOutput;
    EXPECT_FALSE(m_folder.Read("twig_Normal.png") == "the user's own");
    EXPECT_EQ(std::filesystem::status(strPrivate).permissions(), std::filesystem::perms(0600));
    // A new file is made as the safe writer makes one.
    const std::string strSaved = m_folder.Write("saved.png", "saved");
    EXPECT_EQ(std::filesystem::status(m_folder.Path("twig.png")).permissions(),
              std::filesystem::status(strSaved).permissions());
}

// A run that fails once the replacement has begun, as on a frond template that cannot be read, takes back only its own
// step: the redo of an earlier run stays, and brings that run's fronds back.
TEST_F(SimplificationFiles, ARunThatFailsInTheReplacementKeepsTheRedo)
{
    ASSERT_TRUE(Simplify(m_window, PlanOnly("Branches"), Choice(m_folder.Path()))) << m_app.m_strOutput;
    m_window.Undo();
    ASSERT_EQ(m_window.GetRedoCount(), 1u);
    const std::vector<std::string> vNames = GeneratorNames();
    const CTempFolder templates;
    SSimplifyChoice broken = Choice(m_folder.Path(), "other");
    broken.m_strTemplate = templates.Write("Broken.qnp", "not a template");
    EXPECT_FALSE(Simplify(m_window, PlanOnly("Others"), broken));
    m_app.m_strOutput.clear();
    EXPECT_EQ(GeneratorNames(), vNames);
    EXPECT_EQ(m_window.GetUndoCount(), 0u);
    ASSERT_EQ(m_window.GetRedoCount(), 1u);
    m_window.Redo();
    EXPECT_EQ(WornBy("twig"), ListWithCompanions({m_folder.Path("twig.png")}));

    // With as many steps as the history keeps, the run's own step pushes out the oldest, and is taken back all the
    // same.
    for (size_t i = m_window.GetUndoCount(); i < CUndoHistory::c_uiMaxUndoSteps; ++i)
    {
        m_window.RecordUndo(m_pTrunk, "property change");
        SetProperty(m_pTrunk, "Spine:Length", 7 + double(i % 2));
        m_window.CloseUndoStep();
    }
    const std::vector<std::string> vFull = GeneratorNames();
    EXPECT_FALSE(Simplify(m_window, PlanOnly("Others"), broken));
    m_app.m_strOutput.clear();
    EXPECT_EQ(GeneratorNames(), vFull);
    EXPECT_EQ(m_window.GetUndoName(), "property change");
}

// A file is replaced only as the user agreed when asked: one that comes to a free place while the question is open
// is not, and the run, which then changes nothing, asks again on the next OK. A run that is not told that it may
// replace a file that is there replaces nothing.
TEST_F(SimplificationFiles, ARunReplacesOnlyTheFilesThatTheUserAgreedTo)
{
    const std::string strNormal = m_folder.Write("twig_Normal.png", "the user's own");
    const std::vector<std::string> vNames = GeneratorNames();
    m_app.m_vProgress.clear();
    EXPECT_FALSE(Simplify(m_window, PlanOnly("Branches"), Choice(m_folder.Path())));
    EXPECT_TRUE(m_app.Printed("twig_Normal.png is there already")) << m_app.m_strOutput;
    m_app.m_strOutput.clear();
    EXPECT_TRUE(m_app.m_vProgress.empty());
    EXPECT_TRUE(m_folder.Read("twig_Normal.png") == "the user's own");
    EXPECT_EQ(List(m_folder.Path()), QStringList{"twig_Normal.png"});

    std::vector<QString> vAsked;
    const auto AnswerYes = [&](const std::function<void()>& whileAsked) {
        AnswerNextDialog([&, whileAsked](QDialog& question) {
            auto* pwQuestion = qobject_cast<QMessageBox*>(&question);
            ASSERT_TRUE(pwQuestion);
            vAsked.push_back(pwQuestion->text());
            whileAsked();
            pwQuestion->button(QMessageBox::Yes)->click();
        });
    };
    RunDialog("Branches", m_folder.Path(), "twig", [&](QDialog& dialog) {
        AnswerYes([&] { m_folder.Write("twig.png", "came while the user was asked"); });
        Ok(dialog).click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(m_app.Printed("twig.png is there already")) << m_app.m_strOutput;
        m_app.m_strOutput.clear();
        EXPECT_TRUE(m_folder.Read("twig.png") == "came while the user was asked");
        EXPECT_TRUE(m_folder.Read("twig_Normal.png") == "the user's own");
        EXPECT_EQ(GeneratorNames(), vNames);
        EXPECT_EQ(m_window.GetUndoCount(), 0u);

        AnswerYes([] {});
        Ok(dialog).click();
        EXPECT_FALSE(dialog.isVisible()) << m_app.m_strOutput;
    });
    ASSERT_EQ(vAsked.size(), 2u);
    EXPECT_EQ(vAsked[0], "twig_Normal.png already exists. Replace it?");
    EXPECT_TRUE(vAsked[1].contains("twig.png\ntwig_Normal.png")) << vAsked[1].toStdString();
    EXPECT_EQ(m_window.GetUndoCount(), 1u);
    EXPECT_FALSE(m_folder.Read("twig.png") == "came while the user was asked");
    EXPECT_FALSE(m_folder.Read("twig_Normal.png") == "the user's own");
    EXPECT_EQ(WornBy("twig"), ListWithCompanions({m_folder.Path("twig.png")}));
    EXPECT_TRUE(FileExists(strNormal));
}

// Names that lead to one file that is there are known as one: a file with a second name, and in a folder that does
// not tell capitals from small letters, as on a disc formatted for another system, names that differ only in those.
// Two pictures of a run do not go to one file, and a run does not write a file that fronds wear by another name.
// Such a folder is tried when QUERCORIA_CASELESS_FOLDER names one.
TEST_F(SimplificationFiles, NamesOfOneFileAreKnownAsOne)
{
    const char* pszCaseless = std::getenv("QUERCORIA_CASELESS_FOLDER");
    const std::string strCaseless = pszCaseless ? JoinPath(pszCaseless, "simplify-" + std::to_string(getpid())) : "";
    const CScopeExit removeCaseless([&] {
        if (!strCaseless.empty())
            std::filesystem::remove_all(strCaseless);
    });
    ASSERT_TRUE(strCaseless.empty() || QDir().mkpath(QString::fromStdString(strCaseless)));
    const auto HardLink = [](const std::string& strTarget, const std::string& strLink) {
        return link(strTarget.c_str(), strLink.c_str()) == 0;
    };
    // The folder, whether its files get second names, and the names of the fronds that wear pictures and of the run
    // that would write them again.
    std::vector<std::tuple<std::string, bool, std::string, std::string>> vCases = {
        {m_folder.Path(), true, "twig", "other"}};
    if (!strCaseless.empty())
        vCases.emplace_back(strCaseless, false, "TWIG", "twig");
    for (const auto& [strFolder, bLinks, strWornName, strName] : vCases)
    {
        SCOPED_TRACE(strFolder);
        if (bLinks)
        {
            const std::string strNormal = JoinPath(strFolder, "twig_Normal.png");
            ASSERT_TRUE(WriteFileSafely(strNormal, "the user's own"));
            ASSERT_TRUE(HardLink(strNormal, JoinPath(strFolder, "twig.png")));
            RunDialog("Branches", strFolder, "twig", [&](QDialog& dialog) {
                EXPECT_TRUE(Note(dialog).contains("lead to one file")) << Note(dialog).toStdString();
                EXPECT_FALSE(Ok(dialog).isEnabled());
                dialog.reject();
            });
            const std::vector<std::string> vFiles = ListWithCompanions({JoinPath(strFolder, "twig.png")});
            EXPECT_FALSE(Simplify(m_window, PlanOnly("Branches"), Choice(strFolder, "twig", vFiles)));
            EXPECT_TRUE(m_app.Printed("lead to one file")) << m_app.m_strOutput;
            m_app.m_strOutput.clear();
            EXPECT_EQ(m_window.GetUndoCount(), 0u);
            EXPECT_TRUE(ReadWholeFile(strNormal) == "the user's own");
            for (const std::string& strFile : vFiles)
                std::filesystem::remove(strFile);
        }
        ASSERT_TRUE(Simplify(m_window, PlanOnly("Branches"), Choice(strFolder, strWornName))) << m_app.m_strOutput;
        const std::string strWorn = JoinPath(strFolder, strWornName + ".png");
        const std::string strWritten = JoinPath(strFolder, strName + ".png");
        if (bLinks)
        {
            ASSERT_TRUE(HardLink(strWorn, strWritten));
        }
        const std::optional<std::string> picture = ReadWholeFile(strWorn);
        ASSERT_TRUE(picture);
        const std::string strSaid = FormatString("The material [%s] of this model wears %s.png", strWornName, strName);
        RunDialog("Others", strFolder, strName, [&](QDialog& dialog) {
            EXPECT_TRUE(Note(dialog).contains(QString::fromStdString(strSaid))) << Note(dialog).toStdString();
            EXPECT_FALSE(Ok(dialog).isEnabled());
            dialog.reject();
        });
        EXPECT_FALSE(
            Simplify(m_window, PlanOnly("Others"), Choice(strFolder, strName, ListWithCompanions({strWritten}))));
        EXPECT_TRUE(m_app.Printed(strSaid)) << m_app.m_strOutput;
        m_app.m_strOutput.clear();
        EXPECT_EQ(m_window.GetUndoCount(), 1u);
        EXPECT_TRUE(ReadWholeFile(strWorn) == picture);
        m_window.RevertToLastStep();
    }
}

// In an ordinary folder that lists two names differing only in capitals, they are two files: a run replaces the one
// that the user agrees to and leaves the one that the fronds wear as it is.
TEST_F(SimplificationFiles, NamesThatDifferOnlyInCapitalsAreTwoFilesWhereTheFolderListsBoth)
{
    ASSERT_TRUE(Simplify(m_window, PlanOnly("Branches"), Choice(m_folder.Path(), "twig"))) << m_app.m_strOutput;
    const std::optional<std::string> worn = ReadWholeFile(m_folder.Path("twig.png"));
    ASSERT_TRUE(worn);
    const std::string strOwn = m_folder.Path("TWIG.png");
    ASSERT_TRUE(WriteFileSafely(strOwn, "the user's own"));
    ASSERT_TRUE(Simplify(m_window, PlanOnly("Others"), Choice(m_folder.Path(), "TWIG", {strOwn}))) << m_app.m_strOutput;
    EXPECT_FALSE(ReadWholeFile(strOwn) == "the user's own");
    EXPECT_TRUE(ReadWholeFile(m_folder.Path("twig.png")) == worn);
    EXPECT_EQ(WornBy("TWIG"), ListWithCompanions({strOwn}));
}

// Pictures that fronds of the model wear are never written again by another run, whether the dialog is asked or not:
// the dialog says which beside its fields, proposes a name that nothing uses, and an undo of the second run leaves the
// first fronds as they were.
TEST_F(SimplificationFiles, ASecondRunNeverRedressesTheFrondsOfTheFirst)
{
    ASSERT_TRUE(m_window.Save(m_folder.Path("tree.qzh")));
    ASSERT_TRUE(Simplify(m_window, PlanOnly("Branches"), Choice(m_folder.Path()))) << m_app.m_strOutput;
    const std::vector<std::string> vFirst = WornBy("twig");
    ASSERT_EQ(vFirst.size(), 3u);
    const std::string strFirst = m_folder.Read("twig.png");
    const size_t uiSteps = m_window.GetUndoCount();

    // The same name, straight, and into the same files through a link of the folder.
    ASSERT_TRUE(QFile::link(QString::fromStdString(m_folder.Path()), QString::fromStdString(m_folder.Path("L"))));
    for (const std::string& strFolder : {m_folder.Path(), m_folder.Path("L")})
    {
        SCOPED_TRACE(strFolder);
        EXPECT_FALSE(Simplify(m_window, PlanOnly("Others"), Choice(strFolder)));
        EXPECT_TRUE(
            m_app.Printed("The material [twig] of this model wears twig.png, twig_Normal.png and twig_Spec.png"))
            << m_app.m_strOutput;
        m_app.m_strOutput.clear();
        EXPECT_EQ(m_window.GetUndoCount(), uiSteps);
        RunDialog("Others", strFolder, "twig", [&](QDialog& dialog) {
            EXPECT_TRUE(Note(dialog).contains("[twig]")) << Note(dialog).toStdString();
            EXPECT_TRUE(Note(dialog).contains("twig_Spec.png"));
            EXPECT_FALSE(Ok(dialog).isEnabled());
            dialog.reject();
        });
    }
    EXPECT_TRUE(m_folder.Read("twig.png") == strFirst);

    // The proposed name is used by nothing: not by an asset's name, nor by a file that a material wears, even one that
    // is not there.
    CAssets& assets = m_model.GetAssets();
    assets.AddColorSet("Others FROND");
    SAssetMaterial& worn = assets.GetMaterials()[size_t(assets.AddMaterial("worn"))];
    worn.SetLayerFilename(LAYER_NORMAL, m_folder.Path("Others frond 1_Normal.png"));
    std::string strProposed;
    RunDialog("Others", "", "", [&](QDialog& dialog) {
        strProposed = FindField<QLineEdit>(dialog, "Name").text().toStdString();
        EXPECT_TRUE(Note(dialog).isEmpty()) << Note(dialog).toStdString();
        Ok(dialog).click();
    });
    EXPECT_EQ(strProposed, "Others frond 2");
    EXPECT_EQ(m_window.GetUndoCount(), uiSteps + 1);
    EXPECT_EQ(WornBy("Others frond 2").size(), 3u);

    m_window.Undo();
    EXPECT_EQ(WornBy("twig"), vFirst);
    EXPECT_TRUE(m_folder.Read("twig.png") == strFirst);
    for (const std::string& strFile : vFirst)
        EXPECT_TRUE(FileExists(strFile)) << strFile;
}

// A file that a mask, a displacement or another record of the model names is never written by a run either: the model
// would grow or look otherwise, and an undo would not take that back.
TEST_F(SimplificationFiles, NoRunWritesAFileThatAnyAssetOfTheModelNames)
{
    ASSERT_TRUE(m_window.Save(m_folder.Path("tree.qzh")));
    CAssets& assets = m_model.GetAssets();
    SAssetMask& mask = assets.GetMasks()[size_t(assets.AddMask("where"))];
    mask.Type = EMaskType::Image;
    mask.Filename = m_folder.Write("twig.png", "the mask's");
    // One that is missing counts too.
    assets.GetDisplacements()[size_t(assets.AddDisplacement("bark"))].Filename = m_folder.Path("twig_Spec.png");
    const char szSaid[] = "The mask [where] and the displacement [bark] of this model use twig.png and twig_Spec.png";
    RunDialog("Branches", m_folder.Path(), "twig", [&](QDialog& dialog) {
        EXPECT_TRUE(Note(dialog).contains(szSaid)) << Note(dialog).toStdString();
        EXPECT_FALSE(Ok(dialog).isEnabled());
        dialog.reject();
    });
    const std::vector<std::string> vNames = GeneratorNames();
    EXPECT_FALSE(Simplify(m_window, PlanOnly("Branches"), Choice(m_folder.Path())));
    EXPECT_TRUE(m_app.Printed(szSaid)) << m_app.m_strOutput;
    m_app.m_strOutput.clear();
    EXPECT_EQ(GeneratorNames(), vNames);
    EXPECT_TRUE(m_folder.Read("twig.png") == "the mask's");
    EXPECT_EQ(List(m_folder.Path()), (QStringList{"tree.qzh", "twig.png"}));
    // Nor is such a name proposed.
    mask.Filename = m_folder.Path("Branches frond_Normal.png");
    RunDialog("Branches", "", "", [&](QDialog& dialog) {
        EXPECT_EQ(FindField<QLineEdit>(dialog, "Name").text(), "Branches frond 1");
        dialog.reject();
    });
}

// A run given no name, no folder or a folder without its whole path, which the dialog does not let through either,
// writes nothing: not into the program's current folder, where a saved model would not find it.
TEST_F(SimplificationFiles, ARunGivenNoNameOrNoWholeFolderWritesNothing)
{
    const CTempFolder current;
    const QString strBefore = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(current.Path())));
    const CScopeExit restore([&] { QDir::setCurrent(strBefore); });
    const std::tuple<std::string, const char*, const char*> aCases[] = {
        {"", "twig", "Choose the folder"}, {"pics", "twig", "whole path"}, {m_folder.Path(), "", "Give the pictures"}};
    for (const auto& [strFolder, pszName, pszSaid] : aCases)
    {
        SCOPED_TRACE(strFolder + " " + pszName);
        m_app.m_vProgress.clear();
        EXPECT_FALSE(Simplify(m_window, PlanOnly("Branches"), Choice(strFolder, pszName)));
        EXPECT_TRUE(m_app.Printed(pszSaid)) << m_app.m_strOutput;
        m_app.m_strOutput.clear();
        EXPECT_TRUE(m_app.m_vProgress.empty());
        EXPECT_EQ(List(current.Path()), QStringList{});
        EXPECT_EQ(List(m_folder.Path()), QStringList{});
    }
}

// A folder whose making fails half way, as when the disc runs out of room, takes back the folders made before.
TEST_F(SimplificationFiles, AFolderThatCannotBeMadeHalfWayLeavesNoFolderMade)
{
    CPictureFiles files(std::vector<std::string>{});
    EXPECT_FALSE(files.MakeFolder(m_folder.Path("a/b/" + std::string(300, 'c') + "/d")));
    EXPECT_TRUE(m_app.Printed("Failed to create the folder")) << m_app.m_strOutput;
    m_app.m_strOutput.clear();
    EXPECT_EQ(List(m_folder.Path()), QStringList{});
}

// A folder where files can be made but not removed, or a file that may not be replaced, is found out before any
// picture is made, and nothing is left in it: no probe, no file that stands in for a picture.
TEST_F(SimplificationFiles, AFolderThatLetsNothingGoIsRefusedAndKeepsNothing)
{
    const std::string strLocked = m_folder.Path("locked");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(strLocked)));
    const std::string strFixedFile = m_folder.Write("twig_Spec.png", "the user's own");
    if (!SetInodeFlag(strLocked, FS_APPEND_FL, true))
        GTEST_SKIP() << "Only the system's administrator may make a folder append-only.";
    const CScopeExit unlock([&] {
        SetInodeFlag(strLocked, FS_APPEND_FL, false);
        SetInodeFlag(strFixedFile, FS_APPEND_FL, false);
    });
    ASSERT_TRUE(SetInodeFlag(strFixedFile, FS_APPEND_FL, true));
    const std::pair<std::string, std::string> aCases[] = {{strLocked, strLocked}, {m_folder.Path(), strFixedFile}};
    for (const auto& [strFolder, strFixed] : aCases)
    {
        SCOPED_TRACE(strFolder);
        const QStringList vBefore = List(strFolder);
        m_app.m_vProgress.clear();
        EXPECT_FALSE(Simplify(m_window, PlanOnly("Branches"), Choice(strFolder, "twig", {strFixedFile})));
        EXPECT_TRUE(m_app.Printed("'" + strFixed + "' is locked")) << m_app.m_strOutput;
        m_app.m_strOutput.clear();
        EXPECT_TRUE(m_app.m_vProgress.empty());
        EXPECT_EQ(List(strFolder), vBefore);
    }
}

// The longest path that a run writes is that of a hidden file that stands in for a picture on the way: a folder is
// refused before OK when that path would be too long, and a folder where it just fits takes the pictures.
TEST_F(SimplificationFiles, TheLengthCheckCountsTheLongestPathThatTheRunWrites)
{
    // ".twig_Normal.new.png" is the longest name of a run of one part named "twig".
    const size_t uiLongestName = std::string_view("/.twig_Normal.new.png").size();
    for (const size_t uiFolder : {c_uiLongestPath - uiLongestName + 1, c_uiLongestPath - uiLongestName})
    {
        SCOPED_TRACE(uiFolder);
        const std::string strFolder = MakePathOfLength(m_folder.Path(), uiFolder);
        ASSERT_EQ(strFolder.size(), uiFolder);
        const bool bFits = uiFolder + uiLongestName <= c_uiLongestPath;
        const std::vector<SSimplifyPart> vParts = PlanOnly("Branches");
        EXPECT_EQ(FindNamingFault(Choice(strFolder), vParts).empty(), bFits);
        RunDialog("Branches", strFolder, "twig", [&](QDialog& dialog) {
            EXPECT_EQ(Ok(dialog).isEnabled(), bFits);
            EXPECT_EQ(Note(dialog).contains("The folder is too long"), !bFits) << Note(dialog).toStdString();
            dialog.reject();
        });
        EXPECT_EQ(Simplify(m_window, vParts, Choice(strFolder)), bFits) << m_app.m_strOutput;
        m_app.m_strOutput.clear();
        EXPECT_EQ(FileExists(strFolder + "/twig_Normal.png"), bFits);
    }
}

namespace
{
// A file chooser that answers the file that the test picks.
class CPickingShell : public CShell
{
public:
    QString m_strPicked;
    QString GetSaveFileName(QWidget*, const QString&, const QString&, const QString&, QString*) override
    {
        return m_strPicked;
    }
};
} // namespace

// The dialog proposes a name that it accepts, for a generator whose name is nearly as long as a file's may be, and
// takes the folder picked with the chooser as it is, a space at the end of its name included.
TEST_F(SimplificationFiles, TheDialogProposesWhatItAcceptsAndTakesThePickedFolderAsItIs)
{
    CGenerator* pOthers = Find("Others");
    pOthers->SetName(std::string(240, 'g'));
    RunDialog(pOthers->GetName(), m_folder.Path(), "", [&](QDialog& dialog) {
        const QString strProposed = FindField<QLineEdit>(dialog, "Name").text();
        EXPECT_TRUE(strProposed.endsWith(" frond")) << strProposed.toStdString();
        EXPECT_TRUE(Ok(dialog).isEnabled()) << Note(dialog).toStdString();
        dialog.reject();
    });

    const std::string strSpaced = m_folder.Path("pics ");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(strSpaced)));
    CPickingShell shell;
    shell.m_strPicked = QString::fromStdString(strSpaced + "/twig.png");
    RunDialog("Branches", m_folder.Path(), "", [&](QDialog& dialog) {
        FindField<QLineEdit>(dialog, "Folder").actions().front()->trigger();
        EXPECT_EQ(FindField<QLineEdit>(dialog, "Name").text(), "twig");
        EXPECT_EQ(static_cast<CSimplifyDialog&>(dialog).GetChoice().m_strFolder, strSpaced);
        Ok(dialog).click();
    });
    EXPECT_EQ(List(strSpaced), (QStringList{"twig.png", "twig_Normal.png", "twig_Spec.png"}));
    EXPECT_EQ(List(m_folder.Path()), QStringList{"pics "});
}
