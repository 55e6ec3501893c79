// What the export dialog asks.
#pragma once

#include <cstdint>

struct SImageSize
{
    static constexpr int c_nMaxSide = 16384;

    // Gives the height that belongs to the width, if the shape of the view is to be kept.
    void FitToView(double dViewAspect);

    int m_nWidth = 1;
    int m_nHeight = 1;
    bool m_bKeepAspect = true;
};

struct SScreenshotSettings
{
    // The material's and the sequence's settings outlast the program.
    void LoadPreferences();
    void StorePreferences(bool bMaterial) const;

    SImageSize m_sImageSize;
    SImageSize m_sMaterialSize;
    bool m_bAntialiasing = true;
    bool m_bAlpha = false;
    bool m_bStreak = false;
    bool m_bGround = true;
    bool m_bEditorAids = false;           // the root's disc and the grid
    uint32_t m_uiBackground = 0xFF000000; // packed, with red in the lowest byte
    bool m_bNormalMapBackground = false;  // it was last set for a view that showed normals
    float m_fTransmissionScalar = 1.0f;
    float m_fFrameRate = 30.0f;
    bool m_bIncludeWind = false;
    bool m_bToClipboard = false;
};
