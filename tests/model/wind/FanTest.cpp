/*
 * Checks how the fan turns its properties into the parameters and effect switches of the wind
 * state. Tests set a style, a property or a command and then read the wind state, the model's
 * flags or the visibility of properties. A style sets a whole group of switches, and a changed
 * switch marks the shaders as out of date, which is why several tests watch both.
 */
#include "framework/xml/RylXMLInterface.h"
#include "support/framework/MathMatchers.h"
#include "support/model/WindFixture.h"

namespace
{
using enum EWindStyle;

class Fan : public CWindTest
{
protected:
    bool IsShown(const std::string& strPath) const { return m_fan.IsPropertyShown(m_fan.FindProperty(strPath)); }

    // Writes the switches in the order of their indices, so character i is option i and a failed
    // comparison shows which one differs.
    std::string GetOptions() const
    {
        std::string strOptions;
        for (int i = 0; i < WIND_OPTION_COUNT; ++i)
            strOptions += m_state.m_abEffectOptions[i] ? '1' : '0';
        return strOptions;
    }
};

TEST_F(Fan, StartsSilentlyWithoutWind)
{
    EXPECT_EQ(m_fan.GetProperties().size(), 97u + 5u); // and the rotation
    EXPECT_EQ(GetStyle(), NoWind);
    EXPECT_FALSE(m_model.IsWindOn());
    EXPECT_FALSE(m_state.m_abEffectOptions[WIND_GLOBAL_WIND]);
    EXPECT_EQ(m_app.m_strOutput, "");
}

// The compiler joins the short strings of a row into one of 28 characters, grouped only for
// reading. The groups have to follow the order of the option indices.
TEST_F(Fan, EachStyleSwitchesItsEffectsAndRebuildsTheShadersOnce)
{
    // clang-format off
    const std::pair<EWindStyle, const char*> aCases[] = {
        //        global level 1  level 2  group 1 group 2 frond rolling
        {Palm,    "11"   "001001" "000001" "10110" "10110" "101" "0"},
        {Fastest, "11"   "000001" "000001" "00000" "00000" "001" "0"},
        {Fast,    "11"   "000001" "000001" "10000" "10000" "001" "0"},
        {Better,  "11"   "100101" "000001" "10000" "10000" "001" "0"},
        {Best,    "11"   "100101" "000001" "10110" "10110" "001" "0"},
        {NoWind,  "01"   "000101" "000001" "00000" "00000" "001" "0"}};
    // clang-format on
    for (const auto& [eStyle, pszOptions] : aCases)
    {
        SetStyle(eStyle);
        EXPECT_EQ(GetOptions(), pszOptions);
        // Reads the flag and clears it at once, so the next check sees only what the second
        // collection does. That one finds the same switches again and must not ask for another
        // rebuild, even though it is told to notify.
        EXPECT_TRUE(std::exchange(m_model.m_bShadersOutOfDate, false));
        m_fan.CollectWindEffectOptions(m_state, /*bNotify=*/true);
        EXPECT_FALSE(m_model.m_bShadersOutOfDate);
    }
}

TEST_F(Fan, AnOptionChangedUnderAHeldMouseButtonIsNotLost)
{
    // Stands for a drag in progress. The new style still has to reach the wind state while the
    // button is down.
    m_app.m_setButtons = {EMouseAction::Select};
    SetStyle(Fast);
    EXPECT_TRUE(m_state.m_abEffectOptions[WIND_GLOBAL_WIND]);
}

TEST_F(Fan, TheCustomStyleRemembersItsSwitches)
{
    SetStyle(Custom);
    Set("Branch Motion:Level 2:Style", BRANCH_WIND_DIRECTIONAL);
    // Best overwrites the switch set under Custom. Going on through Fast before returning shows
    // that the remembered value outlives more than one change of style.
    SetStyle(Best);
    EXPECT_EQ(Get("Branch Motion:Level 2:Style"), BRANCH_WIND_DISABLED);
    SetStyle(Fast);
    SetStyle(Custom);
    EXPECT_EQ(Get("Branch Motion:Level 2:Style"), BRANCH_WIND_DIRECTIONAL);
    EXPECT_EQ(Get("Frond Motion:Ripple:Style"), FROND_RIPPLE_TWO_SIDED);
}

// The two legacy styles map to their successors by number alone. A stored Custom is recognised by
// its switches instead: if they match Palm, Best, Better or Fast, that style is taken, while those
// of Fastest give NoWind.
TEST_F(Fan, StylesOfOlderVersionsAreReplacedOnReading)
{
    struct SCase
    {
        EWindStyle m_eSwitches, m_eStored, m_eExpected;
    };
    for (const SCase& s : {SCase{Fast, LegacyBetter, Better},
                           {Fast, LegacyBest, Best},
                           {Palm, Custom, Palm},
                           {Best, Custom, Best},
                           {Better, Custom, Better},
                           {Fast, Custom, Fast},
                           {Fastest, Custom, NoWind}})
    {
        SetStyle(s.m_eSwitches);
        m_app.m_strOutput.clear();
        RylXMLInterface xml;
        // The document is empty. The call only puts the fan into the state after reading, in which
        // the next style set is treated as a stored one.
        m_fan.ReadXml(xml);
        SetStyle(s.m_eStored);
        EXPECT_EQ(GetStyle(), s.m_eExpected);
        // Only a stored Custom prints the message. The output was cleared above, so it cannot come
        // from the case before.
        EXPECT_EQ(m_app.Printed("custom wind settings"), s.m_eStored == Custom);
    }
}

TEST_F(Fan, ShowsWhatTheStyleAndTheSwitchesLeaveInUse)
{
    struct SCase
    {
        EWindStyle m_eStyle;
        const char* m_pszPath;
        bool m_bShown;
    };
    for (const SCase& s : {SCase{NoWind, "Settings:Enabled", false},
                           {NoWind, "Wind Commands:Copy", true},
                           {NoWind, "Transform:Rotation:Angle", true},
                           {Fastest, "Settings:Enabled", true},
                           {Fast, "Branch Motion:Level 1:Distance", false},
                           {Better, "Branch Motion:Level 1:Distance", true},
                           {Better, "Leaf Motion:Tumble 1:Flip", false},
                           {Best, "Leaf Motion:Tumble 1:Flip", true},
                           {Best, "Leaf Motion:Tumble 2:Flip", false},
                           {Best, "Frond Motion:Ripple:Tile", false},
                           {Palm, "Frond Motion:Ripple:Tile", true},
                           {Palm, "Branch Motion:Level 2:Distance", false},
                           {Custom, "Branch Motion:Level 2:Distance", true},
                           {Custom, "Rolling:Enabled", false}})
    {
        SetStyle(s.m_eStyle);
        // A change of style can leave the shaders out of date, so they are built before the
        // visibility is read.
        BuildShaders();
        EXPECT_EQ(IsShown(s.m_pszPath), s.m_bShown) << s.m_pszPath << " in style " << static_cast<int>(s.m_eStyle);
    }

    // Still in the Custom style of the last case. The group counts from 0 while the names count
    // from 1, so value 1 shows Ripple 2 and hides Ripple 1.
    Set("Leaf Motion:Group", 1);
    EXPECT_FALSE(IsShown("Leaf Motion:Ripple 1:Distance"));
    EXPECT_TRUE(IsShown("Leaf Motion:Ripple 2:Distance"));
    m_fan.ToggleWindMenuOption();
    EXPECT_FALSE(IsShown("Gusting:Strength"));
}

// Disabled shaders grey the properties but do not hide them, so shown and enabled are checked
// separately. Once shaders are allowed, the same toggle switches the wind on and marks its anchor
// for an update.
TEST_F(Fan, WithoutShadersTheWindStaysOffAndItsPropertiesAreGreyed)
{
    m_model.m_bShadersDisabled = true;
    m_fan.ToggleEnabled();
    EXPECT_FALSE(m_fan.IsEnabled());
    EXPECT_TRUE(IsShown("Presets:Style"));
    EXPECT_FALSE(m_fan.FindProperty("Presets:Style")->IsEnabled());

    m_model.m_bShadersDisabled = false;
    m_fan.ToggleEnabled();
    EXPECT_TRUE(m_model.IsWindOn());
    EXPECT_TRUE(m_model.m_bWindAnchorDirty);
}

TEST_F(Fan, ConditionsSetTheGustsAndSwitchTheWindOn)
{
    m_fan.ApplyWindConditions(EWindConditions::CalmWithGusts);
    EXPECT_TRUE(m_fan.IsEnabled());
    EXPECT_FLOAT_EQ(m_state.GetParams().Gusting.Frequency, 0.35f);

    // Applying conditions switches the wind on and does not toggle it, so a second call leaves it
    // on. Calm ends the gusts through a frequency of 0, while their maximum strength still has a
    // value.
    m_fan.ApplyWindConditions(EWindConditions::Calm);
    EXPECT_TRUE(m_fan.IsEnabled());
    EXPECT_FLOAT_EQ(Get("Settings:Strength"), 0.15f);
    EXPECT_EQ(m_state.GetParams().Gusting.Frequency, 0.0f);
    EXPECT_FLOAT_EQ(m_state.GetParams().Gusting.StrengthMax, 0.55f);
}

TEST_F(Fan, HandsOverScaledTablesItsDirectionAndTheHeightOfTheTree)
{
    // The preset holds the curve at its maximum, so any entry of the table shows the full value.
    // With the distance scalar of 2, the 45 degrees set below become 90, which is half pi in
    // radians.
    GetCurve(&m_fan, "Leaf Motion:Tumble 2:Flip").SetProfilePreset(ECurvePreset::Max);
    Set("Leaf Motion:Tumble 2:Flip", 45);
    Set("Settings:Scalars:Distance", 2);
    Set("Transform:Rotation:Angle", 90);

    // A reference, so the checks after the tree is computed see the new height without asking
    // again.
    const SWindParams& params = m_state.GetParams();
    EXPECT_NEAR(params.Global.Distance[0], 0.0f, 1e-4f);
    EXPECT_NEAR(params.Global.Distance[3], 1.0f, 0.02f);
    EXPECT_FLOAT_EQ(params.Leaf[1].TumbleFlip[5], c_fHalfPi);
    EXPECT_FLOAT_EQ(params.Branch[0].Twitch, 1.5f);
    EXPECT_NEAR(params.Oscillation[OSC_LEAF_TUMBLE_2][9], 10.0f, 0.05f);
    EXPECT_TRUE(IsNear(m_state.GetTargetDirection(), c_vecUnitY, 1e-6f));

    // Until now the model had no branches. Computing them has to hand the top of the tree's
    // extents to the wind as its height.
    m_model.Add("Stick", m_pTree, 1);
    m_model.ComputeAndCull();
    EXPECT_GT(params.Global.Height, 0.0f);
    EXPECT_EQ(params.Global.Height, m_model.GetExtents().m_vecMax.z);
}

TEST_F(Fan, ScalesWithTheSceneAndResetsToItsDefaults)
{
    SetStyle(Best);
    // Lengths follow the factor and angles do not: the distance goes from 4 to 8, while the flip
    // stays at 5 degrees.
    m_model.ScaleScene(2.0f, "scale");
    // The third undo record belongs to the fan, so undoing the scaling covers the wind too. With
    // fewer records, at throws and the test fails.
    EXPECT_EQ(m_app.m_vUndoRecords.at(2).m_pObject, &m_fan);
    EXPECT_EQ(Get("Branch Motion:Level 2:Distance"), 8.0f);
    EXPECT_EQ(Get("Leaf Motion:Tumble 1:Flip"), 5.0f);
    // A factor of zero must not spoil the values: the density still reads 0.5 after it.
    m_fan.Scale(0.0f);
    EXPECT_EQ(Get("Rolling:Noise:Density"), 0.5f);

    Press("Wind Commands:Reset to defaults");
    // Back at the default of 4, so the reset also undoes the scaling. The style and its switches
    // return to those of a new fan.
    EXPECT_EQ(Get("Branch Motion:Level 2:Distance"), 4.0f);
    EXPECT_EQ(GetStyle(), NoWind);
    EXPECT_FALSE(m_state.m_abEffectOptions[WIND_GLOBAL_WIND]);
}
} // namespace
