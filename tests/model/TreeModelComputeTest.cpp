/*
 * Grows small trees of sticks and checks how the model computes them: which nodes a change
 * recomputes, whether threads, edits, cancels and memory limits leave the right tree, and what the
 * memory budget grants. The fixture computes its tree once and clears the sticks' work counters,
 * so a test makes a change, computes and reads just the work of that change. Results are compared
 * as descriptions of the whole tree, often against a second model grown afresh. The budget tests
 * need no tree and claim from a CComputeBudget directly.
 */
#include "assets/Assets.h"
#include "framework/ScopedValue.h"
#include "framework/app/Memory.h"
#include "support/model/ModelFixture.h"

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <random>
#include <sstream>

namespace
{
// Two trunks with branches and twigs; leaves grow on the twigs, and shoots beside the branches.
struct SStickTree
{
    // The counts are per parent: 2 trunks carry 12 branches and 6 shoots, the branches 60 twigs,
    // and the twigs 240 leaves. The tests below expect these numbers.
    explicit SStickTree(CTestModel& model)
        : m_pTrunks(model.Add("Stick", model.GetTreeGenerator(), 2, "Trunks")),
          m_pBranches(model.Add("Stick", m_pTrunks, 6, "Branches")),
          m_pShoots(model.Add("Stick", m_pTrunks, 3, "Shoots")), m_pTwigs(model.Add("Stick", m_pBranches, 5, "Twigs")),
          m_pLeaves(model.Add("StickLeaf", m_pTwigs, 4, "Leaves"))
    {
    }

    // Members are initialized in this order, and each generator takes an earlier one as its
    // parent, so a parent must stay above its children.
    CGenerator* m_pTrunks;
    CGenerator* m_pBranches;
    CGenerator* m_pShoots;
    CGenerator* m_pTwigs;
    CGenerator* m_pLeaves;
};

using WorkByGenerator = std::map<std::string, int>;

class TreeModelCompute : public CModelTest
{
protected:
    void SetUp() override
    {
        // The first compute grows everything. Its work is taken and dropped here, or it would be
        // added to what the first change of a test costs.
        ASSERT_TRUE(m_model.ComputeAndCull());
        TakeWork(&CStickNode::m_nComputes);
        TakeWork(&CStickNode::m_nGeometryBuilds);
    }

    // Sums one of the sticks' counters and resets it.
    WorkByGenerator TakeWork(int CStickNode::*pCounter)
    {
        WorkByGenerator mapWork;
        for (CNode* pNode : GetNodesInTreeOrder(m_model))
        {
            // Reading and clearing in one step lets each call report only the work since the last.
            // Generators without work get no entry, so an empty map means that nothing was done.
            if (const int nWork = std::exchange(static_cast<CStickNode*>(pNode)->*pCounter, 0))
                mapWork[pNode->GetGenerator()->GetName()] += nWork;
        }
        return mapWork;
    }

    // Takes only the computes. Geometry builds go on adding up until a test takes them itself.
    WorkByGenerator ComputeAndTakeWork()
    {
        EXPECT_TRUE(m_model.ComputeAndCull());
        return TakeWork(&CStickNode::m_nComputes);
    }

    // Counts the updates from this call on, whatever was reported before. A negative number lets
    // the compute run to its end.
    void CancelAfter(int nUpdates)
    {
        m_app.m_mapCalls["UpdateProgress"] = 0;
        m_app.m_nUpdatesBeforeCancel = nUpdates;
    }

    SStickTree m_tree{m_model};
};
} // namespace

TEST_F(TreeModelCompute, GrowsEveryLevelAndLeavesNothingPending)
{
    EXPECT_EQ(m_tree.m_pLeaves->GetNodeCount(), 2u * 6 * 5 * 4);
    EXPECT_TRUE(IsConsistent(m_model));
    EXPECT_FALSE(m_model.IsComputePending());
    EXPECT_FALSE(m_model.m_bCullingDue);
    EXPECT_TRUE(m_model.m_bComputeCompleted);
    EXPECT_FALSE(m_app.m_bProgressOpen);
    EXPECT_EQ(m_app.m_strOutput, "");

    for (CNode* pNode : GetNodesInTreeOrder(m_model))
    {
        ASSERT_TRUE(pNode->IsValidPosition());
        ASSERT_TRUE(m_model.GetExtents().Contains(static_cast<CStickNode*>(pNode)->GetTip()));
    }
    // The model's size is the longest side of its box, not the diagonal.
    const RylVector3 vecSize = m_model.GetExtents().GetSize();
    EXPECT_EQ(m_model.m_fModelSize, std::max({vecSize.x, vecSize.y, vecSize.z}));
}

