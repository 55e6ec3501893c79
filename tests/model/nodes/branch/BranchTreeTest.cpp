// Whole trees of branches are a function of their properties.
#include "framework/xml/RylXMLInterface.h"
#include "model/graph/NodeGeometryTypes.h"
#include "model/graph/PropertyRecord.h"
#include "support/model/BranchTrees.h"

#include <random>

namespace
{
using BranchTree = CAppTest;

// A value other than the default; with bEnds, often an end of the range.
double ChooseValue(const SPropertyRecord& record, std::mt19937& random, bool bEnds)
{
    const double dDefault = record.m_vDefault.ToFloat();
    // A flag has one other value: a default of 0 gives 1, and a default of 1 gives 0.
    if (record.m_eType == RylPropertyType::Boolean)
        return dDefault == 0.0;
    // Moves 1 to n - 1 places on from the default and wraps round, so it cannot land on the
    // default again. With three choices and a default of 2 the sum is 3 or 4, which gives 0 or 1.
    // The list needs at least two names, as the remainder is taken by n - 1.
    if (const size_t uiChoices = record.m_vChoiceNames.size())
        return static_cast<double>((static_cast<size_t>(dDefault) + 1 + random() % (uiChoices - 1)) % uiChoices);

    // Many ranges are far wider than useful values, so the span is kept near the default: 4 either
    // way for integers and 1 for the rest. With bEnds the lower end is -8 or -2 instead, whatever
    // the default, unless the record's minimum is higher.
    const double dReach = record.m_eType == RylPropertyType::Integer ? 4.0 : 1.0;
    const double dLow = std::max<double>(record.m_fMin, bEnds ? -2.0 * dReach : dDefault - dReach);
    const double dHigh = std::min<double>(record.m_fMax, dDefault + dReach);
    // With bEnds, about half the draws give a share of exactly 0 or 1, which are the two ends of
    // the span. The others are steps of a thousandth.
    const double dShare = bEnds && random() % 2 ? random() % 2 : (random() % 1000) / 1000.0;
    return dLow + (dHigh - dLow) * dShare;
}

// Returns pointers into the table and not copies, so they are good only for as long as the table
// itself lives.
std::vector<const SPropertyRecord*> ListPlainRecords()
{
    std::vector<const SPropertyRecord*> vRecords;
    for (const SPropertyRecord& record : GetBranchPropertyTable().GetRecords())
    {
        // ChooseValue knows just the default, the range and the choice names, which is not enough
        // for rows that pick a material or a displacement. Plain booleans are left out as well.
        if (!record.m_bMaterialChoice && !record.m_bMaterialGroup && !record.m_bDisplacementChoice &&
            !record.m_bPlainBoolean)
            vRecords.push_back(&record);
    }
    return vRecords;
}
} // namespace

TEST_F(BranchTree, IsTheSameOnOneThreadAndOnEight)
{
    const auto Grow = [](CTestModel& model, int nThreads) {
        // Stays in scope until the compute has returned, so the whole tree grows under this thread
        // count.
        const CScopedThreadCount threads(nThreads);
        const SBranchTree tree(model);
        SetCount(tree.m_pLimbs, 24);
        return model.ComputeAndCull();
    };
    CTestModel serial;
    ASSERT_TRUE(Grow(serial, 1));
    CTestModel parallel;
    ASSERT_TRUE(Grow(parallel, 8));

    // Makes sure there are enough skins for eight threads to share; two nearly empty trees would
    // be equal whatever the threads did.
    EXPECT_GT(CollectBranchSkins(serial).size(), 200u);
    EXPECT_TRUE(HaveSameBranches(serial, parallel));
    EXPECT_EQ(m_app.m_strOutput, "");
}

