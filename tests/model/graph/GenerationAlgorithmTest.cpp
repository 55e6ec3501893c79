/*
 * Checks where a generator puts children on a parent: how many there are, at which positions and
 * angles, and which are marked as pruned. Make builds a generator from a mode and a list of
 * settings, and Place runs it against the shared parent node, whose length, fork, bends and frame
 * a test sets beforehand. Results are compared with hand-worked numbers or with entries of the
 * fixed random table. The latter pin the order of the draws, so one draw more or less in the
 * algorithm shifts everything after it and fails these tests.
 */
#include "support/model/ProbeNode.h"

#include <limits>

namespace
{
using Settings = std::vector<std::pair<std::string, double>>; // paths below "Generation:"
using Placements = std::vector<SChildPlacement>;

class GenerationAlgorithm : public CProbeTest
{
protected:
    // The parent gets a plain classic generator of its own, apart from the ones under test.
    GenerationAlgorithm() { m_parent.SetGenerator(Make(EGenerationMode::Classic, {})); }

    // The mode is set first and the settings follow in list order. Settings that belong to another
    // mode may be given too, and some tests rely on that.
    CGenerator* Make(EGenerationMode eMode, const Settings& vSettings)
    {
        CGenerator* pGenerator = m_model.Add("Probe", nullptr);
        SetProperty(pGenerator, "Generation:Mode", static_cast<int>(eMode));
        for (const auto& [strPath, dValue] : vSettings)
            SetProperty(pGenerator, "Generation:" + strPath, dValue);
        return pGenerator;
    }

    Placements Place(const CGenerator* pGenerator, uint32_t uiParentSeedId = 0)
    {
        Placements vPlacements;
        // GeneratePlacements returns true on failure. The check does not end the test, so an
        // expected count of zero means a successful run without children, not a refused one.
        EXPECT_FALSE(pGenerator->GeneratePlacements(uiParentSeedId, vPlacements, m_parent.m_fLength, &m_parent));
        return vPlacements;
    }

    CProbeNode m_parent;
};

// The tolerance allows expected values with three decimals, such as 0.667 for two thirds. The size
// check ends only this helper, which keeps the loop inside both lists; the calling test goes on.
void ExpectValues(const Placements& vPlacements, float SChildPlacement::*pMember, const std::vector<float>& vExpected)
{
    ASSERT_EQ(vPlacements.size(), vExpected.size());
    for (size_t i = 0; i < vExpected.size(); ++i)
        EXPECT_NEAR(vPlacements[i].*pMember, vExpected[i], 0.002f) << "child " << i;
}

constexpr auto c_pAngle = &SChildPlacement::m_fAngleStartPercent;
constexpr auto c_pPosition = &SChildPlacement::m_fRelativeStartPercent;
using enum EGenerationMode;
} // namespace

