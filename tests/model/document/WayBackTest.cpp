// Every way back, an undo, a redo or a cancel of a compute, leaves each node as the user left it, and takes back only
// the edit whose compute it interrupts.
#include "framework/xml/RylXMLInterface.h"
#include "model/graph/Link.h"
#include "model/operations/SelectionActions.h"
#include "support/model/DocumentFixture.h"

#include <functional>
#include <unordered_map>

namespace
{
// What the user did to the nodes, each by its way down from the root (generator and number at each step): every node
// that a compute reaches, and of those that it does not reach, below a hidden or deleted node, those that the user
// touched, whether they have grown or their generators hold their records until they do.
std::vector<std::string> DescribeNodes(CTreeModel& model)
{
    EXPECT_TRUE(model.ComputeAndCull());
    std::unordered_map<SObjectGuid, std::string> mapWays;
    const auto Marks = [](bool bHidden, bool bDeleted, bool bEdited) {
        return std::string(bHidden ? " hidden" : "") + (bDeleted ? " deleted" : "") + (bEdited ? " edited" : "");
    };
    std::vector<std::string> vNodes;
    for (const CGenerator* pGenerator : model.m_vGenerators)
    {
        for (const CNode* pNode : pGenerator->GetNodes())
        {
            std::string strWay;
            bool bOutOfReach = false;
            for (const CNode* pStep = pNode; pStep->GetParentNode(); pStep = pStep->GetParentNode())
            {
                strWay = "/" + pStep->GetGenerator()->GetName() + "#" + std::to_string(pStep->GetSeedId()) + strWay;
                bOutOfReach = bOutOfReach || (pStep != pNode && (pStep->IsHiddenByUser() || pStep->IsDeleted()));
            }
            mapWays[pNode->GetGuid()] = strWay;
            const std::string strMarks = Marks(pNode->IsHiddenByUser(), pNode->IsDeleted(), pNode->IsEdited());
            if (!bOutOfReach || !strMarks.empty())
                vNodes.push_back(strWay + strMarks);
        }
    }
    // A held node's parent has grown, or is held itself.
    std::unordered_map<SObjectGuid, std::pair<const CGenerator*, const SHeldNode*>> mapHeld;
    for (const CGenerator* pGenerator : model.m_vGenerators)
        for (const auto& [guid, held] : pGenerator->GetHeldNodes())
            mapHeld[guid] = {pGenerator, &held};
    const std::function<std::string(const SObjectGuid&)> WayTo = [&](const SObjectGuid& guid) -> std::string {
        if (const auto it = mapWays.find(guid); it != mapWays.end())
            return it->second;
        const auto it = mapHeld.find(guid);
        if (it == mapHeld.end())
            return "/(nowhere)";
        RylXMLInterface xml;
        xml.LoadFromString(it->second.second->m_strRecord);
        xml.GoToFirstChild();
        xml.GoToChild("Extra");
        return mapWays[guid] = WayTo(it->second.second->m_parent) + "/" + it->second.first->GetName() + "#" +
                               std::to_string(xml.ReadInt("m_uiSeedId", -1));
    };
    for (const auto& [guid, entry] : mapHeld)
    {
        RylXMLInterface xml;
        xml.LoadFromString(entry.second->m_strRecord);
        xml.GoToFirstChild();
        xml.GoToChild("Extra");
        vNodes.push_back(WayTo(guid) + Marks(entry.second->m_bHidden,
                                             entry.second->m_bDeleted || xml.ReadBool("m_bDeleted", false),
                                             xml.ReadBool("m_bEdited", false)));
    }
    std::ranges::sort(vNodes);
    return vNodes;
}

class WayBack : public CDocumentTest
{
protected:
    // As the user does it: in node editing, on the selected nodes.
    void TakeAway(const std::vector<RylDisplayObject*>& vNodes, bool bDelete)
    {
        m_model.m_bNodeEditing = true;
        m_document.SelectOnly(vNodes);
        if (bDelete)
            m_document.DeleteSelection();
        else
            m_model.ApplyVisibilityAction(EVisibilityAction::ToggleHidden);
        m_model.m_bNodeEditing = false;
        m_document.SelectOnly({});
        m_document.Idle();
    }