// Each property is changed and changed back, so that whatever a compute leaves behind shows in a later one.
TEST_F(BranchTree, EditedEqualsFreshForEveryProperty)
{
    const CScopedThreadCount threads(1);
    // Kept small because a new tree is planted and computed for each property. Fronds are switched
    // on so that their properties have geometry to act on.
    const auto Plant = [](CTestModel& model) {
        const SBranchTree tree(model);
        SetCount(tree.m_pLimbs, 2);
        SetCount(tree.m_pTwigs, 1);
        SetProperty(tree.m_pLimbs, "Geometry Types:Frond", 1);
        return tree.m_pLimbs;
    };
    CTestModel edited;
    CGenerator* pEdited = Plant(edited);
    ASSERT_TRUE(edited.ComputeAndCull());

    // A fixed seed gives the same values in each run, so a failure can be repeated.
    std::mt19937 random(3);
    for (const SPropertyRecord* pRecord : ListPlainRecords())
    {
        RylProperty* pProperty = pEdited->FindProperty(pRecord->m_strName);
        // A curve row keeps its number inside the curve, so it has to be read from there to be put
        // back later.
        const double dBefore = pRecord->IsCurve() ? GetCurve(pEdited, pRecord->m_strName).GetCurveValue()
                                                  : pProperty->GetValue().ToFloat();
        const double dValue = ChooseValue(*pRecord, random, /*bEnds=*/false);
        SetProperty(pEdited, pRecord->m_strName, dValue);
        edited.ComputeAndCull();

        CTestModel fresh;
        // The value is set before the first compute, so this tree has never been grown with
        // another one.
        SetProperty(Plant(fresh), pRecord->m_strName, dValue);
        fresh.ComputeAndCull();
        ASSERT_TRUE(HaveSameBranches(edited, fresh)) << pRecord->m_strName << " = " << dValue;
        // No compute follows at once. The change back is computed together with the next
        // property's change, so anything this property leaves behind makes the next comparison
        // fail.
        SetProperty(pEdited, pRecord->m_strName, dBefore);
    }
}

TEST_F(BranchTree, AWeldThatFailedIsTriedAgainOnItsParentsNextSkin)
{
    // The returned tree points at generators of the model, so the model has to outlive it.
    const auto Plant = [](CTestModel& model, double dSwelling) {
        const SBranchTree tree(model);
        SetCount(tree.m_pTwigs, 0);
        SetProperty(tree.m_pLimbs, "Branch:Radius", 0.5);
        SetProperty(tree.m_pLimbs, "Branch:Welding:Style", static_cast<int>(EWeldStyle::GrowthFriendly));
        SetProperty(tree.m_pTrunk, "Displacement:Branch:Offset", dSwelling);
        model.ComputeAndCull();
        return tree;
    };
    const auto CountWelds = [](const SBranchTree& tree) {
        return std::ranges::count_if(tree.m_pLimbs->GetNodes(), [](const CNode* pLimb) {
            return dynamic_cast<const CSpineNode&>(*pLimb).GetShape().m_bWelded;
        });
    };
    CTestModel edited;
    const SBranchTree tree = Plant(edited, 1.0);
    CTestModel fresh;
    // Shows that the swollen trunk did cost some limbs their weld; otherwise there would be
    // nothing to try again. The fresh tree is planted inside this line and serves as the expected
    // result below.
    ASSERT_LT(CountWelds(tree), CountWelds(Plant(fresh, 0.0)));

    // Only the trunk is edited. The limbs' own properties stay as they were, so their welds must
    // be tried again because the trunk has a new skin.
    SetProperty(tree.m_pTrunk, "Displacement:Branch:Offset", 0.0);
    edited.ComputeAndCull();
    EXPECT_TRUE(HaveSameBranches(edited, fresh));
}

TEST_F(BranchTree, AnyPropertiesGiveSoundSkins)
{
    const CScopedThreadCount threads(1);
    // The seed decides the properties, their values and the timeline, so the number printed by a
    // failure is enough to grow the same tree again.
    for (uint32_t uiSeed = 0; uiSeed < 40; ++uiSeed)
    {
        std::mt19937 random(uiSeed);
        CTestModel model;
        const SBranchTree tree(model);
        SetCount(tree.m_pLimbs, 3);
        SetCount(tree.m_pTwigs, 2);
        for (CGenerator* pGenerator : {tree.m_pTrunk, tree.m_pLimbs, tree.m_pTwigs})
        {
            for (const SPropertyRecord* pRecord : ListPlainRecords())
            {
                // Changes about one property in six, so that a tree mixes several unusual values
                // with defaults.
                if (random() % 6 == 0)
                    SetProperty(pGenerator, pRecord->m_strName, ChooseValue(*pRecord, random, /*bEnds=*/true));
            }
        }
        // Every fourth seed grows along the timeline. The frame is 20 times the seed, so seed 0
        // stands at the very start, where nothing has grown yet, and seed 36 at frame 720 of 1000.
        model.SetTimelineData({.m_bGrowth = uiSeed % 4 == 0, .m_uiCurrentFrame = uiSeed * 20, .m_uiEndFrame = 1000});
        ASSERT_TRUE(model.ComputeAndCull());

        for (const CSkin* pSkin : CollectBranchSkins(model))
        {
            // Goes by the indices, so it checks the vertices that triangles use. The range check
            // comes first because the index is used to fetch the vertex right after it.
            for (const uint32_t uiIndex : pSkin->Indices())
            {
                ASSERT_LT(uiIndex, pSkin->GetVertexCount()) << "seed " << uiSeed;
                const SSkinVertex& vertex = pSkin->Vertices()[uiIndex];
                ASSERT_TRUE(std::ranges::all_of(vertex.GetSlots(), [](float f) { return std::isfinite(f); }))
                    << "seed " << uiSeed;
                ASSERT_NEAR(vertex.m_vecNormal.Length(), 1.0f, 1e-3f) << "seed " << uiSeed;
            }
        }
    }
}

