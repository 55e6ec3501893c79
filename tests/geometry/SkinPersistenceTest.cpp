/*
 * Checks what skins and bones look like once written to XML or a raw stream, and what a skin takes
 * back from XML. Saving adds a child element to the current one, so the tests step into that child
 * before they read its arrays. Loading brings back ambient occlusion in two steps: Load holds the
 * stored values as pending, and ApplyStoredAmbientOcclusion then moves them into the vertices'
 * extra records if the sizes agree. Most of the expectations are exact, since the arrays are
 * binary and must not lose digits.
 */
#include "framework/math/SmallRandom.h"
#include "framework/xml/RylXMLInterface.h"
#include "geometry/Bone.h"
#include "support/framework/MathMatchers.h"
#include "support/geometry/TestSkins.h"

#include <bit>
#include <gmock/gmock.h>
#include <sstream>

using testing::ElementsAre;

namespace
{
class SkinXml : public testing::Test
{
protected:
    SkinXml()
    {
        m_xml.NewDocument("Node");
        // Two of the factors lie outside 0 to 1 on purpose: the uncompressed path must keep them
        // as they are, while the compressed one has to clamp them.
        const float afFactors[] = {0.999f, 0.5f, -0.2f, 1.7f};
        for (int i = 0; i < 4; ++i)
            m_skin.Extras()[i].m_vecOcclusion = {1, 2, 3, afFactors[i]};
    }

    // A failed read is reported under the array's name but does not stop the test; the caller then
    // gets value-initialised elements, and its own comparison fails as well.
    template <typename T>
    std::vector<T> Read(const char* pszName, std::size_t nCount)
    {
        std::vector<T> vValues(nCount);
        EXPECT_TRUE(m_xml.ReadBinary(pszName, vValues.data(), nCount * sizeof(T))) << pszName;
        return vValues;
    }

    RylXMLInterface m_xml;
    CSkin m_skin = MakeSquareSkin();
};
} // namespace

// The element name is the given prefix followed by "Skin". Positions are stored with a relative
// anchor already added, so corner 2 at (1, 1, 0) with the anchor (0, 0, 5) is written as (1, 1,
// 5).
TEST_F(SkinXml, StoresModelSpaceGeometryAndSplitsOffBlendedTriangles)
{
    m_skin.SetAnchor({0, 0, 5}, /*bRelative=*/true);
    // The x and z parts are cut to whole numbers and divided by 1000, while y and w pass
    // unchanged: 2003.25 becomes 2003 and then 2.003, and -1500.7 becomes -1500 and then -1.5.
    m_skin.Vertices()[0].m_vecWind = {2003.25f, 7.5f, -1500.7f, 8.5f};
    // One corner with a weight below 1 is enough to move its triangle, (0, 2, 3), to the blended
    // list; (0, 1, 2) does not use that corner and stays.
    m_skin.Vertices()[3].m_fBlendWeight = 0.5f;
    m_skin.Save(true, m_xml, "Branch", 7, /*bWithDetail=*/false, /*bWithWindExtra=*/true, /*bBlended=*/true);

    ASSERT_TRUE(m_xml.GoToChild("BranchSkin"));
    EXPECT_EQ(m_xml.ReadInt("Material", 0), 7);
    EXPECT_EQ(Read<RylVector3>("Positions", 4)[2], RylVector3(1, 1, 5));
    EXPECT_THAT(Read<float>("WindData", 4), ElementsAre(2.003f, 7.5f, -1.5f, 8.5f));
    EXPECT_THAT(Read<std::uint32_t>("m_pIndices", 3), ElementsAre(0, 1, 2));
    EXPECT_THAT(Read<std::uint32_t>("m_pBlendedIndices", 3), ElementsAre(0, 2, 3));
    EXPECT_FALSE(m_xml.HasChild("DetailTexCoords"));
    EXPECT_TRUE(m_xml.HasChild("WindExtra"));
}

