/*
 * Tests forces that act through a mesh, using a flat floor at z = 1 so that heights and angles can
 * be checked by hand. The fixture creates the floor and its force; Set changes a property and
 * recomputes, Offset and Test query the result, and IncludeWithThreeLods turns the force into
 * visible model geometry with three levels. The first tests cover steering and collisions, the
 * later ones level selection, occlusion, export and mesh collections.
 */
#include "framework/xml/RylXMLInterface.h"
#include "geometry/LightmapCharts.h"
#include "model/graph/NodeGeometryTypes.h"
#include "support/framework/MathMatchers.h"
#include "support/model/ForceFixture.h"

#include <sstream>

namespace
{
// Unit length: one unit along it moves 0.6 sideways and drops 0.8.
constexpr RylVector3 c_vecSlant(0.6f, 0.0f, -0.8f);

// A mesh force whose floor lies at z = 1.
class MeshForce : public CModelTest
{
protected:
    // No Compute runs here, so a test must go through Set or another helper that computes before
    // it queries the force.
    MeshForce() { m_pForce->SetTranslation({0, 0, 1}); }

    void Set(const std::string& strName, double dValue)
    {
        SetProperty(m_pForce, strName, dValue);
        m_model.Compute();
    }

    RylVector3 Offset(const RylVector3& vecGrowth) const
    {
        // Weight 2 times the default strength 0.5 gives length 1. The point is 3 above the floor,
        // and growth goes in the third row of the frame.
        return m_pForce->ComputeOffset(2, {{}, {}, {2, -3, 4}, {{}, {}, vecGrowth}});
    }

    static SGrowthStep Step(float fHeight, const RylVector3& vecDirection, float fRadius = 0.0f)
    {
        // The height is measured from the floor, hence the added 1. The step is 1 long, so heading
        // straight down from 0.9 crosses the floor and from 1.1 does not.
        return {vecDirection, {2, -3, 1 + fHeight}, vecDirection, 1.0f, fRadius, fRadius, /*grown*/ 1.0f};
    }
    // Takes the step by value because TestCollision may turn its direction. Tests that check the
    // new direction call TestCollision themselves.
    ECollideAction Test(SGrowthStep sStep) const { return m_pForce->TestCollision(sStep); }

    void IncludeWithThreeLods()
    {
        const int nMaterial = m_model.GetAssets().AddMaterial("Stone");
        m_model.OnMaterialsChanged(true, true);
        // AddMaterial returns an index while DropMaterial wants an ID, so the ID is looked up in
        // the list.
        m_pForce->DropMaterial(m_model.GetAssets().GetMaterials()[nMaterial].ID);
        m_pForce->DropMesh(AddFloorMesh(m_model, 3));
        m_model.Compute();
        m_pForce->SetLodCount(3, true);
        m_pForce->UpdateLodGeometry();
    }

    std::vector<uint32_t> TriangleCounts() const
    {
        std::vector<uint32_t> vCounts;
        // The number of counts so far is also the next level to ask for; a null skin marks the
        // end.
        while (const CSkin* pSkin = m_pForce->GetLodSkin(static_cast<int>(vCounts.size())))
            vCounts.push_back(pSkin->GetTriangleCount());
        return vCounts;
    }

    float Occlusion(int nLod) const { return m_pForce->GetLodSkin(nLod)->Extras()[0].m_vecOcclusion.w; }

    // Must stay declared before m_pForce, whose initializer uses it.
    int m_nFloor = AddFloorMesh(m_model);
    CForceObject* m_pForce = AddForce(m_model, EForceType::Mesh, m_nFloor);
};
} // namespace

