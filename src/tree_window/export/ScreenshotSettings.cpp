/*
 * Keeps part of the export dialog's answers between runs, under fixed QSettings keys, and derives
 * an image height from the view's shape. Loading offers each member's current value as the
 * default, so a key that was never stored changes nothing.
 */
#include "tree_window/export/ScreenshotSettings.h"

#include <QSettings>

#include <algorithm>
#include <cmath>

namespace
{
constexpr const char* c_pszMaterialWidth = "preferences/export_material_width";
constexpr const char* c_pszMaterialHeight = "preferences/export_material_height";
constexpr const char* c_pszMaterialAspect = "preferences/export_material_aspect_ratio";
constexpr const char* c_pszTransmissionScalar = "preferences/export_material_transmission_scalar";
constexpr const char* c_pszFrameRate = "preferences/export_sequence_frame_rate";
constexpr const char* c_pszWind = "preferences/export_sequence_wind";
} // namespace

void SImageSize::FitToView(double dViewAspect)
{
    // The aspect is width over height: 1920 at 1.5 gives 1280. The clamp comes before the
    // conversion, so a very flat aspect cannot overflow the int.
    if (m_bKeepAspect)
        m_nHeight = int(std::clamp(std::round(m_nWidth / dViewAspect), 1.0, double(c_nMaxSide)));
}

void SScreenshotSettings::LoadPreferences()
{
    const QSettings store;
    const auto Load = [&]<typename T>(const char* pszKey, T& value) {
        value = store.value(pszKey, value).template value<T>();
    };
    Load(c_pszMaterialWidth, m_sMaterialSize.m_nWidth);
    Load(c_pszMaterialHeight, m_sMaterialSize.m_nHeight);
    Load(c_pszMaterialAspect, m_sMaterialSize.m_bKeepAspect);
    Load(c_pszTransmissionScalar, m_fTransmissionScalar);
    Load(c_pszFrameRate, m_fFrameRate);
    Load(c_pszWind, m_bIncludeWind);
}

void SScreenshotSettings::StorePreferences(bool bMaterial) const
{
    QSettings store;
    // Without bMaterial, the material size and transmission scalar stored earlier stay as they
    // are.
    if (bMaterial)
    {
        store.setValue(c_pszMaterialWidth, m_sMaterialSize.m_nWidth);
        store.setValue(c_pszMaterialHeight, m_sMaterialSize.m_nHeight);
        store.setValue(c_pszMaterialAspect, m_sMaterialSize.m_bKeepAspect);
        store.setValue(c_pszTransmissionScalar, double(m_fTransmissionScalar));
    }
    store.setValue(c_pszFrameRate, double(m_fFrameRate));
    store.setValue(c_pszWind, m_bIncludeWind);
}
