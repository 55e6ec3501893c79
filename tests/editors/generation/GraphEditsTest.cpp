/*
 * Tests the layout of the generator graph, its picture, and the edits made on it: linking, adding
 * and dropping assets. The fixture's document is a chain of tree, trunk, limbs and leaves at
 * levels 0 to 3. Edits are followed by Idle(), which ends the undo step, and a full description of
 * the document taken before an edit is compared with the one after the undo or the refusal.
 */
#include "editors/generation/GraphEdits.h"

#include "assets/Assets.h"
#include "editors/generation/GeneratorDrops.h"
#include "editors/generation/GraphPicture.h"
#include "framework/properties/RylMultiProperty.h"
#include "model/graph/Node.h"
#include "model/graph/ObjectManager.h"
#include "support/model/DocumentFixture.h"

#include <gmock/gmock.h>

#include <random>

namespace
{
using GraphEditsTest = CDocumentTest;

// The named property must exist and be a list with at least one row; neither is checked here.
int GetFirstRowValue(CGenerator* pGenerator, const std::string& strList, int nColumn)
{
    return static_cast<RylMultiProperty*>(pGenerator->FindProperty(strList))->GetElement(0, nColumn)->GetInt();
}
} // namespace

TEST_F(GraphEditsTest, AnyGraphIsLaidOutInRowsWithoutOverlap)
{
    // A fixed seed makes the same graphs in each run, so a failure can be repeated.
    std::mt19937 random(5);
    for (int i = 0; i < 60; ++i)
    {
        // Chosen before the new generator is made, so nothing can become its own parent.
        CGenerator* pParent = m_model.m_vGenerators[random() % m_model.m_vGenerators.size()];
        CGenerator* pNew = CreateGenerator(&m_model, m_model.FindNodeTemplate("Stick"));
        pNew->SetLevel(int(random() % 50));
        // Generators 0, 7, 14 and so on get no parent, so the layout has to place loose ones too.
        if (i % 7 != 0)
            CreateLink(&m_model, pParent, pNew);
        // Happens at 10, 21, 32, 43 and 54. It toggles, so a parent picked twice opens again.
        if (i % 11 == 10)
            pParent->ToggleCollapsed(1.0f);

        const GraphLayout vLayout = LayOutGraph(m_model);
        ASSERT_EQ(vLayout.size(), m_model.m_vGenerators.size());
        for (const SGraphPlace& a : vLayout)
        {
            if (a.m_bFolded)
            {
                // A folded card sits exactly on its parent. That parent may be folded as well, and
                // then the whole chain ends up on one spot.
                ASSERT_EQ(a.m_vecPosition, vLayout[a.m_nParent].m_vecPosition);
            }
            else if (a.m_nParent >= 0)
            {
                ASSERT_EQ(a.m_nRow, vLayout[a.m_nParent].m_nRow + 1);
            }
            for (const SGraphPlace& b : vLayout)
            {
                if (&a != &b && !a.m_bFolded && !b.m_bFolded && a.m_nRow == b.m_nRow)
                {
                    // Cards in a row are equally wide, so they are clear of each other once their
                    // positions differ by more than one width.
                    ASSERT_GT(std::abs(a.m_vecPosition.x - b.m_vecPosition.x), c_vecCardSize.x);
                }
            }
        }
    }
}

TEST_F(GraphEditsTest, WhatADeletedGeneratorHadFoldedShowsAgain)
{
    // Folding the trunk hides the limbs and the leaves below them, hence the count of 2.
    m_pTrunk->ToggleCollapsed(1.0f);
    SGraphPicture picture = DescribeGraph(m_model, LayOutGraph(m_model), 1.0f);
    EXPECT_EQ(picture.m_vCards[1].m_nFoldedCount, 2);
    EXPECT_EQ(picture.m_vCards[3].m_fOpacity, 0.0f);

    m_model.DeleteObjects({m_pTrunk}, /*bRecordUndo=*/true);
    picture = DescribeGraph(m_model, LayOutGraph(m_model), 1.0f);
    EXPECT_THAT(picture.m_vCards, testing::Each(testing::Field(&SCard::m_fOpacity, 1.0f)));
    // The way from the last card up to the tree led through the deleted trunk.
    EXPECT_TRUE(picture.m_vCards.back().m_bLoose);
}

TEST_F(GraphEditsTest, RelinkingIsOneUndoStepThatBringsBackLevelsAndNodeEdits)
{
    // A hand-made change to a node, which the relinking must not lose once it is undone.
    m_pLeaves->GetNodes()[1]->MarkDeleted();
    m_document.Idle();
    const std::vector<std::string> vBefore = m_document.Describe();

    ASSERT_TRUE(LinkGenerators(*m_pTree, *m_pLimbs));
    m_document.Idle();
    // The limbs move up from the trunk to the tree and take the leaves along, from level 3 to 2.
    // The new link replaces the old one, so there are still three.
    EXPECT_EQ(m_pLeaves->GetLevel(), 2);
    EXPECT_EQ(m_model.m_vLinks.size(), 3u);
    EXPECT_EQ(m_pLimbs->GetNodes().front()->GetParent(), m_pTree->GetNodes().front());
    EXPECT_EQ(m_document.GetUndoName(), "link creation");

    m_document.Undo();
    m_document.Idle();
    EXPECT_EQ(m_pLeaves->GetLevel(), 3);
    EXPECT_EQ(m_document.Describe(), vBefore);
}