TEST_F(MeshForce, AvoidSteersAlongTheSurfaceAndAttractPullsToIt)
{
    Set("Mesh:Force action", 0);
    // The floor cancels the downward part, leaving a push along X. Its length of 0.8 matches the
    // share of the growth that heads into the floor.
    EXPECT_TRUE(IsNear(Offset(c_vecSlant), {0.8f, 0, 0}));
    // Nothing to steer: parallel to the floor, away from it, and straight down, where no direction
    // along the surface stands out.
    for (const RylVector3& vecGrowth : {c_vecUnitX, -c_vecSlant, -c_vecUnitZ})
        EXPECT_TRUE(IsNear(Offset(vecGrowth), {}));
    Set("Force:Strength", -0.5);
    EXPECT_EQ(Offset(c_vecSlant), RylVector3());

    Set("Mesh:Force action", 1);
    Set("Attenuation:Type", 1);
    Set("Attenuation:Distance", 4);
    // The strength is still -0.5, so the pull is reversed and points up. The falloff of 5 is
    // limited to the distance 4, and at height 3 that leaves (4 - 3) / 4 = 0.25.
    EXPECT_TRUE(IsNear(Offset(c_vecUnitX), {0, 0, 0.25f}));

    Set("Mesh:Mesh", 0);
    EXPECT_EQ(Offset(c_vecUnitX), RylVector3());
}

TEST_F(MeshForce, PruneAndStopKeepTheirOwnClearances)
{
    Set("Mesh:Collide action", 2);
    // The step ends 0.5 above the floor without touching it, yet is pruned: pruning keeps a
    // clearance that stopping below does not.
    EXPECT_EQ(Test(Step(1.5f, -c_vecUnitZ)), ECollideAction::Prune);
    EXPECT_EQ(Test(Step(2.5f, -c_vecUnitZ)), ECollideAction::None);

    Set("Mesh:Collide action", 3);
    EXPECT_EQ(Test(Step(0.9f, -c_vecUnitZ)), ECollideAction::Stop);
    EXPECT_EQ(Test(Step(1.1f, -c_vecUnitZ)), ECollideAction::None);
    // Runs parallel to the floor, but the radius 0.3 is more than the height 0.2.
    EXPECT_EQ(Test(Step(0.2f, c_vecUnitX, 0.3f)), ECollideAction::Stop);

    Set("Mesh:Collide action", 4);
    EXPECT_EQ(Test(Step(0.9f, -c_vecUnitZ)), ECollideAction::Destroy);
    Set("Force:Enabled", false);
    EXPECT_EQ(Test(Step(0.9f, -c_vecUnitZ)), ECollideAction::None);
}

TEST_F(MeshForce, AnObstructedStepEndsAtItsClearanceOrGivesUp)
{
    Set("Mesh:Collide action", 1);
    Set("Mesh:Give up action", 3);
    EXPECT_EQ(Test(Step(3, c_vecSlant, 0.1f)), ECollideAction::None);

    // It ends 0.2 above the floor, and is pushed out to 0.4: a drop of 0.6 in place of 0.8.
    const SGrowthStep sNear = Step(1, c_vecSlant, 0.4f);
    SGrowthStep sStep = sNear;
    EXPECT_EQ(m_pForce->TestCollision(sStep), ECollideAction::Obstruct);
    EXPECT_TRUE(IsNear(sStep.m_vecDirection, {0.8f, 0, -0.6f}));

    Set("Mesh:Obstruction distance", 10);
    // Reaching 0.7 from 0.1 needs a rise of 0.6, so the full turn would give (0.8, 0, 0.6). With
    // an obstruction distance of 10, a step of length 1 makes only a tenth of that turn.
    sStep = Step(0.1f, c_vecUnitX, 0.7f);
    EXPECT_EQ(m_pForce->TestCollision(sStep), ECollideAction::Obstruct);
    EXPECT_TRUE(IsNear(sStep.m_vecDirection, Normalized(Lerp(c_vecUnitX, {0.8f, 0, 0.6f}, 0.1f))));

    // The clearance is out of the step's reach.
    sStep = Step(0.1f, c_vecUnitX, 5);
    m_pForce->TestCollision(sStep);
    EXPECT_TRUE(IsNear(sStep.m_vecDirection, c_vecUnitX));

    // The same step that was steered above now may not turn at all, so the give-up action 3, Stop,
    // applies.
    Set("Mesh:Max angle", 0);
    EXPECT_EQ(Test(sNear), ECollideAction::Stop);
    Set("Mesh:Max angle", 1);
    Set("Mesh:Max iterations", 1);
    EXPECT_EQ(Test(sNear), ECollideAction::Stop);
}