TEST_F(GenerationAlgorithm, CountsChildren)
{
    struct SCase
    {
        EGenerationMode m_eMode;
        Settings m_vSettings;
        size_t m_uiExpected;
        float m_fLength = 1.0f;
        int m_nNodeEdit = 0;
        SChildCountRange m_sFork = {};
    };
    constexpr double c_dInfinity = std::numeric_limits<double>::infinity();
    constexpr double c_dNaN = std::numeric_limits<double>::quiet_NaN();
    // The first list asks for 3 children shared between two steps, the second for 3 in each step.
    const Settings vSteps = {{"Frequency", 3}, {"Steps:Enabled", 1}, {"Steps:Number", 2}};
    const Settings vPerStep = {
        {"Frequency", 3}, {"Steps:Enabled", 1}, {"Steps:Number", 2}, {"Steps:Per step frequency", 1}};
    // Node edits add to the count before it is used: 3 + 2 = 5, 3 - 7 stops at 0, and per step (3
    // + 2) x 2 = 10. A fork of {2, 0.5} doubles what lies past the middle: 10 becomes 5 + 5 x 2 =
    // 15, and two steps of 3 become 3 + 6 = 9. Counts that are infinite, not a number or as large
    // as 1e30 give no children instead of a failure.
    const SCase aCases[] = {
        {Classic, {{"Frequency", 3.6}}, 4},
        {Classic, {{"Style", 1}, {"Frequency", 10}}, 10, 40.0f},
        {Classic, {{"Frequency", 3}}, 5, 1.0f, 2},
        {Classic, {{"Frequency", 3}}, 0, 1.0f, -7},
        {Classic, vSteps, 5, 1.0f, 2},
        {Classic, vPerStep, 10, 1.0f, 2},
        {Classic, vPerStep, 9, 1.0f, 0, {2, 0.5f}},
        {Classic, {{"Frequency", 10}}, 15, 1.0f, 0, {2, 0.5f}},
        {Classic, {{"Style", 1}, {"Frequency", 1.5}, {"Steps:Number", 2}}, 1, 20.0f}, // too few to scatter: one step
        // Relative steps round the children per step: 4 x trunc(10 / 4 + 0.5).
        {Classic, {{"Style", 1}, {"Frequency", 10}, {"Steps:Enabled", 1}, {"Steps:Number", 4}}, 12, 40.0f},
        // Past the fork the first step doubles its 2 and leaves the last step none of the 4.
        {Classic, {{"Frequency", 4}, {"Steps:Enabled", 1}, {"Steps:Number", 2}}, 4, 1.0f, 0, {2, 0.1f}},
        {Classic, {{"Frequency", c_dInfinity}}, 0},
        {Classic, {{"Style", 1}, {"Frequency", c_dNaN}, {"Steps:Enabled", 1}}, 0, 40.0f},
        {Absolute, {{"Absolute:Number", 4}}, 4, 100.0f},
        {Absolute, {{"Absolute:Number", 4}}, 6, 1.0f, 0, {2, 0.5f}},
        {Absolute, {{"Absolute:Number", 1e30}}, 0},
        {Proportional, {}, 3},
        {Proportional, {}, 10, 4.0f},
        {AbsoluteSteps, {}, 1},
        {AbsoluteSteps, {{"Absolute Steps:Steps", 3}, {"Absolute Steps:Per Step:Number", 2}}, 9, 1.0f, 1},
        {AbsoluteSteps, {{"Absolute Steps:Steps", c_dNaN}}, 0},
        {ProportionalSteps, {{"Proportional Steps:Steps", 2}}, 5, 2.0f},
    };

    // The loop sets a property on the parent node itself, so the node's edits are created first.
    m_parent.EnsureNodeEdits();
    for (const SCase& test : aCases)
    {
        // Length, fork and node edit are written for every case, so no case inherits them from the
        // one before.
        m_parent.m_fLength = test.m_fLength;
        m_parent.m_sFork = test.m_sFork;
        SetProperty(&m_parent, "Common:Number of children", test.m_nNodeEdit);
        // The case number comes from the address of the loop variable, which therefore has to stay
        // a reference into the array.
        EXPECT_EQ(Place(Make(test.m_eMode, test.m_vSettings)).size(), test.m_uiExpected) << "case " << &test - aCases;
    }
}

