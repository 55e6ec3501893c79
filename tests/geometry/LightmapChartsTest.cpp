/*
 * Tests how skins register their unwrapped texture coordinates as charts, how the charts are laid
 * out in an atlas, and how coordinates are then moved to their place. The layout tests skip the
 * skins and fill a chart table with seeded random sizes, so that equal arguments give equal
 * requests. Placed offsets and sizes are fractions of the atlas, which the checks scale back to
 * texels. The test application records printed text and progress calls and can cancel a layout,
 * and those records must be cleared before a run that is to be counted alone.
 */
#include "geometry/LightmapCharts.h"

#include "framework/math/SmallRandom.h"
#include "support/framework/TestApp.h"
#include "support/geometry/TestSkins.h"

namespace
{
using LightmapCharts = CAppTest;

CSkin UnwrappedSquare(const RylVector2& vecFrom, const RylVector2& vecSize)
{
    CSkin skin = MakeSquareSkin();
    skin.SaveTexCoords();
    // Scales before shifting, so vecFrom is where the square's zero corner lands and vecSize is
    // its extent whatever the shift.
    for (SSkinVertexExtra& extra : skin.Extras())
        extra.m_vecUnwrappedUv = vecFrom + ComponentProduct(extra.m_vecUnwrappedUv, vecSize);
    return skin;
}

CLightmapChartTable RandomCharts(std::uint32_t uiCount, float fSmallest, float fLargest)
{
    // Seeding with the count makes the sizes repeatable, but another count changes all the sizes
    // and not just the number of charts.
    CSmallRandom random(uiCount);
    CLightmapChartTable table;
    for (std::uint32_t i = 0; i < uiCount; ++i)
        table[{nullptr, 0, i}].m_vecTexelSize = {random.NextRange(fSmallest, fLargest),
                                                 random.NextRange(fSmallest, fLargest)};
    return table;
}

// Paints every chart into the atlas.
testing::AssertionResult AreDisjointAndInside(const CLightmapChartTable& table, const RylVector2& vecAtlas)
{
    const auto nWidth = static_cast<long>(vecAtlas.x);
    std::vector<bool> vTaken(nWidth * static_cast<long>(vecAtlas.y));
    for (const auto& [key, chart] : table)
    {
        const RylVector2 vecFrom = ComponentProduct(chart.m_vecPlacedOffset, vecAtlas);
        const RylVector2 vecTo = ComponentProduct(chart.m_vecPlacedOffset + chart.m_vecPlacedSize, vecAtlas);
        // Written as a negated list of what must hold, so that a NaN in a placement fails every
        // comparison and is reported as well.
        if (!(vecFrom.x >= 0 && vecFrom.y >= 0 && vecTo.x > vecFrom.x && vecTo.y > vecFrom.y && vecTo.x <= vecAtlas.x &&
              vecTo.y <= vecAtlas.y))
            return testing::AssertionFailure() << "chart " << key.m_uiIndex << " is empty or outside";
        // Both ends are included, so a texel that a chart covers just partly is taken whole. A
        // chart from 0.1 to 55.9 takes texels 0 to 55, and a neighbour must begin at 56 or later.
        for (auto y = static_cast<long>(vecFrom.y); y <= static_cast<long>(vecTo.y); ++y)
        {
            for (auto x = static_cast<long>(vecFrom.x); x <= static_cast<long>(vecTo.x); ++x)
            {
                if (vTaken[y * nWidth + x])
                    return testing::AssertionFailure() << "chart " << key.m_uiIndex << " overlaps another";
                vTaken[y * nWidth + x] = true;
            }
        }
    }
    return testing::AssertionSuccess();
}
} // namespace

TEST_F(LightmapCharts, ModeDecidesWhichSkinsShareAChart)
{
    // The squares lie far apart, at 5 to 6 and -2 to 0 in the first coordinate, so that only their
    // extents can explain the result. The third skin is empty and must add no chart.
    CSkin aSkins[] = {UnwrappedSquare({5, 5}, {1, 3}), UnwrappedSquare({-2, 0}, {2, 1}), CSkin()};
    aSkins[1].AppendBackFaces();
    const auto Register = [&](EChartMode eMode) {
        CLightmapChartTable table;
        // Registers the second skin first, to show below that the table keeps the order of
        // registration and does not sort by address.
        for (const int i : {1, 0, 2})
            RegisterSkinUvRegion(eMode, table, &aSkins[i], aSkins[i], 0, 7, 1.0f);
        return table;
    };
    EXPECT_TRUE(Register(EChartMode::Off).empty());

    const CLightmapChartTable separate = Register(EChartMode::PerObject);
    ASSERT_EQ(separate.size(), 2u);
    EXPECT_EQ(separate.begin()->first.m_pObject, &aSkins[1]);

    const CLightmapChartTable shared = Register(EChartMode::Shared);
    ASSERT_EQ(shared.size(), 1u);
    // The shared chart takes the larger extent on each axis: 1 by 3 and 2 by 1 give 2 by 3, a size
    // that neither skin has.
    EXPECT_EQ(shared.begin()->second.m_vecMax, RylVector2(2, 3));
    EXPECT_EQ(shared.begin()->second.m_fArea, 2.0f);
}

