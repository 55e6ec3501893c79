/*
 * Drives the editing operations of a tree model through a document: stepping the selection, hiding
 * and isolating, randomizing, deleting, and pasting copied properties. Most tests take a textual
 * description of the tree, run an operation, and compare descriptions after an undo or a refusal.
 * Idle is called after edits and undos, before nodes or descriptions are read, so that the tree
 * has caught up. The selection, the node editing switch and the shared property clipboard are
 * state that an operation finds in place, so they are set first.
 */
#include "framework/properties/RylMultiProperty.h"
#include "model/forces/ForceObject.h"
#include "model/operations/PropertyClipboard.h"
#include "support/model/DocumentFixture.h"

namespace
{
using Operations = CDocumentTest;
using ObjectList = std::vector<RylDisplayObject*>;

// Gathering also refreshes the model's selection counts and the marks on its forces, so a caller
// may want it for that and drop the list.
ObjectList GetSelection(CTreeModel& model)
{
    ObjectList vObjects;
    model.GetSelectedObjects(vObjects);
    return vObjects;
}

void CopyProperties(const std::vector<RylProperty*>& vProperties)
{
    // The clipboard is shared, so it is emptied first; otherwise the properties of an earlier copy
    // would be pasted along with these.
    GetPropertyClipboard() = {};
    for (const RylProperty* pProperty : vProperties)
        AppendPropertySnapshot(pProperty, GetPropertyClipboard().m_vSnapshots);
}
} // namespace

TEST_F(Operations, TheSelectionStepsThroughGeneratorsAndNodes)
{
    // A second child generator of the trunk gives the sibling steps somewhere to go. Idle comes
    // before its nodes are read.
    CGenerator* pRoots = m_document.Add("Stick", m_pTrunk, 1, "Roots");
    m_document.Idle();
    CNode* pTrunk = m_pTrunk->GetNodes()[0];
    CNode* pRoot = pRoots->GetNodes()[0];
    const std::vector<CNode*> vLimbs = m_pLimbs->GetNodes();
    const std::vector<CNode*> vLeaves = m_pLeaves->GetNodes();

    using enum ESelectionAction;
    // Siblings wrap round: after Roots comes Limbs, and before Limbs comes Roots. A step with
    // nowhere to go keeps the selection, as when the trunk's node is asked for its parent. Parent
    // then Child from limb 2 returns to limb 2, although Child from the trunk's node gives limb 0,
    // so the way up is remembered.
    const std::tuple<RylDisplayObject*, std::vector<ESelectionAction>, ObjectList> aCases[] = {
        {m_pLimbs, {Parent}, {m_pTrunk}},
        {m_pTree, {Parent, NextSibling}, {m_pTree}},
        {pRoots, {NextSibling}, {m_pLimbs}},
        {m_pLimbs, {PreviousSibling}, {pRoots}},
        {pRoots, {AllSiblings}, {m_pLimbs, pRoots}},
        {m_pTrunk, {Child}, {m_pLimbs}},
        {m_pTrunk, {AllChildren}, {m_pLimbs, pRoots}},
        {m_pLimbs, {Descendants}, {m_pLimbs, m_pLeaves}},
        {pTrunk, {Parent}, {pTrunk}},
        {pTrunk, {Child}, {vLimbs[0]}},
        {pRoot, {NextSibling}, {vLimbs[0]}},
        {vLimbs[0], {PreviousSibling}, {pRoot}},
        {vLeaves[3], {AllSiblings}, {vLeaves[2], vLeaves[3]}},
        {vLimbs[2], {Parent, Child}, {vLimbs[2]}},
        {vLimbs[0], {Descendants}, {vLimbs[0], vLeaves[0], vLeaves[1]}},
    };
    for (const auto& [pStart, vActions, vExpected] : aCases)
    {
        // Whether generators or nodes are being edited has to be settled before the object is
        // selected.
        m_model.m_bNodeEditing = dynamic_cast<CNode*>(pStart) != nullptr;
        m_document.SelectOnly({pStart});
        for (const ESelectionAction eAction : vActions)
        {
            // The list is dropped; the call is here for what gathering refreshes in the model
            // before the step is taken.
            GetSelection(m_model);
            m_model.ApplySelectionAction(eAction);
        }
        EXPECT_EQ(GetSelection(m_model), vExpected) << pStart->GetName() << ", " << static_cast<int>(vActions[0]);
    }
}