    // The first compute that the action runs is cancelled at that update (0 for the first), as the user presses the
    // button once: what runs after the cancel runs to its end. False when no compute reached that update.
    bool CancelledAt(int nUpdate, const std::function<bool()>& action)
    {
        const int nUpdatesBefore = std::exchange(m_app.m_mapCalls["UpdateProgress"], 0);
        m_app.m_nUpdatesBeforeCancel = nUpdate;
        m_app.m_fnOnUpdate = [&](const std::string&) {
            if (m_app.m_mapCalls["UpdateProgress"] > m_app.m_nUpdatesBeforeCancel)
                m_app.m_nUpdatesBeforeCancel = -1;
        };
        const bool bCompleted = action();
        const bool bReached = m_app.m_mapCalls["UpdateProgress"] > nUpdate;
        m_app.m_fnOnUpdate = nullptr;
        m_app.m_nUpdatesBeforeCancel = -1;
        m_app.m_mapCalls["UpdateProgress"] += nUpdatesBefore;
        return !bCompleted || bReached;
    }
    bool ComputeCancelledAt(int nUpdate)
    {
        return CancelledAt(nUpdate, [&] { return m_model.ComputeAndCull(); });
    }

    // The user's work on the leaves: the first edited, the second deleted, the third hidden; with bHideALimb also a
    // limb hidden, which stops what grows below it. Answers the nodes as they then are.
    std::vector<std::string> WorkOnTheLeaves(bool bHideALimb)
    {
        m_document.Edit(m_pLeaves->GetNodes()[0], "Common:Rotation", 0.34);
        m_document.Idle();
        TakeAway({m_pLeaves->GetNodes()[1]}, /*bDelete=*/true);
        TakeAway({m_pLeaves->GetNodes()[2]}, /*bDelete=*/false);
        if (bHideALimb)
            TakeAway({m_pLimbs->GetNodes()[2]}, /*bDelete=*/false);
        return DescribeNodes(m_model);
    }
};
// Twigs that grow on the limbs and on the trunk, as in the fixture's tree: those on the trunk grow again when the limbs
// go.
class WayBackWithTwigs : public WayBack
{
protected:
    WayBackWithTwigs()
    {
        auto pLink = std::make_unique<CLink>(&m_model);
        EXPECT_TRUE(pLink->SetEnds(m_pTrunk, m_pTwigs));
        m_document.RecordUndo(m_model.AddLink(std::move(pLink)), "link creation", /*bCreated=*/true);
        m_pTrunk->DirtyNodeChildren();
        m_document.Idle();
        std::ranges::copy_if(m_pTwigs->GetNodes(), std::back_inserter(m_vOnTrunk),
                             [&](const CNode* pNode) { return pNode->GetParentNode()->GetGenerator() == m_pTrunk; });
        EXPECT_EQ(m_vOnTrunk.size(), 2u);
    }

    CGenerator* m_pTwigs = m_document.Add("Stick", m_pLimbs, 2, "Twigs");
    std::vector<CNode*> m_vOnTrunk;
};
} // namespace

