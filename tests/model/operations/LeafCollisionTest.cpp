/*
 * Tests how overlapping leaves are spread apart or culled, first on bare spheres and then on a
 * whole tree. The sphere functions must give the same result as plain loops over every pair, which
 * stand here as the reference. The tests on a tree record where the leaves are and which are
 * culled, change a "Leaf Collision" setting, press one of its buttons or call the model, and
 * compare with the record. The last two build trees of their own, to check that edits, thread
 * count and saving leave no trace in the result.
 */
#include "framework/ScopedValue.h"
#include "gl/CameraView.h"
#include "model/operations/SphereCollision.h"
#include "support/model/DocumentFixture.h"
#include "support/model/LeafFixture.h"

namespace
{
// Returning true lets the work go on, so the compared results are those of runs that went to their
// end.
const CollisionProgress c_neverCancel = [](int, int) { return true; };

// Of mixed sizes, with one giant and some that coincide.
std::vector<SCullSphere> RandomSpheres(int nCount, float fSide)
{
    // The fixed seed gives the same spheres on each run. The values are drawn in sequence, so one
    // more draw anywhere shifts all that follow.
    CRandomStream stream(7);
    std::vector<SCullSphere> vSpheres(nCount);
    for (int i = 0; i < nCount; ++i)
    {
        SCullSphere& sphere = vSpheres[i];
        // Sphere 1 takes the centre of sphere 0, sphere 51 that of sphere 50, and so on: these
        // pairs have no direction between them. Such an i is at least 1, so i - 1 is in range.
        for (int nAxis = 0; nAxis < 3; ++nAxis)
            sphere.m_vecCentre[nAxis] = i % 50 == 1 ? vSpheres[i - 1].m_vecCentre[nAxis] : stream.DrawRange(0, fSide);
        // The giant has a radius of 6.25 for a side of 25, against at most 1.5 for the others, so
        // it reaches far more neighbours. It needs a count above 200.
        sphere.m_fRadius = i == 200 ? fSide / 4 : stream.DrawRange(0.2f, 1.5f);
        sphere.m_fWeight = stream.DrawRange(0.5f, 1.5f);
        sphere.m_fDraw = stream.Draw();
        sphere.m_bProtected = i % 7 == 0;
    }
    return vSpheres;
}

// The reference for SpreadSpheres: it moves all spheres in passes, at most 20, and stops early
// once the squared moves of a pass add up to less than 0.01. Float sums depend on their order, so
// reordering the loops can change the result that the test compares with ==.
std::vector<RylVector3> SpreadEveryPair(const std::vector<SSpreadSphere>& vSpheres, float fFactor)
{
    std::vector<RylVector3> vAt;
    std::ranges::transform(vSpheres, std::back_inserter(vAt), &SSpreadSphere::m_vecCentre);
    std::vector<RylVector3> vMoves(vAt.size());
    // Starts above the limit so that the first pass runs.
    float fSum = 1.0f;
    for (int nPass = 0; nPass < 20 && fSum >= 0.01f; ++nPass)
    {
        for (size_t j = 0; j < vAt.size(); ++j)
        {
            for (size_t k = j + 1; k < vAt.size(); ++k)
            {
                // The scalar is that of the earlier sphere of the pair alone, so the order of the
                // input matters. With radii of 1 and 1, a scalar of 1 and a factor of 1.2 the pair
                // should be 2.4 apart.
                const float t = (vSpheres[k].m_fRadius + vSpheres[j].m_fRadius) * vSpheres[j].m_fScalar * fFactor;
                const RylVector3 d = vAt[j] - vAt[k];
                if (t * t <= d.LengthSquared())
                    continue;
                // Coinciding centres give no direction and a length of zero to divide by, so they
                // get a fixed small push. Otherwise each sphere moves by 0.15 of what is lacking:
                // at a distance of 1.4 where 2.4 is wanted, 0.15 each.
                const RylVector3 m =
                    d.IsZero() ? RylVector3(0.01f, 0.01f, 0.01f) : d * ((t - d.Length()) * 0.15f / d.Length());
                vMoves[j] += m;
                vMoves[k] -= m;
            }
            // Draws the sphere back by a tenth of its way from where it started, so that the
            // pushes don't carry it off without limit.
            vMoves[j] += (vSpheres[j].m_vecCentre - vAt[j]) * 0.1f;
        }
        fSum = 0.0f;
        // Positions change after all pairs have been looked at, so that each pair of a pass sees
        // the positions the pass began with.
        for (size_t i = 0; i < vAt.size(); ++i)
        {
            vAt[i] += vMoves[i];
            fSum += vMoves[i].LengthSquared();
            // Half of the move is carried into the next pass. The sum above takes the full move,
            // so it has to come first.
            vMoves[i] *= 0.5f;
        }
    }
    return vAt;
}

// The reference for CullSpheres. A flag counts as soon as it is set: a culled sphere is skipped by
// those that follow. But a sphere culled within its own turn still finishes the inner loop, since
// its flag is tested before that loop.
void CullEveryPair(std::vector<SCullSphere>& vSpheres)
{
    for (int nPass = 0; nPass < 3; ++nPass)
    {
        for (SCullSphere& j : vSpheres)
        {
            if (j.m_bCulled)
                continue;
            for (SCullSphere& k : vSpheres)
            {
                const RylVector3 d = j.m_vecCentre - k.m_vecCentre;
                // A box test with the radius of j alone: k is hit when its centre is within that
                // radius on each axis. A big sphere can thus hit a small one that does not hit it
                // in turn.
                if (&j == &k || k.m_bCulled || std::max({std::abs(d.x), std::abs(d.y), std::abs(d.z)}) > j.m_fRadius)
                    continue;
                // The heavier sphere is likelier to be picked. With equal weights of 1, a draw of
                // 0.3 gives 1 > 0.6 and picks j, a draw of 0.7 gives 1 > 1.4 and picks k. The draw
                // is stored in j, so later passes choose alike for the same pair.
                SCullSphere& picked = j.m_fWeight > (j.m_fWeight + k.m_fWeight) * j.m_fDraw ? j : k;
                // If the pick falls on a protected sphere, neither of the two is culled for this
                // pair.
                picked.m_bCulled |= !picked.m_bProtected;
            }
        }
    }
}

// Orthographic, from far off on the side that the right and up axes face.
SCameraView LookFrom(const RylVector3& vecRight, const RylVector3& vecUp)
{
    SCameraView sView;
    sView.m_bOrthographic = true;
    // With right along x and up along y the cross product is +z, so the view looks along -z from
    // (0, 0, 1000).
    sView.m_vecDirection = -Cross(vecRight, vecUp);
    sView.m_vecPosition = sView.m_vecDirection * -1000.0f;
    sView.m_vecRight = vecRight;
    sView.m_vecUp = vecUp;
    return sView;
}

// Documents keep six digits of a curve.
bool IsNearlyAt(const std::vector<RylVector3>& vPositions, const std::vector<RylVector3>& vExpected)
{
    // Lists of different lengths are unequal too, so a leaf lost or gained also fails.
    return std::ranges::equal(vPositions, vExpected,
                              [](const RylVector3& a, const RylVector3& b) { return Distance(a, b) < 1e-3f; });
}

// Hands the model a view that the test can change between two cullings: the pointer leads to the
// member itself, so a new value is seen without setting the owner again.
class CFixedView : public CModelOwner
{
public:
    const SCameraView* GetActiveView() const override { return &m_sView; }

