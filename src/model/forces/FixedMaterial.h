// A material of the fixed-function pipeline, with which the stand-ins of scene objects are lit.
#pragma once

#include "framework/math/RylColor.h"

struct SFixedMaterial
{
    // For both sides of a face. Switches colour tracking off, which would override it.
    void Apply() const;

    RylColor m_cAmbient;
    RylColor m_cDiffuse;
    RylColor m_cSpecular{0.0f, 0.0f, 0.0f};
    RylColor m_cEmission{0.0f, 0.0f, 0.0f};
    float m_fShininess = 0.0f;
};

// Leaves on only that light, white, and shining from the viewer into the scene.
void UseOnlyHeadlight(unsigned int uiLight);
