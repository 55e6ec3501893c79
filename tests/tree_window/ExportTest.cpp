#include "assets/Assets.h"
#include "framework/files/Files.h"
#include "framework/files/ProgramFiles.h"
#include "framework/image/RylImage.h"
#include "gl/GlState.h"
#include "model/wind/Fan.h"
#include "support/framework/TempFolder.h"
#include "support/tree_window/ModalAnswer.h"
#include "support/tree_window/WindowFixture.h"
#include "tree_window/export/ImageFilters.h"
#include "tree_window/export/ScreenshotRenderer.h"
#include "tree_window/export/ScreenshotSettings.h"
#include "widgets/Shell.h"

#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSettings>
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <ranges>

namespace
{
constexpr uint32_t c_uiRed = 0xFF0000FF;

struct CExportShell : CShell
{
    QString GetSaveFileName(QWidget*, const QString&, const QString&, const QString&, QString*) override
    {
        return QString::fromStdString(m_strChosenFile);
    }
    void CompileTree() override { ++m_nCompiles; }
    bool IsBatchRun() const override { return m_bBatch; }

    std::string m_strChosenFile;
    int m_nCompiles = 0;
    bool m_bBatch = false;
};

class Export : public CTreeWindowTest
{
protected:
    Export()
    {
        m_pTrunk = AddTrunk();
        Show({320, 240});
    }

    static void AnswerWithSize(int nWidth, int nHeight, std::function<void(QDialog&)> more = {})
    {
        AnswerNextDialog([=](QDialog& dialog) {
            FindField<QCheckBox>(dialog, "Keep aspect ratio").setChecked(false);
            FindField<QDoubleSpinBox>(dialog, "Width").setValue(nWidth);
            FindField<QDoubleSpinBox>(dialog, "Height").setValue(nHeight);
            if (more)
                more(dialog);
        });
    }

    RylImage Load(const std::string& strName) const
    {
        RylImage image;
        EXPECT_TRUE(image.Load(m_folder.Path(strName))) << strName;
        return image;
    }

    static std::set<int> GetAlphas(const RylImage& image)
    {
        std::set<int> setAlphas;
        for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i)
            setAlphas.insert(image.GetData()[4 * i + 3]);
        return setAlphas;
    }

    static bool IsRed(const uint8_t* pBgr) { return pBgr[0] == 0 && pBgr[1] == 0 && pBgr[2] == 255; }

    CGenerator* m_pTrunk;
    CTempFolder m_folder;
    CExportShell m_shell;
};
} // namespace

TEST_F(Export, AlphaIsTheShareOfThePixelThatTheTreeCovers)
{
    SScreenshotJob job{.m_nWidth = 101, .m_nHeight = 80, .m_uiBackground = c_uiRed, .m_bAlpha = true};
    const RylImage sharp = RenderViewImage(m_window, job);
    ASSERT_EQ(sharp.GetWidth(), 101);
    EXPECT_EQ(GetAlphas(sharp), (std::set{0, 255}));
    EXPECT_EQ(sharp.GetPixel(50, 40)[3], 255);
    for (int x = 0; x < 101; ++x)
        EXPECT_EQ(sharp.GetPixel(x, 40)[3] == 0, IsRed(sharp.GetPixel(x, 40))) << x;

    job.m_nPasses = SScreenshotJob::c_nAntialiasingPasses;
    job.m_bStreak = true;
    const RylImage smooth = RenderViewImage(m_window, job);
    EXPECT_GT(GetAlphas(smooth).size(), 4u);
    EXPECT_EQ(smooth.GetPixel(65, 40)[3], 0);
    EXPECT_FALSE(IsRed(smooth.GetPixel(65, 40)));
    EXPECT_TRUE(IsRed(smooth.GetPixel(99, 78)));
}