TEST(SkinXmlRoundTrip, EveryArrayReadsBackAsItWasAndTheOcclusionReturns)
{
    // Every slot of every record differs, and half of the corners are blended.
    CSmallRandom random(4);
    CSkin skin = MakeSkin(std::vector<RylVector3>(7), {0, 1, 2, 2, 4, 6, 4, 5, 6, 6, 0, 2});
    for (std::uint32_t i = 0; i < skin.GetVertexCount(); ++i)
    {
        std::array<float, SSkinVertex::c_nSlots> afSlots;
        // Different values in all slots make a swapped or shifted field show up as a mismatch.
        for (float& f : afSlots)
            f = random.NextRange(-3000, 3000);
        skin.Vertices()[i] = std::bit_cast<SSkinVertex>(afSlots);
        // Overwrites the random weight, because the weight decides which list a triangle goes to
        // and the expected lists below are fixed.
        skin.Vertices()[i].m_fBlendWeight = i % 2 ? 0.5f : 1.0f;
        skin.LodBlends()[i] = {
            {random.NextRange(-3000, 3000), random.NextRange(-3000, 3000), random.NextRange(-3000, 3000)},
            {random.NextRange(-3000, 3000), random.NextRange(-3000, 3000)}};
        skin.Extras()[i].m_vecOcclusion = {random.NextUnit(), random.NextUnit(), random.NextUnit(), random.NextUnit()};
        skin.Extras()[i].m_vecUnwrappedUv = {random.NextUnit(), random.NextUnit()};
    }
    const RylVector3 vecAnchor(100.25f, -40.5f, 7.75f);
    skin.SetAnchor(vecAnchor, /*bRelative=*/true);

    // Each bit switches one optional group of arrays: none, each alone, then all three together,
    // so that a group written under another's flag is noticed.
    for (const int nFlags : {0, 1, 2, 4, 7})
    {
        const bool bDetail = nFlags & 1, bWindExtra = nFlags & 2, bBlended = nFlags & 4;
        SCOPED_TRACE(nFlags);
        RylXMLInterface xml;
        xml.NewDocument("Node");
        skin.Save(true, xml, "Frond", 12, bDetail, bWindExtra, bBlended);

        // The vertex count must match the saved skin's, or the occlusion would not be applied. No
        // indices are needed for that.
        CSkin loaded = MakeSkin(std::vector<RylVector3>(7), {});
        loaded.Load(xml, "Frond");
        loaded.ApplyStoredAmbientOcclusion(true, false);
        EXPECT_TRUE(std::ranges::equal(loaded.Extras(), skin.Extras(), {}, &SSkinVertexExtra::m_vecOcclusion,
                                       &SSkinVertexExtra::m_vecOcclusion));

        ASSERT_TRUE(xml.GoToChild("FrondSkin"));
        EXPECT_EQ(xml.ReadInt("Material", 0), 12);
        EXPECT_EQ(RylVector3(xml.ReadFloat("AnchorX", 0), xml.ReadFloat("AnchorY", 0), xml.ReadFloat("AnchorZ", 0)),
                  vecAnchor);
        ASSERT_EQ(xml.ReadInt("m_uiNumVertices", 0), 7);
        // ASSERT_TRUE inside the lambda leaves only the lambda, so one missing array does not keep
        // the later ones from being checked.
        const auto ReadBack = [&]<typename T>(const char* pszName, auto project) {
            std::vector<T> vStored(7);
            ASSERT_TRUE(xml.ReadBinary(pszName, vStored.data(), 7 * sizeof(T))) << pszName;
            for (std::uint32_t i = 0; i < 7; ++i)
                EXPECT_EQ(vStored[i], project(skin.Vertices()[i], skin.Extras()[i], skin.LodBlends()[i]))
                    << pszName << " " << i;
        };
        using V = const SSkinVertex&;
        using E = const SSkinVertexExtra&;
        using L = const SSkinVertexLodBlend&;
        // Compared without tolerance: the same two floats are added here as when saving, so the
        // sums must agree to the last bit.
        ReadBack.operator()<RylVector3>("Positions", [&](V v, E, L) { return v.m_vecPosition + vecAnchor; });
        ReadBack.operator()<RylVector3>("Normals", [](V v, E, L) { return v.m_vecNormal; });
        ReadBack.operator()<RylVector3>("Binormals", [](V v, E, L) { return v.m_vecBinormal; });
        ReadBack.operator()<RylVector3>("Tangents", [](V v, E, L) { return v.m_vecTangent; });
        ReadBack.operator()<RylVector2>("BaseTexCoords", [](V v, E, L) { return v.m_vecBaseUv; });
        ReadBack.operator()<RylVector3>("LodPositions", [&](V, E, L l) { return l.m_vecLodPosition + vecAnchor; });
        ReadBack.operator()<RylVector4>("AmbientOcclusion", [](V, E e, L) { return e.m_vecOcclusion; });
        ReadBack.operator()<RylVector4>("WindData", [](V v, E, L) {
            return RylVector4(std::trunc(v.m_vecWind.x) / 1000, v.m_vecWind.y, std::trunc(v.m_vecWind.z) / 1000,
                              v.m_vecWind.w);
        });
        ReadBack.operator()<RylVector2>("UnwrappedUVs", [](V, E e, L) { return e.m_vecUnwrappedUv; });
        EXPECT_EQ(xml.HasChild("DetailTexCoords"), bDetail);
        if (bDetail)
            ReadBack.operator()<RylVector2>("DetailTexCoords", [](V v, E, L) { return v.m_vecDetailUv; });
        EXPECT_EQ(xml.HasChild("WindExtra"), bWindExtra);
        if (bWindExtra)
        {
            // The third component comes from a separate field of the vertex, as does the weight in
            // BlendTexCoords below.
            ReadBack.operator()<RylVector3>("WindExtra", [](V v, E, L) {
                return RylVector3(v.m_vecWindExtra.x, v.m_vecWindExtra.y, v.m_fWindExtra3);
            });
        }
        EXPECT_EQ(xml.HasChild("BlendTexCoords"), bBlended);
        if (bBlended)
        {
            ReadBack.operator()<RylVector3>("BlendTexCoords", [](V v, E, L) {
                return RylVector3(v.m_vecBlendUv.x, v.m_vecBlendUv.y, v.m_fBlendWeight);
            });
            ReadBack.operator()<RylVector2>("BlendDetailTexCoords", [](V, E, L l) { return l.m_vecBlendDetailUv; });
        }

        // Triangles with an odd, blended, corner go to a list of their own; both lists keep their order.
        const auto ReadIndices = [&](const char* pszCount, const char* pszIndices) {
            // A missing or negative count becomes an empty list instead of a huge allocation, and
            // an empty list needs no array in the document.
            std::vector<std::uint32_t> vIndices(static_cast<std::size_t>(std::max(xml.ReadInt(pszCount, 0), 0)));
            EXPECT_TRUE(vIndices.empty() || xml.ReadBinary(pszIndices, vIndices.data(), vIndices.size() * 4));
            return vIndices;
        };
        const auto vPlain = ReadIndices("m_uiNumIndices", "m_pIndices");
        const auto vBlended = ReadIndices("m_uiNumBlendedIndices", "m_pBlendedIndices");
        if (bBlended)
        {
            // Corners 1 and 5 are the odd ones in use, so the first and the third of the four
            // triangles are split off.
            EXPECT_THAT(vPlain, ElementsAre(2, 4, 6, 6, 0, 2));
            EXPECT_THAT(vBlended, ElementsAre(0, 1, 2, 4, 5, 6));
        }
        else
        {
            EXPECT_TRUE(std::ranges::equal(vPlain, skin.Indices()));
            EXPECT_TRUE(vBlended.empty());
        }
    }
}

