/*
 * Checks CWindState through the floats it hands to the shaders, and PerlinNoiseKernel through its
 * entries and texels. The wind tests share one path: m_params is edited, Start builds a state from
 * it, and At advances that state to a time and leaves the result in m_values. The clock is the
 * argument of At, so hours of wind pass without waiting. Changes of strength and direction are
 * requested on m_state between two calls of At and show in a later one.
 */
#include "model/wind/WindState.h"
#include "framework/xml/RylXMLInterface.h"
#include "model/wind/PerlinNoiseKernel.h"
#include "support/framework/MathMatchers.h"

#include <gtest/gtest.h>

namespace
{
// Entry i holds i and the ten entries span the strengths 0 to 1, so strength s reads as 9 * s.
constexpr WindTable c_afRamp = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

class WindState : public testing::Test
{
protected:
    void SetUp() override
    {
        m_params.Oscillation.fill(c_afRamp);
        Start();
    }

    // Replaces the state, so whatever a test set on m_state before is lost, while m_params lives
    // on. Anchor, lengths and options therefore have to be set after this call.
    void Start()
    {
        m_state = CWindState(/*uiGustSeed=*/7);
        m_state.SetParams(m_params);
        At(0.0f);
    }

    // Returns m_values itself, not a copy: the next call overwrites what the reference shows.
    const SWindShaderValues& At(float fTime, bool bWindOn = true)
    {
        m_state.Advance(bWindOn, fTime, m_values);
        return m_values;
    }

    bool AllFinite() const
    {
        for (size_t i = 0; i < SWindShaderValues::c_uiCount; ++i)
        {
            if (!std::isfinite(m_values[i]))
                return false;
        }
        return true;
    }

