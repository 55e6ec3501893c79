/*
 * Renders the view into images and hands them to a file or the clipboard, for single screenshots,
 * material maps and the store process. RunScreenshotDialog prepares the shared settings and the
 * path, and RenderScreenshot then works from those settings, so it needs them to exist. A material
 * takes four renders, of which the specular one waits in m_pKeptSpecular for the transmission. The
 * store process uses a fixed job instead of the shared settings; it checks its target paths first,
 * then saves the model, its picture and its triangle count, in that order.
 */
#include "assets/AssetPaths.h"
#include "assets/Assets.h"
#include "framework/ScopedValue.h"
#include "framework/app/Messages.h"
#include "framework/files/Files.h"
#include "framework/files/Paths.h"
#include "framework/image/QtImage.h"
#include "framework/properties/RylProperty.h"
#include "framework/text/Text.h"
#include "model/graph/Generator.h"
#include "model/wind/Fan.h"
#include "tree_window/TreeWindow.h"
#include "tree_window/export/ImageFilters.h"
#include "tree_window/export/ScreenshotDialog.h"
#include "tree_window/export/ScreenshotRenderer.h"
#include "tree_window/hud/StatisticsBlock.h"
#include "widgets/Shell.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>

#include <sys/stat.h>

namespace
{
constexpr const char* c_pszTriangleReport = "triangle_counts.txt";
constexpr uint32_t c_uiNormalMapBackground = 0xFFFF7F7F;
constexpr const char* c_pszImageFilter = "Images (*.jpg *.jpeg *.png *.tga *.bmp *.tif *.tiff)";

// Fixed, so that the picture of a stored model depends neither on the user's screenshot settings
// nor on the size of the window.
constexpr SScreenshotJob c_sStoreImage = {.m_nWidth = 1280,
                                          .m_nHeight = 1280,
                                          .m_nPasses = SScreenshotJob::c_nAntialiasingPasses,
                                          .m_renderMode = ERenderMode::Realistic,
                                          .m_uiBackground = 0xFFFFFFFF,
                                          .m_bGround = true,
                                          .m_bBackgroundImage = true};

// All windows share them. There are none until the first export, whose window gives them their first values.
std::optional<SScreenshotSettings> g_screenshotSettings;

SScreenshotSettings& CreateSettings(int nWidth, int nHeight, uint32_t uiBackground)
{
    SScreenshotSettings& settings = g_screenshotSettings.emplace();
    settings.m_sImageSize = settings.m_sMaterialSize = {nWidth, nHeight};
    settings.m_uiBackground = uiBackground;
    // Comes last, so that stored preferences can replace the size and colour given by the caller.
    settings.LoadPreferences();
    return settings;
}

double GetViewAspect(const CTreeWindow& window)
{
    QSize size;
    window.GetViewportSize(size.rwidth(), size.rheight());
    // The cast comes before the division: a view of 1920 by 1080 gives about 1.78, where whole
    // numbers would give 1.
    return double(size.width()) / size.height();
}

SScreenshotSettings& FitSettings(const CTreeWindow& window)
{
    QSize size;
    window.GetViewportSize(size.rwidth(), size.rheight());
    const uint32_t uiViewBackground = window.Property(EWindow::BackgroundColor).GetColor();
    SScreenshotSettings& settings =
        g_screenshotSettings ? *g_screenshotSettings : CreateSettings(size.width(), size.height(), uiViewBackground);
    // Fitted on each call, because the view may have changed its shape since the last export.
    settings.m_sImageSize.FitToView(GetViewAspect(window));
    settings.m_sMaterialSize.FitToView(GetViewAspect(window));
    // The clipboard is a choice for one export and does not carry over to the next, which may run
    // without a dialog.
    settings.m_bToClipboard = false;

    const ERenderMode eMode = window.m_cTreeModel.m_eRenderMode;
    const bool bNormals = eMode == ERenderMode::NormalMap || eMode == ERenderMode::GeometryNormalMap;
    // The background is replaced only when the view has changed between normal maps and other
    // modes since the last export. A colour picked in the dialog thus survives further exports of
    // the same sort, but after a normal map the colour of the window is taken again.
    if (std::exchange(settings.m_bNormalMapBackground, bNormals) != bNormals)
        settings.m_uiBackground = bNormals ? c_uiNormalMapBackground : uiViewBackground;
    return settings;
}

// Dots in the names of folders start no extension.
bool LacksExtension(const std::string& strPath)
{
    return GetExtension(StripPath(strPath)).empty();
}

std::string WithExtension(const std::string& strPath, const std::string& strExtension)
{
    // No separator is added, so GetPath has to keep its own. "trees/oak.abc" with "jpg" becomes
    // "trees/oak.jpg", and a name without an extension gains one.
    return GetPath(strPath) + GetBaseName(strPath) + "." + strExtension;
}

bool IsFolder(const std::string& strPath)
{
    return QFileInfo(QString::fromStdString(strPath)).isDir();
}

// The writer says why a write failed; an image that was never encoded has its reason in its name.
std::string WhyNotSaved(const std::string& strPath)
{
    // Each reason starts with a colon, because the caller puts it straight after the quoted path.
    // The result is empty if no cause is found, and the message then ends with the path.
    if (std::string strNote = TakeWriteFailureNote(); !strNote.empty())
        return strNote;
    // Whatever its name says, a folder is not replaced by an image.
    if (IsFolder(strPath))
        return ": it is a folder";
    const std::string strExtension = ToLower(GetExtension(StripPath(strPath)));
    if (strExtension.empty())
        return ": its name has no extension to tell which kind of image to write";
    // Files of the kind tga are exempt, so the message does not blame the format even where Qt has
    // no writer for it.
    if (strExtension != "tga" && !QImageWriter::supportedImageFormats().contains(QByteArray(strExtension.c_str())))
        return ": the program writes no images of the kind '." + strExtension + "'";
    return {};
}

bool SaveOrReport(const RylImage& image, const std::string& strPath)
{
    if (SaveExportedImage(image, strPath))
        return true;
    Printf("<error> Failed to save the image '%s'%s.\n", ShowInMessage(strPath), WhyNotSaved(strPath));
    return false;
}

// Keeps the disc on which the trunks stand out of the images, until the end of the scope.
auto HideRootDisc(CTreeModel& model)
{
    // A disc that the user had hidden stays hidden afterwards. The caller must keep the result in
    // a named variable, since a discarded one would show the disc again at once. The guard holds a
    // plain pointer, so the tree has to outlive it.
    CGenerator* pTree = model.GetTreeGenerator();
    const bool bWasShown = pTree && !pTree->IsHidden();
    if (bWasShown)
        pTree->SetHidden(true);
    return CScopeExit([=] {
        if (bWasShown)
            pTree->SetHidden(false);
    });
}

// Several programs may store into one folder at once, so the report is appended to and never rewritten.
bool AppendTriangleCount(const std::string& strFolder, const std::string& strModel, int64_t nCount)
{
    // Each store adds one line, such as "oak.abc: 1200". Storing a model twice leaves two lines.
    const std::string strReport = JoinPath(strFolder, c_pszTriangleReport);
    if (AppendToFile(strReport, strModel + ": " + std::to_string(nCount) + "\n"))
        return true;
    Printf("<error> Failed to write '%s'%s.\n", strReport, TakeWriteFailureNote());
    return false;
}
bool IsSameFile(const std::string& strOne, const std::string& strOther)
{
    struct stat one
    {
    };
    struct stat other
    {
    };
    // Device and inode are compared instead of the paths, so another spelling, a hard link or a
    // symbolic link to the file is recognised. If either file does not exist the answer is false,
    // as when a model is first stored into a folder.
    return stat(strOne.c_str(), &one) == 0 && stat(strOther.c_str(), &other) == 0 && one.st_dev == other.st_dev &&
           one.st_ino == other.st_ino;
}

// What the store writes stays in its folder, and never takes the place of the model that it stores. Checked before
// anything is written, so that a refused store leaves the folder as it was.
bool MayStoreInto(const std::string& strFolder, const std::string& strSource, const std::vector<std::string>& vPaths)
{
    const std::string strModel = StripPath(strSource);
    // The first path must be the one the model is saved to, and the list must not be empty.
    if (IsSameFile(strSource, vPaths.front()))
    {
        Printf("<error> The model '%s' is not stored: '%s' is the model itself, which the store would replace.\n",
               strModel, ShowInMessage(vPaths.front()));
        return false;
    }
    for (const std::string& strPath : vPaths)
    {
        struct stat status
        {
        };
        // lstat looks at the link itself, where stat would describe its target. A path that does
        // not exist yet passes, and so does a link that stays in the folder.
        if (lstat(strPath.c_str(), &status) == 0 && S_ISLNK(status.st_mode) && !StaysInFolder(strFolder, strPath))
        {
            Printf("<error> The model '%s' is not stored: '%s' is a link that leads out of the folder.\n", strModel,
                   ShowInMessage(strPath));
            return false;
        }
    }
    return true;
}
} // namespace

