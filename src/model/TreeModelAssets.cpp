// How the model reacts to its asset library, and how skins get into collection meshes.

#include "assets/Assets.h"
#include "framework/SearchSteps.h"
#include "framework/app/RylSysApp.h"
#include "model/TreeModel.h"
#include "model/forces/ForceObject.h"
#include "model/graph/Generator.h"
#include "model/nodes/root/StartNode.h"

#include <utility>

namespace
{
// A unit quad that hangs from the middle of its upper edge.
SAssetMesh CreateSimpleLeafMesh()
{
    // The same texture coordinates fill all three sets, and normal, tangent and binormal are equal
    // at all corners because the quad is flat.
    SAssetMesh sMesh;
    sMesh.Name = "Simple leaf";
    SAssetMeshLod& sLod = sMesh.Lods[0];

    // The corners go round the quad, and each position follows from its coordinate: (0, 0) gives
    // (0.5, 0, 0) and (1, 1) gives (-0.5, -1, 0). So u grows towards negative x and v grows
    // downwards, which is the way the tangent points.
    const RylVector2 avecTexCoords[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const RylVector2& vecTexCoord : avecTexCoords)
    {
        SAssetMeshVertex& sVertex = sLod.Vertices.emplace_back();
        sVertex.Position = {0.5f - vecTexCoord.x, 0.0f - vecTexCoord.y, 0.0f};
        sVertex.Normal = {0.0f, 0.0f, 1.0f};
        sVertex.Tangent = {0.0f, -1.0f, 0.0f};
        sVertex.Binormal = {1.0f, 0.0f, 0.0f};
        sVertex.TexCoord = sVertex.TexCoord2 = sVertex.LightmapTexCoord = vecTexCoord;
        // One distance from the origin per vertex, in vertex order: 0.5 for the two upper corners
        // and about 1.118 for the two lower ones.
        sLod.VertexDistances.push_back(sVertex.Position.Length());
        sLod.Extents.Grow(sVertex.Position);
    }
    // Both triangles share the diagonal from corner 0 to corner 2 and wind counter-clockwise seen
    // from positive z, in line with the normal. A change in the order of the corners must be
    // matched here.
    sLod.Indices = {0, 1, 2, 0, 2, 3};
    sLod.QuadIndices = {0, 1, 2, 3};
    // Copied only after the loop, when the extents have grown over all four corners.
    sLod.OrigExtents = sLod.Extents;
    return sMesh;
}

void ShowChangedChoices()
{
    SysApp().UpdatePropertyBar(/*bRebuild=*/false, /*bImmediate=*/false);
    SysApp().RequestRedraw();
}
} // namespace

const SAssetMesh& CTreeModel::GetSimpleLeafMesh() const
{
    // Built on the first call and shared by all models, so the returned reference stays valid
    // until the program ends.
    static const SAssetMesh c_sSimpleLeafMesh = CreateSimpleLeafMesh();
    return c_sSimpleLeafMesh;
}

float CTreeModel::GetDisplacementValue(int32_t nSourceId, int32_t nMaterialId, float fU, float fV) const
{
    return m_pAssets->SampleDisplacement(nSourceId, nMaterialId, fU, fV);
}

// Ids are added to what the sets already hold. Forces add to the copied set only, and a model
// without a root node still reports theirs.
void CTreeModel::CollectUsedMaterialIds(std::set<int>& setCopied, std::set<int>& setAtlased)
{
    if (m_pRootNode)
        m_pRootNode->CollectMaterialIds(setCopied, setAtlased);
    for (const CForceObject* pForce : m_vForceObjects)
        pForce->CollectMaterialIds(setCopied);
}

// ---- Changed lists of assets ----

void CTreeModel::OnMaterialsChanged(bool bGenerators, bool bNodes)
{
    const std::vector<SAssetListEntry> vMaterials = m_pAssets->ListMaterials();
    // With 3 forces and 5 generators this counts 8 steps, or 3 when the generators are left out.
    // Nodes are not counted.
    CountSearchSteps(m_vForceObjects.size() + (bGenerators ? m_vGenerators.size() : 0));
    if (bGenerators)
    {
        for (CGenerator* pGenerator : m_vGenerators)
            pGenerator->UpdateMaterialChoices(vMaterials);
    }
    // Forces get the new list whatever the two flags say.
    for (CForceObject* pForce : m_vForceObjects)
        pForce->SetMaterialChoices(vMaterials);
    if (bNodes && m_pRootNode)
        m_pRootNode->UpdateMaterialChoices(vMaterials, /*bRecurse=*/true);

    // Unlike the other three list handlers, this one does not dirty the root node.
    MarkBatchesForRebuild();
    ShowChangedChoices();
}

