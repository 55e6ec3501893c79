/*
 * Gives a display system its default name and a disabled property that points back to it, and
 * stores the viewport size for later queries.
 */
#include "gl/RylDisplaySystem.h"

#include "framework/properties/RylProperty.h"
#include "gl/GlState.h"

RylDisplaySystem::RylDisplaySystem()
{
    // The qualified call runs RylBase's own version, never an override.
    RylBase::SetName("Display System Template");

    RylProperty* pThis = AddProperty(c_szThisPropertyName, RylPropertyType::DisplaySystem);
    pThis->SetDisplaySystem(this);
    pThis->SetEnabled(false);
}

unsigned int RylDisplaySystem::GetClearMask() const
{
    return GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
}

void RylDisplaySystem::SetViewportSize(int nWidth, int nHeight)
{
    m_nViewportWidth = nWidth;
    m_nViewportHeight = nHeight;
}

void RylDisplaySystem::GetViewportSize(int& nWidth, int& nHeight) const
{
    nWidth = m_nViewportWidth;
    nHeight = m_nViewportHeight;
}
