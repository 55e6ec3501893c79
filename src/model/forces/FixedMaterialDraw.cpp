/*
 * Sets up fixed-function lighting: one routine hands a material to GL, the other leaves a single
 * headlight on. The switches, material and light stay set afterwards, so a caller that needs the
 * old ones must save them.
 */
#include "model/forces/FixedMaterial.h"

#include "gl/GlLights.h"
#include "gl/GlState.h"

void SFixedMaterial::Apply() const
{
    glDisable(GL_COLOR_MATERIAL);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, m_cAmbient.Data());
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, m_cDiffuse.Data());
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, m_cSpecular.Data());
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, m_cEmission.Data());
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, m_fShininess);
}

void UseOnlyHeadlight(unsigned int uiLight)
{
    DisableAllGLLights();
    glEnable(GL_LIGHTING);
    glEnable(GL_NORMALIZE);
    glEnable(uiLight);
    for (const GLenum eColor : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR})
        glLightfv(uiLight, eColor, RylColor().Data());

    // GL transforms a light's position by the model-view matrix of the moment; the identity keeps
    // it in eye space. The last component, 0, makes it a direction.
    const CGlMatrixGuard matrix;
    glLoadIdentity();
    constexpr float c_afTowardsViewer[] = {0.0f, 0.0f, 1.0f, 0.0f};
    glLightfv(uiLight, GL_POSITION, c_afTowardsViewer);
    glLightf(uiLight, GL_SPOT_CUTOFF, 180.0f);
}
