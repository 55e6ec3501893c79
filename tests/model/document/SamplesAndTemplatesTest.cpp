// The files that come with the program.
#include "assets/Assets.h"
#include "framework/xml/RylXMLInterface.h"
#include "support/model/DocumentFixture.h"

#include <filesystem>

namespace
{
namespace fs = std::filesystem;

// Searches subfolders too and compares the extension with its dot. The iterator throws if the
// folder does not exist, and the order of the files is unspecified.
std::vector<fs::path> ListFiles(const char* pszFolder, const char* pszExtension)
{
    std::vector<fs::path> vFiles;
    const fs::path folder = fs::path(SysApp().GetApplicationFolder()).parent_path() / pszFolder;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    {
        if (entry.path().extension() == pszExtension)
            vFiles.push_back(entry.path());
    }
    return vFiles;
}

// The reader passes over a property that it does not know, so a misspelt one would go unnoticed.
void ExpectKnownProperties(const fs::path& path, const CTreeModel& model, size_t uiFirstGenerator)
{
    RylXMLInterface xml;
    ASSERT_TRUE(xml.LoadFile(path.string()));
    const auto generators = CXmlScope::Enter(xml, "Generators");
    // Pairs the file's generators with the model's by position, so both must keep the same order.
    // With uiFirstGenerator at 2, the file's first generator is checked against m_vGenerators[2].
    size_t i = uiFirstGenerator;
    xml.ForEachChild("Generator", [&] {
        // Guards the index below; a failure returns from the lambda only, not from the function
        // around it.
        ASSERT_LT(i, model.m_vGenerators.size());
        CGenerator* pGenerator = model.m_vGenerators[i++];
        const auto properties = CXmlScope::Enter(xml, "Properties");
        xml.ForEachChild(
            [&] { EXPECT_TRUE(pGenerator->FindProperty(xml.ReadString("Name"))) << xml.ReadString("Name"); });
    });
}

// The statistics are read only after the compute and the batches are up to date. The check is an
// EXPECT because a fatal assertion cannot be used in a function that returns a value.
int CountTriangles(CTreeModel& model)
{
    EXPECT_TRUE(model.ComputeAndCull());
    model.UpdateRenderBatches();
    return model.m_sStatistics.GetTreeTriangleCount();
}

// Needs a compute beforehand, which CountTriangles runs in both tests. A generator without any
// nodes fails as well, since any_of is false for an empty range.
void ExpectEveryGeneratorGrows(const CTreeModel& model)
{
    for (const CGenerator* pGenerator : model.m_vGenerators)
        EXPECT_TRUE(std::ranges::any_of(pGenerator->GetNodes(), &CNode::IsValidPosition)) << pGenerator->GetName();
}

// What a user would have selected before adding the template.
void SelectParentFor(const fs::path& path, CTestDocument& document)
{
    const fs::path folder = path.parent_path();
    const bool bSubdivision = folder.filename() == "Subdivision";
    // The tree generator stays selected for whatever is in Trunks, and for all in Subdivision but
    // Limbs. Limbs from Subdivision get the Trunk of their own folder, and templates from other
    // folders get the plain trunk.
    document.SelectOnly({document.m_cTreeModel.GetTreeGenerator()});
    if (bSubdivision ? path.stem() != "Limbs" : folder.filename() == "Trunks")
        return;

    const fs::path trunk = bSubdivision
                               ? folder / "Trunk.qnp"
                               : fs::path(SysApp().GetApplicationFolder()).parent_path() / "templates/Trunks/Plain.qnp";
    ASSERT_TRUE(document.LoadTemplate(trunk.string(), /*bInternal=*/false, /*bNoSelect=*/true));
    document.SelectOnly({document.Find("Trunk")});
}

// The view's camera stands where its stored offset to the pivot says: camera minus pivot, as the program writes it.
void ExpectCameraOffsetFromPivot(const fs::path& path)
{
    RylXMLInterface xml;
    ASSERT_TRUE(xml.LoadFile(path.string()));
    // Each step goes one element deeper, so the names must stand in the order of their nesting.
    for (const char* pszElement : {"Window", "Extra", "Projection_Upper_Right", "Camera"})
        ASSERT_TRUE(xml.GoToChild(pszElement)) << pszElement;
    const auto ReadVector = [&](const std::string& strName) {
        RylVector3 vec;
        // A missing component becomes NaN, which no tolerance accepts, so it fails the comparison
        // below instead of passing as zero.
        for (int i = 0; i < 3; ++i)
            vec[i] = xml.ReadFloat(strName + "_" + std::to_string(i), NAN);
        return vec;
    };
    const RylVector3 vecPivot = ReadVector("m_vecPivot");
    const RylVector3 vecCameraToPivot = ReadVector("m_vecCameraToPivot");
    // The pivot and the offset are read before this step, while the reader still stands at Camera;
    // transform_3 is looked up one element further down. With a pivot of 5 and an eye of 20, the
    // stored offset must be 15.
    const auto attributes = CXmlScope::Enter(xml, "Special_Camera_Attributes");
    const RylVector3 vecEye = ReadVector("transform_3");
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(vecCameraToPivot[i], vecEye[i] - vecPivot[i], 1e-3f) << "component " << i;
}

using SamplesAndTemplates = CAppTest;
} // namespace

