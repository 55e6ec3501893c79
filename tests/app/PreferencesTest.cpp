/*
 * Checks how the renderer's name decides the default sample counts, and that a default is kept
 * apart from a choice the user saved. The fixture tests pass values through QSettings:
 * UseDefaultsFor sets the defaults, Load combines them with what is stored, and Save writes back.
 * The defaults are static state, so UseDefaultsFor has to run before the Load it is meant to
 * affect.
 */
#include "app/Preferences.h"

#include <QSettings>
#include <gtest/gtest.h>

namespace
{
class PreferencesTest : public testing::Test
{
protected:
    PreferencesTest() { QSettings().clear(); }
    ~PreferencesTest() override
    {
        QSettings().clear();
        // The defaults outlive the fixture object, so a renderer named in one test would otherwise
        // carry into the next.
        SPreferences::UseDefaultsFor("");
    }
};
} // namespace

TEST(RendererKinds, OnlyRenderersThatDrawInSoftwareAreTakenForThem)
{
    // The AMD name contains "LLVM 15.0.6" just as llvmpipe's does, so that text alone cannot mark
    // a software renderer.
    const std::pair<const char*, bool> c_aCases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa DRI Software Rasterizer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"", false},
    };
    for (const auto& [pszName, bSoftware] : c_aCases)
        EXPECT_EQ(SPreferences::DrawsInSoftware(pszName), bSoftware) << pszName;
}

TEST_F(PreferencesTest, ASoftwareRendererStartsWithoutMultisamplingUnlessTheUserChoseIt)
{
    SPreferences::UseDefaultsFor("llvmpipe (LLVM 15.0.6, 256 bits)");
    SPreferences prefs = SPreferences::Load();
    EXPECT_EQ(prefs.GetMultisampleCount(), 0);
    EXPECT_EQ(prefs.GetShadowSampleCount(), 1);

    // What the machine chose is not stored as the user's choice: on a graphics card the same settings multisample.
    prefs.m_nAutosaveMinutes = 7;
    prefs.Save();
    SPreferences::UseDefaultsFor("NVIDIA GeForce RTX 3060/PCIe/SSE2");
    EXPECT_EQ(SPreferences::Load().GetMultisampleCount(), 4);
    EXPECT_EQ(SPreferences::Load().GetShadowSampleCount(), 9);
    EXPECT_EQ(SPreferences::Load().m_nAutosaveMinutes, 7);

    // A choice stays, and is stored once made even where it is what the machine would choose.
    SPreferences::UseDefaultsFor("llvmpipe (LLVM 15.0.6, 256 bits)");
    SPreferences chosen = SPreferences::Load();
    // The fields hold levels, not counts: level 2 reads back as 4 samples here and as 9 for
    // shadows.
    chosen.m_nMultisampling = 2;
    chosen.m_nShadowSamples = 2;
    chosen.Save();
    EXPECT_EQ(SPreferences::Load().GetMultisampleCount(), 4);
    EXPECT_EQ(SPreferences::Load().GetShadowSampleCount(), 9);
    SPreferences::UseDefaultsFor("NVIDIA GeForce RTX 3060/PCIe/SSE2");
    // Level 2 gives the same 4 and 9 as this card's defaults; a Save that removed values equal to
    // the default would bring back 0 under llvmpipe.
    chosen.Save();
    SPreferences::UseDefaultsFor("llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_EQ(SPreferences::Load().GetMultisampleCount(), 4);
}