TEST_F(GenerationAlgorithm, SpacesAnglesAndSteps)
{
    struct SCase
    {
        EGenerationMode m_eMode;
        Settings m_vSettings;
        std::vector<float> m_vAngles;
        std::vector<float> m_vPositions = {}; // empty where they are drawn at random
        SChildCountRange m_sFork = {};
    };
    // Without steps, children divide the sweep by their count: 0.5 / 4 = 0.125 apart. Absolute and
    // proportional children are centred on the roll, so four lie at -0.375 to 0.375. Past a fork
    // the spacing still comes from the original count: six absolute children stay 0.25 apart.
    // Classic steps sit in the middle of equal parts, such as 1/6, 1/2 and 5/6, while absolute
    // steps include both ends: 0, 0.5 and 1.
    const SCase aCases[] = {
        {Classic, {{"Frequency", 4}, {"Orientation:Sweep", 0.5}}, {0, 0.125f, 0.25f, 0.375f}},
        {Classic, {{"Frequency", 3}, {"Orientation:Alignment", 2}, {"Orientation:Roll", 1}}, {0.667f, 1, 1.333f}},
        {Classic,
         {{"Frequency", 6}, {"Steps:Enabled", 1}, {"Steps:Number", 3}, {"Steps:Roll", 0.1}},
         {0, 0.5f, 0.1f, 0.6f, 0.2f, 0.7f},
         {0.167f, 0.167f, 0.5f, 0.5f, 0.833f, 0.833f}},
        {Absolute, {{"Absolute:Number", 4}}, {-0.375f, -0.125f, 0.125f, 0.375f}},
        {Proportional, {{"Proportional:Roll", 0.5}, {"Proportional:Sweep", 0.3}}, {0.4f, 0.5f, 0.6f}},
        // Shares of 5/3 each: 2, then 1 with the carry, and the last step takes what is left.
        {Classic,
         {{"Frequency", 5}, {"Steps:Enabled", 1}, {"Steps:Number", 3}},
         {0, 0.5f, 0, 0, 0.5f},
         {0.167f, 0.167f, 0.5f, 0.833f, 0.833f}},
        // Past the fork a step holds twice its children, and those at even places in the list pair up.
        {Classic,
         {{"Frequency", 4}, {"Steps:Enabled", 1}, {"Steps:Number", 2}},
         {0, 0.5f, -0.25f, 0.25f, 0.25f, 0.75f},
         {0.25f, 0.25f, 0.75f, 0.75f, 0.75f, 0.75f},
         {2, 0.5f}},
        {Absolute, {{"Absolute:Number", 4}}, {-0.625f, -0.375f, -0.125f, 0.125f, 0.375f, 0.625f}, {}, {2, 0.5f}},
        {AbsoluteSteps, {{"Absolute Steps:Per Step:Number", 2}}, {-0.25f, 0.25f}, {0, 0}},
        {AbsoluteSteps,
         {{"Absolute Steps:Steps", 3}, {"Absolute Steps:Per Step:Roll", 0.1}},
         {0, 0.1f, 0.2f},
         {0, 0.5f, 1}},
    };
    for (const SCase& test : aCases)
    {
        SCOPED_TRACE(&test - aCases);
        m_parent.m_sFork = test.m_sFork;
        // Generators are made anew for each case, while the parent stays the same except for its
        // fork.
        const Placements vPlacements = Place(Make(test.m_eMode, test.m_vSettings));
        ExpectValues(vPlacements, c_pAngle, test.m_vAngles);
        if (!test.m_vPositions.empty())
            ExpectValues(vPlacements, c_pPosition, test.m_vPositions);
    }
}

// Stored models keep their shape only while every draw keeps its place in the table.
TEST_F(GenerationAlgorithm, DrawsInAFixedOrder)
{
    // Without balancing, the angles are drawn at random too, so each child's position and angle
    // can be traced to a table entry.
    CGenerator* pGenerator = Make(Classic, {{"Frequency", 2}, {"Orientation:Balanced", 0}, {"First", 0.5}});
    SetProperty(pGenerator, "Random Seeds:Generation", 3);
    GetCurve(pGenerator, "Generation:Size scalar").SetVariance(0.5f);
    GetCurve(pGenerator, "Generation:Sink").SetVariance(1.0f);
    // The seed 3 and the parent's id 7 add up to 10, and the cursor advances before it reads, so
    // the first draw is entry 11.
    const Placements vPlacements = Place(pGenerator, /*uiParentSeedId=*/7);

    // Entries 11 to 16 go to frequency, first, last, offset, roll and sweep; each child then takes three.
    const auto& r = g_afRandomTable;
    ExpectValues(vPlacements, c_pPosition, {r[17], r[20]});
    // With First at 0.5 the children share the upper half of the parent: a relative position of
    // 0.4 becomes 0.5 + 0.4 / 2 = 0.7. The relative value itself stays as drawn.
    ExpectValues(vPlacements, &SChildPlacement::m_fAbsoluteStartPercent, {0.5f + r[17] / 2, 0.5f + r[20] / 2});
    ExpectValues(vPlacements, c_pAngle, {r[18], r[21]});
    // Size starts again at entry 11, so it has a stream of its own and does not move the placement
    // draws. A variance of 0.5 around 1 gives 0.5 + r.
    ExpectValues(vPlacements, &SChildPlacement::m_fSizeScalar, {0.5f + r[11], 0.5f + r[12]});
    // Sink reads from a distant part of the table, one entry per child. A variance of 1 around 0
    // maps an entry from 0..1 to -1..1.
    ExpectValues(vPlacements, &SChildPlacement::m_fSink, {2 * r[6832] - 1, 2 * r[6833] - 1});
}

