/*
 * Holds the flat drawing steps of the previews, built on fixed-function OpenGL. BeginPreview comes
 * first in a paint: it sets the state and the blend function that the other functions take for
 * granted. Those load their own projection where they need one, or draw under the one the caller
 * has loaded.
 */
#include "editors/assets/preview/PreviewDraw.h"

#include "framework/files/Paths.h"
#include "gl/GlState.h"
#include "gl/RylTexture.h"

#include <algorithm>

void BeginPreview(const QSize& viewport, float fGrey, float fCheckerGrey)
{
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE0);
    for (const GLenum eCapability : {GL_LIGHTING, GL_CULL_FACE, GL_DEPTH_TEST, GL_NORMALIZE, GL_TEXTURE_2D,
                                     GL_ALPHA_TEST, GL_COLOR_MATERIAL, GL_BLEND})
        glDisable(eCapability);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    glViewport(0, 0, viewport.width(), viewport.height());
    // glClear obeys the colour mask, so alpha must be writable here for the 1.0 to be stored. It
    // is locked again right after.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(fGrey, fGrey, fGrey, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);

    glColor3f(fCheckerGrey, fCheckerGrey, fCheckerGrey);
    DrawCheckerCells(viewport, 7, 1);
}

void DrawCheckerCells(const QSize& viewport, int nSide, int nParity)
{
    const CGlOrthoGuard pixels(0.0, viewport.width(), 0.0, viewport.height());
    const CGlPrimitiveGuard quads(GL_QUADS);
    for (int y = 0; y < viewport.height(); y += nSide)
    {
        // Rows start by turns at 0 and at one cell. With side 7 and parity 1, row 0 starts at x =
        // 7 and row 1 at 0, both in steps of 14.
        for (int x = (y / nSide + nParity) % 2 * nSide; x < viewport.width(); x += 2 * nSide)
        {
            glVertex2i(x, y);
            glVertex2i(x + nSide, y);
            glVertex2i(x + nSide, y + nSide);
            glVertex2i(x, y + nSide);
        }
    }
}

void UseSquareViewport(const QSize& viewport)
{
    const int nSide = std::min(viewport.width(), viewport.height());
    // A 300 by 200 view gives a square of 200 at (50, 0).
    glViewport((viewport.width() - nSide) / 2, (viewport.height() - nSide) / 2, nSide, nSide);
    LoadGlOrtho(-1.0, 1.0, -1.0, 1.0);
}

void DrawTexturedQuad(float fHalfWidth, float fHalfHeight)
{
    constexpr float c_aafCorners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const CGlPrimitiveGuard quad(GL_QUADS);
    for (const auto& [u, v] : c_aafCorners)
    {
        glTexCoord2f(u, v);
        // Maps 0 to 1 onto minus to plus the half-size, so u = 0 lies on the left edge and v = 0
        // on the bottom one.
        glVertex2f((2.0f * u - 1.0f) * fHalfWidth, (2.0f * v - 1.0f) * fHalfHeight);
    }
}

void DrawBlendedPicture(RylTexture& texture, const char* pszFile, float fHalfWidth, float fHalfHeight)
{
    // After a failed load nothing is drawn, and the next call tries again.
    if (!texture.IsLoaded() && !texture.Load(GetAppDataPath(pszFile)))
        return;
    const CGlEnableGuard texturing(GL_TEXTURE_2D, true);
    const CGlEnableGuard blending(GL_BLEND, true);
    const CGlTextureGuard binding(texture.GetGlName());
    DrawTexturedQuad(fHalfWidth, fHalfHeight);
}

void DrawMissingFileGlyph(const QSize& viewport)
{
    constexpr float c_aafTriangles[7][6] = {{-1, 1, -0.3f, 1, -0.3f, 0},    {-1, -1, -0.3f, -1, -0.3f, 0},
                                            {1, 1, 0.3f, 1, 0.3f, 0},       {1, -1, 0.3f, -1, 0.3f, 0},
                                            {0.3f, 1, 0.3f, -1, -0.3f, 0},  {-0.3f, 1, -0.3f, 0, 0, 0.5f},
                                            {-0.3f, -1, -0.3f, 0, 0, -0.5f}};

    UseSquareViewport(viewport);
    glScalef(0.4f, 0.6f, 1.0f);
    glColor3f(0.8f, 0.2f, 0.2f);
    // The triangles wind both ways, so culling must stay off, as BeginPreview leaves it.
    const CGlPrimitiveGuard triangles(GL_TRIANGLES);
    for (const auto& afCorners : c_aafTriangles)
    {
        for (int i = 0; i < 6; i += 2)
            glVertex2fv(afCorners + i);
    }
}
