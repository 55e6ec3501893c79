// Keeps one force group per force of the model, and one entry per group in every node.
#include "model/graph/Generator.h"

#include "framework/app/RylSysApp.h"
#include "framework/properties/SplineProperty.h"
#include "model/TreeModel.h"
#include "model/forces/ForceObject.h"
#include "model/graph/Node.h"

#include <algorithm>

// Groups match forces by position: deleting a force costs only its own group, while moving one costs all later groups.
void CGenerator::SyncForceGroups(const std::vector<CForceObject*>& vForces)
{
    RefreshIfDirty();

    const size_t uiOldCount = m_vForceGroups.size();
    // The index stands still after an erase, since the next group has moved into its place. With
    // groups A, B, C and forces A, C, B is erased at 1 and C then matches at 1. With forces C, A,
    // B, the groups A and B both go before C matches, and are made anew below.
    for (size_t i = 0; i < m_vForceGroups.size();)
    {
        // The bound comes first: groups beyond the last force have nothing to match and are
        // removed.
        if (i < vForces.size() && m_vForceGroups[i].StandsFor(*vForces[i]))
        {
            ++i;
            continue;
        }
        m_vForceGroups[i].RemoveProperty();
        m_vForceGroups.erase(m_vForceGroups.begin() + static_cast<ptrdiff_t>(i));
    }
    // This stands before the early return, because a rename alone leaves both counts as they were.
    UpdateForceNames();
    // Both counts are needed. Replacing the last of three forces leaves two groups against an old
    // count of three, although the model still has three forces.
    if (m_vForceGroups.size() == uiOldCount && vForces.size() == uiOldCount)
        return;

    // The nodes settle their existing entries first, because AddForceEntriesToNode can only append
    // after those that remain.
    for (CNode* pNode : m_aNodes)
        pNode->SyncForceEntries(vForces);
    // The groups that were kept match the first forces one by one, so the group count is also the
    // index of the next force without a group.
    while (m_vForceGroups.size() < vForces.size())
        m_vForceGroups.emplace_back(*this, *vForces[m_vForceGroups.size()]);
    for (CNode* pNode : m_aNodes)
        AddForceEntriesToNode(pNode);

    // All groups draw from one stream, so a group that comes or goes changes the strengths of those after it.
    m_sShared.m_pForcesSeed->MarkChanged();
    // ReactToSeeds answers the marked seed by applying forces to the shown nodes again.
    Refresh();
}

void CGenerator::UpdateForceNames()
{
    for (int i = 0; i < std::ssize(m_vForceGroups); ++i)
    {
        if (!m_vForceGroups[i].UpdateName())
            continue;
        for (CNode* pNode : m_aNodes)
            pNode->RenameForceProperty(i, m_vForceGroups[i].GetForceObject()->GetName());
    }
}

void CGenerator::AddForceEntriesToNode(CNode* pNode) const
{
    // Starts at the node's own entry count: a fresh node from CreateNode gets an entry for every
    // group, and a complete one gets none.
    for (size_t i = pNode->GetForceProperties().size(); i < m_vForceGroups.size(); ++i)
    {
        const CForceGroup& group = m_vForceGroups[i];
        pNode->AddForceEntry(group.GetForceObject(), group.IsEnabled() && m_sShared.m_pAllowForces->GetBool());
    }
}

// Returns the number of all groups, not of those affected, on both ways out.
size_t CGenerator::OnForcesChanged(const std::unordered_set<const CForceObject*>& setForces)
{
    std::vector<int> vGroups;
    for (size_t i = 0; i < m_vForceGroups.size(); ++i)
    {
        if (setForces.contains(m_vForceGroups[i].GetForceObject()))
            vGroups.push_back(static_cast<int>(i));
    }
    if (vGroups.empty())
        return m_vForceGroups.size();

    RefreshIfDirty();
    for (CNode* pNode : m_aNodes)
    {
        for (const int nGroup : vGroups)
            pNode->OnForceChanged(nGroup);
    }
    // The cages are invalidated only if the change left some node in need of a compute.
    if (std::ranges::any_of(m_aNodes, &CNode::NeedsCompute))
        m_pTreeModel->InvalidateCages(this);
    return m_vForceGroups.size();
}

// Compares by pointer, so another property with equal values does not count.
bool CGenerator::IsForceCurve(const RylProperty* pProperty) const
{
    return std::ranges::find(m_vForceGroups, pProperty, &CForceGroup::GetProperty) != m_vForceGroups.end();
}

bool CGenerator::HasSelectedEnabledForce() const
{
    return std::ranges::any_of(m_vForceGroups, [](const CForceGroup& group) {
        return group.IsEnabled() && group.GetForceObject()->IsSelected();
    });
}

// Only sets flags and never clears one, so the calls for several generators add up.
void CGenerator::FlagEnabledForceObjects() const
{
    for (const CForceGroup& group : m_vForceGroups)
    {
        if (group.IsEnabled())
            group.GetForceObject()->m_bActsOnSelection = true;
    }
}

void CGenerator::SelectForceByName(const std::string& strName) const
{
    for (const CForceGroup& group : m_vForceGroups)
    {
        if (group.GetForceObject()->GetName() == strName)
        {
            // The old selection is dropped only once a match is found, so an unknown name changes
            // nothing. Of several forces with the same name, the first is taken.
            SysApp().SelectAll(false);
            group.GetForceObject()->SetSelected(true);
            SysApp().OnSelectionChanged();
            return;
        }
    }
}
