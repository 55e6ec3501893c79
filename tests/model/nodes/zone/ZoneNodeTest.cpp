/*
 * Checks how a zone places itself, how children find a place on it, and how its mesh is drawn,
 * hit, edited and stored. The tests set generator properties by path and then grow the tree, which
 * carries the change into the nodes. Many expected values come from the roof mesh, which has 40
 * triangles and the height 50 - |x| over a plan of 100 by 100. The closing test saves a document,
 * loads it again and compares the two trees.
 */
#include "framework/xml/RylXMLInterface.h"
#include "model/graph/NodeGeometryTypes.h"
#include "model/graph/NodeManipulator.h"
#include "model/nodes/zone/ZoneSurface.h"
#include "support/model/DocumentFixture.h"
#include "support/model/ZoneFixture.h"

namespace
{
class ZoneNode : public CModelTest
{
protected:
    static constexpr size_t c_uiChildren = 200;

    // Recomputes the tree and returns the first zone node. A failed compute is reported without
    // stopping the test; at(0) throws when no zone grew, and the cast throws for a node of another
    // type.
    CZoneNode& Grow()
    {
        EXPECT_TRUE(m_model.ComputeAndCull());
        return dynamic_cast<CZoneNode&>(*m_pZones->GetNodes().at(0));
    }

    // Where the children that found a place stand.
    std::vector<RylVector3> GrowFeet()
    {
        Grow();
        std::vector<RylVector3> vFeet;
        for (const CNode* pChild : m_pChildren->GetNodes())
        {
            // A refused child stays in the node list, so its position must be tested before it
            // counts.
            if (pChild->IsValidPosition())
                vFeet.push_back(pChild->GetStartPosition());
        }
        return vFeet;
    }

    // Overwrites the first mask but keeps its ID, so a generator that already refers to it stays
    // linked. The mask is applied to the children only while they have none, so repeated calls do
    // not pile up instances.
    void UseMask(SAssetMask mask)
    {
        SAssetMask& stored = m_model.GetAssets().GetMasks().at(0);
        mask.ID = stored.ID;
        stored = mask;
        m_model.OnMasksChanged(true, true);
        if (m_pChildren->GetSharedProperties().m_pMasks->GetInstanceCount() == 0)
            m_pChildren->ApplyDroppedMask(mask.ID);
    }

