// The assets that a branch uses, and the collection meshes that it feeds.
#include "assets/Assets.h"
#include "model/TreeModel.h"
#include "model/forces/ForceObject.h"
#include "model/graph/Generator.h"
#include "model/graph/MaterialGroup.h"
#include "model/nodes/branch/SpineNode.h"

namespace
{
// The other values stand for no asset, or for something built in.
void AddAsset(AssetIdSet& setIds, int nId)
{
    if (nId > 0)
        setIds.insert(nId);
}
} // namespace

// RefreshMaterials calls this on the parent when a child's own choice is 0. The answer is the
// parent's resolved id, so inheritance passes down a chain one step at a time: if the parent
// resolved to 7, the child gets 7. The parent must therefore be up to date first.
int CSpineNode::GetMaterialId(int nRecord) const
{
    switch (static_cast<EBranch>(nRecord))
    {
    case EBranch::BranchMaterial:
        return m_nBranchMaterial;
    case EBranch::CapMaterial:
        return m_nCapMaterial;
    case EBranch::FrondMaterial:
        return m_nFrondMaterial;
    default:
        return c_nNoMaterialId;
    }
}

int CSpineNode::GetSecondaryMaterialId(int nRecord) const
{
    return static_cast<EBranch>(nRecord) == EBranch::FrondMaterial ? m_nFrondMeshId : c_nNoMeshChoice;
}

void CSpineNode::CollectMaterialIds(AssetIdSet& setBranchIds, AssetIdSet& setOtherIds) const
{
    AddAsset(setBranchIds, m_nBranchMaterial);
    // Caps count only if the full-detail level really has one. The empty check has to come first,
    // since ResetGeometry leaves no levels and front() needs one.
    if (!m_vLods.empty() &&
        std::ranges::any_of(GetParts(m_vLods.front()), [](const auto& p) { return p->m_pCap != nullptr; }))
        AddAsset(setOtherIds, m_nCapMaterial);
    AddAsset(setOtherIds, m_nFrondMaterial);
    CNode::CollectMaterialIds(setBranchIds, setOtherIds);
}

void CSpineNode::CollectUsedAssets(SUsedAssets& used) const
{
    // Goes by the node's switches, not by the skins, so a surface still reports its material when
    // every level culls it.
    const auto AddSurface = [&](EBranch eSwitch, int nMaterialId, EBranch eDisplacement) {
        if (!Edit(eSwitch).GetBool())
            return;
        AddAsset(used.Materials, nMaterialId);
        // Source 0 counts here, so the id is inserted directly; AddAsset would drop it.
        if (const int nSource = Edit(eDisplacement).GetIntOverride(); nSource >= 0)
            used.Displacements.insert(nSource);
    };
    AddSurface(EBranch::HasBranch, m_nBranchMaterial, EBranch::BranchDisplacementSource);
    AddSurface(EBranch::HasCap, m_nCapMaterial, EBranch::CapDisplacementSource);
    AddSurface(EBranch::HasFrond, m_nFrondMaterial, EBranch::FrondDisplacementSource);
    // Needs no switch: BuildSkins and ClearFronds set the id to 0, which AddAsset skips.
    AddAsset(used.Meshes, m_nFrondMeshId);
    CNode::CollectUsedAssets(used);
}

// ---- Collections ----

std::vector<int> CSpineNode::GetFedCollections() const
{
    std::vector<int> vMeshIds;
    m_pGenerator->GetEnabledCollections(vMeshIds);
    return vMeshIds;
}

bool CSpineNode::UsesMesh(int nMeshId) const
{
    return nMeshId == GetMeshChoice() || UsesMeshForce(nMeshId);
}

void CSpineNode::CollectUsedCollections(AssetIdSet& setMeshIds) const
{
    for (const int nMeshId : GetFedCollections())
        setMeshIds.insert(nMeshId);
    CNode::CollectUsedCollections(setMeshIds);
}

void CSpineNode::DirtyForMeshes(const AssetIdSet& setMeshIds)
{
    if (UsesAnyMesh(/*bInitialCompute=*/false, setMeshIds))
        SetDirty();
    CNode::DirtyForMeshes(setMeshIds);
}

// On the initial compute, feeding any collection is enough, whatever the set holds. Later the fed
// collection must be in the set: a branch that feeds 4, asked about {9}, gives true at first and
// false afterwards.
bool CSpineNode::UsesAnyMesh(bool bInitialCompute, const AssetIdSet& setMeshIds) const
{
    return std::ranges::any_of(setMeshIds, [&](int nId) { return UsesMesh(nId); }) ||
           std::ranges::any_of(GetFedCollections(),
                               [&](int nId) { return bInitialCompute || setMeshIds.contains(nId); });
}

// A branch that is made from a collection, or avoids one, waits until the first pass has filled it.
bool CSpineNode::DependsOnAssets(int nPass) const
{
    const CAssets& assets = GetTreeModel()->GetAssets();
    // A branch that feeds a collection goes ahead in pass 0 even if it uses another one, because
    // the first pass is what fills them.
    if (nPass != 0 || !assets.AnyMeshIsCollection() || m_pGenerator->HasEnabledCollections())
        return true;

    for (const SForceProperty& force : m_vForceProperties)
    {
        if (force.IsEnabled() && force.m_pForce->IsMeshForce() &&
            assets.IsMeshCollection(force.m_pForce->GetMeshIndex()))
            return false;
    }

    // With fronds switched off, a leftover mesh choice must not hold the branch back.
    int nMeshId = Edit(EBranch::HasFrond).GetBool() ? GetMeshChoice() : c_nNoMeshChoice;
    if (const CNode* pParent = GetParentNode(); pParent && nMeshId == c_nInheritedMeshChoice)
        nMeshId = pParent->GetSecondaryMaterialId(GetMeshPropertyIndex());
    return nMeshId == c_nNoMeshChoice || !assets.IsMeshCollection(nMeshId);
}

bool CSpineNode::IsInCollection() const
{
    // True when a mesh force on this branch uses a collection that the branch itself feeds; the
    // frond mesh choice is not looked at.
    return std::ranges::any_of(GetFedCollections(), [&](int nId) { return UsesMeshForce(nId); });
}

void CSpineNode::AddToCollections()
{
    if (m_vLods.empty() || m_bDeleted)
        return;

    for (const int nMeshId : GetFedCollections())
    {
        const auto Add = [&](const CSkin* pSkin, EGeometryKind eKind) {
            // Culled branches and fronds have had their skins deleted, so null is normal here.
            if (pSkin)
                GetTreeModel()->AddSkinToCollection(pSkin, nMeshId, m_vecStartPos, eKind, nullptr);
        };
        // Only the full-detail level goes in; adding the others would put the same branch in
        // several times.
        for (const auto& pPart : GetParts(m_vLods.front()))
        {
            Add(pPart->m_pBranchSkin.get(), GEOMETRY_BRANCHES);
            Add(pPart->GetFrondGeometry(), GEOMETRY_FRONDS);
            Add(pPart->GetCapSkin(), GEOMETRY_CAPS);
        }
    }
}
