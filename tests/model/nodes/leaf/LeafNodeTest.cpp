/*
 * Checks how a leaf is placed, grown, edited, saved and stored. Most tests edit a generator or a
 * single leaf, call Grow(), and read the leaf's position, skin or flags for pending work. A leaf
 * takes edits of its own after EnsureNodeEdits(), and they reach its skin with the next Grow().
 * The last test works on the container of levels alone, without a model.
 */
#include "framework/xml/RylXMLInterface.h"

#include "model/graph/NodeGeometryTypes.h"
#include "model/graph/NodeManipulator.h"
#include "support/model/LeafFixture.h"
#include <malloc.h>

using LeafNode = CLeafTest;

TEST_F(LeafNode, FloatsAlongItsOutAxisWithinTheDistanceBand)
{
    // A sink draws the leaf back along the same axis, toward its parent, and scales as the distance does.
    struct SCase
    {
        // The expected distance is min + (max - min) * distance ^ exponent - sink: 1 + 4 * 0.5 =
        // 3, then 1 + 4 * 0.25 = 2, and 3 - 2 = 1 with the sink. A minimum above the maximum wins
        // and gives 5. Zero to the power of -1 is infinite, and the result is held at the maximum,
        // 5.
        float m_fMin, m_fMax, m_fDistance, m_fExponent, m_fSink, m_fExpected;
    };
    GetCurve(m_pLeaves, "Placement:Max distance").SetProfilePreset(ECurvePreset::Max);
    for (const SCase& c : {SCase{1, 5, 0.5f, 1, 0, 3},
                           {1, 5, 0.5f, 2, 0, 2},
                           {5, 4, 0.7f, 1, 0, 5},
                           {1, 5, 0, -1, 0, 5},
                           {1, 5, 0.5f, 1, 2, 1}})
    {
        Fix("Placement:Min distance", c.m_fMin);
        Fix("Placement:Max distance", c.m_fMax);
        Fix("Placement:Distance", c.m_fDistance);
        Fix("Placement:Exponent", c.m_fExponent);
        Fix("Generation:Sink", c.m_fSink);
        for (const CLeafNode* pLeaf : Grow())
        {
            const RylVector3 vecOut = pLeaf->GetStartFrame().Row(2) * (c.m_fExpected * pLeaf->GetSizeScalar());
            ASSERT_TRUE(IsNear(pLeaf->GetLeafPosition(), pLeaf->GetStartPosition() + vecOut));
            ASSERT_TRUE(pLeaf->GetExtents().Contains(pLeaf->GetLeafPosition()));
        }
    }
    EXPECT_EQ(m_app.m_strOutput, "");
}

TEST_F(LeafNode, WeldsToASurfaceAndFloatsWhereThereIsNone)
{
    CGenerator* pOnGround = m_model.Add("Leaf", m_pTree, 5);
    for (CGenerator* pGenerator : {pOnGround, m_pLeaves})
        SetProperty(pGenerator, "Placement:Weld", true);

    for (const CLeafNode* pLeaf : Grow())
        EXPECT_FALSE(pLeaf->IsWelded());
    ASSERT_EQ(pOnGround->GetNodeCount(), 5u);
    for (CLeafNode* pLeaf : GetLeaves(pOnGround))
    {
        // A welded leaf stays at its start whatever spread position it is given. On the ground its
        // frame is the identity.
        pLeaf->SetSpreadPosition({50, 50, 50});
        EXPECT_TRUE(pLeaf->IsWelded());
        EXPECT_TRUE(IsNear(pLeaf->GetLeafPosition(), pLeaf->GetStartPosition()));
        EXPECT_TRUE(IsNear(pLeaf->GetStartFrame(), RylMatrix3()));
    }
}

