/*
 * Turns a parsed bitmap font into one texture and a display list per present glyph, and draws a
 * string by calling those lists with its bytes as offsets. The font must be loaded first;
 * BeginDraw then makes the texture and lists at its first call and sets the state that Draw relies
 * on. Measuring, anchoring and shortening use the glyph table alone, in fractions of the text
 * height, and Draw scales the lists from font units to that height.
 */
#include "gl/RylTextureText.h"

#include "framework/app/Messages.h"
#include "framework/files/Files.h"
#include "framework/files/Paths.h"
#include "gl/BitmapFont.h"
#include "gl/GlState.h"

namespace
{

std::optional<SBitmapFont> g_sFont;

// Made at the first draw, and shared by all contexts.
GLuint g_uiFontTexture = 0;
GLuint g_uiFirstGlyphList = 0;

// GetAdvance dereferences g_sFont without a check, so its callers ask here first.
bool RequireFont()
{
    if (!g_sFont)
        Printf("<error> RylTextureText is not initialized.\n");
    return g_sFont.has_value();
}

// As a fraction of the text height.
float GetAdvance(char cCharacter)
{
    // Where char is signed, a byte above 127 would otherwise become a negative index.
    const auto uiCode = uint8_t(cCharacter);
    const SFontGlyph& glyph = g_sFont->m_aGlyphs[uiCode];
    return uiCode >= 32 && uiCode <= 127 && glyph.m_uiPresent ? glyph.m_fAdvance : 0.0f;
}

GLuint CreateFontTexture(const SBitmapFont& font)
{
    // White luminance lets the current colour tint the glyph, while its coverage becomes the alpha
    // that BeginDraw's blending uses.
    std::vector<std::array<uint8_t, 2>> vTexels;
    vTexels.reserve(font.m_vCoverage.size());
    for (const uint8_t uiCoverage : font.m_vCoverage)
        vTexels.push_back({255, uiCoverage});

    GLuint uiTexture = 0;
    glGenTextures(1, &uiTexture);
    const CGlTextureGuard texture(uiTexture);
    // The rows have no padding: at OpenGL's default alignment of 4, a row of 5 texels, 10 bytes,
    // would be read as 12.
    const CGlTightPixelsGuard pixels;
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, font.m_nWidth, font.m_nHeight, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE,
                      vTexels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return uiTexture;
}

// Draws the glyph in font units and moves the pen past it.
void DrawGlyph(const SBitmapFont& font, const SFontGlyph& glyph)
{
    constexpr float c_fRowBias = 1.0f / 512.0f; // Font files place their rows this much too early.

    const float fLeft = float(glyph.m_uiLeft) / float(font.m_nWidth);
    const float fRight = float(glyph.m_uiRight) / float(font.m_nWidth);
    const float fTop = float(glyph.m_uiTop) / float(font.m_nHeight) + c_fRowBias;
    const float fBottom = float(glyph.m_uiBottom) / float(font.m_nHeight) + c_fRowBias;
    const float fAdvance = glyph.m_fAdvance * font.m_fCellHeight;
    // Texture u and v, then x and y, anticlockwise from the bottom left. The quad is as wide as
    // the advance: 0.5 in a cell 32 high gives 16 units.
    const float aafCorners[4][4] = {{fLeft, fBottom, 0.0f, 0.0f},
                                    {fRight, fBottom, fAdvance, 0.0f},
                                    {fRight, fTop, fAdvance, font.m_fCellHeight},
                                    {fLeft, fTop, 0.0f, font.m_fCellHeight}};
    {
        const CGlPrimitiveGuard quads(GL_QUADS);
        glNormal3f(0.0f, 0.0f, 1.0f);
        for (const auto& [u, v, x, y] : aafCorners)
        {
            glTexCoord2f(u, v);
            glVertex2f(x, y);
        }
    }
    // glTranslatef is not allowed between glBegin and glEnd, hence the inner scope that ends the
    // quad first.
    glTranslatef(fAdvance, 0.0f, 0.0f);
}

GLuint CreateGlyphLists(const SBitmapFont& font)
{
    const GLuint uiFirst = glGenLists(GLsizei(font.m_aGlyphs.size()));
    for (GLuint i = 0; i < font.m_aGlyphs.size(); ++i)
    {
        // The name stays reserved, so glyph i keeps the list uiFirst + i. glCallLists ignores a
        // name without a list, which leaves the pen in place.
        if (!font.m_aGlyphs[i].m_uiPresent)
            continue;
        glNewList(uiFirst + i, GL_COMPILE);
        DrawGlyph(font, font.m_aGlyphs[i]);
        glEndList();
    }
    return uiFirst;
}

} // namespace