TEST_F(TreeModelCompute, EveryAlgorithmGivesTheSameTreeOnOneThreadAndOnEight)
{
    for (int nMode = 0; nMode < c_nGenerationModeCount; ++nMode)
    {
        const auto Grow = [&](int nThreads) {
            const CScopedThreadCount threads(nThreads);
            // Each run grows a model of its own, so nothing computed on one thread can be reused
            // on eight.
            CTestModel model;
            const SStickTree tree(model);
            SetProperty(tree.m_pLeaves, "Generation:Mode", nMode);
            // The variances bring random numbers into sizes and counts. If these were drawn in the
            // order in which threads reach the nodes, the two trees would differ.
            GetCurve(tree.m_pLeaves, "Generation:Size scalar").SetVariance(0.3f);
            GetCurve(tree.m_pTwigs, "Generation:Absolute:Number").SetVariance(3.0f);
            EXPECT_TRUE(model.ComputeAndCull());

            // Regrowing deletes nodes as well as making them.
            SetCount(tree.m_pBranches, 4);
            SetCount(tree.m_pTwigs, 20);
            EXPECT_TRUE(model.ComputeAndCull());
            EXPECT_TRUE(IsConsistent(model));
            // Two nearly empty trees would be equal too easily, so each mode has to grow a fair
            // number of leaves.
            EXPECT_GT(tree.m_pLeaves->GetNodeCount(), 50u) << "mode " << nMode;
            return DescribeTree(model);
        };
        EXPECT_TRUE(IsSameTree(Grow(1), Grow(8))) << "mode " << nMode;
    }
}

TEST_F(TreeModelCompute, ATreeReachedThroughEditsEqualsOneComputedAfresh)
{
    struct SEdit
    {
        const char* m_pszPath;
        double m_dMin;
        double m_dMax;
    };
    const SEdit c_aEdits[] = {{"Generation:Absolute:Number", 0, 5},
                              {"Generation:Absolute:Roll", 0, 1},
                              {"Generation:First", 0, 0.4},
                              {"Generation:Last", 0.6, 1},
                              {"Generation:Size scalar", 0.5, 2},
                              {"Stick:Length", 4, 12},
                              {"Stick:Radius", 0.1, 1},
                              {"Random Seeds:Stick", 1, 9000},
                              {"Random Seeds:Generation", 1, 9000}};

    for (unsigned uiSeed = 0; uiSeed < 24; ++uiSeed)
    {
        std::ostringstream edits;
        // Makes the same ten edits either with a compute before each one or with a single compute
        // after the last.
        const auto Grow = [&](bool bComputeEachEdit) {
            CTestModel model;
            const SStickTree tree(model);
            // These lengths depend on the parents, so a change higher up that is not passed on
            // shows in the twigs and leaves.
            GetCurve(tree.m_pTwigs, "Stick:Length").SetParentPreset(ECurvePreset::LinearDecay);
            GetCurve(tree.m_pLeaves, "Stick:Length").SetParentPreset(ECurvePreset::LinearGrowth);
            GetCurve(tree.m_pLeaves, "Stick:Length").SetParentLevel(1);

            // Both runs seed their own generator alike and draw from it equally often, so they
            // choose the same edits whether or not they compute in between.
            std::mt19937 random(uiSeed);
            for (int i = 0; i < 10; ++i)
            {
                if (bComputeEachEdit)
                    model.ComputeAndCull();
                // Index 0 is left out, so an edit falls on one of the five generators that
                // SStickTree adds.
                CGenerator* pGenerator = model.m_vGenerators[1 + random() % 5];
                const SEdit& edit = c_aEdits[random() % std::size(c_aEdits)];
                // Dividing by 99 makes both ends reachable: for a length from 4 to 12, a draw of 0
                // gives 4, 33 gives about 6.67 and 99 gives 12.
                const double dValue = std::lerp(edit.m_dMin, edit.m_dMax, (random() % 100) / 99.0);
                SetProperty(pGenerator, edit.m_pszPath, dValue);
                // Only one of the two runs records the edits, so a failure lists each of them
                // once.
                if (bComputeEachEdit)
                    edits << '\n' << pGenerator->GetName() << ' ' << edit.m_pszPath << ' ' << dValue;
            }
            model.ComputeAndCull();
            EXPECT_TRUE(IsConsistent(model));
            return DescribeTree(model);
        };
        EXPECT_TRUE(IsSameTree(Grow(true), Grow(false))) << edits.str();
    }
}