    SWindParams m_params;
    CWindState m_state;
    SWindShaderValues m_values;
};

TEST_F(WindState, TablesInterpolateAndHoldTheirEnds)
{
    for (const auto& [fStrength, fValue] : {std::pair{-1.0f, 0.0f}, {0, 0}, {0.5f, 4.5f}, {1, 9}, {2, 9}})
        EXPECT_FLOAT_EQ(ReadWindTable(c_afRamp, fStrength), fValue);
}

TEST_F(WindState, StrengthEasesInATimeThatGrowsWithTheChange)
{
    m_state.SetStrength(0.6f); // 2.5 s + 0.6 * 2.5 s
    EXPECT_NEAR(At(2.0f).m_fStrength, 0.3f, 1e-5f);
    // The ease ends a hair short of its goal: 0.99753 is 1 / (1 + e^-6).
    EXPECT_NEAR(At(4.0f).m_fStrength, 0.6f * 0.99753f, 1e-5f);

    m_params.Settings.StrengthResponse = 0.0f;
    m_state.SetParams(m_params);
    m_state.SetStrength(0.1f);
    EXPECT_EQ(At(4.0f).m_fStrength, 0.1f);
}

TEST_F(WindState, ReturningToThePresentValueCancelsAPendingChange)
{
    // No time passes between these calls, so strength 0 and direction X are still the present
    // values when the second pair asks for them.
    m_state.SetStrength(1.0f);
    m_state.SetDirection(c_vecUnitY);
    m_state.SetStrength(0.0f);
    m_state.SetDirection(c_vecUnitX);
    EXPECT_EQ(At(20.0f).m_fStrength, 0.0f);
    EXPECT_EQ(m_values.m_vecDirection, c_vecUnitX);
}

TEST_F(WindState, DirectionTurnsThroughTheBisectorAndCarriesTheAnchor)
{
    m_state.SetAnchor({1, 2, 3});
    m_state.m_fMaxLevel1Length = 10.0f;
    m_state.SetDirection(c_vecUnitY); // 1.25 s + 0.5 * 1.25 s
    EXPECT_TRUE(IsNear(At(1.875f / 2).m_vecDirection, Normalized({1, 1, 0}), 1e-5f));
    EXPECT_TRUE(IsNear(At(2.0f).m_vecDirection, c_vecUnitY, 0.003f));
    // The anchor moves by the length of 10 along the new direction, so y goes from 2 to 12.
    EXPECT_TRUE(IsNear(m_values.m_vecAnchor, RylVector3(1, 12, 3), 0.03f));
}

TEST_F(WindState, ValuesStandWhereTheShadersReadThem)
{
    // With a response time, strength 1 would still be on its way at 2 s.
    m_params.Settings.StrengthResponse = 0.0f;
    // Each oscillation gets a level of its own, so two that change places show up. At 2 s, level 2
    // gives 4 at float 12 and level 3 gives 6 at float 14.
    for (int i = 0; i < OSC_COUNT; ++i)
        m_params.Oscillation[i].fill(static_cast<float>(i + 1));
    m_params.Branch[0].DirectionAdherence.fill(0.5f);
    m_params.Branch[1].DirectionAdherence.fill(0.5f);
    m_params.Branch[1].Whip = c_afRamp;
    m_params.Leaf[1].TumbleTwist.fill(0.25f);
    Start();
    m_state.m_fMaxLevel1Length = 8.0f;
    m_state.m_abEffectOptions[WIND_BRANCH_2_DIRECTIONAL] = true;
    m_state.SetStrength(1.0f);
    At(2.0f);

    const std::pair<size_t, float> aExpected[] = {
        {3, 1},     {7, 2},   {9, 0.02f},  {10, 2},     {12, 4},          {14, 6},  {16, 0.3f},
        {17, 0.5f}, {19, 4},  {22, 0.75f}, {25, 9},     {26, 8},          {28, 10}, {33, 200.0f / 6},
        {34, 12},   {36, 14}, {38, 16},    {40, 0.25f}, {43, 200.0f / 9}, {44, 18}, {46, 20},
        {48, 10},   {52, 32}, {57, 0.2f},  {58, 0.1f},  {61, -0.5f}};
    for (const auto& [i, fValue] : aExpected)
        EXPECT_FLOAT_EQ(m_values[i], fValue) << "float " << i;

    // Switched off, the wind is at rest, and the time that passes does not count.
    At(100.0f, /*bWindOn=*/false);
    // The right side is a bool compared as 1 or 0: the six listed floats must be 1, the others 0.
    for (size_t i = 0; i < 50; ++i)
        EXPECT_EQ(m_values[i], i == 0 || i == 9 || i == 10 || i == 35 || i == 45 || i == 49) << "float " << i;
    EXPECT_EQ(m_values[52], 32.0f);
    // 2 s before the pause and 1 s after it make 3.
    EXPECT_FLOAT_EQ(At(101.0f).m_sGlobal.m_fTime, 3.0f);
}

TEST_F(WindState, ARequestedGustRisesToItsLevelAndDiesAway)
{
    // A gust of a negative level, which a wide variance allows, is none; one without a fall time still ends.
    for (const auto& [fLevel, fFallScalar] : {std::pair{0.5f, 1.0f}, {-0.2f, 1.0f}, {0.5f, 0.0f}})
    {
        // Equal bounds fix the level of the gust, so its peak is known.
        m_params.Gusting.StrengthMin = m_params.Gusting.StrengthMax = fLevel;
        m_params.Gusting.FallScalar = fFallScalar;
        Start();
        m_state.RequestGust();

        float fPeak = 0.0f;
        for (int i = 1; i < 2000; ++i)
            fPeak = std::max(fPeak, At(0.05f * static_cast<float>(i)).m_fStrength);
        EXPECT_NEAR(fPeak, std::max(fLevel, 0.0f), 0.005f);
        EXPECT_EQ(m_values.m_fStrength, 0.0f);
    }
}

TEST_F(WindState, GustsComeByThemselvesOnlyWithAFrequency)
{
    for (const float fFrequency : {0.0f, 1.0f})
    {
        m_params.Gusting.Frequency = fFrequency;
        Start();
        // No strength is requested here, so a strength above 0 can only come from a gust.
        float fPeak = 0.0f;
        for (int i = 1; i < 1000; ++i) // the clock jumps back once, as it does after a recording
            fPeak = std::max(fPeak, At(0.1f * static_cast<float>(i % 600)).m_fStrength);
        EXPECT_EQ(fPeak > 0.0f, fFrequency > 0.0f);
    }
}

TEST_F(WindState, StaysFiniteWhenCalmAtZeroResponseAndAfterHours)
{
    EXPECT_TRUE(AllFinite());
    for (const float fResponse : {0.0f, 5.0f})
    {
        m_params.Settings.StrengthResponse = m_params.Settings.DirectionResponse = fResponse;
        m_params.Global.Height = 0.0f;
        m_params.Gusting = {.Frequency = 1.0f, .DurationMin = 0.0f, .DurationMax = 0.0f};
        Start();
        for (int i = 1; i < 12 * 3600; ++i)
        {
            // Turning straight back is the hard case, as opposite directions add up to zero and
            // have no bisector. The strength goes 0.5, 1, 0 at 100, 200 and 300 s.
            if (i % 100 == 0)
            {
                m_state.SetDirection(-m_values.m_vecDirection);
                m_state.SetStrength(static_cast<float>(i % 300) / 200.0f);
            }
            ASSERT_LE(At(static_cast<float>(i)).m_fStrength, 1.0f);
            ASSERT_TRUE(AllFinite()) << "after " << i << " s";
        }
    }
}

TEST_F(WindState, WarmUpReachesTheEndHoweverLongTheTime)
{
    // Near 1.0e8 neighbouring floats are 8 apart, so a clock that added 0.2 s at a time would
    // stand still and never arrive.
    for (const float fDuration : {1.0f, 1.0e8f})
    {
        Start();
        m_state.SetStrength(0.5f);
        m_state.WarmUp(0.0f, fDuration, 0.2f);
        EXPECT_FLOAT_EQ(m_state.GetLastTime(), fDuration);
    }
    EXPECT_NEAR(m_state.GetEffectiveStrength(), 0.5f, 0.002f);
}

TEST_F(WindState, ExportsItsParametersAndLeavesTheCursor)
{
    m_params.Leaf[1].TumbleFlip = {0.5f, 1.2345678f};
    Start();
    m_state.m_abEffectOptions[WIND_LEAF_TWITCH_2] = true;
    RylXMLInterface xml;
    xml.NewDocument("Root");
    m_state.WriteXml(xml);
    ASSERT_TRUE(xml.GoToChild("Wind"));

    std::string strOrder;
    xml.ForEachChild([&] { strOrder += xml.GetCurrentName() + ' '; });
    EXPECT_EQ(strOrder, "EffectOptions Settings Oscillation Global Branch Leaf Frond Gusting Rolling Modeler ");
    {
        // The scope takes the cursor back to Wind, where the path to Leaf below starts. The
        // defaults are the opposite of the expected values, so a missing attribute fails.
        const auto options = CXmlScope::Enter(xml, "EffectOptions");
        EXPECT_TRUE(xml.ReadAttributeBool("LeafTwitch2", false));
        EXPECT_FALSE(xml.ReadAttributeBool("LeafTwitch1", true));
    }
    ASSERT_TRUE(xml.GoToChild("Leaf") && xml.GoToChild("Group1") && xml.GoToChild("TumbleFlip"));
    EXPECT_EQ(xml.GetCurrentText(), "0.5 1.23457 0 0 0 0 0 0 0 0 ");
    EXPECT_EQ(xml.ReadAttributeInt("Count", 0), 10);
}

TEST(PerlinNoiseKernel, IsTheSameInEveryRunAndWrapsAround)
{
    const PerlinNoiseKernel k(5);
    EXPECT_FLOAT_EQ(k.GetValue(0, 0), 2357136044.0f / 4294967296.0f);
    // Entries 0 and 4 lie on opposite edges of the table of five, so this sample blends across the
    // seam, a quarter from each corner.
    EXPECT_FLOAT_EQ(k.Sample(0.5f, -0.5f),
                    (k.GetValue(0, 0) + k.GetValue(0, 4) + k.GetValue(4, 0) + k.GetValue(4, 4)) / 4);
    EXPECT_EQ(k.Sample(7.0f, 3.0f), k.GetValue(1, 2));

    // Four bytes a texel, row after row: 4 * 8 + 1 = 33.
    const size_t uiGreenOfColumn3Row1 = 4 * (1 * 5 + 3) + 1;
    EXPECT_EQ(k.MakeTexels()[uiGreenOfColumn3Row1], static_cast<int>(255 * k.Sample(2.5f, 1.5f)));
}
} // namespace
