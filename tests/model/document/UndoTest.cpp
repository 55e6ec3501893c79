/*
 * Checks that undo and redo bring back exactly the state that was there, for long runs of random
 * edits and for single rules of the undo stacks. CRandomEditor changes a document as the editors
 * would, and CheckRandomEdits keeps a description of the tree for each step and compares against
 * it on the way back and forward. The other tests cover how edits merge into a step, the limit of
 * the stack, cancelled computes, hand-drawn and hidden nodes, and the history of selections. Idle
 * closes a step and computes the nodes, so trees are compared after it.
 */
#include "framework/xml/RylXMLInterface.h"
#include "model/forces/CollisionObject.h"
#include "model/forces/ForceObject.h"
#include "model/graph/Link.h"
#include "support/model/DocumentFixture.h"
#include "support/model/StickNode.h"

#include <functional>
#include <random>
#include <span>

namespace
{
using Undo = CDocumentTest;

struct SKinds
{
    const char* m_pszBranch;
    const char* m_pszLeaf;
    const char* m_pszLength;
};

// Makes one random edit after another, as the editors would.
class CRandomEditor
{
public:
    CRandomEditor(CTestDocument& document, const SKinds& kinds, uint32_t uiSeed)
        : m_document(document), m_model(document.m_cTreeModel), m_kinds(kinds), m_random(uiSeed)
    {
    }

    // Of twelve draws two add a generator, three edit a node, two the scene and five the
    // generator. The root only ever gets additions, so it is never deleted and there is always a
    // generator to pick.
    void EditOnce()
    {
        CGenerator* pGenerator = Pick(m_model.m_vGenerators.Get());
        m_document.SelectOnly({pGenerator});
        const int nChoice = Draw(12);
        if (nChoice < 2 || pGenerator->IsRootGenerator())
            AddGenerator(pGenerator);
        else if (nChoice < 5)
            EditNode(*pGenerator);
        else if (nChoice < 7)
            EditScene();
        else
            EditGenerator(*pGenerator);
    }

private:
    // The engine's output is fixed by the standard and a plain remainder adds nothing that varies
    // between libraries, so a seed names the same draws everywhere. uiCount must not be zero; Pick
    // tests for an empty list first.
    int Draw(size_t uiCount) { return static_cast<int>(m_random() % uiCount); }
    // Ranges from 0.1 to just under 0.91.
    double DrawReal() { return 0.1 + Draw(100000) / 123457.0; }
    template <class T>
    T* Pick(const std::vector<T*>& vObjects)
    {
        return vObjects.empty() ? nullptr : vObjects[Draw(vObjects.size())];
    }

    void AddGenerator(CGenerator* pParent)
    {
        if (!pParent->GetTemplateNode()->CanHaveChildren())
            return;
        // A parent at level 2 still gets a branch and one at level 3 a leaf, which keeps the tree
        // shallow.
        const char* pszKind = pParent->GetLevel() < 3 ? m_kinds.m_pszBranch : m_kinds.m_pszLeaf;
        m_document.Add(pszKind, pParent, 1 + Draw(3), "Added " + std::to_string(++m_nAdded));
    }

    void EditNode(const CGenerator& generator)
    {
        CNode* pNode = Pick(generator.GetNodes());
        if (!pNode || pNode->IsDormant())
            return;
        if (Draw(4) != 0)
        {
            const char* pszPath = Draw(2) ? "Common:Rotation" : "Common:Size scalar";
            m_document.Edit(pNode, pszPath, DrawReal());
            return;
        }
        // The flag makes DeleteSelected take the node and not its generator, and it has to be off
        // again before the next edit, which may delete generators.
        m_model.m_bNodeEditing = true;
        m_document.SelectOnly({pNode});
        m_model.DeleteSelected();
        m_model.m_bNodeEditing = false;
    }

    void EditScene()
    {
        CForceObject* pForce = Pick(m_model.m_vForceObjects.Get());
        // With no force in the scene, the draws for editing and deleting one make a new one
        // instead, so pForce is never null in those two branches.
        const int nChoice = Draw(5);
        if (nChoice == 0)
            m_document.RecordUndo(CreateCollisionObject(&m_model), "add", /*bCreated=*/true);
        else if (nChoice < 3 || !pForce)
            m_document.RecordUndo(CreateForce(&m_model), "add", /*bCreated=*/true);
        else if (nChoice == 3)
            m_document.Edit(pForce, pForce->Property(EForce::Strength).GetName(), DrawReal());
        else
            m_model.DeleteObjects({pForce}, /*bRecordUndo=*/true);
    }