bool RylTextureText::LoadFont(std::string_view bytes)
{
    if (!g_sFont)
        g_sFont = ParseBitmapFont(bytes);
    return g_sFont.has_value();
}

bool RylTextureText::LoadDefaultFont()
{
    return g_sFont || LoadFont(ReadWholeFile(GetAppDataPath("verdana_large.fnt")).value_or(""));
}

void RylTextureText::BeginDraw(bool bEnableTexturing)
{
    if (!RequireFont())
        return;

    if (g_uiFontTexture == 0)
    {
        g_uiFontTexture = CreateFontTexture(*g_sFont);
        g_uiFirstGlyphList = CreateGlyphLists(*g_sFont);
    }

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (bEnableTexturing)
        glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, g_uiFontTexture);
    // glCallLists adds this base to each byte: 'A', code 65, calls the list of glyph 65.
    glListBase(g_uiFirstGlyphList);
}

float RylTextureText::GetTextWidth(std::string_view strText) const
{
    if (!RequireFont())
        return 0.0f;

    float fWidth = 0.0f;
    for (const char cCharacter : strText)
        fWidth += GetAdvance(cCharacter);
    return fWidth * m_fHeight;
}

RylVector2 RylTextureText::GetAnchorOffset(float fWidth) const
{
    constexpr float c_afColumns[] = {0.0f, -0.5f, -1.0f};
    constexpr float c_afRows[] = {-1.0f, -0.5f, -0.19f, 0.0f};

    // The value is row * 3 + column: MiddleRight, 5, is row 1 and column 2, so text 40 wide and 10
    // high moves by -40 and -5.
    const auto uiAnchor = size_t(m_eAnchor);
    if (uiAnchor > size_t(ETextAnchor::BottomRight))
        return {};
    return {c_afColumns[uiAnchor % 3] * fWidth, c_afRows[uiAnchor / 3] * m_fHeight};
}

RylBoundingBox RylTextureText::GetExtents(std::string_view strText) const
{
    constexpr float c_fHalfDepth = 0.01f;

    const float fWidth = GetTextWidth(strText);
    const RylVector2 vecOffset = GetAnchorOffset(fWidth);
    return {{vecOffset.x, vecOffset.y, -c_fHalfDepth}, {vecOffset.x + fWidth, vecOffset.y + m_fHeight, c_fHalfDepth}};
}

std::string RylTextureText::FitToWidth(std::string_view strText, float fMaxWidth) const
{
    if (fMaxWidth <= 0.0f || !RequireFont())
        return std::string(strText);

    float fWidth = 0.0f;
    for (size_t uiLength = 1; uiLength <= strText.size(); ++uiLength)
    {
        fWidth += GetAdvance(strText[uiLength - 1]);
        // Reaching the limit already cuts. With advances of 0.5, height 10 and limit 20, the
        // fourth character reaches it, and those four become one character and three dots.
        if (fWidth * m_fHeight < fMaxWidth)
            continue;

        const size_t uiDots = std::min<size_t>(uiLength, 3);
        return std::string(strText.substr(0, uiLength - uiDots)).append(uiDots, '.');
    }
    return std::string(strText);
}

void RylTextureText::Draw(std::string_view strText, float fMaxWidth) const
{
    if (!RequireFont() || strText.empty())
        return;

    const std::string strShown = FitToWidth(strText, fMaxWidth);
    // Measured after the cut, so that the shortened text is what gets anchored.
    const RylVector2 vecOffset = GetAnchorOffset(GetTextWidth(strShown));
    const float fScale = m_fHeight / g_sFont->m_fCellHeight;

    // Restores the matrix when this call ends. Without it, the pen movement of the glyphs stays on
    // the matrix too.
    std::optional<CGlMatrixGuard> matrix;
    if (!m_bLeaveTransform)
        matrix.emplace();
    // The offset is in text units, so it must come before the scale.
    glTranslatef(vecOffset.x, vecOffset.y, 0.0f);
    glScalef(fScale, fScale, 1.0f);
    glCallLists(GLsizei(strShown.size()), GL_UNSIGNED_BYTE, strShown.data());
}
