/*
 * Draws one picture as a textured quad, under a projection that keeps its proportions and a zoom
 * and pan held by the caller. Both draw methods load the matrices through LoadPictureMatrices,
 * which also corrects the caller's pan. DrawTexture uses a texture owned elsewhere, while
 * DrawImage keeps its own and uploads the grid into it when needed. The blending relies on the
 * blend function that BeginPreview sets.
 */
#include "editors/assets/preview/PicturePainter.h"

#include "assets/ImageGrid.h"
#include "editors/assets/preview/PreviewDraw.h"
#include "gl/GlState.h"
#include "gl/RylTexture.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace
{
// The half-extents of the view, in which the picture spans -1 to 1 both ways and touches the tighter sides.
RylVector2 GetViewExtents(const QSize& viewport, const QSize& picture)
{
    // Neither side of the picture may be 0. A 200 by 100 view of a square picture gives ratios 2
    // and 1, hence extents (2, 1): the picture fills the height and half the width.
    const float fAcross = float(viewport.width()) / float(picture.width());
    const float fUp = float(viewport.height()) / float(picture.height());
    return fUp > fAcross ? RylVector2(1.0f, fUp / fAcross) : RylVector2(fAcross / fUp, 1.0f);
}

float ClampPan(float fPan, float fExtent, float fZoom)
{
    // The pan counts in extents and is magnified by the zoom. With extent 2 and zoom 4 the limit
    // is 2 / 8 = 0.25, which puts the picture's edge at 4 * (1 - 2 * 0.25) = 2, just on the view's
    // edge. A picture narrower than the view gets limit 0 and stays centred.
    const float fLimit = std::max(fZoom - fExtent, 0.0f) / (fExtent * fZoom);
    return std::clamp(fPan, -fLimit, fLimit);
}

void LoadPictureMatrices(const QSize& viewport, const QSize& picture, SPictureView& view)
{
    const RylVector2 vecExtents = GetViewExtents(viewport, picture);
    view.m_vecPan = {ClampPan(view.m_vecPan.x, vecExtents.x, view.m_fZoom),
                     ClampPan(view.m_vecPan.y, vecExtents.y, view.m_fZoom)};
    LoadGlOrtho(-vecExtents.x, vecExtents.x, -vecExtents.y, vecExtents.y);
    // The scale comes first so that it magnifies the translation too, as the limit in ClampPan
    // assumes.
    glScalef(view.m_fZoom, view.m_fZoom, 1.0f);
    glTranslatef(vecExtents.x * view.m_vecPan.x, vecExtents.y * view.m_vecPan.y, 0.0f);
}

// 0 when the driver refuses it.
GLuint CreateInvertGreenProgram()
{
    constexpr std::string_view c_strSource = "!!ARBfp1.0\nTEMP tex0;\nTEX tex0, fragment.texcoord[0], texture[0], 2D;\n"
                                             "SUB tex0.g, 1.0, tex0.g;\nMOV result.color, tex0;\nEND\n";
    if (!GLEW_ARB_fragment_program)
        return 0;

    GLuint uiProgram = 0;
    glGenProgramsARB(1, &uiProgram);
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, uiProgram);
    glProgramStringARB(GL_FRAGMENT_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB, GLsizei(c_strSource.size()),
                       c_strSource.data());
    GLint nErrorPosition = 0;
    // The position is -1 when the program was accepted.
    glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &nErrorPosition);
    if (nErrorPosition == -1)
        return uiProgram;
    glDeleteProgramsARB(1, &uiProgram);
    // A refused program also raises a GL error, which would otherwise surface at some later,
    // unrelated check.
    DrainGlErrors();
    return 0;
}

void EnableGreenInversion()
{
    static const GLuint s_uiProgram = CreateInvertGreenProgram();
    if (s_uiProgram == 0)
        return;
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, s_uiProgram);
    glEnable(GL_FRAGMENT_PROGRAM_ARB);
}

