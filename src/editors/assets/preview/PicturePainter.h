// Draws a texture layer or a grey image into a preview, zoomed and panned. Needs the preview's context.
#pragma once

#include "editors/assets/preview/PreviewViews.h"

#include <QSize>

class RylTexture;
struct SImageGrid;

// The zoom at which a picture just covers the view.
float GetFillZoom(const QSize& viewport, const QSize& picture);

class CPicturePainter
{
public:
    CPicturePainter() = default;
    ~CPicturePainter();
    CPicturePainter(const CPicturePainter&) = delete;
    CPicturePainter& operator=(const CPicturePainter&) = delete;

    // Both bring the pan back to where the picture's edges stay outside the view.
    static void DrawTexture(const RylTexture& texture, const QSize& viewport, SPictureView& view,
                            EChannelView eChannels, bool bInvertGreen);
    void DrawImage(const SImageGrid& grid, bool bChanged, const QSize& viewport, SPictureView& view);

    static void DrawDisabledOverlay(const QSize& viewport);

private:
    void Upload(const SImageGrid& grid);

    unsigned int m_uiImageTexture = 0;
};