TEST_F(LightmapCharts, PlacesCoordinatesInTheirChart)
{
    const auto FarCorner = [](const RylVector2& vecSize, const std::function<float(float)>& curve) {
        CSkin skin = UnwrappedSquare({0.5f, 0.25f}, vecSize);
        CLightmapChartTable table;
        RegisterSkinUvRegion(EChartMode::PerObject, table, &skin, skin, 1, 2, 1.0f);
        // The placement is set by hand in place of a layout, with fractions that floats hold
        // exactly, so the results can be compared for equality.
        table.begin()->second.m_vecPlacedOffset = {0.125f, 0.25f};
        table.begin()->second.m_vecPlacedSize = {0.25f, 0.5f};
        PlaceSkinUvsInRegion(EChartMode::PerObject, table, &skin, skin, 1, 2, curve);
        return skin.Extras()[2].m_vecUnwrappedUv;
    };
    // Without a curve the far corner lands on offset plus size: 0.125 + 0.25 and 0.25 + 0.5. With
    // the curve the first coordinate stays and the second goes half as far, 0.25 + 0.5 * 0.5 =
    // 0.5. A square without extent collapses onto the offset, with no division by its zero size.
    EXPECT_EQ(FarCorner({1, 0.5f}, {}), RylVector2(0.375f, 0.75f));
    EXPECT_EQ(FarCorner({1, 0.5f}, [](float x) { return x + 0.5f; }), RylVector2(0.375f, 0.5f));
    EXPECT_EQ(FarCorner({0, 0}, {}), RylVector2(0.125f, 0.25f));
}

TEST_F(LightmapCharts, GrowsASingleChartAsFarAsTheSearchResolves)
{
    CLightmapChartTable table = RandomCharts(1, 10, 10);
    RylVector2 vecAtlas(64, 64);
    ASSERT_TRUE(LayoutLightmapCharts(table, vecAtlas));
    const SLightmapChart& chart = table.begin()->second;
    // The layout enlarges a request of 10 to 57 texels to use the free space. The placed part is
    // smaller than the granted size: it begins at texel 0.1 and is 57 - 1.2 = 55.8 long, so it
    // ends at 55.9.
    EXPECT_EQ(chart.m_vecTexelSize, RylVector2(57, 57));
    EXPECT_FLOAT_EQ(chart.m_vecPlacedOffset.x, 0.1f / 64);
    EXPECT_FLOAT_EQ(chart.m_vecPlacedSize.y, (57 - 1.2f) / 64);
    EXPECT_EQ(m_app.m_strOutput, "");
}

TEST_F(LightmapCharts, ChartsNeverOverlapOrLeaveTheAtlas)
{
    const struct
    {
        std::uint32_t m_uiCount;
        float m_fSmallest, m_fLargest;
        RylVector2 m_vecRequested, m_vecSettled;
    } aCases[] = {
        {300, 0.5f, 20, {256, 256}, {256, 256}}, {100, 2, 9, {16, 16}, {32, 32}},     {100, 2, 9, {32, 4}, {256, 32}},
        {9, 0, 1, {64, 64}, {64, 64}},           {5, 2, 9, {0, 0}, {8, 8}},           {5, NAN, NAN, {16, 16}, {16, 16}},
        {5, -9, 1e30f, {16, 16}, {16, 16}},      {3000, 1, 3, {512, 512}, {512, 512}}};
    for (const auto& test : aCases)
    {
        SCOPED_TRACE(&test - aCases);
        // Clears what the case before printed, since the message about the size is expected just
        // when this atlas changed.
        m_app.m_strOutput.clear();
        CLightmapChartTable table = RandomCharts(test.m_uiCount, test.m_fSmallest, test.m_fLargest);
        RylVector2 vecAtlas = test.m_vecRequested;
        ASSERT_TRUE(LayoutLightmapCharts(table, vecAtlas));
        EXPECT_EQ(vecAtlas, test.m_vecSettled);
        EXPECT_EQ(m_app.Printed("Lightmap size had to be increased"), vecAtlas != test.m_vecRequested);
        EXPECT_TRUE(AreDisjointAndInside(table, vecAtlas));
    }
}

