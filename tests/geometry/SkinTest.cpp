/*
 * Checks a skin in memory: its vertex storage, its triangle and quad lists, the measurements and
 * ray hits taken from them, and the vertices it exports for drawing. Beside its vertices a skin
 * may keep side records for occlusion, level of detail and shape. Records that say nothing special
 * can be dropped and then read as plain values, but asking for them through a non-const skin
 * creates them again. The tests therefore read dropped records through GetExtra, GetLodPosition or
 * a const skin, and ask KeepsExtras or KeepsLodBlends before writing.
 */
#include "support/framework/MathMatchers.h"
#include "support/framework/TestApp.h"
#include "support/geometry/TestSkins.h"

#include <gmock/gmock.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <utility>

using testing::ElementsAre;

namespace
{
// Spans have no equality operator, so their elements are copied into a vector that the matchers
// can compare and print. A vector cannot hold const elements, hence the stripped const.
template <typename T>
std::vector<std::remove_const_t<T>> List(std::span<T> values)
{
    return {values.begin(), values.end()};
}
} // namespace

TEST(Skin, IsSmallEnoughForEveryLeafToOwnOne)
{
    // The list of level-of-detail records costs each skin 24 bytes and spares each vertex of a skin that drops them
    // 20, and the compute's vertex is 36 bytes smaller than the drawn one, so a leaf card's four corners more than pay
    // for it.
    EXPECT_LE(sizeof(CSkin), 232u);
}

// Clear keeps the allocation, so 80 vertices fit into the block made for 100. Vertex 70 was
// changed before and lies within the new size; a stale value there would mean that reused memory
// is not filled again.
TEST(Skin, RefillsItsOwnMemoryWithDefaults)
{
    CSkin skin;
    skin.ResizeVertices(100);
    const SSkinVertex* pBlock = skin.Vertices().data();
    skin.Vertices()[70].m_fWindExtra3 = 5.0f;
    skin.SetBoneId(9);

    skin.Clear();
    skin.ResizeVertices(80);
    EXPECT_EQ(skin.Vertices().data(), pBlock);
    EXPECT_EQ(skin.Vertices()[70], SSkinVertex());
    EXPECT_EQ(skin.Extras()[70], SSkinVertexExtra());
    EXPECT_EQ(skin.GetBoneId(), 0);
}

TEST(Skin, TrimsButNeverGrowsItsUsedVertices)
{
    // Must exist before the skin prints its message, as the message is looked up here.
    CTestApp app;
    CSkin skin = MakeSquareSkin();
    // More than the four present: the request is reported and the count stays.
    skin.SetUsedVertexCount(5);
    EXPECT_TRUE(app.Printed("Actual vertices used greater than number computed."));
    EXPECT_EQ(skin.GetVertexCount(), 4u);
    skin.SetUsedVertexCount(3);
    EXPECT_EQ(skin.Extras().size(), 3u);
    // Only three are left, so dropping five must stop at zero and not wrap the unsigned count.
    skin.DropLastVertices(5);
    EXPECT_EQ(skin.GetVertexCount(), 0u);
}

// Each index after the second forms a triangle with the two before it, and every other triangle is
// reversed to keep the winding: 0, 1, 2, 3 gives (0, 1, 2) and (3, 2, 1). In the second strip (9,
// 5, 9) and (9, 6, 9) repeat a corner and are skipped, yet they still count for the alternation,
// so both triangles that remain are reversed.
TEST(Skin, StripsAlternateAndSkipDegenerateTriangles)
{
    CSkin skin;
    std::uint32_t uiCursor = 0;
    for (const std::vector<std::uint32_t>& vStrip : {std::vector<std::uint32_t>{0, 1, 2, 3, 4}, {9, 5, 9, 6, 9, 7}})
    {
        // Each strip needs fresh state, or its first indices would form triangles with the end of
        // the previous strip. The cursor runs on instead and ends at 15 for five triangles.
        STriangleStrip strip;
        for (const std::uint32_t uiIndex : vStrip)
            skin.AddStripIndex(strip, uiIndex, uiCursor);
    }
    EXPECT_EQ(uiCursor, 15u);
    EXPECT_THAT(List(skin.Indices()), ElementsAre(0, 1, 2, 3, 2, 1, 2, 3, 4, 6, 9, 5, 7, 9, 6));
}

