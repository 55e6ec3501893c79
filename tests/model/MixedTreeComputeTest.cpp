// The promises of the compute, held against the real node kinds.
#include "support/model/DocumentFixture.h"
#include "support/model/MixedTree.h"

namespace
{
// The nodes, and then every vertex that they show.
std::vector<std::string> DescribeGeometry(const CTreeModel& model)
{
    // The nodes come first, so a tree that differs in structure already differs in these lines
    // before any vertex is looked at.
    std::vector<std::string> vLines = DescribeTree(model);
    for (int nLod = 0; nLod < model.GetComputedLodCount(); ++nLod)
    {
        ForEachShownSkin(model, nLod, [&](RylDisplayObject* pOwner, const CSkin& skin) {
            // The hash runs over the raw bytes of the vertices, so positions are compared bit for
            // bit, without a tolerance.
            const std::string_view bytes(reinterpret_cast<const char*>(skin.Vertices().data()),
                                         skin.Vertices().size() * sizeof(SSkinVertex));
            vLines.push_back(pOwner->GetName() + " " + std::to_string(std::hash<std::string_view>()(bytes)));
        });
    }
    return vLines;
}

class MixedTreeCompute : public CAppTest
{
protected:
    void ExpectSameGeometry(const std::vector<std::string>& vExpected)
    {
        // The edit or undo under test is still waiting here; without this Idle the geometry from
        // before it would be described.
        m_document.Idle();
        EXPECT_TRUE(IsSameTree(DescribeGeometry(m_model), vExpected));
    }

    // The order of these members matters: m_model refers into m_document, and m_tree grows its
    // generators in m_model while it is constructed.
    CTestDocument m_document;
    CTreeModel& m_model = m_document.m_cTreeModel;
    SMixedTree m_tree{m_model};
};
} // namespace

TEST_F(MixedTreeCompute, ForcesCollectionsAndNodeEditsGiveTheSameGeometryOnOneThreadAndOnEight)
{
    // The selection changes between the two forces: the limbs are selected while the first is
    // created, the leaves while the mesh force is added.
    m_tree.m_pLimbs->SetSelected(true);
    CreateForce(&m_model);
    CAssets& assets = m_model.GetAssets();
    const int nIndex = assets.AddMesh("Limbs");
    CAssets::SetMeshCollection(assets.GetMeshes()[nIndex], true);
    m_model.OnMeshesChanged(true, true);
    m_tree.m_pLimbs->EnableCollection(assets.GetMeshes()[nIndex].ID);
    m_tree.m_pLimbs->SetSelected(false);
    m_tree.m_pLeaves->SetSelected(true);
    AddForce(m_model, EForceType::Mesh, assets.GetMeshes()[nIndex].ID);
    // One limb gets an edit of its own, so that the comparison covers node edits besides the
    // settings of whole generators.
    m_document.Edit(m_tree.m_pLimbs->GetNodes()[1], "Common:Size scalar", 0.5);
    {
        const CScopedThreadCount threads(1);
        m_document.Idle();
    }
    const std::vector<std::string> vOnOneThread = DescribeGeometry(m_model);

    const CScopedThreadCount threads(8);
    // Without a full recompute the next Idle would have nothing to do, and the result of one
    // thread would be compared with itself.
    m_tree.m_pStrips->RegenerateFromScratch();
    m_model.RecomputeAll();
    ExpectSameGeometry(vOnOneThread);
}

TEST_F(MixedTreeCompute, UndoingAValueThatSetsTheNumberOfLeavesBringsTheNumberBack)
{
    Configure(m_tree.m_pLeaves, {{"Generation:Mode", 0}, {"Generation:Style", 1}, {"Generation:Frequency", 10}});
    m_document.Idle();
    const size_t uiCount = m_tree.m_pLeaves->GetNodeCount();
    const std::vector<std::string> vBefore = DescribeGeometry(m_model);

    m_document.Edit(m_tree.m_pLeaves, "Placement:Max distance", 8);
    m_document.Idle();
    // An edit that left the number alone would make the undo below prove nothing.
    ASSERT_NE(m_tree.m_pLeaves->GetNodeCount(), uiCount);
    m_document.Undo();
    ExpectSameGeometry(vBefore);
}