    void EditGenerator(CGenerator& generator)
    {
        switch (Draw(7))
        {
        case 0:
            return m_model.DeleteSelected();
        case 1:
            return m_model.RandomizeGenerators(/*bSelectedOnly=*/true);
        case 2:
            return m_model.ClearNodeEditsOfSelected();
        case 3:
            return m_document.Edit(&generator, "Generation:Absolute:Number", Draw(4));
        case 4:
            // Takes the descendants into the selection, so a whole branch of the tree is
            // duplicated.
            m_model.ApplySelectionAction(ESelectionAction::Descendants);
            return m_document.Duplicate();
        case 5:
            return Relink(generator);
        default:
            if (generator.GetTemplateNode()->CanHaveChildren())
                m_document.Edit(&generator, m_kinds.m_pszLength, 10 * DrawReal());
        }
    }

    void Relink(CGenerator& generator)
    {
        CGenerator* pParent = Pick(m_model.m_vGenerators.Get());
        // The strict comparison of levels rules out a link to itself and a loop. The old links
        // stay, so a generator can come to have several parents.
        if (pParent->GetLevel() < generator.GetLevel() && pParent->GetTemplateNode()->CanHaveChildren())
            m_document.RecordUndo(CreateLink(&m_model, pParent, &generator), "link creation", /*bCreated=*/true);
    }

    CTestDocument& m_document;
    CTreeModel& m_model;
    const SKinds m_kinds;
    std::mt19937 m_random;
    int m_nAdded = 0;
};

// Every state on the way back, and on the way forward again, must be the one that was there before.
void CheckRandomEdits(const SKinds& kinds, uint32_t uiSeed, size_t uiEdits)
{
    SCOPED_TRACE(testing::Message() << "seed " << uiSeed);
    CTestDocument document;
    CGenerator* pTrunk = document.Add(kinds.m_pszBranch, document.m_cTreeModel.GetTreeGenerator(), 1, "Trunk");
    document.Add(kinds.m_pszLeaf, document.Add(kinds.m_pszBranch, pTrunk, 3, "Limbs"), 2, "Leaves");
    document.Idle();
    // Building the tree left steps of its own. With empty stacks, the undo count is the index of
    // the current state in vStates.
    document.ClearUndoStacks(/*bUndo=*/true, /*bRedo=*/true);

    CRandomEditor editor(document, kinds, uiSeed);
    std::vector<std::vector<std::string>> vStates = {document.Describe()};
    while (document.GetUndoCount() < uiEdits)
    {
        editor.EditOnce();
        document.Idle();
        // Some draws record nothing and must not store a state. After a new step the count equals
        // the number of states held, say 1 after the first edit with only the starting state
        // stored; otherwise it is one less.
        if (document.GetUndoCount() == vStates.size())
            vStates.push_back(document.Describe());
    }

    // With 30 edits, passes 1 to 30 undo and 31 to 60 redo. The first undo leaves a count of 29,
    // so the tree must match vStates[29].
    for (size_t i = 1; i <= 2 * uiEdits; ++i)
    {
        const bool bUndo = i <= uiEdits;
        // The name is read first, because the step then moves to the other stack.
        const std::string strStep = bUndo ? "undo " + document.GetUndoName() : "redo " + document.GetRedoName();
        bUndo ? document.Undo() : document.Redo();
        document.Idle();
        ASSERT_TRUE(IsSameTree(document.Describe(), vStates[document.GetUndoCount()])) << strStep << ", " << i;
        ASSERT_TRUE(IsConsistent(document.m_cTreeModel));
    }

    // The user may be quicker than the compute.
    while (document.GetUndoCount() > 0)
        document.Undo();
    document.Idle();
    ASSERT_TRUE(IsSameTree(document.Describe(), vStates.front()));
    while (document.GetRedoCount() > 0)
        document.Redo();
    document.Idle();
    ASSERT_TRUE(IsSameTree(document.Describe(), vStates.back()));
}

constexpr SKinds c_sticks = {"Stick", "StickLeaf", "Stick:Length"};
constexpr SKinds c_branches = {"Spine", "Leaf", "Spine:Length"};
} // namespace