TEST_F(LeafNode, AWeldFollowsTheSkinOfItsBranch)
{
    CGenerator* pBranch = m_model.Add("Spine", m_pTree, 1);
    m_pLeaves = m_model.Add("Leaf", pBranch, 10);
    SetProperty(m_pLeaves, "Placement:Weld", true);
    EXPECT_TRUE(std::ranges::any_of(Grow(), &CLeafNode::IsWelded));
    const SLeafPicture before(m_pLeaves);

    // Fewer radial segments move the surface of the branch, so the anchors must move although no
    // leaf was edited. The full recompute then checks that this update left nothing stale.
    SetProperty(pBranch, "Segments:Radial", 3);
    Grow();
    const SLeafPicture edited(m_pLeaves);
    EXPECT_NE(edited.m_vAnchors, before.m_vAnchors);
    m_model.RecomputeAll();
    Grow();
    EXPECT_TRUE(SLeafPicture(m_pLeaves) == edited);
}

TEST_F(LeafNode, GrowsToFullSizeAsTheTimelineRuns)
{
    Fix("Growth:Timing:Offset", 1); // 50 frames at the default rate
    const auto RadiusAt = [&](uint32_t uiFrame) {
        STimelineData data = m_model.m_sTimelineData;
        data.m_bGrowth = true;
        data.m_uiCurrentFrame = uiFrame;
        data.m_uiEndFrame = 2000;
        m_model.SetTimelineData(data);
        const CLeafNode* pLeaf = Grow().front();
        return pLeaf->GetSkin(0) ? pLeaf->GetLeafSphere(false, false).m_fRadius : -1.0f;
    };
    // Read before the first RadiusAt() call, which switches growth on in the model and leaves it
    // on.
    const float fFull = Grow().front()->GetLeafSphere(false, false).m_fRadius;

    // At frame 10 the offset of 50 frames has not passed, so there is no skin and RadiusAt()
    // returns -1, which no radius can be.
    EXPECT_EQ(RadiusAt(10), -1.0f);
    EXPECT_GT(RadiusAt(100), 0.0f);
    EXPECT_LT(RadiusAt(100), RadiusAt(150));
    EXPECT_LT(RadiusAt(150), fFull);
    EXPECT_EQ(RadiusAt(2000), fFull);
}

TEST_F(LeafNode, NodeEditsCostWhatTheirRecordsSay)
{
    CLeafNode* pLeaf = Grow().front();
    pLeaf->EnsureNodeEdits();
    Grow();
    // Cleared so that the edit below has to set it. The three edits go from the cheapest to the
    // dearest with no Grow() between them, because the flags add up: after the angle edit, the
    // check that no compute is needed would fail.
    m_model.m_bBatchesNeedReset = false;

    SetProperty(pLeaf, "Ambient Occlusion:Min", 0.1);
    EXPECT_TRUE(pLeaf->IsEdited() && m_model.m_bBatchesNeedReset);
    EXPECT_FALSE(pLeaf->NeedsGeometry());
    SetProperty(pLeaf, "Leaves:Size", 1);
    EXPECT_TRUE(pLeaf->NeedsGeometry() && !pLeaf->NeedsCompute());
    SetProperty(pLeaf, "Placement:Angle", 0.1);
    EXPECT_TRUE(pLeaf->NeedsCompute());

    Grow();
    EXPECT_EQ(m_app.m_strOutput, ""); // no curve is read from a record without one
}

TEST_F(LeafNode, SheetsListOnlyWhatApplies)
{
    CLeafNode* pLeaf = Grow().front();
    pLeaf->EnsureNodeEdits();
    SetProperty(m_pLeaves, "Meshes:Orientation", static_cast<int>(ELeafOrientation::SkySensitive));

    const std::tuple<const char*, bool, bool> aCases[] = {
        {"Leaves:Size", true, true},
        {"Meshes:Hang", false, false},
        {"Meshes:Sensitivity:Sky", true, true},
        {"Lighting:Global anchor", false, false},
        {"Placement:Distance", false, true},
        {"Placement:Max distance", true, false},
        {"Season:Visibility", false, false},
    };
    for (const auto& [pszPath, bOnGenerator, bOnNode] : aCases)
    {
        EXPECT_EQ(m_pLeaves->IsPropertyShown(m_pLeaves->FindProperty(pszPath)), bOnGenerator) << pszPath;
        EXPECT_EQ(pLeaf->IsPropertyShown(pLeaf->FindProperty(pszPath)), bOnNode) << pszPath;
    }
}