TEST(Skin, BackFacesMirrorTrianglesQuadsAndNormals)
{
    CSkin skin = MakeSquareSkin();
    skin.SetBoneId(3);
    skin.AppendBackFaces();
    // The copies are vertices 4 to 7. A triangle swaps its last two corners, and a quad keeps its
    // first corner and reverses the other three.
    EXPECT_THAT(List(skin.Indices()), ElementsAre(0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6));
    EXPECT_THAT(List(skin.QuadIndices()), ElementsAre(0, 1, 2, 3, 4, 7, 6, 5));
    EXPECT_EQ(skin.Vertices()[6].m_vecNormal, -c_vecUnitZ);
    EXPECT_EQ(skin.GetBoneId(), 3);
    // Quads are counted where there are any, so this is two and not the four triangles. The area
    // likewise counts each side of the square once.
    EXPECT_EQ(skin.GetFaceCount(), 2u);
    EXPECT_FLOAT_EQ(skin.ComputeSurfaceArea(), 2.0f);
}

// The square's triangles face +Z. Only a normal that points to the other side, however slightly,
// turns them; one at a right angle or of zero length gives no direction and leaves the order
// alone. A turned triangle (0, 1, 2) becomes (0, 2, 1), which is why index 1 tells the two apart.
TEST(Skin, OrientsOnlyTrianglesThatOpposeTheirNormals)
{
    const std::pair<RylVector3, bool> aCases[] = {
        {c_vecUnitZ, false}, {-c_vecUnitZ, true}, {c_vecUnitX, false}, {{1, 0, -0.01f}, true}, {{}, false}};
    for (const auto& [vecNormal, bReversed] : aCases)
    {
        CSkin skin = MakeSquareSkin();
        for (SSkinVertex& vertex : skin.Vertices())
            vertex.m_vecNormal = vecNormal;
        skin.OrientTrianglesToNormals();
        EXPECT_EQ(skin.GetIndex(1), bReversed ? 2u : 1u) << testing::PrintToString(vecNormal);
    }
}

TEST(Skin, MeasuresRelativePositionsFromTheAnchor)
{
    CSkin skin = MakeSquareSkin();
    skin.SetAnchor({10, 0, 0}, /*bRelative=*/true);

    RylVector3 vecCentre;
    // The returned radius is the distance from the centre to a corner, which the anchor does not
    // change.
    EXPECT_FLOAT_EQ(skin.ComputeCentroid(vecCentre), std::sqrt(0.5f));
    EXPECT_EQ(vecCentre, RylVector3(10.5f, 0.5f, 0));

    std::vector<SSkinVertex> vVertices;
    std::vector<std::uint32_t> vIndices;
    skin.CopyGeometry(vVertices, vIndices);
    EXPECT_EQ(vVertices[2].m_vecPosition, RylVector3(11, 1, 0));

    // One NaN excludes the whole vertex. Had its x of 50 still counted, the box would reach to 60
    // instead of 11.
    skin.Vertices()[2].m_vecPosition = {50, NAN, 0};
    RylBoundingBox box;
    skin.GrowBox(box);
    EXPECT_EQ(box, MakeBox(11, 0, 0, 10, 1, 0));
}

