/*
 * Checks how the material pane ties textures, files on disk, colour sets and meshes together. The
 * tests write small images, load them by import, drop or typed path, and compare the first
 * material's layers with the files expected. What lies on disk at the moment of loading matters,
 * because companion maps are looked up beside the diffuse one, so the order in which images are
 * written is part of each test.
 */
#include "editors/assets/FileRow.h"
#include "editors/assets/cutout/OptimalMeshDialog.h"
#include "editors/assets/preview/OpenGLPushButton.h"
#include "support/editors/PaneFixture.h"

#include <QComboBox>
#include <QRadioButton>

class CMaterialPaneTest : public CAssetPanesTest
{
protected:
    // Writing the same name again with another side length replaces the file, which is how the
    // reload tests alter an image behind the pane's back.
    std::string Image(const std::string& strName, int nSide = 4)
    {
        return m_folder.Write(strName + ".tga", SolidTarga(0xff808080, nSide, nSide));
    }
    // Looks the material up on each call, so it stays right after undo or loading. at() throws if
    // there is no material yet.
    SMaterialLayer& Layer(ETextureLayer eLayer) { return m_assets.GetMaterials().at(0).Layers[eLayer]; }
    CFileRow& FileRow() { return *m_materials.findChild<CFileRow*>(); }
};

TEST_F(CMaterialPaneTest, CompanionsFollowTheDiffuseMapUnlessChosenByHand)
{
    const std::string strNormal = Image("oak_Normal");
    const std::string strSpecular = Image("oak_Spec");
    // Two specular candidates exist on purpose: oak_Spec is expected to win over oak_Specular.
    Image("oak_Specular");
    Import(m_materials, {Image("oak")});
    EXPECT_EQ(Layer(LAYER_NORMAL).Filename, strNormal);
    EXPECT_EQ(Layer(LAYER_SPECULAR).Filename, strSpecular);
    EXPECT_TRUE(Layer(LAYER_NORMAL).Texture.IsLoaded());

    // The next drop aims at one particular button, so the window has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_materials));
    const std::string strOwn = Image("own");
    // Dropped on a layer's button, the first file fills that layer and the second is ignored,
    // leaving one material.
    DropFiles(m_materials, {strOwn, Image("ignored")}, m_materials.findChildren<COpenGLPushButton*>()[LAYER_SPECULAR]);
    EXPECT_EQ(m_assets.GetMaterials().size(), 1u);
    TakeSteps();

    const std::string strAshNormal = Image("ash_Normal");
    Image("ash_Spec");
    // Cleared so that the check below can see loading a texture set it again.
    m_assets.GetMaterials()[0].RoughnessReload = false;
    // The new diffuse map brings ash_Normal along in the same step, but the specular map chosen by
    // hand stays although ash_Spec exists.
    Type(FileRow().GetField(), QString::fromStdString(Image("ash")));
    EXPECT_EQ(TakeSteps(), Labels{"load texture"});
    EXPECT_EQ(Layer(LAYER_NORMAL).Filename, strAshNormal);
    EXPECT_EQ(Layer(LAYER_SPECULAR).Filename, strOwn);
    EXPECT_TRUE(m_assets.GetMaterials()[0].RoughnessReload);

    Undo();
    EXPECT_EQ(Layer(LAYER_NORMAL).Filename, strNormal);
}

TEST_F(CMaterialPaneTest, ReloadingReadsTheFileAgainEvenAfterACopy)
{
    DropFiles(m_materials, {Image("oak")});
    Trigger(m_materials, "Copy material");
    TakeSteps();

    // Grows the file from 4x4 to 8x8 while the pane and the clipboard still hold the old material.
    Image("oak", 8);
    FileRow().GetReloadButton()->click();
    EXPECT_EQ(m_materials.findChild<QPushButton*>("m_pwDimensions")->text().toStdString(), "8x8  RGBA");
    // Reloading changes no document data, so there is nothing to undo.
    EXPECT_EQ(TakeSteps(), Labels{});
}

TEST_F(CMaterialPaneTest, ReloadingShowsTheFileAsItIsNowWhereverItIsWorn)
{
    const std::string strPath = Image("oak");
    DropFiles(m_materials, {strPath});
    TakeSteps();
    // Another window's material wears the same file.
    RylTexture elsewhere;
    ASSERT_TRUE(elsewhere.Load(strPath));

    Image("oak", 8);
    FileRow().GetReloadButton()->click();
    EXPECT_EQ(m_materials.findChild<QPushButton*>("m_pwDimensions")->text().toStdString(), "8x8  RGBA");
    EXPECT_EQ(CAssets::GetTextureWidth(m_assets.GetMaterials().at(0), LAYER_DIFFUSE), 8);
    // This texture was loaded at width 4 and is not reloaded here itself; the pane's reload has to
    // reach it.
    EXPECT_EQ(elsewhere.GetWidth(), 8);
    EXPECT_EQ(TakeSteps(), Labels{});
}