TEST_F(TreeModelCompute, AChangedPropertyDirtiesOnlyTheNodesItAffects)
{
    // With nothing changed since SetUp, neither this compute nor the next may touch a node.
    ASSERT_TRUE(m_model.Compute());
    EXPECT_EQ(ComputeAndTakeWork(), WorkByGenerator{});

    // A new length moves what grows on the twigs, so all 60 twigs and their 240 leaves are
    // computed, but no trunk, branch or shoot.
    SetProperty(m_tree.m_pTwigs, "Stick:Length", 7);
    EXPECT_EQ(ComputeAndTakeWork(), (WorkByGenerator{{"Twigs", 60}, {"Leaves", 240}}));

    // Two leaves on each of 60 twigs make 120. The twigs themselves are not computed again.
    SetCount(m_tree.m_pLeaves, 2);
    EXPECT_EQ(ComputeAndTakeWork(), (WorkByGenerator{{"Leaves", 120}}));

    // Drops the builds of the steps above, so that the next reading holds only those caused by the
    // radius.
    TakeWork(&CStickNode::m_nGeometryBuilds);
    // A radius changes the shape of the 12 branches but not where their children stand, so
    // geometry is rebuilt without a compute.
    SetProperty(m_tree.m_pBranches, "Stick:Radius", 2);
    EXPECT_EQ(ComputeAndTakeWork(), WorkByGenerator{});
    EXPECT_EQ(TakeWork(&CStickNode::m_nGeometryBuilds), (WorkByGenerator{{"Branches", 12}}));

    SetProperty(m_tree.m_pBranches, "Stick:Flag", 1);
    EXPECT_EQ(ComputeAndTakeWork(), WorkByGenerator{});
    EXPECT_EQ(TakeWork(&CStickNode::m_nGeometryBuilds), WorkByGenerator{});

    // Settings that only the model reads regrow nothing.
    for (const char* pszPath :
         {"Level of Detail:Near", "Level of Detail:Screen area scale", "Lightmap:World units scale",
          "Interactive Degradation:Enabled", "Leaf Collision:Spread factor"})
    {
        SetProperty(m_pTree, pszPath, 2);
        EXPECT_EQ(ComputeAndTakeWork(), WorkByGenerator{}) << pszPath;
    }
    EXPECT_EQ(TakeWork(&CStickNode::m_nGeometryBuilds), WorkByGenerator{});

    CNode* pTwig = m_tree.m_pTwigs->GetNodes()[7];
    pTwig->EnsureNodeEdits();
    // Giving the twig its edits may cause work of its own, which is taken here and kept out of the
    // count below.
    ComputeAndTakeWork();
    SetProperty(pTwig, "Common:Rotation", 0.25);
    // The leaves were cut to two per twig above, so one turned twig takes two leaves with it.
    EXPECT_EQ(ComputeAndTakeWork(), (WorkByGenerator{{"Twigs", 1}, {"Leaves", 2}}));
}

// An edit of one node visits only its line of the tree, and the model still knows the extents of the whole.
TEST_F(TreeModelCompute, AComputeThatVisitsPartOfTheTreeGivesTheExtentsOfTheWhole)
{
    CNode* pBranch = m_tree.m_pBranches->GetNodes()[3];
    // Notes the extents after a compute of the changed part only, then computes everything and
    // expects exactly the same box and size.
    const auto Edit = [&](const std::string& strStep, const std::function<void()>& Change) {
        Change();
        ASSERT_TRUE(m_model.ComputeAndCull());
        const RylBoundingBox boxVisited = m_model.GetExtents();
        const float fSize = m_model.m_fModelSize;
        m_model.RecomputeAll();
        ASSERT_TRUE(m_model.ComputeAndCull());
        EXPECT_EQ(boxVisited, m_model.GetExtents()) << strStep;
        EXPECT_EQ(fSize, m_model.m_fModelSize) << strStep;
    };

    pBranch->EnsureNodeEdits();
    Edit("grown", [&] { SetProperty(pBranch, "Common:Size scalar", 6); });
    // Shrinking matters as much as growing: a box that is only ever enlarged by the visited nodes
    // would stay too big here.
    Edit("shrunk back", [&] { SetProperty(pBranch, "Common:Size scalar", 0); });
    Edit("hidden", [&] { pBranch->SetHidden(true); });
    Edit("isolated", [&] {
        pBranch->SetHidden(false);
        // Hides the trunk that does not carry the branch, which leaves one of the two.
        for (CNode* pTrunk : m_tree.m_pTrunks->GetNodes())
            pTrunk->SetIsolateHidden(pTrunk != pBranch->GetParentNode());
    });
    Edit("unlinked", [&] {
        // The isolation is lifted first, so that this step differs from a whole tree only by the
        // shoots.
        for (CNode* pTrunk : m_tree.m_pTrunks->GetNodes())
            pTrunk->SetIsolateHidden(false);
        for (CLink* pLink : m_model.m_vLinks)
        {
            // The lambda returns straight after the removal, because going on would walk a list
            // that has just changed.
            if (pLink->GetTarget() == m_tree.m_pShoots)
                return m_model.RemoveLink(pLink);
        }
    });
}