    SCameraView m_sView;
};

class LeafCollision : public CLeafTest
{
protected:
    LeafCollision() { SetCount(m_pLeaves, 200); }

    // The settings belong to the tree generator, not to the leaves. Switches are passed as numbers
    // too, true as 1.
    void Set(const std::string& strName, double dValue) { SetProperty(m_pTree, "Leaf Collision:" + strName, dValue); }
    void Press(const std::string& strName)
    {
        m_pTree->OnPropertyAction(m_pTree->FindProperty("Leaf Collision:" + strName));
    }
    auto CountCulled() const { return std::ranges::count_if(m_pLeaves->GetNodes(), &CNode::IsCulled); }
};
} // namespace

TEST(SphereCollision, SpreadingEqualsComparingEveryPair)
{
    std::vector<SSpreadSphere> vSpheres;
    for (const SCullSphere& sphere : RandomSpheres(1500, 25.0f))
        vSpheres.push_back({sphere.m_vecCentre, sphere.m_fRadius, sphere.m_fWeight});
    const std::vector<RylVector3> vExpected = SpreadEveryPair(vSpheres, 1.2f);
    // The result must not depend on how the work is shared out among threads.
    for (const int nThreads : {1, 3})
    {
        const CScopedThreadCount threads(nThreads);
        EXPECT_EQ(SpreadSpheres(vSpheres, 1.2f, c_neverCancel), vExpected);
    }
}

