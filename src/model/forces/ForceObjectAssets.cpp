// The assets that a force uses, and the collection meshes that it feeds.

#include "assets/Assets.h"
#include "framework/app/RylSysApp.h"
#include "framework/properties/RylProperty.h"
#include "model/TreeModel.h"
#include "model/forces/ForceObject.h"

#include <algorithm>

namespace
{
// A choice whose asset is gone falls back to "None".
void OfferAssets(RylProperty& property, const std::vector<SAssetListEntry>& vAssets)
{
    std::vector<std::string> vNames = {"None"};
    std::vector<int> vIds = {0};
    for (const SAssetListEntry& sAsset : vAssets)
    {
        vNames.push_back(sAsset.m_strName);
        vIds.push_back(sAsset.m_nId);
    }
    // The search runs before both lists are moved into the property. With assets 3 and 5 the IDs
    // are {0, 3, 5}, so a property that holds 7 is set to 0, while 0 itself is found and stays as
    // it is.
    if (std::ranges::find(vIds, property.GetInt()) == vIds.end())
        property.SetInt(0);
    property.SetEnumeration(std::move(vNames), std::move(vIds));
}
} // namespace

void CForceObject::SetMaterialChoices(const std::vector<SAssetListEntry>& vMaterials)
{
    OfferAssets(Property(EForce::Material), vMaterials);
}

void CForceObject::OnMeshesChanged(const std::vector<SAssetListEntry>& vMeshes)
{
    OfferAssets(Property(EForce::Mesh), vMeshes);
    // All three are marked even when the chosen ID stays the same, since nothing here compares the
    // old list with the new one.
    m_bRebuildLodGeometry = m_bCollisionGeometryDirty = m_bIndicatorDirty = true;
    RebuildCollectionProperties(*this, m_vCollectionSwitches, vMeshes, "Mesh:Collections:");
    if (SysApp().IsRestoringObjects())
        Refresh();
}

void CForceObject::DropMaterial(int nMaterialId)
{
    if (!IsMeshForce())
        return;
    // Comes after the type test, so a drop on another type leaves no undo step, and before the two
    // properties change, so that one step covers both.
    m_pModel->GetOwner().RecordUndo(this, "dropped material");
    Property(EForce::Material).SetInt(nMaterialId);
    Property(EForce::IncludeInModel).SetBool(true);
    SysApp().UpdatePropertyBar(/*bRebuild=*/false, /*bImmediate=*/false);
}

void CForceObject::DropMesh(int nMeshId)
{
    if (!IsMeshForce())
        return;
    m_pModel->GetOwner().RecordUndo(this, "dropped mesh");
    Property(EForce::Mesh).SetInt(nMeshId);
}

void CForceObject::DropColorSet(int nColorSetId)
{
    // The colour set goes to the material and not to the force, so whatever else uses that
    // material gets it too.
    if (IsMeshForce())
        m_pModel->GetAssets().SetMaterialColorSet(GetMaterialId(), nColorSetId);
}

void CForceObject::CollectMaterialIds(std::set<int>& setIds) const
{
    // A mesh that is in the model without a material adds the ID 0, so a reader of the set has to
    // expect it.
    if (IsIncludedMesh(/*bNeedMaterial=*/false))
        setIds.insert(GetMaterialId());
}

void CForceObject::MarkUsedAssets(SUsedAssets& used) const
{
    // Whether the mesh is included in the model plays no part here. Past this test GetMeshIndex()
    // cannot be the -1 of other types, so 0 for "None" is the one value left to keep out.
    if (!IsMeshForce())
        return;
    if (GetMaterialId() != 0)
        used.Materials.insert(GetMaterialId());
    if (GetMeshIndex() != 0)
        used.Meshes.insert(GetMeshIndex());
}

void CForceObject::SetupAsObstacle()
{
    Property(EForce::ForceAction).SetInt(static_cast<int>(EMeshForceAction::Attract));
    Property(EForce::CollideAction).SetInt(static_cast<int>(ECollideAction::Obstruct));
}

void CForceObject::SetupAsModelMesh()
{
    Property(EForce::IncludeInModel).SetBool(true);
    Property(EForce::AmbientOccluder).SetBool(true);
}

// ---- Collection meshes ----

void CForceObject::EnableCollection(int nMeshId)
{
    const auto itSwitch = std::ranges::find(m_vCollectionSwitches, nMeshId, &SCollectionSwitch::m_nMeshId);
    if (itSwitch != m_vCollectionSwitches.end())
        itSwitch->m_pProperty->SetBool(true);
}

void CForceObject::SpreadCollectionChanges(std::set<int>& setMeshIds) const
{
    std::vector<int> vFed;
    CollectTrueProperties(m_vCollectionSwitches, vFed);
    // The set is both input and output. A force that feeds 4 and 9 turns {9} into {4, 9} and
    // leaves {2} alone, but if its own mesh is outdated even {2} becomes {2, 4, 9}. As the set can
    // grow here, the answer for a force asked earlier can change.
    if (m_bCollectionsDirty || std::ranges::any_of(vFed, [&](int nId) { return setMeshIds.contains(nId); }))
        setMeshIds.insert(vFed.begin(), vFed.end());
}

void CForceObject::AddToCollectionMeshes(const std::set<int>& setEmptied)
{
    std::vector<int> vFed;
    CollectTrueProperties(m_vCollectionSwitches, vFed);
    for (const int nMeshId : vFed)
    {
        // A collection that took in its own copy would grow with every compute.
        if (!setEmptied.contains(nMeshId) || nMeshId == GetMeshIndex())
            continue;
        const RylMatrix4 mat = GetMatrix();
        m_pModel->AddSkinToCollection(GetLodSkin(0), nMeshId, mat.GetTranslation(), GEOMETRY_MESH_FORCES, &mat);
    }
    // Cleared even when nothing was added. SpreadCollectionChanges() reads this flag, so it has to
    // run before this method.
    m_bCollectionsDirty = false;
}