// Every slot of every vertex counts, and the anchor; the largest and the smallest floats are still finite.
TEST(Skin, IsFiniteUntilAnyFloatOfAVertexOrTheAnchorIsInfiniteOrNaN)
{
    CSkin skin = MakeSquareSkin();
    for (const float f : {FLT_MAX, -FLT_MAX, FLT_MIN, FLT_TRUE_MIN, -0.0f})
    {
        std::array<float, SSkinVertex::c_nSlots> afSlots;
        afSlots.fill(f);
        skin.Vertices()[3] = std::bit_cast<SSkinVertex>(afSlots);
        skin.SetAnchor({f, f, f}, /*bRelative=*/true);
        EXPECT_TRUE(skin.IsFinite()) << f;
    }
    for (const float f : {INFINITY, -INFINITY, NAN, -NAN})
    {
        // One slot at a time, each in a fresh copy, so a slot that the check passes over cannot
        // hide behind another bad one.
        for (size_t uiSlot = 0; uiSlot < SSkinVertex::c_nSlots; ++uiSlot)
        {
            std::array<float, SSkinVertex::c_nSlots> afSlots = skin.Vertices()[2].GetSlots();
            afSlots[uiSlot] = f;
            CSkin copy = skin;
            copy.Vertices()[2] = std::bit_cast<SSkinVertex>(afSlots);
            EXPECT_FALSE(copy.IsFinite()) << f << " in slot " << uiSlot;
        }
        CSkin copy = skin;
        // The anchor counts even when the positions are not relative to it.
        copy.SetAnchor({0, 0, f}, /*bRelative=*/false);
        EXPECT_FALSE(copy.IsFinite()) << f << " in the anchor";
    }
}

TEST(Skin, ExportAppliesTheDisplaySettings)
{
    CSkin skin = MakeSquareSkin();
    skin.SetAnchor({1, 0, 0}, /*bRelative=*/false);
    skin.Extras()[0].m_vecOcclusion.w = 0.0f;
    skin.Extras()[1].m_vecOcclusion.w = 0.6f;
    skin.Extras()[1].m_vecUnwrappedUv = {0.25f, 0.75f};

    SDrawnVertex aOut[4];
    RylBoundingBox box;
    // Before any display settings are given, the occlusion is shown as 1 and the box is left
    // untouched.
    skin.ExportVertices(aOut, box, false);
    EXPECT_EQ(aOut[0].m_fDisplayOcclusion, 1.0f);
    EXPECT_FALSE(box.IsValid());

    const RylBoundingBox extents = MakeBox(0, 0, 0, 1, 1, 0);
    skin.SetAmbientOcclusionDisplay(false, 0.0f, 2.0f, 0.1f, 0.9f, extents, /*bRelativeExport=*/true);
    skin.ExportVertices(aOut, box, /*bUnwrappedAsDetail=*/true);
    // The factor 2 stretches occlusion about 0.5, and the result is held between 0.1 and 0.9. So
    // 0.6 becomes 0.5 + 2 * 0.1 = 0.7, while 0 would become -0.5 and stops at 0.1.
    EXPECT_FLOAT_EQ(aOut[0].m_fDisplayOcclusion, 0.1f);
    EXPECT_FLOAT_EQ(aOut[1].m_fDisplayOcclusion, 0.7f);
    EXPECT_FLOAT_EQ(aOut[2].m_fDisplayOcclusion, 0.9f);
    // The stored positions are absolute, so a relative export subtracts the anchor: (1, 0, 0) less
    // (1, 0, 0) is the origin.
    EXPECT_EQ(aOut[1].m_vecPosition, RylVector3());
    EXPECT_EQ(aOut[1].m_vecAnchor, skin.GetAnchor());
    EXPECT_EQ(aOut[1].m_vecDetailUv, RylVector2(0.25f, 0.75f));
    EXPECT_EQ(box, extents);

    skin.SetAmbientOcclusionHidden(true);
    skin.ExportVertices(aOut, box, false);
    EXPECT_EQ(aOut[0].m_fDisplayOcclusion, 1.0f);
}