TEST_F(MeshForce, TheCurveChoosesTheMeshLevelOfEachModelLevel)
{
    IncludeWithThreeLods();
    EXPECT_EQ(TriangleCounts(), (std::vector<uint32_t>{6, 4, 2}));
    // This mesh has a single level of 2 triangles, which then has to serve all three model levels.
    m_pForce->DropMesh(m_nFloor);
    EXPECT_EQ(TriangleCounts(), (std::vector<uint32_t>{2, 2, 2}));
    m_pForce->SetLodCount(3, false);
    EXPECT_EQ(TriangleCounts(), (std::vector<uint32_t>{2}));

    // Removes the floor, the first mesh in the list. The force falls back to mesh 0, none, and
    // keeps one empty skin instead of a stale one.
    m_model.GetAssets().RemoveMesh(0);
    m_model.OnMeshesChanged(true, true);
    EXPECT_EQ(m_pForce->GetMeshIndex(), 0);
    EXPECT_EQ(TriangleCounts(), (std::vector<uint32_t>{0}));
}

TEST_F(MeshForce, OcclusionSurvivesRebuildsAndADocument)
{
    IncludeWithThreeLods();
    SOcclusionPoints points;
    m_pForce->CollectOcclusionGeometry(2, ~0u, points);
    ASSERT_EQ(points.m_vPositions.size(), 4u);
    // The points are in world space: the floor corner (10, 10, 0) is raised by the force's
    // translation.
    EXPECT_EQ(points.m_vPositions[2], RylVector3(10, 10, 1));

    const std::vector<RylVector4> vValues(4, {0, 0, 1, 0.25f});
    SOcclusionResults results{vValues};
    m_pForce->ApplyOcclusionResults(2, ~0u, results);
    // Moving the force must not throw the stored values away.
    m_pForce->SetTranslation({5, 5, 5});
    EXPECT_EQ(Occlusion(2), 0.25f);

    RylXMLInterface xml;
    xml.NewDocument("Extra");
    m_pForce->WriteXml(xml);
    m_pForce->ClearAmbientOcclusion();
    EXPECT_EQ(Occlusion(2), 1.0f);
    m_pForce->ReadXml(xml);
    EXPECT_EQ(Occlusion(2), 0.25f);
    // Values were applied to level 2 only, so level 1 keeps the unoccluded 1.0.
    EXPECT_EQ(Occlusion(1), 1.0f);
}

TEST_F(MeshForce, ExportsShowTheOcclusionThroughTheForcesOwnValues)
{
    IncludeWithThreeLods();
    SOcclusionPoints points;
    m_pForce->CollectOcclusionGeometry(0, ~0u, points);
    const std::vector<RylVector4> vValues(points.m_vPositions.size(), {0, 0, 1, 0.25f});
    SOcclusionResults results{vValues};
    m_pForce->ApplyOcclusionResults(0, ~0u, results);

    RylXMLInterface xml;
    xml.NewDocument("Tree");
    ASSERT_TRUE(m_pForce->WriteGeometryXml(xml, 0));
    ASSERT_TRUE(xml.GoToChild("Geometry") && xml.GoToChild("Vertices"));
    // (0.25 + offset 0.3 - 0.5) * contrast 1 + 0.5, within min 0.1 and max 1
    std::istringstream column(xml.ReadString("AmbientOcclusion"));
    float fValue = 0.0f;
    int nCount = 0;
    while (column >> fValue)
    {
        EXPECT_FLOAT_EQ(fValue, 0.55f);
        ++nCount;
    }
    // Without this, an empty column would skip the loop and pass.
    EXPECT_GT(nCount, 0);
}