TEST_F(LeafNode, EachLeafDrawsItsRowOfTheTypeList)
{
    auto& types = *static_cast<RylMultiProperty*>(m_pLeaves->FindProperty("Leaves:Type"));
    types.AddInstance();
    SetLeafGeometry(m_pLeaves, c_nNoMeshChoice);
    const std::vector<CLeafNode*> vLeaves = Grow();
    // With 40 leaves and two rows drawn evenly, about 20 face the camera, with a standard
    // deviation of about 3.2. A tolerance of 12 leaves room for chance but still fails if one row
    // gets all the leaves.
    EXPECT_NEAR(std::ranges::count_if(vLeaves, &CLeafNode::IsCameraFacing), 20, 12);
}

TEST_F(LeafNode, OffersHandlesByMode)
{
    CLeafNode* pLeaf = Grow().front();
    pLeaf->EnsureNodeEdits();
    for (const auto& [nMode, uiCount] : {std::pair(3, 0u), {2, 7u}, {1, 6u}})
    {
        m_model.m_iManipulatorMode = nMode;
        std::vector<CNodeManipulator> vHandles;
        pLeaf->AddManipulators(vHandles);
        EXPECT_EQ(vHandles.size(), uiCount);
    }

    // The loop ends in mode 1, which has six handles. A list of four is too short, so the update
    // must fill those that fit and report the rest instead of writing past the end.
    std::vector<CNodeManipulator> vShort(4);
    pLeaf->UpdateManipulators(vShort);
    EXPECT_EQ(vShort[3].m_pProperty, pLeaf->FindProperty("Placement:Distance"));
    EXPECT_TRUE(IsNear(vShort[3].m_matFrame.Row(2), Normalized(pLeaf->GetLeafPosition() - pLeaf->GetStartPosition())));
    EXPECT_TRUE(m_app.Printed("Node manipulator out of bounds"));
}

TEST_F(LeafNode, KeepsItsSpreadAndOcclusionThroughDocumentsAndComputes)
{
    CLeafNode* pLeaf = Grow().front();
    const RylVector3 vecSpread = pLeaf->GetLeafPosition() + RylVector3(10, 20, 30);
    const RylVector3 vecPlaced = pLeaf->GetLeafPosition();
    // The second call replaces the first. Restoring must then go back to the placed position, not
    // to the earlier spread.
    pLeaf->SetSpreadPosition(vecSpread + c_vecUnitX);
    pLeaf->SetSpreadPosition(vecSpread);
    EXPECT_TRUE(pLeaf->GetExtents().Contains(vecSpread));
    pLeaf->RestorePosition();
    EXPECT_TRUE(pLeaf->GetExtents().Contains(vecPlaced) && !pLeaf->GetExtents().Contains(vecSpread));
    pLeaf->SetSpreadPosition(vecSpread);
    m_model.RecomputeAll();
    Grow();
    const std::vector<RylVector4> vResults(4, {0, 0, 1, 0.25f});
    SOcclusionResults results{vResults};
    pLeaf->ApplyOcclusionResults(0, ~0u, results);

    RylXMLInterface xml;
    xml.NewDocument("Node");
    pLeaf->WriteXml(xml);
    // Position and occlusion are reset before the document is read, so what the last checks find
    // can only have come from it.
    pLeaf->RestorePosition();
    m_model.RecomputeAll();
    Grow();
    ASSERT_EQ(pLeaf->GetSkin(0)->Extras()[0].m_vecOcclusion.w, 1.0f);

    pLeaf->ReadXml(xml);
    Grow();
    EXPECT_TRUE(IsNear(pLeaf->GetSkin(0)->GetAnchor(), vecSpread));
    EXPECT_NEAR(pLeaf->GetSkin(0)->Extras()[0].m_vecOcclusion.w, 0.25f, 0.01f);
}

