// Sharing out the eight lights of the fixed-function pipeline.
#pragma once

// The first of GL_LIGHT0 to GL_LIGHT7 that is not enabled, or -1 after a warning.
int FindFreeGLLight();
void DisableAllGLLights();