// ---- The settings ----

bool CTreeWindow::RunScreenshotDialog(std::string& strPath, bool bMaterial, int nLastFrame, bool bQuiet)
{
    // Fitted before the quiet return, so that RenderScreenshot finds settings even if no dialog
    // was ever shown. A quiet call leaves strPath as the caller set it.
    SScreenshotSettings& settings = FitSettings(*this);
    if (bQuiet)
        return true;

    using enum CScreenshotDialog::EPurpose;
    // Frames count from 0, so a last frame of 0 means a single image, and 99 makes 100 frames. A
    // sequence takes precedence over a material.
    const auto ePurpose = nLastFrame > 0 ? Sequence : bMaterial ? Material : Image;
    CScreenshotDialog dialog(settings, ePurpose, GetViewAspect(*this), GetHostWidget());
    dialog.SetFrameCount(nLastFrame + 1);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Writes through the reference into the settings that all windows share. A cancelled dialog
    // has left them alone.
    settings = dialog.GetSettings();
    settings.StorePreferences(ePurpose == Material);

    // An empty path together with a true result tells the caller that the image goes to the
    // clipboard.
    strPath.clear();
    if (settings.m_bToClipboard)
        return true;

    const std::string strExtension = ePurpose == Material ? "tga" : "jpg";
    const std::string strProposed = GetFilename().empty() ? "" : WithExtension(GetFilename(), strExtension);
    strPath = Shell()
                  .GetSaveFileName(GetHostWidget(), tr("Save screenshot"), c_pszImageFilter,
                                   QString::fromStdString(strProposed))
                  .toStdString();
    // An extension typed by the user is kept, even if it differs from the proposed one. A file
    // dialog that yields no path ends the export with false.
    if (!strPath.empty() && LacksExtension(strPath))
        strPath = WithExtension(strPath, strExtension);
    return !strPath.empty();
}