TEST_F(SamplesAndTemplates, EverySampleOpensWithoutAWarningAndGrows)
{
    const std::vector<fs::path> vSamples = ListFiles("samples", ".qzh");
    // Without this, an empty folder would let the loop pass with nothing tested.
    EXPECT_FALSE(vSamples.empty());
    for (const fs::path& path : vSamples)
    {
        SCOPED_TRACE(path.string());
        CTestDocument document;
        CTreeModel& model = document.m_cTreeModel;
        ASSERT_TRUE(document.Load(path.string()));
        ExpectKnownProperties(path, model, 0);
        ExpectCameraOffsetFromPivot(path);

        const int nTriangles = CountTriangles(model);
        EXPECT_GT(nTriangles, 1000);
        EXPECT_LT(nTriangles, 100000);
        ExpectEveryGeneratorGrows(model);
        for (const SAssetMaterial& material : model.GetAssets().GetMaterials())
        {
            for (const ETextureLayer eLayer : {LAYER_DIFFUSE, LAYER_NORMAL})
                EXPECT_TRUE(fs::exists(material.Layers[eLayer].Filename)) << material.Name;
        }
        // Takes the output and empties it in one step, so that a warning from one sample is not
        // reported again for the next.
        EXPECT_EQ(std::exchange(m_app.m_strOutput, {}), "");
    }
}

TEST_F(SamplesAndTemplates, EveryTemplateLoadsWithoutAWarningAndAddsGeometry)
{
    std::vector<fs::path> vTemplates = ListFiles("templates", ".qnp");
    // Looks only at the folder directly above the file; templates deeper inside it would stay in
    // the list.
    std::erase_if(vTemplates, [](const fs::path& path) { return path.parent_path().filename() == "_Hand Drawn"; });
    // The fronds of the simplification tool.
    std::ranges::copy(ListFiles("app_data/Simplify", ".qnp"), std::back_inserter(vTemplates));
    EXPECT_FALSE(vTemplates.empty());
    for (const fs::path& path : vTemplates)
    {
        SCOPED_TRACE(path.string());
        CTestDocument document;
        CTreeModel& model = document.m_cTreeModel;
        SelectParentFor(path, document);
        // Both counts are taken after SelectParentFor, which may have loaded a trunk. The trunk's
        // generators and triangles thus belong to the state before, and only what the template
        // itself adds is checked.
        const size_t uiGeneratorsBefore = model.m_vGenerators.size();
        const int nTrianglesBefore = CountTriangles(model);

        ASSERT_TRUE(document.LoadTemplate(path.string(), /*bInternal=*/false, /*bNoSelect=*/true));
        ExpectKnownProperties(path, model, uiGeneratorsBefore);
        EXPECT_GT(CountTriangles(model), nTrianglesBefore);
        ExpectEveryGeneratorGrows(model);
        EXPECT_EQ(std::exchange(m_app.m_strOutput, {}), "");
    }
}
