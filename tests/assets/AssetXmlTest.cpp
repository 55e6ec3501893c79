#include "support/assets/AssetFiles.h"

#include "framework/ScopedValue.h"
#include "framework/text/Text.h"
#include "framework/xml/RylXMLInterface.h"

#include <QDir>
#include <array>
#include <atomic>
#include <filesystem>
#include <thread>

namespace
{

class AssetXml : public CAssetsTest
{
protected:
    std::string Write(bool bCopyAssets = false)
    {
        RylXMLInterface xml;
        xml.NewDocument("Assets");
        m_assets.WriteAssetsXml(xml, bCopyAssets);
        return xml.SaveToString();
    }

    void Read(const std::string& strText, bool bUndo = false)
    {
        const CScopedValue undoing(m_app.GetDocumentActivity().m_bApplyingUndo, bUndo);
        RylXMLInterface xml;
        ASSERT_TRUE(xml.LoadFromString(strText));
        m_assets.ReadXml(xml);
        EXPECT_EQ(xml.GetCurrentName(), "Assets");
    }

    SAssetMesh& NewEmbeddedMesh(float fWidth)
    {
        SAssetMesh& mesh = NewMesh("Card", 1);
        mesh.Embedded = false;
        LoadLod(mesh, 0, "card.obj", RectangleObj(fWidth, 1));
        mesh.Embedded = true;
        return mesh;
    }
};

using SEntries = std::vector<SAssetListEntry>;

} // namespace

TEST_F(AssetXml, EveryKindSurvivesARoundTrip)
{
    SAssetColorSet& colorSet = m_assets.GetColorSets()[1];
    colorSet.Transmission = 0x80112233;
    colorSet.LinkedAmbient = true;
    const std::vector<SAssetColorSet> vColorSets = m_assets.GetColorSets();

    const std::string strImage = m_folder.Write("a.tga", SolidTarga(0xffff0000));
    SAssetMaterial& material = NewMaterial("Bark <old>", 0);
    material.UserData = "a & b";
    material.SetRoughnessSmooth(2.0f);
    material.SetLayerFilename(LAYER_DETAIL, strImage);
    material.Layers[LAYER_DETAIL_NORMAL].Enabled = false;
    m_setCopied = {0};
    NewEmbeddedMesh(4).Orient = EMeshOrient::YZX;
    LoadLod(NewMesh("Linked", 2), 1, "linked.obj", RectangleObj(2, 2));
    m_assets.AddDisplacement("Bumps", 3);
    m_assets.GetDisplacements()[0].Filename = m_assets.GetMasks()[0].Filename = strImage;
    m_assets.GetMasks()[0].Channel = EImageChannel::Red;
    m_assets.AddApexEmitter("Sparks", 4);

    const std::string strWritten = Write();
    EXPECT_TRUE(Contains(strWritten, "<Textures Copy=\"true\" Atlas=\"false\""));
    EXPECT_TRUE(Contains(strWritten, "<Transmission>-11250604<"));
    EXPECT_FALSE(Contains(strWritten, m_folder.Path()));

    std::filesystem::remove(m_folder.Path("card.obj"));
    Read(strWritten);
    EXPECT_EQ(Write(), strWritten);
    EXPECT_EQ(m_assets.GetColorSets(), vColorSets);
    EXPECT_EQ(m_assets.FindMaterial(0)->Layers[LAYER_DETAIL].Filename, strImage);
    EXPECT_EQ(m_assets.GetMesh(1)->Lods[0].VertexDistances.size(), 4u);
    EXPECT_EQ(m_assets.GetMesh(2)->Lods[1].Indices.size(), 6u);
    EXPECT_FLOAT_EQ(m_assets.SampleDisplacementAsset(3, 0, 0), 1.0f / 3.0f);
    EXPECT_EQ(CAssets::SampleMask(m_assets.GetMasks()[0], 0, 0), 1.0f);
    EXPECT_EQ(m_app.m_strOutput, "");
}