TEST(SphereCollision, APairThatWouldKeepFurtherApartThanAFloatReachesIsNotPushed)
{
    // The radii add up to 2e37, and 20 times that is 4e38, beyond the largest float of about
    // 3.4e38. Both spheres must stay exactly where they were.
    const std::vector<SSpreadSphere> vSpheres = {{{0, 0, 0}, 1e37f}, {{1, 0, 0}, 1e37f}};
    const std::vector<RylVector3> vSpread = SpreadSpheres(vSpheres, 20.0f, c_neverCancel);
    EXPECT_EQ(vSpread[0], vSpheres[0].m_vecCentre);
    EXPECT_EQ(vSpread[1], vSpheres[1].m_vecCentre);
}

TEST(SphereCollision, CullingEqualsComparingEveryPair)
{
    std::vector<SCullSphere> vSpheres = RandomSpheres(800, 15.0f);
    std::vector<SCullSphere> vExpected = vSpheres;
    CullEveryPair(vExpected);
    CullSpheres(vSpheres, c_neverCancel);
    EXPECT_TRUE(std::ranges::equal(vSpheres, vExpected, {}, &SCullSphere::m_bCulled, &SCullSphere::m_bCulled));
    // Guards against two results that agree because hardly anything was culled.
    EXPECT_GT(std::ranges::count_if(vSpheres, &SCullSphere::m_bCulled), 100);
}

TEST(SphereCollision, SpheresOnOneLineOfSightProjectOntoTheNearest)
{
    SCameraView sView; // at the origin, looking along -y
    for (const bool bOrthographic : {false, true})
    {
        sView.m_bOrthographic = bOrthographic;
        // Seen from the origin, (3, -30, 0) lies on the ray through (1, -10, 0); without
        // perspective (1, -30, 0) lies straight behind it. The far sphere comes first in the
        // array, so taking the first as the nearest would fail.
        SCullSphere aSpheres[] = {{{bOrthographic ? 1.0f : 3.0f, -30, 0}}, {{1, -10, 0}}};
        ProjectSpheresOntoView(aSpheres, sView);
        EXPECT_TRUE(IsNear(aSpheres[0].m_vecCentre, {1, -10, 0}));
    }
}

TEST_F(LeafCollision, SwitchingOffRestoresWhatEachAutomaticSettingDid)
{
    Set("Cull tolerance", 1.2); // enough to reach even leaves that have been spread
    const std::vector<CLeafNode*> vLeaves = Grow();
    const SLeafPicture untouched(m_pLeaves);
    // A leaf counts as spread when its position differs from the centre of this sphere.
    const auto IsMoved = [](const CLeafNode* p) {
        return p->GetLeafSphere(true, false).m_vecCentre != p->GetLeafPosition();
    };

    for (const int nAutomatic : {0, 1, 2, 3, 4})
    {
        Set("Automatic", nAutomatic);
        Set("Enabled", true);
        // Settings 1, 3 and 4 cull, and 2, 3 and 4 spread; 0 does neither by itself.
        EXPECT_EQ(CountCulled() > 0, nAutomatic != 0 && nAutomatic != 2);
        EXPECT_EQ(std::ranges::any_of(vLeaves, IsMoved), nAutomatic >= 2);
        Set("Enabled", false);
        // Each round must end as the first began, or the next would start from leaves already
        // moved or culled.
        EXPECT_TRUE(SLeafPicture(m_pLeaves) == untouched) << nAutomatic;
    }
    EXPECT_FALSE(m_app.m_bProgressOpen);
}

