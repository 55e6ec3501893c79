/*
 * Drives the root node of a model through its tree generator's property paths and checks what
 * comes out: the disc's mesh, placing and picking on it, the settings passed on to the model, its
 * XML and its overlay. Most tests write a property with Set, which also computes the model, and
 * then read the result from the root node or the model. A property written directly on the tree
 * takes effect at the next compute, and some tests depend on that order. Defaults matter too:
 * several expected numbers rest on a disc of radius 10 that no line sets.
 */
#include "framework/ScopedValue.h"
#include "framework/xml/RylXMLInterface.h"
#include "model/graph/NodeGeometryTypes.h"
#include "model/graph/NodeOverlayBuffers.h"
#include "model/graph/PropertyRecord.h"
#include "support/framework/MathMatchers.h"
#include "support/model/ModelFixture.h"

namespace
{
class StartNode : public CModelTest
{
protected:
    // Writes to the tree generator, not to the root node, and computes at once, so a check may
    // follow directly. To have two values arrive in one compute, write the first through
    // FindProperty and the last through Set.
    void Set(const std::string& strPath, double dValue)
    {
        SetProperty(m_pTree, strPath, dValue);
        m_model.Compute();
    }

    CStartNode& m_root = *m_model.m_pRootNode;
};
} // namespace

TEST_F(StartNode, SegmentCountFollowsTheRadiusWithinBounds)
{
    // The segment count grows with the radius but is held between 32 and 4096, so a radius of 0
    // still gives a mesh and 1e30 does not exhaust memory. For radius 10 the 132 segments mean 134
    // vertices and 266 indices.
    for (const auto& [dRadius, uiSegments] : {std::pair(10.0, 132u), std::pair(0.0, 32u), std::pair(1e30, 4096u)})
    {
        Set("Shape:Radius", dRadius);
        EXPECT_EQ(m_root.GetShapeSkin().GetVertexCount(), uiSegments + 2);
        EXPECT_EQ(m_root.GetShapeSkin().GetIndexCount(), 2 * uiSegments + 2);
        EXPECT_GT(m_root.GetLength(), 0.0f);
    }
}

TEST_F(StartNode, PickingUndoesPlacing)
{
    Set("Shape:Sink", 2);
    SPlacementSpot spot;
    // Full percent and a quarter turn lead from the centre to the rim on the y axis: 10 out and,
    // through the sink, 2 down. The frame's first row points along the rim, towards -x there.
    ASSERT_TRUE(m_root.PlaceChild({.m_fPercent = 1.0f, .m_fTurn = 0.25f}, spot));
    EXPECT_TRUE(IsNear(spot.m_vecPosition, {0, 10, -2}));
    EXPECT_TRUE(IsNear(spot.m_matFrame.Row(0), {-1, 0, 0}));

    Set("Shape:Roll", 0.3);
    // The roll of 0.3 moves the spot, yet the pick below must give back the turn of 0.2 that went
    // in. Picking therefore has to take the roll off again.
    m_root.PlaceChild({.m_fPercent = 0.6f, .m_fTurn = 0.2f}, spot);
    SSurfaceHit hit;
    // The ray starts one unit above the spot and points down at the disc; the same start pointing
    // up must miss.
    ASSERT_TRUE(m_root.IntersectRay({spot.m_vecPosition + c_vecUnitZ, -c_vecUnitZ}, {}, hit));
    EXPECT_FALSE(m_root.IntersectRay({spot.m_vecPosition + c_vecUnitZ, c_vecUnitZ}, {}, hit));

    const std::optional<SSpinePick> pick = m_root.PickSpine({.m_vecPoint = hit.m_sVertex.m_vecPosition});
    ASSERT_TRUE(pick);
    EXPECT_NEAR(pick->m_fPercent, 0.6f, 1e-4f);
    EXPECT_NEAR(pick->m_fTurn, 0.2f, 1e-4f);
    // The point lies in the disc's plane but 11 from the centre, beyond the rim at 10, so there is
    // nothing to pick.
    EXPECT_FALSE(m_root.PickSpine({.m_vecPoint = {11, 0, -2}}));
}