TEST_F(AssetXml, ReadingReplacesEverythingAndSkipsWhatHasNoIdentity)
{
    Read(R"(<Assets><Mask ID="777" Name="Terrain"/><ColorSet ID="0" Name="a"/><Mesh ID="0" Name="b"/><Mesh ID="1"/>
            <Material ID="1" Name="&amp;&amp;Unknown&amp;&amp;"/><Other ID="1" Name="c"/></Assets>)");
    EXPECT_EQ(m_assets.ListMasks(), (SEntries{{"Terrain", 777}}));
    EXPECT_EQ(m_assets.ListMeshes(), (SEntries{{"b", 0}}));
    EXPECT_TRUE(m_assets.ListColorSets().empty() && m_assets.ListMaterials().empty());
    EXPECT_EQ(m_strNotices, "materials meshes displacements masks ");
    EXPECT_TRUE(m_assets.IsTextureUpdatePending());
}

// A record whose ID is no whole number, or repeats one read before, would take the place of another: it is left out,
// with one warning for each bad ID and one for each repeated one.
TEST_F(AssetXml, ARecordWhoseIdIsNoWholeNumberOrRepeatsOneIsLeftOutWithAWarning)
{
    Read(R"(<Assets><Material ID="1" Name="Bark"/><Material ID="1" Name="Other"/><Material ID="1" Name="Third"/>
            <Material ID="nan" Name="NaN"/><Material ID="2.5" Name="Half"/><Material ID="" Name="Empty"/>
            <Material ID="99999999999" Name="Huge"/><Material ID=" 3 " Name="Spaced"/>
            <Mesh ID="nan" Name="Leaf"/><Mesh ID="0" Name="Frond"/></Assets>)");
    EXPECT_EQ(m_assets.ListMaterials(), (SEntries{{"Bark", 1}, {"Spaced", 3}}));
    EXPECT_EQ(m_assets.ListMeshes(), (SEntries{{"Frond", 0}}));
    EXPECT_TRUE(m_app.Printed("[WARNING]The Material [Other] repeats the ID 1 of [Bark], so it is left out"));
    EXPECT_FALSE(m_app.Printed("[Third]"));
    for (const char* pszId : {"[nan]", "[2.5]", "[]", "[99999999999]"})
        EXPECT_TRUE(m_app.Printed(std::string("has the ID ") + pszId + ", which is not a whole number")) << pszId;
    EXPECT_TRUE(m_app.Printed("The Mesh [Leaf] has the ID [nan]"));
    EXPECT_EQ(std::ranges::count(m_app.m_strOutput, '\n'), 6) << m_app.m_strOutput;
}