void CTreeWindow::PresetScreenshotDialog(int nSize, uint32_t uiPackedBackground)
{
    SScreenshotSettings& settings =
        g_screenshotSettings ? *g_screenshotSettings : CreateSettings(nSize, nSize, uiPackedBackground);
    // Set after CreateSettings, so that these values win over the preferences it loads.
    settings.m_sImageSize = {.m_nWidth = nSize, .m_nHeight = nSize, .m_bKeepAspect = false};
    settings.m_uiBackground = uiPackedBackground;
    settings.m_bAntialiasing = settings.m_bGround = true;
    settings.m_bToClipboard = false;
}

float CTreeWindow::GetSequenceFrameRate()
{
    // Before the first export there are no settings, and the default rate applies.
    return g_screenshotSettings.value_or(SScreenshotSettings()).m_fFrameRate;
}

bool CTreeWindow::GetSequenceIncludeWind()
{
    return g_screenshotSettings && g_screenshotSettings->m_bIncludeWind;
}

// ---- Images ----

bool CTreeWindow::RenderScreenshot(const std::string& strPath, EScreenshotKind eKind)
{
    if (!RYL_CHECK(g_screenshotSettings.has_value()))
        return false;

    const SScreenshotSettings settings = *g_screenshotSettings;
    // Known before a long render.
    if (!settings.m_bToClipboard && eKind != EScreenshotKind::MaterialSpecular && IsFolder(strPath))
    {
        Printf("<error> Failed to save the image '%s': it is a folder.\n", ShowInMessage(strPath));
        return false;
    }
    RylImage image = RenderViewImage(*this, PlanScreenshot(settings, eKind, m_cTreeModel.m_bFixedTimeRendering));
    // Taken out before the render is checked, so that a failed material leaves no specular map
    // behind to be merged into a later one. The comparison relies on the specular and transmission
    // kinds being the last of the enum.
    const std::unique_ptr<RylImage> pSpecular =
        eKind >= EScreenshotKind::MaterialSpecular ? std::move(m_pKeptSpecular) : nullptr;
    if (image.IsEmpty())
        return false;

    if (settings.m_bToClipboard)
    {
        QGuiApplication::clipboard()->setImage(ToQImage(image));
        return true;
    }
    if (eKind == EScreenshotKind::MaterialSpecular)
    {
        // Success here means that the map is kept; the file is written by the transmission render
        // that follows.
        m_pKeptSpecular = std::make_unique<RylImage>(std::move(image));
        return true;
    }
    // Without a kept map of the same size, the transmission image is saved as it is.
    if (pSpecular && pSpecular->GetWidth() == image.GetWidth() && pSpecular->GetHeight() == image.GetHeight())
        image = MergeTransmission(*pSpecular, image, settings.m_fTransmissionScalar);
    return SaveOrReport(image, strPath);
}

std::optional<std::string> CTreeWindow::ExportImage()
{
    // For the clipboard the returned string is empty but present; nullopt means cancelled or
    // failed.
    if (std::string strPath; RunScreenshotDialog(strPath, /*bMaterial=*/false) && RenderScreenshot(strPath))
        return strPath;
    return std::nullopt;
}

