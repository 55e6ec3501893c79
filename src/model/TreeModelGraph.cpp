// The graph of generators and links. It never holds a cycle, which every walk below relies on.

#include "framework/SearchSteps.h"
#include "framework/app/RylSysApp.h"
#include "model/TreeModel.h"
#include "model/graph/Generator.h"
#include "model/graph/Link.h"
#include "model/nodes/root/StartNode.h"

#include <unordered_map>
#include <unordered_set>

namespace
{
using NeighbourQuery = void (CTreeModel::*)(const CGenerator*, std::vector<CGenerator*>&) const;

// Appends the direct neighbours, then what lies beyond each of them in turn.
void AppendReachable(const CTreeModel& cModel, NeighbourQuery pfnNeighbours, const CGenerator* pGenerator,
                     std::vector<CGenerator*>& vFound)
{
    const size_t uiFirst = vFound.size();
    (cModel.*pfnNeighbours)(pGenerator, vFound);
    const size_t uiEnd = vFound.size();
    for (size_t i = uiFirst; i < uiEnd; ++i)
        AppendReachable(cModel, pfnNeighbours, vFound[i], vFound);
}

// The generators at or beyond the given ones, each once.
std::unordered_set<const CGenerator*> GetClosure(const CTreeModel& cModel, NeighbourQuery pfnNeighbours,
                                                 std::vector<CGenerator*> vOpen)
{
    std::unordered_set<const CGenerator*> setFound;
    while (!vOpen.empty())
    {
        const CGenerator* pGenerator = vOpen.back();
        vOpen.pop_back();
        if (setFound.insert(pGenerator).second)
            (cModel.*pfnNeighbours)(pGenerator, vOpen);
    }
    return setFound;
}

bool IsCageGenerator(const CGenerator* pGenerator)
{
    return pGenerator->GetTemplateNode()->IsCageNode();
}
} // namespace

CGenerator* CTreeModel::GetTreeGenerator() const
{
    const auto it = std::ranges::find_if(m_vGenerators, &CGenerator::IsRootGenerator);
    return it == m_vGenerators.end() ? nullptr : *it;
}

CGenerator* CTreeModel::AddGenerator(std::unique_ptr<CGenerator> pGenerator)
{
    pGenerator->m_bOnlyLeafDescendants = true;
    return m_vGenerators.Add(std::move(pGenerator));
}

void CTreeModel::RemoveGenerator(CGenerator* pGenerator)
{
    std::vector<CLink*> vLinks;
    GetLinksTo(pGenerator, vLinks);
    GetLinksFrom(pGenerator, vLinks);
    for (CLink* pLink : vLinks)
        RemoveLink(pLink);

    if (m_pHandDrawnEditTarget == pGenerator)
        SetHandDrawnEditNode(nullptr);
    m_vGenerators.Delete(pGenerator);
    MarkBatchesForRebuild();
}

CLink* CTreeModel::AddLink(std::unique_ptr<CLink> pLink)
{
    const CGenerator* pTarget = pLink->GetTarget();
    if (WouldCloseCycle(pLink->GetSource(), pTarget) || (pTarget && pTarget->IsRootGenerator()))
        return nullptr;

    CLink* pAdded = m_vLinks.Add(std::move(pLink));
    pAdded->m_bInModel = true;
    // Appended last, so last at both of its ends.
    if (pAdded->GetSource())
        m_mapLinkEnds[pAdded->GetSource()].m_vOutgoing.push_back(pAdded);
    if (pAdded->GetTarget())
        m_mapLinkEnds[pAdded->GetTarget()].m_vIncoming.push_back(pAdded);
    if (m_nLinkBatches == 0)
        DeriveFromLinks();
    return pAdded;
}

void CTreeModel::RemoveLink(CLink* pLink)
{
    // The source may have failed to place the target's nodes, and a second source must grow its share of them again.
    if (CGenerator* pTarget = pLink->GetTarget())
        pTarget->DirtyParentNodes();
    IndexLinks(pLink); // the link is gone before its target lets go of its nodes
    m_vLinks.Delete(pLink);
    OnLinksChanged();
    MarkBatchesForRebuild();
    Invalidate();
}

bool CTreeModel::WouldCloseCycle(const CGenerator* pSource, const CGenerator* pTarget) const
{
    if (!pSource || !pTarget)
        return false;

    std::vector<CGenerator*> vChildren;
    GetChildGenerators(pTarget, vChildren);
    return pSource == pTarget ||
           GetClosure(*this, &CTreeModel::GetChildGenerators, std::move(vChildren)).contains(pSource);
}

void CTreeModel::IndexLinks(const CLink* pLeftOut)
{
    m_mapLinkEnds.clear();
    CountSearchSteps(m_vLinks.size());
    for (CLink* pLink : m_vLinks)
    {
        if (pLink == pLeftOut)
            continue;
        if (pLink->GetSource())
            m_mapLinkEnds[pLink->GetSource()].m_vOutgoing.push_back(pLink);
        if (pLink->GetTarget())
            m_mapLinkEnds[pLink->GetTarget()].m_vIncoming.push_back(pLink);
    }
}

const CTreeModel::SLinkEnds& CTreeModel::GetLinkEnds(const CGenerator* pGenerator) const
{
    static const SLinkEnds c_sNone;
    const auto it = m_mapLinkEnds.find(pGenerator);
    return it == m_mapLinkEnds.end() ? c_sNone : it->second;
}

