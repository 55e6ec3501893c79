/*
 * Treats a light's enable flag as the record of its use, so a caller must enable the light it
 * found before searching again.
 */
#include "gl/GlLights.h"

#include "framework/app/Messages.h"
#include "gl/GlState.h"

int FindFreeGLLight()
{
    for (GLenum eLight = GL_LIGHT0; eLight <= GL_LIGHT7; ++eLight)
        if (!glIsEnabled(eLight))
            return int(eLight);

    Printf("<warning>More than 8 lights active at once is not supported.\n");
    return -1;
}

void DisableAllGLLights()
{
    for (GLenum eLight = GL_LIGHT0; eLight <= GL_LIGHT7; ++eLight)
        glDisable(eLight);
}