TEST_F(Operations, GatheringTheSelectionCountsItAndMarksItsForces)
{
    m_document.SelectOnly({m_pLimbs});
    // This force is made while the limbs are selected and acts on them. The second is made with
    // nothing selected, so it is not marked when the limbs are gathered.
    CForceObject* pActing = CreateForce(&m_model);
    m_document.SelectOnly({});
    CForceObject* pMesh = CreateForce(&m_model);
    pMesh->SetForceType(EForceType::Mesh);
    m_document.SelectOnly({m_pLimbs, pMesh});

    EXPECT_EQ(GetSelection(m_model), (ObjectList{pMesh, m_pLimbs}));
    // Counted by the gathering just above. Of the two selected objects one is a mesh force and
    // none is another force; the last number also takes in the unselected force, which makes it 2.
    const SSelectionCounts& counts = m_model.m_sSelectionCounts;
    EXPECT_EQ(std::tuple(counts.GetTotal(), counts.m_nMeshForces, counts.m_nOtherForces, counts.m_nAllForces),
              std::tuple(2, 1, 0, 2));
    EXPECT_TRUE(pActing->m_bActsOnSelection);
    EXPECT_FALSE(pMesh->m_bActsOnSelection);
}

TEST_F(Operations, WhatWasHiddenOrIsolatedCatchesUpWithTheEditsItMissed)
{
    for (const bool bNodeEditing : {false, true})
    {
        for (const EVisibilityAction eAction : {EVisibilityAction::ToggleHidden, EVisibilityAction::ToggleIsolation})
        {
            const bool bIsolate = eAction == EVisibilityAction::ToggleIsolation;
            m_model.m_bNodeEditing = bNodeEditing;
            CNode* pLeaf = m_pLeaves->GetNodes()[0];
            // The leaf is hidden either by itself or because the trunk's node is isolated, which
            // hides what is outside the isolation.
            m_document.SelectOnly({bIsolate ? m_pTrunk->GetNodes()[0] : pLeaf});
            m_model.ApplyVisibilityAction(eAction);
            EXPECT_TRUE(pLeaf->IsSelfOrGeneratorHidden());
            EXPECT_EQ(m_model.m_bIsolationActive, bIsolate);

            // Measured anew in each round, since each round leaves the leaves 100 longer.
            const float fLength = pLeaf->GetLength();
            SetProperty(m_pLeaves, "Stick:Length", GetCurve(m_pLeaves, "Stick:Length").GetCurveValue() + 100);
            m_document.Idle();
            // The length was changed while the leaf was hidden, so the new value shows only if
            // bringing the leaf back computes what it missed.
            m_model.ApplyVisibilityAction(eAction);
            m_document.Idle();
            EXPECT_FALSE(pLeaf->IsSelfOrGeneratorHidden() || m_model.m_bIsolationActive);
            EXPECT_NEAR(pLeaf->GetLength(), fLength + 100, 1);
        }
    }

    // Node editing is still on from the last round, so it is nodes that are selected and hidden
    // here. The root is left out of it.
    m_model.SetAllSelected(/*bSelect=*/true, /*bDeselectModelFirst=*/false);
    m_model.ApplyVisibilityAction(EVisibilityAction::ToggleHidden);
    EXPECT_FALSE(m_model.m_pRootNode->IsHidden());
    EXPECT_TRUE(m_pTrunk->GetNodes()[0]->IsHidden());
}

// Hidden leaves carry nothing, so no compute reaches them: they are placed anew, and grow once they are shown.
TEST_F(Operations, UndoingARandomizeGivesBackTheTreeThatIsComputed)
{
    // Two states are kept, one with the leaves shown and one with them hidden. The undo must give
    // back the second, and showing the leaves afterwards the first, so what was randomized is
    // restored for hidden leaves too.
    const std::vector<std::string> vShown = m_document.Describe();
    m_pLeaves->SetHidden(true);
    m_document.Idle();
    const std::vector<std::string> vBefore = m_document.Describe();
    m_model.RandomizeGenerators(/*bSelectedOnly=*/false);
    m_document.Idle();
    // Without a real change here, the comparison after the undo would prove nothing.
    ASSERT_FALSE(IsSameTree(m_document.Describe(), vBefore));
    m_document.Undo();
    m_document.Idle();
    EXPECT_TRUE(IsSameTree(m_document.Describe(), vBefore));
    m_model.ApplyVisibilityAction(EVisibilityAction::ShowAll);
    m_document.Idle();
    EXPECT_TRUE(IsSameTree(m_document.Describe(), vShown));
}

