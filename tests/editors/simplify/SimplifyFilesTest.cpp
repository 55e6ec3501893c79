// The files that a simplification writes: which of them a frond's material wears, and where the saved model finds them.
#include "assets/Assets.h"
#include "editors/simplify/SimplifyDialog.h"
#include "framework/files/Files.h"
#include "framework/files/Paths.h"
#include "model/document/TreeDocument.h"
#include "model/graph/Generator.h"
#include "support/framework/TempFolder.h"
#include "support/tree_window/ModalAnswer.h"
#include "support/tree_window/WindowFixture.h"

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
class SimplificationFiles : public CTreeWindowTest
{
protected:
    SimplificationFiles()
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

    // Generators that undo brings back are new objects: they are found by their names.
    CGenerator* Find(const std::string& strName) const
    {
        const auto it = std::ranges::find(m_model.m_vGenerators, strName, &CGenerator::GetName);
        return it == m_model.m_vGenerators.end() ? nullptr : *it;
    }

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

    CGenerator* m_pTrunk;
    std::array<CGenerator*, 3> m_apBranches;
    CTempFolder m_folder;
};

} // namespace

// Files of the user's that lie in the folder under a companion's name, and the pictures of another part whose name is
// this one's with a companion's suffix, stay off the frond's material, also once the model is saved and opened again.
TEST_F(SimplificationFiles, AFrondWearsTheMapsThatItsRunWroteAndNoOtherFile)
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
