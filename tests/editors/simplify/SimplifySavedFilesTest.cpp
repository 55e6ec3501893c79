// The files that a simplification writes: which of them a frond's material wears, and where the saved model finds them.
#include "assets/Assets.h"
#include "editors/simplify/SimplifyDialog.h"
#include "framework/files/Files.h"
#include "framework/files/Paths.h"
#include "framework/text/Text.h"
#include "model/document/TreeDocument.h"
#include "model/graph/Generator.h"
#include "support/editors/SimplifyFixture.h"
#include "support/framework/TempFolder.h"
#include "support/tree_window/ModalAnswer.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>

namespace
{
constexpr const char* c_apszMaps[] = {"", "_Normal", "_Spec"};

// A trunk with three branch generators, each with leaves, in a model saved in a folder of its own.
class SimplificationSavedFiles : public CSimplifyTest
{
protected:
    SimplificationSavedFiles()
    {
        m_pTrunk = AddTrunk();
        for (size_t i = 0; i < m_apBranches.size(); ++i)
        {
            CGenerator*& pBranches = m_apBranches[i];
            pBranches = Add("Spine", m_pTrunk, 2);
            pBranches->SetName("Branches " + std::to_string(i + 1));
            SetProperty(pBranches, "Generation:First", 0.5);
            Add("Leaf", pBranches, 4);
        }
        Show({320, 320});
        EXPECT_TRUE(m_window.Save(ModelPath()));
    }

    std::string ModelPath() const { return m_folder.Path("tree.qzh"); }

    std::vector<SSimplifyPart> Plan(const std::vector<CGenerator*>& vGenerators)
    {
        EXPECT_TRUE(m_model.ComputeAndCull());
        m_model.SetAllSelected(false, false);
        for (CGenerator* pGenerator : vGenerators)
            pGenerator->SetSelected(true);
        return PlanSimplification(m_model, ChooseGeneratorsToSimplify(m_model));
    }

    static SSimplifyChoice Quick(SSimplifyChoice choice)
    {
        choice.m_strTemplate = GetFrondTemplateFolder() + "Single frond.qnp";
        choice.m_nMapSize = 64;
        choice.m_nPasses = 1;
        return choice;
    }

    // Simplifies the first generator of branches alone into fronds named "twig", their pictures in that folder.
    bool SimplifyFirstInto(const std::string& strPictures)
    {
        return Simplify(m_window, PlanOnly("Branches 1"), Quick({.m_strFolder = strPictures, .m_strName = "twig"}));
    }

    // The frond generators of the model that the run made, by their names' start, with the material of each.
    static std::vector<const SAssetMaterial*> FrondMaterials(CTreeModel& model, const std::string& strName)
    {
        std::vector<const SAssetMaterial*> vMaterials;
        for (const CGenerator* pGenerator : model.m_vGenerators)
        {
            if (pGenerator->GetName().starts_with(strName))
                vMaterials.push_back(
                    model.GetAssets().FindMaterial(pGenerator->FindProperty("Materials:Frond:0:Material")->GetInt()));
        }
        return vMaterials;
    }

    static std::vector<std::string> Layers(const SAssetMaterial& material)
    {
        std::vector<std::string> vFiles;
        for (const SMaterialLayer& layer : material.Layers)
            vFiles.push_back(layer.Filename);
        return vFiles;
    }

    // The colour picture and its two maps, and nothing on the detail layers.
    static std::vector<std::string> Written(const std::string& strColorPath)
    {
        std::vector<std::string> vFiles;
        for (const char* pszMap : c_apszMaps)
            vFiles.push_back(StripExtension(strColorPath) + pszMap + ".png");
        vFiles.resize(NUM_TEXTURE_LAYERS);
        return vFiles;
    }

    // The files on the layers of the material of the model's one frond generator whose name starts so; none when the
    // model has not exactly one such generator with a material.
    static std::vector<std::string> WornByTheOneFrond(CTreeModel& model, const std::string& strName)
    {
        const std::vector<const SAssetMaterial*> vMaterials = FrondMaterials(model, strName);
        if (vMaterials.size() != 1 || !vMaterials.front())
        {
            ADD_FAILURE() << vMaterials.size() << " frond generators whose names start with " << strName
                          << ", or one with no material";
            return {};
        }
        return Layers(*vMaterials.front());
    }

    CGenerator* m_pTrunk;
    std::array<CGenerator*, 3> m_apBranches;
    CTempFolder m_folder;
};

QStringList ListFolder(const std::string& strFolder)
{
    return QDir(QString::fromStdString(strFolder))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}
} // namespace