TEST_F(MeshForce, ADocumentDoesNotDecideTheNumberOfLevels)
{
    IncludeWithThreeLods();
    // No levels, absurdly large numbers and negative ones: the level count must stay at the 3 set
    // by SetLodCount, whatever the text claims.
    for (const char* pszText : {"<Extra/>", "<Extra><LODs Count='2147483647'><LOD Level='900'/></LODs></Extra>",
                                "<Extra><LODs Count='-5'><LOD Level='-1'/></LODs></Extra>"})
    {
        RylXMLInterface xml;
        ASSERT_TRUE(xml.LoadFromString(pszText));
        m_pForce->ReadXml(xml);
        EXPECT_EQ(TriangleCounts().size(), 3u) << pszText;
    }
}

TEST_F(MeshForce, OnlyAVisibleIncludedMeshIsCountedChartedAndExported)
{
    const auto Describe = [&] {
        SModelStatistics sAll, sSelected;
        m_pForce->AddStatistics(sAll, sSelected);
        CLightmapChartTable table;
        SLightmapGather gather{table};
        m_pForce->GatherLightmapCharts(gather);
        std::ostringstream stream;
        m_pForce->WriteGeometryFile(stream);
        RylXMLInterface xml;
        xml.NewDocument("Tree");
        return std::tuple(sAll.m_nMeshForceTriangles, table.size(), m_pForce->WriteGeometryXml(xml, 1),
                          stream.str().substr(0, 30));
    };
    const auto nothing = std::tuple(0, size_t{0}, false, std::string());
    EXPECT_EQ(Describe(), nothing);

    IncludeWithThreeLods();
    m_pForce->SetName("A b");
    // Only the finest level's 6 triangles count. The explicit length 30 is needed because the text
    // holds zero bytes, at which a plain literal would end. The space in the name is written as an
    // underscore.
    EXPECT_EQ(Describe(),
              std::tuple(6, size_t{1}, true, std::string("\4\0\0\0Mesh\1\0\0\0\3\0\0\0A_b\3\0\0\0A_b\0\0\0\0", 30)));
    m_pForce->SetHidden(true);
    EXPECT_EQ(Describe(), nothing);
}

TEST_F(MeshForce, ACollectionHoldsOneCurrentCopyOfTheMesh)
{
    CAssets& assets = m_model.GetAssets();
    const int nIndex = assets.AddMesh("Heap");
    CAssets::SetMeshCollection(assets.GetMeshes()[nIndex], true);
    const int nHeap = assets.GetMeshes()[nIndex].ID;
    m_model.OnMeshesChanged(true, true);
    // Rebuilds everything and looks the mesh up again by ID, so no reference from before the
    // rebuild is read.
    const auto Heap = [&]() -> const SAssetMeshLod& {
        m_model.RecomputeAll();
        m_model.ComputeAndCull();
        return assets.GetMesh(nHeap)->Lods[0];
    };

    m_pForce->EnableCollection(nHeap);
    EXPECT_EQ(Heap().Indices.size(), 6u);
    // A second full rebuild must replace the floor's 2 triangles; appending them would give 12
    // indices.
    EXPECT_EQ(Heap().Indices.size(), 6u);
    m_pForce->SetScale({2, 2, 2});
    EXPECT_FLOAT_EQ(Heap().OrigScale, 40);
    EXPECT_EQ(Heap().Indices.size(), 6u);
    // Refilling the collection must not itself ask for another compute, or the model would never
    // settle.
    EXPECT_FALSE(m_model.IsComputePending());
    SetProperty(m_pForce, "Mesh:Collections:Heap", false);
    EXPECT_TRUE(Heap().Indices.empty());
}