std::optional<SAssetMaterial> CTreeWindow::ExportMaterial()
{
    std::string strPath;
    if (!RunScreenshotDialog(strPath, /*bMaterial=*/true))
        return std::nullopt;

    using enum EScreenshotKind;
    // The transmission goes into the alpha of the specular map, which is written only then.
    constexpr std::tuple<EScreenshotKind, const char*, std::optional<ETextureLayer>> c_aMaps[] = {
        {MaterialColor, ".", LAYER_DIFFUSE},
        {MaterialNormal, "_Normal.", LAYER_NORMAL},
        {MaterialSpecular, "_Spec.", std::nullopt},
        {MaterialTransmission, "_Spec.", LAYER_SPECULAR}};
    // Held until the function returns, so the disc is missing from all four renders.
    const auto hiddenDisc = HideRootDisc(m_cTreeModel);
    SAssetMaterial material;
    material.Name = StripPath(StripExtension(strPath));
    for (const auto& [eKind, pszSuffix, eLayer] : c_aMaps)
    {
        // "bark.tga" gives "bark.tga", "bark_Normal.tga" and "bark_Spec.tga", the last for both
        // the specular and the transmission entry. If a render fails, the maps already written
        // stay on disc.
        const std::string strMap = StripExtension(strPath) + pszSuffix + GetExtension(strPath);
        if (!RenderScreenshot(strMap, eKind))
            return std::nullopt;
        if (eLayer)
            material.SetLayerFilename(*eLayer, strMap);
    }
    // With the clipboard there are no files that a material could name, so none is returned.
    return strPath.empty() ? std::nullopt : std::optional(std::move(material));
}

// ---- The store process ----

bool CTreeWindow::RunStoreProcess(const std::string& strFolder)
{
    const std::string strModel = StripPath(GetFilename());
    if (strModel.empty())
    {
        Printf("<error> A model that has no file name cannot be stored.\n");
        return false;
    }
    const std::string strPath = JoinPath(strFolder, strModel);
    const std::string strPicture = WithExtension(strPath, "jpg");
    // Happens when the model's own name ends in "jpg". Both name checks come before CreateFolders,
    // so a refusal creates no folder.
    if (strPicture == strPath)
    {
        Printf("<error> The model '%s' cannot be stored: its picture would be written over it.\n", strModel);
        return false;
    }
    if (!CreateFolders(strFolder))
    {
        Printf("<error> Failed to create the folder '%s'%s.\n", strFolder, TakeWriteFailureNote());
        return false;
    }
    const std::string strReport = JoinPath(strFolder, c_pszTriangleReport);
    // The model's path goes first, because MayStoreInto compares that one with the source.
    if (!MayStoreInto(strFolder, GetFilename(), {strPath, strPicture, strReport}))
        return false;

    // From here on the open model itself is changed. Unused assets go before the save, so that
    // they are not stored with it, and a failed compute ends the process before anything is saved.
    m_cTreeModel.RemoveUnusedAssets();
    if (!m_cTreeModel.ComputeAndCull())
        return false;
    m_cTreeModel.ComputeAmbientOcclusion(/*bOnLoad=*/false);
    m_cTreeModel.GetFan()->ClearWindMenuOption();

    // What the store writes after the model is its own: no asset that the save copies may take those names.
    if (const CNamesKeptFree keptFree({strPath, strPicture, strReport}); !Save(strPath, /*bWithAssets=*/true))
        return false;
    // The save itself has succeeded by now, so the model stays in the folder, but it gets neither
    // picture nor triangle count.
    if (const size_t uiLeftOut = m_cTreeModel.GetAssets().GetFilesLeftOut().size(); uiLeftOut > 0)
    {
        Printf("<error> %d of the model's asset files could not be stored with it.\n", uiLeftOut);
        return false;
    }
    // The picture is named after GetFilename(), which has to be strPath by now for it to land on
    // strPicture. The count follows only if the picture was saved, so a line in the report means
    // that both the model and its picture were written.
    if (!SaveStoreProcessImage() ||
        !AppendTriangleCount(strFolder, strModel, CountPolygons(m_cTreeModel.m_sStatistics)))
        return false;

    // A model that only serves to make the textures of others is not for real-time use.
    if (strPath.find("_Maker") == std::string::npos)
        Shell().CompileTree();
    return true;
}

bool CTreeWindow::SaveStoreProcessImage()
{
    const auto hiddenDisc = HideRootDisc(m_cTreeModel);
    const RylImage image = RenderViewImage(*this, c_sStoreImage);
    // An empty render fails here without a message, whereas a failed write is reported. The disc
    // is shown again on return if it was visible before.
    return !image.IsEmpty() && SaveOrReport(image, WithExtension(GetFilename(), "jpg"));
}