TEST_F(TreeModelCompute, ChildrenOfANodeWithoutLengthLieDormantUntilItGrowsAgain)
{
    const std::vector<std::string> vBefore = DescribeTree(m_model);
    CNode* pLeaf = m_tree.m_pLeaves->GetNodes().front();
    // From the leaf to its twig, and from there to the branch.
    CNode* pBranch = pLeaf->GetParentNode()->GetParentNode();
    pBranch->EnsureNodeEdits();

    SetProperty(pBranch, "Stick:Length", -100);
    ASSERT_TRUE(m_model.ComputeAndCull());
    // The leaf is still there, only dormant, so the pointer taken before the compute stays valid.
    EXPECT_TRUE(pLeaf->IsDormant());
    EXPECT_FALSE(pLeaf->IsRenderable(/*bCheckAncestors=*/true));

    // Without the edit the branch has its generator's length again, and the sleeping children must
    // wake exactly as they were.
    pBranch->ClearNodeEdits();
    ASSERT_TRUE(m_model.ComputeAndCull());
    EXPECT_TRUE(IsSameTree(DescribeTree(m_model), vBefore));
}

TEST_F(TreeModelCompute, AnEditThatNothingHasReadYetIsStillComputed)
{
    // Writes to the curve itself instead of going through SetProperty, and the compute still has
    // to notice. Two trunks with three shoots each make 6.
    GetCurve(m_tree.m_pShoots, "Stick:Length").SetCurveValue(3.0f);
    EXPECT_EQ(ComputeAndTakeWork(), (WorkByGenerator{{"Shoots", 6}}));
}

TEST_F(TreeModelCompute, ACancelledComputeLeavesAConsistentModelThatCanBeFinished)
{
    const auto Edit = [](const SStickTree& tree) {
        SetCount(tree.m_pBranches, 4);
        SetCount(tree.m_pTwigs, 8);
        SetProperty(tree.m_pTrunks, "Stick:Length", 15);
    };
    // The fixture's model makes the edit without interruption and so supplies the tree that each
    // cancelled model must reach.
    Edit(m_tree);
    ASSERT_TRUE(m_model.ComputeAndCull());
    const std::vector<std::string> vExpected = DescribeTree(m_model);

    // On one thread every node reports, so these reach into each level; on eight only the first few are certain to.
    const std::pair<int, int> c_aCases[] = {{1, 0}, {1, 3}, {1, 9}, {1, 40}, {1, 200}, {8, 2}, {8, 4}};
    for (const auto& [nThreads, nUpdates] : c_aCases)
    {
        SCOPED_TRACE(testing::Message() << nThreads << " threads, cancelled after " << nUpdates);
        const CScopedThreadCount threads(nThreads);
        CTestModel model;
        const SStickTree tree(model);
        ASSERT_TRUE(model.ComputeAndCull());

        Edit(tree);
        // Clears the calls of the first compute, so that the single ResetAndRecompute expected
        // below belongs to the cancel.
        m_app.m_mapCalls.clear();
        CancelAfter(nUpdates);
        EXPECT_FALSE(model.ComputeAndCull());
        EXPECT_TRUE(IsConsistent(model));
        EXPECT_TRUE(model.IsComputePending());
        EXPECT_FALSE(model.IsComputing());
        EXPECT_FALSE(m_app.m_bProgressOpen);
        EXPECT_EQ(m_app.m_mapCalls["ResetAndRecompute"], 1);

        // The edit is not made again: what the cancel left pending must be enough to finish the
        // tree.
        CancelAfter(-1);
        EXPECT_TRUE(model.ComputeAndCull());
        EXPECT_TRUE(IsSameTree(DescribeTree(model), vExpected));
    }
}