TEST_F(Undo, RandomEditsAreUndoneAndRedoneExactly)
{
    for (uint32_t uiSeed = 9; uiSeed <= 12; ++uiSeed)
        CheckRandomEdits(c_sticks, uiSeed, 30);
    EXPECT_EQ(m_app.m_strOutput, "");
}

TEST_F(Undo, RandomEditsOfBranchesAndLeavesAreUndoneAndRedoneExactly)
{
    for (uint32_t uiSeed = 5; uiSeed <= 6; ++uiSeed)
        CheckRandomEdits(c_branches, uiSeed, 20);
    EXPECT_EQ(m_app.m_strOutput, "");
}

TEST_F(Undo, AStepHoldsTheStateBeforeItsFirstChangeOfEachObject)
{
    const std::vector<std::string> vBefore = m_document.Describe();
    m_document.Edit(m_pTrunk, "Stick:Radius", 2);
    // The second edit must not replace the stored state: undo returns to the radius before 2, not
    // to 2.
    m_document.Edit(m_pTrunk, "Stick:Radius", 3);
    EXPECT_EQ(m_document.GetUndoName(), "property change");
    // Another generator and another kind of action in the same step change its name, but one undo
    // still takes back all of it.
    m_pLimbs->Randomize();
    m_document.Idle();
    EXPECT_EQ(m_document.GetUndoName(), "multiple actions");

    m_document.Undo();
    m_document.Idle();
    EXPECT_TRUE(IsSameTree(m_document.Describe(), vBefore));
    EXPECT_EQ(m_document.GetRedoCount(), 1u);
    m_document.Edit(m_pTrunk, "Stick:Radius", 4);
    EXPECT_EQ(m_document.GetRedoCount(), 0u);
}

// Every node then holds the value again, or gives it back to the generator.
TEST_F(Undo, APropertyThatLosesItsVarianceGetsItBackOnUndo)
{
    const auto IsLengthShared = [&] {
        const CNode& limb = *m_pLimbs->GetNodes().at(1);
        // A shared slot means that the node holds no length of its own and takes the generator's.
        return limb.GetValueLayout()->GetSlot(static_cast<size_t>(EStick::Length)) == CNodeValueLayout::c_nShared;
    };
    m_document.Idle();
    const std::vector<std::string> vBefore = m_document.Describe();
    // SetVariance works on the curve directly, so the step has to be recorded by hand, before the
    // change.
    m_document.RecordUndo(m_pLimbs, "property change");
    GetCurve(m_pLimbs, "Stick:Length").SetVariance(0);
    m_document.Idle();
    const std::vector<std::string> vWithout = m_document.Describe();
    ASSERT_FALSE(IsSameTree(vWithout, vBefore));
    EXPECT_TRUE(IsLengthShared());

    m_document.Undo();
    m_document.Idle();
    EXPECT_TRUE(IsSameTree(m_document.Describe(), vBefore));
    EXPECT_FALSE(IsLengthShared());
    m_document.Redo();
    m_document.Idle();
    EXPECT_TRUE(IsSameTree(m_document.Describe(), vWithout));
    EXPECT_TRUE(IsLengthShared());
}

TEST_F(Undo, OnlyTheSavedStateCountsAsUnmodified)
{
    const auto EditTimes = [&](int nTimes) {
        for (int i = 0; i < nTimes; ++i)
        {
            m_document.Edit(m_pTrunk, "Stick:Radius", i);
            // Without this the edits would merge into one step.
            m_document.CloseUndoStep();
        }
    };
    EditTimes(1);
    ASSERT_TRUE(m_document.Save(m_folder.Path("oak.qzh")));
    // The star marks a modified document: stepping back past the save sets it, and redoing up to
    // the save clears it.
    m_document.Undo();
    EXPECT_EQ(m_document.GetName(), "oak.qzh*");
    m_document.Redo();
    EXPECT_EQ(m_document.GetName(), "oak.qzh");

    EditTimes(101);
    EXPECT_EQ(m_document.GetUndoCount(), 100u);
    // The save lies 101 steps back but only 100 are kept. The stack runs out one step short of it,
    // so the document must still count as modified, and the last Undo finds nothing to do.
    for (int i = 0; i < 101; ++i)
        m_document.Undo();
    EXPECT_TRUE(m_document.IsModified());
}

