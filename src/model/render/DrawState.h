// OpenGL settings that the model's passes have in common. The caller guards what they change.
#pragma once

#include "gl/GlState.h"

// Where something softens the edge of a leaf, the test removes only what cannot be seen; else it draws the edge.
constexpr float c_fSoftAlphaThreshold = 0.1f;
constexpr float c_fHardAlphaThreshold = 0.4f;

inline void SetAlphaToCoverage(bool bOn)
{
    if (GLEW_ARB_multisample)
        SetGlEnabled(GL_SAMPLE_ALPHA_TO_COVERAGE, bOn);
}

inline void DisableMultisampling()
{
    SetAlphaToCoverage(false);
    if (GLEW_ARB_multisample)
        glDisable(GL_MULTISAMPLE);
}

inline void SetAlphaBlending(bool bOn)
{
    SetGlEnabled(GL_BLEND, bOn);
    if (bOn)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// No lighting, texture or alpha test.
inline void SetPlainColorState(bool bBlend)
{
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_ALPHA_TEST);
    SetAlphaToCoverage(false);
    SetAlphaBlending(bBlend);
}

// The icons in a corner of the view: multisampled and blended, front faces filled, no alpha test.
inline void SetIconState()
{
    glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    glDisable(GL_ALPHA_TEST);
    for (const GLenum eCapability : {GL_MULTISAMPLE, GL_BLEND, GL_CULL_FACE})
        glEnable(eCapability);
    glCullFace(GL_BACK);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

inline void SetPolygonOffset(float fFactor, float fUnits)
{
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(fFactor, fUnits);
}
