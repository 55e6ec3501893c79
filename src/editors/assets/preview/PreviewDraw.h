// Flat drawing that the previews share. Sizes are in device pixels; everything needs a current context.
#pragma once

#include <QSize>

class RylTexture;

// Switches off all that a flat picture does not want, and fills the view with a chequer of two greys. The widget stays
// opaque whatever is blended into it afterwards.
void BeginPreview(const QSize& viewport, float fGrey, float fCheckerGrey);
// Fills every other cell in the current colour, beginning with the first cell when the parity is 0.
void DrawCheckerCells(const QSize& viewport, int nSide, int nParity);

// The largest square in the middle of the view, with identity matrices.
void UseSquareViewport(const QSize& viewport);
// About the origin, with the whole of the bound texture on it.
void DrawTexturedQuad(float fHalfWidth = 1.0f, float fHalfHeight = 1.0f);
// Loads the picture from the application's data folder when it is first needed.
void DrawBlendedPicture(RylTexture& texture, const char* pszFile, float fHalfWidth, float fHalfHeight);
// A red cross, for a file that could not be read.
void DrawMissingFileGlyph(const QSize& viewport);