TEST_F(TreeModelCompute, LeavesOutWhatMemoryCannotHoldAndSaysSoWithinSeconds)
{
    // Half of this machine's memory, which a test cannot fill: the second case, built piece by piece, has a budget of
    // its own, while so many children of one parent as in the first are refused at once whatever the budget.
    const int64_t nMostBytes = m_model.m_cComputeBudget.GetMostBytes();
    EXPECT_GE(nMostBytes, int64_t(1) << 30);

    // A billion twigs on each branch, or a thousand twigs with four leaves each on a thousand branches.
    for (const auto& [nBranches, nTwigs] : {std::pair(6, 1000000000), {1000, 1000}})
    {
        SCOPED_TRACE(testing::Message() << nBranches << " branches of " << nTwigs << " twigs");
        // The case of a thousand twigs gets 256 MiB, and the other keeps the budget of the
        // machine.
        m_model.m_cComputeBudget.SetMostBytes(nTwigs == 1000 ? int64_t(256) << 20 : nMostBytes);
        SetCount(m_tree.m_pBranches, nBranches);
        SetCount(m_tree.m_pTwigs, nTwigs);
        m_app.m_strOutput.clear();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(m_model.ComputeAndCull());
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_TRUE(m_app.Printed("that a compute may take"));
        EXPECT_TRUE(m_model.m_cComputeBudget.WasExceeded());
        EXPECT_TRUE(IsConsistent(m_model));
        EXPECT_LT(GetNodesInTreeOrder(m_model).size(), size_t(2 * m_model.m_cComputeBudget.GetMostNodes()));
    }

    // Back at the usual counts the same model must grow completely and print nothing, so running
    // out leaves no lasting mark.
    SetCount(m_tree.m_pBranches, 6);
    SetCount(m_tree.m_pTwigs, 5);
    m_app.m_strOutput.clear();
    EXPECT_TRUE(m_model.ComputeAndCull());
    EXPECT_EQ(m_tree.m_pLeaves->GetNodeCount(), 2u * 6 * 5 * 4);
    EXPECT_EQ(m_app.m_strOutput, "");
}

// Under a limit of the process's own, such as `ulimit -v`, half of the machine's memory may be more than the process
// can have at all.
TEST(ComputeBudget, IsHalfOfTheLesserOfTheMachineAndWhatTheProcessMayHold)
{
    // Half of the memory, but at least 1 GiB: a machine of 8 GiB gives 4 GiB, and one of 1.5 GiB
    // gives 1 GiB instead of 768 MiB.
    const int64_t nMachine = std::max(GetPhysicalMemoryBytes() / 2, int64_t(1) << 30);
    // Asks for the process's limit at each call, because the loop below changes it. A limit of
    // zero or less counts as none.
    const auto Expected = [&] {
        const int64_t nProcess = GetProcessMemoryLimitBytes();
        return nProcess > 0 ? std::min(nMachine, nProcess / 2) : nMachine;
    };
    EXPECT_EQ(CComputeBudget().GetMostBytes(), Expected());
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the address checks' own reservations do not fit under such a limit";
#endif

    rlimit before;
    ASSERT_EQ(getrlimit(RLIMIT_DATA, &before), 0);
    // An ASSERT leaves the test early, and the lowered limit would then hold for every later test
    // in this process.
    const auto restore = CScopeExit([&] { setrlimit(RLIMIT_DATA, &before); });
    // Far more than a test holds, and far less than the machine has.
    for (const int64_t nLimit : {nMachine, nMachine / 4})
    {
        // Only the soft limit is lowered. The hard one stays, since a process without privileges
        // could not raise it again.
        const rlimit limited = {static_cast<rlim_t>(nLimit), before.rlim_max};
        ASSERT_EQ(setrlimit(RLIMIT_DATA, &limited), 0);
        // Makes sure that the new limit is seen at all before anything is concluded from it.
        ASSERT_LE(GetProcessMemoryLimitBytes(), nLimit);
        EXPECT_LE(CComputeBudget().GetMostBytes(), nLimit / 2) << nLimit;
        EXPECT_EQ(CComputeBudget().GetMostBytes(), Expected()) << nLimit;
        // Reading gets a quarter of the compute's budget: where that is 2 GiB, reading may take
        // 512 MiB.
        EXPECT_EQ(GetReadBudgetBytes(), Expected() / 4);
    }
}

