/*
 * Draws a picture centred in the viewport, loading it at the first drawing after SetFile.
 */
#include "display/BackgroundImage.h"

#include "display/OverlayDraw.h"

void CBackgroundImage::SetFile(const std::string& strFilename)
{
    m_strPendingFile = strFilename;
    if (strFilename.empty())
        m_cTexture.Release();
}

void CBackgroundImage::Draw(int nWidth, int nHeight, EBackgroundStyle eStyle)
{
    // Taking the name out clears it, so a file that fails to load is not tried again at every
    // frame.
    if (!m_strPendingFile.empty())
        m_cTexture.Load(std::exchange(m_strPendingFile, {}));
    if (eStyle < EBackgroundStyle::Cover || eStyle > EBackgroundStyle::Stretch || !m_cTexture.IsLoaded() ||
        m_cTexture.GetWidth() <= 0 || m_cTexture.GetHeight() <= 0)
        return;

    const RylVector2 vecViewport{float(nWidth), float(nHeight)};
    RylVector2 vecSize = vecViewport;
    if (eStyle != EBackgroundStyle::Stretch)
    {
        const float fImageAspect = float(m_cTexture.GetWidth()) / float(m_cTexture.GetHeight());
        const bool bImageIsWider = fImageAspect > vecViewport.x / vecViewport.y;
        // Cover lets the picture overlap the viewport, and Fit leaves bars. In a viewport of 800
        // by 600, a picture twice as wide as high becomes 1200 by 600 with Cover and 800 by 400
        // with Fit.
        if (bImageIsWider == (eStyle == EBackgroundStyle::Cover))
            vecSize.x = std::trunc(vecViewport.y * fImageAspect);
        else
            vecSize.y = std::trunc(vecViewport.x / fImageAspect);
    }

    const CGlOrthoGuard pixels(0.0, nWidth, 0.0, nHeight);
    const COverlayState state;
    const CGlTextureGuard texture(m_cTexture.GetGlName());
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    DrawTexturedQuad((vecViewport - vecSize) * 0.5f, (vecViewport + vecSize) * 0.5f);
}
