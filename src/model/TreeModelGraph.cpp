// The graph of generators and links. It never holds a cycle, which every walk below relies on.

#include "framework/SearchSteps.h"
#include "framework/app/Messages.h"
#include "framework/app/RylSysApp.h"
#include "framework/files/Paths.h"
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
    // The list may already hold entries from the caller, which must not be expanded again.
    const size_t uiFirst = vFound.size();
    (cModel.*pfnNeighbours)(pGenerator, vFound);
    // Fixed before the recursion, which appends to the same list. Indices are used because growth
    // may move the elements. A generator reached by two ways is listed twice: with A to B and C,
    // and both to D, the walk from A gives B, C, D, D.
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
        CountSearchSteps();
        const CGenerator* pGenerator = vOpen.back();
        vOpen.pop_back();
        // A generator is expanded only the first time it is met, so shared descendants cost
        // nothing extra and the walk ends even on a cycle.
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

// The first root generator in the list, or null when there is none.
CGenerator* CTreeModel::GetTreeGenerator() const
{
    const auto it = std::ranges::find_if(m_vGenerators, &CGenerator::IsRootGenerator);
    return it == m_vGenerators.end() ? nullptr : *it;
}

CGenerator* CTreeModel::AddGenerator(std::unique_ptr<CGenerator> pGenerator)
{
    // The state of a generator without links, the same that DeriveFromLinks starts from.
    pGenerator->m_bOnlyLeafDescendants = true;
    return m_vGenerators.Add(std::move(pGenerator));
}