// A Delete of a generator asks before it loses the hand edits of the nodes that grow again on what stays, as a Delete
// of a link does; those on what goes come back with its undo and need no question.
TEST_F(WayBackWithTwigs, ADeleteAsksBeforeItLosesTheEditsOfWhatGrowsAgain)
{
    m_document.Edit(m_vOnTrunk[1], "Common:Position", 0.25);
    m_document.Edit(m_pTwigs->GetNodes()[0], "Common:Position", 0.5);
    m_document.Idle();
    ASSERT_TRUE(m_vOnTrunk[1]->IsEdited());
    ASSERT_NE(m_pTwigs->GetNodes()[0]->GetParentNode()->GetGenerator(), m_pTrunk);
    const std::vector<std::string> vBefore = DescribeNodes(m_model);
    const size_t uiSteps = m_document.GetUndoCount();

    m_app.m_bConfirmNodeEditLoss = false;
    m_document.SelectOnly({m_pLimbs});
    m_document.DeleteSelection();
    m_document.Idle();
    EXPECT_EQ(m_app.m_mapCalls["ConfirmNodeEditLoss"], 1);
    EXPECT_EQ(m_app.m_nNodeEditsAskedAbout, 1);
    ASSERT_EQ(m_document.GetUndoCount(), uiSteps);
    EXPECT_EQ(DescribeNodes(m_model), vBefore);

    m_app.m_bConfirmNodeEditLoss = true;
    m_document.SelectOnly({m_pLimbs});
    m_document.DeleteSelection();
    m_document.Idle();
    EXPECT_EQ(m_document.Find("Limbs"), nullptr);
    m_document.Undo();
    EXPECT_EQ(DescribeNodes(m_model), vBefore);
}

// Clearing a generator's node edits forgets what a cancelled Delete left to delete again once its nodes have grown, and
// showing everything forgets what it left to hide again.
TEST_F(WayBackWithTwigs, ClearingTheNodeEditsForgetsWhatACancelledDeleteLeftToDeleteAgain)
{
    const std::vector<std::string> vWhole = DescribeNodes(m_model);
    for (const bool bDelete : {true, false})
    {
        SCOPED_TRACE(bDelete ? "deleted, then node edits cleared" : "hidden, then everything shown");
        std::vector<CNode*> vOnTrunk;
        std::ranges::copy_if(m_pTwigs->GetNodes(), std::back_inserter(vOnTrunk),
                             [&](const CNode* pNode) { return pNode->GetParentNode()->GetGenerator() == m_pTrunk; });
        ASSERT_EQ(vOnTrunk.size(), 2u);
        TakeAway({vOnTrunk[1]}, bDelete);
        ASSERT_NE(DescribeNodes(m_model), vWhole);
        m_document.SelectOnly({m_document.Find("Limbs")});
        m_app.m_nUpdatesBeforeCancel = 0;
        m_document.DeleteSelection();
        m_app.m_nUpdatesBeforeCancel = -1;
        ASSERT_NE(m_document.Find("Limbs"), nullptr);

        if (bDelete)
        {
            m_document.SelectOnly({m_pTwigs});
            m_model.ClearNodeEditsOfSelected();
        }
        else
            m_model.ApplyVisibilityAction(EVisibilityAction::ShowAll);
        m_document.SelectOnly({});
        m_document.Idle();
        EXPECT_EQ(DescribeNodes(m_model), vWhole);
    }
}

// A compute that no edit started follows the last edit's own compute, which ended, whether it ran after the edit's
// step closed or inside it: its cancel keeps that edit and the redo, and the compute runs again later.
TEST_F(WayBack, ACancelOfAComputeThatNoEditStartedTakesNothingBack)
{
    CNode* pFocus = m_pLimbs->GetNodes()[0];
    TakeAway({m_pLimbs->GetNodes()[2]}, /*bDelete=*/false);
    m_document.Edit(m_pLeaves, "Stick:Length", 0.5);
    m_document.Idle();
    m_document.Edit(m_pTrunk, "Stick:Length", 3);
    m_document.Idle();
    m_document.Undo();
    m_document.Idle();
    m_document.Edit(m_pLimbs, "Stick:Length", 0.7);
    m_document.Idle();
    m_document.Undo();
    m_document.Redo();
    m_document.Idle();

    const struct
    {
        const char* m_pszName;
        std::function<void()> m_start;
    } aCases[] = {
        {"a compute focus begun", [&] { m_model.BeginComputeFocus({pFocus}); }},
        {"a compute focus ended", [&] { m_model.EndComputeFocus(); }},
        {"hidden nodes shown", [&] { m_pLimbs->RevealHiddenNodes(); }},
    };
    for (const bool bInsideItsStep : {false, true})
    {
        const float fLength = bInsideItsStep ? 2.5f : 2.0f;
        m_document.Edit(m_pTrunk, "Stick:Length", fLength);
        if (bInsideItsStep)
        {
            EXPECT_TRUE(m_model.ComputeAndCull());
            m_document.CloseUndoStep();
        }
        else
            m_document.Idle();
        const size_t uiSteps = m_document.GetUndoCount();
        for (const auto& c : aCases)
        {
            SCOPED_TRACE(std::string(c.m_pszName) + (bInsideItsStep ? ", the edit computed inside its step" : ""));
            c.m_start();
            EXPECT_TRUE(ComputeCancelledAt(0));
            EXPECT_EQ(m_document.GetUndoCount(), uiSteps);
            EXPECT_EQ(m_document.GetRedoCount(), 0u);
            m_document.Idle();
            EXPECT_EQ(GetCurve(m_pTrunk, "Stick:Length").GetCurveValue(), fLength);
        }
        TakeAway({m_pLimbs->GetNodes()[2]}, /*bDelete=*/false);
    }
}