TEST_F(LeafNode, SurvivesDamagedLevelCounts)
{
    CLeafNode* pLeaf = Grow().front();
    // Neither count may be taken as a size to allocate. Level 5 is not stored, GetSkin(5) gives
    // null, and the next Grow() builds the leaf as usual.
    for (const std::string strCount : {"-1", "2000000000"})
    {
        RylXMLInterface xml;
        ASSERT_TRUE(xml.LoadFromString("<Node><LODs Count='" + strCount +
                                       "'><LOD Level='5'><LeafMeshSkin/></LOD></LODs></Node>"));
        pLeaf->ReadXml(xml);
        EXPECT_EQ(pLeaf->GetSkin(5), nullptr);
        Grow();
        EXPECT_TRUE(pLeaf->HasSkin());
    }
}

// Everything that a leaf keeps after a compute: the node, its edits, its skin, and its share of the model's lists.
TEST_F(LeafNode, ACardAtOneLevelOfDetailCostsAtMostFourKilobytes)
{
    const auto HeapInUse = [] {
        // uordblks counts ordinary blocks in use, and hblkhd the large ones that malloc maps
        // separately. Without the second, big arrays would be missed.
        const struct mallinfo2 info = mallinfo2();
        return static_cast<double>(info.uordblks + info.hblkhd);
    };
    SetLeafGeometry(m_pLeaves, c_nNoMeshChoice);
    // The first 100 leaves pay for allocations made once, so the growth divided by the 5000 added
    // leaves is the cost of one leaf.
    SetCount(m_pLeaves, 100);
    Grow();
    const double dBefore = HeapInUse();

    constexpr int c_nMore = 5000;
    SetCount(m_pLeaves, 100 + c_nMore);
    const std::vector<CLeafNode*> vLeaves = Grow();
    ASSERT_EQ(vLeaves.size(), 100u + c_nMore);
    ASSERT_NE(vLeaves.back()->GetSkin(0), nullptr);
    const double dPerLeaf = (HeapInUse() - dBefore) / c_nMore;
    RecordProperty("BytesPerLeaf", static_cast<int>(dPerLeaf));
    EXPECT_LE(dPerLeaf, 4096.0);
}

// One level is kept in place and more on the heap; a resize carries the levels that it keeps between the two.
TEST(LeafLods, KeepTheirLevelsBetweenPlaceAndHeap)
{
    CLeafLods lods;
    EXPECT_TRUE(lods.empty());
    lods.Reset(1);
    lods[0].m_pSkin = std::make_unique<CSkin>();
    const CSkin* pFirst = lods[0].m_pSkin.get();

    // Going from one level to three moves the first one to the heap. The same pointer shows that
    // its skin was carried over, not made again.
    lods.Resize(3);
    ASSERT_EQ(lods.size(), 3u);
    EXPECT_EQ(lods[0].m_pSkin.get(), pFirst);
    lods[2].m_bRemoved = true;
    lods.Resize(1);
    ASSERT_EQ(lods.size(), 1u);
    EXPECT_EQ(lods[0].m_pSkin.get(), pFirst);
    EXPECT_FALSE(lods[0].m_bRemoved);

    // Unlike Resize(), Reset() keeps nothing, so the skin in level 0 must be gone although the
    // container grows.
    lods.Reset(2);
    EXPECT_EQ(lods.size(), 2u);
    EXPECT_TRUE(std::ranges::none_of(lods, [](const SLeafLod& lod) { return lod.m_pSkin || lod.m_bRemoved; }));
    lods.Reset(0);
    EXPECT_EQ(lods.begin(), lods.end());
}
