// Assets dropped on the model in the 3D view, and the removal of those that nothing uses.

#include "assets/AssetDragData.h"
#include "assets/Assets.h"
#include "framework/app/RylSysApp.h"
#include "model/TreeModel.h"
#include "model/forces/ForceObject.h"
#include "model/graph/Generator.h"
#include "model/nodes/root/StartNode.h"

#include <functional>

namespace
{
// What was drawn under the pointer.
struct SPickedMaterial
{
    int m_nId;
    // An index into the node's properties, used below to read, clear and set the edit of that
    // property.
    int m_nRecord; // the node's property that chose it
};

// Reads what the last pick left in the model's assets. The second value is stored there under the
// name of a colour set id, but every drop below uses it as a property index.
SPickedMaterial GetPickedMaterial(const CTreeModel& model)
{
    return {model.GetAssets().GetSavedMaterialId(), model.GetAssets().GetSavedColorSetId()};
}

// One kind of asset on its way to a node or to the node's generator.
struct SNodeDrop
{
    // Goes with every undo record of this drop, for nodes and generators alike.
    const char* m_pszUndoLabel;
    const char* m_pszExplanation;
    const char* m_pszQuestion;
    // Judged from the node under the pointer alone, even when the drop reaches several generators.
    bool m_bConflicts; // the node has an edit of its own that would hide the generator's new value
    // Runs at most once, before m_applyToGenerator, so it may change values that the latter has
    // captured by reference.
    std::function<void()> m_clearConflict;
    // This and m_applyToNode run once for each target. They may capture the caller's locals by
    // reference, since DropOnNode is done with them before it returns.
    std::function<void(CGenerator&)> m_applyToGenerator;
    std::function<void(CNode&)> m_applyToNode;
};

// A record's index means something else in every other kind.
std::vector<CGenerator*> GetTargetGeneratorsOfKind(const CTreeModel& model, const CNode& node)
{
    // Starts from the generator alone or from the whole selection, then keeps those that share the
    // template node of the hit node's generator. The comparison is by identity, not by content.
    std::vector<CGenerator*> vTargets = model.GetDropTargetGenerators(node.GetGenerator());
    std::erase_if(vTargets, [&](const CGenerator* pTarget) {
        return pTarget->GetTemplateNode() != node.GetGenerator()->GetTemplateNode();
    });
    return vTargets;
}

// Node editing mode settles the matter without a question. Otherwise the generator receives the
// asset, and the user is asked only when the node's own edit would hide the result.
EConflictChoice ChooseReceiver(const CTreeModel& model, const SNodeDrop& drop)
{
    if (model.m_bNodeEditing)
        return EConflictChoice::Node;
    if (!drop.m_bConflicts)
        return EConflictChoice::Generator;

    SysApp().RequestRedraw();
    return SysApp().ResolveNodeGeneratorConflict(drop.m_pszExplanation, drop.m_pszQuestion);
}

void ApplyToNodes(CTreeModel& model, CNode& node, const SNodeDrop& drop)
{
    for (CNode* pTarget : model.GetDropTargetNodes(&node))
    {
        // The property index was taken from the node that was hit, so it must not reach a selected
        // node of another kind.
        if (pTarget->GetKindId() != node.GetKindId())
            continue;
        model.GetOwner().RecordUndo(pTarget, drop.m_pszUndoLabel);
        drop.m_applyToNode(*pTarget);
    }
}

void ApplyToGenerators(CTreeModel& model, const CNode& node, const SNodeDrop& drop)
{
    for (CGenerator* pTarget : GetTargetGeneratorsOfKind(model, node))
    {
        // Recorded before the change, while the generator still has its old value.
        model.GetOwner().RecordUndo(pTarget, drop.m_pszUndoLabel);
        drop.m_applyToGenerator(*pTarget);
    }
}

// The common path of material, displacement and mesh drops: choose the receiver, apply to its
// targets, then refresh the model and the property bar. Cancel returns before anything has been
// recorded or changed.
void DropOnNode(CTreeModel& model, CNode& node, const SNodeDrop& drop)
{
    switch (ChooseReceiver(model, drop))
    {
    case EConflictChoice::Cancel:
        return;
    case EConflictChoice::Node:
        ApplyToNodes(model, node, drop);
        break;
    case EConflictChoice::GeneratorClearingNodeEdit:
        // Only the node that was hit loses its edit, so only it is recorded here;
        // ApplyToGenerators records the generators. The edit must be cleared before falling
        // through, because a dropped material learns from that which material to replace.
        model.GetOwner().RecordUndo(&node, drop.m_pszUndoLabel);
        drop.m_clearConflict();
        [[fallthrough]];
    case EConflictChoice::Generator:
        ApplyToGenerators(model, node, drop);
        break;
    }

    model.Invalidate();
    model.MarkBatchesForRebuild();
    SysApp().RequestRedraw();
    SysApp().UpdatePropertyBar(/*bRebuild=*/true, /*bImmediate=*/true);
}

// False when the target is no force.
bool DropOnForces(const CTreeModel& model, RylDisplayObject* pTarget, void (CForceObject::*pfnDrop)(int), int nId)
{
    // A null target also ends up here as no force, since dynamic_cast of null gives null.
    auto* pForce = dynamic_cast<CForceObject*>(pTarget);
    if (!pForce)
        return false;
    for (CForceObject* pEach : model.GetDropTargetForces(pForce))
        (pEach->*pfnDrop)(nId);
    return true;
}

// Asks no question. In node editing mode the colour set goes to the picked material itself, in the
// model's assets; otherwise each target generator applies it to its materials through the picked
// property.
void DropColorSet(CTreeModel& model, int nId, RylDisplayObject* pTarget)
{
    const SPickedMaterial picked = GetPickedMaterial(model);
    const auto* pNode = dynamic_cast<const CNode*>(pTarget);
    if (!pNode)
        DropOnForces(model, pTarget, &CForceObject::DropColorSet, nId);
    else if (model.m_bNodeEditing)
        model.GetAssets().SetMaterialColorSet(picked.m_nId, nId);
    else
    {
        for (CGenerator* pGenerator : GetTargetGeneratorsOfKind(model, *pNode))
            pGenerator->ApplyColorSetToMaterials(nId, picked.m_nRecord);
    }
    model.MarkBatchesForRebuild();
}

void DropMaterial(CTreeModel& model, int nId, RylDisplayObject* pTarget)
{
    auto* pNode = dynamic_cast<CNode*>(pTarget);
    // The force is tried first; a target that is neither force nor node is ignored.
    if (DropOnForces(model, pTarget, &CForceObject::DropMaterial, nId) || !pNode)
        return;

    // Without its edit the node shows one of the generator's materials, and that is the one to replace.
    SPickedMaterial picked = GetPickedMaterial(model);
    // Captures picked by reference, so that the generator's function below sees the new id. If the
    // node's edit showed material 7 and the generator gives it 3, picked.m_nId goes from 7 to 3,
    // and the drop replaces 3 in the generator.
    const auto ClearConflict = [&] {
        pNode->ClearNodeEdit(picked.m_nRecord);
        // Must follow the clearing, or it would read the node's own edit again.
        picked.m_nId = pNode->Edit(picked.m_nRecord).GetInt();
    };
    DropOnNode(model, *pNode,
               {"dropped material",
                "You've dropped a material on a node with a user edited material while not in node editing mode.  "
                "Applying the material to the generator will have no effect on the node you dropped the material on.",
                "What should the material be applied to?", pNode->HasNodeEdit(picked.m_nRecord), ClearConflict,
                [&](CGenerator& generator) {
                    generator.ApplyDroppedMaterial(picked.m_nId, nId, picked.m_nRecord, /*bAllRows=*/false,
                                                   /*bAdd=*/false);
                },
                [&](CNode& node) { node.ApplyDroppedMaterial(nId, picked.m_nRecord); }});
}

void DropDisplacement(CTreeModel& model, int nId, RylDisplayObject* pTarget)
{
    auto* pNode = dynamic_cast<CNode*>(pTarget);
    // The picked property need not be the one that takes a displacement, so the node translates
    // it. A negative index, also used when the target is no node, ends the drop.
    const int nRecord = pNode ? pNode->GetDropTargetIndex(GetPickedMaterial(model).m_nRecord) : -1;
    if (nRecord < 0)
        return;

    DropOnNode(model, *pNode,
               {"dropped displacement",
                "You've dropped a displacement map on a node with a user edited displacement source while not in node "
                "editing mode.  Applying the displacement map to the generator will have no effect on the node you "
                "dropped the it on.",
                "What should the displacement map be applied to?", pNode->HasNodeEdit(nRecord),
                [&] { pNode->ClearNodeEdit(nRecord); },
                [&](CGenerator& generator) { generator.SetIntPropertyByIndex(nId, nRecord); },
                [&](CNode& node) { node.ApplyDroppedDisplacement(nId, nRecord); }});
}

// The one drop that works without a target: on empty space, or on an object that is neither node
// nor force, the owner is offered a force made from the mesh. That call takes the drag's m_nIndex,
// not its asset id.
void DropMesh(CTreeModel& model, const SAssetDragData& drag, RylDisplayObject* pTarget)
{
    auto* pNode = dynamic_cast<CNode*>(pTarget);
    if (!pNode)
    {
        if (!DropOnForces(model, pTarget, &CForceObject::DropMesh, drag.m_nAssetId))
            model.GetOwner().OfferMeshForce(drag.m_nIndex);
        return;
    }

    const int nRecord = pNode->GetMeshPropertyIndex();
    DropOnNode(model, *pNode,
               {"dropped mesh",
                "You've dropped a mesh on a node with a user edited mesh while not in node editing mode.  Applying the "
                "mesh to the generator will have no effect on the node you dropped the mesh on.",
                "What should the mesh be applied to?", pNode->HasMeshOverride(), [&] { pNode->ClearMeshOverride(); },
                [&](CGenerator& generator) {
                    // The mesh choice is read when this runs, not when the drop is set up, so
                    // after ClearMeshOverride it is the choice the node has without its override.
                    generator.ApplyDroppedMesh(GetPickedMaterial(model).m_nId, pNode->GetMeshChoice(), drag.m_nAssetId,
                                               nRecord, /*bAllRows=*/false, /*bAdd=*/false);
                },
                [&](CNode& node) { node.ApplyDroppedMesh(drag.m_nAssetId, nRecord); }});
}

// An object that is selected stands for the whole selection; one that is not is the only target,
// and the selection is left alone. With A and B selected, a drop on A gives A and B in list order,
// and a drop on C gives just C. pHit must not be null.
template <class T>
std::vector<T*> GetDropTargets(const COwnedList<T>& vObjects, T* pHit)
{
    if (!pHit->IsSelected())
        return {pHit};
    std::vector<T*> vSelected;
    std::ranges::copy_if(vObjects, std::back_inserter(vSelected), &T::IsSelected);
    return vSelected;
}
} // namespace

