// The operations that the model calls on the root node and that run down the tree.
#include "model/ModelSettings.h"
#include "model/TreeModel.h"
#include "model/graph/Generator.h"
#include "model/graph/Node.h"
#include "model/graph/NodeManipulator.h"

// ---- Unfiltered ----

CNode* CNode::FindByGuid(const SObjectGuid& guid)
{
    // Searches depth first, the node before its children, and stops at the first match. Null means
    // that neither this node nor anything below it has the guid.
    if (GetGuid() == guid)
        return this;
    for (CNode* pChild : GetChildNodes())
    {
        if (CNode* pFound = pChild->FindByGuid(guid))
            return pFound;
    }
    return nullptr;
}

int CNode::CountNodes() const
{
    // The node counts itself, so one with two childless children gives 3.
    int nCount = 1;
    for (const CNode* pChild : GetChildNodes())
        nCount += pChild->CountNodes();
    return nCount;
}

void CNode::ExtendBounds(RylBoundingBox& box) const
{
    // A node without valid extents adds nothing to the box, but its children are still visited.
    if (GetExtents().IsValid())
        box.Grow(GetExtents());
    for (const CNode* pChild : GetChildNodes())
        pChild->ExtendBounds(box);
}

// This version claims no bone: the children get the same parentBone that the node was given.
void CNode::AssignBoneId(int nLod, SBone& parentBone)
{
    for (CNode* pChild : GetChildNodes())
        pChild->AssignBoneId(nLod, parentBone);
}

void CNode::ResetKindEdits()
{
    for (CNode* pChild : GetChildNodes())
        pChild->ResetKindEdits();
}

void CNode::ResetLightmapScale()
{
    // Without a reset from the generator the node keeps its edit, and the walk still goes on to
    // the children.
    if (const std::optional<SLightmapScaleReset> reset = GetGeneratorLightmapScaleReset())
        ResetEdit(reset->m_nRecord);
    for (CNode* pChild : GetChildNodes())
        pChild->ResetLightmapScale();
}

// Looks at this node alone, not below it, and is false when the generator gives no lightmap scale
// reset.
bool CNode::HasLightmapScaleEdit() const
{
    const std::optional<SLightmapScaleReset> reset = GetGeneratorLightmapScaleReset();
    return reset && HasEdit(reset->m_nRecord);
}

void CNode::UpdateMaskChoices()
{
    for (CNode* pChild : GetChildNodes())
        pChild->UpdateMaskChoices();
}

// Nodes that the compute passes over, and the dormant children of a node whose children could not be placed, still
// hold the materials that they resolved when they last grew.
void CNode::CollectMaterialIds(AssetIdSet& setBranchIds, AssetIdSet& setOtherIds) const
{
    if (m_bChildGenerationFailed)
        return;
    for (const CNode* pChild : GetChildNodes())
    {
        if (pChild->TakesPartInCompute())
            pChild->CollectMaterialIds(setBranchIds, setOtherIds);
    }
}

// Unlike CollectMaterialIds, this filters nothing: children that take no part in the compute, and
// those of a failed placement, are asked too.
void CNode::CollectUsedAssets(SUsedAssets& used) const
{
    for (const CNode* pChild : GetChildNodes())
        pChild->CollectUsedAssets(used);
}

void CNode::CollectUsedCollections(AssetIdSet& setMeshIds) const
{
    for (const CNode* pChild : GetChildNodes())
        pChild->CollectUsedCollections(setMeshIds);
}

void CNode::DirtyForMeshes(const AssetIdSet& setMeshIds)
{
    for (CNode* pChild : GetChildNodes())
        pChild->DirtyForMeshes(setMeshIds);
}

// The one sum is handed down by reference and added to, so the caller must start it from a cleared
// record.
void CNode::AccumulateAnchor(SAnchorSum& anchor) const
{
    for (const CNode* pChild : GetChildNodes())
        pChild->AccumulateAnchor(anchor);
}

void CNode::CollectOcclusionGeometry(int nLod, uint32_t uiMask, SOcclusionPoints& points) const
{
    for (const CNode* pChild : GetChildNodes())
        pChild->CollectOcclusionGeometry(nLod, uiMask, points);
}

// Visits the children in the same order as CollectOcclusionGeometry, with the level and mask
// passed on unchanged.
void CNode::ApplyOcclusionResults(int nLod, uint32_t uiMask, SOcclusionResults& results)
{
    for (CNode* pChild : GetChildNodes())
        pChild->ApplyOcclusionResults(nLod, uiMask, results);
}

void CNode::GatherLightmapCharts(SLightmapGather& gather)
{
    for (CNode* pChild : GetChildNodes())
        pChild->GatherLightmapCharts(gather);
}

// Takes the children in the same order as GatherLightmapCharts.
void CNode::ApplyLightmapCharts(SLightmapApply& apply)
{
    for (CNode* pChild : GetChildNodes())
        pChild->ApplyLightmapCharts(apply);
}

void CNode::RestoreLodTexCoords(int nLod)
{
    for (CNode* pChild : GetChildNodes())
        pChild->RestoreLodTexCoords(nLod);
}

void CNode::UseUnwrappedUvsAsBaseTexCoords()
{
    for (CNode* pChild : GetChildNodes())
        pChild->UseUnwrappedUvsAsBaseTexCoords();
}

void CNode::CollectSpinePoints(std::vector<RylVector3>& vPoints) const
{
    for (const CNode* pChild : GetChildNodes())
        pChild->CollectSpinePoints(vPoints);
}

void CNode::ApplyToBranchSkins(const std::vector<RylVector3>& vPoints)
{
    for (CNode* pChild : GetChildNodes())
        pChild->ApplyToBranchSkins(vPoints);
}