TEST(Skin, ExportCarriesEveryStoredSlotToItsDrawnPlace)
{
    CSkin skin = MakeSquareSkin();
    skin.SetAnchor({-1, -2, -3}, /*bRelative=*/false);
    std::array<float, SSkinVertex::c_nSlots> afStored;
    for (size_t i = 0; i < afStored.size(); ++i)
        afStored[i] = static_cast<float>(i + 100);
    skin.Vertices()[2] = std::bit_cast<SSkinVertex>(afStored);

    // The drawn vertex is the stored one with the occlusion shown after the position, the level-of-detail and blend
    // record after the detail coordinates, and the anchor after the wind, so the shaders' layout stays as it was.
    const auto Drawn = [&] {
        SDrawnVertex aOut[4];
        RylBoundingBox box;
        skin.ExportVertices(aOut, box, false);
        const auto afDrawn = std::bit_cast<std::array<float, SDrawnVertex::c_nSlots>>(aOut[2]);
        return std::vector<float>(afDrawn.begin(), afDrawn.end());
    };
    // The insertions run from front to back, so each offset is a place in the finished drawn
    // vertex and already counts the floats inserted before it. The 1 is the occlusion shown
    // without display settings.
    const auto Expected = [&](std::initializer_list<float> lodBlend) {
        std::vector<float> vExpected(afStored.begin(), afStored.end());
        vExpected.insert(vExpected.begin() + 3, 1.0f);
        vExpected.insert(vExpected.begin() + 16, lodBlend);
        vExpected.insert(vExpected.begin() + 28, {-1.0f, -2.0f, -3.0f});
        return vExpected;
    };
    // The stored record begins with the position, but the drawn vertex has the blend coordinates
    // first, hence 5, 6 before 7, 8, 9.
    skin.LodBlends()[2] = {{7, 8, 9}, {5, 6}};
    EXPECT_EQ(Drawn(), Expected({5, 6, 7, 8, 9}));

    // Records that say only that every vertex stays in place and blends nothing are dropped, and read as such.
    skin.DropPlainLodBlends();
    EXPECT_TRUE(skin.KeepsLodBlends());
    // The first three slots of this vertex are 100, 101 and 102, the values that the dropped
    // record must read as below.
    skin.LodBlends()[2] = {skin.Vertices()[2].m_vecPosition, {}};
    skin.DropPlainLodBlends();
    EXPECT_FALSE(skin.KeepsLodBlends());
    EXPECT_EQ(Drawn(), Expected({0, 0, 100, 101, 102}));

    // Written again, they start from the positions; a skin that grows keeps where its old vertices go.
    skin.LodBlends()[1].m_vecLodPosition = {4, 4, 4};
    EXPECT_EQ(skin.GetLodPosition(2), skin.Vertices()[2].m_vecPosition);
    skin.ResizeVertices(5);
    EXPECT_EQ(skin.GetLodPosition(1), RylVector3(4, 4, 4));
    EXPECT_EQ(skin.GetLodPosition(3), skin.Vertices()[3].m_vecPosition);
}

TEST(Skin, PlainSideRecordsAreDroppedAndReadBackAsTheyWere)
{
    CSkin skin = MakeSquareSkin();
    // Fills the square's own records first, so that a single coordinate is all that stands against
    // dropping them.
    std::ranges::fill(skin.Extras(), c_sPlainExtra);
    skin.Extras()[1].m_vecUnwrappedUv = {0.25f, 0.5f};
    skin.DropPlainExtras();
    ASSERT_TRUE(skin.KeepsExtras());

    skin.Extras()[1] = c_sPlainExtra;
    SDrawnVertex aBefore[4];
    RylBoundingBox box;
    skin.ExportVertices(aBefore, box, /*bUnwrappedAsDetail=*/true);
    skin.DropPlainExtras();
    EXPECT_FALSE(skin.KeepsExtras());
    SDrawnVertex aAfter[4];
    skin.ExportVertices(aAfter, box, true);
    EXPECT_TRUE(std::ranges::equal(aAfter, aBefore));
    // Without as_const this call would create the records that it is meant to find missing.
    EXPECT_TRUE(std::ranges::all_of(std::as_const(skin).Extras(),
                                    [](const SSkinVertexExtra& e) { return e == c_sPlainExtra; }));

    // Written again, they come back plain, and a skin that grows gives its new vertices the usual defaults.
    skin.Extras()[2].m_vecOcclusion.w = 0.5f;
    skin.ResizeVertices(5);
    EXPECT_EQ(skin.GetExtra(0), c_sPlainExtra);
    EXPECT_EQ(skin.GetExtra(2).m_vecOcclusion.w, 0.5f);
    EXPECT_EQ(skin.GetExtra(4), SSkinVertexExtra());
}