// Sends the drop to the function for its kind. Forces and nodes are told apart there, by the type
// of the target.
void CTreeModel::DropAsset(const SAssetDragData& sDrag, RylDisplayObject* pTarget)
{
    if (!pTarget && sDrag.m_eKind != EAssetKind::Mesh)
        return;

    switch (sDrag.m_eKind)
    {
    case EAssetKind::ColorSet:
        DropColorSet(*this, sDrag.m_nAssetId, pTarget);
        break;
    case EAssetKind::Material:
        DropMaterial(*this, sDrag.m_nAssetId, pTarget);
        break;
    case EAssetKind::Mesh:
        DropMesh(*this, sDrag, pTarget);
        break;
    case EAssetKind::Displacement:
        DropDisplacement(*this, sDrag.m_nAssetId, pTarget);
        break;
    case EAssetKind::Mask:
        DropMask(sDrag.m_nAssetId, pTarget);
        break;
    }
    // Reached after each kind of drop, including one the user cancelled.
    InvalidateCages(nullptr);
}

std::vector<CGenerator*> CTreeModel::GetDropTargetGenerators(CGenerator* pGenerator) const
{
    return GetDropTargets(m_vGenerators, pGenerator);
}

std::vector<CForceObject*> CTreeModel::GetDropTargetForces(CForceObject* pForce) const
{
    return GetDropTargets(m_vForceObjects, pForce);
}

// Follows the same rule as GetDropTargets, but gathers the selected nodes by walking down from the
// root instead of filtering one list.
std::vector<CNode*> CTreeModel::GetDropTargetNodes(CNode* pNode)
{
    if (!pNode->IsSelected())
        return {pNode};
    std::vector<CNode*> vSelected;
    CollectSelectedNodes(m_pRootNode, vSelected);
    return vSelected;
}

// Gathers everything in use into one set, then has the assets drop the rest. Whatever can refer to
// an asset has to add to the set before the last call, or its assets count as unused.
void CTreeModel::RemoveUnusedAssets()
{
    SUsedAssets used;
    if (m_pRootNode)
        m_pRootNode->CollectUsedAssets(used);
    for (const CForceObject* pForce : m_vForceObjects)
        pForce->MarkUsedAssets(used);
    // Generators are asked themselves, besides the nodes, as they hold asset choices of their own.
    for (const CGenerator* pGenerator : m_vGenerators)
        pGenerator->MarkUsedAssets(used);
    GetAssets().RemoveUnusedAssets(used);
}
