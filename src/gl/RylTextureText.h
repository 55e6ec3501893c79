// One line of text, drawn at the origin of the current model-view matrix in the current colour from the process's one
// bitmap font. Loading the font and measuring text need no OpenGL context.
#pragma once

#include "framework/math/RylBoundingBox.h"

#include <string>
#include <string_view>

// The point of the text that lies on the drawing position.
enum class ETextAnchor
{
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    BaselineLeft = 6,
    BaselineCenter = 7,
    BaselineRight = 8,
    BottomLeft = 9,
    BottomCenter = 10,
    BottomRight = 11
};

class RylTextureText
{
public:
    // Both return whether a font is loaded; once one is, it stays.
    static bool LoadFont(std::string_view bytes);
    static bool LoadDefaultFont();

    // Comes before a run of Draw calls. Leaves blending on and the font's texture bound.
    static void BeginDraw(bool bEnableTexturing = true);

    void SetHeight(float fHeight) { m_fHeight = fHeight; }
    float GetHeight() const { return m_fHeight; }
    void SetAnchor(ETextAnchor eAnchor) { m_eAnchor = eAnchor; }
    ETextAnchor GetAnchor() const { return m_eAnchor; }

    // While this is on, as it is at first, Draw leaves its translation and scale on the model-view matrix.
    void SetLeaveTransform(bool bLeave) { m_bLeaveTransform = bLeave; }

    float GetTextWidth(std::string_view strText) const;
    RylBoundingBox GetExtents(std::string_view strText) const;

    // The text as Draw shows it: cut short and ending in dots when it reaches a maximum width above 0.
    std::string FitToWidth(std::string_view strText, float fMaxWidth) const;

    void Draw(std::string_view strText, float fMaxWidth = 0.0f) const;
    void DrawText(float fMaxWidth, std::string_view strText) const { Draw(strText, fMaxWidth); }

private:
    RylVector2 GetAnchorOffset(float fWidth) const;

    float m_fHeight = 1.0f;
    ETextAnchor m_eAnchor = ETextAnchor::BottomLeft;
    bool m_bLeaveTransform = true;
};
