// The small operations through which the model and the editors select, reset and ask about a generator's nodes.
#include "model/graph/Generator.h"

#include "framework/ScopedValue.h"
#include "framework/properties/RylProperty.h"
#include "model/TreeModel.h"
#include "model/graph/Node.h"
#include "model/graph/algorithms/GenAlgClassic.h"
#include "model/nodes/root/StartNode.h"

#include <algorithm>
#include <ranges>
#include <unordered_set>

// Marks, selects, hides and deletes single nodes of a generator, and carries those marks across a
// recompute that makes the nodes afresh. A place is written as the GUIDs and seed numbers on the
// way down from the root, so it still names a node after the old pointers have gone.
// ListTakenAwayPlaces records such places before an edit, and TakeAwayAgain computes the model and
// applies them through TakeAwayAt. Places whose node has not grown can wait in the generator's map
// of held nodes, keyed by the GUID derived for that place. Selection is remembered more simply, as
// indices into the node list.
bool CGenerator::HasNoVisibleChildGenerators() const
{
    return std::ranges::all_of(GetChildGenerators(), &CGenerator::IsHidden);
}

// Replaces the selection within this generator: nodes without edits are deselected. Deleted nodes
// with edits are selected too, though CountEditedNodes leaves them out.
void CGenerator::SelectNodesWithEdits()
{
    RefreshIfDirty();
    for (CNode* pNode : m_aNodes)
        pNode->SetSelected(pNode->IsEdited());
}

// Counts the nodes as they stand, without a refresh.
int CGenerator::CountEditedNodes() const
{
    return static_cast<int>(
        std::ranges::count_if(m_aNodes, [](const CNode* pNode) { return pNode->IsEdited() && !pNode->IsDeleted(); }));
}

// The generator's own selected flag serves as the marker that ReselectNodes looks for. With no
// node selected, the old indices stay in the list, but the cleared flag keeps them from being
// used.
void CGenerator::RememberSelectedNodes()
{
    const bool bAnySelected = std::ranges::any_of(m_aNodes, &CNode::IsSelected);
    if (bAnySelected)
    {
        ForgetSelectedNodes();
        CollectSelectedNodes();
    }
    SetSelected(bAnySelected);
}

void CGenerator::ReselectNodes()
{
    if (IsSelected())
    {
        // The refresh may replace the nodes, so the indices are turned into pointers only after
        // it.
        RefreshIfDirty();
        std::vector<CNode*> vNodes;
        ApplySelectionToNodes(vNodes);
        for (CNode* pNode : vNodes)
            pNode->SetSelected(true);
    }
    // Clearing the marker makes a second call do nothing until nodes are remembered again.
    SetSelected(false);
}

void CGenerator::CollectSelectedNodes()
{
    // This appends to whatever the list holds, so the lines below must remove duplicates; unique
    // finds only neighbours and needs the sort first. With {2, 5} in the list and nodes 1 and 5
    // selected, {2, 5, 1, 5} becomes {1, 2, 5}.
    for (uint32_t i = 0; i < m_aNodes.size(); ++i)
    {
        if (m_aNodes[i]->IsSelected())
            m_vSelectedNodeIndices.push_back(i);
    }
    std::ranges::sort(m_vSelectedNodeIndices);
    m_vSelectedNodeIndices.erase(std::ranges::unique(m_vSelectedNodeIndices).begin(), m_vSelectedNodeIndices.end());
}

// The generator may have fewer nodes by now; the indices then wrap round.
void CGenerator::ApplySelectionToNodes(std::vector<CNode*>& vNodes) const
{
    // Without nodes, the remainder below would divide by zero.
    if (m_aNodes.empty())
        return;
    // With 5 nodes, index 7 wraps to node 2. If 2 was remembered as well, that node is listed
    // twice, so callers must not count on distinct pointers.
    for (const uint32_t uiIndex : m_vSelectedNodeIndices)
        vNodes.push_back(m_aNodes[uiIndex % m_aNodes.size()]);
}

