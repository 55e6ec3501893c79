/*
 * Ties each kind of geometry to the node method that adds it and the model method that tells
 * whether it is drawn as quads. A caller walks the table, asks an entry for its primitive and lets
 * it fill the buffers for one node and level, so it needs no switch over the kinds.
 */
#include "model/render/DrawGroups.h"

#include "model/TreeModel.h"
#include "model/graph/Node.h"

namespace
{
// Rows without a last number take wind group 1. Leaf cards and leaf meshes have two rows each that
// call the same method and differ only in kind and group.
const SDrawGroup c_aDrawGroups[] = {
    {GEOMETRY_ZONES, &CNode::AddZonesToBuffer, &CTreeModel::UseQuadsForFrondsAndLeaves},
    {GEOMETRY_BRANCHES, &CNode::AddBranchesToBuffer, &CTreeModel::UseQuadsForBranches},
    {GEOMETRY_SUBD_BRANCHES, &CNode::AddSubDBranchesToBuffer, &CTreeModel::UseQuadsForSubDBranches},
    {GEOMETRY_CAPS, &CNode::AddCapsToBuffer, &CTreeModel::UseQuadsForBranches},
    {GEOMETRY_SUBD_CAPS, &CNode::AddSubDCapsToBuffer, &CTreeModel::UseQuadsForSubDBranches},
    {GEOMETRY_FRONDS, &CNode::AddFrondsToBuffer, &CTreeModel::UseQuadsForFrondsAndLeaves},
    {GEOMETRY_LEAF_CARDS_1, &CNode::AddLeafCardsToBuffer, &CTreeModel::UseQuadsForFrondsAndLeaves, 1},
    {GEOMETRY_LEAF_CARDS_2, &CNode::AddLeafCardsToBuffer, &CTreeModel::UseQuadsForFrondsAndLeaves, 2},
    {GEOMETRY_LEAF_MESHES_1, &CNode::AddLeafMeshesToBuffer, &CTreeModel::UseQuadsForFrondsAndLeaves, 1},
    {GEOMETRY_LEAF_MESHES_2, &CNode::AddLeafMeshesToBuffer, &CTreeModel::UseQuadsForFrondsAndLeaves, 2},
    {GEOMETRY_PROXIES, &CNode::AddProxiesToBuffer, nullptr},
};
} // namespace

std::span<const SDrawGroup> GetDrawGroups()
{
    return c_aDrawGroups;
}

void SDrawGroup::AddGeometry(CNode& node, int nLod, SNodeOverlayBuffers& buffers) const
{
    (node.*m_pfnAdd)({.m_nLod = nLod, .m_nWindGroup = m_nWindGroup, .m_pBuffers = &buffers});
}

bool SDrawGroup::UsesQuads(const CTreeModel& model) const
{
    // Proxies have no method to ask, so the pointer is tested before the call.
    return m_pfnUsesQuads && (model.*m_pfnUsesQuads)();
}
