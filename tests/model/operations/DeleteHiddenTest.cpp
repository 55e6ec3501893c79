// What the user hid or deleted on single nodes, and a Delete that makes them grow again as new nodes: what grows again
// in the same place is hidden or deleted as it was, through undo, redo, and a save that is opened again.
#include "model/graph/Link.h"
#include "model/graph/Node.h"
#include "model/operations/SelectionActions.h"
#include "support/model/DocumentFixture.h"

#include <map>
#include <tuple>

namespace
{
// A node by the way down to it from the root: each step's generator and the number of the node on the one above.
using Way = std::vector<std::pair<std::string, uint32_t>>;

Way DescribeWay(const CNode& node)
{
    Way way;
    for (const CNode* pNode = &node; pNode->GetParentNode(); pNode = pNode->GetParentNode())
        way.emplace_back(pNode->GetGenerator()->GetName(), pNode->GetSeedId());
    std::ranges::reverse(way);
    return way;
}

// Each node of the twigs and their leaves, by its way, hidden (1), deleted (2), both (3) or neither (0).
std::map<Way, int> DescribeTwigs(CTreeModel& model)
{
    EXPECT_TRUE(model.ComputeAndCull());
    std::map<Way, int> mapNodes;
    for (const CGenerator* pGenerator : model.m_vGenerators)
    {
        if (pGenerator->GetName() != "Twigs" && pGenerator->GetName() != "Twig leaves")
            continue;
        for (const CNode* pNode : pGenerator->GetNodes())
            mapNodes[DescribeWay(*pNode)] = int(pNode->GetHiddenFlag()) + 2 * int(pNode->IsDeleted());
    }
    return mapNodes;
}

// The nodes that stay, those that do not stand below a limb.
std::map<Way, int> WhatStays(std::map<Way, int> mapNodes)
{
    std::erase_if(mapNodes, [](const auto& node) {
        return std::ranges::any_of(node.first, [](const auto& step) { return step.first == "Limbs"; });
    });
    return mapNodes;
}

enum class EDeletion
{
    Limbs,          // the generator, with its links
    LinkToTwigs,    // the link from the limbs to the twigs
    LimbsWithTwigs, // the limbs and twigs both: nothing of the twigs stays
};

enum class ECancel
{
    None,
    DeletesCompute,
    NextCompute, // as the frame loop runs it
};

struct SDeleteCase
{
    const char* m_szName;
    EDeletion m_eDeletion;
    bool m_bLeaf = false;          // what the user takes away is a leaf of a twig on the trunk, not the twig itself
    bool m_bDelete = false;        // deleted rather than hidden
    bool m_bLeavesOnLimbs = false; // the twigs' leaves grow on the limbs too: two parents
    // The user cancels the compute that the Delete runs, or the next one, and so takes the Delete back.
    ECancel m_eCancel = ECancel::None;
    // Then, before any compute ends, the user shows every hidden twig: that is what holds.
    bool m_bShownAfterCancel = false;
};

// Tree > Trunk > Limbs > Leaves, as the fixture has it, and twigs that grow on the limbs and on the trunk, with leaves.
class DeleteWhatGrowsAgain : public CDocumentTest, public testing::WithParamInterface<SDeleteCase>
{
protected:
    DeleteWhatGrowsAgain()
    {
        m_pTwigs = m_document.Add("Stick", m_pLimbs, 2, "Twigs");
        m_pTwigLeaves = m_document.Add("StickLeaf", m_pTwigs, 2, "Twig leaves");
        m_pOnTrunk = AddSecondLink(m_pTrunk, m_pTwigs);
        if (GetParam().m_bLeavesOnLimbs)
            AddSecondLink(m_pLimbs, m_pTwigLeaves);
        m_document.Idle();
    }

    // As when the user keeps the links that there are.
    CLink* AddSecondLink(CGenerator* pParent, CGenerator* pChild)
    {
        auto pNew = std::make_unique<CLink>(&m_model);
        EXPECT_TRUE(pNew->SetEnds(pParent, pChild));
        CLink* pLink = m_model.AddLink(std::move(pNew));
        EXPECT_TRUE(pLink);
        m_document.RecordUndo(pLink, "link creation", /*bCreated=*/true);
        pParent->DirtyNodeChildren();
        return pLink;
    }

