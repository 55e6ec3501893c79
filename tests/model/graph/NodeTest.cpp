/*
 * Checks how nodes are grown, reused, edited and shown in a tree of one trunk, three branches and
 * two twigs on each branch. Most tests change a generator's property or a node's edit, compute the
 * model, and compare the result with an earlier state or with a tree regenerated from scratch.
 * DescribeTree serves as the fingerprint for such comparisons. Node edits add to what the
 * generator gives, and must outlive regeneration but vanish when cleared. Changes take effect in
 * the nodes only after a compute.
 */
#include "framework/xml/RylXMLInterface.h"
#include "support/framework/MathMatchers.h"
#include "support/model/ModelFixture.h"

namespace
{
// One trunk with three branches, each with two twigs.
class Node : public CModelTest
{
protected:
    Node()
    {
        // Selecting a node makes edits for it only in this mode; otherwise the selection goes to
        // its generator.
        m_model.m_bNodeEditing = true;
        m_model.Compute();
    }

    CStickNode& Branch(size_t i) const { return static_cast<CStickNode&>(*m_pBranches->GetNodes().at(i)); }
    CNode& Trunk() const { return *m_pTrunks->GetNodes().at(0); }
    CNode& Twig(size_t i) const { return *m_pTwigs->GetNodes().at(i); }

    void EditNode(CNode& node, const std::string& strPath, double dValue)
    {
        // The node has no properties of its own until its edits exist, so this must come before
        // the path is looked up.
        node.EnsureNodeEdits();
        SetProperty(&node, strPath, dValue);
        m_model.Compute();
    }

    // Each generator is the parent of the next, so these fields depend on being initialised in the
    // order they are declared.
    CGenerator* m_pTrunks = m_model.Add("Stick", m_pTree, 1, "Trunk");
    CGenerator* m_pBranches = m_model.Add("Stick", m_pTrunks, 3, "Branches");
    CGenerator* m_pTwigs = m_model.Add("Stick", m_pBranches, 2, "Twigs");
};

// Counts the nodes that each kind of request reaches.
struct SVisits
{
    int m_nBranches = 0;
    int m_nLeaves = 0;
    int m_nBatches = 0;
};

class CProbeNode : public CStickLeafNode
{
public:
    explicit CProbeNode(SVisits& visits) : m_sVisits(visits) {}

    std::string GetClassName() const override { return "Probe"; }
    // Passes on the same counters, so that nodes made from the template all add to the one total
    // the test reads.
    std::unique_ptr<CNode> CreateInstance() const override { return std::make_unique<CProbeNode>(m_sVisits); }
    void AddBranchesToBuffer(const SBufferRequest&) override { ++m_sVisits.m_nBranches; }
    void AddLeafCardsToBuffer(const SBufferRequest&) override { ++m_sVisits.m_nLeaves; }
    void AddSkinsToRenderBatches(CTreeModel&, const SBatchRequest& request) override
    {
        // Adds 1 only if the node belongs to the requested batch, so being visited is not enough.
        m_sVisits.m_nBatches += IsInBatch(request);
    }

private:
    SVisits& m_sVisits;
};
} // namespace

TEST_F(Node, SeedPathWeighsEachAncestorAThirdOfItsChild)
{
    EXPECT_EQ(m_model.m_pRootNode->GetSeedPathId(), 100000u);
    // Each node adds its seed id plus one, times a weight that starts at 100000 and is divided by
    // three, in whole numbers, per step up. Branch 2 gives 3 * 100000, the trunk 33333 and the
    // root 11111.
    EXPECT_EQ(Branch(2).GetSeedPathId(), 300000u + 33333u + 11111u);
    // Twig 5 is the second twig of branch 2, hence 2 * 100000 for itself and 3 * 33333 for its
    // branch.
    EXPECT_EQ(Twig(5).GetSeedPathId(), 200000u + 3 * 33333u + 11111u + 3703u);
}

TEST_F(Node, IsNamedAfterItsGeneratorAndPlace)
{
    SetProperty(m_pTree, "Shape:Radius", 0);
    SetProperty(m_pTree, "Shape:Sink", 2.75);
    EditNode(Trunk(), "Common:Z", 1.5);
    EXPECT_TRUE(Trunk().SetName("other"));
    // The name given above is accepted but not used. Z is the edit less the sink: 1.5 - 2.75 =
    // -1.25.
    EXPECT_EQ(Trunk().GetName(), "Trunk_node_(X:0, Y:0, Z:-1.25)");
}