// The spread value enters twice; stored models depend on it. Each child draws its shift before its angles.
TEST_F(GenerationAlgorithm, SpreadsAStepByTheSquareOfItsSpread)
{
    const auto& r = g_afRandomTable;
    // Frequency, First, Last, Steps:Number, Steps:Spread, then Roll, Offset and Sweep of the step take entries 1 to 8.
    CGenerator* pClassic = Make(Classic, {{"Steps:Enabled", 1}, {"Steps:Number", 1}, {"Steps:Spread", 0.5}});
    SetProperty(pClassic, "Random Seeds:Generation", 0);
    // The only step is centred at 0.5. A spread of 0.5 counts as 0.25, and half the step's width
    // halves it again, so the child stays within 0.375 to 0.625.
    ExpectValues(Place(pClassic), c_pPosition, {0.5f + 0.5f * 0.5f * (2 * r[9] - 1) * 0.5f});
    // First, Last, Steps, the spread and Per Step:Number, then Roll and Sweep (Jumble has no variance) take 1 to 7.
    CGenerator* pSteps = Make(AbsoluteSteps, {{"Absolute Steps:Per Step:Spread", 0.5}});
    SetProperty(pSteps, "Random Seeds:Generation", 0);
    const Placements vPlacements = Place(pSteps);
    ExpectValues(vPlacements, c_pPosition, {0.5f * (r[8] - 0.5f) * 0.5f});
    // This step starts at 0, so a draw below 0.5 gives a negative relative position. The absolute
    // position is held within 0 to 1; the relative one is not.
    ExpectValues(vPlacements, &SChildPlacement::m_fAbsoluteStartPercent, {std::clamp(0.25f * (r[8] - 0.5f), 0.f, 1.f)});
}

// The roll between steps has a stream of its own, which starts at the seed plus twice the parent's seed id.
TEST_F(GenerationAlgorithm, StepRollDrawsFromItsOwnStream)
{
    // The stream starts at 5 + 2 x 7 = 19 and its first draw is entry 20. A variance of 0.1 maps
    // that entry to -0.1..0.1.
    const float fRoll = -0.1f + 0.2f * g_afRandomTable[5 + 2 * 7 + 1];
    struct SCase
    {
        EGenerationMode m_eMode;
        Settings m_vSettings;
        const char* m_pszRoll;
    };
    const SCase aCases[] = {
        {Classic, {{"Frequency", 3}, {"Steps:Enabled", 1}, {"Steps:Number", 3}}, "Generation:Steps:Roll"},
        {AbsoluteSteps, {{"Absolute Steps:Steps", 3}}, "Generation:Absolute Steps:Per Step:Roll"},
    };
    for (const SCase& test : aCases)
    {
        CGenerator* pGenerator = Make(test.m_eMode, test.m_vSettings);
        SetProperty(pGenerator, "Random Seeds:Generation", 5);
        GetCurve(pGenerator, test.m_pszRoll).SetVariance(0.1f);
        // The roll is drawn once per parent and multiplied by the step's number, hence 0, one and
        // two times the same value. A draw for each step would give unrelated angles.
        ExpectValues(Place(pGenerator, /*uiParentSeedId=*/7), c_pAngle, {0, fRoll, 2 * fRoll});
    }
}