TEST_F(BranchTree, OcclusionReturnsToItsVerticesAndSurvivesStoring)
{
    constexpr uint32_t c_uiEverything = 3;
    CTestModel model;
    const SBranchTree tree(model);
    ASSERT_TRUE(model.ComputeAndCull());

    // Each point's result is its own position.
    SOcclusionPoints points;
    // Collecting and applying walk the tree with the same arguments, since results are matched to
    // vertices purely by their order.
    model.m_pRootNode->CollectOcclusionGeometry(0, c_uiEverything, points);
    std::vector<RylVector4> vResults;
    for (const RylVector3& v : points.m_vPositions)
        vResults.push_back({v.x, v.y, v.z, 0.5f});
    SOcclusionResults results{vResults};
    model.m_pRootNode->ApplyOcclusionResults(0, c_uiEverything, results);
    // The cursor stands at the end, so as many results were taken as points were collected.
    EXPECT_EQ(results.m_uiCursor, vResults.size());

    CSpineNode& trunk = GetBranch(tree.m_pTrunk);
    // Fetches the skin anew at each call, because the computes further down may replace it and a
    // kept reference would then dangle.
    const auto GetSkin = [&]() -> const CSkin& { return *trunk.GetLods()[0].Part(c_nMainPart).m_pBranchSkin; };
    // As the results carry positions, a result that went to the wrong vertex shows up as a z that
    // differs from the vertex's own.
    for (const uint32_t i : GetSkin().Indices())
        ASSERT_NEAR(GetSkin().Extras()[i].m_vecOcclusion.z, GetSkin().Vertices()[i].m_vecPosition.z, 1e-4f);

    RylXMLInterface xml;
    xml.NewDocument("Node");
    // Written while the occlusion still holds 0.5. The recompute then puts it back to 1, which
    // proves that the 0.5 seen at the end comes from the document and was not left over in the
    // skin.
    trunk.WriteXml(xml);
    model.RecomputeAll();
    model.ComputeAndCull();
    EXPECT_EQ(GetSkin().Extras()[0].m_vecOcclusion.w, 1.0f);
    trunk.ReadXml(xml);
    model.ComputeAndCull();
    EXPECT_NEAR(GetSkin().Extras()[0].m_vecOcclusion.w, 0.5f, 0.01f);
}

TEST_F(BranchTree, DamagedLevelsOfDetailAreReadSafely)
{
    CTestModel intact;
    const SBranchTree intactTree(intact);
    intact.ComputeAndCull();
    CTestModel model;
    const SBranchTree tree(model);
    model.ComputeAndCull();

    // The cases are a negative count, a huge count with a negative level and a part without an
    // index, and a level that repeats one part index and goes on to index 7.
    for (
        const std::string strLods :
        {R"(<LODs Count="-4"><LOD Level="0"/></LODs>)",
         R"(<LODs Count="2000000000"><LOD Level="-1"><Part/></LOD></LODs>)",
         R"(<LODs Count="3"><LOD Level="1"><Part Index="2"><CapSkin/></Part><Part Index="2"/><Part Index="7"/></LOD></LODs>)"})
    {
        RylXMLInterface xml;
        ASSERT_TRUE(xml.LoadFromString("<Node>" + strLods + "</Node>"));
        GetBranch(tree.m_pTrunk).ReadXml(xml);
        RylBoundingBox box;
        // Walks the levels right after reading, before the compute can replace them, so it meets
        // whatever the damaged text left in the node. The box itself does not matter.
        model.m_pRootNode->ExtendBounds(box);
        model.ComputeAndCull();
        EXPECT_TRUE(HaveSameBranches(model, intact)) << strLods;
    }
}
