/*
 * Checks that generators keep their structure, properties and materials when they leave a document
 * through a template file or the clipboard and come back into the same or another one. The cases
 * select parts of a fixture tree of four linked generators, carry them over, and look at levels,
 * parents and node counts. Idle ends an undo step and computes the nodes, so where it is called
 * decides what one Undo takes back. Template loads also merge asset records, and a counter of
 * search steps bounds what that merging costs.
 */
#include "assets/Assets.h"
#include "framework/SearchSteps.h"
#include "framework/files/Files.h"
#include "model/forces/ForceObject.h"
#include "support/model/DocumentFixture.h"

#include <set>

namespace
{
using Templates = CDocumentTest;
using Clipboard = CDocumentTest;

// Gives nullptr for several parents as well as for none, so a match with an expected parent also
// proves that it is the only one.
CGenerator* GetParentOf(const CGenerator* pGenerator)
{
    std::vector<CGenerator*> vParents;
    pGenerator->GetTreeModel()->GetParentGenerators(pGenerator, vParents);
    return vParents.size() == 1 ? vParents[0] : nullptr;
}
} // namespace

TEST_F(Templates, AreAddedBelowTheSelectedGeneratorAsOftenAsWanted)
{
    const std::string strPath = m_folder.Path("limbs.qnp");
    // The Tree generator is selected too but does not go into the file: each load adds two
    // generators, the limbs below the selected one and the leaves below those limbs.
    m_document.SelectOnly({m_pTree, m_pLimbs, m_pLeaves});
    ASSERT_TRUE(m_document.SaveAsTemplate(strPath));
    const std::vector<std::string> vBefore = m_document.Describe();

    CGenerator* pParent = m_pLimbs;
    // Limbs sit at level 2, so the first load lands at levels 3 and 4. The second goes below the
    // limbs just added, at levels 4 and 5.
    for (const int nLevel : {3, 4})
    {
        m_document.SelectOnly({pParent});
        ASSERT_TRUE(m_document.LoadTemplate(strPath));
        const std::vector<CGenerator*> vAdded = m_model.GetSelectedGenerators();
        ASSERT_EQ(vAdded.size(), 2u);
        EXPECT_EQ(GetParentOf(vAdded[0]), pParent);
        EXPECT_EQ(GetParentOf(vAdded[1]), vAdded[0]);
        EXPECT_EQ(vAdded[0]->GetLevel(), nLevel);
        EXPECT_EQ(vAdded[1]->GetLevel(), nLevel + 1);
        pParent = vAdded[0];
    }
    // The nodes are computed once, after both loads. Three limbs grow on the trunk and each load
    // puts three on every limb before it: 3, 9, 27.
    m_document.Idle();
    EXPECT_EQ(pParent->GetNodeCount(), 27u);
    EXPECT_EQ(m_document.GetUndoName(), "load template");

    // Both loads fell into one step because no Idle came between them, so a single undo returns to
    // the tree before the first.
    m_document.Undo();
    m_document.Idle();
    EXPECT_TRUE(IsSameTree(m_document.Describe(), vBefore));
    EXPECT_EQ(m_app.m_strOutput, "");
}

TEST_F(Templates, AnInternalLoadLinksSelectsAndRecordsNothing)
{
    m_document.SelectOnly({m_pLimbs});
    ASSERT_TRUE(m_document.SaveAsTemplate(m_folder.Path("limbs.qnp")));
    m_document.LoadHandDrawnTemplate(m_folder.Path("limbs.qnp"));
    ASSERT_EQ(m_model.m_vGenerators.size(), 5u);
    EXPECT_EQ(m_model.m_vGenerators.back()->GetLevel(), 1);
    EXPECT_FALSE(m_model.HasIncomingLink(m_model.m_vGenerators.back()));
    EXPECT_TRUE(m_model.GetSelectedGenerators().empty());
    EXPECT_EQ(m_document.GetUndoCount(), 0u);

    m_document.LoadHandDrawnTemplate(m_folder.Path("missing.qnp"));
    EXPECT_TRUE(m_app.Printed("[ERROR]File [" + m_folder.Path("missing.qnp") + "] cannot be found."));
    EXPECT_FALSE(m_document.LoadTemplate(m_folder.Write("foreign.qnp", "<html/>")));
    EXPECT_TRUE(m_app.Printed("is not a valid Quercoria template file"));
    EXPECT_FALSE(m_document.SaveAsTemplate(m_folder.Path("no/limbs.qnp")));
}