// Copying the vertices also copies whether each kind of side record is kept. The first pass drops
// extras and shapes but keeps the level-of-detail records; the second reverses all three, so the
// target has to both gain and lose records.
TEST(Skin, CopiedVerticesKeepTheRecordsThatTheSourceKeepsAndDropTheOthers)
{
    CSkin source = MakeSquareSkin();
    std::ranges::fill(source.Extras(), c_sPlainExtra);
    source.DropPlainExtras();
    source.LodBlends()[2].m_vecLodPosition = {1, 2, 3};
    source.KeepShapes(false);

    // The target's own records, which the copy must not leave behind.
    CSkin target = MakeSquareSkin();
    target.Extras()[1].m_vecOcclusion.w = 0.25f;
    target.AssignVertices(source);
    EXPECT_EQ(List(target.Vertices()), List(source.Vertices()));
    EXPECT_FALSE(target.KeepsExtras());
    EXPECT_EQ(target.GetExtra(1), c_sPlainExtra);
    EXPECT_EQ(target.GetLodPosition(2), RylVector3(1, 2, 3));
    EXPECT_FALSE(target.KeepsShapes());
    EXPECT_TRUE(target.Shapes().empty());

    source.Extras()[3].m_vecOcclusion.w = 0.5f;
    source.ClearLodBlends();
    source.KeepShapes(true);
    target.AssignVertices(source);
    EXPECT_EQ(target.GetExtra(3).m_vecOcclusion.w, 0.5f);
    EXPECT_FALSE(target.KeepsLodBlends());
    EXPECT_EQ(target.GetLodPosition(2), target.Vertices()[2].m_vecPosition);
    EXPECT_EQ(target.Shapes().size(), 4u);

    // Trimmed, dropped records stay dropped and still read plain.
    target.Extras()[3] = c_sPlainExtra;
    target.DropPlainExtras();
    // Shrinking must not create the records again.
    target.ResizeVertices(3);
    EXPECT_FALSE(target.KeepsExtras());
    EXPECT_EQ(target.GetExtra(2), c_sPlainExtra);
    EXPECT_EQ(target.GetLodPosition(2), target.Vertices()[2].m_vecPosition);
}