TEST_F(Node, RegenerationReusesChildrenInOrderAndKeepsTheirEdits)
{
    const std::vector<CNode*> vBefore = m_pBranches->GetNodes();
    EditNode(Branch(1), "Common:Sink", 2);

    // Grows and then shrinks past the first count; the edited branch 1 is within both, so it must
    // stay the same object.
    for (const int nCount : {5, 2})
    {
        SetCount(m_pBranches, nCount);
        m_model.Compute();
        ASSERT_EQ(m_pBranches->GetNodeCount(), size_t(nCount));
        EXPECT_EQ(&Branch(0), vBefore[0]);
        EXPECT_EQ(&Branch(1), vBefore[1]);
        EXPECT_TRUE(Branch(1).IsEdited());
        EXPECT_EQ(Branch(nCount - 1).GetSeedId(), uint32_t(nCount - 1));
        // Root and trunk make 2, and each branch counts with its two twigs: 17 nodes for five
        // branches, 8 for two.
        EXPECT_EQ(m_model.m_pRootNode->CountNodes(), 2 + 3 * nCount);
        EXPECT_TRUE(IsConsistent(m_model));
    }
}

TEST_F(Node, ChildrenStandInLinkOrderWhateverTheirHistory)
{
    CGenerator* pShoots = m_model.Add("Stick", m_pTrunks, 2, "Shoots");
    m_model.Compute();
    const std::vector<std::string> vExpected = DescribeTree(m_model);

    // An undo step brings a node back at the end of its parent's list.
    Trunk().InsertChild(&Branch(2), nullptr);
    // Marks the list for the next compute, which has to put the moved branch back in its place.
    Trunk().SetChildrenDirty();
    m_model.Compute();
    EXPECT_EQ(DescribeTree(m_model), vExpected);
    EXPECT_TRUE(IsConsistent(m_model));

    m_pBranches->RegenerateFromScratch();
    m_model.Compute();
    EXPECT_EQ(DescribeTree(m_model), vExpected);
    // The shoots were linked to the trunk last, so they still come after branches that are newer
    // objects.
    EXPECT_EQ(Trunk().GetChildren().back(), pShoots->GetNodes().back());
}

TEST_F(Node, CascadingValuesFollowAnAncestorThatMoves)
{
    CSplineProperty& length = GetCurve(m_pTwigs, "Stick:Length");
    length.SetParentPreset(ECurvePreset::LinearGrowth);
    length.SetParentLevel(1);
    m_pTwigs->Refresh();
    m_model.Compute();
    // More branches spread differently along the trunk. Twigs on reused branches must take their
    // length from the new places, or the tree would differ from the one grown from scratch below.
    SetCount(m_pBranches, 7);
    m_model.Compute();
    const std::vector<std::string> vEdited = DescribeTree(m_model);

    m_pBranches->RegenerateFromScratch();
    m_model.Compute();
    EXPECT_EQ(vEdited, DescribeTree(m_model));
}

TEST_F(Node, HandDrawnGeneratorKeepsItsChildren)
{
    m_pBranches->SetHandDrawn(true);
    SetCount(m_pBranches, 1);
    Trunk().SetDirty();
    m_model.Compute();
    // The count of 1 is not applied to a hand-drawn generator, even though the trunk is computed
    // again.
    EXPECT_EQ(m_pBranches->GetNodeCount(), 3u);
}

TEST_F(Node, PositionEditIsClampedToTheParent)
{
    const auto& trunk = static_cast<CStickNode&>(Trunk());
    EditNode(Branch(1), "Common:Position", 5);
    // An edit far beyond either end stops at the parent's tip or at its start.
    EXPECT_TRUE(IsNear(Branch(1).GetStartPosition(), trunk.GetTip()));
    EditNode(Branch(1), "Common:Position", -5);
    EXPECT_TRUE(IsNear(Branch(1).GetStartPosition(), trunk.GetStartPosition()));
}

TEST_F(Node, OffsetsActInTheStartFrameAndScaleWithTheScene)
{
    const RylVector3 vecStart = Branch(1).GetStartPosition();
    EditNode(Branch(1), "Common:Y", 2);
    EXPECT_TRUE(IsNear(Branch(1).GetStartPosition(), vecStart + 2.0f * Branch(1).GetStartFrame().Row(1)));

    const RylVector3 vecTwig = Twig(3).GetStartPosition();
    m_model.m_pRootNode->ScaleOffsets(3.0f, "scale");
    m_model.Compute();
    // Twig 3 grows on branch 1 and is carried by its offset, so it lands right only if that offset
    // is scaled too.
    EXPECT_TRUE(IsNear(Twig(3).GetStartPosition(), 3.0f * vecTwig, 1e-2f));
    // Only branch 1 has an offset to scale, so it alone is recorded for undo.
    ASSERT_EQ(m_app.m_vUndoRecords.size(), 1u);
    EXPECT_EQ(m_app.m_vUndoRecords[0].m_pObject, &Branch(1));
}

TEST_F(Node, SizeEditReachesOnlyItsOwnSubtree)
{
    const float fBefore = Twig(0).GetSizeScalar();
    const int nSiblingComputes = Branch(1).m_nComputes;
    // The edit is added to the local size, so editing by that very size doubles it, and the twigs
    // inherit the factor of 2.
    EditNode(Branch(0), "Common:Size scalar", Branch(0).GetLocalSizeScalar());
    EXPECT_FLOAT_EQ(Twig(0).GetSizeScalar(), 2.0f * fBefore);
    EXPECT_EQ(Branch(1).m_nComputes, nSiblingComputes);
}