// A node hidden by a focus and then shown by the user is the user's again: hidden once more, the focus's end leaves it
// hidden.
TEST_F(WayBack, ANodeShownDuringAFocusIsNoLongerHiddenByIt)
{
    CNode* pOutside = m_pLimbs->GetNodes()[1];
    m_model.BeginComputeFocus({m_pLimbs->GetNodes()[0]});
    ASSERT_TRUE(m_model.ComputeAndCull());
    ASSERT_TRUE(pOutside->IsHiddenByFocus());
    m_pLimbs->RevealHiddenNodes();
    EXPECT_FALSE(pOutside->IsHiddenByFocus());
    TakeAway({pOutside}, /*bDelete=*/false);
    EXPECT_TRUE(pOutside->IsHiddenByUser());
    m_model.EndComputeFocus();
    m_document.Idle();
    EXPECT_TRUE(pOutside->IsHidden());
}

// A cancel at any update of the compute that follows a change of a count takes the change back, and what the user hid
// or deleted among the nodes that the compute had already removed comes back as the user left it.
TEST_F(WayBack, ACancelledChangeOfACountLeavesWhatTheUserTookAway)
{
    TakeAway({m_pLimbs->GetNodes()[2]}, /*bDelete=*/false);
    ASSERT_EQ(m_pLeaves->GetNodes()[3]->GetParentNode(), m_pLimbs->GetNodes()[1]);
    TakeAway({m_pLeaves->GetNodes()[3]}, /*bDelete=*/true);
    TakeAway({m_pLeaves->GetNodes()[2]}, /*bDelete=*/false);
    const std::vector<std::string> vBefore = DescribeNodes(m_model);
    const size_t uiSteps = m_document.GetUndoCount();
    for (int nUpdate = 0;; ++nUpdate)
    {
        SCOPED_TRACE(nUpdate);
        m_document.RecordUndo(m_pLimbs, "property change");
        SetCount(m_pLimbs, 1);
        if (!ComputeCancelledAt(nUpdate))
            break;
        EXPECT_EQ(m_document.GetUndoCount(), uiSteps);
        EXPECT_EQ(DescribeNodes(m_model), vBefore);
        ASSERT_LT(nUpdate, 100);
    }
    m_document.Undo();
    EXPECT_EQ(DescribeNodes(m_model), vBefore);
}