// A file name with a control character is none that the document's maker meant, and one longer than the system takes
// names no file at all.
TEST_F(AssetXml, ANamedFileWithAControlCharacterOrAnOverlongNameIsLeftOutWithAWarning)
{
    const std::string strLong(5000, 'a');
    Read(R"(<Assets><Material ID="1" Name="Bark"><Textures><Diffuse>bark.tga</Diffuse>
            <Normal>bark&#1;.tga</Normal><Specular>bark&#10;.tga</Specular><Detail>)" +
         strLong + R"(.tga</Detail></Textures></Material>
            <Mask ID="2" Name="Ground"><Filename>ground&#27;[2J.tga</Filename></Mask></Assets>)");
    ASSERT_EQ(m_assets.GetMaterials().size(), 1u);
    const SAssetMaterial& material = m_assets.GetMaterials()[0];
    EXPECT_EQ(material.Layers[LAYER_DIFFUSE].Filename, m_folder.Path("bark.tga"));
    for (const ETextureLayer eLayer : {LAYER_NORMAL, LAYER_SPECULAR, LAYER_DETAIL})
        EXPECT_EQ(material.Layers[eLayer].Filename, "") << eLayer;
    ASSERT_EQ(m_assets.GetMasks().size(), 1u);
    EXPECT_EQ(m_assets.GetMasks()[0].Filename, "");
    EXPECT_TRUE(m_app.Printed("[WARNING]The file [bark\\x01.tga] that the document names is left out: it holds the "
                              "control character 0x01."));
    EXPECT_TRUE(m_app.Printed("it holds the control character 0x0A"));
    EXPECT_TRUE(m_app.Printed("it is longer than the 4095 bytes that a path may have"));
    EXPECT_TRUE(m_app.Printed("[ground\\x1B[2J.tga]"));
}

TEST_F(AssetXml, OldColorSetsAreMigrated)
{
    Read(R"(<Assets><ColorSet ID="1" Name="a"><Ambient>255</Ambient><SkyInfluence>0.3</SkyInfluence></ColorSet>
            <ColorSet ID="2" Name="b"><Transmission>-16776961</Transmission></ColorSet>
            <ColorSet ID="3" Name="c"><Diffuse>-256</Diffuse></ColorSet>
            <ColorSet ID="4" Name="d"><LinkedAmbient>false</LinkedAmbient></ColorSet></Assets>)");
    EXPECT_EQ(m_assets.FindColorSet(1)->Transmission, 0xff787878);
    EXPECT_EQ(m_assets.FindColorSet(1)->ActualAmbient, 255u);
    EXPECT_FLOAT_EQ(m_assets.FindColorSet(1)->Contrast, 0.7f);
    EXPECT_EQ(m_assets.FindColorSet(2)->Transmission, 0xff1c1cc6);
    // Without an ambient colour a linked set takes the one that it shows, which is what it is written with.
    EXPECT_EQ(m_assets.FindColorSet(3)->ActualAmbient, 0xffffff00);
    EXPECT_EQ(m_assets.FindColorSet(4)->ActualAmbient, 0u);
}

TEST_F(AssetXml, OlderEmbeddedFormsLoad)
{
    for (const auto& [pszForm, nFloats] : {std::pair("EmbeddedData_v6", 19), std::pair("EmbeddedData", 14)})
    {
        std::vector<float> vVertices(3 * nFloats);
        vVertices[nFloats] = 2.0f;
        vVertices[2 * nFloats + 1] = 3.0f;
        vVertices[2 * nFloats + 13] = 0.5f;
        const uint32_t auiIndices[] = {0, 1, 2};
        const float afInvertedBox[] = {1, 1, 1, 0, 0, 0};

        RylXMLInterface xml;
        ASSERT_TRUE(xml.LoadFromString("<Assets><Mesh ID='1' Name='a'><Embedded>true</Embedded></Mesh></Assets>"));
        xml.GoToChild("Mesh");
        xml.AddChild(pszForm);
        xml.WriteAttributeInt("NumVertices", 3);
        xml.WriteAttributeInt("NumIndices", 3);
        xml.WriteBinary("Vertices", vVertices.data(), vVertices.size() * sizeof(float));
        xml.WriteBinary("Indices", auiIndices, sizeof auiIndices);
        xml.WriteBinary("Extents", afInvertedBox, sizeof afInvertedBox);
        Read(xml.SaveToString());

        const SAssetMeshLod& lod = m_assets.GetMesh(1)->Lods[0];
        ASSERT_EQ(lod.Vertices.size(), 3u) << pszForm;
        EXPECT_EQ(lod.Vertices[2].TexCoord.y, 0.5f);
        EXPECT_EQ(lod.Vertices[2].Extra3.x, nFloats == 14 ? 1.0f : 0.0f);
        EXPECT_EQ(lod.Extents.m_vecMax, RylVector3(2, 3, 0));
        EXPECT_EQ(lod.QuadIndices, (std::vector<uint32_t>{0, 1, 2, 2}));
    }
}

TEST_F(AssetXml, DamagedEmbeddedGeometryIsDroppedWithAWarning)
{
    NewEmbeddedMesh(2);
    const std::string strWritten = Write();
    const std::pair<const char*, const char*> aDamages[] = {
        {"NumVertices=\"4\"", "NumVertices=\"2000000000\""}, {"NumVertices=\"4\"", "NumVertices=\"3\""},
        {"NumVertices=\"4\"", "NumVertices=\"-4\""},         {"NumIndices=\"6\"", "NumIndices=\"5\""},
        {"NumQuadIndices=\"4\"", "NumQuadIndices=\"8\""},    {"<Indices>", "<Indices>////"}};
    for (const auto& [pszFrom, pszTo] : aDamages)
    {
        m_app.m_strOutput.clear();
        Read(ReplaceAll(strWritten, pszFrom, pszTo));
        const SAssetMeshLod& lod = m_assets.GetMesh(1)->Lods[0];
        EXPECT_TRUE(lod.Vertices.empty() && lod.Indices.empty() && lod.QuadIndices.empty()) << pszTo;
        EXPECT_TRUE(m_app.Printed("Mesh [Card] failed to load")) << pszTo;
    }
}

TEST_F(AssetXml, UndoRestoresOrderNamesTexturesAndEmbeddedGeometry)
{
    NewMaterial("A", 1).SetLayerFilename(LAYER_DIFFUSE, m_folder.Write("old.tga", SolidTarga(0, 2, 2)));
    NewMaterial("B", 2);
    NewEmbeddedMesh(2);
    const std::string strSnapshot = Write();

    m_assets.FindMaterial(1)->SetLayerFilename(LAYER_DIFFUSE, m_folder.Write("new.tga", SolidTarga(0, 8, 8)));
    m_assets.RequestTextureUpdate();
    m_assets.UpdateTextures();
    m_assets.AddMaterial("C", 1);
    m_assets.AddMaterial("A", 2);
    std::ranges::reverse(m_assets.GetMaterials());
    m_assets.RebuildIdMaps();
    NewEmbeddedMesh(5);

    Read(strSnapshot, /*bUndo=*/true);
    m_assets.UpdateTextures();
    EXPECT_EQ(Write(), strSnapshot);
    EXPECT_EQ(m_assets.GetMaterialTextureSize(1)[0], 2.0f);
}

TEST_F(AssetXml, UndoReadsNoFileWhoseSettingsAreUnchanged)
{
    LoadLod(NewMesh("Linked", 1), 0, "a.obj", RectangleObj(1, 1));
    m_assets.AddDisplacement("Bumps", 1);
    m_assets.GetDisplacements()[0].Filename = m_folder.Write("a.tga", SolidTarga(0xffffffff));
    CAssets::LoadDisplacementImage(m_assets.GetDisplacements()[0]);
    const std::string strSnapshot = Write();
    m_folder.Write("a.obj", "");
    m_folder.Write("a.tga", "");

    Read(strSnapshot, /*bUndo=*/true);
    EXPECT_EQ(m_assets.GetMesh(1)->Lods[0].Vertices.size(), 4u);
    EXPECT_EQ(m_assets.SampleDisplacementAsset(1, 0, 0), 1.0f);

    m_assets.GetDisplacements()[0].Smooth = 1.0f;
    Read(strSnapshot, /*bUndo=*/true);
    EXPECT_EQ(m_assets.SampleDisplacementAsset(1, 0, 0), 0.5f);
}

TEST_F(AssetXml, CopyingAssetsOverwritesNothingAndKeepsWhatItCannotCopy)
{
    const std::string strTheirs = SolidTarga(0xff0000ff);
    const std::string strOurs = SolidTarga(0xff00ff00);
    const CTempFolder elsewhere;
    const CTempFolder source;
    const std::string strLeaf = SolidTarga(0xffff0000);
    NewMaterial("Knot", 2).SetLayerFilename(LAYER_DIFFUSE, source.Write("knot.tga", strLeaf));
    SAssetMaterial& material = NewMaterial("Bark", 1);
    material.SetLayerFilename(LAYER_DIFFUSE, elsewhere.Write("bark.tga", strTheirs));
    material.SetLayerFilename(LAYER_NORMAL, m_folder.Write("bark.tga", strOurs));
    material.SetLayerFilename(LAYER_SPECULAR, elsewhere.Path("bark.tga"));
    material.SetLayerFilename(LAYER_DETAIL, elsewhere.Path("gone.tga"));
    NewEmbeddedMesh(1).Lods[0].Filename = elsewhere.Write("embedded.obj", "x");
    // Links in the folder, to nothing and to a file of the user's, take their names as any file does.
    material.SetLayerFilename(LAYER_DETAIL_NORMAL, source.Write("leaf.tga", strLeaf));
    std::filesystem::create_symlink(elsewhere.Path("planted.tga"), m_folder.Path("leaf.tga"));
    std::filesystem::create_symlink(elsewhere.Write("users.tga", "USER"), m_folder.Path("knot.tga"));

    const std::string strWritten = Write(/*bCopyAssets=*/true);
    EXPECT_FALSE(FileExists(elsewhere.Path("planted.tga"))) << "a link in the folder leads no copy out of it";
    EXPECT_EQ(elsewhere.Read("users.tga"), "USER");
    EXPECT_TRUE(Contains(strWritten, ">leaf_1.tga</DetailNormal>") && Contains(strWritten, ">knot_1.tga</Diffuse>"))
        << strWritten;
    EXPECT_EQ(m_folder.Read("leaf_1.tga") + m_folder.Read("knot_1.tga"), strLeaf + strLeaf);
    EXPECT_TRUE(Contains(strWritten, ">bark_1.tga</Diffuse>") && Contains(strWritten, ">bark.tga</Normal>"));
    EXPECT_EQ(m_folder.Read("bark.tga") + m_folder.Read("bark_1.tga"), strOurs + strTheirs);
    EXPECT_EQ(material.Layers[LAYER_SPECULAR].Filename, m_folder.Path("bark_1.tga"));
    EXPECT_EQ(material.Layers[LAYER_DETAIL].Filename, elsewhere.Path("gone.tga"));
    EXPECT_TRUE(m_app.Printed("gone.tga"));
    EXPECT_FALSE(FileExists(m_folder.Path("embedded.obj")));
}

// A copy's name that would read as a whole path or as one kept as it stands is stored so that it reads back as the
// copy.
TEST_F(AssetXml, ACopyIsFoundBesideTheDocumentWhateverItsNameStartsWith)
{
    const CTempFolder source;
    SAssetMaterial& material = NewMaterial("Bark", 1);
    const std::array<const char*, 3> apszNames = {"*bark.tga", "c:bark.tga", ":bark.tga"};
    for (size_t i = 0; i < apszNames.size(); ++i)
        material.SetLayerFilename(c_aeTextureLayers[i], source.Write(apszNames[i], SolidTarga(0xff336699)));

    Read(Write(/*bCopyAssets=*/true));
    const SAssetMaterial& read = *m_assets.FindMaterial(1);
    for (size_t i = 0; i < apszNames.size(); ++i)
        EXPECT_EQ(read.Layers[i].Filename, m_folder.Path(apszNames[i]));
}

// Models stored at once into one folder, each with a bark of its own under one name: each copy holds its own bark.
TEST_F(AssetXml, CopiesMadeAtOnceIntoOneFolderEachHoldTheirOwnFile)
{
    constexpr int c_nModels = 8;
    std::array<CTempFolder, c_nModels> aSources;
    for (uint32_t uiRound = 0; uiRound < 3; ++uiRound)
    {
        std::array<std::string, c_nModels> aCopies;
        std::array<std::string, c_nModels> aContents;
        std::array<AssetFilesLeftOut, c_nModels> aLeftOut;
        for (int i = 0; i < c_nModels; ++i)
        {
            aContents[i] = SolidTarga(0xff000000 | uiRound << 16 | uint32_t(i));
            aCopies[i] = aSources[i].Write("bark.tga", aContents[i]);
        }
        std::atomic<int> nReady = 0;
        std::vector<std::thread> vThreads;
        for (int i = 0; i < c_nModels; ++i)
        {
            vThreads.emplace_back([&, i] {
                for (++nReady; nReady < c_nModels;)
                    ;
                PathForDocument(aCopies[i], ImageFile(), &aLeftOut[i]);
            });
        }
        for (std::thread& thread : vThreads)
            thread.join();
        for (int i = 0; i < c_nModels; ++i)
        {
            EXPECT_EQ(aLeftOut[i], AssetFilesLeftOut());
            EXPECT_TRUE(aCopies[i].starts_with(m_folder.Path("bark"))) << aCopies[i];
            EXPECT_EQ(ReadWholeFile(aCopies[i]), aContents[i]) << "round " << uiRound << ", model " << i;
        }
    }
    EXPECT_EQ(QDir(m_folder.Path().c_str()).entryList(QDir::Files).size(), 3 * c_nModels);
}

// A document names the files of its assets, so it could name any file of the user's. Only one that loaded as what it
// is named for is copied into the folder that the model is stored in.
TEST_F(AssetXml, CopyingAssetsCopiesOnlyFilesThatLoadedAsWhatTheyAreNamedFor)
{
    const CTempFolder home;
    const std::string strKey = home.Write("id_rsa", "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAA\n");
    const std::string strPasswd = home.Write("passwd", "root:x:0:0:root:/root:/bin/bash\n");
    const std::string strImage = home.Write("bark.tga", SolidTarga(0xff336699));

    SAssetMaterial& material = NewMaterial("Bark", 1);
    material.SetLayerFilename(LAYER_DIFFUSE, strKey);
    material.SetLayerFilename(LAYER_NORMAL, strImage);
    material.SetLayerFilename(LAYER_SPECULAR, home.Write("specular.png", "not a picture"));
    SAssetMesh& stolen = NewMesh("Stolen", 2);
    stolen.Lods[0].Filename = strPasswd;
    CAssets::LoadMesh(stolen, 0);
    SAssetMesh& card = NewMesh("Card", 3);
    card.Lods[0].Filename = home.Write("card.obj", RectangleObj(1, 1));
    ASSERT_TRUE(CAssets::LoadMesh(card, 0));
    card.Lods[1].Filename = home.Write("card_lod1.obj", "v 1 2 3\n"); // no faces, so nothing loads from it
    CAssets::LoadMesh(card, 1);
    m_assets.AddDisplacement("Bumps", 4);
    m_assets.GetDisplacements()[0].Filename = strPasswd;
    m_assets.GetMasks()[0].Filename = strImage;
    m_assets.AddApexEmitter("Sparks", 5);
    m_assets.GetApexEmitters()[0].Filename = strImage; // the program never reads an emitter's file

    Write(/*bCopyAssets=*/true);
    EXPECT_EQ(QDir(m_folder.Path().c_str()).entryList(QDir::Files), QStringList({"bark.tga", "card.obj"}));
    const std::string aLeftOut[] = {
        strKey, home.Path("specular.png"), strPasswd, home.Path("card_lod1.obj"), strPasswd, strImage};
    ASSERT_EQ(m_assets.GetFilesLeftOut().size(), std::size(aLeftOut));
    for (size_t i = 0; i < std::size(aLeftOut); ++i)
    {
        EXPECT_TRUE(m_assets.GetFilesLeftOut()[i].starts_with(aLeftOut[i] + ": ")) << m_assets.GetFilesLeftOut()[i];
        EXPECT_TRUE(m_app.Printed("[" + aLeftOut[i] + "] is not stored in the model's folder")) << aLeftOut[i];
    }
    EXPECT_EQ(material.Layers[LAYER_DIFFUSE].Filename, strKey);
    EXPECT_EQ(material.Layers[LAYER_NORMAL].Filename, m_folder.Path("bark.tga"));

    Write(/*bCopyAssets=*/false);
    EXPECT_TRUE(m_assets.GetFilesLeftOut().empty());
}