TEST_F(LightmapCharts, ACancelAtAnyPointFailsTheLayout)
{
    const auto Layout = [&] {
        m_app.m_mapCalls.clear();
        CLightmapChartTable table = RandomCharts(20, 2, 9);
        RylVector2 vecAtlas(64, 64);
        return LayoutLightmapCharts(table, vecAtlas);
    };
    ASSERT_TRUE(Layout());
    // An uncancelled run counts the progress calls of one layout, and the loop then cancels after
    // 0, 1 and so on up to one call short of that count. Each of these must fail, even the cancel
    // at the last call.
    const int nUpdates = m_app.m_mapCalls["UpdateProgress"];
    ASSERT_GT(nUpdates, 3);
    for (m_app.m_nUpdatesBeforeCancel = 0; m_app.m_nUpdatesBeforeCancel < nUpdates; ++m_app.m_nUpdatesBeforeCancel)
        EXPECT_FALSE(Layout());
}

// A layout asked the same again takes its places from the memo without packing, which shows in the progress report;
// any other request packs anew, and both give what a layout without a memo gives.
TEST_F(LightmapCharts, AMemoGivesTheSameLayoutOnlyForTheSameRequests)
{
    // Flattens the base, requested and placed sizes and the offsets into one list, so that two
    // tables compare exactly in a single expectation.
    const auto Granted = [](const CLightmapChartTable& table) {
        std::vector<RylVector2> vGranted;
        for (const auto& [key, chart] : table)
            vGranted.insert(vGranted.end(), {chart.m_vecBaseSize, chart.m_vecTexelSize, chart.m_vecPlacedOffset,
                                             chart.m_vecPlacedSize});
        return vGranted;
    };
    const auto Changed = [](std::uint32_t uiCount, float fGrowth, std::uint32_t uiGrown) {
        CLightmapChartTable table = RandomCharts(uiCount, 1, 6);
        auto it = table.begin() + uiGrown;
        it->second.m_vecTexelSize.y += fGrowth;
        return table;
    };

    CLightmapLayoutMemo memo;
    const struct
    {
        CLightmapChartTable m_cTable;
        RylVector2 m_vecAtlas;
        // The memo holds one layout, the latest. A repeat right after its twin is recalled, but a
        // change of 0.25 in one height, of the atlas or of the count packs anew. The last step
        // equals the first and still packs, as other layouts have come between.
        bool m_bRecalled;
    } aSteps[] = {{Changed(400, 0, 0), {64, 64}, false},      {Changed(400, 0, 0), {64, 64}, true},
                  {Changed(400, 0.25f, 9), {64, 64}, false},  {Changed(400, 0.25f, 9), {64, 64}, true},
                  {Changed(400, 0.25f, 9), {128, 64}, false}, {Changed(401, 0.25f, 9), {128, 64}, false},
                  {Changed(400, 0, 0), {64, 64}, false}};
    for (const auto& step : aSteps)
    {
        SCOPED_TRACE(&step - aSteps);
        CLightmapChartTable expected = step.m_cTable;
        RylVector2 vecExpectedAtlas = step.m_vecAtlas;
        ASSERT_TRUE(LayoutLightmapCharts(expected, vecExpectedAtlas));

        // Drops the progress calls of the reference layout above, so that the count below belongs
        // to the layout with the memo.
        m_app.m_mapCalls.clear();
        CLightmapChartTable table = step.m_cTable;
        RylVector2 vecAtlas = step.m_vecAtlas;
        ASSERT_TRUE(LayoutLightmapCharts(table, vecAtlas, &memo));
        EXPECT_EQ(m_app.m_mapCalls["UpdateProgress"] == 0, step.m_bRecalled);
        EXPECT_EQ(vecAtlas, vecExpectedAtlas);
        EXPECT_EQ(Granted(table), Granted(expected));
    }

    // A cancelled layout leaves nothing to recall, not even the one before it.
    m_app.m_mapCalls.clear();
    m_app.m_nUpdatesBeforeCancel = 2;
    CLightmapChartTable table = Changed(400, 0.5f, 3);
    RylVector2 vecAtlas(64, 64);
    EXPECT_FALSE(LayoutLightmapCharts(table, vecAtlas, &memo));
    m_app.m_nUpdatesBeforeCancel = -1;
    m_app.m_mapCalls.clear();
    // This is the request of the last step above, which the memo would have recalled had the
    // cancelled layout not emptied it.
    table = Changed(400, 0, 0);
    vecAtlas = {64, 64};
    ASSERT_TRUE(LayoutLightmapCharts(table, vecAtlas, &memo));
    EXPECT_GT(m_app.m_mapCalls["UpdateProgress"], 0);
}
