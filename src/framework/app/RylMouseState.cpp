/*
 * Keeps which buttons were held at an event, and one program-wide choice of reversed navigation
 * directions.
 */
#include "framework/app/RylMouseState.h"

namespace
{
SReverseNavigation g_sReverseNavigation;
}

void RylMouseState::SetButtonDown(EMouseButton eButton, bool bDown)
{
    // None is 4, past the end of the three-element array, so it must never index it.
    if (eButton != EMouseButton::None)
        m_abDown[static_cast<int>(eButton)] = bDown;
}

bool RylMouseState::WasButtonDown(EMouseButton eButton) const
{
    return eButton != EMouseButton::None && m_abDown[static_cast<int>(eButton)];
}

void SetReverseNavigation(bool bPanning, bool bRotating, bool bZooming)
{
    g_sReverseNavigation = {bPanning, bRotating, bZooming};
}

SReverseNavigation GetReverseNavigation()
{
    return g_sReverseNavigation;
}