// Workers claim from shares of their own: what they are given together still stays within the budget and falls short
// of it by no more than a share each, and a new compute starts from nothing.
TEST(ComputeBudget, ClaimsOnManyThreadsStayWithinTheBudget)
{
    constexpr int c_nThreads = 8;
    constexpr int64_t c_nMostBytes = int64_t(64) << 20;
    constexpr int64_t c_nClaim = 3000; // not a divisor of a share
    CComputeBudget budget;
    budget.SetMostBytes(c_nMostBytes);
    // The second run must be granted as much as the first, which it could not be if Begin kept the
    // old claims.
    for (int nRun = 0; nRun < 2; ++nRun)
    {
        budget.Begin();
        // All threads add to this sum, so it has to be atomic.
        std::atomic<int64_t> nGranted = 0;
#pragma omp parallel num_threads(c_nThreads)
        // The loop is not divided among the threads: each of them runs all of it and claims until
        // it is refused.
        while (budget.ClaimBytes(c_nClaim))
            nGranted += c_nClaim;
        budget.End();
        EXPECT_TRUE(budget.WasExceeded());
        EXPECT_LE(nGranted.load(), c_nMostBytes);
        // Each of the 8 threads may leave up to 1 MiB of its share and one refused claim unused,
        // together 8,412,608 bytes, so more than 58,696,256 of the 67,108,864 bytes must be
        // granted.
        EXPECT_GT(nGranted.load(), c_nMostBytes - c_nThreads * (int64_t(1) << 20) - c_nThreads * c_nClaim);
        EXPECT_TRUE(budget.ClaimBytes(c_nMostBytes + 1)); // outside a compute every claim succeeds
    }
}

// A compute that ran out tells whether the leaves' meshes took most of it, and which mesh is the largest.
TEST(ComputeBudget, TellsWhetherMeshesTookMostOfABudgetThatRanOut)
{
    constexpr int c_nThreads = 8;
    CComputeBudget budget;
    budget.SetMostBytes(int64_t(64) << 20);
    // Leaves of two meshes on many threads; the claims of anything else, with a small mesh among them.
    for (const bool bMeshes : {true, false})
    {
        SCOPED_TRACE(bMeshes ? "meshes" : "other claims");
        budget.Begin();
#pragma omp parallel num_threads(c_nThreads)
        // Each thread counts its own i and claims until it is refused.
        for (int i = 0;; ++i)
        {
            // In the mesh run the odd steps up to 99 claim the larger mesh and all later ones the
            // smaller, so the largest mesh has to be remembered and is not simply the last.
            const bool bClaimed = !bMeshes                ? budget.ClaimBytes(3000)
                                  : i % 2 == 0 || i > 100 ? budget.ClaimMeshVertices(500, "Spray")
                                                          : budget.ClaimMeshVertices(2000, "Twig");
            if (!bClaimed)
                break;
        }
        // The budget has already refused a claim by now, yet this mesh must still be named as the
        // largest, without counting as most of the budget.
        if (!bMeshes)
            budget.ClaimMeshVertices(10, "Card");
        budget.End();
        EXPECT_TRUE(budget.WasExceeded());
        EXPECT_EQ(budget.MeshesTookMost(), bMeshes);
        EXPECT_EQ(budget.GetLargestMesh(), bMeshes ? "Twig" : "Card");
        EXPECT_EQ(budget.GetLargestMeshVertices(), bMeshes ? 2000 : 10);
    }
}

// A node whose geometry asks for more memory than there is.
class CHungryNode : public CStickLeafNode
{
public:
    std::string GetClassName() const override { return "Hungry"; }
    // Nodes grown from the template must be of this class too, or their BuildGeometry would never
    // throw.
    std::unique_ptr<CNode> CreateInstance() const override { return std::make_unique<CHungryNode>(); }
    void BuildGeometry() override
    {
        if (m_bStarving)
            throw std::bad_alloc();
        CStickLeafNode::BuildGeometry();
    }

    // Shared by all instances, because the test does not hold the nodes that the model makes, and
    // atomic because workers read it.
    static inline std::atomic<bool> m_bStarving = false;
};