// The streaks of an image as a texture hold its streaked colours pixel for pixel, rows from the bottom up, and are
// sampled without filtering: what is wholly clear stays as it was, a clear pixel near what is opaque takes its colour,
// and the outermost rows and columns keep theirs.
TEST_F(Export, TheStreakTextureHoldsTheImagesColoursStreaked)
{
    ASSERT_TRUE(m_window.MakeContextCurrent());
    constexpr int c_nWidth = 37, c_nHeight = 6;
    RylImage clear(c_nWidth, c_nHeight, 4);
    for (int i = 0; i < c_nWidth * c_nHeight; ++i)
        std::copy_n(std::array<uint8_t, 4>{9, 9, 9, 0}.data(), 4, clear.GetData() + 4 * i);
    RylImage leaf = clear;
    for (int y = 1; y < 4; ++y)
        std::copy_n(std::array<uint8_t, 4>{10, 200, 30, 255}.data(), 4, leaf.GetPixel(4, y));
    RylImage streaked = leaf;
    StreakColors(streaked);

    const auto ReadTexture = [&](const RylImage& image) {
        const GLuint uiTexture = BuildStreakTexture(image);
        EXPECT_NE(uiTexture, 0u);
        RylImage texture(c_nWidth, c_nHeight, 4);
        const CGlTextureGuard bound(uiTexture);
        const CGlTightPixelsGuard tight;
        glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, texture.GetData());
        for (const GLenum eFilter : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER})
        {
            GLint nFilter = 0;
            glGetTexParameteriv(GL_TEXTURE_2D, eFilter, &nFilter);
            EXPECT_EQ(nFilter, GL_NEAREST);
        }
        glDeleteTextures(1, &uiTexture);
        return texture;
    };
    EXPECT_EQ(ReadTexture(clear), clear);
    const RylImage texture = ReadTexture(leaf);
    EXPECT_EQ(texture, streaked);
    for (const auto& [x, y] : {std::pair(3, 2), {20, 2}, {4, 4}})
        EXPECT_EQ(std::vector(texture.GetPixel(x, y), texture.GetPixel(x, y) + 3), (std::vector<uint8_t>{10, 200, 30}))
            << x << ", " << y;
    for (const auto& [x, y] : {std::pair(0, 2), {c_nWidth - 1, 2}, {4, 0}, {4, c_nHeight - 1}})
        EXPECT_EQ(std::vector(texture.GetPixel(x, y), texture.GetPixel(x, y) + 4), (std::vector<uint8_t>{9, 9, 9, 0}))
            << x << ", " << y;
}

// Where an image is streaked, what lies at the edges of the tree is drawn over the streaks, never over the background:
// a material's colour map shows the same colours on any background wherever the tree covers any share of a pixel, and
// in the clear pixels beside it, which take the tree's colours. A few of the broadleaf's pixels at its edges are drawn
// blended over what lies below them.
TEST_F(Export, AStreakedImageShowsNothingOfItsBackgroundAtTheTreesEdges)
{
    ASSERT_TRUE(m_window.Load(GetSamplesFolder() + "/broadleaf.qzh"));
    const auto Render = [&](uint32_t uiBackground) {
        SScreenshotSettings settings;
        settings.m_sMaterialSize = {.m_nWidth = 160, .m_nHeight = 160, .m_bKeepAspect = false};
        settings.m_uiBackground = uiBackground;
        return RenderViewImage(m_window, PlanScreenshot(settings, EScreenshotKind::MaterialColor, false));
    };
    const RylImage onRed = Render(c_uiRed);
    const RylImage onBlue = Render(0xFFFF0000);
    ASSERT_FALSE(onRed.IsEmpty());
    ASSERT_EQ(onBlue.GetWidth(), onRed.GetWidth());

    int nCovered = 0, nBeside = 0, nDiffering = 0;
    const auto Alpha = [&](int x, int y) { return onRed.GetPixel(x, y)[3]; };
    for (int y = 1; y + 1 < onRed.GetHeight(); ++y)
    {
        for (int x = 1; x + 1 < onRed.GetWidth(); ++x)
        {
            const bool bBeside =
                Alpha(x, y) == 0 && std::max({Alpha(x - 1, y), Alpha(x + 1, y), Alpha(x, y - 1), Alpha(x, y + 1)}) > 0;
            if (Alpha(x, y) == 0 && !bBeside)
                continue;
            (bBeside ? nBeside : nCovered)++;
            const uint8_t* pRed = onRed.GetPixel(x, y);
            nDiffering += !std::equal(pRed, pRed + 4, onBlue.GetPixel(x, y));
            if (bBeside)
            {
                EXPECT_FALSE(IsRed(pRed)) << x << ", " << y;
            }
        }
    }
    EXPECT_GT(nCovered, 1000);
    EXPECT_GT(nBeside, 100);
    EXPECT_EQ(nDiffering, 0);
}