void CTreeModel::OnLinksChanged()
{
    IndexLinks();
    DeriveFromLinks();
}

void CTreeModel::DeriveFromLinks()
{
    CountSearchSteps(m_vGenerators.size() + m_vLinks.size());
    int32_t nLastOrderValue = 0;
    for (CGenerator* pGenerator : m_vGenerators)
    {
        pGenerator->m_bHasDescendants = false;
        pGenerator->m_bOnlyLeafDescendants = true;
        nLastOrderValue = std::max(nLastOrderValue, pGenerator->m_nOrderValue);
    }

    std::vector<CGenerator*> vAboveWood;
    for (const CLink* pLink : m_vLinks)
    {
        CGenerator* pSource = pLink->GetSource();
        CGenerator* pTarget = pLink->GetTarget();
        if (!pSource || !pTarget)
            continue;

        pSource->m_bHasDescendants = true;
        if (!pTarget->GetTemplateNode()->IsLeafNode())
            vAboveWood.push_back(pSource);

        // A generator that has never been given a place in the order comes after all the others.
        if (pTarget->m_nOrderValue == 0 && nLastOrderValue < INT32_MAX)
            pTarget->m_nOrderValue = ++nLastOrderValue;
    }

    // What lies above one of these has more than leaves below it too; a generator already marked has its ancestors
    // marked as well.
    while (!vAboveWood.empty())
    {
        CGenerator* pGenerator = vAboveWood.back();
        vAboveWood.pop_back();
        if (std::exchange(pGenerator->m_bOnlyLeafDescendants, false))
            GetParentGenerators(pGenerator, vAboveWood);
    }
}

void CTreeModel::GetParentGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& vParents) const
{
    for (const CLink* pLink : GetLinkEnds(pGenerator).m_vIncoming)
    {
        if (pLink->GetSource())
            vParents.push_back(pLink->GetSource());
    }
}

void CTreeModel::GetChildGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& vChildren) const
{
    for (const CLink* pLink : GetLinkEnds(pGenerator).m_vOutgoing)
    {
        if (pLink->GetTarget())
            vChildren.push_back(pLink->GetTarget());
    }
}

void CTreeModel::GetAncestorGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& vAncestors) const
{
    AppendReachable(*this, &CTreeModel::GetParentGenerators, pGenerator, vAncestors);
}

void CTreeModel::GetDescendantGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& vDescendants) const
{
    AppendReachable(*this, &CTreeModel::GetChildGenerators, pGenerator, vDescendants);
}

void CTreeModel::GetLinksTo(const CGenerator* pGenerator, std::vector<CLink*>& vLinks) const
{
    std::ranges::copy(GetLinkEnds(pGenerator).m_vIncoming, std::back_inserter(vLinks));
}

void CTreeModel::GetLinksFrom(const CGenerator* pGenerator, std::vector<CLink*>& vLinks) const
{
    std::ranges::copy(GetLinkEnds(pGenerator).m_vOutgoing, std::back_inserter(vLinks));
}

bool CTreeModel::HasIncomingLink(const CGenerator* pGenerator) const
{
    return !GetLinkEnds(pGenerator).m_vIncoming.empty();
}

int32_t CTreeModel::CountEditedNodes(std::vector<CGenerator*> vGenerators, bool bWithDescendants) const
{
    if (!SysApp().GetWarnAboutNodeEditLosses())
        return 0;

    int32_t nCount = 0;
    for (bool bFirstLevel = true; !vGenerators.empty(); bFirstLevel = false)
    {
        std::vector<CGenerator*> vNextLevel;
        for (const CGenerator* pGenerator : vGenerators)
        {
            // The callers list the selected generators, so one that is met further down has been counted.
            if (bFirstLevel || !pGenerator->IsSelected())
                nCount += pGenerator->CountEditedNodes();
            if (bWithDescendants)
                GetChildGenerators(pGenerator, vNextLevel);
        }
        vGenerators = std::move(vNextLevel);
    }
    return nCount;
}

void CTreeModel::InvalidateCages(const CGenerator* pGenerator)
{
    std::vector<CGenerator*> vCandidates;
    if (!pGenerator)
        vCandidates = m_vGenerators;
    else if (pGenerator->GetTemplateNode()->IsSubDivNode() || IsCageGenerator(pGenerator))
        GetAncestorGenerators(pGenerator, vCandidates);

    for (CGenerator* pCandidate : vCandidates)
    {
        if (IsCageGenerator(pCandidate))
            pCandidate->DirtyNodes();
    }
}

void CTreeModel::OnNodeDeleted(CNode* pNode)
{
    RemoveControlPointsOfNode(pNode, /*bForce=*/true);
    std::erase(m_vControlPointNodes, pNode);
    std::erase_if(m_vControlPointReselect, [&](const auto& entry) { return entry.first == pNode; });

    for (CNode** ppNode : {&m_pHandDrawParent, &m_pHandDrawnNode, &m_sDegradation.m_pComputeDrawingNode})
    {
        if (*ppNode == pNode)
            *ppNode = nullptr;
    }
    if (m_pHandDrawnEditTarget == pNode)
        SetHandDrawnEditNode(nullptr);
    if (m_pRootNode == pNode)
        m_pRootNode = nullptr;

    m_vLightmapUvs.clear();
    m_vLightmapUvOwners.clear();
    MarkBatchesForRebuild();
}