TEST_F(SkinXml, OcclusionReturnsOnlyToASkinOfTheSameSize)
{
    m_skin.Save(true, m_xml, "Old", 0, true, true, false);
    CSkin same = MakeSquareSkin();
    // No element has the first prefix, so the values are found under the second one.
    same.Load(m_xml, "New", "Old");
    // Finding no element leaves the pending values from the previous load in place, and the
    // document stays at the element where it was.
    same.Load(m_xml, "Absent");
    EXPECT_EQ(m_xml.GetCurrentName(), "Node");

    // The copy carries the pending values along. With three vertices against four stored values,
    // applying them resets the occlusion and leaves the values pending.
    CSkin smaller = same;
    smaller.DropLastVertices(1);
    smaller.ApplyStoredAmbientOcclusion(false, false);
    EXPECT_EQ(smaller.Extras()[0].m_vecOcclusion, c_vecResetOcclusion);
    EXPECT_TRUE(smaller.HasPendingAmbientOcclusion());

    same.ApplyStoredAmbientOcclusion(true, false);
    EXPECT_TRUE(std::ranges::equal(same.Extras(), m_skin.Extras()));
    // The first call used up the stored values, so this one finds none and falls back to the reset
    // value.
    same.ApplyStoredAmbientOcclusion(true, false);
    EXPECT_EQ(same.Extras()[0].m_vecOcclusion, c_vecResetOcclusion);
}