TEST_F(Templates, BringTheirMaterialsAndAddEachOnlyOnce)
{
    CAssets& assets = m_model.GetAssets();
    const size_t uiBefore = assets.GetMaterials().size();
    // Selects the root before each load, so the added generators do not nest, and ends with Idle,
    // so each call is an undo step of its own.
    const auto Add = [&](const char* pszTemplate) {
        m_document.SelectOnly({m_pTree});
        EXPECT_TRUE(m_document.LoadTemplate(SysApp().GetApplicationFolder() + "/../templates/" + pszTemplate));
        m_document.Idle();
        return m_model.GetSelectedGenerators().at(0);
    };
    const auto MaterialOf = [](const CGenerator* pGenerator, const char* pszRow) {
        return pGenerator->FindProperty(pszRow)->GetInt();
    };

    const CGenerator* pTrunk = Add("Trunks/Broadleaf.qnp");
    const CGenerator* pLimbs = Add("Branches/Spreading limbs.qnp");
    const CGenerator* pSecondTrunk = Add("Trunks/Broadleaf.qnp");
    ASSERT_EQ(assets.GetMaterials().size(), uiBefore + 1);
    const SAssetMaterial& bark = assets.GetMaterials().back();
    EXPECT_EQ(bark.Name, "Oak bark");
    EXPECT_TRUE(FileExists(bark.Layers[LAYER_NORMAL].Filename)) << bark.Layers[LAYER_NORMAL].Filename;
    for (const CGenerator* pGenerator : {pTrunk, pLimbs, pSecondTrunk})
        EXPECT_EQ(MaterialOf(pGenerator, "Materials:Branch:0:Material"), bark.ID) << pGenerator->GetName();

    // A material that was changed in the model is no longer the template's.
    assets.GetMaterials().back().NormalMapScale = 2.0f;
    const CGenerator* pLeaves = Add("Leaves/Cards.qnp");
    const CGenerator* pThirdTrunk = Add("Trunks/Broadleaf.qnp");
    // One bark from before, one material for the leaves at index uiBefore + 1, and a second bark
    // at uiBefore + 2, because the changed one no longer matches.
    ASSERT_EQ(assets.GetMaterials().size(), uiBefore + 3);
    EXPECT_EQ(MaterialOf(pLeaves, "Leaves:Type:0:Material"), assets.GetMaterials()[uiBefore + 1].ID);
    EXPECT_EQ(MaterialOf(pThirdTrunk, "Materials:Branch:0:Material"), assets.GetMaterials()[uiBefore + 2].ID);

    // Only the load of the third trunk is taken back, and its material goes with it: three added
    // materials become two.
    m_document.Undo();
    EXPECT_EQ(assets.GetMaterials().size(), uiBefore + 2);
    EXPECT_EQ(m_app.GetWarningCount(), 0);
}

TEST_F(Clipboard, CarriesLinkedGeneratorsAndTheirForcesToAnotherDocument)
{
    m_document.SelectOnly({m_pTree, m_pTrunk, m_pLimbs});
    CForceObject* pForce = CreateForce(&m_model);
    pForce->SetName("Breeze");
    m_model.DistributeForceObjects();
    pForce->SetSelected(true);
    m_document.Copy(nullptr, /*bCut=*/true);
    EXPECT_EQ(m_model.m_vGenerators.size(), 2u);
    EXPECT_FALSE(CTreeDocument::ClipboardHoldsSingleGenerator());

    CTestDocument other;
    // The other document starts with its own root, and each paste adds two generators: 1 + 2 + 2 =
    // 5. Indices 1 and 2 are the first paste, 3 and 4 the second.
    other.Paste();
    other.Paste();
    const COwnedList<CGenerator>& vPasted = other.m_cTreeModel.m_vGenerators;
    ASSERT_EQ(vPasted.size(), 5u);
    EXPECT_EQ(GetParentOf(vPasted[1]), nullptr);
    EXPECT_EQ(GetParentOf(vPasted[2]), vPasted[1]);
    EXPECT_EQ(GetParentOf(vPasted[4]), vPasted[3]);
    EXPECT_NE(vPasted[1]->GetGuid(), vPasted[3]->GetGuid());
    EXPECT_TRUE(GetCurve(vPasted[1], "Forces:Breeze").GetEnabledValue());
    EXPECT_EQ(m_app.GetWarningCount(), 2); // the "Tree" generator stays behind
}

TEST_F(Clipboard, PasteIntoKeepsNameSeedsAndPlacementAndNeedsTheSameKind)
{
    m_document.Edit(m_pTrunk, "Stick:Length", 77);
    m_document.Edit(m_pTrunk, "Generation:First", 0.7);
    m_document.Idle();
    m_document.SelectOnly({m_pTrunk});
    m_document.Copy();
    EXPECT_TRUE(CTreeDocument::ClipboardHoldsSingleGenerator());

    const int nSeed = m_pLimbs->FindProperty("Random Seeds:Stick")->GetInt();
    m_document.SelectOnly({m_pLimbs, m_pLeaves});
    m_document.PasteInto();
    m_document.Idle();

    EXPECT_EQ(GetCurve(m_pLimbs, "Stick:Length").GetCurveValue(), 77.0f);
    // The leaves are of another kind than the copied trunk, so they are passed over although they
    // are selected.
    EXPECT_EQ(GetCurve(m_pLeaves, "Stick:Length").GetCurveValue(), 10.0f);
    EXPECT_NE(GetCurve(m_pLimbs, "Generation:First").GetCurveValue(), 0.7f);
    EXPECT_EQ(m_pLimbs->FindProperty("Random Seeds:Stick")->GetInt(), nSeed);
    EXPECT_EQ(m_pLimbs->GetNodeCount(), 3u);
    EXPECT_EQ(m_pLimbs->GetName(), "Limbs");
    EXPECT_EQ(m_document.GetUndoName(), "Paste into");
}