void CTreeModel::RemoveGenerator(CGenerator* pGenerator)
{
    // Copied out first, because every RemoveLink rebuilds the index that these links are read
    // from.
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

// Returns null for a refused link, which is then destroyed with its pointer. Links into a root
// generator are refused, as are those that would close a cycle.
CLink* CTreeModel::AddLink(std::unique_ptr<CLink> pLink)
{
    const CGenerator* pSource = pLink->GetSource();
    const CGenerator* pTarget = pLink->GetTarget();
    // While checks are deferred, only a link from a generator to itself is caught here. Longer
    // cycles are left for DropLinksThatCloseCycles, which finds them all in one pass.
    const bool bClosesCycle = DefersCycleChecks() ? pTarget && pSource == pTarget : WouldCloseCycle(pSource, pTarget);
    if (bClosesCycle || (pTarget && pTarget->IsRootGenerator()))
        return nullptr;

    CLink* pAdded = m_vLinks.Add(std::move(pLink));
    pAdded->m_bInModel = true;
    // Appended last, so last at both of its ends.
    if (pSource)
        m_mapLinkEnds[pSource].m_vOutgoing.push_back(pAdded);
    if (pTarget)
        m_mapLinkEnds[pTarget].m_vIncoming.push_back(pAdded);
    if (pSource && pTarget)
        m_setLinkedPairs.emplace(pSource, pTarget);
    // DeriveFromLinks walks all generators and links, so it is skipped while a batch of links is
    // being added.
    if (m_nLinkBatches == 0)
        DeriveFromLinks();
    return pAdded;
}

// The target's parents are marked while the link is still in the index, as they are found through
// it.
void CTreeModel::RemoveLink(CLink* pLink)
{
    // The source may have failed to place the target's nodes, and a second source must grow its share of them again.
    if (CGenerator* pTarget = pLink->GetTarget())
        pTarget->DirtyParentNodes();
    IndexLinks(pLink); // the link is gone before its target lets go of its nodes
    m_vLinks.Delete(pLink);
    // Builds the index once more from the shortened list, then renews the flags that depend on the
    // links.
    OnLinksChanged();
    MarkBatchesForRebuild();
    Invalidate();
}

// Walks down from the target and looks for the source. With A to B to C present, a link from C to
// A is refused, since C is found below A. A missing end never closes a cycle.
bool CTreeModel::WouldCloseCycle(const CGenerator* pSource, const CGenerator* pTarget) const
{
    if (!pSource || !pTarget)
        return false;

    std::vector<CGenerator*> vChildren;
    GetChildGenerators(pTarget, vChildren);
    return pSource == pTarget ||
           GetClosure(*this, &CTreeModel::GetChildGenerators, std::move(vChildren)).contains(pSource);
}

// Tells of a direct link only, not of a path through other generators.
bool CTreeModel::AreLinked(const CGenerator* pSource, const CGenerator* pTarget) const
{
    CountSearchSteps();
    return m_setLinkedPairs.contains({pSource, pTarget});
}

// Rebuilt from nothing in the order of the link list, which gives both ends the same order that
// AddLink produces by appending. A link with one missing end is indexed at the end it has, but not
// as a pair. pLeftOut hides a link that is still in the list.
void CTreeModel::IndexLinks(const CLink* pLeftOut)
{
    m_mapLinkEnds.clear();
    m_setLinkedPairs.clear();
    CountSearchSteps(m_vLinks.size());
    for (CLink* pLink : m_vLinks)
    {
        if (pLink == pLeftOut)
            continue;
        if (pLink->GetSource())
            m_mapLinkEnds[pLink->GetSource()].m_vOutgoing.push_back(pLink);
        if (pLink->GetTarget())
            m_mapLinkEnds[pLink->GetTarget()].m_vIncoming.push_back(pLink);
        if (pLink->GetSource() && pLink->GetTarget())
            m_setLinkedPairs.emplace(pLink->GetSource(), pLink->GetTarget());
    }
}

// Finds the cycles in a time that grows with generators plus links, instead of one search for each
// link. It first splits the graph into strongly connected parts, as a cycle lies within one part,
// and then walks each part once to pick the links to drop. Nothing is changed when there is no
// cycle.
void CTreeModel::DropLinksThatCloseCycles()
{
    constexpr uint32_t c_uiNone = UINT32_MAX;
    const std::vector<CLink*>& vLinks = m_vLinks.Get();
    CountSearchSteps(m_vGenerators.size() + vLinks.size());

    // The graph as numbers: generators by their place in the list, and the links that leave each, in link order.
    std::unordered_map<const CGenerator*, uint32_t> mapPlaces;
    for (uint32_t i = 0; i < m_vGenerators.size(); ++i)
        mapPlaces.emplace(m_vGenerators[i], i);
    const auto PlaceOf = [&](const CGenerator* pGenerator) {
        const auto it = mapPlaces.find(pGenerator);
        return it == mapPlaces.end() ? c_uiNone : it->second;
    };
    const uint32_t uiGenerators = uint32_t(m_vGenerators.size());
    std::vector<uint32_t> vSources(vLinks.size(), c_uiNone), vTargets(vLinks.size(), c_uiNone);
    // The links that leave generator i take the places from vFirstOut[i] up to, but not including,
    // vFirstOut[i + 1] in vOut. The extra last entry makes this hold for the last generator too.
    std::vector<uint32_t> vFirstOut(uiGenerators + 1, 0);
    for (size_t i = 0; i < vLinks.size(); ++i)
    {
        vSources[i] = PlaceOf(vLinks[i]->GetSource());
        vTargets[i] = PlaceOf(vLinks[i]->GetTarget());
        // Counted one place further on, so that the running sum below yields the starts. Counts of
        // 2, 0 and 1 become 0, 2, 2, 3. A link with an unknown or missing end can be on no cycle
        // and is left out.
        if (vSources[i] != c_uiNone && vTargets[i] != c_uiNone)
            ++vFirstOut[vSources[i] + 1];
        else
            vSources[i] = vTargets[i] = c_uiNone;
    }
    for (uint32_t i = 0; i < uiGenerators; ++i)
        vFirstOut[i + 1] += vFirstOut[i];
    std::vector<uint32_t> vOut(vFirstOut.back());
    {
        // The next free place for each generator. It is a copy, because filling moves these on
        // while vFirstOut must keep the starts.
        std::vector<uint32_t> vFill(vFirstOut.begin(), vFirstOut.end() - 1);
        for (uint32_t i = 0; i < vLinks.size(); ++i)
        {
            if (vSources[i] != c_uiNone)
                vOut[vFill[vSources[i]]++] = i;
        }
    }

    // The strongly connected parts, by Tarjan's method, walked without recursion: a chain may be long.
    struct SVisit
    {
        uint32_t m_uiGenerator;
        // A position in vOut, not a count from the generator's first link.
        uint32_t m_uiNextOut;
    };
    // No order means not yet visited, and no part means still open. vLow holds the earliest order
    // known to be reachable from a generator within its open part.
    std::vector<uint32_t> vOrder(uiGenerators, c_uiNone), vLow(uiGenerators), vPart(uiGenerators, c_uiNone);
    std::vector<uint32_t> vOpen;
    std::vector<SVisit> vWalk;
    uint32_t uiNextOrder = 0;
    uint32_t uiParts = 0;
    const auto Enter = [&](uint32_t uiGenerator) {
        vOrder[uiGenerator] = vLow[uiGenerator] = uiNextOrder++;
        vOpen.push_back(uiGenerator);
        vWalk.push_back({uiGenerator, vFirstOut[uiGenerator]});
    };
    for (uint32_t uiStart = 0; uiStart < uiGenerators; ++uiStart)
    {
        if (vOrder[uiStart] != c_uiNone)
            continue;
        Enter(uiStart);
        while (!vWalk.empty())
        {
            // Copied, because Enter can grow vWalk and move its entries.
            const uint32_t uiGenerator = vWalk.back().m_uiGenerator;
            if (vWalk.back().m_uiNextOut < vFirstOut[uiGenerator + 1])
            {
                CountSearchSteps();
                const uint32_t uiTarget = vTargets[vOut[vWalk.back().m_uiNextOut++]];
                if (vOrder[uiTarget] == c_uiNone)
                    Enter(uiTarget);
                else if (vPart[uiTarget] == c_uiNone) // still open
                    vLow[uiGenerator] = std::min(vLow[uiGenerator], vOrder[uiTarget]);
                continue;
            }
            vWalk.pop_back();
            // What recursion would do on return: the caller takes over the earliest order that the
            // finished generator could reach.
            if (!vWalk.empty())
                vLow[vWalk.back().m_uiGenerator] = std::min(vLow[vWalk.back().m_uiGenerator], vLow[uiGenerator]);
            // It reaches something opened earlier, so it belongs to that part and stays open until
            // the part's first member is done.
            if (vLow[uiGenerator] != vOrder[uiGenerator])
                continue;
            // The first member of a part lies deepest in vOpen, so everything above it, and
            // itself, makes up the part.
            for (uint32_t uiMember = c_uiNone; uiMember != uiGenerator;)
            {
                uiMember = vOpen.back();
                vOpen.pop_back();
                vPart[uiMember] = uiParts;
            }
            ++uiParts;
        }
    }

    // The last link inside each part. A part without one is a generator on no cycle.
    std::vector<uint32_t> vLastInside(uiParts, c_uiNone);
    for (uint32_t i = 0; i < vLinks.size(); ++i)
    {
        if (vSources[i] != c_uiNone && vPart[vSources[i]] == vPart[vTargets[i]])
            vLastInside[vPart[vSources[i]]] = i;
    }

    // From the target of that link through the part, the links that lead back onto the walk close a cycle.
    enum EMark : uint8_t
    {
        Unseen,
        OnWalk,
        Done
    };
    std::vector<uint8_t> vMarks(uiGenerators, Unseen);
    std::vector<bool> vDropped(vLinks.size(), false);
    size_t uiDropped = 0;
    for (const uint32_t uiLast : vLastInside)
    {
        // Starting at the target of the last link guarantees that this link is dropped: its source
        // is reached while the target is still on the walk. For A to B, B to C and C to A, in that
        // order, the walk starts at A and drops C to A.
        if (uiLast == c_uiNone)
            continue;
        const uint32_t uiPart = vPart[vTargets[uiLast]];
        const auto Visit = [&](uint32_t uiGenerator) {
            vMarks[uiGenerator] = OnWalk;
            vWalk.push_back({uiGenerator, vFirstOut[uiGenerator]});
        };
        Visit(vTargets[uiLast]);
        while (!vWalk.empty())
        {
            const uint32_t uiGenerator = vWalk.back().m_uiGenerator;
            if (vWalk.back().m_uiNextOut == vFirstOut[uiGenerator + 1])
            {
                vMarks[uiGenerator] = Done;
                vWalk.pop_back();
                continue;
            }
            CountSearchSteps();
            const uint32_t uiLink = vOut[vWalk.back().m_uiNextOut++];
            const uint32_t uiTarget = vTargets[uiLink];
            // A link that leaves the part cannot be on a cycle.
            if (vPart[uiTarget] != uiPart)
                continue;
            // A target that is Done needs nothing: all that it leads to within the part has been
            // walked, so the link closes no cycle and is kept.
            if (vMarks[uiTarget] == Unseen)
                Visit(uiTarget);
            else if (vMarks[uiTarget] == OnWalk)
            {
                vDropped[uiLink] = true;
                ++uiDropped;
            }
        }
    }
    if (uiDropped == 0)
        return;

    const auto itFirst = std::ranges::find(vDropped, true);
    // Both ends exist, as links without one were kept out of vOut and could not be marked. The
    // message names the first dropped link and counts the rest: for three it ends in ", as were 2
    // other links that would".
    const CLink* pFirst = vLinks[size_t(itFirst - vDropped.begin())];
    const std::string strOthers =
        uiDropped == 1 ? std::string()
                       : FormatString(", as %s %d other %s", uiDropped == 2 ? "was" : "were", uiDropped - 1,
                                      uiDropped == 2 ? "link that would" : "links that would");
    Printf("<warning>The link from '%s' to '%s' would make a generator grow on itself and was dropped%s.\n",
           ShowInMessage(pFirst->GetSource()->GetName()), ShowInMessage(pFirst->GetTarget()->GetName()), strOthers);

    std::unordered_set<const CLink*> setDropped;
    // A set, so that a target which loses several links is marked once. This happens before the
    // deletion, while the links still lead to its parents.
    std::unordered_set<CGenerator*> setTargets;
    for (size_t i = 0; i < vLinks.size(); ++i)
    {
        if (vDropped[i])
        {
            setDropped.insert(vLinks[i]);
            setTargets.insert(vLinks[i]->GetTarget());
        }
    }
    // As when one link goes: a second source must grow its share of the target's nodes again.
    for (CGenerator* pTarget : setTargets)
        pTarget->DirtyParentNodes();
    m_vLinks.DeleteIf([&](const CLink* pLink) { return setDropped.contains(pLink); });
    IndexLinks();
    MarkBatchesForRebuild();
    Invalidate();
}

// A generator without links gets a shared empty entry, so callers need no test for null. The
// reference points into the index and must not be kept across a rebuild of it.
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
        // The highest place given so far. With 0, 3 and 1 it is 3, and the unplaced generator gets
        // 4 if a link leads to it. At the largest value no more places are given, which avoids an
        // overflow.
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
        // Only the source is noted, and the walk below carries it upwards. For trunk to branch to
        // leaf the trunk is marked through the branch, while the branch itself keeps its flag.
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

// Appends without clearing, which lets the searches collect the parents of several generators in
// one list. A parent with two links to the generator appears twice.
void CTreeModel::GetParentGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& vParents) const
{
    CountSearchSteps(GetLinkEnds(pGenerator).m_vIncoming.size());
    for (const CLink* pLink : GetLinkEnds(pGenerator).m_vIncoming)
    {
        if (pLink->GetSource())
            vParents.push_back(pLink->GetSource());
    }
}

