/*
 * Drops materials, meshes and displacements on nodes, then checks who receives them and that undo
 * takes them back. A drop first binds and saves the bark material of the target, then hands over
 * the asset, then idles the document so that the nodes take the change. Node editing decides the
 * reach: when off, the whole generator changes; when on, single nodes do.
 */
#include "assets/AssetDragData.h"
#include "assets/Assets.h"
#include "model/nodes/branch/BranchProperties.h"
#include "support/gl/GlFixture.h"
#include "support/model/DocumentFixture.h"
#include "support/model/ForceFixture.h"

namespace
{
constexpr int c_nBark = static_cast<int>(EBranch::BranchMaterial);

// A drop goes by the material that picking has bound, and binding needs a context.
class AssetDrops : public CGlTest
{
protected:
    // Returns the ID, since drops and nodes refer to a material by its ID and not by its index in
    // the list.
    int AddMaterial(const std::string& strName)
    {
        const int nIndex = m_model.GetAssets().AddMaterial(strName);
        m_model.OnMaterialsChanged(/*bGenerators=*/true, /*bNodes=*/true);
        m_document.Idle();
        return m_model.GetAssets().GetMaterials()[nIndex].ID;
    }

    void Drop(int nAssetId, CNode* pNode, EAssetKind eKind = EAssetKind::Material)
    {
        m_model.BindMaterial(c_nBark, pNode->GetMaterialId(c_nBark));
        m_model.GetAssets().SaveBoundMaterial();
        m_model.DropAsset({eKind, 0, nAssetId}, pNode);
        m_document.Idle();
    }

    CNode* Trunk(size_t uiIndex) const { return m_pTrunks->GetNodes()[uiIndex]; }
    std::pair<int, int> GetMaterials() const
    {
        return {Trunk(0)->GetMaterialId(c_nBark), Trunk(1)->GetMaterialId(c_nBark)};
    }

    // Members are built in this order: the document first, then the generators it holds, and the
    // two materials last, because AddMaterial works on both the model and the document.
    CTestDocument m_document;
    CTreeModel& m_model = m_document.m_cTreeModel;
    CGenerator* m_pTrunks = m_document.Add("Spine", m_model.GetTreeGenerator(), 2, "Trunks");
    CGenerator* m_pOthers = m_document.Add("Spine", m_model.GetTreeGenerator(), 1, "Others");
    CGenerator* m_pLeaves = m_document.Add("Leaf", m_pOthers, 1, "Leaves");
    const int m_nOak = AddMaterial("Oak");
    const int m_nAsh = AddMaterial("Ash");
};
} // namespace

TEST_F(AssetDrops, ReachTheSelectedObjectsOfTheSameKindOnly)
{
    // The target's generator is not part of this selection, so the drop leaves the selection alone
    // and changes the target's generator, which gives both trunks oak.
    m_document.SelectOnly({m_pOthers, m_pLeaves});
    Drop(m_nOak, Trunk(0));
    EXPECT_EQ(GetMaterials(), std::pair(m_nOak, m_nOak));
    EXPECT_EQ(m_pOthers->GetNodes()[0]->GetMaterialId(c_nBark), 0);

    m_model.m_bNodeEditing = true;
    // Now the target is selected, so the other selected spine takes ash as well. The leaf is of
    // another kind and stays unedited, and Trunk(0), not selected, keeps its oak.
    m_document.SelectOnly({Trunk(1), m_pOthers->GetNodes()[0], m_pLeaves->GetNodes()[0]});
    Drop(m_nAsh, Trunk(1));
    EXPECT_EQ(GetMaterials(), std::pair(m_nOak, m_nAsh));
    EXPECT_EQ(m_pOthers->GetNodes()[0]->GetMaterialId(c_nBark), m_nAsh);
    EXPECT_FALSE(m_pLeaves->GetNodes()[0]->IsEdited());
    EXPECT_EQ(m_document.GetUndoName(), "dropped material");
}