TEST_F(Operations, WhatTheIsolationHidesStaysHiddenAfterItsDeleteIsUndone)
{
    m_document.SelectOnly({m_pTrunk});
    m_model.ApplyVisibilityAction(EVisibilityAction::ToggleIsolation);
    ASSERT_TRUE(m_pLeaves->IsIsolateHidden());
    // The leaves are deleted while the trunk's isolation hides them, so the undo has that state to
    // bring back as well.
    m_document.SelectOnly({m_pLeaves});
    m_document.DeleteSelection();
    m_document.Idle();
    ASSERT_FALSE(m_document.Find("Leaves"));

    m_document.Undo();
    m_document.Idle();
    // Looked up by name, as the generator that the undo brings back need not be the object that
    // was deleted.
    const CGenerator* pLeaves = m_document.Find("Leaves");
    ASSERT_TRUE(pLeaves);
    EXPECT_TRUE(pLeaves->IsIsolateHidden());
    EXPECT_TRUE(m_model.m_bIsolationActive);
}

TEST_F(Operations, DeletingSparesTheRootAndCopesWithOverlappingLists)
{
    // Limb 0 is listed twice, beside a leaf that grows on it, the leaves' generator and a link. An
    // object may thus be gone already when its turn comes. The root and the tree generator are
    // passed over without making the call fail.
    EXPECT_TRUE(m_model.DeleteObjects({m_pLimbs->GetNodes()[0], m_pLeaves->GetNodes()[0], m_pLimbs->GetNodes()[0],
                                       m_model.m_pRootNode, m_pTree, m_pLeaves, m_model.m_vLinks.back()},
                                      /*bRecordUndo=*/false));
    EXPECT_EQ(m_model.m_pRootNode->CountNodes(), 4);
    EXPECT_EQ(m_model.m_vLinks.size(), 2u);
    EXPECT_EQ(m_document.GetUndoCount(), 0u);

    m_model.SetAllSelected(/*bSelect=*/true, /*bDeselectModelFirst=*/false);
    m_model.DeleteSelected();
    EXPECT_EQ(m_model.m_vGenerators.Get(), std::vector{m_pTree});
    EXPECT_TRUE(IsConsistent(m_model));
}

TEST_F(Operations, DecliningToLoseNodeEditsChangesNothing)
{
    // This edit of a single node is what the operations below would lose, and so what makes them
    // ask.
    m_document.Edit(m_pLeaves->GetNodes()[0], "Common:Rotation", 0.25);
    m_document.Idle();
    const std::vector<std::string> vBefore = m_document.Describe();
    m_app.m_bConfirmNodeEditLoss = false;

    EXPECT_FALSE(m_model.DeleteObjects({m_model.m_vLinks.front()}, /*bRecordUndo=*/true));
    m_document.SelectOnly({m_pLimbs});
    m_model.RandomizeGenerators(/*bSelectedOnly=*/true);
    m_model.RandomizeGenerators(/*bSelectedOnly=*/false);
    m_document.SelectOnly({m_pLeaves});
    m_model.ClearNodeEditsOfSelected();
    m_document.Idle();

    // Deleting, randomizing twice and clearing ask once each and are turned down. The one undo
    // step left is the edit at the top, so a refused operation records none.
    EXPECT_EQ(m_app.m_mapCalls["ConfirmNodeEditLoss"], 4);
    EXPECT_EQ(m_document.GetUndoCount(), 1u);
    EXPECT_TRUE(IsSameTree(m_document.Describe(), vBefore));
}

TEST_F(Operations, OneCopiedValueGoesToAnyRowThatItFits)
{
    // The curve Generation:First fits the curve Stick:Length, but the single number Stick:Radius
    // does not, nor does the curve fit the number.
    const std::tuple<const char*, const char*, bool> aCases[] = {
        {"Random Seeds:Stick", "Stick:Radius", true}, {"Stick:Flag", "Stick:Radius", false},
        {"Stick:Radius", "Stick:Note", true},         {"Generation:First", "Stick:Length", true},
        {"Stick:Radius", "Stick:Length", false},      {"Stick:Length", "Stick:Radius", false},
        {"Generation:Mode", "Stick:Radius", false},   {"Stick:Flag", "Random Seeds:Randomize all", false},
    };
    m_document.SelectOnly({m_pLimbs});
    for (const auto& [pszFrom, pszTo, bFits] : aCases)
    {
        SCOPED_TRACE(std::string(pszFrom) + " to " + pszTo);
        CopyProperties({m_pTrunk->FindProperty(pszFrom)});
        const std::vector<std::string> vBefore = m_document.Describe();
        // The trial must reach the same verdict as the paste and leave the tree alone. The paste
        // must then change the description exactly when it fits, which needs the trunk's value to
        // differ from the limbs' own.
        EXPECT_EQ(m_model.PasteProperties(pszTo, m_pLimbs->FindProperty(pszTo), /*bTestOnly=*/true), bFits);
        EXPECT_EQ(m_document.Describe(), vBefore);
        EXPECT_EQ(m_model.PasteProperties(pszTo, m_pLimbs->FindProperty(pszTo), /*bTestOnly=*/false), bFits);
        EXPECT_EQ(m_document.Describe() != vBefore, bFits);
    }
}