TEST_F(Export, ImagesShowNoAidsAndLeaveTheViewAsItWas)
{
    const SScreenshotJob job{.m_nWidth = 64, .m_nHeight = 96, .m_bGround = true};
    const RylImage plain = RenderViewImage(m_window, job);

    m_window.ToggleDrawFlags(c_uiExtraDrawFlags);
    m_window.ToggleOverlay(); // it shows timings
    m_window.SlotAddCollisionSphere();
    m_app.SelectAll(false);
    const QImage before = Frame();
    m_pTrunk->SetSelected(true);
    m_app.OnSelectionChanged();
    Frame();
    EXPECT_EQ(RenderViewImage(m_window, job), plain);
    EXPECT_FALSE(m_pTrunk->IsSelected());

    m_shell.m_strChosenFile = m_folder.Path("maps.tga");
    AnswerWithSize(33, 20);
    m_window.ExportMaterial();
    EXPECT_EQ(Frame(), before);
}

// The disc on which the trunks stand is an aid of the editor: a picture of the tree shows it only when asked to.
TEST_F(Export, TheRootDiscShowsOnlyWhenAsked)
{
    m_pTrunk->SetHidden(true);
    const auto CountOther = [](const RylImage& image) {
        int nOther = 0;
        for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i)
            nOther += !std::equal(image.GetData() + 3 * i, image.GetData() + 3 * i + 3, image.GetData());
        return nOther;
    };
    SScreenshotJob job{.m_nWidth = 160, .m_nHeight = 120};
    EXPECT_EQ(CountOther(RenderViewImage(m_window, job)), 0);

    job.m_bEditorAids = true;
    EXPECT_GT(CountOther(RenderViewImage(m_window, job)), 100);
    EXPECT_FALSE(m_window.m_cTreeModel.m_bHidingEditorAids);
}

// So is the grid, which a picture shows with the disc when the view shows it, over the ground as in the view.
TEST_F(Export, TheGridShowsWithTheDiscWhenTheViewShowsIt)
{
    const auto Render = [&](bool bGrid, bool bAids) {
        m_window.Property(EWindow::ShowGrid).SetBool(bGrid);
        Frame();
        // The disc is light and the grid darkens what lies behind it.
        const SScreenshotJob job{
            .m_nWidth = 160, .m_nHeight = 120, .m_uiBackground = 0xFF808080, .m_bGround = true, .m_bEditorAids = bAids};
        return RenderViewImage(m_window, job);
    };
    const RylImage withoutAids = Render(true, false);
    const RylImage disc = Render(false, true);
    const RylImage discAndGrid = Render(true, true);
    const auto CountDiffering = [](const RylImage& a, const RylImage& b) {
        return std::ranges::count_if(std::views::iota(0, a.GetWidth() * a.GetHeight()), [&](int i) {
            return !std::equal(a.GetData() + 3 * i, a.GetData() + 3 * i + 3, b.GetData() + 3 * i);
        });
    };
    EXPECT_GT(CountDiffering(disc, withoutAids), 100);
    EXPECT_GT(CountDiffering(discAndGrid, disc), 100) << "the grid is missing";
    EXPECT_EQ(CountDiffering(Render(false, false), withoutAids), 0);
}

TEST_F(Export, AMaterialIsThreeMapsOfOneSize)
{
    m_shell.m_strChosenFile = m_folder.Path("bark");
    AnswerWithSize(101, 64);
    m_window.ExportMaterial();

    for (const auto& [pszName, bAlpha] :
         {std::pair("bark.tga", true), {"bark_Normal.tga", false}, {"bark_Spec.tga", true}})
    {
        const RylImage map = Load(pszName);
        EXPECT_EQ(std::tuple(map.GetWidth(), map.GetHeight(), map.HasAlpha()), std::tuple(101, 64, bAlpha)) << pszName;
    }
    const RylImage normals = Load("bark_Normal.tga");
    EXPECT_EQ(std::vector(normals.GetData(), normals.GetData() + 3), (std::vector<uint8_t>{255, 128, 128}));
    EXPECT_GT(normals.GetPixel(50, 32)[0], 200); // the middle of the trunk faces the camera
    EXPECT_EQ(QSettings().value("preferences/export_material_width").toInt(), 101);
}

