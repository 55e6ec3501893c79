// Draws a tree window's view offscreen at any size, as the mean of passes that are moved by fractions of a pixel.
#pragma once

#include "framework/image/RylImage.h"
#include "framework/math/RylVector4.h"
#include "model/DrawFlags.h"
#include "tree_window/export/ScreenshotKind.h"

#include <optional>
#include <string>
#include <vector>

class CTreeWindow;
struct SScreenshotSettings;

struct SScreenshotJob
{
    static constexpr int c_nAntialiasingPasses = 16;

    EScreenshotKind m_eKind = EScreenshotKind::Image;
    int m_nWidth = 1;
    int m_nHeight = 1;
    int m_nPasses = 1;
    std::optional<ERenderMode> m_renderMode; // without one, that of the view
    uint32_t m_uiBackground = 0xFF000000;    // packed, with red in the lowest byte
    bool m_bAlpha = false;                   // it is the share of the pixel that the scene covers
    bool m_bStreak = false;
    bool m_bGround = false;
    bool m_bBackgroundImage = false;
    bool m_bEditorAids = false; // the root's disc and the grid, as the view shows them
    // The scene shows only what lies on the inner side of each plane, in the model's space: the points p with
    // Dot(plane.Xyz(), p) + plane.w >= 0; six at most. The whole model casts the shadows.
    std::vector<RylVector4> m_vClipPlanes;
};

// An image may take a quarter of the memory budget while it is drawn and saved, as a file read whole may: at about 24
// bytes a pixel, for the target's colour and depth, a pass read back, the sum of the passes and the mean. Answers why
// one of that size is refused, or nothing when it fits.
std::string ExplainImageTooLarge(int nWidth, int nHeight);

// The image's colours with the edges of what is opaque in it streaked into the clear pixels around it, as a texture of
// the current context that is sampled without filtering; only its colours mean anything. The image has alpha. The
// caller deletes the texture; 0 when the context cannot hold it, which is reported.
unsigned int BuildStreakTexture(RylImage image);

SScreenshotJob PlanScreenshot(const SScreenshotSettings& settings, EScreenshotKind eKind, bool bSequence);

// Clears the selection, and leaves everything else as it was. The image is empty when the user cancels, and after a
// failure, which is reported.
RylImage RenderViewImage(CTreeWindow& window, const SScreenshotJob& job);
