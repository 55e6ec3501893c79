/*
 * Checks how leaf spheres are merged and which collision objects a model generates from its
 * branches, leaves, zones and mesh forces. Merging is compared with a plain search over all pairs.
 * Generation is checked by count, name and shape: with the default settings the fixture's tree
 * gives one object for the trunk, two for limbs and three leaf spheres, six in all.
 */
#include "model/forces/CollisionObject.h"
#include "model/operations/SphereMerging.h"
#include "support/model/DocumentFixture.h"
#include "support/model/ZoneFixture.h"

namespace
{
// Slow reference that merges the cheapest pair until uiCount spheres are left. Tuples compare by
// cost, then i, then j, so a tie goes to the earliest pair. uiCount must be at least 1, so that
// the loop has two spheres to merge on every round.
std::vector<SLeafSphere> MergeByTryingEveryPair(std::vector<SLeafSphere> vSpheres, size_t uiCount)
{
    while (vSpheres.size() > uiCount)
    {
        std::tuple<float, size_t, size_t> best{FLT_MAX, 0, 1};
        for (size_t i = 0; i < vSpheres.size(); ++i)
        {
            for (size_t j = i + 1; j < vSpheres.size(); ++j)
                best = std::min(best, {GetMergeCost(vSpheres[i], vSpheres[j]), i, j});
        }
        const auto [fCost, i, j] = best;
        // The merged sphere takes the lower slot and the higher one is erased. As j is greater
        // than i, slot i does not move, and the others keep their order.
        vSpheres[i] = MergeTwoSpheres(vSpheres[i], vSpheres[j]);
        vSpheres.erase(vSpheres.begin() + j);
    }
    return vSpheres;
}

TEST(SphereMerging, GivesTheSameAsTryingEveryPair)
{
    for (uint32_t uiSeed = 0; uiSeed < 20; ++uiSeed)
    {
        // Whole numbers on a small lattice make many ties.
        CRandomStream stream(uiSeed * 400);
        // Even seeds round down to whole numbers, odd seeds keep the fractions.
        const auto Draw = [&](float fRange) {
            return uiSeed % 2 ? stream.Draw() * fRange : std::floor(stream.Draw() * fRange);
        };
        std::vector<SLeafSphere> vSpheres(60);
        for (SLeafSphere& sphere : vSpheres)
            sphere = {{Draw(5), Draw(5), Draw(2)}, Draw(3)};

        const std::vector<SLeafSphere> vExpected = MergeByTryingEveryPair(vSpheres, 1 + uiSeed);
        const std::vector<SLeafSphere> vMerged = MergeSpheres(vSpheres, 1 + uiSeed);
        // Compares in order and without tolerance, so the merge must choose the same pairs and
        // keep the same slots.
        EXPECT_TRUE(std::ranges::equal(vMerged, vExpected, {}, &SLeafSphere::m_vecCentre, &SLeafSphere::m_vecCentre));
        EXPECT_TRUE(std::ranges::equal(vMerged, vExpected, {}, &SLeafSphere::m_fRadius, &SLeafSphere::m_fRadius));
    }
}

TEST(SphereMerging, EnclosesTwoSpheresApart)
{
    // Along x the two spheres reach from -1 to 13, so the centre is 6 and the radius 7.
    const SLeafSphere merged = MergeTwoSpheres({{0, 0, 0}, 1}, {{10, 0, 0}, 3});
    EXPECT_TRUE(IsNear(merged.m_vecCentre, {6, 0, 0}));
    EXPECT_FLOAT_EQ(merged.m_fRadius, 7.0f);
}

class CViewedDocument : public CTestDocument
{
public:
    bool HasView() const override { return m_bView; }
    bool m_bView = true;
};

class CollisionPrimitives : public CAppTest
{
protected:
    CollisionPrimitives()
    {
        CGenerator* pTrunk = m_document.Add("Spine", m_model.GetTreeGenerator(), 1, "Trunk");
        m_pLimbs = m_document.Add("Spine", pTrunk, 5, "Limb");
        m_document.Add("Leaf", m_pLimbs, 20, "Leaves");
        // Varied lengths give the limbs an order of size, on which the choice of the largest
        // depends.
        GetCurve(m_pLimbs, "Spine:Length").SetVariance(5.0f);
        m_document.Idle();
    }