TEST_F(MixedTreeCompute, UndoingAConversionToHandDrawnLeavesThePlacingToTheGeneratorAgain)
{
    CNode* pLimb = m_tree.m_pLimbs->GetNodes()[0];
    // The rotation belongs to the state to return to, so the undo must bring back this node edit
    // together with the generator's placing.
    m_document.Edit(pLimb, "Common:Rotation", 0.25);
    m_document.Idle();
    const std::vector<std::string> vBefore = DescribeGeometry(m_model);

    m_model.SetNodeHandDrawn(pLimb, /*bForce=*/true, /*bOn=*/true, /*bKeepSettings=*/true);
    m_document.Idle();
    m_document.Undo();
    ExpectSameGeometry(vBefore);
}

TEST_F(MixedTreeCompute, OnlyAnEditOfTheGlobalSeedRandomizes)
{
    SetProperty(m_model.GetTreeGenerator(), "Global:Randomize with seed", 12);
    // This seed is set by hand after the global one, so a randomizing set off by any later step
    // would show as different geometry.
    SetProperty(m_tree.m_pLimbs, "Random Seeds:Generation", 5);
    m_document.Idle();
    const std::vector<std::string> vBefore = DescribeGeometry(m_model);

    // Focusing, hiding and showing all make the model compute again, yet none of them edits the
    // global seed.
    m_model.BeginComputeFocus({m_tree.m_pLimbs->GetNodes()[0]});
    m_document.Idle();
    m_model.EndComputeFocus();
    m_model.m_pRootNode->SetHidden(true);
    m_model.ShowAll();
    ExpectSameGeometry(vBefore);
}

TEST_F(MixedTreeCompute, ACancelledComputeTakesItsEditBackAndRefillsTheCollections)
{
    CAssets& assets = m_model.GetAssets();
    const int nIndex = assets.AddMesh("Limbs");
    CAssets::SetMeshCollection(assets.GetMeshes()[nIndex], true);
    m_model.OnMeshesChanged(true, true);
    m_tree.m_pLimbs->EnableCollection(assets.GetMeshes()[nIndex].ID);
    AddForce(m_model, EForceType::Mesh, assets.GetMeshes()[nIndex].ID);
    m_document.Idle();
    // With empty stacks, an undo count of 0 at the end means that the cancelled edit took its own
    // step back too.
    m_document.ClearUndoStacks(/*bUndo=*/true, /*bRedo=*/true);
    const std::vector<std::string> vBefore = DescribeGeometry(m_model);

    // The edit takes two passes and then a refinement: the cancels fall in each of them.
    for (const int nUpdates : {3, 14, 30})
    {
        SCOPED_TRACE(testing::Message() << "cancelled after " << nUpdates);
        m_document.Edit(m_tree.m_pTrunk, "Spine:Length", 14);
        m_document.CloseUndoStep();
        // The calls are counted from here, so each round cancels after its own number of updates.
        m_app.m_mapCalls["UpdateProgress"] = 0;
        m_app.m_nUpdatesBeforeCancel = nUpdates;
        EXPECT_FALSE(m_model.ComputeAndCull());
        EXPECT_TRUE(IsConsistent(m_model));
        EXPECT_FALSE(m_app.m_bProgressOpen);

        // A negative number turns the cancelling off, so that this compute can finish. It must
        // arrive at the old geometry, from which the next round starts.
        m_app.m_nUpdatesBeforeCancel = -1;
        ExpectSameGeometry(vBefore);
        EXPECT_EQ(m_document.GetUndoCount(), 0u);
    }
}