TEST_F(Templates, BringingMaterialsLooksAtAFewRecordsForEach)
{
    CAssets& assets = m_model.GetAssets();
    // Each material has a colour set of its own. Two more are alike but for their name and the sign of a zero.
    const auto Template = [&](int nCount, int nFirstValue) {
        std::string strAssets = "<Quercoria><Assets>"
                                "<ColorSet ID='2' Name='Minus'><Contrast>-0</Contrast></ColorSet>"
                                "<ColorSet ID='3' Name='Plus'><Contrast>0</Contrast></ColorSet>";
        for (int i = 0; i < nCount; ++i)
        {
            // IDs start at 10, clear of the two colour sets above, and are the same in each file,
            // so that a merge has to give new ones. The materials differ from each other only in
            // the colour set they refer to.
            const std::string strId = std::to_string(i + 10);
            strAssets += "<ColorSet ID='" + strId + "' Name='C'><LightScalar>" + std::to_string(nFirstValue + i) +
                         "</LightScalar></ColorSet><Material ID='" + strId + "' Name='M'><ColorID>" + strId +
                         "</ColorID></Material>";
        }
        return m_folder.Write("many" + std::to_string(nCount) + "-" + std::to_string(nFirstValue) + ".qnp",
                              strAssets + "</Assets></Quercoria>");
    };
    const std::string strFew = Template(2000, 2000);
    const std::string strMany = Template(8000, 8000);
    // Each merge goes into a document of its own that holds as many other records already (their IDs taken, their
    // colour sets unlike), and the names tried and records compared are counted.
    const auto StepsToMerge = [](const std::string& strHeld, const std::string& strBrought) {
        CTestDocument fresh;
        EXPECT_TRUE(fresh.LoadTemplate(strHeld));
        const uint64_t uiStart = GetSearchSteps();
        EXPECT_TRUE(fresh.LoadTemplate(strBrought));
        return GetSearchSteps() - uiStart;
    };
    // A few for each record brought, where going through every record held for each takes thousands.
    for (const auto& [nCount, strBrought] : {std::pair(2000, strFew), {8000, strMany}})
    {
        const uint64_t uiSteps = StepsToMerge(Template(nCount, 100000), strBrought);
        // For 2000 materials the limit is 32,000 steps, where comparing each with 2000 held ones
        // would take 4,000,000.
        EXPECT_LE(uiSteps, uint64_t(16 * nCount)) << nCount << " materials";
    }

    const size_t uiColorSets = assets.GetColorSets().size();
    const size_t uiMaterials = assets.GetMaterials().size();
    ASSERT_TRUE(m_document.LoadTemplate(strFew));
    // 2000 numbered sets and one for the pair: Plus is found alike to Minus, which came first and
    // keeps its name. The larger file adds 8000 more and nothing for its own pair, giving 10001.
    ASSERT_EQ(assets.GetColorSets().size(), uiColorSets + 2001);
    ASSERT_TRUE(m_document.LoadTemplate(strMany));
    // The records' names and IDs are those that adding them one by one gives.
    ASSERT_EQ(assets.GetColorSets().size(), uiColorSets + 10001);
    ASSERT_EQ(assets.GetMaterials().size(), uiMaterials + 10000);
    EXPECT_EQ(assets.GetColorSets()[uiColorSets].Name, "Minus");
    // Of ten thousand sets named C the first keeps the bare name and the others are numbered from
    // 1, so the last is 9999.
    EXPECT_EQ(assets.GetColorSets().back().Name, "C 9999");
    EXPECT_EQ(assets.GetMaterials().back().Name, "M 9999");
    // The reference in the file names an ID of that file and must be translated to the ID that the
    // colour set got here.
    EXPECT_EQ(assets.GetMaterials().back().ColorID, assets.GetColorSets().back().ID);
    std::set<int> setIds;
    for (const SAssetMaterial& material : assets.GetMaterials())
        setIds.insert(material.ID);
    EXPECT_EQ(setIds.size(), uiMaterials + 10000);

    // Brought again, every one is found alike.
    ASSERT_TRUE(m_document.LoadTemplate(strMany));
    EXPECT_EQ(assets.GetColorSets().size(), uiColorSets + 10001);
    EXPECT_EQ(assets.GetMaterials().size(), uiMaterials + 10000);
}