TEST_F(Node, ChildrenOfAParentWithoutLengthAreWithheld)
{
    // With variance left in, a length of 0 could still come out as something else.
    GetCurve(m_pBranches, "Stick:Length").SetVariance(0.0f);
    SetProperty(m_pBranches, "Stick:Length", 0);
    m_model.Compute();
    EXPECT_TRUE(Branch(0).HasChildGenerationFailed());
    // The twig is still in its generator's list, only not valid; once the branch has a length
    // again it counts as before.
    EXPECT_FALSE(Twig(0).IsEffectivelyValid());

    SetProperty(m_pBranches, "Stick:Length", 5);
    m_model.Compute();
    EXPECT_TRUE(Twig(0).IsEffectivelyValid());
}

TEST_F(Node, SelectingMakesNeutralEditsOnlyInNodeEditing)
{
    const std::vector<std::string> vBefore = DescribeTree(m_model);
    Branch(0).SetSelected(true);
    EXPECT_TRUE(Branch(0).IsSelected());
    EXPECT_TRUE(Branch(0).FindProperty("Stick:Length"));
    EXPECT_FALSE(Branch(0).IsEdited() || Branch(0).NeedsCompute() || Branch(0).HasNodeEdit(0));
    // Forces the new edits through a full compute, since edits that are neutral must leave the
    // tree as it was.
    m_model.RecomputeAll();
    m_model.Compute();
    EXPECT_EQ(DescribeTree(m_model), vBefore);

    m_model.m_bNodeEditing = false;
    Branch(1).SetSelected(true);
    EXPECT_TRUE(m_pBranches->IsSelected());
    EXPECT_FALSE(Branch(1).IsSelected() || Branch(1).HasProperties());
}

TEST_F(Node, ClearingEditsRestoresTheNodeEvenWhenDeleted)
{
    const std::vector<std::string> vBefore = DescribeTree(m_model);
    CNode& branch = Branch(0);
    EditNode(branch, "Stick:Length", 4);
    EditNode(branch, "Common:Size scalar", 1);
    EditNode(branch, "Common:Number of children", 2);
    // The edit adds 2 to the two twigs the generator asks for.
    EXPECT_EQ(branch.GetChildren().size(), 4u);
    branch.MarkDeleted();
    EXPECT_FALSE(Twig(0).IsEffectivelyValid());
    // Deletion reaches the twigs through their parent, and whether they may still be rendered
    // depends on the flag passed.
    EXPECT_TRUE(Twig(0).IsRenderable(false));
    EXPECT_FALSE(Twig(0).IsRenderable(true));

    // Setting this property acts as a command: it records an undo step, drops the edits and takes
    // back the deletion.
    SetProperty(&branch, "Common:Clear node edits", 1);
    m_model.Compute();
    EXPECT_EQ(m_app.m_vUndoRecords.back().m_strLabel, "node reset");
    EXPECT_FALSE(branch.IsEdited());
    EXPECT_EQ(DescribeTree(m_model), vBefore);
}

TEST_F(Node, ReadingAStateFromBeforeTheFirstEditTakesTheEditBack)
{
    const std::vector<std::string> vBefore = DescribeTree(m_model);
    RylXMLInterface xml;
    xml.NewDocument("Node");
    Branch(0).WriteXml(xml);
    // An unedited node writes no properties element; reading such a state must therefore drop
    // edits, not leave them alone.
    EXPECT_FALSE(xml.HasChild("HasProperties"));

    EditNode(Branch(0), "Stick:Length", 4);
    EditNode(Branch(0), "Common:Size scalar", 1);
    Branch(0).ReadXml(xml);
    m_model.Compute();
    EXPECT_FALSE(Branch(0).IsEdited());
    EXPECT_EQ(DescribeTree(m_model), vBefore);
}

TEST_F(Node, RequestsStopWhereNothingIsShownBelow)
{
    SVisits visits;
    m_model.AddNodeTemplate(std::make_unique<CProbeNode>(visits));
    m_model.Add("Probe", m_pTwigs, 1);
    m_model.Compute();
    CNode& root = *m_model.m_pRootNode;

    // Without recursion the request ends at the root, and the branch request finds nothing to draw
    // in leaf nodes, so neither reaches a probe.
    root.AddLeafCardsToBuffer({.m_bRecurse = false});
    root.AddBranchesToBuffer({.m_bRecurse = true});
    EXPECT_EQ(visits.m_nLeaves + visits.m_nBranches, 0);

    root.AddSkinsToRenderBatches(m_model, {});
    // One probe on each of the six twigs.
    EXPECT_EQ(visits.m_nBatches, 6);

    Branch(0).MarkDeleted();
    Twig(2).SetHidden(true);
    root.AddLeafCardsToBuffer({.m_bRecurse = true});
    // The deleted branch hides two probes and the hidden twig, the first on branch 1, hides
    // another: 6 - 3 = 3.
    EXPECT_EQ(visits.m_nLeaves, 3);
}
