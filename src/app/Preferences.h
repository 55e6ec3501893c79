// The user's preferences, kept in the settings store under "preferences/" and the member's name.
#pragma once

#include <QString>

#include <string_view>

class QWidget;

struct SPreferences
{
    // Values that are missing or make no sense keep their defaults.
    static SPreferences Load();
    // Stores the values that the user chose: those that differ from the defaults, or that were stored before.
    void Save() const;
    // The defaults follow the renderer that the views get, by its name (GL_RENDERER). One that draws in software
    // shades every sample of every leaf card under multisampling, and each shadow tap is a read for each of them: there
    // the views start without multisampling, where alpha testing stands in for it, and with one shadow tap.
    static void UseDefaultsFor(std::string_view strRenderer);
    static bool DrawsInSoftware(std::string_view strRenderer);
    // Runs the preferences dialog. False, with nothing changed, when it is cancelled.
    bool Edit(QWidget* pwParent);

    int GetShadowSampleCount() const;
    int GetMultisampleCount() const;

    bool operator==(const SPreferences&) const = default;

    bool m_bEnableAutosave = true;
    int m_nAutosaveMinutes = 5;
    bool m_bMultithreading = true;
    bool m_bWarnAboutNodeEditLosses = true;
    bool m_bAoOnSave = false;
    bool m_bBypassAoDialog = false;
    QString m_strCompiler;

    int m_nMultisampling = 2; // an index, as are all choices from a list
    int m_nShadowSamples = 2;
    bool m_bGradientBackground = true;
    bool m_bHighlightSelectedGeneratorsNodes = true;
    int m_nFanVisibility = 0;
    float m_fSizeIndicator = 6.0f;

    int m_eControlScheme = 0;
    bool m_bReversePanning = false;
    bool m_bReverseRotating = false;
    bool m_bReverseZooming = false;

    bool m_bUseGroupStacking = true;
    int m_iGroupClick = 0;
    bool m_bSmoothScrolling = true;
    bool m_bUseSliders = true;
};