// The nodes below a hidden node, which no compute reaches, keep the numbers of their places through a save and a
// reopen, also from a file that stores none: what a Delete records of them names them.
TEST_F(WayBack, NodesBelowAHiddenNodeKeepTheirNumbersThroughASave)
{
    TakeAway({m_pLeaves->GetNodes()[5]}, /*bDelete=*/true);
    TakeAway({m_pLimbs->GetNodes()[2]}, /*bDelete=*/false);
    const std::vector<std::string> vSaved = DescribeNodes(m_model);
    const std::string strPath = m_folder.Path("hidden.qzh");
    ASSERT_TRUE(m_document.Save(strPath));
    m_pLimbs->RevealHiddenNodes();
    const std::vector<std::string> vShown = DescribeNodes(m_model);
    RylXMLInterface xml;
    ASSERT_TRUE(xml.LoadFile(strPath));
    std::string strOld = xml.SaveToString();
    for (size_t i = strOld.find("<m_uiSeedId>"); i != std::string::npos; i = strOld.find("<m_uiSeedId>", i))
        strOld.erase(i, strOld.find("</m_uiSeedId>", i) + std::string_view("</m_uiSeedId>").size() - i);
    RylXMLInterface old;
    ASSERT_TRUE(old.LoadFromString(strOld));
    const std::string strOldPath = m_folder.Path("numberless.qzh");
    ASSERT_TRUE(old.SaveFile(strOldPath, /*bCompressed=*/true));

    for (const std::string& strFile : {strPath, strOldPath})
    {
        SCOPED_TRACE(strFile);
        CTestDocument reopened;
        ASSERT_TRUE(reopened.Load(strFile));
        EXPECT_EQ(DescribeNodes(reopened.m_cTreeModel), vSaved);
        // Deleted with the limbs and brought back, the hidden limb's leaves are found again as they were.
        CGenerator* pLimbs = reopened.Find("Limbs");
        reopened.m_cTreeModel.DeleteObjects({pLimbs}, /*bRecordUndo=*/true, /*bEditLossAgreed=*/true);
        reopened.Idle();
        reopened.Undo();
        EXPECT_EQ(DescribeNodes(reopened.m_cTreeModel), vSaved);
        reopened.Find("Limbs")->RevealHiddenNodes();
        EXPECT_EQ(DescribeNodes(reopened.m_cTreeModel), vShown);
    }
}

// An undo that brings back nodes below a hidden node leaves their records with their generator until that node is
// shown: a change held back there is no longer in the way, and a save and a reopen keep the records.
TEST_F(WayBack, NodesThatAnUndoBringsBackBelowAHiddenNodeGrowAsTheUserLeftThemWhenItIsShown)
{
    WorkOnTheLeaves(/*bHideALimb=*/false);
    TakeAway({m_pLeaves->GetNodes()[5]}, /*bDelete=*/true);
    m_document.Edit(m_pLeaves->GetNodes()[4], "Common:Rotation", 0.25);
    m_document.Idle();
    const std::vector<std::string> vShown = DescribeNodes(m_model);
    ASSERT_EQ(m_pLeaves->GetNodes()[5]->GetParentNode(), m_pLimbs->GetNodes()[2]);
    TakeAway({m_pLimbs->GetNodes()[2]}, /*bDelete=*/false);
    m_document.SelectOnly({m_pLeaves});
    m_document.DeleteSelection();
    m_document.Idle();
    m_document.Undo();
    CGenerator* pLeaves = m_document.Find("Leaves");
    ASSERT_TRUE(pLeaves->HasHeldNodes());
    const std::string strPath = m_folder.Path("held.qzh");
    ASSERT_TRUE(m_document.Save(strPath));
    for (const bool bReopened : {false, true})
    {
        SCOPED_TRACE(bReopened ? "reopened" : "as it stands");
        CTestDocument reopened;
        CTestDocument& document = bReopened ? reopened : m_document;
        if (bReopened)
        {
            ASSERT_TRUE(reopened.Load(strPath));
        }
        EXPECT_TRUE(document.Find("Leaves")->HasHeldNodes());
        document.Find("Limbs")->RevealHiddenNodes();
        EXPECT_EQ(DescribeNodes(document.m_cTreeModel), vShown);
        EXPECT_FALSE(document.Find("Leaves")->HasHeldNodes());
    }
}