    std::vector<CCollisionObject*> Generate()
    {
        m_model.GenerateCollisionPrimitives();
        m_document.Idle();
        return {m_model.m_vCollisionObjects.begin(), m_model.m_vCollisionObjects.end()};
    }

    CViewedDocument m_document;
    CTreeModel& m_model = m_document.m_cTreeModel;
    SCollisionDialogSettings& m_settings = m_model.m_sCollisionSettings;
    CGenerator* m_pLimbs = nullptr;
};

TEST_F(CollisionPrimitives, CoverTheTrunkTheLargestLimbsThatAreLeftAndTheLeaves)
{
    std::vector<CNode*> vLimbs = m_pLimbs->GetNodes();
    std::ranges::stable_sort(vLimbs, std::greater(), &CNode::GetSortSize);
    // With the largest deleted, the next two in size must be chosen instead.
    vLimbs[0]->MarkDeleted();
    m_document.Idle();

    const std::vector<CCollisionObject*> vObjects = Generate();
    ASSERT_EQ(vObjects.size(), 6u);
    EXPECT_EQ(vObjects[0]->GetName(), vLimbs[0]->GetParentNode()->GetName() + " Cylinder 1");
    EXPECT_TRUE(IsNear(vObjects[1]->GetShape().m_vecEnd, vLimbs[1]->GetCollisionCapsule(0.75f)->m_vecEnd, 1e-3f));
    EXPECT_TRUE(IsNear(vObjects[2]->GetShape().m_vecEnd, vLimbs[2]->GetCollisionCapsule(0.75f)->m_vecEnd, 1e-3f));
    EXPECT_EQ(vObjects[5]->GetName(), "Leaf Sphere 3");
    EXPECT_FALSE(vObjects[5]->IsCapsule());
    EXPECT_TRUE(m_model.GetExtents().Contains(vObjects[5]->GetShape().m_vecCenter));
}

TEST_F(CollisionPrimitives, ZonesAndIncludedMeshForcesGiveTheSpheresRoundTheirBoxes)
{
    SetProperty(m_document.Add("Zone", m_model.GetTreeGenerator(), 1, "Zone"), "Placement:Radius", 4);
    CForceObject* pForce = AddForce(m_model, EForceType::Mesh, AddFloorMesh(m_model));
    pForce->SetTranslation({100, 0, 0});
    m_document.Idle();
    m_settings.m_bCapsules = m_settings.m_bSphereLeaves = false;
    ASSERT_EQ(Generate().size(), 1u);
    // This is half the diagonal of a cube with side 4, about 3.46.
    EXPECT_NEAR(Generate()[0]->GetShape().m_fRadius, 0.5f * 4.0f * std::sqrt(3.0f), 1e-3f);

    SetProperty(pForce, "Mesh:Include in model", true);
    m_document.Idle();
    ASSERT_EQ(Generate().size(), 2u);
    EXPECT_TRUE(IsNear(Generate()[1]->GetShape().m_vecCenter, {100, 0, 0}));
}

TEST_F(CollisionPrimitives, ReplaceOrJoinTheOldOnesInOneUndoStepAndNeedAView)
{
    Generate();
    const std::vector<std::string> vBefore = m_document.Describe();
    m_settings.m_nLeafSpheres = 1;
    // One trunk, two limbs and now a single leaf sphere make four, which replace the former six.
    EXPECT_EQ(Generate().size(), 4u);
    m_document.Undo();
    m_document.Idle();
    EXPECT_TRUE(IsSameTree(m_document.Describe(), vBefore));

    m_settings.m_bClearExisting = false;
    // With the old ones kept, the six restored by undo and four new ones make ten. The call
    // without a view adds nothing, or the count would reach 14.
    EXPECT_EQ(Generate().size(), 10u);
    m_document.m_bView = false;
    EXPECT_EQ(Generate().size(), 10u);
}
} // namespace