TEST_F(Export, TheClipboardIsChosenForOneImageOnly)
{
    AnswerWithSize(101, 30, [](QDialog& dialog) {
        for (QPushButton* pwButton : dialog.findChildren<QPushButton*>())
        {
            if (pwButton->text() == "To clipboard")
                pwButton->click();
        }
    });
    m_window.ExportImage();
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(104, 30));

    m_shell.m_strChosenFile = m_folder.Path("tree");
    AnswerNextDialog([](QDialog& dialog) { FindField<QCheckBox>(dialog, "Keep aspect ratio").setChecked(true); });
    m_window.ExportImage();
    EXPECT_EQ(Load("tree.jpg").GetHeight(), 76);
}

TEST_F(Export, EachFrameOfASequenceIsComputedAnew)
{
    m_shell.m_strChosenFile = m_folder.Path("film.png");
    AnswerWithSize(64, 64, [](QDialog& dialog) {
        FindField<QDoubleSpinBox>(dialog, "Frames per second").setValue(12.0);
        FindField<QCheckBox>(dialog, "Include wind").setChecked(true);
    });
    std::string strPath;
    ASSERT_TRUE(m_window.RunScreenshotDialog(strPath, /*bMaterial=*/false, /*nLastFrame=*/5));
    EXPECT_EQ(CTreeWindow::GetSequenceFrameRate(), 12.0f);
    EXPECT_TRUE(CTreeWindow::GetSequenceIncludeWind());

    m_model.BeginFixedTimeRendering();
    ASSERT_TRUE(m_window.RenderScreenshot(strPath));
    const RylImage first = Load("film.png");
    SetProperty(m_pTrunk, "Spine:Length", 10.0f);
    ASSERT_TRUE(m_window.RenderScreenshot(strPath));
    m_model.EndFixedTimeRendering();
    EXPECT_NE(Load("film.png"), first);
}

TEST_F(Export, FailuresAreReportedAndACancelledImageIsNotWritten)
{
    CTreeWindow::PresetScreenshotDialog(32, c_uiRed);
    EXPECT_FALSE(m_window.RenderScreenshot(m_folder.Path("missing/tree.png")));
    EXPECT_TRUE(m_app.Printed("Failed to save the image"));

    m_app.m_nUpdatesBeforeCancel = m_app.m_mapCalls["UpdateProgress"] + 3;
    EXPECT_FALSE(m_window.RenderScreenshot(m_folder.Path("tree.png")));
    m_app.m_nUpdatesBeforeCancel = -1;

    CTreeWindow::PresetScreenshotDialog(1 << 20, c_uiRed);
    EXPECT_FALSE(m_window.RenderScreenshot(m_folder.Path("tree.png")));
    EXPECT_TRUE(m_app.Printed("An image of 1048576 x 1048576 pixels would take more than"));
    EXPECT_FALSE(FileExists(m_folder.Path("tree.png")));
    EXPECT_FALSE(m_window.IsBusy() || m_app.m_bProgressOpen);

    ASSERT_TRUE(m_window.Save(m_folder.Path("Oak.qzh")));
    QFile::link(m_folder.Path("loop").c_str(), m_folder.Path("loop").c_str());
    const std::pair<std::string, std::string> aFolders[] = {
        {m_folder.Write("taken", "a file"), "': it is a file, not a folder."},
        {m_folder.Path("taken/store"), "': '" + m_folder.Path("taken") + "' is a file, not a folder."},
        {m_folder.Path("loop/store"), "': its links lead round in a circle."},
    };
    for (const auto& [strFolder, strWhy] : aFolders)
    {
        EXPECT_FALSE(m_window.RunStoreProcess(strFolder));
        EXPECT_TRUE(m_app.Printed("Failed to create the folder '" + strFolder + strWhy)) << m_app.m_strOutput;
    }
    EXPECT_EQ(m_shell.m_nCompiles, 0);

    CTreeWindow::PresetScreenshotDialog(32, c_uiRed);
    EXPECT_FALSE(m_window.RenderScreenshot(m_folder.Path("noext")));
    EXPECT_TRUE(m_app.Printed("'" + m_folder.Path("noext") + "': its name has no extension to tell which kind"));
    EXPECT_FALSE(m_window.RenderScreenshot(m_folder.Path("tree.xyz")));
    EXPECT_TRUE(m_app.Printed("the program writes no images of the kind '.xyz'"));
    // Refused before anything is rendered, whatever the folder's name.
    for (const char* pszFolder : {"shots.png", "shots"})
    {
        QDir().mkpath(m_folder.Path(pszFolder).c_str());
        m_app.m_mapCalls.clear();
        EXPECT_FALSE(m_window.RenderScreenshot(m_folder.Path(pszFolder))) << pszFolder;
        EXPECT_TRUE(m_app.Printed("'" + m_folder.Path(pszFolder) + "': it is a folder.")) << m_app.m_strOutput;
        EXPECT_EQ(m_app.m_mapCalls["BeginProgress"], 0);
    }
    m_app.m_strOutput.clear();
}