// The sheet shows some properties of a generator in groups that their names leave out.
TEST_F(Operations, AGroupThatOnlyTheSheetNamesPastesOntoTheSameGroup)
{
    const std::pair<const char*, const char*> aCases[] = {{"Shared", "Generation:First"},
                                                          {"Classic", "Generation:Steps:Number"}};
    m_document.SelectOnly({m_pLimbs});
    for (const auto& [pszGroup, pszCurve] : aCases)
    {
        SCOPED_TRACE(pszGroup);
        // A quarter above the limbs' own value, so the paste has something to change.
        const float fValue = GetCurve(m_pLimbs, pszCurve).GetCurveValue() + 0.25f;
        GetCurve(m_pTrunk, pszCurve).SetCurveValue(fValue);
        std::vector<RylProperty*> vGroup;
        for (RylProperty* pProperty : m_pTrunk->GetProperties())
        {
            // Labels carry the group, while the property names used above do not. The colons on
            // both sides match a whole part of the label and not a piece of a longer word.
            if (pProperty->GetLabel().find(std::string(":") + pszGroup + ":") != std::string::npos)
                vGroup.push_back(pProperty);
        }
        CopyProperties(vGroup);

        EXPECT_TRUE(m_model.PasteProperties(pszGroup, nullptr, /*bTestOnly=*/true));
        EXPECT_TRUE(m_model.PasteProperties(pszGroup, nullptr, /*bTestOnly=*/false));
        EXPECT_EQ(GetCurve(m_pLimbs, pszCurve).GetCurveValue(), fValue);
    }
}

TEST_F(Operations, ACopiedGroupIsPastedByNameOntoEveryTargetAndUndoneAsOne)
{
    RylMultiProperty* pFrom = m_pTrunk->AddListProperty("Here:List", RylPropertyType::Integer);
    RylMultiProperty* pTo = m_pLimbs->AddListProperty("There:List", RylPropertyType::Integer);
    pFrom->AddInstance()->SetInt(5);
    pTo->AddInstance();
    pTo->AddInstance();
    CopyProperties({pFrom, pFrom->GetElement(0, 0)});
    m_document.SelectOnly({m_pLimbs});
    // Without a group name this paste finds no match: the trunk's list is Here:List, the limbs' is
    // There:List. Given List and the target property, the two are paired, and the target's two
    // instances give way to the one copied.
    EXPECT_FALSE(m_model.PasteProperties("", nullptr, /*bTestOnly=*/false));
    EXPECT_TRUE(m_model.PasteProperties("List", pTo, /*bTestOnly=*/false));
    ASSERT_EQ(pTo->GetInstanceCount(), 1);
    EXPECT_EQ(pTo->GetElement(0, 0)->GetInt(), 5);

    SetProperty(m_pTrunk, "Stick:Radius", 8);
    CopyProperties({m_pTrunk->FindProperty("Stick:Radius"), m_pTrunk->FindProperty("Stick:Flag")});
    m_document.SelectOnly({m_pLimbs, m_pLeaves});
    EXPECT_TRUE(m_model.PasteProperties("", nullptr, /*bTestOnly=*/false));
    EXPECT_EQ(m_pLeaves->FindProperty("Stick:Radius")->GetFloat(), 8.0);

    // No Idle lies between the two successful pastes, and one Undo takes back both: the radius
    // goes from 8 to 0.5 and the list from one instance to two.
    m_document.Undo();
    EXPECT_EQ(m_pLeaves->FindProperty("Stick:Radius")->GetFloat(), 0.5);
    EXPECT_EQ(pTo->GetInstanceCount(), 2);
}