// Files of the user's that lie in the folder under a companion's name, and the pictures of another part whose name is
// this one's with a companion's suffix, stay off the frond's material, also once the model is saved and opened again.
TEST_F(SimplificationSavedFiles, AFrondWearsTheMapsThatItsRunWroteAndNoOtherFile)
{
    const std::string strPictures = m_folder.Path("pictures");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(strPictures)));
    for (const char* pszName : {"twig_Detail.png", "twig_Detail_Normal.png", "twig_Specular.png"})
        WriteFileSafely(JoinPath(strPictures, pszName), "the user's own");
    // The first generator alone, then the two others.
    m_apBranches[1]->SetName("a");
    m_apBranches[2]->SetName("a_Detail");
    const struct
    {
        std::vector<CGenerator*> m_vGenerators;
        std::string m_strName;
        std::vector<std::string> m_vPictures;
    } aCases[] = {{{m_apBranches[0]}, "twig", {"twig.png"}},
                  {{m_apBranches[1], m_apBranches[2]}, "x", {"x a.png", "x a_Detail.png"}}};
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.m_strName);
        ASSERT_TRUE(
            Simplify(m_window, Plan(c.m_vGenerators), Quick({.m_strFolder = strPictures, .m_strName = c.m_strName})))
            << m_app.m_strOutput;

        ASSERT_TRUE(m_window.Save(ModelPath()));
        CTreeDocument reopened;
        ASSERT_TRUE(reopened.Load(ModelPath()));
        for (CTreeModel* pModel : {&m_model, &reopened.m_cTreeModel})
        {
            const std::vector<const SAssetMaterial*> vMaterials = FrondMaterials(*pModel, c.m_strName);
            ASSERT_EQ(vMaterials.size(), c.m_vPictures.size());
            for (size_t i = 0; i < vMaterials.size(); ++i)
            {
                ASSERT_TRUE(vMaterials[i]);
                EXPECT_EQ(Layers(*vMaterials[i]), Written(JoinPath(strPictures, c.m_vPictures[i])));
            }
        }
    }
}

// Backslashes, stars and colons at the start, in the middle and at the end of a folder's name, typed relative to the
// model or whole: the dialog either lets the folder through and the pictures go where it says, where the saved model
// finds them once it is opened again, or it says before OK that a saved model would not find them.
TEST_F(SimplificationSavedFiles, EveryFolderThatTheDialogLetsThroughIsFoundAgainAfterASave)
{
    const CTempFolder elsewhere;
    const std::string strModelFolder = m_folder.Path();
    // Typed in the model's folder, or in the other one when it is given; where the pictures go there, or nothing when
    // the folder is refused.
    const std::tuple<const CTempFolder*, std::string, std::string> aCases[] = {
        {nullptr, "*pics", "*pics"},   {nullptr, "p:q", "p:q"},         {nullptr, ":pics", ":pics"},
        {nullptr, "v:2", "v:2"},       {nullptr, "pi*c:s*", "pi*c:s*"}, {nullptr, "a/*b:/:c*", "a/*b:/:c*"},
        {nullptr, "a\\b", ""},         {nullptr, "\\pics", ""},         {nullptr, "p\\", ""},
        {&m_folder, "*pics", "*pics"}, {&m_folder, "p:q", "p:q"},       {&m_folder, ":x/y*", ":x/y*"},
        {&m_folder, "a\\b", ""},       {&m_folder, "p\\", ""},          {&elsewhere, "*e:", "*e:"},
        {&elsewhere, "e\\", ""},
    };
    for (const auto& [pBase, strTyped, strExpected] : aCases)
    {
        const std::string strBase = pBase ? pBase->Path() : strModelFolder;
        const std::string strShown = pBase ? JoinPath(strBase, strTyped) : strTyped;
        SCOPED_TRACE(strShown);
        std::vector<SSimplifyPart> vParts = PlanOnly("Branches 1");
        ASSERT_EQ(vParts.size(), 1u);
        CSimplifyDialog dialog(m_window, vParts);
        FindField<QLineEdit>(dialog, "Folder").setText(QString::fromStdString(strShown));
        FindField<QLineEdit>(dialog, "Name").setText("twig");
        const bool bOk = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled();
        const QString strNote = dialog.findChild<QLabel*>("note")->text();
        const SSimplifyChoice choice = Quick(dialog.GetChoice());
        if (strExpected.empty())
        {
            EXPECT_FALSE(bOk);
            EXPECT_TRUE(strNote.contains("backslash")) << strNote.toStdString();
            // Nor does a run given the folder directly write anything.
            EXPECT_FALSE(Simplify(m_window, vParts, choice));
            EXPECT_TRUE(m_app.Printed("backslash")) << m_app.m_strOutput;
            m_app.m_strOutput.clear();
            EXPECT_EQ(ListFolder(strModelFolder), QStringList{"tree.qzh"});
            EXPECT_EQ(ListFolder(elsewhere.Path()), QStringList{});
            continue;
        }
        const std::string strFolder = JoinPath(strBase, strExpected);
        EXPECT_TRUE(bOk) << strNote.toStdString();
        EXPECT_EQ(choice.m_strFolder, strFolder);
        // The first such folder goes through OK, as the user gives it.
        if (&strTyped == &std::get<1>(aCases[0]))
        {
            FindField<QComboBox>(dialog, "Picture size").setCurrentIndex(0);
            dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            ASSERT_EQ(dialog.result(), QDialog::Accepted) << m_app.m_strOutput;
        }
        else
            ASSERT_TRUE(Simplify(m_window, vParts, choice)) << m_app.m_strOutput;
        EXPECT_EQ(ListFolder(strFolder), (QStringList{"twig.png", "twig_Normal.png", "twig_Spec.png"}));

        ASSERT_TRUE(m_window.Save(ModelPath()));
        CTreeDocument reopened;
        ASSERT_TRUE(reopened.Load(ModelPath()));
        const std::vector<std::string> vWorn = WornByTheOneFrond(reopened.m_cTreeModel, "twig");
        EXPECT_EQ(vWorn, Written(JoinPath(strFolder, "twig.png")));
        for (int nLayer : {LAYER_DIFFUSE, LAYER_NORMAL, LAYER_SPECULAR})
            EXPECT_TRUE(size_t(nLayer) < vWorn.size() && FileExists(vWorn[nLayer])) << nLayer;
        EXPECT_FALSE(m_app.Printed("missing")) << m_app.m_strOutput;

        // The next row starts from the model as it was.
        m_window.Undo();
        const std::string strMade = JoinPath(strBase, strExpected.substr(0, strExpected.find('/')));
        std::filesystem::remove_all(strMade);
        EXPECT_EQ(ListFolder(strModelFolder), QStringList{"tree.qzh"});
    }
}