void CTreeModel::GetChildGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& vChildren) const
{
    CountSearchSteps(GetLinkEnds(pGenerator).m_vOutgoing.size());
    for (const CLink* pLink : GetLinkEnds(pGenerator).m_vOutgoing)
    {
        if (pLink->GetTarget())
            vChildren.push_back(pLink->GetTarget());
    }
}

// Includes neither the generator itself nor any filtering of repeats: an ancestor reached by two
// ways is listed twice.
void CTreeModel::GetAncestorGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& vAncestors) const
{
    AppendReachable(*this, &CTreeModel::GetParentGenerators, pGenerator, vAncestors);
}

void CTreeModel::GetDescendantGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& vDescendants) const
{
    AppendReachable(*this, &CTreeModel::GetChildGenerators, pGenerator, vDescendants);
}

// Appends copies of the pointers, as GetLinksFrom does, so RemoveGenerator can gather both into
// one list.
void CTreeModel::GetLinksTo(const CGenerator* pGenerator, std::vector<CLink*>& vLinks) const
{
    std::ranges::copy(GetLinkEnds(pGenerator).m_vIncoming, std::back_inserter(vLinks));
}

void CTreeModel::GetLinksFrom(const CGenerator* pGenerator, std::vector<CLink*>& vLinks) const
{
    std::ranges::copy(GetLinkEnds(pGenerator).m_vOutgoing, std::back_inserter(vLinks));
}

