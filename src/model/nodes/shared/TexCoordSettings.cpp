/*
 * Turns the style and clamp choices of a texture layer into flags, and works out how V moves along
 * a spine and which arc of a ring a clamped U covers. SetStyle divides a relative V tile by the
 * size scalar in place, so calling it twice would divide twice. The arc is kept in degrees and
 * ends at 360 at the latest.
 */
#include "model/nodes/shared/TexCoordSettings.h"

namespace
{
constexpr float c_fFullTurn = 360.0f;

enum EStyleChoice
{
    STYLE_U_RELATIVE = 1,
    STYLE_V_RELATIVE = 2,
    STYLE_ABSOLUTE = 3
};

enum EClampChoice
{
    CLAMP_BOTH = 0,
    CLAMP_U = 1,
    CLAMP_V = 2
};

// The offset counts quarter turns. Whole turns come to 360 degrees, not to 0.
float GetWindowStart(float fUOffset)
{
    // An offset of 0.5 starts the window at 45 degrees, and one of 5 comes to 450, which wraps to
    // 90.
    const float fStart = fUOffset * 90.0f;
    // Written as a negation so that NaN also ends up at 0, along with negative offsets.
    if (!(fStart > 0.0f))
        return 0.0f;
    const float fWrapped = std::fmod(fStart, c_fFullTurn);
    return fWrapped > 0.0f ? fWrapped : c_fFullTurn;
}
} // namespace

void STexCoordSettings::SetStyle(int nChoice, float fSizeScalar)
{
    m_bUAbsolute = nChoice == STYLE_V_RELATIVE || nChoice == STYLE_ABSOLUTE;
    m_bVAbsolute = nChoice == STYLE_U_RELATIVE || nChoice == STYLE_ABSOLUTE;
    // A size of 0 gives a tile of 0 instead of a division by zero.
    if (!m_bVAbsolute)
        m_fVTile = fSizeScalar != 0.0f ? m_fVTile / fSizeScalar : 0.0f;
}

void STexCoordSettings::SetClampStyle(int nChoice)
{
    m_bUClamp = nChoice == CLAMP_BOTH || nChoice == CLAMP_U;
    m_bVClamp = nChoice == CLAMP_BOTH || nChoice == CLAMP_V;
}

float STexCoordSettings::AdvanceV(float fV, float fShift, float fDistance) const
{
    if (!m_bVAbsolute)
        return fV + fShift * m_fVTile * c_fVTileScale;
    // An absolute V grows in proportion to the distance: a vertex at distance 10 that moves on by
    // 2 has its V multiplied by 1.2. At distance 0 there is no proportion to go by, and V stays.
    return fDistance != 0.0f ? (fShift + fDistance) / fDistance * fV : fV;
}

CClampWindow::CClampWindow(const STexCoordSettings& settings, float fRepeats)
    : m_fSpan(c_fFullTurn / fRepeats), m_fStart(GetWindowStart(settings.m_fUOffset)), m_fEnd(m_fStart + m_fSpan),
      m_fLeft(settings.m_fClampLeft), m_fRight(settings.m_fClampRight)
{
    // A window that would run past the seam slides back whole and keeps its width. One of 90
    // degrees that starts at 300 becomes 270 to 360.
    if (m_fEnd > c_fFullTurn)
    {
        m_fEnd = c_fFullTurn;
        m_fStart = c_fFullTurn - m_fSpan;
    }
}