void CGenerator::RevealHiddenNodes()
{
    ForgetHiddenNodesDue();
    RefreshIfDirty();
    for (CNode* pNode : m_aNodes)
    {
        // Only nodes that were hidden join the selection; the others keep the state they had.
        if (pNode->IsHidden())
        {
            pNode->SetHidden(false);
            pNode->SetSelected(true);
        }
    }
    RebuildVisibleNodeList();
}

namespace
{
// The way from the root node down to the node, the root left out.
std::vector<SPlaceStep> DescribeWayTo(const CNode& node)
{
    std::vector<SPlaceStep> vPath;
    // The root has no parent and ends the loop before it adds a step, so the root's own way is
    // empty, and FollowWay answers an empty way with the root.
    for (const CNode* pNode = &node; pNode->GetParentNode(); pNode = pNode->GetParentNode())
        vPath.push_back({.m_generator = pNode->GetGenerator()->GetGuid(), .m_uiSeedId = pNode->GetSeedId()});
    // The walk went upwards, while FollowWay and the GUID derivation in TakeAwayAt need the steps
    // from the top.
    std::ranges::reverse(vPath);
    return vPath;
}

// The nodes at the end of the way. A node drawn by hand may share its number with another of its generator there, and
// then both are found.
std::vector<CNode*> FollowWay(CNode& root, const std::vector<SPlaceStep>& vPath)
{
    std::vector<CNode*> vNodes{&root};
    for (const SPlaceStep& step : vPath)
    {
        // Each step replaces the set with the matching children of the whole set. Once a step
        // matches nothing, the set stays empty to the end.
        std::vector<CNode*> vNext;
        for (const CNode* pNode : vNodes)
        {
            std::ranges::copy_if(pNode->GetChildNodes(), std::back_inserter(vNext), [&](const CNode* pChild) {
                return pChild->GetSeedId() == step.m_uiSeedId && pChild->GetGenerator()->GetGuid() == step.m_generator;
            });
        }
        vNodes = std::move(vNext);
    }
    return vNodes;
}
} // namespace

// The pointer refers into the map and holds only until the entry is erased, as TakeHeldNode and
// ClearAllNodeEdits may do.
const SHeldNode* CGenerator::FindHeldNode(const SObjectGuid& node) const
{
    const auto it = m_mapHeldNodes.find(node);
    return it == m_mapHeldNodes.end() ? nullptr : &it->second;
}

std::optional<SHeldNode> CGenerator::TakeHeldNode(const SObjectGuid& node)
{
    const auto it = m_mapHeldNodes.find(node);
    if (it == m_mapHeldNodes.end())
        return std::nullopt;
    // The value is moved out before the erase destroys the entry. The caller then owns the only
    // copy, and a second call for the same node finds nothing.
    SHeldNode held = std::move(it->second);
    m_mapHeldNodes.erase(it);
    return held;
}

std::vector<STakenAwayPlace> CGenerator::ListTakenAwayPlaces() const
{
    std::vector<STakenAwayPlace> vPlaces;
    for (const CNode* pNode : m_aNodes)
    {
        const CNode* pParent = pNode->GetParentNode();
        // A node without a parent has no place below one to describe, so the root is left out.
        if (pParent && (pNode->IsHiddenByUser() || pNode->IsDeleted()))
            vPlaces.push_back({.m_vParentPath = DescribeWayTo(*pParent),
                               .m_uiSeedId = pNode->GetSeedId(),
                               .m_bHidden = pNode->IsHiddenByUser(),
                               .m_bDeleted = pNode->IsDeleted()});
    }
    return vPlaces;
}

