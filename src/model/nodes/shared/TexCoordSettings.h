// How one texture layer, the base or the detail, is laid on a branch. U runs around it and V along it.
#pragma once

#include "framework/math/MathUtilities.h"

// A relative V tile of 1 repeats the texture this often per unit of length.
inline constexpr float c_fVTileScale = 0.075f;

struct STexCoordSettings
{
    // From the choices "Relative", "U relative", "V relative" and "Absolute". Call it once the V tile is set.
    void SetStyle(int nChoice, float fSizeScalar);
    // From the choices "Both", "U", "V" and "Neither".
    void SetClampStyle(int nChoice);

    // V as the clamp maps it, and the same mapping carried on beyond the clamp's ends.
    float ClampV(float fV) const { return m_bVClamp ? Lerp(m_fClampBottom, m_fClampTop, Clamp01(fV)) : fV; }
    float MapV(float fV) const { return m_bVClamp ? Lerp(m_fClampBottom, m_fClampTop, fV) : fV; }
    // V at a vertex that has moved further along a spine, from the given distance.
    float AdvanceV(float fV, float fShift, float fDistance) const;

    float m_fUTile = 0.0f;
    bool m_bUAbsolute = false;
    float m_fUOffset = 0.0f;
    bool m_bUClamp = false;
    float m_fClampLeft = 0.0f;
    float m_fClampRight = 1.0f;

    float m_fVTile = 0.0f;
    bool m_bVAbsolute = false;
    float m_fVOffset = 0.0f; // the property, negated
    bool m_bVClamp = false;
    float m_fClampBottom = 0.0f;
    float m_fClampTop = 1.0f;

    float m_fTwist = 0.0f;
};

// The arc of a ring that a texture with clamped U covers.
class CClampWindow
{
public:
    // The number of repeats, which sets the arc's width, is not 0.
    CClampWindow(const STexCoordSettings& settings, float fRepeats);

    // U at an angle around the ring in degrees: held at the arc's ends, or carried on beyond them.
    float ClampU(float fAngle) const { return MapU(Clamp(fAngle, m_fStart, m_fEnd)); }
    float MapU(float fAngle) const { return (fAngle - m_fStart) / m_fSpan * (m_fRight - m_fLeft) + m_fLeft; }

private:
    float m_fSpan;
    float m_fStart;
    float m_fEnd;
    float m_fLeft;
    float m_fRight;
};