    // Declared before m_pChildren, whose initializer needs it as the parent.
    CGenerator* m_pZones = m_model.Add("Zone", m_pTree, 1);
    CGenerator* m_pChildren = m_model.Add("Proxy", m_pZones, c_uiChildren);
};

TEST_F(ZoneNode, ChildrenOfADiscLieInItsPlaneWithinItsRadius)
{
    SetProperty(m_pZones, "Placement:Radius", 30);
    // An angle of 1 is half a turn, so this is 0.25 x 180 = 45 degrees.
    SetProperty(m_pZones, "Placement:Angle", 0.25);
    const CZoneNode& zone = Grow();
    EXPECT_NEAR(AngleBetween(zone.GetStartFrame().Row(2), c_vecUnitZ), 45.0f, 0.01f);

    float fFarthest = 0.0f;
    for (const RylVector3& vecFoot : GrowFeet())
    {
        EXPECT_NEAR(Dot(vecFoot - zone.GetCenter(), zone.GetStartFrame().Row(2)), 0.0f, 1e-3f);
        fFarthest = std::max(fFarthest, Distance(vecFoot, zone.GetCenter()));
    }
    EXPECT_LE(fFarthest, 30.001f);
    // Catches children that all crowd round the centre, which the upper bound alone would let
    // pass.
    EXPECT_GT(fFarthest, 20.0f);

    // Hanging levels the zone even when it faces straight down.
    SetProperty(m_pZones, "Placement:Orientation:Hang", 1);
    for (const double dAngle : {0.25, 1.0})
    {
        SetProperty(m_pZones, "Placement:Angle", dAngle);
        EXPECT_TRUE(IsNear(Grow().GetStartFrame().Row(2), c_vecUnitZ)) << dAngle;
    }
}

TEST_F(ZoneNode, FloatsBetweenItsInnerAndOuterDistance)
{
    GetCurve(m_pZones, "Placement:Distance").SetVariance(0.0f);
    GetCurve(m_pZones, "Placement:Max distance").SetProfilePreset(ECurvePreset::Max);
    const struct
    {
        // The second case fits 1 + (2 - 1) x 0.5^2 = 1.25, with the exponent acting on a fraction
        // of one half. In the third the maximum lies below the minimum, and the minimum wins.
        float fMin, fMax, fExponent, fExpected;
    } aCases[] = {{0, 0, 1, 0}, {1, 2, 2, 1.25f}, {3, 2, 1, 3}};
    for (const auto& test : aCases)
    {
        SetProperty(m_pZones, "Placement:Min distance", test.fMin);
        SetProperty(m_pZones, "Placement:Max distance", test.fMax);
        SetProperty(m_pZones, "Placement:Exponent", test.fExponent);
        const CZoneNode& zone = Grow();
        EXPECT_TRUE(IsNear(zone.GetCenter(), zone.GetStartPosition() + c_vecUnitZ * test.fExpected));
    }
}

TEST_F(ZoneNode, TheOutlineGetsFinerWithTheRadiusUpToALimit)
{
    SetProperty(m_pZones, "Meshes:Place at origin", true);
    // A zero radius still gets 32 segments, hence 2 x 32 + 2 = 66 indices, and a positive length.
    // A huge radius stops at 4096 segments.
    for (const auto& [dRadius, uiSegments] : {std::pair(0.0, 32u), {1.0, 42u}, {1e9, 4096u}})
    {
        SetProperty(m_pZones, "Placement:Radius", dRadius);
        const CZoneNode& zone = Grow();
        EXPECT_EQ(zone.GetOutline().GetIndexCount(), 2 * uiSegments + 2);
        EXPECT_GT(zone.GetLength(), 0.0f);
    }
}

TEST_F(ZoneNode, ChildrenOfAMeshStandOnItAndFollowAdhesionAndSink)
{
    SetZoneMesh(m_pZones, AddRoofMesh(m_model));
    // The length is the square root of the surface area. Both sides slope at 45 degrees, so the
    // area is 100 x 100 x sqrt(2), about 14142.
    EXPECT_NEAR(Square(Grow().GetLength()), 10000.0f * std::sqrt(2.0f), 1.0f);
    ASSERT_EQ(GrowFeet().size(), c_uiChildren);
    for (const CNode* pChild : m_pChildren->GetNodes())
    {
        EXPECT_NEAR(pChild->GetStartPosition().z, 50.0f - std::abs(pChild->GetStartPosition().x), 1e-3f);
        // Without adhesion a child stays upright, although the roof slopes beneath it.
        EXPECT_TRUE(IsNear(pChild->GetStartFrame().Row(2), c_vecUnitZ));
    }

    SetProperty(m_pZones, "Meshes:Growth:Surface Adhesion", 1);
    SetProperty(m_pZones, "Meshes:Growth:Constant sink", 2);
    SetProperty(m_pZones, "Meshes:Growth:Slope based sink", 10);
    Grow();
    // The slope part follows (1 - cos) / 2, which is 0 on level ground and 0.1464 at 45 degrees,
    // so the sink is 2 + 10 x 0.1464 = 3.46. It acts straight down, so x still tells the roof
    // height above the foot.
    const float fSink = 2.0f + 10.0f * (1.0f - std::sqrt(0.5f)) / 2.0f;
    for (const CNode* pChild : m_pChildren->GetNodes())
    {
        const RylVector3& vecFoot = pChild->GetStartPosition();
        EXPECT_NEAR(vecFoot.z + fSink, 50.0f - std::abs(vecFoot.x), 1e-3f);
        EXPECT_TRUE(IsNear(pChild->GetStartFrame().Row(2), Normalized({std::copysign(1.0f, vecFoot.x), 0.0f, 1.0f})));
    }
}

TEST_F(ZoneNode, MasksRefuseChildrenUnlessTheyMayTryAgain)
{
    SetZoneMesh(m_pZones, AddRoofMesh(m_model));
    const auto Mask = [](const auto& Change) {
        SAssetMask mask;
        Change(mask);
        return mask;
    };
    // Pairs each mask with the region it leaves open. A relative minimum of 0.7 over a height of
    // 50 is z = 35, and a U of 0.25 over x from -50 to 50 is x = -25. The exclusive mask refuses
    // what it matches, so a maximum U of 0.5 leaves the east half.
    const std::pair<SAssetMask, bool (*)(const RylVector3&)> aCases[] = {
        {Mask([](SAssetMask& m) { m.MinElevation = 0.7f; }), [](const RylVector3& v) { return v.z > 34.99f; }},
        {Mask([](SAssetMask& m) { m.UseRelative = false, m.AbsMaxElevation = 12.0f; }),
         [](const RylVector3& v) { return v.z < 12.01f; }},
        {Mask([](SAssetMask& m) { m.Type = EMaskType::Texcoord, m.MaxU = 0.25f; }),
         [](const RylVector3& v) { return v.x < -24.99f; }},
        {Mask([](SAssetMask& m) { m.Type = EMaskType::Texcoord, m.MaxU = 0.5f, m.Exclusive = true; }),
         [](const RylVector3& v) { return v.x > -0.01f; }},
    };
    for (const auto& [mask, IsAllowed] : aCases)
    {
        UseMask(mask);
        SetProperty(m_pZones, "Meshes:Growth:Adapt to masks", false);
        const std::vector<RylVector3> vOnce = GrowFeet();
        // The open regions cover 30, 24, 25 and 50 percent of the roof, so a single try per child
        // should give between 20 and 140 of 200.
        EXPECT_GT(vOnce.size(), c_uiChildren / 10);
        EXPECT_LT(vOnce.size(), c_uiChildren * 7 / 10);
        EXPECT_TRUE(std::ranges::all_of(vOnce, IsAllowed));

        SetProperty(m_pZones, "Meshes:Growth:Adapt to masks", true);
        const std::vector<RylVector3> vRetried = GrowFeet();
        EXPECT_GT(vRetried.size(), c_uiChildren * 9 / 10);
        EXPECT_TRUE(std::ranges::all_of(vRetried, IsAllowed));
    }

    // Both roof sides are steeper than this limit, so trying again, still switched on from the
    // loop, cannot help.
    UseMask(Mask([](SAssetMask& m) { m.MaxSlope = 0.1f; }));
    EXPECT_TRUE(GrowFeet().empty());
}

TEST_F(ZoneNode, AnOpenTerrainMaskRefusesNothingOnATiltedFlatMesh)
{
    SetZoneMesh(m_pZones, AddFloorMesh(m_model));
    SetProperty(m_pZones, "Meshes:Place at origin", false);
    SetProperty(m_pZones, "Placement:Angle", 0.17);
    // A default mask must let all 200 children stand, even though the flat mesh has no height of
    // its own for relative elevation limits and is tilted by 0.17 x 180 = 30.6 degrees.
    UseMask({});
    EXPECT_EQ(GrowFeet().size(), c_uiChildren);
}

TEST_F(ZoneNode, ForcesKeepTheTrianglesThatFaceTheirPull)
{
    SetZoneMesh(m_pZones, AddRoofMesh(m_model));
    const CSkin& skin = *Grow().GetSkin(0);
    const auto PullEast = [](const RylVector3&, const RylMatrix3&) { return c_vecUnitX; };
    // The counts fit 40 x (1 - influence) - 1, with at least one triangle kept: 39, 19, then 1
    // instead of -1.
    for (const auto& [fInfluence, uiKept] : {std::pair(0.0f, 39u), {0.5f, 19u}, {1.0f, 1u}})
    {
        const CZoneSurface surface(skin, {}, {.m_fnPull = PullEast, .m_fForceInfluence = fInfluence});
        ASSERT_EQ(surface.GetTriangles().size(), uiKept);
        // The best facing triangles come first. Twenty of the forty lie east of the ridge, so the
        // twentieth, or the last one kept if there are fewer, must still start at x = 0 or beyond.
        EXPECT_GE(skin.GetCorner(surface.GetTriangles()[std::min(uiKept, 20u) - 1].m_uiFirstIndex, 0).x, -0.001f);
    }
}

TEST_F(ZoneNode, AreaInfluenceSpreadsChildrenEvenlyOverUnevenTriangles)
{
    const int nMeshId = AddRoofMesh(m_model);
    // Flattens the roof and stretches its east side ninefold: 20 triangles cover a width of 50 in
    // the west and 20 cover 450 in the east. Choosing by triangle puts about 100 of 200 children
    // in the west, choosing by area 200 x 50 / 500 = 20.
    for (SAssetMeshVertex& vertex : m_model.GetAssets().GetMesh(nMeshId)->Lods[0].Vertices)
        vertex.Position = {vertex.Position.x * (vertex.Position.x > 0.0f ? 9.0f : 1.0f), vertex.Position.y, 0.0f};
    SetZoneMesh(m_pZones, nMeshId);

    const auto CountWest = [&] {
        return std::ranges::count_if(GrowFeet(), [](const RylVector3& v) { return v.x < 0; });
    };
    EXPECT_NEAR(CountWest(), 100, 25);
    SetProperty(m_pZones, "Meshes:Growth:Area influence", true);
    EXPECT_NEAR(CountWest(), 20, 12);
}

TEST_F(ZoneNode, SkinsFollowTheMeshAndTheLevelsOfDetail)
{
    const int nFloorId = AddFloorMesh(m_model, /*nLods=*/2);
    SetProperty(m_pTree, "Level of Detail:Enabled", true);
    SetProperty(m_pTree, "Level of Detail:Count", 3);
    SetZoneMesh(m_pZones, AddRoofMesh(m_model));
    // This reference is used across later calls to Grow, so recomputing has to keep the node
    // object and only refill it.
    const CZoneNode& zone = Grow();
    EXPECT_EQ(zone.GetSkin(0)->GetTriangleCount(), 40u);

    SetMeshRow(m_pZones, "Meshes:Meshes", nFloorId);
    Grow();
    EXPECT_EQ(zone.GetSkin(0)->GetTriangleCount(), 4u);
    EXPECT_EQ(zone.GetSkin(2)->GetTriangleCount(), 2u); // the mesh has no third level

    // Enabled meshes with none chosen leave an empty skin and no place for children. Disabled
    // meshes leave no skin at all, and the children stand on the disc again.
    SetMeshRow(m_pZones, "Meshes:Meshes", c_nNoMeshChoice);
    EXPECT_TRUE(GrowFeet().empty());
    EXPECT_FALSE(zone.GetSkin(0)->HasGeometry());

    SetProperty(m_pZones, "Meshes:Enable", false);
    EXPECT_EQ(GrowFeet().size(), c_uiChildren);
    EXPECT_EQ(zone.GetSkin(0), nullptr);
}

TEST_F(ZoneNode, AMeshIsInTheSamePlaceWithAndWithoutWind)
{
    SetZoneMesh(m_pZones, AddRoofMesh(m_model));
    SetProperty(m_pZones, "Meshes:Place at origin", false);
    SetProperty(m_pZones, "Placement:Min distance", 7);
    // Wind moves the mesh from the zone batch to the branch batch, while the 40 primitives, the
    // vertex height and the ray hit must stay as they were.
    for (const EGeometryKind eKind : {GEOMETRY_ZONES, GEOMETRY_BRANCHES})
    {
        SetProperty(m_pZones, "Meshes:Apply wind", eKind == GEOMETRY_BRANCHES);
        const CZoneNode& zone = Grow();
        m_model.UpdateRenderBatches();
        EXPECT_EQ(m_model.m_sStatistics.m_anPrimitiveCounts[eKind], 40);

        SMeshAssetPiece piece;
        EXPECT_FALSE(zone.GetMeshAssetGeometry(GEOMETRY_FRONDS, 0, piece));
        ASSERT_TRUE(zone.GetMeshAssetGeometry(eKind, 0, piece));
        EXPECT_NEAR(piece.m_vVertices[0].m_vecPosition.z, 7.0f, 1e-3f);

        // A local point on the east slope, since 50 - 22 = 28; the frame and the centre carry it
        // into the world.
        const RylVector3 vecSlope = zone.GetCenter() + RylVector3(22.0f, 3.0f, 28.0f) * zone.GetStartFrame();
        const SRay ray{vecSlope + c_vecUnitZ * 30.0f, -c_vecUnitZ};
        SSurfaceHit hit;
        EXPECT_FALSE(zone.IntersectRay(ray, {.m_fMaxDistance = 1.0f}, hit));
        ASSERT_TRUE(zone.IntersectRay(ray, {.m_fMaxDistance = 2.0f}, hit));
        EXPECT_TRUE(IsNear(hit.m_sVertex.m_vecPosition, vecSlope, 1e-3f));
    }
}

TEST_F(ZoneNode, SetupMeshGeneratorTakesThePositionOfTheMesh)
{
    AddFloorMesh(m_model);
    const int nRoofId = AddRoofMesh(m_model);
    m_model.GetAssets().RemoveMesh(0);
    m_model.OnMeshesChanged(true, true);
    // The argument 1 is a position in a list, while the choice it leaves on the zone is compared
    // with the ID of the roof.
    CZoneNode::SetupMeshGenerator(1, m_pZones->GetKindProperties());
    EXPECT_EQ(Grow().GetMeshChoice(), nRoofId);
    EXPECT_TRUE(Grow().GetCenter().IsZero());
}

TEST_F(ZoneNode, SheetsAndHandlesFollowTheSwitches)
{
    CZoneNode& zone = Grow();
    zone.EnsureNodeEdits();
    // Adds two booleans, one for the generator's sheet and one for the node's, so 1 means that a
    // single sheet shows the property and 2 that both do.
    const auto CountShown = [&](const char* pszPath) {
        Grow();
        return m_pZones->IsPropertyShown(m_pZones->FindProperty(pszPath)) +
               zone.IsPropertyShown(zone.FindProperty(pszPath));
    };
    EXPECT_EQ(CountShown("Placement:Distance"), 1);
    EXPECT_EQ(CountShown("Meshes:Enable"), 2);
    EXPECT_EQ(CountShown("Meshes:Size"), 0);
    SetProperty(m_pZones, "Meshes:Enable", true);
    EXPECT_EQ(CountShown("Meshes:Size"), 2);
    // Shown and enabled are separate states: the size is visible here but cannot be edited yet.
    EXPECT_FALSE(m_pZones->FindProperty("Meshes:Size")->IsEnabled());
    EXPECT_EQ(CountShown("Ambient Occlusion:Min"), 0);
    SetProperty(m_pZones, "Meshes:Include in model", true);
    EXPECT_EQ(CountShown("Ambient Occlusion:Min"), 2);

    // Each pass counts the handles and then moves on to the next mode; the third mode has none.
    for (const size_t uiCount : {7u, 6u, 0u})
    {
        std::vector<CNodeManipulator> vHandles;
        zone.AddManipulators(vHandles);
        EXPECT_EQ(vHandles.size(), uiCount);
        m_model.CycleManipulatorMode();
    }
}

// The number of children of a mesh zone depends on the sizes of all the generator's zones.
TEST_F(ZoneNode, GrowsTheSameOnAnyNumberOfThreadsAndAfterEdits)
{
    // Builds and describes a model of its own. The detour computes once with the old sizes,
    // leaving results that the later edits must replace completely.
    const auto Describe = [](int nThreads, bool bDetour) {
        const CScopedThreadCount threads(nThreads);
        CTestModel model;
        CGenerator* pZones = model.Add("Zone", model.GetTreeGenerator(), 12);
        CGenerator* pProxies = model.Add("Proxy", pZones);
        SetProperty(pProxies, "Generation:Mode", static_cast<int>(EGenerationMode::Proportional));
        SetProperty(pProxies, "Generation:Proportional:Number", 20);
        SetZoneMesh(pZones, AddRoofMesh(model));
        GetCurve(pZones, "Meshes:Size").SetVariance(30.0f);
        if (bDetour)
            model.ComputeAndCull();
        SetProperty(pZones, "Meshes:Use actual size", false);
        SetProperty(pZones, "Meshes:Size", 40);
        model.ComputeAndCull();
        // Twenty children for each of 12 zones make 240, and the tolerance allows one child per
        // zone.
        EXPECT_NEAR(pProxies->GetNodeCount(), 12 * 20, 12);
        return DescribeTree(model);
    };
    EXPECT_TRUE(IsSameTree(Describe(1, false), Describe(8, true)));
}

TEST_F(ZoneNode, SurvivesDamagedLevelCounts)
{
    SetZoneMesh(m_pZones, AddRoofMesh(m_model));
    CZoneNode& zone = Grow();
    // A count of -1 is raised to one level and two billion is cut to four, so the skin just below
    // the limit exists and the next does not. The stored level 5 lies outside both ranges.
    for (const auto& [strCount, nLevels] : {std::pair<std::string, int>("-1", 1), {"2000000000", 4}})
    {
        RylXMLInterface xml;
        ASSERT_TRUE(xml.LoadFromString("<Node><LODs Count='" + strCount +
                                       "'><LOD Level='5'><ZoneMeshSkin/></LOD></LODs></Node>"));
        zone.ReadXml(xml);
        EXPECT_NE(zone.GetSkin(nLevels - 1), nullptr) << strCount;
        EXPECT_EQ(zone.GetSkin(nLevels), nullptr) << strCount;
        // Growing again rebuilds the first skin from the mesh, whatever was read.
        EXPECT_EQ(Grow().GetSkin(0)->GetTriangleCount(), 40u);
    }
}

class ZoneDocument : public CDocumentTest
{
};

TEST_F(ZoneDocument, KeepsOcclusionAndCulledChildren)
{
    SetProperty(m_pTree, "Level of Detail:Enabled", true);
    SetProperty(m_pTree, "Level of Detail:Count", 2);
    CGenerator* pZones = m_document.Add("Zone", m_pTree, 1, "Hill");
    CGenerator* pProxies = m_document.Add("Proxy", pZones, 300, "Posts");
    const int nMeshId = AddRoofMesh(m_model);
    m_model.GetAssets().GetMesh(nMeshId)->Embedded = true;
    SetZoneMesh(pZones, nMeshId);
    SetProperty(pZones, "Meshes:Include in model", true);
    m_document.Idle();
    m_model.CullProxies();
    // Without a culled child here, the comparison after loading would say nothing about culling.
    ASSERT_TRUE(std::ranges::any_of(pProxies->GetNodes(), &CNode::IsCulled));

    const std::vector<RylVector4> vShade(80, {0.0f, 0.0f, 1.0f, 0.25f});
    SOcclusionResults results{vShade};
    // Only level 1 gets the shade of 0.25 and level 0 keeps 1.0, so the reloaded values also show
    // that the levels were not mixed up.
    pZones->GetNodes()[0]->ApplyOcclusionResults(/*nLod=*/1, ~0u, results);
    const std::string strPath = m_folder.Path("zone.qzh");
    ASSERT_TRUE(m_document.Save(strPath, true));

    CTestDocument reopened;
    ASSERT_TRUE(reopened.Load(strPath));
    reopened.Idle();
    EXPECT_TRUE(IsSameTree(DescribeTree(m_model), DescribeTree(reopened.m_cTreeModel)));
    const auto& zone = dynamic_cast<CZoneNode&>(*reopened.Find("Hill")->GetNodes().at(0));
    EXPECT_NEAR(zone.GetSkin(0)->Extras()[5].m_vecOcclusion.w, 1.0f, 0.01f);
    EXPECT_NEAR(zone.GetSkin(1)->Extras()[5].m_vecOcclusion.w, 0.25f, 0.01f);
}
} // namespace