TEST_F(LeafCollision, TheButtonsWorkByHandAndSpareEditedLeaves)
{
    // With the automatic setting at 0, switching on changes nothing, so what follows is the work
    // of the buttons.
    Set("Automatic", 0);
    Set("Enabled", true);
    CLeafNode* pEdited = Grow()[100];
    pEdited->EnsureNodeEdits();
    SetProperty(pEdited, "Leaves:Size", 1);
    // The new size must have taken effect before the position and the picture are recorded.
    Grow();
    const RylVector3 vecEdited = pEdited->GetLeafPosition();
    const SLeafPicture untouched(m_pLeaves);

    for (const int nStyle : {0, 1})
    {
        Set("Style", nStyle);
        Press("Cull");
        const auto nCulled = CountCulled();
        EXPECT_GT(nCulled, 0);
        // After a cull by hand the tolerance acts at once, without another press: 50 culls more,
        // though not the edited leaf, and 0.45 must give the first count again.
        Set("Cull tolerance", 50);
        EXPECT_GT(CountCulled(), nCulled);
        EXPECT_FALSE(pEdited->IsCulled());
        Set("Cull tolerance", 0.45);
        EXPECT_EQ(CountCulled(), nCulled);
        Press("Restore culled");
        EXPECT_EQ(CountCulled(), 0);
    }

    Press("Spread out");
    EXPECT_FALSE(SLeafPicture(m_pLeaves) == untouched);
    EXPECT_EQ(pEdited->GetLeafPosition(), vecEdited);
    Press("Restore spread");
    EXPECT_TRUE(SLeafPicture(m_pLeaves) == untouched);
}

TEST_F(LeafCollision, ACancelledSpreadKeepsTheMovesOfItsFirstPass)
{
    const std::vector<CLeafNode*> vLeaves = Grow();
    const auto GetPositions = [&] {
        std::vector<RylVector3> vPositions;
        std::ranges::transform(vLeaves, std::back_inserter(vPositions), &CLeafNode::GetLeafPosition);
        return vPositions;
    };
    const std::vector<RylVector3> vPlaced = GetPositions();

    // Cancels at the first progress update. The positions must differ from the placed ones all the
    // same.
    m_app.m_nUpdatesBeforeCancel = 0;
    m_model.SpreadLeaves();
    const std::vector<RylVector3> vCancelled = GetPositions();
    EXPECT_NE(vCancelled, vPlaced);
    EXPECT_FALSE(m_app.m_bProgressOpen);

    m_app.m_nUpdatesBeforeCancel = -1;
    m_model.SpreadLeaves();
    EXPECT_NE(GetPositions(), vCancelled);
    // One restore takes back both spreads, the cancelled and the finished one.
    m_model.RestoreLeafPositions();
    EXPECT_EQ(GetPositions(), vPlaced);
}

TEST_F(LeafCollision, UndoingTheSwitchBringsTheLeavesBack)
{
    Grow();
    const SLeafPicture untouched(m_pLeaves);
    Set("Enabled", true);
    {
        // The switch is turned off as if undo did it. The flag is down again before the leaves
        // grow and are compared.
        const CScopedValue undoing(m_app.GetDocumentActivity().m_bApplyingUndo, true);
        Set("Enabled", false);
    }
    Grow();
    EXPECT_TRUE(SLeafPicture(m_pLeaves) == untouched);
}

TEST_F(LeafCollision, LeavesAnotherOperationItsProgressDisplay)
{
    Grow();
    // The display now belongs to someone else, so culling must not close it when it ends.
    m_app.m_bProgressOpen = true;
    Set("Enabled", true);
    EXPECT_GT(CountCulled(), 0);
    EXPECT_TRUE(m_app.m_bProgressOpen);
}

TEST_F(LeafCollision, AViewCullsTheLeavesThatOverlapOnScreen)
{
    SetCount(m_pLeaves, 8);
    Set("Cull tolerance", 1.5);
    Set("Automatic", 1);
    CFixedView owner;
    m_model.SetOwner(&owner);
    // Culls once and returns the flag of each leaf; without a view it culls in space. The view is
    // set before the switch goes on, and the flags are read before it goes off, which brings the
    // leaves back for the next call.
    const auto GetCulled = [&](const SCameraView* pView) {
        if (pView)
            owner.m_sView = *pView;
        Set("View based", pView != nullptr);
        Set("Enabled", true);
        std::vector<bool> vCulled;
        std::ranges::transform(Grow(), std::back_inserter(vCulled), &CNode::IsCulled);
        Set("Enabled", false);
        return vCulled;
    };
    const SCameraView sAbove = LookFrom({1, 0, 0}, {0, 1, 0});
    const SCameraView sSide = LookFrom({1, 0, 0}, {0, 0, 1});
    const std::vector<bool> vInSpace = GetCulled(nullptr);
    const std::vector<bool> vFromAbove = GetCulled(&sAbove);
    const std::vector<bool> vFromTheSide = GetCulled(&sSide);
    // The owner is local to this test while the model belongs to the fixture, so the pointer is
    // taken back before the owner goes.
    m_model.SetOwner(nullptr);
    EXPECT_NE(vFromAbove, vInSpace);
    EXPECT_NE(vFromTheSide, vInSpace);
    EXPECT_NE(vFromAbove, vFromTheSide);
}