// Hides or deletes the nodes found at the places. With bHoldTheRest, a place without a node is
// stored among the held nodes instead; otherwise it is dropped.
void CGenerator::TakeAwayAt(const std::vector<STakenAwayPlace>& vPlaces, bool bHoldTheRest)
{
    CTreeModel* pModel = GetTreeModel();
    if (vPlaces.empty() || !pModel || !pModel->m_pRootNode)
        return;
    RefreshIfDirty();
    CNode& root = *pModel->m_pRootNode;
    for (const STakenAwayPlace& place : vPlaces)
    {
        bool bFound = false;
        for (const CNode* pParent : FollowWay(root, place.m_vParentPath))
        {
            for (CNode* pNode : pParent->GetChildNodes())
            {
                // A parent can carry children of several generators, and the seed number alone
                // does not tell them apart.
                if (pNode->GetGenerator() != this || pNode->GetSeedId() != place.m_uiSeedId)
                    continue;
                bFound = true;
                if (place.m_bHidden && !pNode->GetHiddenFlag())
                    pNode->SetHidden(true);
                if (place.m_bDeleted && !pNode->IsDeleted())
                    pNode->MarkDeleted();
            }
        }
        if (bFound || !bHoldTheRest)
            continue;
        // A generated node's identity follows from its place.
        SObjectGuid parent = root.GetGuid();
        for (const SPlaceStep& step : place.m_vParentPath)
            parent = DeriveNodeGuid(parent, step.m_generator, step.m_uiSeedId);
        // The chain starts at the root's GUID and takes in one generator and seed number per step;
        // this generator and the place's own number come last. A way of two steps thus takes three
        // derivations.
        const SObjectGuid node = DeriveNodeGuid(parent, GetGuid(), place.m_uiSeedId);
        // This creates the entry or finds an earlier one. The flags below are joined with or, so a
        // new place never undoes a mark that is already held.
        SHeldNode& held = m_mapHeldNodes[node];
        held.m_parent = parent;
        held.m_uiNumber = place.m_uiSeedId;
        held.m_bHidden = held.m_bHidden || place.m_bHidden;
        held.m_bDeleted = held.m_bDeleted || place.m_bDeleted;
    }
    RebuildVisibleNodeList();
}

// Lists the generators at or below a cut, and those below a removed one, but not the removed ones
// themselves. In a chain A, B, C, D, removing B gives C and D, while cutting at B gives B, C and
// D. The result keeps the model's order.
std::vector<CGenerator*> ListGrownAgain(const CTreeModel& model, const std::vector<CGenerator*>& vGone,
                                        const std::vector<const CGenerator*>& vCut)
{
    std::unordered_set<const CGenerator*> setBelow(vCut.begin(), vCut.end());
    for (const std::vector<const CGenerator*>& vTops :
         {std::vector<const CGenerator*>(vGone.begin(), vGone.end()), vCut})
    {
        for (const CGenerator* pTop : vTops)
        {
            std::vector<CGenerator*> vDescendants;
            model.GetDescendantGenerators(pTop, vDescendants);
            setBelow.insert(vDescendants.begin(), vDescendants.end());
        }
    }
    std::vector<CGenerator*> vGrownAgain;
    std::ranges::copy_if(model.m_vGenerators, std::back_inserter(vGrownAgain), [&](const CGenerator* pGenerator) {
        return setBelow.contains(pGenerator) && std::ranges::find(vGone, pGenerator) == vGone.end();
    });
    return vGrownAgain;
}

TakenAwayPlaces ListTakenAwayPlaces(const std::vector<CGenerator*>& vGenerators)
{
    TakenAwayPlaces vTakenAway;
    for (CGenerator* pGenerator : vGenerators)
    {
        // Generators with nothing taken away are left out, so an empty result means that there is
        // nothing to restore.
        if (std::vector<STakenAwayPlace> vPlaces = pGenerator->ListTakenAwayPlaces(); !vPlaces.empty())
            vTakenAway.emplace_back(pGenerator, std::move(vPlaces));
    }
    return vTakenAway;
}