TEST_F(StartNode, SettingsReachTheModel)
{
    EXPECT_EQ(m_model.m_sLod.m_fFar, 300.0f);
    EXPECT_EQ(m_model.GetComputedLodCount(), 1);
    EXPECT_FALSE(m_root.GetCompileSettings().m_bBillboards);

    // These three calls go to the root node itself; the Set calls after them compute the model
    // before anything is checked.
    m_root.ToggleLodEnabled();
    m_root.SetLodPreviewStyle(2);
    m_root.SetInteractiveDegradation(true);
    Set("Level of Detail:Transition range", 0.3);
    Set("Lightmap:Display multiplier", 2);
    EXPECT_EQ(m_model.GetComputedLodCount(), 3);
    EXPECT_EQ(m_model.m_sLod.m_ePreviewStyle, ELodPreviewStyle::Distance);
    // The range of 0.3 set above reaches the model as a width of 1.
    EXPECT_EQ(m_model.m_sLod.m_fTransitionWidth, 1.0f);
    EXPECT_TRUE(m_model.m_sDegradation.m_bInteractiveEnabled && m_model.m_sDegradation.m_bDegradeForces);
    // No line here writes the billboard property: the flag was false while level of detail was off
    // and is true now.
    EXPECT_TRUE(m_root.GetCompileSettings().m_bBillboards);
    EXPECT_EQ(m_root.GetLightmapResolution(false), 128);
    EXPECT_EQ(m_root.GetLightmapResolution(true), 512);
}

TEST_F(StartNode, EachGeometryChoiceSwitchesQuadsForItsOwnGeometry)
{
    const auto Quads = [&] {
        return std::array{m_model.UseQuadsForBranches(), m_model.UseQuadsForFrondsAndLeaves(),
                          m_model.UseQuadsForSubDBranches()};
    };
    EXPECT_EQ(Quads(), (std::array{false, false, false}));
    // The rows build on each other, since nothing is reset between them. The third turns
    // subdivision off while leaves and fronds keep the quads they got in the second.
    for (const auto& [pszPath, nChoice, abQuads] :
         {std::tuple{"Generation:Geometry:Subdivision", 1, std::array{false, false, true}},
          {"Generation:Geometry:Leaves/Fronds/Meshes", 1, std::array{false, true, true}},
          {"Generation:Geometry:Subdivision", 0, std::array{false, true, false}},
          {"Generation:Geometry:Branches/Caps", 1, std::array{true, true, false}}})
    {
        Set(pszPath, nChoice);
        EXPECT_EQ(Quads(), abQuads) << pszPath;
    }
}

TEST_F(StartNode, BillboardsTakeTheFourthLevel)
{
    m_root.ToggleLodEnabled();
    Set("Compile:Make billboards", false);
    Set("Level of Detail:Count", 4);
    EXPECT_EQ(m_model.GetComputedLodCount(), 4);
    EXPECT_FALSE(m_pTree->FindProperty("Compile:Billboard atlas size")->IsEnabled());

    // Billboards take the place of the fourth level, so the stored count itself drops from 4 to 3,
    // not just the computed one.
    Set("Compile:Make billboards", true);
    EXPECT_EQ(m_pTree->FindProperty("Level of Detail:Count")->GetInt(), 3);
    EXPECT_EQ(m_model.GetComputedLodCount(), 3);
}

TEST_F(StartNode, AStoredFourthLevelArrivesBeforeTheSwitchThatAllowsIt)
{
    m_root.ToggleLodEnabled();
    // SetValue does not compute, so the count of 4 is stored while billboards are still on.
    // Lowering it to 3 at this point would lose the stored value before the next line allows it.
    m_pTree->FindProperty("Level of Detail:Count")->SetValue(4);
    Set("Compile:Make billboards", false);
    EXPECT_EQ(m_model.GetComputedLodCount(), 4);
}

TEST_F(StartNode, AtlasSizesHalveDownTo128)
{
    // One side is halved at a time. From 2048x4096 at index 1 it takes four halvings of one side
    // and five of the other to reach 128x128, hence index 10 and eleven names.
    const auto& vSizes = m_root.GetPropertyRecords().at(size_t(ETree::BillboardAtlasSize)).m_vChoiceNames;
    ASSERT_EQ(vSizes.size(), 11u);
    EXPECT_EQ(vSizes[1], "2048x4096");
    EXPECT_EQ(vSizes[10], "128x128");
}

TEST_F(StartNode, ASeedRandomizesRepeatablyButNotWhileRestoring)
{
    const RylProperty& seed = *m_model.Add("Stick", m_pTree)->FindProperty("Random Seeds:Stick");
    Set("Global:Randomize with seed", 1234);
    const int nFirst = seed.GetInt();
    Set("Global:Randomize with seed", 77);
    EXPECT_NE(seed.GetInt(), nFirst);
    Set("Global:Randomize with seed", 1234);
    EXPECT_EQ(seed.GetInt(), nFirst);

    // The flag stays set until the test ends. A seed that arrives while objects are being restored
    // must not overwrite the random seeds restored with them, so the value that 1234 gave remains.
    const CScopedValue restoring(m_app.GetDocumentActivity().m_bRestoringObjects, true);
    Set("Global:Randomize with seed", 77);
    EXPECT_EQ(seed.GetInt(), nFirst);
}