TEST_F(TreeModelCompute, AComputeThatRunsOutOfMemoryOnAWorkerStopsAndSaysSo)
{
    const CScopedThreadCount threads(4);
    // The template has to be known before a generator can be added by its name.
    m_model.AddNodeTemplate(std::make_unique<CHungryNode>());
    m_model.Add("Hungry", m_tree.m_pTwigs, 3, "Hungry");
    ASSERT_TRUE(m_model.ComputeAndCull());
    EXPECT_FALSE(m_model.m_cComputeBudget.LeftSomethingOut());

    CHungryNode::m_bStarving = true;
    // The flag is static and outlives the test, so it is cleared even if an assertion ends the
    // test early.
    const auto fed = CScopeExit([] { CHungryNode::m_bStarving = false; });
    // The longer or shorter twigs make their children build again, which is when the allocation
    // fails.
    SetProperty(m_tree.m_pTwigs, "Stick:Length", 3);
    m_app.m_strOutput.clear();
    // The exception of a worker must arrive here as a failed compute, with the model no longer
    // computing, instead of ending the process.
    EXPECT_FALSE(m_model.ComputeAndCull());
    EXPECT_TRUE(m_app.Printed("not enough memory")) << m_app.m_strOutput;
    EXPECT_TRUE(m_model.m_cComputeBudget.LeftSomethingOut());
    EXPECT_FALSE(m_model.IsComputing());

    CHungryNode::m_bStarving = false;
    m_app.m_strOutput.clear();
    EXPECT_TRUE(m_model.ComputeAndCull());
    EXPECT_FALSE(m_model.m_cComputeBudget.LeftSomethingOut());
    EXPECT_TRUE(IsConsistent(m_model));
}

TEST_F(TreeModelCompute, WaitsWhileDisabledOrWhileAnotherOperationShowsProgress)
{
    SetProperty(m_tree.m_pShoots, "Stick:Length", 3);
    // A marker: a compute that is refused must return before it touches the collections in use.
    m_model.m_setUsedCollections = {5};
    m_app.m_bProgressOpen = true;
    EXPECT_FALSE(m_model.Compute());
    EXPECT_TRUE(m_app.m_bProgressOpen);
    EXPECT_EQ(m_model.m_setUsedCollections, std::set<int>{5});
    m_app.m_bProgressOpen = false;

    m_model.ToggleComputeDisabled();
    // A disabled compute still reports success, but does no work and keeps the change pending.
    EXPECT_EQ(ComputeAndTakeWork(), WorkByGenerator{});
    EXPECT_TRUE(m_model.IsComputePending());

    m_model.ToggleComputeDisabled();
    EXPECT_EQ(ComputeAndTakeWork()["Shoots"], 6);
}

TEST_F(TreeModelCompute, AHiddenGeneratorStillCarriesWhatGrowsOnIt)
{
    // Twigs and leaves grow on the hidden branches and are not hidden themselves, so they are
    // computed. Nothing grows on the shoots, so these can wait until they are shown.
    m_tree.m_pBranches->SetHidden(true);
    m_tree.m_pShoots->SetHidden(true);
    SetProperty(m_tree.m_pTrunks, "Stick:Length", 20);
    WorkByGenerator mapWork = ComputeAndTakeWork();
    EXPECT_EQ(mapWork["Leaves"], 240);
    EXPECT_EQ(mapWork["Shoots"], 0);

    m_model.ShowAll();
    EXPECT_EQ(ComputeAndTakeWork()["Shoots"], 6);
}

TEST_F(TreeModelCompute, FocusRestrictsTheComputeToOneLineOfDescent)
{
    m_model.BeginComputeFocus({m_tree.m_pBranches->GetNodes()[3]});
    // One branch needs its trunk above it and carries 5 twigs with 4 leaves each, which makes 20.
    EXPECT_EQ(ComputeAndTakeWork(), (WorkByGenerator{{"Trunks", 1}, {"Branches", 1}, {"Twigs", 5}, {"Leaves", 20}}));
    EXPECT_EQ(m_tree.m_pLeaves->GetShownNodes().size(), 20u);

    // This edit reaches only the leaves in focus at first. The compute after the focus ends must
    // bring the other 220 up to date.
    SetProperty(m_tree.m_pLeaves, "Stick:Length", 3);
    m_model.ComputeAndCull();
    m_model.EndComputeFocus();
    m_model.ComputeAndCull();

    CTestModel fresh;
    // The temporary only holds pointers, so the generators stay in the model when it is gone.
    SetProperty(SStickTree(fresh).m_pLeaves, "Stick:Length", 3);
    fresh.ComputeAndCull();
    EXPECT_TRUE(IsSameTree(DescribeTree(m_model), DescribeTree(fresh)));
}

