// Draws a picture of the generator graph with OpenGL.
#pragma once

#include "editors/generation/GraphPicture.h"
#include "framework/math/RylColor.h"
#include "gl/RylTexture.h"
#include "gl/RylTextureText.h"

#include <map>

inline constexpr RylColor c_graphBackground{0.137f, 0.153f, 0.169f};

class CGraphPainter
{
public:
    // The projection must show the picture's view. The size is that of a pixel of the user interface, in its units.
    void Draw(const SGraphPicture& picture, float fPixelSize);
    // Makes the OpenGL textures of the marks in the current context, before they are first drawn.
    void UploadMarks();

private:
    void DrawRows(const SGraphPicture& picture);
    void DrawLinks(const SGraphPicture& picture) const;
    void DrawCard(const SCard& card);
    void DrawPlate(const SCard& card) const;
    void DrawLabels(const SCard& card, float fOpacity);
    const RylTexture& GetMark(const char* pszFile);
    void DrawMarks(const SCard& card);
    void DrawButtons(const SCard& card);
    void DrawDraggedCard(const SGraphPicture& picture);
    void DrawHint(const SGraphPicture& picture);
    void DrawLabel(const std::string& strText, const RylVector2& vecCenter, float fHeight, float fMaxWidth = 0.0f);
    float GetLineWidth(float fUnits) const { return std::max(fUnits, m_fPixelSize); }

    RylTextureText m_cText;
    std::map<std::string, RylTexture> m_mapMarks;
    float m_fPixelSize = 1.0f;
};