TEST_F(Undo, HandDrawnNodesComeBackInTheirPlaces)
{
    // The generator keeps its last node as it was placed, undrawn, and places it no more.
    const std::vector<CNode*>& vLimbs = m_pLimbs->GetNodes();
    for (CNode* pNode : std::span(vLimbs).first(vLimbs.size() - 1))
        pNode->SetHandDrawn(true, pNode->GetStartPosition(), pNode->GetStartFrame(), 1.0f);
    m_pLimbs->SetHandDrawn(true);
    m_document.Edit(m_pLeaves->GetNodes()[3], "Common:Rotation", 0.3);
    m_document.Idle();
    const std::vector<std::string> vBefore = m_document.Describe();

    // The first pass deletes one limb of the three, the second, with node editing off, the whole
    // Limbs generator through the same selected node.
    for (const bool bNodeEditing : {true, false})
    {
        m_model.m_bNodeEditing = bNodeEditing;
        m_document.SelectOnly({m_document.Find("Limbs")->GetNodes()[1]});
        m_model.DeleteSelected();
        m_document.Idle();
        // The tree has 11 nodes: root, trunk, 3 limbs and 2 leaves on each. One limb takes its 2
        // leaves with it, leaving 8; without all limbs only root and trunk remain.
        EXPECT_EQ(m_model.m_pRootNode->CountNodes(), bNodeEditing ? 8 : 2);

        for (const auto pfnStep : {&CTreeDocument::Undo, &CTreeDocument::Redo, &CTreeDocument::Undo})
        {
            (m_document.*pfnStep)();
            m_document.Idle();
        }
        EXPECT_TRUE(IsSameTree(m_document.Describe(), vBefore));
    }
}

TEST_F(Undo, CancellingTheComputeTakesTheEditBackForGood)
{
    const std::vector<std::string> vBefore = m_document.Describe();
    m_document.Add("Stick", m_pTrunk, 5, "Too many");
    m_document.Edit(m_pTrunk, "Stick:Length", 3);
    // Zero cancels at the first progress update, and -1 below turns cancelling off.
    m_app.m_nUpdatesBeforeCancel = 0;
    EXPECT_FALSE(m_model.ComputeAndCull());

    m_app.m_nUpdatesBeforeCancel = -1;
    m_document.Idle();
    EXPECT_TRUE(IsSameTree(m_document.Describe(), vBefore));
    EXPECT_EQ(m_document.GetUndoCount() + m_document.GetRedoCount(), 0u);
}

// A compute that follows an undo or a redo follows no edit: a cancel leaves every step as it is, and the edit before
// the one undone stays.
TEST_F(Undo, CancellingTheComputeAfterAnUndoOrARedoTakesNothingBack)
{
    m_document.Edit(m_pTrunk, "Stick:Length", 3);
    m_document.Idle();
    const std::vector<std::string> vEdited = m_document.Describe();
    m_document.Add("Stick", m_pTrunk, 5, "Twigs");
    m_document.Idle();
    const std::vector<std::string> vAdded = m_document.Describe();
    ASSERT_EQ(m_document.GetUndoCount(), 2u);
    for (const bool bUndo : {true, false})
    {
        SCOPED_TRACE(bUndo ? "undo" : "redo");
        bUndo ? m_document.Undo() : m_document.Redo();
        m_app.m_nUpdatesBeforeCancel = 0;
        EXPECT_FALSE(m_model.ComputeAndCull());
        m_app.m_nUpdatesBeforeCancel = -1;
        // The counts are those that the undo or redo itself left: 1 and 1, then 2 and 0. The Idle
        // after that runs the compute that was cut short.
        EXPECT_EQ(m_document.GetUndoCount(), bUndo ? 1u : 2u);
        EXPECT_EQ(m_document.GetRedoCount(), bUndo ? 1u : 0u);
        m_document.Idle();
        EXPECT_TRUE(IsSameTree(m_document.Describe(), bUndo ? vEdited : vAdded));
    }
}