TEST_F(GenerationAlgorithm, DegradationDrawsFromTheParentsSeedPath)
{
    m_model.m_sDegradation.m_bEnabled = true;
    m_model.m_sDegradation.m_fFrequencyScalar = 0.5f;
    CGenerator* pGenerator = Make(Absolute, {{"Absolute:Number", 50}});
    SetProperty(pGenerator, "Random Seeds:Generation", 0);
    const Placements vPlacements = Place(pGenerator);
    // Thinned children stay in the list and are only marked, so the count is still 50 and each
    // index matches its draw.
    ASSERT_EQ(vPlacements.size(), 50u);
    // A lone parent's seed path is 100000, which starts the cursor at 100000 mod 9999 = 10.
    for (size_t i = 0; i < vPlacements.size(); ++i)
        EXPECT_EQ(vPlacements[i].m_bPruned, g_afRandomTable[11 + i] > 0.5f) << i;
}

TEST_F(GenerationAlgorithm, StepsPastAForkPairTheirChildren)
{
    m_parent.m_sFork = {2, 0.5f};
    const Placements vPlacements =
        Place(Make(AbsoluteSteps, {{"Absolute Steps:Steps", 2}, {"Absolute Steps:Per Step:Number", 2}}));
    // The step at 0 lies before the fork and has two children a quarter turn to either side. The
    // step at 1 lies past it and holds 2 x 2 children in two pairs, each half a turn wide: -0.625
    // with -0.125, and -0.125 with 0.375.
    ExpectValues(vPlacements, c_pAngle, {-0.25f, 0.25f, -0.625f, -0.125f, -0.125f, 0.375f});
}

TEST_F(GenerationAlgorithm, AlignmentTurnsTheChildOppositeTheVertical)
{
    const CGenerator* pGenerator = Make(Absolute, {});
    for (const float fTwist : {30.0f, -90.0f, 140.0f})
    {
        m_parent.m_matChildFrame = {c_vecUnitY, c_vecUnitZ, c_vecUnitX};
        m_parent.m_matChildFrame.RotateZ(fTwist);
        SPlacementSpot spot;
        // The angle is computed from the parent's current frame, so the placement runs again after
        // each twist. PlaceChild then applies it, and the child's second axis has to point
        // straight down whatever the twist was.
        m_parent.PlaceChild({.m_fTurn = Place(pGenerator).at(0).m_fAngleStartPercent}, spot);
        EXPECT_NEAR(spot.m_matFrame.Row(1).z, -1.0f, 1e-4f) << fTwist;
    }
}

// A level frame needs a quarter turn one way or the other, and half a turn besides.
TEST_F(GenerationAlgorithm, AlignmentOfALevelFrameIsAQuarterTurnOffHalfATurn)
{
    const CGenerator* pGenerator = Make(Absolute, {});
    const std::pair<RylVector3, float> aCases[] = {{c_vecUnitZ, 1.25f}, {-c_vecUnitZ, 1.75f}};
    for (const auto& [vecX, fExpected] : aCases)
    {
        m_parent.m_matChildFrame = {vecX, c_vecUnitY, c_vecUnitX};
        EXPECT_NEAR(Place(pGenerator).at(0).m_fAngleStartPercent, fExpected, 1e-5f);
    }
    // The second axis points up here, so the turn has to be exactly zero, which is why no
    // tolerance is given.
    m_parent.m_matChildFrame = {c_vecUnitX, c_vecUnitZ, c_vecUnitY}; // upright already
    EXPECT_EQ(Place(pGenerator).at(0).m_fAngleStartPercent, 0.0f);
}