// Drawn on the processor, an image that would take more than a minute is refused before it is drawn, where nobody
// could cancel it.
TEST_F(Export, ARunFromTheCommandLineRendersOnTheProcessorNoImageThatWouldTakeMoreThanAMinute)
{
    ASSERT_TRUE(m_window.MakeContextCurrent());
    const auto* pszRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!pszRenderer || !std::string_view(pszRenderer).starts_with("llvmpipe"))
        GTEST_SKIP() << "drawn by " << (pszRenderer ? pszRenderer : "nothing");

    m_shell.m_bBatch = true;
    CTreeWindow::PresetScreenshotDialog(4097, c_uiRed);
    m_app.m_vProgress.clear();
    EXPECT_FALSE(m_window.RenderScreenshot(m_folder.Path("tree.png")));
    EXPECT_TRUE(m_app.Printed("An image of 4100 x 4097 pixels in 16 passes would take the software renderer more than "
                              "a minute to draw; a square one may have at most 4096 pixels a side."))
        << m_app.m_strOutput;
    EXPECT_FALSE(QFileInfo::exists(m_folder.Path("tree.png").c_str()));
    EXPECT_FALSE(m_window.IsBusy() || m_app.m_bProgressOpen);
    EXPECT_TRUE(m_app.m_vProgress.empty()) << "no pass drawn";

    m_app.m_strOutput.clear();
    CTreeWindow::PresetScreenshotDialog(64, c_uiRed);
    EXPECT_TRUE(m_window.RenderScreenshot(m_folder.Path("tree.png"))) << m_app.m_strOutput;
}

// The store names its picture after the model. A bark of that name is stored under another, and the model is never
// stored under the picture's name.
TEST_F(Export, TheStorePutsNoPictureOverAFileThatItStored)
{
    const CTempFolder textures;
    QImage bark(8, 8, QImage::Format_RGB32);
    bark.fill(Qt::darkGreen);
    QByteArray barkBytes;
    QBuffer buffer(&barkBytes);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && bark.save(&buffer, "JPG"));
    CAssets& assets = m_model.GetAssets();
    SAssetMaterial& material = assets.GetMaterials()[assets.AddMaterial("Bark", 7)];
    material.SetLayerFilename(LAYER_DIFFUSE, textures.Write("Oak.jpg", barkBytes.toStdString()));
    m_pTrunk->FindProperty("Materials:Branch:0:Material")->SetInt(7);

    ASSERT_TRUE(m_window.Save(m_folder.Path("Oak.qzh")));
    ASSERT_TRUE(m_window.RunStoreProcess(m_folder.Path("store")));
    EXPECT_EQ(Load("store/Oak.jpg").GetWidth(), 1280);
    EXPECT_EQ(m_folder.Read("store/Oak_1.jpg"), barkBytes.toStdString());
    EXPECT_THAT(ReadGzipFile(m_folder.Path("store/Oak.qzh")).value_or(""), testing::HasSubstr(">Oak_1.jpg<"));

    ASSERT_TRUE(m_window.Save(m_folder.Path("Elm.jpg")));
    EXPECT_FALSE(m_window.RunStoreProcess(m_folder.Path("elms")));
    EXPECT_TRUE(m_app.Printed("The model 'Elm.jpg' cannot be stored: its picture would be written over it."));
    EXPECT_FALSE(QFileInfo::exists(m_folder.Path("elms").c_str()));
    m_app.m_strOutput.clear();
}