// Returns false only when the compute did not finish. The places are applied in both cases,
// directly or partly as held nodes.
bool TakeAwayAgain(CTreeModel& model, const TakenAwayPlaces& vTakenAway)
{
    if (std::ranges::all_of(vTakenAway, [](const auto& taken) { return taken.second.empty(); }))
        return true;
    // The nodes must be there to be taken away, also while the user holds the compute back.
    const CScopedValue enabled(model.m_bComputeDisabled, false);
    // A cancel takes back the edit, and a generator that it made goes with it: those that are left are found again.
    std::vector<std::pair<SObjectGuid, const std::vector<STakenAwayPlace>*>> vByGuid;
    // The GUIDs are read before the compute, while every generator pointer is still valid. The
    // places are only pointed to, so vTakenAway must outlive the list.
    for (const auto& [pGenerator, vPlaces] : vTakenAway)
        vByGuid.emplace_back(pGenerator->GetGuid(), &vPlaces);
    if (model.ComputeAndCull())
    {
        for (const auto& [pGenerator, vPlaces] : vTakenAway)
            pGenerator->TakeAwayAt(vPlaces);
        return true;
    }
    // What the user took away before the edit stays so when the edit is taken back, and so does it when the edit
    // stays: either way, the nodes at those places grow again at the next compute.
    for (const auto& [guid, pPlaces] : vByGuid)
    {
        const auto it = std::ranges::find(model.m_vGenerators, guid, &CGenerator::GetGuid);
        if (it != model.m_vGenerators.end())
            (*it)->TakeAwayAt(*pPlaces, /*bHoldTheRest=*/true);
    }
    return false;
}

void CGenerator::ClearNodeEdits()
{
    if (m_nLevel != 0)
        ClearAllNodeEdits();
}

void CGenerator::ClearAllNodeEdits()
{
    // Of a node that has not grown, only what the user hid stays.
    std::erase_if(m_mapHeldNodes, [](const auto& entry) { return !entry.second.m_bHidden; });
    // The new value is built in full from the old parent and number before it is assigned; the
    // deleted mark and all other edits fall back to their defaults. Trimming before the refresh
    // means that whatever it takes from the map has already lost them.
    for (SHeldNode& held : m_mapHeldNodes | std::views::values)
        held = {.m_parent = held.m_parent, .m_uiNumber = held.m_uiNumber, .m_bHidden = true};
    RefreshIfDirty();
    DirtyParentNodes();
    for (CNode* pNode : m_aNodes)
    {
        pNode->ClearNodeEdits();
        pNode->ClearHandDrawn();
    }
}

// Once this is set, GeneratePlacements gives no placements. Switching it off does not turn forces
// back on.
void CGenerator::SetHandDrawn(bool bHandDrawn)
{
    m_bHandDrawn = bHandDrawn;
    if (bHandDrawn)
    {
        m_sShared.m_pAllowForces->SetBool(false);
        m_pTemplateNode->ClearHandDrawnFlag(m_vProperties);
    }
}

void CGenerator::SetChildCount(int nCount)
{
    constexpr int c_nClassic = static_cast<int>(EGenerationMode::Classic);
    m_sShared.m_pMode->SetInt(c_nClassic);
    // The count goes to the classic algorithm by its own index, because m_nAlgorithm follows the
    // mode only when ReactToPlacement sees the change. The cast relies on the algorithms being
    // stored in the order of EGenerationMode.
    static_cast<CGenAlgClassic&>(*m_apAlgorithms[c_nClassic]).SetChildCount(nCount);
}

void CGenerator::UpdateLevelRange()
{
    m_sLevelRange = m_pTemplateNode->GetLevelRange(m_vProperties, *this);
}

void CGenerator::BuildLodBasis()
{
    m_pTemplateNode->BuildLodBasis(*this);
}

void CGenerator::AdjustWindProperties(int nLevel, bool bForce)
{
    m_pTemplateNode->AdjustWindProperties(m_vProperties, nLevel, bForce);
}

void CGenerator::ResetLightmapScale()
{
    m_pTemplateNode->ResetGeneratorLightmapScale(m_vProperties);
}

bool CGenerator::HasLightmapScaleToReset() const
{
    return m_pTemplateNode->HasGeneratorLightmapScaleToReset(m_vProperties);
}

// There is one slot, so a second save before RestoreHidden replaces the first.
void CGenerator::SaveHidden()
{
    m_bSavedHidden = GetHiddenFlag();
}

void CGenerator::RestoreHidden()
{
    SetHidden(m_bSavedHidden);
}

// Only grows the box that is passed in: its earlier contents count, and it stays unchanged when no
// node has valid extents.
void CGenerator::GetNodesExtents(RylBoundingBox& box) const
{
    for (const CNode* pNode : m_aNodes)
    {
        if (pNode->GetExtents().IsValid())
            box.Grow(pNode->GetExtents());
    }
}