// A cancel at any update of the compute that follows a Delete of a generator takes the Delete back, with its step,
// and the generator's own nodes come back as the user left them: edited, hidden, deleted.
TEST_F(WayBack, ACancelledDeleteOfAGeneratorBringsItsNodesBackAsTheUserLeftThem)
{
    m_document.Edit(m_pLimbs->GetNodes()[0], "Common:Rotation", 0.34);
    m_document.Idle();
    m_document.Edit(m_pLeaves->GetNodes()[0], "Common:Rotation", 0.34);
    m_document.Idle();
    TakeAway({m_pLimbs->GetNodes()[1]}, /*bDelete=*/false);
    TakeAway({m_pLeaves->GetNodes()[1]}, /*bDelete=*/true);
    TakeAway({m_pLeaves->GetNodes()[2]}, /*bDelete=*/false);
    const std::vector<std::string> vBefore = DescribeNodes(m_model);
    const size_t uiSteps = m_document.GetUndoCount();
    for (const char* pszGenerator : {"Limbs", "Leaves"})
    {
        for (int nUpdate = 0;; ++nUpdate)
        {
            SCOPED_TRACE(std::string(pszGenerator) + " " + std::to_string(nUpdate));
            m_document.SelectOnly({m_document.Find(pszGenerator)});
            m_document.DeleteSelection();
            m_document.CloseUndoStep();
            if (!ComputeCancelledAt(nUpdate))
                break;
            EXPECT_EQ(m_document.GetUndoCount(), uiSteps);
            EXPECT_EQ(m_document.GetRedoCount(), 0u);
            EXPECT_EQ(DescribeNodes(m_model), vBefore);
            ASSERT_LT(nUpdate, 100);
        }
        m_document.Undo();
        EXPECT_EQ(DescribeNodes(m_model), vBefore);
    }
}

// A cancel of the compute through which an undo of a Delete brings its nodes back leaves the step applied, and the
// nodes come back as the user left them.
TEST_F(WayBack, ACancelOfTheComputeOfAnUndoStepStillBringsTheNodesBack)
{
    const std::vector<std::string> vBefore = WorkOnTheLeaves(/*bHideALimb=*/true);
    m_document.SelectOnly({m_pLeaves});
    m_document.DeleteSelection();
    m_document.Idle();
    const std::vector<std::string> vDeleted = DescribeNodes(m_model);
    const size_t uiSteps = m_document.GetUndoCount();
    for (int nUpdate = 0;; ++nUpdate)
    {
        SCOPED_TRACE(nUpdate);
        if (!CancelledAt(nUpdate, [&] {
                m_document.Undo();
                return true;
            }))
            break;
        EXPECT_EQ(m_document.GetUndoCount(), uiSteps - 1);
        EXPECT_EQ(DescribeNodes(m_model), vBefore);
        m_document.Redo();
        EXPECT_EQ(DescribeNodes(m_model), vDeleted);
        ASSERT_LT(nUpdate, 100);
    }
}

// What the user chooses after an undo, before the nodes that it brings back have grown, holds over what the undo step
// restores: showing the generator's hidden nodes, showing everything, or clearing the node edits.
TEST_F(WayBack, WhatTheUserChoosesAfterAnUndoHoldsOverWhatItRestores)
{
    m_document.Edit(m_pLeaves->GetNodes()[0], "Common:Rotation", 0.34);
    m_document.Idle();
    TakeAway({m_pLeaves->GetNodes()[1]}, /*bDelete=*/true);
    enum class EChoice
    {
        RevealHidden,
        ShowAll,
        ClearEdits
    };
    for (const EChoice eChoice : {EChoice::RevealHidden, EChoice::ShowAll, EChoice::ClearEdits})
    {
        const bool bClear = eChoice == EChoice::ClearEdits;
        SCOPED_TRACE(bClear                        ? "node edits cleared"
                     : eChoice == EChoice::ShowAll ? "everything shown"
                                                   : "hidden nodes shown");
        TakeAway({m_document.Find("Leaves")->GetNodes()[2]}, /*bDelete=*/false);
        const std::vector<std::string> vBefore = DescribeNodes(m_model);
        ASSERT_TRUE(std::ranges::any_of(vBefore, [](const std::string& strNode) { return strNode.ends_with("n"); }));
        ASSERT_TRUE(std::ranges::any_of(vBefore, [](const std::string& strNode) { return strNode.ends_with("d"); }));
        m_document.SelectOnly({m_document.Find("Leaves")});
        m_document.DeleteSelection();
        m_document.Idle();
        m_document.Undo();
        CGenerator* pLeaves = m_document.Find("Leaves");
        ASSERT_TRUE(pLeaves->HasHeldNodes());
        if (bClear)
        {
            m_document.SelectOnly({pLeaves});
            m_model.ClearNodeEditsOfSelected();
            m_document.SelectOnly({});
        }
        else if (eChoice == EChoice::ShowAll)
            m_model.ApplyVisibilityAction(EVisibilityAction::ShowAll);
        else
            pLeaves->RevealHiddenNodes();
        std::vector<std::string> vChosen = vBefore;
        for (std::string& strNode : vChosen)
        {
            for (const char* pszMark : {" hidden", " deleted", " edited"})
            {
                // Clearing the node edits leaves a node hidden, as it leaves one that has grown.
                if (bClear == (pszMark != std::string_view(" hidden")) && strNode.ends_with(pszMark))
                    strNode.resize(strNode.size() - std::string_view(pszMark).size());
            }
        }
        std::ranges::sort(vChosen);
        EXPECT_EQ(DescribeNodes(m_model), vChosen);
    }
}