    // As the user does it: in node editing, on the selected node.
    void TakeAway(CNode* pNode, bool bDelete)
    {
        m_model.m_bNodeEditing = true;
        m_document.SelectOnly({pNode});
        if (bDelete)
            m_document.DeleteSelection();
        else
            m_model.ApplyVisibilityAction(EVisibilityAction::ToggleHidden);
        m_model.m_bNodeEditing = false;
        m_model.SetAllSelected(/*bSelect=*/false, /*bDeselectModelFirst=*/false);
        m_document.Idle();
    }

    CLink* FindLink(const CGenerator* pSource, const CGenerator* pTarget) const
    {
        const auto it = std::ranges::find_if(m_model.m_vLinks, [&](const CLink* pLink) {
            return pLink->GetSource() == pSource && pLink->GetTarget() == pTarget;
        });
        return it == m_model.m_vLinks.end() ? nullptr : *it;
    }

    CGenerator* m_pTwigs;
    CGenerator* m_pTwigLeaves;
    CLink* m_pOnTrunk;
};
} // namespace

TEST_P(DeleteWhatGrowsAgain, KeepsWhatTheUserTookAwayOnWhatStays)
{
    const SDeleteCase& given = GetParam();
    std::vector<CNode*> vTwigsOnTrunk;
    std::ranges::copy_if(m_pTwigs->GetNodes(), std::back_inserter(vTwigsOnTrunk),
                         [&](const CNode* pNode) { return pNode->GetParentNode()->GetGenerator() == m_pTrunk; });
    ASSERT_EQ(vTwigsOnTrunk.size(), 2u);
    CNode* pTwig = vTwigsOnTrunk[1];
    ASSERT_EQ(pTwig->GetChildNodes().size(), 2u);
    TakeAway(given.m_bLeaf ? *std::next(pTwig->GetChildNodes().begin()) : pTwig, given.m_bDelete);
    const std::map<Way, int> mapBefore = DescribeTwigs(m_model);
    ASSERT_EQ(std::ranges::count(mapBefore | std::views::values, given.m_bDelete ? 2 : 1), 1);
    const std::map<Way, int> mapExpected =
        given.m_eDeletion == EDeletion::LimbsWithTwigs ? std::map<Way, int>{} : WhatStays(mapBefore);

    const size_t uiUndoSteps = m_document.GetUndoCount();
    m_app.m_nUpdatesBeforeCancel = given.m_eCancel == ECancel::DeletesCompute ? 0 : -1;
    switch (given.m_eDeletion)
    {
    case EDeletion::Limbs:
        m_document.SelectOnly({m_pLimbs});
        m_document.DeleteSelection();
        break;
    case EDeletion::LinkToTwigs:
        EXPECT_EQ(m_model.DeleteObjects({FindLink(m_pLimbs, m_pTwigs)}, /*bRecordUndo=*/true),
                  given.m_eCancel != ECancel::DeletesCompute);
        break;
    case EDeletion::LimbsWithTwigs:
        m_document.SelectOnly({m_pLimbs, m_pTwigs});
        m_document.DeleteSelection();
        break;
    }
    if (given.m_eCancel == ECancel::NextCompute)
    {
        m_model.RecomputeAll();
        m_app.m_nUpdatesBeforeCancel = 0;
        EXPECT_FALSE(m_model.ComputeAndCull());
    }
    m_app.m_nUpdatesBeforeCancel = -1;
    if (given.m_bShownAfterCancel)
        m_pTwigs->RevealHiddenNodes();
    m_document.Idle();
    EXPECT_EQ(m_app.m_mapCalls["ConfirmNodeEditLoss"], 0);
    if (given.m_eCancel != ECancel::None)
    {
        EXPECT_EQ(m_document.GetUndoCount(), uiUndoSteps);
        std::map<Way, int> mapShown = mapBefore;
        if (given.m_bShownAfterCancel)
            std::ranges::for_each(mapShown | std::views::values, [](int& nState) { nState &= ~1; });
        EXPECT_EQ(DescribeTwigs(m_model), mapShown);
        return;
    }
    EXPECT_EQ(WhatStays(DescribeTwigs(m_model)), mapExpected);

    m_document.Undo();
    EXPECT_EQ(DescribeTwigs(m_model), mapBefore);
    m_document.Redo();
    EXPECT_EQ(WhatStays(DescribeTwigs(m_model)), mapExpected);
    m_document.Undo();
    EXPECT_EQ(DescribeTwigs(m_model), mapBefore);
    m_document.Redo();

    const std::string strModel = m_folder.Path("tree.qzh");
    ASSERT_TRUE(m_document.Save(strModel));
    CTestDocument reopened;
    ASSERT_TRUE(reopened.Load(strModel));
    const auto Of = [](std::map<Way, int> mapNodes, const std::string& strGenerator) {
        std::erase_if(mapNodes, [&](const auto& node) { return node.first.back().first != strGenerator; });
        return mapNodes;
    };
    EXPECT_EQ(Of(WhatStays(DescribeTwigs(reopened.m_cTreeModel)), "Twigs"), Of(mapExpected, "Twigs"));
    // What stands on a hidden twig grows when the twig is shown.
    if (CGenerator* pTwigs = reopened.Find("Twigs"))
        pTwigs->RevealHiddenNodes();
    EXPECT_EQ(Of(WhatStays(DescribeTwigs(reopened.m_cTreeModel)), "Twig leaves"), Of(mapExpected, "Twig leaves"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, DeleteWhatGrowsAgain,
    testing::Values(
        SDeleteCase{.m_szName = "HiddenTwig", .m_eDeletion = EDeletion::Limbs},
        SDeleteCase{.m_szName = "DeletedTwig", .m_eDeletion = EDeletion::Limbs, .m_bDelete = true},
        SDeleteCase{.m_szName = "HiddenLeaf", .m_eDeletion = EDeletion::Limbs, .m_bLeaf = true},
        SDeleteCase{.m_szName = "DeletedLeaf", .m_eDeletion = EDeletion::Limbs, .m_bLeaf = true, .m_bDelete = true},
        SDeleteCase{.m_szName = "HiddenLeafOnTwoParents",
                    .m_eDeletion = EDeletion::Limbs,
                    .m_bLeaf = true,
                    .m_bLeavesOnLimbs = true},
        SDeleteCase{.m_szName = "DeletedLeafOnTwoParents",
                    .m_eDeletion = EDeletion::Limbs,
                    .m_bLeaf = true,
                    .m_bDelete = true,
                    .m_bLeavesOnLimbs = true},
        SDeleteCase{.m_szName = "HiddenTwigLinkDeleted", .m_eDeletion = EDeletion::LinkToTwigs},
        SDeleteCase{.m_szName = "DeletedLeafLinkDeleted",
                    .m_eDeletion = EDeletion::LinkToTwigs,
                    .m_bLeaf = true,
                    .m_bDelete = true,
                    .m_bLeavesOnLimbs = true},
        SDeleteCase{.m_szName = "HiddenTwigDeletedWithItsGenerator", .m_eDeletion = EDeletion::LimbsWithTwigs},
        SDeleteCase{.m_szName = "HiddenTwigDeleteCancelled",
                    .m_eDeletion = EDeletion::Limbs,
                    .m_eCancel = ECancel::DeletesCompute},
        SDeleteCase{.m_szName = "HiddenTwigDeleteCancelledThenShown",
                    .m_eDeletion = EDeletion::Limbs,
                    .m_eCancel = ECancel::DeletesCompute,
                    .m_bShownAfterCancel = true},
        SDeleteCase{.m_szName = "HiddenTwigNextComputeCancelled",
                    .m_eDeletion = EDeletion::Limbs,
                    .m_eCancel = ECancel::NextCompute},
        SDeleteCase{.m_szName = "DeletedLeafDeleteCancelled",
                    .m_eDeletion = EDeletion::Limbs,
                    .m_bLeaf = true,
                    .m_bDelete = true,
                    .m_bLeavesOnLimbs = true,
                    .m_eCancel = ECancel::DeletesCompute},
        SDeleteCase{.m_szName = "HiddenTwigLinkDeleteCancelled",
                    .m_eDeletion = EDeletion::LinkToTwigs,
                    .m_eCancel = ECancel::DeletesCompute}),
    [](const testing::TestParamInfo<SDeleteCase>& info) { return std::string(info.param.m_szName); });