void CTreeModel::OnMeshesChanged(bool bGenerators, bool bNodes)
{
    const std::vector<SAssetListEntry> vMeshes = m_pAssets->ListMeshes();
    CountSearchSteps(m_vForceObjects.size() + (bGenerators ? m_vGenerators.size() : 0));
    if (bGenerators)
    {
        for (CGenerator* pGenerator : m_vGenerators)
            pGenerator->UpdateMeshChoices(vMeshes);
    }
    if (bNodes && m_pRootNode)
        m_pRootNode->UpdateMeshChoices(vMeshes, /*bRecurse=*/true);
    for (CForceObject* pForce : m_vForceObjects)
        pForce->OnMeshesChanged(vMeshes);

    MarkBatchesForRebuild();
    DirtyRootNode();
    ShowChangedChoices();
}

// Only generators and nodes are told here; force objects take no part in displacement changes.
void CTreeModel::OnDisplacementsChanged(bool bGenerators, bool bNodes)
{
    const std::vector<SAssetListEntry> vDisplacements = m_pAssets->ListDisplacements();
    if (bGenerators)
    {
        for (CGenerator* pGenerator : m_vGenerators)
            pGenerator->UpdateDisplacementChoices(vDisplacements);
    }
    if (bNodes && m_pRootNode)
        m_pRootNode->UpdateDisplacementChoices(vDisplacements, /*bRecurse=*/true);

    MarkBatchesForRebuild();
    DirtyRootNode();
    ShowChangedChoices();
}

// Nodes have no mask choices, but zones keep what they derived from the masks; they are told in any case.
void CTreeModel::OnMasksChanged(bool bGenerators, bool /*bNodes*/)
{
    // The list is fetched only for the generators, since the call on the root node takes none.
    if (bGenerators)
    {
        const std::vector<SAssetListEntry> vMasks = m_pAssets->ListMasks();
        for (CGenerator* pGenerator : m_vGenerators)
            pGenerator->UpdateMaskChoices(vMasks);
    }
    if (m_pRootNode)
        m_pRootNode->UpdateMaskChoices();

    MarkBatchesForRebuild();
    DirtyRootNode();
    ShowChangedChoices();
}

void CTreeModel::DropMask(int32_t nMaskId, RylDisplayObject* pTarget)
{
    // A mask dropped on a generator itself goes to that one alone, whatever else is selected.
    if (auto* pGenerator = dynamic_cast<CGenerator*>(pTarget))
    {
        pGenerator->ApplyDroppedMask(nMaskId);
        return;
    }

    const auto* pNode = dynamic_cast<const CNode*>(pTarget);
    if (!pNode)
        return;

    const CGenerator* pHit = pNode->GetGenerator();
    for (CGenerator* pGenerator : m_vGenerators)
    {
        // If the hit generator is selected, the whole selection takes the mask: with A and B
        // selected, a drop on a node of A changes both. If A is not selected, only A changes.
        if (pGenerator == pHit || (pHit->IsSelected() && pGenerator->IsSelected()))
            pGenerator->ApplyDroppedMask(nMaskId);
    }
    Invalidate();
    MarkBatchesForRebuild();
    SysApp().RequestRedraw();
    SysApp().UpdatePropertyBar(/*bRebuild=*/true, /*bImmediate=*/true);
}

// ---- Collection meshes ----

void CTreeModel::AddSkinToCollection(const CSkin* pSkin, int32_t nMeshId, const RylVector3& vecAnchor,
                                     EGeometryKind eKind, const RylMatrix4* pTransform)
{
    m_pAssets->AddSkinToCollectionMesh(pSkin, nMeshId, vecAnchor, eKind, pTransform);

    // While refreshes are deferred, the set keeps each mesh id once, so three skins added to one
    // mesh lead to one report at the flush instead of three.
    if (m_bDeferCollectionRefresh)
        m_setChangedCollections.insert(nMeshId);
    else
        ReportMeshChangeToForces(nMeshId);
}

void CTreeModel::FlushCollectionChanges()
{
    // The exchange empties the member before the first report, so an id added during the loop
    // waits for the next flush and cannot disturb the iteration.
    for (const int32_t nMeshId : std::exchange(m_setChangedCollections, {}))
        ReportMeshChangeToForces(nMeshId);
}

void CTreeModel::ReportMeshChangeToForces(int32_t nMeshId)
{
    for (CForceObject* pForce : m_vForceObjects)
        pForce->OnMeshChanged(nMeshId);
}
