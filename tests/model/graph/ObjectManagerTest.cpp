/*
 * Grows a tree of stick generators, two trunks with three branches apiece and four twigs on each
 * branch, and checks how links and nodes may be added, replaced and removed. The tests change the
 * graph through CreateLink, RemoveLink or DeleteNodes and then read link counts, node counts and
 * flags. A changed link shows in the node counts after the next Compute, so the tests call it
 * before they count.
 */
#include "support/model/ModelFixture.h"

namespace
{
class ObjectManager : public CModelTest
{
protected:
    // Member initializers run before this body, so the whole chain is linked by the time it is
    // computed: 2 trunks, 2 * 3 = 6 branches, 6 * 4 = 24 twigs.
    ObjectManager() { m_model.Compute(); }

    CGenerator* m_pTrunks = m_model.Add("Stick", m_pTree, 2, "Trunks");
    CGenerator* m_pBranches = m_model.Add("Stick", m_pTrunks, 3, "Branches");
    CGenerator* m_pTwigs = m_model.Add("Stick", m_pBranches, 4, "Twigs");
};
} // namespace

TEST_F(ObjectManager, RefusesLinksThatWouldCloseACycle)
{
    EXPECT_FALSE(CreateLink(&m_model, m_pTwigs, m_pTrunks));
    EXPECT_FALSE(CreateLink(&m_model, m_pTwigs, m_pTwigs));
    EXPECT_FALSE(CreateLink(&m_model, nullptr, m_pTree));
    // The three links are the ones Add made, from the tree down to the twigs. A refused link must
    // leave neither a link nor a changed node behind.
    EXPECT_EQ(m_model.m_vLinks.size(), 3u);
    EXPECT_EQ(m_pTwigs->GetNodeCount(), 24u);

    CLink* pLink = CreateLink(&m_model, nullptr, nullptr); // as a document reader makes them
    EXPECT_TRUE(pLink->SetSource(m_pTwigs));
    EXPECT_FALSE(pLink->SetTarget(m_pBranches));
    EXPECT_FALSE(pLink->GetTarget());
}

TEST_F(ObjectManager, ANewLinkReplacesTheOldOneUnlessEditsAreKept)
{
    // The twigs leave the branches for the trunks, so the link count stays at 3 and the next
    // compute grows 2 * 4 = 8 twigs in place of 24.
    EXPECT_EQ(CreateLink(&m_model, m_pTrunks, m_pTwigs)->GetName(), "Trunks->Twigs");
    ASSERT_EQ(m_app.m_vUndoRecords.size(), 1u);
    EXPECT_EQ(m_app.m_vUndoRecords[0].m_strLabel, "link creation");
    m_model.Compute();
    EXPECT_EQ(m_model.m_vLinks.size(), 3u);
    EXPECT_EQ(m_pTwigs->GetNodeCount(), 8u);
    EXPECT_TRUE(IsConsistent(m_model));

    CNode* pEdited = m_pTwigs->GetNodes()[0];
    pEdited->EnsureNodeEdits();
    SetProperty(pEdited, "Common:Position", 0.1);
    // With the loss of edits not confirmed, the old link stays beside the new one, which makes 4
    // links, and the edited twig survives.
    m_app.m_bConfirmNodeEditLoss = false;
    CreateLink(&m_model, m_pBranches, m_pTwigs);
    EXPECT_EQ(m_model.m_vLinks.size(), 4u);
    EXPECT_EQ(m_pTwigs->CountEditedNodes(), 1);

    // Either link takes all the twigs with it, and those of the other grow again.
    m_model.Compute();
    m_model.RemoveLink(m_model.m_vLinks.back());
    m_model.Compute();
    EXPECT_EQ(m_pTwigs->GetNodeCount(), 8u);
}

TEST_F(ObjectManager, ASourceHasOneHandDrawnTarget)
{
    // Branches and Twigs end up as targets of the same source, Trunks, so the flag has to move
    // from one to the other.
    m_pBranches->m_bHandDrawnTarget = true;
    m_pTwigs->SetHandDrawn(true);
    CreateLink(&m_model, m_pTrunks, m_pTwigs);
    EXPECT_TRUE(m_pTwigs->m_bHandDrawnTarget);
    EXPECT_FALSE(m_pBranches->m_bHandDrawnTarget);
}

TEST_F(ObjectManager, DeletingNodesLeavesNothingPointingAtThem)
{
    CNode* pTrunk = m_pTrunks->GetNodes()[0];
    CNode* pTwig = m_pTwigs->GetNodes()[0];
    m_model.m_bNodeEditing = true;
    pTwig->SetSelected(true);
    m_model.m_pHandDrawnNode = pTwig;
    m_pTwigs->UpdateClosestNode(pTwig, 0.5f);
    // Cleared here so that the count below holds just the calls that DeleteNodes causes.
    m_app.m_mapCalls.clear();

    // The trunk is named twice and comes after one of its own branches, so the call must cope with
    // a node that an earlier entry removed or will remove. One trunk takes 3 * 4 = 12 twigs with
    // it, and the property bar is updated once for the whole batch.
    DeleteNodes({m_pBranches->GetNodes()[1], pTrunk, pTrunk});
    EXPECT_EQ(m_pTwigs->GetNodeCount(), 12u);
    EXPECT_TRUE(IsConsistent(m_model));
    EXPECT_FALSE(m_model.m_pHandDrawnNode);
    EXPECT_FALSE(m_pTwigs->GetClosestNode());
    EXPECT_EQ(m_app.m_mapCalls["UpdatePropertyBar"], 1);
}