void SetWrapping(GLint nMode)
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, nMode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, nMode);
}
} // namespace

float GetFillZoom(const QSize& viewport, const QSize& picture)
{
    const RylVector2 vecExtents = GetViewExtents(viewport, picture);
    // With extents (2, 1) the zoom is 2: the picture then spans the full width, and half of its
    // height is cropped.
    return std::max(vecExtents.x, vecExtents.y);
}

CPicturePainter::~CPicturePainter()
{
    if (m_uiImageTexture != 0)
        glDeleteTextures(1, &m_uiImageTexture);
}

void CPicturePainter::DrawTexture(const RylTexture& texture, const QSize& viewport, SPictureView& view,
                                  EChannelView eChannels, bool bInvertGreen)
{
    const CGlAttribGuard state(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT);
    LoadPictureMatrices(viewport, {texture.GetWidth(), texture.GetHeight()}, view);
    glColor3f(1.0f, 1.0f, 1.0f);
    if (eChannels == EChannelView::Alpha)
    {
        // White, darkened by what the texture lets through.
        DrawTexturedQuad();
        // Multiplies the white quad by the texture's alpha and adds no colour, so an alpha of 0.25
        // shows as a grey of 0.25.
        glBlendFunc(GL_ZERO, GL_SRC_ALPHA);
    }
    // Without blending the alpha has no effect, so Rgb shows the colours even where the texture is
    // transparent.
    SetGlEnabled(GL_BLEND, eChannels != EChannelView::Rgb);
    if (bInvertGreen)
        EnableGreenInversion();

    glEnable(GL_TEXTURE_2D);
    const CGlTextureGuard binding(texture.GetGlName());
    // Wrapping belongs to the texture object, not to this draw. Clamping stops the filter from
    // mixing the opposite edge into the border.
    SetWrapping(GL_CLAMP_TO_EDGE);
    DrawTexturedQuad();
    SetWrapping(GL_REPEAT); // as the tree wants it
}

void CPicturePainter::DrawImage(const SImageGrid& grid, bool bChanged, const QSize& viewport, SPictureView& view)
{
    if (m_uiImageTexture == 0 || bChanged)
        Upload(grid);

    LoadPictureMatrices(viewport, {grid.Width, grid.Height}, view);
    const CGlEnableGuard texturing(GL_TEXTURE_2D, true);
    const CGlTextureGuard binding(m_uiImageTexture);
    glColor3f(1.0f, 1.0f, 1.0f);
    DrawTexturedQuad();
}

void CPicturePainter::Upload(const SImageGrid& grid)
{
    std::vector<uint8_t> vBytes(grid.Values.size());
    // Clamping comes first because converting a float outside the byte's range is undefined. The
    // result is cut off, not rounded: 0.5 becomes 127.
    std::ranges::transform(grid.Values, vBytes.begin(),
                           [](float fValue) { return uint8_t(std::clamp(fValue, 0.0f, 1.0f) * 255.0f); });

    if (m_uiImageTexture == 0)
        glGenTextures(1, &m_uiImageTexture);
    const CGlTextureGuard binding(m_uiImageTexture);
    // Rows of single bytes are packed without padding; under OpenGL's default alignment of 4, a
    // width such as 101 would skew the image.
    const CGlTightPixelsGuard pixels;
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_LUMINANCE, grid.Width, grid.Height, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                      vBytes.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    SetWrapping(GL_CLAMP_TO_EDGE);
}

void CPicturePainter::DrawDisabledOverlay(const QSize& viewport)
{
    const CGlEnableGuard blending(GL_BLEND, true);
    for (const int nParity : {0, 1})
    {
        // Parity 0 draws black cells and parity 1 white ones, each at half strength, so a grey of
        // 0.8 turns into 0.4 and 0.9 by turns.
        glColor4f(float(nParity), float(nParity), float(nParity), 0.5f);
        DrawCheckerCells(viewport, 2, nParity);
    }
}
