/*
 * Renders assets in a small preview window and checks single pixels of the framebuffer. Each test
 * sets the asset by its ID, then changes the library or the asset and reads the pixels again,
 * without telling the preview about the change. The window must be exposed before anything is
 * read.
 */
#include "editors/assets/preview/OpenGLPreview.h"
#include "support/editors/PaneFixture.h"

class CPreviewTest : public CAssetPanesTest
{
protected:
    CPreviewTest()
    {
        m_preview.resize(140, 140);
        m_preview.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_preview));
    }
    // The default point lies just off the centre of the 140 by 140 view.
    QRgb Pixel(int x = 74, int y = 67) { return m_preview.grabFramebuffer().pixel(x, y); }
    static bool IsReddish(QRgb color) { return qRed(color) > qGreen(color) + 60; }

    COpenGLPreview m_preview;
};

TEST_F(CPreviewTest, ShowsTheChosenChannelsAndMarksAMissingFile)
{
    // The colour is 0xAARRGGBB: alpha 40, then 20, 30, 40. The alpha view repeats the 40 as grey,
    // and inverting green gives ff - 30 = cf.
    const int nId = m_assets.AddMaterialFromImage(m_folder.Write("a.tga", SolidTarga(0x40203040)), c_nNoAssetId, true);
    m_preview.SetMaterialLayer(&m_model, nId, LAYER_DIFFUSE, EChannelView::Rgb);
    EXPECT_EQ(Pixel(), 0xff203040u);
    m_preview.SetMaterialLayer(&m_model, nId, LAYER_DIFFUSE, EChannelView::Alpha);
    EXPECT_EQ(Pixel(), 0xff404040u);

    SAssetMaterial& material = *m_assets.FindMaterial(nId);
    material.InvertGreenChannel = true;
    material.SetLayerFilename(LAYER_NORMAL, m_folder.Path("a.tga"));
    m_preview.SetMaterialLayer(&m_model, nId, LAYER_NORMAL, EChannelView::Rgb);
    EXPECT_EQ(Pixel(), 0xff20cf40u);

    material.SetLayerFilename(LAYER_NORMAL, m_folder.Path("missing.tga"));
    EXPECT_TRUE(IsReddish(Pixel()));
}

TEST_F(CPreviewTest, FollowsItsAssetAsTheLibraryChanges)
{
    Import(m_displacements, {m_folder.Write("dark.tga", SolidTarga(0xff000000)),
                             m_folder.Write("light.tga", SolidTarga(0xffffffff, 4, 16))});
    // The preview holds the ID, so it must stay with the light image when removing the dark one
    // moves it to index 0. That image is 4 by 16, hence 200 * 16 / 4 = 800.
    m_preview.SetDisplacement(&m_model, m_assets.GetDisplacements()[1].ID);
    m_assets.RemoveDisplacement(0);
    EXPECT_EQ(m_preview.heightForWidth(200), 800);
    EXPECT_EQ(Pixel(), 0xffffffffu);

    // A double click makes the narrow image fill the view.
    EXPECT_NE(Pixel(5), 0xffffffffu);
    QTest::mouseDClick(&m_preview, Qt::LeftButton);
    EXPECT_EQ(Pixel(5), 0xffffffffu);

    m_assets.RemoveDisplacement(0);
    EXPECT_NE(Pixel(), 0xffffffffu);
}

TEST_F(CPreviewTest, LightsTheSphereWithAndWithoutShaders)
{
    const int nId = m_assets.AddDefaultColorSet("Red");
    // Red is in the lowest byte here, unlike in a QRgb.
    m_assets.GetColorSets()[0].Diffuse = 0xff0000ff;
    m_assets.GetColorSets()[0].LinkedAmbient = true;
    m_preview.SetColorSet(&m_model, nId);
    EXPECT_TRUE(IsReddish(Pixel()));

    // Building shaders needs a current OpenGL context, and this one is the preview's own.
    m_preview.makeCurrent();
    m_model.InitGraphics();
    m_model.BuildShaders();
    ASSERT_TRUE(m_model.UsesShaders());
    EXPECT_TRUE(IsReddish(Pixel()));
    EXPECT_FALSE(IsReddish(Pixel(2, 2)));
}