// Pushes that add up beyond what a float holds, from a huge factor or huge leaves.
TEST_F(LeafCollision, SpreadingByAnyFactorLeavesEveryLeafWhereAFloatReaches)
{
    const auto SpreadBy = [&](double dFactor) {
        Set("Spread factor", dFactor);
        m_model.SpreadLeaves();
        for (const CLeafNode* pLeaf : GetLeaves(m_pLeaves))
        {
            // The offset that spreading gave the leaf; an infinite or undefined one fails. A
            // failed ASSERT_TRUE leaves just the lambda, so the remaining factors are still tried.
            const RylVector3 vecOffset = pLeaf->GetLeafPosition() - pLeaf->GetLeafSphere(true, false).m_vecCentre;
            ASSERT_TRUE(vecOffset.IsFinite()) << dFactor;
        }
    };
    Grow();
    for (const double dFactor : {1e18, 1e37, 1e38, 3e38})
        SpreadBy(dFactor);
    Fix("Leaves:Size", 1e37f);
    Grow();
    for (const double dFactor : {1.0, 10.0})
        SpreadBy(dFactor);
}

TEST(LeafCollisionHistory, AnEditedTreeEqualsAFreshOneOnAnyNumberOfThreads)
{
    const CTestApp app;
    // Builds the same tree in two ways: directly on one thread, or on three by way of other leaf
    // geometry and fewer twigs. The edits must end at the settings they began with, 9 twigs and
    // the simple leaf mesh, or the two could not be compared.
    const auto Build = [](int nAutomatic, bool bByEdits) {
        const CScopedThreadCount threads(bByEdits ? 3 : 1);
        CTestModel model;
        CGenerator* pTwigs = model.Add("Stick", model.Add("Stick", model.GetTreeGenerator(), 1), 9);
        CGenerator* pLeaves = model.Add("Leaf", pTwigs, 70);
        SetProperty(model.GetTreeGenerator(), "Leaf Collision:Automatic", nAutomatic);
        SetProperty(model.GetTreeGenerator(), "Leaf Collision:Enabled", true);
        if (bByEdits)
        {
            SetLeafGeometry(pLeaves, c_nNoMeshChoice);
            SetCount(pTwigs, 4);
            model.ComputeAndCull();
            SetCount(pTwigs, 9);
            model.ComputeAndCull();
            SetLeafGeometry(pLeaves, c_nSimpleLeafMeshChoice);
        }
        model.ComputeAndCull();
        return SLeafPicture(pLeaves);
    };
    for (const int nAutomatic : {3, 4})
    {
        const SLeafPicture fresh = Build(nAutomatic, false);
        // Two empty pictures would be equal and prove nothing.
        EXPECT_FALSE(fresh.m_vAnchors.empty());
        EXPECT_TRUE(Build(nAutomatic, true) == fresh) << nAutomatic;
    }
}

TEST(LeafCollisionHistory, WhatWasSpreadAndCulledByHandSurvivesSavingTwice)
{
    const CTestApp app;
    const CTempFolder folder;
    CTestDocument document;
    CTreeModel& model = document.m_cTreeModel;
    CGenerator* pTree = model.GetTreeGenerator();
    const CGenerator* pLeaves = document.Add("Leaf", document.Add("Stick", pTree, 1, "Trunk"), 60, "Leaves");
    SetProperty(pTree, "Leaf Collision:Automatic", 0);
    SetProperty(pTree, "Leaf Collision:Enabled", true);
    document.Idle();
    model.CullLeaves();
    model.SpreadLeaves();
    const SLeafPicture before(pLeaves);
    // Some leaves must have been culled, or the saved file would hold no culling to lose.
    ASSERT_LT(before.m_vAnchors.size(), 60u);

    // The second round saves what the first one loaded, which shows a loss that one round would
    // hide. The leaves are looked up by name after each load, not through the earlier pointer.
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_TRUE(document.Save(folder.Path("tree.qzh")) && document.Load(folder.Path("tree.qzh")));
        document.Idle();
        EXPECT_TRUE(IsNearlyAt(SLeafPicture(document.Find("Leaves")).m_vAnchors, before.m_vAnchors));
    }
}