TEST_F(StartNode, OffersOnlyTheSettingsMeantForUsers)
{
    for (const char* pszPath : {"Shape:Radius", "Level of Detail:Count", "Custom:User data 1"})
        EXPECT_TRUE(m_pTree->IsPropertyShown(m_pTree->FindProperty(pszPath))) << pszPath;
    // These properties exist and can be set, as other tests here do; they are only kept out of
    // view.
    for (const char* pszPath : {"APEX:Gravity", "Interactive Degradation:Enabled", "Level of Detail:Near",
                                "Generation:Geometry:Subdivision", "Random Seeds:Physics"})
        EXPECT_FALSE(m_pTree->IsPropertyShown(m_pTree->FindProperty(pszPath))) << pszPath;
}

TEST_F(StartNode, WritesItsSettingsForOtherPrograms)
{
    m_pTree->FindProperty("Custom:User data 2")->SetString("oak");
    Set("Shape:Radius", 4);
    RylXMLInterface xml;
    xml.NewDocument("Node");
    m_root.WriteXml(xml);
    EXPECT_EQ(xml.ReadString("UserData2"), "oak");
    // The fallback is not returned, which shows that an empty value is written as well and not
    // left out.
    EXPECT_EQ(xml.ReadString("UserData3", "missing"), "");

    // This node belongs to no model and is not computed, so ReadXml alone has to bring back the
    // length.
    CStartNode loaded;
    loaded.ReadXml(xml);
    EXPECT_EQ(loaded.GetLength(), m_root.GetLength());
}

TEST_F(StartNode, DrawsItsRimUnlessHidden)
{
    m_model.Compute();
    SNodeOverlayBuffers shown, hidden;
    m_root.AddZonesToBuffer({.m_pBuffers = &shown});
    // Each of the 132 segments of the default disc is a line with two indices of its own, 264 in
    // all.
    EXPECT_EQ(shown.m_cLines.GetIndexCount(), 2 * 132);
    EXPECT_EQ(shown.m_cPoints.GetVertexCount(), 1);

    m_pTree->SetHidden(true);
    m_root.AddZonesToBuffer({.m_pBuffers = &hidden});
    EXPECT_TRUE(hidden.IsEmpty());
}

// The random user found a hidden tree generator to keep the disc of the size it had before an edit, while undo and
// redo gave the disc of the new size.
TEST_F(StartNode, AHiddenTreeFollowsItsSizeScalar)
{
    Set("Shape:Radius", 10);
    m_pTree->SetHidden(true);
    Set("Generation:Size scalar", 0.5);
    // The length is radius times scalar plus 0.001: 10 * 0.5 + 0.001. The small rest keeps it
    // above zero when the scalar is 0.
    EXPECT_FLOAT_EQ(m_root.GetLength(), 5.001f);
    Set("Generation:Size scalar", 0);
    EXPECT_FLOAT_EQ(m_root.GetLength(), 0.001f);
}

// The random user found a roll at the end of the field's range to put the roots nowhere.
TEST_F(StartNode, ARollOfAnySizeTurnsTheChildrenAroundTheDisc)
{
    CGenerator* pTrunks = m_model.Add("Stick", m_pTree, 3);
    // Returns the start positions of the three sticks followed by the disc's vertices, in the same
    // order for each roll, so two results can be compared index by index.
    const auto GetPositions = [&](double dRoll) {
        Set("Shape:Roll", dRoll);
        std::vector<RylVector3> vPositions;
        for (const CNode* pNode : pTrunks->GetNodes())
            vPositions.push_back(pNode->GetStartPosition());
        for (const SSkinVertex& vertex : m_root.GetShapeSkin().Vertices())
            vPositions.push_back(vertex.m_vecPosition);
        return vPositions;
    };
    const std::vector<RylVector3> vHalf = GetPositions(0.5);
    // Rolls of 0.5 and 4.5 must give the same places, since the difference is made of whole turns.
    const std::vector<RylVector3> vTwoTurnsOn = GetPositions(4.5);
    ASSERT_EQ(vTwoTurnsOn.size(), vHalf.size());
    for (size_t i = 0; i < vHalf.size(); ++i)
        EXPECT_TRUE(IsNear(vTwoTurnsOn[i], vHalf[i], 1e-3f)) << i;
    // At 1e30 a float can no longer tell one part of a turn from another, so these rolls only have
    // to give finite coordinates.
    for (const double dRoll : {-3.40282e+38, 1e30, double(NAN)})
    {
        for (const RylVector3& vecPosition : GetPositions(dRoll))
            EXPECT_TRUE(std::isfinite(vecPosition.x) && std::isfinite(vecPosition.y)) << dRoll;
    }
}
