// The choices that both the tree window's menus and the main window's offer.
#pragma once

#include "framework/app/RylSysApp.h"
#include "model/DrawFlags.h"

#include <cstdint>

// A row without a text is a separator.
template <typename TValue>
struct SMenuChoice
{
    // Stays null in a row written as {}, so code that walks a table with such rows must test it
    // before using the text or the value.
    const char* m_pszText = nullptr;
    TValue m_value{};
};

// The rows stand in menu order and each carries its own value, so they can be moved or regrouped
// without regard to the order of ERenderMode. The key after the tab is display text: changing it
// here does not change which key works.
inline constexpr SMenuChoice<ERenderMode> c_aRenderModes[] = {
    {"Realistic\tCtrl+1", ERenderMode::Realistic},
    {"Realistic (no shadows)\tCtrl+2", ERenderMode::RealisticNoShadows},
    {"Unlit\tCtrl+3", ERenderMode::Unlit},
    {"Untextured\tCtrl+4", ERenderMode::Untextured},
    {},
    {"Wireframe\tCtrl+5", ERenderMode::Wireframe},
    {"Ambient occlusion/dimming\tCtrl+6", ERenderMode::AmbientOcclusion},
    {"Normal map\tCtrl+7", ERenderMode::NormalMap},
    {"Geometry normal map\tCtrl+8", ERenderMode::GeometryNormalMap},
    {"Overdraw visualization\tCtrl+9", ERenderMode::Overdraw},
    {},
    {"Lightmap density\tCtrl+0", ERenderMode::LightmapDensity}};

// The values are bit masks and may hold several bits. "Leaves" covers both cards and meshes, so
// code that shows or toggles this entry has to deal with two flags at once, one of which may be
// set without the other.
inline constexpr SMenuChoice<uint32_t> c_aGeometryFlags[] = {{"Leaves\t1", DRAW_LEAF_CARDS | DRAW_LEAF_MESHES},
                                                             {"Fronds\t2", DRAW_FRONDS},
                                                             {"Branches\t3", DRAW_BRANCHES},
                                                             {"Zones\t4", DRAW_ZONES},
                                                             {"Proxies\t5", DRAW_PROXIES}};

// These rows name no key, unlike the geometry flags above.
inline constexpr SMenuChoice<uint32_t> c_aExtraFlags[] = {{"Bones", DRAW_BONES},
                                                          {"Frame", DRAW_FRAME},
                                                          {"Hints", DRAW_HINTS},
                                                          {"Normals", DRAW_NORMALS},
                                                          {"Cages", DRAW_CAGES}};

inline constexpr SMenuChoice<EFanVisibility> c_aFanVisibilities[] = {{"Always", EFanVisibility::Always},
                                                                     {"When wind is on", EFanVisibility::WhenWindIsOn},
                                                                     {"Never", EFanVisibility::Never}};