TEST_F(GraphEditsTest, RefusedLinksChangeNothing)
{
    CGenerator* pCards = m_document.Add("Leaf", m_pTrunk, 1, "Cards");
    m_document.Idle();
    const std::vector<std::string> vBefore = m_document.Describe();
    const size_t uiSteps = m_document.GetUndoCount();

    // In order: a parent below its own child, a generator on itself, the tree as a child, a link
    // that exists already, and a leaf generator as a parent.
    const std::pair<CGenerator*, CGenerator*> aPairs[] = {
        {m_pLimbs, m_pTrunk}, {m_pLimbs, m_pLimbs}, {m_pLimbs, m_pTree}, {m_pTrunk, m_pLimbs}, {pCards, m_pLimbs}};
    for (const auto& [pParent, pChild] : aPairs)
        EXPECT_FALSE(LinkGenerators(*pParent, *pChild)) << pChild->GetName() << " on " << pParent->GetName();
    EXPECT_EQ(m_document.Describe(), vBefore);
    EXPECT_EQ(m_document.GetUndoCount(), uiSteps);
}

TEST_F(GraphEditsTest, WhatIsAddedGrowsOnTheDeepestTipOfTheSelection)
{
    CGenerator* pStubs = m_document.Add("Stick", m_pTrunk, 1, "Stubs");
    m_document.Idle();
    const size_t uiSteps = m_document.GetUndoCount();

    struct SCase
    {
        std::vector<RylDisplayObject*> m_vSelected;
        bool m_bLeavesHidden;
        CGenerator* m_pParent;
    };
    // With nothing selected the tree is the parent, and for leaves it is the generator that
    // carries them. Limbs and stubs are equally deep, but the limbs already bear leaves, so the
    // stubs win. Once the leaves are hidden the limbs count as a tip too and come first.
    const SCase aCases[] = {{{}, false, m_pTree},
                            {{m_pLeaves}, false, m_pLimbs},
                            {{m_pTrunk, m_pLimbs}, false, m_pLimbs},
                            {{m_pLimbs, pStubs}, false, pStubs},
                            {{m_pLeaves, m_pTrunk, pStubs}, false, pStubs},
                            {{m_pLimbs, pStubs}, true, m_pLimbs}};
    for (const SCase& c : aCases)
    {
        // Set anew in each case, so that no case inherits it from the one before.
        m_pLeaves->SetHidden(c.m_bLeavesHidden);
        m_document.SelectOnly(c.m_vSelected);
        const CGenerator* pAdded = AddDefaultGenerator(m_model, int(ENodeKind::Leaf));
        m_document.Idle();
        std::vector<CGenerator*> vParents;
        m_model.GetParentGenerators(pAdded, vParents);
        EXPECT_THAT(vParents, testing::ElementsAre(c.m_pParent)) << &c - aCases;
        EXPECT_EQ(pAdded->GetLevel(), c.m_pParent->GetLevel() + 1);
        m_document.Undo();
        m_document.Idle();
        // Back at the starting count, so the next case sees the same graph.
        ASSERT_EQ(m_document.GetUndoCount(), uiSteps);
    }
}

TEST_F(GraphEditsTest, DroppedAssetsReachEverySelectedGeneratorThatHasAUseForThem)
{
    CGenerator* pBranch = m_document.Add("Spine", m_pTree, 1, "Branch");
    CGenerator* pCards = m_document.Add("Leaf", pBranch, 2, "Cards");
    CAssets& assets = m_model.GetAssets();
    // The IDs 40 to 44 follow the order of the kinds in the loop below, which counts up from 40.
    assets.AddMaterial("Bark", 40);
    assets.AddColorSet("Autumn", 41);
    assets.AddMesh("Blade", 42);
    assets.AddDisplacement("Ridges", 43);
    assets.AddMask("Crown", 44);
    pBranch->RefreshAssetChoices();
    pCards->RefreshAssetChoices();
    m_document.SelectOnly({m_pTree, pBranch, pCards});
    m_document.Idle();
    const std::vector<std::string> vBefore = m_document.Describe();

    DropOnGenerator(*pBranch, {EAssetKind::Material, 0, 99}, "Branch", /*bAdd=*/false);
    EXPECT_FALSE(m_document.IsUndoStepOpen()) << "there is no such material";

    int nId = 40;
    // The material has to come before the colour set, which is stored in the material that the
    // generator uses by then.
    for (const EAssetKind eKind :
         {EAssetKind::Material, EAssetKind::ColorSet, EAssetKind::Mesh, EAssetKind::Displacement, EAssetKind::Mask})
        DropOnGenerator(*pBranch, {eKind, 0, nId++}, "Branch", /*bAdd=*/false);
    EXPECT_EQ(GetFirstRowValue(pBranch, "Materials:Branch", 0), 40);
    // The drop was on the branch; the cards get it because they are selected too.
    EXPECT_EQ(GetFirstRowValue(pCards, "Leaves:Type", 1), 40);
    EXPECT_EQ(GetFirstRowValue(pCards, "Leaves:Type", 0), 42);
    EXPECT_EQ(GetFirstRowValue(pCards, "Generation:Masks", 0), 44);
    SUsedAssets used;
    pBranch->MarkUsedAssets(used);
    EXPECT_TRUE(used.Displacements.contains(43));
    EXPECT_EQ(assets.FindMaterial(40)->ColorID, 41);

    // All five drops fall before this one Idle(), so a single Undo() takes them back together.
    m_document.Idle();
    m_document.Undo();
    m_document.Idle();
    EXPECT_EQ(m_document.Describe(), vBefore);
}