// ---- Display ----

bool CNode::IsInBatch(const SBatchRequest& request) const
{
    // A request for the whole tree accepts any node; a request for the selection accepts a node
    // that is selected itself or through its generator.
    return !request.m_bSelectedOnly || IsSelfOrGeneratorSelected();
}

float CNode::GetHighlightValue() const
{
    // The selection is tested first, so an edited node that is not selected gets 0, not 0.21. A
    // selected one gets 0.11 when it is unedited.
    if (!IsSelfOrGeneratorSelected())
        return 0.0f;
    return m_bEdited ? 0.21f : 0.11f;
}

// Null means that the node is to add nothing. That happens for an unselected node when edited
// buffers are given; without them the selection does not matter and the result is m_pBuffers.
SNodeOverlayBuffers* CNode::ChooseBuffers(const SBufferRequest& request) const
{
    if (!request.m_pEditedBuffers)
        return request.m_pBuffers;
    if (!IsSelfOrGeneratorSelected())
        return nullptr;
    return m_bEdited ? request.m_pEditedBuffers : request.m_pBuffers;
}

// Decides about the children only; whether the node itself is drawn is not settled here.
bool CNode::ShowsChildren() const
{
    return !IsHidden() && !m_bPruned && !m_bDeleted;
}

// While a value is being dragged, what hangs below the edited nodes is out of date.
bool CNode::IsDegradedBelow() const
{
    // At full detail this is false at any depth, so the limit cuts the tree only while detail is
    // reduced.
    return !GetComputeState().m_bFullDetail && IsAtDegradationLimit();
}

// The shared gate of the functions that fill buffers. Each hands in a pointer to itself, so the
// same operation runs on the children with the same request, and a new stop condition added here
// holds for all of them.
void CNode::PassOn(void (CNode::*pfnAdd)(const SBufferRequest&), const SBufferRequest& request, bool bLeafGeometry)
{
    if (!request.m_bRecurse || !ShowsChildren() || IsDegradedBelow())
        return;
    // Where only leaves hang below, a walk for other geometry would find nothing and is cut short.
    // Leaf meshes and leaf cards pass true for bLeafGeometry to get past this test.
    if (!bLeafGeometry && m_pGenerator->m_bOnlyLeafDescendants)
        return;
    for (CNode* pChild : GetChildNodes())
        (pChild->*pfnAdd)(request);
}

void CNode::AddBranchesToBuffer(const SBufferRequest& request)
{
    PassOn(&CNode::AddBranchesToBuffer, request, false);
}

void CNode::AddSubDBranchesToBuffer(const SBufferRequest& request)
{
    PassOn(&CNode::AddSubDBranchesToBuffer, request, false);
}

void CNode::AddCapsToBuffer(const SBufferRequest& request)
{
    PassOn(&CNode::AddCapsToBuffer, request, false);
}

void CNode::AddSubDCapsToBuffer(const SBufferRequest& request)
{
    PassOn(&CNode::AddSubDCapsToBuffer, request, false);
}

void CNode::AddFrondsToBuffer(const SBufferRequest& request)
{
    PassOn(&CNode::AddFrondsToBuffer, request, false);
}

// True keeps the walk going below generators that have only leaf descendants; with false the leaf
// meshes there would be missed.
void CNode::AddLeafMeshesToBuffer(const SBufferRequest& request)
{
    PassOn(&CNode::AddLeafMeshesToBuffer, request, true);
}

void CNode::AddLeafCardsToBuffer(const SBufferRequest& request)
{
    PassOn(&CNode::AddLeafCardsToBuffer, request, true);
}

void CNode::AddZonesToBuffer(const SBufferRequest& request)
{
    PassOn(&CNode::AddZonesToBuffer, request, false);
}

void CNode::AddProxiesToBuffer(const SBufferRequest& request)
{
    PassOn(&CNode::AddProxiesToBuffer, request, false);
}

void CNode::AddFrameLines(const SFrameLineRequest& request)
{
    // Stricter than PassOn: the children of a node whose child generation failed are left out as
    // well.
    if (!request.m_bRecurse || !ShowsChildren() || m_bChildGenerationFailed || IsDegradedBelow())
        return;
    for (CNode* pChild : GetChildNodes())
        pChild->AddFrameLines(request);
}

void CNode::AddSkinsToRenderBatches(CTreeModel& model, const SBatchRequest& request)
{
    // With a cage in the selection the degradation limit is ignored, so the skins below it still
    // reach the batches during a drag. Hidden, pruned or deleted nodes and failed child generation
    // stop the walk regardless.
    if (!ShowsChildren() || m_bChildGenerationFailed || (!model.m_bSelectionHasCage && IsDegradedBelow()))
        return;
    for (CNode* pChild : GetChildNodes())
        pChild->AddSkinsToRenderBatches(model, request);
}

void CNode::DrawOverlay(bool bRecurse, int nLod)
{
    // The overlay follows the degradation limit even when a cage is selected, unlike the skins.
    if (!ShowsChildren() || m_bChildGenerationFailed || IsDegradedBelow())
        return;
    for (CNode* pChild : GetChildNodes())
        pChild->DrawOverlay(bRecurse, nLod);
}

void CNode::AddManipulators(std::vector<CNodeManipulator>& vManipulators)
{
    // Notes where this node's handles begin in the shared list, so it must run before any of them
    // is appended: with 5 handles already there, the first new one has index 5. If none follows,
    // the index lies one past the end.
    m_nFirstManipulator = static_cast<int>(vManipulators.size());
}
