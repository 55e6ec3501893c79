/*
 * Draws flat shapes, text and slider handles in window pixels with immediate-mode OpenGL. The
 * constructor sets up a projection and a state that the drawing calls count on, and the guards
 * among its members undo them, so nothing else should draw while a canvas lives. Shapes in one
 * colour end in DrawPlain, and text in Text. With the depth test off, whatever is drawn later lies
 * on top, which is why backings come before their text.
 */
#include "tree_window/hud/HudCanvas.h"

#include "gl/GlobalViewport.h"
#include "gl/RylTexture.h"

namespace
{
constexpr float c_fTextHeight = 12.0f;
constexpr float c_fHandleSize = 12.0f;

// A line through the middle of a row of pixels is sharp.
RylVector2 ToPixelCentre(const RylVector2& vec)
{
    // Both 10.0 and 10.9 become 10.5.
    return {std::floor(vec.x) + 0.5f, std::floor(vec.y) + 0.5f};
}

void DrawPlain(GLenum eMode, const RylColor& color, std::initializer_list<RylVector2> vertices)
{
    // Handle can leave texturing on, so it is turned off for each shape. State has to be set
    // before the guard opens the primitive, as OpenGL refuses glDisable between glBegin and glEnd.
    glDisable(GL_TEXTURE_2D);
    glColor4fv(color.Data());
    const CGlPrimitiveGuard primitive(eMode);
    for (const RylVector2& vec : vertices)
        glVertex2f(vec.x, vec.y);
}

void DrawRect(GLenum eMode, const RylColor& color, const RylVector2& vecMin, const RylVector2& vecMax)
{
    // The corners run round the rectangle, so the same four serve GL_QUADS and GL_LINE_LOOP.
    DrawPlain(eMode, color, {vecMin, {vecMax.x, vecMin.y}, vecMax, {vecMin.x, vecMax.y}});
}
} // namespace

// Both textures are kept by reference and must outlive the canvas.
CHudCanvas::CHudCanvas(int nWidth, int nHeight, const RylTexture& handle, const RylTexture& handleOutline)
    : m_cAttributes(GL_ENABLE_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_POLYGON_BIT | GL_TEXTURE_BIT),
      m_cProjection(0.0, nWidth, 0.0, nHeight), m_fWidth(float(nWidth)), m_fHeight(float(nHeight)), m_handle(handle),
      m_handleOutline(handleOutline)
{
    SetViewportRect(0, 0, nWidth, nHeight);
    for (const GLenum eCapability : {GL_SCISSOR_TEST, GL_DEPTH_TEST, GL_CULL_FACE, GL_LINE_SMOOTH})
        glDisable(eCapability);
    glLineWidth(1.0f);
    // Modulating multiplies a texture by the current colour, which is how one handle picture
    // serves for every colour.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    m_cText.SetHeight(c_fTextHeight);
}

void CHudCanvas::Text(const std::string& strText, const RylVector2& vecAt, ETextAnchor eAnchor, const RylColor& color,
                      float fDegrees)
{
    RylTextureText::BeginDraw();
    glColor4fv(color.Data());
    const CGlMatrixGuard matrix;
    // The rotation comes after the translation, so the text turns about its anchor point and not
    // about the window's corner.
    glTranslatef(std::round(vecAt.x), std::round(vecAt.y), 0.0f);
    glRotatef(fDegrees, 0.0f, 0.0f, 1.0f);
    m_cText.SetAnchor(eAnchor);
    m_cText.Draw(strText);
}

void CHudCanvas::UprightText(const std::string& strText, const RylVector2& vecAt, ETextAnchor eAnchor)
{
    Text(strText, vecAt, eAnchor, c_colorHud, 90.0f);
}

RylVector2 CHudCanvas::MeasureText(const std::string& strText) const
{
    return {m_cText.GetTextWidth(strText), c_fTextHeight};
}

RylRect CHudCanvas::GetTextRect(const std::string& strText, const RylVector2& vecAt, ETextAnchor eAnchor)
{
    m_cText.SetAnchor(eAnchor);
    const RylBoundingBox box = m_cText.GetExtents(strText);
    // The same rounding as in Text, or the rectangle could be off by a pixel from what is drawn.
    const RylVector2 vecCorner(std::round(vecAt.x), std::round(vecAt.y));
    return {vecCorner + RylVector2(box.m_vecMin.x, box.m_vecMin.y),
            vecCorner + RylVector2(box.m_vecMax.x, box.m_vecMax.y)};
}

void CHudCanvas::Backing(const RylRect& rect, const RylColor& colorText)
{
    constexpr float c_fPadding = 2.0f;
    constexpr float c_fLightText = 0.45f;
    if (!rect.IsValid())
        return;
    // Green weighs most and alpha nothing: (1, 1, 0.5) gives 0.96 and a dark backing, black gives
    // 0 and a light one.
    const float fLightness = 0.2126f * colorText.r + 0.7152f * colorText.g + 0.0722f * colorText.b;
    const RylVector2 vecPadding(c_fPadding, c_fPadding);
    Fill({rect.m_vecMin - vecPadding, rect.m_vecMax + vecPadding},
         fLightness > c_fLightText ? c_colorHudDarkBacking : c_colorHudLightBacking);
}

void CHudCanvas::BackedText(const std::string& strText, const RylVector2& vecAt, ETextAnchor eAnchor,
                            const RylColor& color)
{
    if (strText.empty())
        return;
    Backing(GetTextRect(strText, vecAt, eAnchor), color);
    Text(strText, vecAt, eAnchor, color);
}

void CHudCanvas::Line(const RylVector2& vecFrom, const RylVector2& vecTo, const RylColor& color)
{
    DrawPlain(GL_LINES, color, {ToPixelCentre(vecFrom), ToPixelCentre(vecTo)});
}

void CHudCanvas::Point(const RylVector2& vecAt, float fSize, const RylColor& color)
{
    glPointSize(fSize);
    DrawPlain(GL_POINTS, color, {vecAt});
}

void CHudCanvas::Fill(const RylRect& rect, const RylColor& color)
{
    DrawRect(GL_QUADS, color, rect.m_vecMin, rect.m_vecMax);
}

void CHudCanvas::Outline(const RylRect& rect, const RylColor& color, float fLineWidth)
{
    // The guard brings the width back, so that a later Line is still one pixel wide.
    const CGlAttribGuard line(GL_LINE_BIT);
    glLineWidth(fLineWidth);
    DrawRect(GL_LINE_LOOP, color, ToPixelCentre(rect.m_vecMin), ToPixelCentre(rect.m_vecMax));
}

void CHudCanvas::Handle(const RylVector2& vecTip, bool bBodyToRight, const RylColor& colorFill,
                        const RylColor& colorOutline)
{
    // The pictures point to the right.
    const float fBack = vecTip.x + (bBodyToRight ? c_fHandleSize : -c_fHandleSize);
    const auto DrawPicture = [&](const RylTexture& texture, const RylColor& color) {
        // If Bind reports failure, texturing is off and a plain square is drawn.
        SetGlEnabled(GL_TEXTURE_2D, texture.Bind());
        glColor4fv(color.Data());
        DrawTexturedQuad({fBack, vecTip.y - 0.5f * c_fHandleSize}, {vecTip.x, vecTip.y + 0.5f * c_fHandleSize});
    };
    DrawPicture(m_handle, colorFill);
    DrawPicture(m_handleOutline, colorOutline);
}