TEST_F(GenerationAlgorithm, FavouredSplitsGatherAtTheBend)
{
    // Each pair holds a relative position and an angle. The only bend is 40 degrees at 0.7, with
    // straight points at 0.6 and 0.8.
    m_parent.m_vBends = {{0, 0}, {0.6f, 0}, {0.7f, 40}, {0.8f, 0}, {1, 0}};
    const Placements vPlacements = Place(Make(Absolute, {{"Absolute:Number", 4}, {"Absolute:Favor splits", 0.5}}));
    ASSERT_EQ(vPlacements.size(), 4u);
    EXPECT_EQ(vPlacements[0].m_fRelativeStartPercent, 0.0f);
    // The first child stays at the start; the other three have to lie between 0.6 and 0.8.
    for (size_t i = 1; i < 4; ++i)
        EXPECT_NEAR(vPlacements[i].m_fRelativeStartPercent, 0.7f, 0.1f);
}

TEST_F(GenerationAlgorithm, PruningAndDegradationMarkChildren)
{
    CGenerator* pGenerator = Make(Absolute, {{"Absolute:Number", 400}});
    // Every call places the children again, so it reflects the settings at that moment. The table
    // is fixed, which makes the counts repeatable.
    const auto CountPruned = [&] { return std::ranges::count_if(Place(pGenerator), &SChildPlacement::m_bPruned); };
    EXPECT_EQ(CountPruned(), 0);

    m_model.m_sDegradation.m_bEnabled = true;
    m_model.m_sDegradation.m_fFrequencyScalar = 0.25f;
    // A scalar of 0.25 keeps a quarter of the 400 children, so about 300 are marked. The tolerance
    // covers the scatter of the draws.
    EXPECT_NEAR(CountPruned(), 300, 40);
    CGenerator* pChild = AddProbes(pGenerator, 1);
    EXPECT_EQ(CountPruned(), 0); // by default only the last visible level is thinned
    SetProperty(pGenerator, "Generation:Degradation style", static_cast<int>(EDegradationStyle::Always));
    EXPECT_GT(CountPruned(), 0);
    // Hiding the child makes this generator the last visible level again, so the zero that follows
    // can come only from the style Never.
    pChild->SetHidden(true);
    SetProperty(pGenerator, "Generation:Degradation style", static_cast<int>(EDegradationStyle::Never));
    EXPECT_EQ(CountPruned(), 0);

    // Pruning is separate from degradation: with its curve at the minimum every child is marked,
    // although the style is still Never.
    GetCurve(pGenerator, "Generation:Pruning").SetParentPreset(ECurvePreset::Min);
    EXPECT_EQ(CountPruned(), 400);
}

TEST_F(GenerationAlgorithm, FailsWithoutRoomOrAValidDistribution)
{
    Placements vPlacements;
    // A parent without length is refused outright, and true stands for that failure.
    EXPECT_TRUE(Make(Absolute, {})->GeneratePlacements(0, vPlacements, /*fParentLength=*/0.0f, &m_parent));

    const CGenerator* pCrowded = Make(Classic, {{"Steps:Enabled", 1}, {"Steps:Number", 5000}});
    EXPECT_TRUE(pCrowded->GeneratePlacements(0, vPlacements, 1.0f, &m_parent));
    EXPECT_TRUE(m_app.Printed("Distribution of steps invalid"));
    // Both failed calls were given this list, and neither may leave placements in it.
    EXPECT_TRUE(vPlacements.empty());
}

TEST_F(GenerationAlgorithm, ClassicFollowsItsStyleWhileAnotherModeIsSelected)
{
    CGenerator* pGenerator = Make(Absolute, {{"Style", 1}, {"Frequency", 1.6}});
    // The length is far from 1, so a count that grew with it would stand out against the expected
    // 1.
    m_parent.m_fLength = 40.0f;
    SetProperty(pGenerator, "Generation:Mode", 99); // no such mode: classic stands in
    EXPECT_EQ(Place(pGenerator).size(), 1u);        // relative counts are not rounded

    // Setting a count also repairs the mode: the stored 99 becomes 0, the classic mode, which then
    // yields the requested 7.
    pGenerator->SetChildCount(7);
    EXPECT_EQ(Place(pGenerator).size(), 7u);
    EXPECT_EQ(pGenerator->FindProperty("Generation:Mode")->GetInt(), 0);
}
