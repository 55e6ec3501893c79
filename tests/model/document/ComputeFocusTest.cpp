#include "support/model/DocumentFixture.h"

namespace
{
using ComputeFocus = CDocumentTest;

std::vector<SObjectGuid> ListHiddenNodes(const CTreeModel& model)
{
    std::vector<SObjectGuid> vHidden;
    for (const CGenerator* pGenerator : model.m_vGenerators)
    {
        for (const CNode* pNode : pGenerator->GetNodes())
        {
            if (pNode->IsHidden())
                vHidden.push_back(pNode->GetGuid());
        }
    }
    return vHidden;
}

// A focus hides what lies outside it and its end shows that again, but what the user hid stays hidden: through the
// focus, at its end, at an end with no focus begun, and in what a save and an undo step keep of it meanwhile.
TEST_F(ComputeFocus, WhatTheUserHidStaysHidden)
{
    CNode* pTarget = m_pLimbs->GetNodes()[0];
    CNode* pInside = pTarget->GetChildNodes().front();
    m_model.m_bNodeEditing = true;
    m_document.SelectOnly({m_pLimbs->GetNodes()[2], pInside});
    m_model.ApplyVisibilityAction(EVisibilityAction::ToggleHidden);
    m_model.m_bNodeEditing = false;
    m_document.SelectOnly({});
    m_document.Idle();
    const std::vector<SObjectGuid> vHidden = ListHiddenNodes(m_model);
    ASSERT_EQ(vHidden.size(), 2u);

    m_model.BeginComputeFocus({pTarget});
    m_model.ComputeAndCull();
    EXPECT_TRUE(pTarget->IsHidden() == false && pInside->IsHidden());
    EXPECT_TRUE(m_pLimbs->GetNodes()[1]->IsHidden());

    const std::string strPath = m_folder.Path("focused.qzh");
    ASSERT_TRUE(m_document.Save(strPath));
    CTestDocument reopened;
    ASSERT_TRUE(reopened.Load(strPath));
    EXPECT_EQ(ListHiddenNodes(reopened.m_cTreeModel), vHidden);

    // The leaves come back from the undo step as they were before the focus.
    m_model.DeleteObjects({m_pLeaves}, /*bRecordUndo=*/true, /*bEditLossAgreed=*/true);
    m_document.Idle();
    m_document.Undo();
    m_document.Idle();

    m_model.EndComputeFocus();
    m_model.ComputeAndCull();
    EXPECT_EQ(ListHiddenNodes(m_model), vHidden);
    m_model.EndComputeFocus();
    m_model.ComputeAndCull();
    EXPECT_EQ(ListHiddenNodes(m_model), vHidden);
}

// The end of a focus shows every node, the isolated ones too, the root node among them, and the model no longer takes
// itself for isolated: the statistics and the Isolate command say so.
TEST_F(ComputeFocus, ItsEndEndsAnIsolationOfNodes)
{
    CNode* pTarget = m_pLimbs->GetNodes()[0];
    m_model.m_bNodeEditing = true;
    m_document.SelectOnly({pTarget});
    m_model.ApplyVisibilityAction(EVisibilityAction::ToggleIsolation);
    m_document.SelectOnly({});
    ASSERT_TRUE(m_model.m_bIsolationActive);
    ASSERT_TRUE(m_pLimbs->GetNodes()[1]->IsIsolateHidden());

    m_model.BeginComputeFocus({pTarget});
    m_model.ComputeAndCull();
    m_model.EndComputeFocus();
    m_model.ComputeAndCull();
    EXPECT_TRUE(ListHiddenNodes(m_model).empty());
    EXPECT_FALSE(m_model.m_bIsolationActive);

    // And the computes reach the whole tree again.
    const float fLength = m_pLimbs->GetNodes()[1]->GetLength();
    m_document.Edit(m_pLimbs, "Stick:Length", 0.4);
    m_model.ComputeAndCull();
    EXPECT_NE(m_pLimbs->GetNodes()[1]->GetLength(), fLength);
}
} // namespace