// The compute that an edit starts is its own after its step has closed too, and a cancel at any update of it takes
// the edit back; an edit that starts none, as marking a node deleted, has none, and a later cancel keeps it.
TEST_F(WayBack, ACancelTakesBackOnlyTheEditWhoseComputeItInterrupts)
{
    const std::vector<std::string> vBefore = m_document.Describe();
    for (int nUpdate = 0;; ++nUpdate)
    {
        SCOPED_TRACE(nUpdate);
        m_document.Edit(m_pLimbs, "Stick:Length", 0.4);
        m_document.CloseUndoStep();
        if (!ComputeCancelledAt(nUpdate))
            break;
        EXPECT_EQ(m_document.GetUndoCount(), 0u);
        m_document.Idle();
        EXPECT_TRUE(IsSameTree(m_document.Describe(), vBefore));
        ASSERT_LT(nUpdate, 100);
    }
    m_document.Undo();
    m_document.Idle();

    m_model.m_bNodeEditing = true;
    m_document.SelectOnly({m_pLimbs->GetNodes()[1]});
    m_document.DeleteSelection();
    m_model.m_bNodeEditing = false;
    m_document.SelectOnly({});
    m_document.CloseUndoStep();
    ASSERT_EQ(m_document.GetUndoCount(), 1u);
    m_model.EndComputeFocus();
    m_model.RecomputeAll();
    EXPECT_TRUE(ComputeCancelledAt(0));
    EXPECT_EQ(m_document.GetUndoCount(), 1u);
    EXPECT_TRUE(m_pLimbs->GetNodes()[1]->IsDeleted());
}

// Hiding is no step of its own: an undo leaves a node that stayed as the user last showed or hid it.
TEST_F(WayBack, AnUndoKeepsANodeHiddenOrShownAsTheUserLastLeftIt)
{
    for (const bool bHide : {true, false})
    {
        SCOPED_TRACE(bHide ? "hidden after the deletion" : "shown after the deletion");
        CNode* pLimb = m_pLimbs->GetNodes()[1];
        if (!bHide)
            TakeAway({pLimb}, /*bDelete=*/false);
        TakeAway({pLimb}, /*bDelete=*/true);
        ASSERT_TRUE(pLimb->IsDeleted());
        TakeAway({pLimb}, /*bDelete=*/false);
        ASSERT_EQ(pLimb->IsHiddenByUser(), bHide);
        m_document.Undo();
        m_document.Idle();
        EXPECT_FALSE(pLimb->IsDeleted());
        EXPECT_EQ(pLimb->IsHiddenByUser(), bHide);
        if (bHide)
            TakeAway({pLimb}, /*bDelete=*/false);
    }
}