// A model whose folder is reached through a link finds the pictures stored outside that folder however it is opened:
// saved through the link and opened by the folder's own path, or saved by its own path and opened through the link.
TEST_F(SimplificationSavedFiles, AModelReachedThroughALinkFindsThePicturesOutsideItsFolder)
{
    const CTempFolder root;
    const std::string strRoot = std::filesystem::canonical(root.Path()).string();
    const std::string strReal = strRoot + "/real/deep/model";
    const std::string strLinked = strRoot + "/M";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(strReal)));
    std::filesystem::create_symlink(strReal, strLinked);
    const std::string strPictures = strRoot + "/pics";
    ASSERT_TRUE(SimplifyFirstInto(strPictures)) << m_app.m_strOutput;
    for (const auto& [strSavedIn, strOpenedIn] : {std::pair(strLinked, strReal), std::pair(strReal, strLinked)})
    {
        SCOPED_TRACE(strSavedIn);
        ASSERT_TRUE(m_window.Save(strSavedIn + "/tree.qzh"));
        CTreeDocument reopened;
        ASSERT_TRUE(reopened.Load(strOpenedIn + "/tree.qzh"));
        EXPECT_EQ(WornByTheOneFrond(reopened.m_cTreeModel, "twig"), Written(JoinPath(strPictures, "twig.png")));
        EXPECT_FALSE(m_app.Printed("missing")) << m_app.m_strOutput;
        m_app.m_strOutput.clear();
    }
    // A model saved through the link by an earlier version stored the way up from the link as it is written, and
    // still finds the pictures when it is opened so.
    ASSERT_TRUE(m_window.Save(strLinked + "/tree.qzh"));
    std::optional<std::string> text = ReadGzipFile(strLinked + "/tree.qzh");
    ASSERT_TRUE(text && text->find("../../../pics/") != std::string::npos);
    ASSERT_TRUE(WriteFileSafely(strLinked + "/tree.qzh", ReplaceAll(*text, "../../../pics/", "../pics/")));
    CTreeDocument earlier;
    ASSERT_TRUE(earlier.Load(strLinked + "/tree.qzh"));
    EXPECT_EQ(WornByTheOneFrond(earlier.m_cTreeModel, "twig"), Written(JoinPath(strPictures, "twig.png")));
}

// A model in a folder so deep that the way from it to the pictures would be longer than a path that can be read back
// stores their whole paths, and finds them again.
TEST_F(SimplificationSavedFiles, APathTooLongToStoreRelativelyIsStoredWhole)
{
    const CTempFolder root;
    const std::string strPictures = root.Path("pics");
    ASSERT_TRUE(SimplifyFirstInto(strPictures)) << m_app.m_strOutput;
    // Each folder of two bytes on the way down is three on the way up.
    std::string strDeep = root.Path();
    while (strDeep.size() < 2800)
        strDeep += "/a";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(strDeep)));
    ASSERT_GT(RelativePathFrom(strDeep, strPictures + "/twig_Normal.png").size(), c_uiLongestPath);
    ASSERT_TRUE(m_window.Save(strDeep + "/tree.qzh"));
    CTreeDocument reopened;
    ASSERT_TRUE(reopened.Load(strDeep + "/tree.qzh"));
    EXPECT_EQ(WornByTheOneFrond(reopened.m_cTreeModel, "twig"), Written(JoinPath(strPictures, "twig.png")));
    EXPECT_FALSE(m_app.Printed("left out")) << m_app.m_strOutput;
}
