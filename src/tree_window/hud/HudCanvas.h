// Flat drawing over a whole window, in its pixels from the bottom left. OpenGL's state comes back with the destructor.
#pragma once

#include "display/OverlayDraw.h"
#include "gl/RylTextureText.h"

class RylTexture;

inline constexpr RylColor c_colorHud(0.0f, 0.0f, 0.0f, 0.5f);
inline constexpr RylColor c_colorHudHovered(1.0f, 1.0f, 0.0f);
// What text stands on, so that it reads over sky and foliage alike: light behind dark text, dark behind light text.
inline constexpr RylColor c_colorHudLightBacking(1.0f, 1.0f, 1.0f, 0.6f);
inline constexpr RylColor c_colorHudDarkBacking(0.0f, 0.0f, 0.0f, 0.5f);

class CHudCanvas
{
public:
    CHudCanvas(int nWidth, int nHeight, const RylTexture& handle, const RylTexture& handleOutline);

    float GetWidth() const { return m_fWidth; }
    float GetHeight() const { return m_fHeight; }

    void Text(const std::string& strText, const RylVector2& vecAt, ETextAnchor eAnchor,
              const RylColor& color = c_colorHud, float fDegrees = 0.0f);
    // It reads from the bottom to the top.
    void UprightText(const std::string& strText, const RylVector2& vecAt, ETextAnchor eAnchor);
    RylVector2 MeasureText(const std::string& strText) const;
    // Where the text would be drawn, unrotated.
    RylRect GetTextRect(const std::string& strText, const RylVector2& vecAt, ETextAnchor eAnchor);
    // A backing for text of that colour, a little larger than the rectangle.
    void Backing(const RylRect& rect, const RylColor& colorText = c_colorHud);
    void BackedText(const std::string& strText, const RylVector2& vecAt, ETextAnchor eAnchor,
                    const RylColor& color = c_colorHud);

    void Line(const RylVector2& vecFrom, const RylVector2& vecTo, const RylColor& color = c_colorHud);
    void Point(const RylVector2& vecAt, float fSize, const RylColor& color);
    void Fill(const RylRect& rect, const RylColor& color);
    void Outline(const RylRect& rect, const RylColor& color, float fLineWidth = 1.0f);
    // A slider's handle, which has its tip at that place and its body to the right of it, or to the left.
    void Handle(const RylVector2& vecTip, bool bBodyToRight, const RylColor& colorFill, const RylColor& colorOutline);

private:
    COverlayState m_cState;
    CGlAttribGuard m_cAttributes;
    CGlOrthoGuard m_cProjection;
    float m_fWidth;
    float m_fHeight;
    RylTextureText m_cText;
    const RylTexture& m_handle;
    const RylTexture& m_handleOutline;
};