TEST_F(CMaterialPaneTest, ACopyOutlivesItsDocument)
{
    {
        CTreeDocument other;
        CAssets& assets = other.m_cTreeModel.GetAssets();
        assets.AddMaterialFromImage(Image("oak"), assets.AddDefaultColorSet("Theirs"), true);
        m_materials.SetTreeModel(&other.m_cTreeModel);
        Trigger(m_materials, "Copy material");
        // Brings the pane back to the fixture's own model before the other document is destroyed
        // at the end of this scope.
        UpdateAssetPanes();
    }
    Trigger(m_materials, "Paste to new material");
    EXPECT_TRUE(Layer(LAYER_DIFFUSE).Texture.IsLoaded());
    // The colour set belonged to the other document, so the pasted material must not keep its id.
    EXPECT_EQ(m_assets.GetMaterials()[0].ColorID, c_nNoColorSetId);
}

TEST_F(CMaterialPaneTest, TakesOnlyColorSetsThatExist)
{
    const int nColorSet = m_assets.AddDefaultColorSet("Set");
    const auto drop = [&](EAssetKind eKind, int nId) {
        QMimeData mime;
        WriteAssetDrag(mime, {eKind, 0, nId});
        return Drop(m_materials, mime);
    };
    // There is no material yet to receive the colour set.
    EXPECT_FALSE(drop(EAssetKind::ColorSet, nColorSet));

    m_assets.AddMaterial("Bark");
    UpdateAssetPanes();
    EXPECT_FALSE(drop(EAssetKind::Mesh, nColorSet));
    // An id that matches no colour set may not leave a step, whatever the drop returns.
    drop(EAssetKind::ColorSet, nColorSet + 1000);
    EXPECT_EQ(TakeSteps(), Labels{});
    drop(EAssetKind::ColorSet, nColorSet);
    EXPECT_EQ(TakeSteps(), Labels{"color set change"});
    EXPECT_EQ(m_assets.GetMaterials()[0].ColorID, nColorSet);
}

TEST_F(CMaterialPaneTest, CutsAMeshFromTheAlphaIntoANewAssetOrALevel)
{
    // An opaque green disc of radius 10 around (16, 16) on a fully transparent ground gives the
    // cutter an outline to find.
    const auto disc = [](int x, int y) { return std::hypot(x - 16, y - 16) < 10 ? 0xff00ff00u : 0u; };
    DropFiles(m_materials, {m_folder.Write("leaf.tga", TargaBytes(32, 32, 4, disc))});
    TakeSteps();
    auto* pwGenerate = m_materials.findChild<QPushButton*>("m_pwGenerateMesh");

    // Leaving the dialog at its defaults creates a new mesh named after the image file.
    InNextDialog<COptimalMeshDialog>([](COptimalMeshDialog&) {});
    pwGenerate->click();
    EXPECT_EQ(TakeSteps(), Labels{"add mesh"});
    ASSERT_EQ(m_assets.GetMeshes().size(), 1u);
    EXPECT_EQ(m_assets.GetMeshes()[0].Name, "leaf");
    EXPECT_FALSE(m_assets.GetMeshes()[0].Lods[0].Indices.empty());

    // The last radio button and the last combo box direct the result to level 2 of the existing
    // mesh, so the number of meshes stays at 1.
    InNextDialog<COptimalMeshDialog>([](COptimalMeshDialog& dialog) {
        dialog.findChildren<QRadioButton*>().back()->click();
        dialog.findChildren<QComboBox*>().back()->setCurrentIndex(2);
    });
    pwGenerate->click();
    ASSERT_EQ(m_assets.GetMeshes().size(), 1u);
    EXPECT_FALSE(m_assets.GetMeshes()[0].Lods[2].Indices.empty());

    // The steps come off in reverse: first level 2 is emptied while level 0 remains, then the mesh
    // itself goes.
    Undo();
    EXPECT_TRUE(m_assets.GetMeshes().at(0).Lods[2].Indices.empty());
    EXPECT_FALSE(m_assets.GetMeshes()[0].Lods[0].Indices.empty());
    Undo();
    EXPECT_TRUE(m_assets.GetMeshes().empty());
}