// Counts a link whose source is missing as well, unlike GetParentGenerators.
bool CTreeModel::HasIncomingLink(const CGenerator* pGenerator) const
{
    return !GetLinkEnds(pGenerator).m_vIncoming.empty();
}

// Walks down level by level from the given generators. Zero is also returned when the warning is
// switched off, so it does not prove that there are no edits.
int32_t CTreeModel::CountEditedNodes(std::vector<CGenerator*> vGenerators, bool bWithDescendants) const
{
    if (!SysApp().GetWarnAboutNodeEditLosses())
        return 0;

    // A generator may be listed together with what grows on it, or grow on two parents: its nodes count once.
    std::unordered_set<const CGenerator*> setCounted;
    int32_t nCount = 0;
    while (!vGenerators.empty())
    {
        std::vector<CGenerator*> vNextLevel;
        for (const CGenerator* pGenerator : vGenerators)
        {
            if (!setCounted.insert(pGenerator).second)
                continue;
            nCount += pGenerator->CountEditedNodes();
            // Without descendants the next level stays empty and the loop ends after one round.
            if (bWithDescendants)
                GetChildGenerators(pGenerator, vNextLevel);
        }
        vGenerators = std::move(vNextLevel);
    }
    return nCount;
}

// With null every cage is marked. With a subdivision or cage generator the cages above it are
// marked, but not the generator itself. For other kinds the list stays empty and nothing happens.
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

// Clears the model's references to a node that goes away, so that later frames do not follow a
// dead pointer. The control points go first, by way of the node they belong to.
void CTreeModel::OnNodeDeleted(CNode* pNode)
{
    RemoveControlPointsOfNode(pNode, /*bForce=*/true);
    std::erase(m_vControlPointNodes, pNode);
    std::erase_if(m_vControlPointReselect, [&](const auto& entry) { return entry.first == pNode; });

    // Addresses of the members, so that one loop can both compare and reset them.
    for (CNode** ppNode : {&m_pHandDrawParent, &m_pHandDrawnNode, &m_sDegradation.m_pComputeDrawingNode})
    {
        if (*ppNode == pNode)
            *ppNode = nullptr;
    }
    // Goes through the setter and not a plain reset, as RemoveGenerator does for a generator that
    // is the target.
    if (m_pHandDrawnEditTarget == pNode)
        SetHandDrawnEditNode(nullptr);
    if (m_pRootNode == pNode)
        m_pRootNode = nullptr;

    m_vLightmapUvs.clear();
    m_vLightmapUvOwners.clear();
    MarkBatchesForRebuild();
}