// A vertex names its ring by the number that AddRingU returned, and a vertex without one reads as
// zeros. The ranges belong to the skin, so a copy needs its own and clearing starts the numbers at
// 0 again.
TEST(Skin, ShapeRecordsNameTheirRingsRangeOfUWhichHitsCopiesAndBackFacesKeep)
{
    // The square's lower edge as one ring and its third corner as another; the fourth corner names none.
    CSkin skin = MakeSquareSkin();
    const std::uint32_t uiLower = skin.AddRingU({0, 1, 0, 2});
    const std::uint32_t uiUpper = skin.AddRingU({1, 3, 2, 4});
    skin.Shapes()[0].m_uiRingU = skin.Shapes()[1].m_uiRingU = uiLower;
    skin.Shapes()[2].m_uiRingU = uiUpper;
    EXPECT_EQ(skin.GetRingU(2), RylVector4(1, 3, 2, 4));
    EXPECT_EQ(skin.GetRingU(3), RylVector4());

    // A hit on the triangle (0, 1, 2) a quarter of the way up weighs the upper ring by a quarter.
    const auto Hit = [](const CSkin& target) {
        SSkinVertex vertex;
        SSkinShapeSample shape;
        float fDistance = 0.0f;
        // Tests the triangles directly and so needs no octree, unlike IntersectRay.
        EXPECT_TRUE(target.IntersectRayTriangles({{0.75f, 0.25f, 1}, -c_vecUnitZ}, vertex, shape, fDistance));
        return shape.m_vecRingU;
    };
    // The lower ring weighs 0.75 and the upper 0.25; the second value, for example, is 0.75 * 1 +
    // 0.25 * 3 = 1.5.
    const float afExpected[] = {0.25f, 1.5f, 0.5f, 2.5f};
    const CSkin copy = skin;
    for (const CSkin* pSkin : {static_cast<const CSkin*>(&skin), &copy})
    {
        const RylVector4 vecRingU = Hit(*pSkin);
        EXPECT_TRUE(AreNear(&vecRingU.x, afExpected, 4, 1e-5f));
    }
    EXPECT_EQ(copy.GetShapeSample(2), (SSkinShapeSample{{}, {1, 3, 2, 4}}));

    skin.AppendBackFaces();
    // Vertices 6 and 7 are the back copies of 2 and 3.
    EXPECT_EQ(skin.GetRingU(6), RylVector4(1, 3, 2, 4));
    EXPECT_EQ(skin.GetRingU(7), RylVector4());

    // Cleared vertices take their ranges with them, and new ones name none.
    skin.Clear();
    skin.ResizeVertices(4);
    EXPECT_EQ(skin.GetRingU(2), RylVector4());
    EXPECT_EQ(skin.AddRingU({5, 6, 7, 8}), 0u);
}

// IntersectRay finds nothing without an octree, which makes a hit the sign that there is one.
// Whoever copies a skin has to build the octree again; moving hands it over, and Clear discards it
// since it would describe vertices that are gone.
TEST(Skin, OctreeMovesWithItButIsNeitherCopiedNorLeftStale)
{
    const auto IsHit = [](const CSkin& skin) {
        SSkinVertex vertex;
        SSkinShapeSample shape;
        float fDistance = 0.0f;
        return skin.IntersectRay({{0.3f, 0.6f, 1}, -c_vecUnitZ}, vertex, shape, fDistance);
    };
    CSkin original = MakeSquareSkin();
    original.BuildOctree(MakeBox(0, 0, 0, 1, 1, 0));

    const CSkin copy = original;
    EXPECT_EQ(List(copy.Vertices()), List(original.Vertices()));
    EXPECT_FALSE(IsHit(copy));

    CSkin moved = std::move(original);
    EXPECT_TRUE(IsHit(moved));
    moved.Clear();
    EXPECT_FALSE(IsHit(moved));
}

TEST(Skin, ACopyHasAQuadArrayExactlyWhenTheOriginalHas)
{
    CSkin skin = MakeSquareSkin();
    // Emptied but not freed, the quad array still exists, which differs from having none. The
    // faces are then counted from the two triangles.
    skin.ClearQuadIndices(/*bFree=*/false);
    CSkin copy = skin;
    EXPECT_TRUE(copy.HasQuadArray());
    EXPECT_EQ(copy.GetFaceCount(), 2u);

    skin.ClearQuadIndices(/*bFree=*/true);
    // The target holds an array from the first copy, so the assignment has to remove it and not
    // just skip copying.
    copy = skin;
    EXPECT_FALSE(copy.HasQuadArray());
}

TEST(Skin, RestoresTexCoordsAfterAnUnwrap)
{
    CSkin skin = MakeSquareSkin();
    skin.SaveTexCoords();
    skin.Extras()[2].m_vecUnwrappedUv *= 0.5f;
    skin.UseUnwrappedAsBaseTexCoords();
    EXPECT_EQ(skin.Vertices()[2].m_vecBaseUv, RylVector2(0.5f, 0.5f));
    skin.RestoreTexCoords();
    EXPECT_EQ(skin.Vertices()[2].m_vecBaseUv, RylVector2(1, 1));
    // Restoring also clears the unwrapped coordinates, so they have to be computed again before
    // another use.
    EXPECT_EQ(skin.Extras()[2].m_vecUnwrappedUv, RylVector2());
}
