// The assets that a subdivision branch uses. The collection meshes that it feeds are chosen in its cage's generator.
#include "assets/Assets.h"
#include "model/nodes/subdivision/SubDivNode.h"

int CSubDivNode::GetMaterialId(int nRecord) const
{
    // The id is the one that BuildGeometry settled, inherited or own. A subdivision child without
    // a choice of its own asks here in turn, so materials pass down from branch to branch. A
    // record that is not one of the two materials gives 0.
    const auto it = std::ranges::find(m_asSurfaces, static_cast<ESubDiv>(nRecord), &SSurface::m_eMaterialRecord);
    return it != m_asSurfaces.end() ? it->m_nMaterialId : 0;
}

void CSubDivNode::CollectMaterialIds(AssetIdSet& setBranchIds, AssetIdSet& setOtherIds) const
{
    for (const SSurface& surface : m_asSurfaces)
    {
        if (surface.m_nMaterialId != 0)
            (surface.m_eKind == GEOMETRY_SUBD_BRANCHES ? setBranchIds : setOtherIds).insert(surface.m_nMaterialId);
    }
    CNode::CollectMaterialIds(setBranchIds, setOtherIds);
}

void CSubDivNode::CollectUsedAssets(SUsedAssets& used) const
{
    for (const SSurface& surface : m_asSurfaces)
    {
        // This reads the node's own choice, not the settled id, so an inherited material is left
        // to the ancestor that chose it, and the result does not depend on built geometry.
        if (const int nMaterialId = Edit(surface.m_eMaterialRecord).GetChoice(); nMaterialId > 0)
            used.Materials.insert(nMaterialId);
    }
    for (const ESubDiv eSource : {ESubDiv::DisplacementSource, ESubDiv::CapDisplacementSource})
    {
        // Unlike a material, a displacement source may have the id 0; only negative values mean
        // none.
        if (const int nSourceId = Edit(eSource).GetIntOverride(); nSourceId >= 0)
            used.Displacements.insert(nSourceId);
    }
    CNode::CollectUsedAssets(used);
}

// ---- Collections ----

std::vector<int> CSubDivNode::GetFedCollections() const
{
    const CCageNode* pCage = FindCageNode();
    return pCage ? pCage->GetFedCollections() : std::vector<int>();
}

void CSubDivNode::CollectUsedCollections(AssetIdSet& setMeshIds) const
{
    for (const int nMeshId : GetFedCollections())
        setMeshIds.insert(nMeshId);
    CNode::CollectUsedCollections(setMeshIds);
}

void CSubDivNode::DirtyForMeshes(const AssetIdSet& setMeshIds)
{
    if (UsesAnyMesh(/*bInitialCompute=*/false, setMeshIds))
        SetDirty();
    CNode::DirtyForMeshes(setMeshIds);
}

bool CSubDivNode::UsesAnyMesh(bool bInitialCompute, const AssetIdSet& setMeshIds) const
{
    // A mesh force counts only if its mesh is in the set. A fed collection counts in the initial
    // compute whatever the set holds, and later only if it is named there.
    return std::ranges::any_of(setMeshIds, [&](int nId) { return UsesMeshForce(nId); }) ||
           std::ranges::any_of(GetFedCollections(),
                               [&](int nId) { return bInitialCompute || setMeshIds.contains(nId); });
}

bool CSubDivNode::DependsOnAssets(int nPass) const
{
    const CCageNode* pCage = FindCageNode();
    return !pCage || pCage->AdmitsToPass(*this, nPass);
}

bool CSubDivNode::IsInCollection() const
{
    // The branch counts as inside a collection when a mesh that it feeds also acts on it as a
    // force.
    return std::ranges::any_of(GetFedCollections(), [&](int nId) { return UsesMeshForce(nId); });
}
