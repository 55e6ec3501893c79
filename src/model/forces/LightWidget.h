// The small lamp in the top right corner of a view, which shows the light's direction, colours and strength.
#pragma once

#include "gl/DisplayList.h"
#include "gl/RylTexture.h"

class RylLight;
struct SCameraView;

// Needs a current OpenGL context from its construction to its destruction.
class CLightWidget
{
public:
    CLightWidget();

    void DrawDirectionWidget(const RylLight& light, const SCameraView& view) const;

private:
    void DrawLamp(const RylLight& light) const;

    RylTexture m_cTexture;
    CDisplayList m_cHousing;
    CDisplayList m_cDiffusePart;
    CDisplayList m_cAmbientPart;
    CDisplayList m_cSpecularPart;
};
