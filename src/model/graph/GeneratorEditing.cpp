// The small operations through which the model and the editors select, reset and ask about a generator's nodes.
#include "model/graph/Generator.h"

#include "framework/properties/RylProperty.h"
#include "model/graph/Node.h"
#include "model/graph/algorithms/GenAlgClassic.h"

#include <algorithm>
#include <unordered_map>

bool CGenerator::HasNoVisibleChildGenerators() const
{
    return std::ranges::all_of(GetChildGenerators(), &CGenerator::IsHidden);
}

void CGenerator::SelectNodesWithEdits()
{
    RefreshIfDirty();
    for (CNode* pNode : m_aNodes)
        pNode->SetSelected(pNode->IsEdited());
}

int CGenerator::CountEditedNodes() const
{
    return static_cast<int>(
        std::ranges::count_if(m_aNodes, [](const CNode* pNode) { return pNode->IsEdited() && !pNode->IsDeleted(); }));
}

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
        RefreshIfDirty();
        std::vector<CNode*> vNodes;
        ApplySelectionToNodes(vNodes);
        for (CNode* pNode : vNodes)
            pNode->SetSelected(true);
    }
    SetSelected(false);
}

void CGenerator::CollectSelectedNodes()
{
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
    if (m_aNodes.empty())
        return;
    for (const uint32_t uiIndex : m_vSelectedNodeIndices)
        vNodes.push_back(m_aNodes[uiIndex % m_aNodes.size()]);
}

void CGenerator::RevealHiddenNodes()
{
    RefreshIfDirty();
    for (CNode* pNode : m_aNodes)
    {
        if (pNode->IsHidden())
        {
            pNode->SetHidden(false);
            pNode->SetSelected(true);
        }
    }
    RebuildVisibleNodeList();
}

std::vector<STakenAwayPlace> CGenerator::ListTakenAwayPlaces() const
{
    std::vector<STakenAwayPlace> vPlaces;
    for (const CNode* pNode : m_aNodes)
    {
        const CNode* pParent = pNode->GetParentNode();
        if (pParent && (pNode->IsHiddenByUser() || pNode->IsDeleted()))
            vPlaces.push_back({.m_parent = pParent->GetGuid(),
                               .m_uiSeedId = pNode->GetSeedId(),
                               .m_bHidden = pNode->IsHiddenByUser(),
                               .m_bDeleted = pNode->IsDeleted()});
    }
    return vPlaces;
}

void CGenerator::TakeAwayAt(const std::vector<STakenAwayPlace>& vPlaces)
{
    if (vPlaces.empty())
        return;
    RefreshIfDirty();
    std::unordered_multimap<SObjectGuid, const STakenAwayPlace*> mapByParent;
    for (const STakenAwayPlace& place : vPlaces)
        mapByParent.emplace(place.m_parent, &place);
    for (CNode* pNode : m_aNodes)
    {
        const CNode* pParent = pNode->GetParentNode();
        if (!pParent)
            continue;
        const auto [itFirst, itEnd] = mapByParent.equal_range(pParent->GetGuid());
        for (auto it = itFirst; it != itEnd; ++it)
        {
            if (it->second->m_uiSeedId != pNode->GetSeedId())
                continue;
            if (it->second->m_bHidden && !pNode->GetHiddenFlag())
                pNode->SetHidden(true);
            if (it->second->m_bDeleted && !pNode->IsDeleted())
                pNode->MarkDeleted();
        }
    }
    RebuildVisibleNodeList();
}

void CGenerator::ClearNodeEdits()
{
    if (m_nLevel != 0)
        ClearAllNodeEdits();
}

void CGenerator::ClearAllNodeEdits()
{
    RefreshIfDirty();
    DirtyParentNodes();
    for (CNode* pNode : m_aNodes)
    {
        pNode->ClearNodeEdits();
        pNode->ClearHandDrawn();
    }
}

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

void CGenerator::SaveHidden()
{
    m_bSavedHidden = GetHiddenFlag();
}

void CGenerator::RestoreHidden()
{
    SetHidden(m_bSavedHidden);
}

void CGenerator::GetNodesExtents(RylBoundingBox& box) const
{
    for (const CNode* pNode : m_aNodes)
    {
        if (pNode->GetExtents().IsValid())
            box.Grow(pNode->GetExtents());
    }
}