TEST_F(TreeModelCompute, InteractiveDegradationHoldsBackChildrenUntilTheDragEnds)
{
    m_model.m_pRootNode->SetInteractiveDegradation(true);
    ComputeAndTakeWork();
    m_tree.m_pBranches->SetSelected(true);

    m_app.m_bInteractiveEditing = true;
    SetProperty(m_tree.m_pBranches, "Stick:Length", 5);
    // During the drag only the 12 selected branches follow. Their twigs and leaves are held back,
    // which is why compute and culling both stay due.
    EXPECT_EQ(ComputeAndTakeWork(), (WorkByGenerator{{"Branches", 12}}));
    EXPECT_TRUE(m_model.IsComputePending());
    EXPECT_TRUE(m_model.m_bCullingDue);

    m_app.m_bInteractiveEditing = false;
    // No new edit is made: the end of the drag alone has to release the 240 leaves.
    EXPECT_EQ(ComputeAndTakeWork()["Leaves"], 240);
    EXPECT_FALSE(m_model.IsComputePending());
    EXPECT_FALSE(m_model.m_bCullingDue);
}

TEST_F(TreeModelCompute, ACollectionIsFilledOnOneThreadAndRefinedOncePerEdit)
{
    const CScopedThreadCount threads(4);
    CAssets& assets = m_model.GetAssets();
    const int nIndex = assets.AddMesh("Crown");
    SAssetMesh& mesh = assets.GetMeshes()[nIndex];
    CAssets::SetMeshCollection(mesh, true);
    m_model.OnMeshesChanged(true, true);
    m_tree.m_pBranches->EnableCollection(mesh.ID);

    // The second length is a new edit, which must be refined once again and not be taken as
    // already done.
    for (const double dLength : {8.0, 9.0})
    {
        SetProperty(m_tree.m_pTrunks, "Stick:Length", dLength);
        m_app.m_mapCalls.clear();
        ASSERT_TRUE(m_model.ComputeAndCull());
        // One progress for the pass that fills the collection and one for the refinement that
        // follows.
        EXPECT_EQ(m_app.m_mapCalls["BeginProgress"], 2);
        EXPECT_FALSE(m_model.IsComputePending());
        EXPECT_FALSE(m_model.m_bCullingDue);
        // Each of the 12 branches adds itself once in each of the two passes.
        EXPECT_EQ(TakeWork(&CStickNode::m_nCollectionAdditions), (WorkByGenerator{{"Branches", 2 * 12}}));
        EXPECT_EQ(TakeWork(&CStickNode::m_nCollectionThreads), (WorkByGenerator{{"Branches", 12}}));
    }
}

TEST_F(TreeModelCompute, ForgetsNodesThatAComputeDeletes)
{
    // Every pointer below leads to this one leaf, whose branch goes when each trunk keeps a single
    // branch. A pointer left in the model would then dangle.
    CNode* pLeaf = m_tree.m_pLeaves->GetNodes().back();
    m_model.m_pHandDrawParent = m_model.m_pHandDrawnNode = pLeaf;
    m_model.SetHandDrawnEditNode(pLeaf);
    m_model.QueueControlPointCleanup(pLeaf);

    SetCount(m_tree.m_pBranches, 1);
    ASSERT_TRUE(m_model.ComputeAndCull());
    EXPECT_EQ(m_model.m_pHandDrawParent, nullptr);
    EXPECT_EQ(m_model.m_pHandDrawnNode, nullptr);
    EXPECT_EQ(m_model.m_sDegradation.m_pComputeDrawingNode, nullptr);
    EXPECT_EQ(m_model.m_pHandDrawnEditTarget, nullptr);
}

TEST_F(TreeModelCompute, RandomizeRepeatsForTheSameSeed)
{
    const auto Grow = [&](int nSeed) {
        m_model.Randomize(nSeed);
        m_model.ComputeAndCull();
        return DescribeTree(m_model);
    };
    // The other seed in between changes the tree, so the last run cannot match the first merely
    // because nothing happened.
    const std::vector<std::string> vFirst = Grow(1);
    EXPECT_FALSE(IsSameTree(Grow(2), vFirst));
    EXPECT_TRUE(IsSameTree(Grow(1), vFirst));
}

TEST_F(TreeModelCompute, ScalingTheSceneScalesEveryNode)
{
    // The tip is copied before scaling, and the leaf is looked up again afterwards instead of
    // keeping its pointer across the compute.
    const RylVector3 vecTip = static_cast<CStickNode*>(m_tree.m_pLeaves->GetNodes().back())->GetTip();
    m_model.ScaleScene(2.0f, "scale");
    ASSERT_TRUE(m_model.ComputeAndCull());

    const RylVector3 vecScaled = static_cast<CStickNode*>(m_tree.m_pLeaves->GetNodes().back())->GetTip();
    EXPECT_NEAR((vecScaled - vecTip * 2.0f).Length(), 0.0f, 0.01f);
    EXPECT_EQ(m_app.m_vUndoRecords.front().m_pObject, m_model.m_pRootNode);
}
