/*
 * Draws a camera's icon as a filled unit square, yellow when selected and pale violet otherwise.
 */
#include "gl/Ryl3dCamera.h"

#include "gl/GlState.h"

void Ryl3dCamera::DrawIcon()
{
    constexpr RylColor c_colorSelected(1.0f, 1.0f, 0.0f);
    constexpr RylColor c_colorNormal(0.9f, 0.8f, 1.0f);

    glColor4fv((IsSelected() ? c_colorSelected : c_colorNormal).Data());
    glRectf(0.0f, 0.0f, 1.0f, 1.0f);
}