// A link in the store's folder leads nothing that the store writes out of it, and a store into the model's own folder
// would replace the model: each is refused before anything is written.
TEST_F(Export, TheStoreWritesNothingThroughALinkNorOverItsModel)
{
    const CTempFolder elsewhere;
    const std::string strUsers = elsewhere.Write("users.txt", "USER");
    ASSERT_TRUE(m_window.Save(m_folder.Path("Oak.qzh"), /*bWithAssets=*/false));
    const std::string strSource = m_folder.Read("Oak.qzh");
    for (const char* pszName : {"Oak.qzh", "Oak.jpg", "triangle_counts.txt"})
    {
        const std::string strFolder = m_folder.Path(std::string("links/") + pszName);
        ASSERT_TRUE(CreateFolders(strFolder));
        std::filesystem::create_symlink(strUsers, strFolder + "/" + pszName);
        EXPECT_FALSE(m_window.RunStoreProcess(strFolder));
        EXPECT_TRUE(m_app.Printed("The model 'Oak.qzh' is not stored: '" + strFolder + "/" + pszName +
                                  "' is a link that leads out of the folder."))
            << m_app.m_strOutput;
        EXPECT_TRUE(elsewhere.Read("users.txt") == "USER") << pszName;
        EXPECT_EQ(QDir(strFolder.c_str()).entryList(QDir::Files | QDir::System).size(), 1) << pszName;
    }

    EXPECT_FALSE(m_window.RunStoreProcess(m_folder.Path()));
    EXPECT_TRUE(m_app.Printed("The model 'Oak.qzh' is not stored: '" + m_folder.Path("Oak.qzh") +
                              "' is the model itself, which the store would replace."));
    EXPECT_TRUE(m_folder.Read("Oak.qzh") == strSource);
    EXPECT_FALSE(FileExists(m_folder.Path("Oak.jpg")));
    EXPECT_EQ(m_shell.m_nCompiles, 0);
    m_app.m_strOutput.clear();
}

// A model may name any file of the user's as an asset. What did not load as one is not copied into the store.
TEST_F(Export, TheStoreFailsWhenAnAssetCannotBeStoredWithTheModel)
{
    const CTempFolder home;
    CAssets& assets = m_model.GetAssets();
    SAssetMaterial& material = assets.GetMaterials()[assets.AddMaterial("Bark", 7)];
    material.SetLayerFilename(LAYER_DIFFUSE, home.Write("id_rsa", "-----BEGIN OPENSSH PRIVATE KEY-----\n"));
    ASSERT_NE(m_pTrunk->FindProperty("Materials:Branch:0:Material"), nullptr);
    m_pTrunk->FindProperty("Materials:Branch:0:Material")->SetInt(7);

    ASSERT_TRUE(m_window.Save(m_folder.Path("Oak.qzh")));
    EXPECT_FALSE(m_window.RunStoreProcess(m_folder.Path("store")));
    EXPECT_FALSE(FileExists(m_folder.Path("store/id_rsa")));
    EXPECT_TRUE(m_app.Printed("[" + home.Path("id_rsa") + "] is not stored in the model's folder"));
    EXPECT_TRUE(m_app.Printed("1 of the model's asset files could not be stored with it"));
    EXPECT_EQ(m_shell.m_nCompiles, 0);
    m_app.m_strOutput.clear();
}

TEST_F(Export, TheStoreGetsModelPictureAndCount)
{
    for (const std::string strName : {"Oak.v2", "Twig_Maker"})
    {
        ASSERT_TRUE(m_window.Save(m_folder.Path(strName + ".qzh")));
        ASSERT_TRUE(m_window.RunStoreProcess(m_folder.Path("store/trees")));
        EXPECT_TRUE(FileExists(m_folder.Path("store/trees/" + strName + ".qzh")));
        EXPECT_EQ(Load("store/trees/" + strName + ".jpg").GetWidth(), 1280);
        EXPECT_EQ(m_shell.m_nCompiles, 1);
    }

    const std::string strCount = std::to_string(m_model.m_sStatistics.GetTreeTriangleCount());
    EXPECT_NE(strCount, "0");
    EXPECT_EQ(ReadWholeFile(m_folder.Path("store/trees/triangle_counts.txt")),
              "Oak.v2.qzh: " + strCount + "\nTwig_Maker.qzh: " + strCount + "\n");
    EXPECT_FALSE(m_model.GetFan()->IsGusting());
}
