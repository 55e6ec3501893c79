/*
 * Renders the view of a tree window into an image outside the screen. PlanScreenshot turns the
 * user's settings into a job, and RenderViewImage brings the model up to date and makes the
 * context current before RenderWithContext checks the size, creates the target and overrides the
 * window's state. DrawPasses then draws the scene several times, each moved by a fraction of a
 * pixel, and averages the results. Objects that end with their scope put the state back, so a
 * failure or a cancel can return early from anywhere; both give an empty image.
 */
#include "gl/GlState.h"

#include "tree_window/export/ScreenshotRenderer.h"

#include "assets/Assets.h"
#include "display/3dDisplaySystem.h"
#include "framework/ScopedValue.h"
#include "framework/app/Memory.h"
#include "framework/app/ScopedProgress.h"
#include "framework/text/Format.h"
#include "gl/GlobalViewport.h"
#include "gl/OffscreenTarget.h"
#include "gl/ShaderManager.h"
#include "tree_window/TreeWindow.h"
#include "tree_window/export/ImageFilters.h"
#include "tree_window/export/ScreenshotSettings.h"
#include "widgets/Shell.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace
{
constexpr int64_t c_nBytesPerPixel = 24;

int64_t GetImageMemoryBudget()
{
    return GetMemoryBudgetBytes() / 4;
}

// A renderer that draws on the processor, as where the machine has no graphics card, fills some 10 to 16 million
// pixels of a tree a second on 15 cores that other work shares. A run from the command line, which nobody can cancel,
// renders at most this many pixels with it, summed over the passes, so that it ends within a minute even on a busy
// machine: 4096 pixels a side in 16 passes, which took 28 s.
constexpr int64_t c_nMostSoftwarePixelPasses = int64_t(1) << 28;

bool IsSoftwareRenderer()
{
    // Needs a current context. Without one the result may be null, which counts as not being a
    // software renderer.
    const auto* pszRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string_view strRenderer = pszRenderer ? pszRenderer : "";
    return std::ranges::any_of(
        std::array<std::string_view, 5>{"llvmpipe", "softpipe", "swrast", "SwiftShader", "Software Rasterizer"},
        [&](std::string_view strName) { return strRenderer.find(strName) != std::string_view::npos; });
}

// Why the render would take too long, or nothing.
std::string ExplainImageTooSlow(const SScreenshotJob& job)
{
    // Widened before multiplying, as the product can exceed 32 bits. A square of 4096 pixels in 16
    // passes is exactly 2^28 and still allowed.
    const int64_t nPixelPasses = int64_t(job.m_nWidth) * job.m_nHeight * job.m_nPasses;
    // OpenGL is asked last, and only for a large image in a batch run.
    if (nPixelPasses <= c_nMostSoftwarePixelPasses || !Shell().IsBatchRun() || !IsSoftwareRenderer())
        return {};
    // Both the division and the root round down, so the side that the message names passes this
    // check itself.
    const auto nLargestSide = static_cast<int64_t>(std::sqrt(double(c_nMostSoftwarePixelPasses / job.m_nPasses)));
    return FormatString("An image of %d x %d pixels in %d passes would take the software renderer more than a minute "
                        "to draw; a square one may have at most %d pixels a side.",
                        job.m_nWidth, job.m_nHeight, job.m_nPasses, nLargestSide);
}

constexpr uint32_t c_uiBlack = 0xFF000000;
constexpr uint32_t c_uiFlatNormal = 0xFFFF8080;
constexpr int c_nTransmissionPassFlag = 2; // of the shaders' pass flags

// Sets the window up for a job, until the end of the scope. The window's context is current at both ends.
class CViewOverride
{
public:
    // The scoped values replace the window's settings one by one and give them back when the
    // object is destroyed. What needs a call to change, such as the grid, the viewport and the
    // bake passes, is set in the body and undone in the destructor.
    CViewOverride(CTreeWindow& window, const SScreenshotJob& job)
        : m_window(window), m_model(window.m_cTreeModel), m_display(window.GetDisplaySystem()),
          m_materialExport(m_model.m_bRenderingMaterialExport, job.m_eKind != EScreenshotKind::Image),
          m_drawFlags(m_model.m_uiDrawFlags, m_model.m_uiDrawFlags & ~c_uiExtraDrawFlags),
          m_renderMode(m_model.m_eRenderMode, job.m_renderMode.value_or(m_model.m_eRenderMode)),
          m_transparency(m_model.m_eTransparencyStyle, ETransparencyStyle::AlphaTest),
          m_settings(m_display.m_sSettings, ChooseSettings(m_display.m_sSettings, job)),
          m_hidingAids(m_model.m_bHidingEditorAids, !job.m_bEditorAids),
          m_bGridWasDrawn(m_display.IsGridRenderingEnabled())
    {
        // The job can take the grid away but not add it to a view that does not show it.
        m_display.SetGridRenderingEnabled(m_bGridWasDrawn && job.m_bEditorAids);
        // Read before Apply changes the size, as the destructor needs it to go back.
        m_window.GetViewportSize(m_nFormerWidth, m_nFormerHeight);
        Apply(job.m_nWidth, job.m_nHeight, job.m_eKind);
    }

    // This body runs before the scoped members are destroyed, so the job's settings still hold
    // here. The batches are only marked, to be rebuilt later with the restored ones.
    ~CViewOverride()
    {
        m_display.SetGridRenderingEnabled(m_bGridWasDrawn);
        // DrawPass leaves the offset of its last pass behind, which would shift the view on
        // screen.
        m_model.GetShaderManager().SetVector4(EShaderUniformSlot::ProjectionOffset, 0.0f, 0.0f, 0.0f, 0.0f);
        Apply(m_nFormerWidth, m_nFormerHeight, EScreenshotKind::Image);
    }

private:
    // Changes a copy. Stencil marking is what WriteCoverageToAlpha depends on: without it no pixel
    // would count as covered. Blending is off and the alpha test on, so that a pixel is either
    // drawn or not, and soft edges come from averaging the passes.
    static SDisplaySettings ChooseSettings(SDisplaySettings settings, const SScreenshotJob& job)
    {
        settings.m_sStates.m_bAlphaTest = true;
        settings.m_sStates.m_bBlending = false;
        settings.m_sStates.m_bStencilMarking = true;
        settings.m_bGroundShadowEnabled = job.m_bGround;
        if (!job.m_bBackgroundImage)
            settings.m_eBackgroundStyle = EBackgroundStyle::Disabled;
        return settings;
    }

    // Serves both ends of the override. Each switch is set for every kind, on or off, so passing
    // Image clears whatever a material map had turned on.
    void Apply(int nWidth, int nHeight, EScreenshotKind eKind)
    {
        m_window.SetViewportSize(nWidth, nHeight);
        m_display.UpdateViews();

        const bool bTransmission = eKind == EScreenshotKind::MaterialTransmission;
        m_model.GetAssets().SetSpecularBakePass(eKind == EScreenshotKind::MaterialSpecular);
        m_model.GetAssets().SetTransmissionBakePass(bTransmission);
        m_model.GetShaderManager().SetComponent(EShaderUniformSlot::PassFlags, c_nTransmissionPassFlag,
                                                bTransmission ? 1.0f : 0.0f);
        m_model.MarkBatchesForRebuild();
        m_model.MarkOverlaysForRebuild();
    }

    CTreeWindow& m_window;
    CTreeModel& m_model;
    C3dDisplaySystem& m_display;
    // The members from here on are initialized through the references above, so they have to stay
    // declared after them.
    CScopedValue<bool> m_materialExport;
    CScopedValue<uint32_t> m_drawFlags;
    CScopedValue<ERenderMode> m_renderMode;
    CScopedValue<ETransparencyStyle> m_transparency;
    CScopedValue<SDisplaySettings> m_settings;
    CScopedValue<bool> m_hidingAids;
    bool m_bGridWasDrawn;
    int m_nFormerWidth = 0;
    int m_nFormerHeight = 0;
};

// The sum of the passes; 16 bits hold up to 257 of them.
class CPassSum
{
public:
    // Keeps a reference to the job, which must outlive the sum. There are four channels whatever
    // the job asks for, as the passes that DrawPass reads carry alpha.
    explicit CPassSum(const SScreenshotJob& job) : m_job(job), m_vSums(size_t(job.m_nWidth) * job.m_nHeight * 4) {}

    // The pass must have four channels and the size of the job, since the bytes are added by index
    // alone.
    void Add(const RylImage& pass)
    {
        const uint8_t* pPass = pass.GetData();
        uint16_t* pSums = m_vSums.data();
        const size_t uiCount = m_vSums.size();
#pragma omp parallel for
        for (size_t i = 0; i < uiCount; ++i)
            pSums[i] += pPass[i];
    }

    // Adding half the number of passes rounds to the nearest value: a sum of 1000 over 16 passes
    // is 62.5 and becomes 63. Without alpha the fourth sum of each pixel is skipped, so the source
    // advances by four values and the result by three.
    RylImage GetMean() const
    {
        const int nChannels = m_job.m_bAlpha ? 4 : 3;
        RylImage mean(m_job.m_nWidth, m_job.m_nHeight, nChannels);
        uint8_t* pValue = mean.GetData();
        for (size_t i = 0; i < m_vSums.size(); i += 4)
        {
            for (int c = 0; c < nChannels; ++c)
                *pValue++ = uint8_t((m_vSums[i + c] + m_job.m_nPasses / 2) / m_job.m_nPasses);
        }
        return mean;
    }

private:
    const SScreenshotJob& m_job;
    std::vector<uint16_t> m_vSums;
};

// The stages of a frame that come before drawing.
bool PrepareFrame(CTreeWindow& window, const SScreenshotJob& job)
{
    CTreeModel& model = window.m_cTreeModel;
    window.UpdateShaders();
    window.ApplyLightToShaders();
    if (job.m_eKind == EScreenshotKind::Image) // the maps of a material must all show one pose
        model.AdvanceWindForFrame();
    // The context is made current after the model's update, and the shadow map is drawn with it.
    // If either step fails, nothing may be drawn.
    if (!model.UpdateForFrame(window.GetDisplaySystem().GetActiveView()) || !window.MakeContextCurrent())
        return false;
    window.UpdateShaders();
    window.RenderShadowMap();
    return true;
}

// Makes alpha 1 wherever the scene has marked the stencil buffer, and 0 elsewhere.
void WriteCoverageToAlpha(const SScreenshotJob& job)
{
    // Program 0 means that the fixed pipeline draws the rectangle, so no shader of the scene has a
    // say in it.
    const CGlAttribGuard state(GL_ALL_ATTRIB_BITS);
    const CGlProgramGuard program(0);
    const CGlOrthoGuard unitSquare(0.0, 1.0, 0.0, 1.0);
    for (const GLenum eCapability :
         {GL_DEPTH_TEST, GL_ALPHA_TEST, GL_BLEND, GL_TEXTURE_2D, GL_LIGHTING, GL_CULL_FACE, GL_SCISSOR_TEST})
        glDisable(eCapability);
    glViewport(0, 0, job.m_nWidth, job.m_nHeight);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // From here on only alpha is written. The clear therefore keeps the colours of the scene and
    // sets alpha to that of the clear colour, which DrawPass has made 0.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT);

    glEnable(GL_STENCIL_TEST);
    // Only the lowest stencil bit is compared: a value of 3 counts as covered, a value of 2 does
    // not.
    glStencilFunc(GL_EQUAL, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glRectf(0.0f, 0.0f, 1.0f, 1.0f);
}

// Fills the colours of the whole target with those of the texture, pixel for pixel, and leaves its alpha.
void DrawStreaks(const SScreenshotJob& job, GLuint uiTexture)
{
    const CGlAttribGuard state(GL_ALL_ATTRIB_BITS);
    const CGlProgramGuard program(0);
    const CGlOrthoGuard unitSquare(0.0, 1.0, 0.0, 1.0);
    for (const GLenum eCapability :
         {GL_DEPTH_TEST, GL_ALPHA_TEST, GL_STENCIL_TEST, GL_BLEND, GL_LIGHTING, GL_FOG, GL_CULL_FACE, GL_SCISSOR_TEST})
        glDisable(eCapability);
    glViewport(0, 0, job.m_nWidth, job.m_nHeight);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // Alpha stays at the 0 of the clear, so that streaks never count as covered by the scene.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);

    GLint nUnit = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &nUnit);
    glActiveTexture(GL_TEXTURE0);
    {
        const CGlTextureGuard texture(uiTexture);
        glEnable(GL_TEXTURE_2D);
        // The texture's colour replaces the colour of the quad, so no tint or light left over from
        // the scene gets in.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        // Declared last in the block so that it ends first: the quad has to be complete before the
        // texture binding may change.
        const CGlPrimitiveGuard quad(GL_QUADS);
        // Corners and texture coordinates are the same pairs. As texture and target have the same
        // size, each pixel gets its own texel.
        for (const auto& [u, v] : {std::pair(0.0f, 0.0f), {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}})
        {
            glTexCoord2f(u, v);
            glVertex2f(u, v);
        }
    }
    glActiveTexture(GLenum(nUnit));
}

// The offset is in half pixels. Where the scene leaves the pass uncovered, it shows the streaks' colours, if there are
// any.
RylImage DrawPass(CTreeWindow& window, const SScreenshotJob& job, const COffscreenTarget& target,
                  const RylVector2& vecOffset, GLuint uiStreaks = 0)
{
    C3dDisplaySystem& display = window.GetDisplaySystem();
    // Normalized coordinates span 2 across the width, so 1 / width is half a pixel. At a width of
    // 1000, an offset of 1 becomes 0.001, which is 0.5 pixels.
    const float x = vecOffset.x / float(job.m_nWidth);
    const float y = vecOffset.y / float(job.m_nHeight);
    // An orthographic view takes the shift from the last two components and a perspective one from
    // the first two. The unused pair is zero.
    const std::array afOffset =
        display.IsActiveProjectionOrtho() ? std::array{0.0f, 0.0f, x, y} : std::array{x, y, 0.0f, 0.0f};
    window.m_cTreeModel.GetShaderManager().SetVector4v(EShaderUniformSlot::ProjectionOffset, afOffset.data());

    const COffscreenTarget::CScope scope(target);
    const CGlAttribGuard state(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    SetGlobalViewport(0, 0, job.m_nWidth, job.m_nHeight, job.m_nWidth, job.m_nHeight);
    for (const GLenum eCapability : {GL_SCISSOR_TEST, GL_SAMPLE_ALPHA_TO_COVERAGE, GL_MULTISAMPLE})
        glDisable(eCapability);
    const RylColor background = RylColor::FromPacked(job.m_uiBackground);
    // The alpha of 0 is used twice, by the clear below and by the one in WriteCoverageToAlpha.
    glClearColor(background.r, background.g, background.b, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (uiStreaks != 0)
        DrawStreaks(job, uiStreaks);

    display.SetModelClipPlanes(job.m_vClipPlanes);
    {
        // Takes the planes away again even if rendering throws, so that they do not cut the model
        // in later frames.
        const CScopeExit drawWhole([&] { display.SetModelClipPlanes({}); });
        display.Render();
    }
    // Has to follow the scene, whose stencil marks it reads, and come before the target is read
    // back.
    WriteCoverageToAlpha(job);
    return target.ReadImage();
}

RylImage DrawPasses(CTreeWindow& window, const SScreenshotJob& job, const COffscreenTarget& target,
                    CScopedProgress& progress)
{
    // The streaks start from what the scene covers unmoved, which every pass then draws over.
    GLuint uiStreaks = 0;
    // Captures the variable by reference and so deletes what it holds at the end. Deleting texture
    // 0 does nothing, which covers a job without streaks.
    const CScopeExit deleteStreaks([&] { glDeleteTextures(1, &uiStreaks); });
    if (job.m_bStreak)
    {
        uiStreaks = BuildStreakTexture(DrawPass(window, job, target, {}));
        if (uiStreaks == 0)
            return {};
    }

    CPassSum sum(job);
    int nDone = 0;
    // A job with streaks draws once more than it has passes, for the texture above. That extra
    // pass is in neither the sum nor the progress.
    for (const RylVector2& vecOffset : GetJitterOffsets(job.m_nPasses))
    {
        sum.Add(DrawPass(window, job, target, vecOffset, uiStreaks));

        // Showing progress lets other views paint, with their contexts. Within a sequence, or another run of its own,
        // the progress stays that run's, which the user may still cancel.
        const bool bCancelled = !(progress.OwnsDisplay() ? progress.Update(nDone + 1) : progress.Poll());
        ++nDone;
        // Comes before the return, so that after a cancel too the texture is deleted and the view
        // restored in this window's context.
        window.MakeContextCurrent();
        if (bCancelled)
            return {};
    }
    return sum.GetMean();
}

RylImage RenderWithContext(CTreeWindow& window, const SScreenshotJob& job, CScopedProgress& progress)
{
    if (const std::string strWhy = ExplainImageTooLarge(job.m_nWidth, job.m_nHeight); !strWhy.empty())
    {
        Printf("<error> %s\n", strWhy);
        return {};
    }
    if (const std::string strWhy = ExplainImageTooSlow(job); !strWhy.empty())
    {
        Printf("<error> %s\n", strWhy);
        return {};
    }
    // Declared before the override, so it is destroyed after the view has been put back.
    COffscreenTarget target;
    DrainGlErrors();
    if (!target.Create(job.m_nWidth, job.m_nHeight))
    {
        Printf("<error> The graphics card cannot render an image of %d x %d pixels.\n", job.m_nWidth, job.m_nHeight);
        return {};
    }

    // Has to exist before PrepareFrame, which brings shaders, model and shadow map up to date with
    // the job's size and settings.
    const CViewOverride view(window, job);
    if (!PrepareFrame(window, job))
        return {};
    // Covers the sums as well as the images of the passes. On the way out the scopes within
    // DrawPasses still delete the texture and clear the planes.
    try
    {
        RylImage image = DrawPasses(window, job, target, progress);
        // The mode in force, which is the job's own or else that of the window. A plain image of a
        // view that shows normals is therefore corrected as well.
        const ERenderMode eMode = window.m_cTreeModel.m_eRenderMode;
        if (eMode == ERenderMode::NormalMap || eMode == ERenderMode::GeometryNormalMap)
            RenormalizeNormals(image);
        return image;
    }
    catch (const std::bad_alloc&)
    {
        Printf("<error> There is not enough memory for an image of %d x %d pixels.\n", job.m_nWidth, job.m_nHeight);
        return {};
    }
}
} // namespace

// An empty text means that the size is allowed. With a budget of 2,400,000,000 bytes, 24 a pixel
// leave 100,000,000 pixels, or a square of 10,000 a side.
std::string ExplainImageTooLarge(int nWidth, int nHeight)
{
    const int64_t nBudget = GetImageMemoryBudget();
    if (int64_t(nWidth) * int64_t(nHeight) * c_nBytesPerPixel <= nBudget)
        return {};
    const auto nLargestSide = static_cast<int64_t>(std::sqrt(double(nBudget / c_nBytesPerPixel)));
    return FormatString(
        "An image of %d x %d pixels would take more than the %s of memory that the program gives to one "
        "image; a square one may have at most %d pixels a side.",
        nWidth, nHeight, DescribeMemorySize(nBudget), nLargestSide);
}

// Takes the image by value because streaking overwrites it. It needs four channels and a current
// context. The caller owns the texture; 0 means failure, which has then been printed.
unsigned int BuildStreakTexture(RylImage image)
{
    StreakColors(image);
    // Clears older errors, so that the check below reports only what creating this texture caused.
    DrainGlErrors();
    GLuint uiTexture =
        MakeNearestTexture(image.GetWidth(), image.GetHeight(), GL_BGRA, GL_UNSIGNED_BYTE, image.GetData());
    if (const GLenum eError = glGetError(); eError != GL_NO_ERROR)
    {
        Printf("<error> The graphics card cannot hold the streaks of an image of %d x %d pixels: %s.\n",
               image.GetWidth(), image.GetHeight(), GetGlErrorText(eError));
        glDeleteTextures(1, &uiTexture);
        return 0;
    }
    return uiTexture;
}

// Needs neither window nor context. Only a plain image follows the user's choices of alpha,
// streaks, ground and aids; a material map has its own, and a sequence differs just in keeping the
// background image.
SScreenshotJob PlanScreenshot(const SScreenshotSettings& settings, EScreenshotKind eKind, bool bSequence)
{
    const SImageSize& size = eKind == EScreenshotKind::Image ? settings.m_sImageSize : settings.m_sMaterialSize;
    SScreenshotJob job{.m_eKind = eKind,
                       .m_nWidth = size.m_nWidth,
                       .m_nHeight = size.m_nHeight,
                       .m_nPasses = settings.m_bAntialiasing ? SScreenshotJob::c_nAntialiasingPasses : 1,
                       .m_renderMode = std::nullopt,
                       .m_uiBackground = settings.m_uiBackground};
    switch (eKind)
    {
    case EScreenshotKind::Image:
        job.m_bAlpha = settings.m_bAlpha;
        job.m_bStreak = settings.m_bStreak;
        // The dialog leaves a disabled ground box ticked, so the rule has to be applied here too.
        job.m_bGround = settings.m_bGround && !job.m_bAlpha && !job.m_bStreak;
        job.m_bBackgroundImage = bSequence && !job.m_bAlpha;
        job.m_bEditorAids = settings.m_bEditorAids;
        // Rounds up to a multiple of four: 1001 becomes 1004, and 1000 stays.
        if (!job.m_bAlpha) // rows of three-byte pixels then need no padding
            job.m_nWidth = (job.m_nWidth + 3) / 4 * 4;
        break;
    case EScreenshotKind::MaterialColor:
        job.m_bAlpha = job.m_bStreak = true;
        break;
    case EScreenshotKind::MaterialNormal:
        job.m_renderMode = ERenderMode::NormalMap;
        job.m_uiBackground = c_uiFlatNormal;
        // Works without alpha in the result, because each pass has its coverage in alpha anyway
        // and GetMean drops it only at the end.
        job.m_bStreak = true;
        break;
    case EScreenshotKind::MaterialSpecular:
    case EScreenshotKind::MaterialTransmission:
        job.m_renderMode = ERenderMode::Unlit;
        // Where nothing is drawn, the red of the transmission map is 0, from which
        // MergeTransmission makes alpha 0.
        job.m_uiBackground = c_uiBlack;
        job.m_bAlpha = eKind == EScreenshotKind::MaterialTransmission;
        break;
    }
    return job;
}

RylImage RenderViewImage(CTreeWindow& window, const SScreenshotJob& job)
{
    // A compute may show progress of its own, and be cancelled.
    window.RefreshIfDirty();
    // Nothing is to appear selected in the image. The former selection is not brought back
    // afterwards.
    window.SelectAll(false);
    window.OnSelectionChanged();
    // Tells the application on every way out, including the early returns.
    const CScopeExit tellSelection([] { SysApp().OnSelectionChanged(); });
    if (!window.m_cTreeModel.ComputeAndCull())
        return {};

    const CScopedValue rendering(window.m_bRenderingScreenshot, true);
    const CScopeExit redraw([] { SysApp().RequestRedraw(); });
    const CScopedWaitCursor cursor;
    // Counts passes, one step for each. DrawPasses asks it after every pass whether the user has
    // cancelled.
    CScopedProgress progress("Rendering Screenshot", job.m_nPasses, /*bCancelButton=*/true);
    if (!window.MakeContextCurrent())
    {
        Printf("<error> An image cannot be rendered without an OpenGL view.\n");
        return {};
    }
    return RenderWithContext(window, job, progress);
}