TEST_F(AssetDrops, OnANodeWithItsOwnMaterialTheUserChoosesAndEveryChoiceIsUndone)
{
    const int nElm = AddMaterial("Elm");
    Drop(m_nOak, Trunk(0));
    // Gives the first trunk a material of its own over the generator's oak, which is the conflict
    // that the drops below run into.
    m_model.m_bNodeEditing = true;
    Drop(m_nAsh, Trunk(0));
    m_model.m_bNodeEditing = false;

    const std::pair<EConflictChoice, std::pair<int, int>> aCases[] = {
        {EConflictChoice::Cancel, {m_nAsh, m_nOak}},
        {EConflictChoice::Node, {nElm, m_nOak}},
        {EConflictChoice::GeneratorClearingNodeEdit, {nElm, nElm}},
    };
    for (const auto& [eChoice, expected] : aCases)
    {
        SCOPED_TRACE(static_cast<int>(eChoice));
        m_app.m_eConflictChoice = eChoice;
        Drop(nElm, Trunk(0));
        EXPECT_EQ(GetMaterials(), expected);
        // Cancel adds no undo step, so an undo here would take back the earlier drop of ash.
        if (eChoice != EConflictChoice::Cancel)
            m_document.Undo();
        m_document.Idle();
        EXPECT_EQ(GetMaterials(), std::pair(m_nAsh, m_nOak));
    }

    // The generator takes elm, but the node's own ash still hides it on the first trunk, so the
    // test looks for elm among the assets the generator uses.
    m_app.m_eConflictChoice = EConflictChoice::Generator;
    Drop(nElm, Trunk(0));
    SUsedAssets used;
    m_pTrunks->MarkUsedAssets(used);
    EXPECT_TRUE(used.Materials.contains(nElm));
    EXPECT_EQ(GetMaterials().first, m_nAsh);
    m_document.Undo();
    m_document.Idle();

    // With the drop undone nothing uses elm any more, so just oak and ash remain.
    m_model.RemoveUnusedAssets();
    EXPECT_EQ(m_model.GetAssets().ListMaterials().size(), 2u);
    EXPECT_EQ(m_model.GetAssets().FindMaterial(nElm), nullptr);
}

TEST_F(AssetDrops, MeshesAndDisplacementsReachAGeneratorOrOneNodeAndAreUndone)
{
    const int nMeshId = AddFloorMesh(m_model);
    const int nIndex = m_model.GetAssets().AddDisplacement("Ridges");
    const int nDisplacementId = m_model.GetAssets().GetDisplacements()[nIndex].ID;
    m_model.OnDisplacementsChanged(/*bGenerators=*/true, /*bNodes=*/true);
    m_document.Idle();
    const auto GetUsed = [](CNode* pNode) {
        SUsedAssets used;
        pNode->CollectUsedAssets(used);
        return used;
    };

    for (const bool bNodeEditing : {false, true})
    {
        SCOPED_TRACE(bNodeEditing);
        m_model.m_bNodeEditing = bNodeEditing;
        Drop(nMeshId, m_pLeaves->GetNodes()[0], EAssetKind::Mesh);
        Drop(nDisplacementId, Trunk(0), EAssetKind::Displacement);
        EXPECT_EQ(m_pLeaves->GetNodes()[0]->GetMeshChoice(), nMeshId);
        EXPECT_TRUE(GetUsed(Trunk(0)).Displacements.contains(nDisplacementId));
        // The second trunk shares the displacement only when the whole generator was changed.
        EXPECT_EQ(GetUsed(Trunk(1)).Displacements.contains(nDisplacementId), !bNodeEditing);

        // One undo for each of the two drops.
        m_document.Undo();
        m_document.Undo();
        m_document.Idle();
        EXPECT_NE(m_pLeaves->GetNodes()[0]->GetMeshChoice(), nMeshId);
        EXPECT_FALSE(GetUsed(Trunk(0)).Displacements.contains(nDisplacementId));
    }
}