// When the user cancels the compute of an edit and then also the compute through which the edit is taken back, the
// nodes that this brings back still come back as the user left them, once a later compute has grown them.
TEST_F(WayBack, ACancelOfTheComputeThatTakesAnEditBackStillBringsTheNodesBack)
{
    const std::vector<std::string> vBefore = WorkOnTheLeaves(/*bHideALimb=*/true);
    const size_t uiSteps = m_document.GetUndoCount();
    const struct
    {
        const char* m_pszName;
        std::function<void()> m_edit;
    } aCases[] = {
        {"a Delete of a generator",
         [&] {
             m_document.SelectOnly({m_document.Find("Leaves")});
             m_document.DeleteSelection();
         }},
        {"a change of a count",
         [&] {
             m_document.RecordUndo(m_document.Find("Limbs"), "property change");
             SetCount(m_document.Find("Limbs"), 1);
         }},
    };
    for (const auto& c : aCases)
    {
        for (const int nUpdate : {0, 2, 5})
        {
            SCOPED_TRACE(std::string(c.m_pszName) + " " + std::to_string(nUpdate));
            c.m_edit();
            m_document.CloseUndoStep();
            m_app.m_mapCalls["UpdateProgress"] = 0;
            m_app.m_nUpdatesBeforeCancel = nUpdate;
            const bool bCompleted = m_model.ComputeAndCull();
            m_app.m_nUpdatesBeforeCancel = -1;
            if (bCompleted)
            {
                m_document.Undo();
                continue;
            }
            EXPECT_EQ(m_document.GetUndoCount(), uiSteps);
            EXPECT_EQ(DescribeNodes(m_model), vBefore);
        }
    }
}

// Hiding is no step of its own: a node that the user hid after a Delete is hidden again where the Delete's undo or
// redo grows it anew.
TEST_F(WayBackWithTwigs, ANodeHiddenAfterADeleteIsHiddenAgainWhereAnUndoOrARedoGrowsItAnew)
{
    m_document.SelectOnly({m_pLimbs});
    m_document.DeleteSelection();
    m_document.Idle();
    ASSERT_EQ(m_pTwigs->GetNodes().size(), 2u);
    TakeAway({m_pTwigs->GetNodes()[1]}, /*bDelete=*/false);
    const std::vector<std::string> vHidden = DescribeNodes(m_model);
    const auto itTwig = std::ranges::find_if(vHidden, [](const std::string& strNode) {
        return strNode.starts_with("/Trunk#0/Twigs#") && strNode.ends_with(" hidden");
    });
    ASSERT_NE(itTwig, vHidden.end());

    m_document.Undo();
    m_document.Idle();
    const std::vector<std::string> vUndone = DescribeNodes(m_model);
    EXPECT_NE(std::ranges::find(vUndone, *itTwig), vUndone.end());
    m_document.Redo();
    m_document.Idle();
    EXPECT_EQ(DescribeNodes(m_model), vHidden);
}

// Isolating is no step either: a node that an undo grows again is not isolated once the user has ended the isolation.
TEST_F(WayBack, AnUndoLeavesTheIsolationAsTheUserEndedIt)
{
    m_document.Edit(m_pLeaves->GetNodes()[0], "Common:Rotation", 0.34);
    m_document.Idle();
    m_model.m_bNodeEditing = true;
    m_document.SelectOnly({m_pLimbs->GetNodes()[2]});
    m_model.ApplyVisibilityAction(EVisibilityAction::ToggleIsolation);
    m_model.m_bNodeEditing = false;
    ASSERT_TRUE(m_pLeaves->GetNodes()[0]->IsIsolateHidden());
    m_document.SelectOnly({m_pLeaves});
    m_document.DeleteSelection();
    m_document.Idle();
    m_document.SelectOnly({});
    m_model.ApplyVisibilityAction(EVisibilityAction::ToggleIsolation);
    ASSERT_FALSE(m_model.m_bIsolationActive);

    m_document.Undo();
    m_document.Idle();
    for (const CNode* pNode : m_document.Find("Leaves")->GetNodes())
        EXPECT_FALSE(pNode->IsIsolateHidden());
}