TEST_F(SkinXml, CompressedOcclusionKeepsTheFactorInOneByte)
{
    m_skin.Save(false, m_xml, "Cap", 0, false, false, false);
    // Loaded into the skin that was saved, whose occlusion still holds 1, 2, 3 in its first parts;
    // the zeros expected below show that these are overwritten and not merely left alone.
    m_skin.Load(m_xml, "Cap");
    m_skin.ApplyStoredAmbientOcclusion(false, true);
    // The factor is clamped to 0 to 1, multiplied by 255 and cut, not rounded: 0.999 gives 254.7
    // and so 254, and 0.5 gives 127.5 and so 127, while -0.2 and 1.7 end at 0 and 255.
    const float afBytes[] = {254, 127, 0, 255};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m_skin.Extras()[i].m_vecOcclusion, RylVector4(0, 0, 0, afBytes[i] / 255.0f));
}

// An element is accepted only if its counts, array sizes and indices fit together. The first case
// is the sound one: 3 vertices at 16 bytes of occlusion each make 48 bytes, and the last index, 2,
// is below 3. Each later case breaks this in one respect or more, down to an index that equals the
// vertex count.
TEST_F(SkinXml, RefusesElementsThatLie)
{
    const struct
    {
        int m_nVertices, m_nOcclusionBytes, m_nIndices;
        std::uint32_t m_uiLastIndex;
        bool m_bAccepted;
    } aCases[] = {{3, 48, 3, 2, true},  {INT_MAX, 48, 3, 2, false}, {-3, 48, 0, 2, false}, {3, 0, 3, 2, false},
                  {3, 32, 3, 2, false}, {3, 48, INT_MAX, 2, false}, {3, 48, -1, 2, false}, {3, 48, 3, 3, false}};
    for (const auto& test : aCases)
    {
        const float afOcclusion[12] = {};
        const std::uint32_t auiIndices[] = {0, 1, test.m_uiLastIndex};
        m_xml.NewDocument("Node");
        m_xml.AddChild("Skin");
        m_xml.WriteInt("m_uiNumVertices", test.m_nVertices);
        m_xml.WriteBinary("AmbientOcclusion", afOcclusion, test.m_nOcclusionBytes);
        m_xml.WriteInt("m_uiNumIndices", test.m_nIndices);
        m_xml.WriteBinary("m_pIndices", auiIndices, sizeof(auiIndices));
        m_xml.GoToParent();

        // The same skin serves all cases, so the values accepted in the first case are still
        // pending when the second is refused, and the refusal must discard them too.
        m_skin.Load(m_xml, "");
        EXPECT_EQ(m_skin.HasPendingAmbientOcclusion(), test.m_bAccepted) << "case " << &test - aCases;
    }
}