TEST_F(Undo, SelectionsAreSteppedThroughAndOutliveTheirObjects)
{
    for (CGenerator* pGenerator : {m_pLeaves, m_pTrunk, m_pTrunk, m_pLimbs})
    {
        m_document.SelectOnly({pGenerator});
        m_document.PushSelectionHistory();
    }
    m_document.UndoSelection();
    EXPECT_EQ(m_model.GetSelectedGenerators(), std::vector{m_pTrunk});
    m_document.RedoSelection();
    EXPECT_EQ(m_model.GetSelectedGenerators(), std::vector{m_pLimbs});

    m_model.DeleteObjects({m_pLeaves}, /*bRecordUndo=*/true);
    // From the limbs, two steps back pass the trunk and reach the leaves, so the trunk pushed
    // twice in a row counts once. The leaves are deleted by then, so nothing is selected.
    m_document.UndoSelection();
    m_document.UndoSelection();
    EXPECT_TRUE(m_model.GetSelectedGenerators().empty());
    m_document.Idle();
    EXPECT_FALSE(m_document.CanUndoSelection() || m_document.CanRedoSelection());
}

// Hiding is no step of its own, but what a deletion takes away comes back as it was, hidden or not: whichever way the
// generator goes, and for its own nodes and those that grow on them.
TEST_F(Undo, HiddenNodesComeBackHiddenWhenTheirDeletionIsUndone)
{
    // Counts in a saved file and not in memory, to show what a reopened document would get.
    const auto CountHidden = [&] {
        const std::string strPath = m_folder.Path("hidden.qzh");
        EXPECT_TRUE(m_document.Save(strPath));
        RylXMLInterface xml;
        EXPECT_TRUE(xml.LoadFile(strPath));
        const std::string strFile = xml.SaveToString();
        size_t uiCount = 0;
        for (size_t i = strFile.find("<Hidden>true</Hidden>"); i != std::string::npos;
             i = strFile.find("<Hidden>true</Hidden>", i + 1))
            ++uiCount;
        return uiCount;
    };
    const auto HiddenNodes = [&] {
        std::vector<std::string> vHidden;
        for (const CGenerator* pGenerator : m_model.m_vGenerators)
        {
            for (const CNode* pNode : pGenerator->GetNodes())
            {
                if (pNode->GetHiddenFlag())
                    vHidden.push_back(pNode->GetName());
            }
        }
        return vHidden;
    };
    m_model.m_bNodeEditing = true;
    m_document.SelectOnly({m_pLimbs->GetNodes()[1], m_pLeaves->GetNodes()[0]});
    m_model.ApplyVisibilityAction(EVisibilityAction::ToggleHidden);
    m_model.m_bNodeEditing = false;
    m_document.Idle();
    const std::vector<std::string> vHidden = HiddenNodes();
    ASSERT_EQ(vHidden.size(), 2u);
    ASSERT_EQ(CountHidden(), 2u);
    ASSERT_EQ(m_document.GetUndoCount(), 0u);

    struct SCase
    {
        const char* m_pszWay;
        std::function<void()> m_delete;
    };
    const SCase aCases[] = {
        {"Delete",
         [&] {
             m_document.SelectOnly({m_document.Find("Limbs")});
             m_document.DeleteSelection();
         }},
        {"a listed generator",
         [&] { m_model.DeleteObjects({m_document.Find("Limbs")}, /*bRecordUndo=*/true, /*bEditLossAgreed=*/true); }},
        {"the link into it",
         [&] {
             // Finds the first link whose target is Limbs. Dereferencing it relies on the undo of
             // the case before having restored that link.
             const auto it = std::ranges::find(m_model.m_vLinks, m_document.Find("Limbs"), &CLink::GetTarget);
             m_model.DeleteObjects({*it}, /*bRecordUndo=*/true);
         }},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pszWay);
        c.m_delete();
        m_document.Idle();
        ASSERT_EQ(CountHidden(), 0u);
        for (const auto pfnStep : {&CTreeDocument::Undo, &CTreeDocument::Redo, &CTreeDocument::Undo})
        {
            (m_document.*pfnStep)();
            m_document.Idle();
        }
        EXPECT_EQ(HiddenNodes(), vHidden);
        EXPECT_EQ(CountHidden(), 2u);
        EXPECT_TRUE(m_document.Find("Limbs")->GetNodes()[1]->IsHidden());
    }
}