// The triangle (0, 1, 0) repeats a corner and is dropped, which leaves vertex 0 unused and
// unwritten. The others are renumbered in order of first use, so 3, 2, 1 become 0, 1, 2 and the
// columns list the vertices in that order.
TEST_F(SkinXml, CompactColumnsDropDegenerateTrianglesAndKeepEveryDigit)
{
    CSkin skin = MakeSkin({{9, 9, 9}, {1.00000012f, 0, 0}, {0, 1, 0}, {2, 2, 0}}, {0, 1, 0, 3, 2, 1});
    skin.SetAnchor({0, 1, 0}, /*bRelative=*/false);
    skin.SetBoneId(5);
    skin.SaveCompactMesh(m_xml);

    EXPECT_EQ(m_xml.ReadString("Indices"), "0 1 2 ");
    ASSERT_TRUE(m_xml.GoToChild("Vertices"));
    EXPECT_EQ(m_xml.ReadAttributeInt("Count", 0), 3);
    // Enough digits are written to tell 1.00000012f from 1.
    EXPECT_EQ(m_xml.ReadString("OffsetX"), "2 0 1.0000001 ");
    // Offsets are measured from the anchor, so the heights 2, 1 and 0 lose the anchor's 1.
    EXPECT_EQ(m_xml.ReadString("OffsetY"), "1 0 -1 ");
    // Bone numbers are written one lower than the skin holds them.
    EXPECT_EQ(m_xml.ReadString("BoneID"), "4 4 4 ");
    int nColumns = 0;
    m_xml.ForEachChild([&] { ++nColumns; });
    EXPECT_EQ(nColumns, 33);
}

TEST(SkinRaw, WritesCountedListsAndReportsAFailedStream)
{
    std::ostringstream stream;
    EXPECT_TRUE(MakeSquareSkin().WriteRaw(stream));
    // A four-byte count stands before the four vertex records of 172 bytes and another before the
    // six indices; with the last four bytes this makes 724.
    EXPECT_EQ(stream.str().size(), 4u + 4 * 172 + 4 + 6 * 4 + 4);

    // A stream without a buffer is in a failed state from the start.
    std::ostream broken(nullptr);
    EXPECT_FALSE(MakeSquareSkin().WriteRaw(broken));
}

// The masses are 1 to 4, and bone 2 hangs below bone 1. The root's sum is thus 10, and bone 1
// writes 2 + 3 = 5. CountDescendants includes the bone it is called on, whereas the written
// NumChildren does not.
TEST(Bone, SavesTheSumsOverItsDescendants)
{
    SBone aBones[4];
    for (int i = 0; i < 4; ++i)
        aBones[i].m_fMass = static_cast<float>(i + 1);
    SBone& root = aBones[0];
    root.m_vChildren = {&aBones[1], &aBones[3]};
    aBones[1].m_vChildren = {&aBones[2]};
    aBones[1].m_vecEnd.z = 4.0f;
    EXPECT_EQ(root.SumMass(), 10.0f);
    EXPECT_EQ(root.CountDescendants(), 4);
    // Passes the depths down the tree, so it has to run before a bone is saved; bone 1 gets 1.
    root.SetDepth(0);

    RylXMLInterface xml;
    xml.NewDocument("Bones");
    aBones[1].Save(xml);
    ASSERT_TRUE(xml.GoToChild("Bone"));
    EXPECT_EQ(xml.ReadFloat("MassWithChildren", 0), 5.0f);
    EXPECT_EQ(xml.ReadInt("NumChildren", 0), 1);
    EXPECT_EQ(xml.ReadInt("Depth", 0), 1);
    ASSERT_TRUE(xml.GoToChild("End"));
    EXPECT_EQ(xml.ReadFloat("Z", 0), 4.0f);
}
