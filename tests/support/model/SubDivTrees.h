// Trees of subdivision branches, and what is checked of their surfaces.
#pragma once

#include "model/nodes/subdivision/SubDivNode.h"
#include "support/model/ModelFixture.h"

#include <map>

inline CSubDivNode& GetSubDiv(const CGenerator* pGenerator, size_t uiIndex = 0)
{
    return dynamic_cast<CSubDivNode&>(*pGenerator->GetNodes().at(uiIndex));
}

// A cage over one trunk with limbs. Only their numbers differ from the defaults.
struct SSubDivTree
{
    explicit SSubDivTree(CTestModel& model, int nLimbs = 4)
        : m_pCage(model.Add("Cage", model.GetTreeGenerator(), 1, "Cage")),
          m_pTrunk(model.Add("SubDiv", m_pCage, 1, "Trunk")), m_pLimbs(model.Add("SubDiv", m_pTrunk, nLimbs, "Limbs"))
    {
    }

    // Slender limbs that stand out from the trunk, as an artist would set them.
    void SpreadLimbs() const
    {
        SetProperty(m_pTrunk, "Branch:Absolute radius", 1.5);
        SetProperty(m_pLimbs, "Generation:First", 0.2);
        SetProperty(m_pLimbs, "Generation:Last", 0.7);
        SetProperty(m_pLimbs, "Spine:Start angle", 0.4);
        SetProperty(m_pLimbs, "Spine:Length", 10);
        SetProperty(m_pLimbs, "Branch:Radius style", 1);
        SetProperty(m_pLimbs, "Branch:Relative radius", 0.5);
    }

    CGenerator* m_pCage;
    CGenerator* m_pTrunk;
    CGenerator* m_pLimbs;
};

// Those that are part of a cage, in tree order.
inline std::vector<CSubDivNode*> GetCageBranches(const CTreeModel& model)
{
    std::vector<CSubDivNode*> vBranches;
    for (CNode* pNode : GetNodesInTreeOrder(model))
    {
        if (auto* pBranch = dynamic_cast<CSubDivNode*>(pNode); pBranch && pBranch->IsRegistered())
            vBranches.push_back(pBranch);
    }
    return vBranches;
}

inline std::vector<SSkinVertex> GetSurfaceCorners(const CTreeModel& model)
{
    std::vector<SSkinVertex> vCorners;
    for (CSubDivNode* pBranch : GetCageBranches(model))
    {
        for (const CSkin* pSkin : {pBranch->GetSubDivSkin(SUBDIV_BRANCH_SKIN), pBranch->GetSubDivSkin(SUBDIV_CAP_SKIN)})
        {
            for (const uint32_t uiIndex : pSkin->Indices())
                vCorners.push_back(pSkin->Vertices()[uiIndex]);
        }
    }
    return vCorners;
}

// Succeeds when the skins are the cage at that level, every vertex is sound, and the only edges that no second triangle
// shares, position for position, are the feet of the branches that stand free.
inline testing::AssertionResult IsSeamless(const CTreeModel& model, int nLevel = 1)
{
    size_t uiQuads = 0;
    size_t uiFootEdges = 0;
    for (const CSubDivNode* pBranch : GetCageBranches(model))
    {
        if (pBranch->HasCageConflict())
            return testing::AssertionFailure() << pBranch->GetName() << " conflicts";
        uiQuads += std::ranges::count(pBranch->GetCage().m_vCageFaces, true, &SCagePolygon::m_bPresent);
        uiFootEdges += pBranch->GetJunction().m_vJoinVertices.empty() ? pBranch->GetCage().m_nRingSize : 0;
    }

    const std::vector<SSkinVertex> vCorners = GetSurfaceCorners(model);
    if (uiQuads == 0 || vCorners.size() != 6 * uiQuads << 2 * nLevel)
        return testing::AssertionFailure() << vCorners.size() / 6 << " quads from " << uiQuads;

    std::map<std::array<float, 6>, int> mapBalance;
    for (size_t i = 0; i < vCorners.size(); ++i)
    {
        if (!std::ranges::all_of(vCorners[i].GetSlots(), [](float f) { return std::isfinite(f); }) ||
            std::abs(Length(vCorners[i].m_vecNormal) - 1.0f) > 1e-3f)
            return testing::AssertionFailure() << "corner " << i << " is unsound";
        const RylVector3& a = vCorners[i].m_vecPosition;
        const RylVector3& b = vCorners[i % 3 == 2 ? i - 2 : i + 1].m_vecPosition;
        ++mapBalance[{a.x, a.y, a.z, b.x, b.y, b.z}];
        --mapBalance[{b.x, b.y, b.z, a.x, a.y, a.z}];
    }

    const size_t uiOpen = std::ranges::count_if(mapBalance, [](const auto& edge) { return edge.second > 0; });
    if (uiOpen != uiFootEdges << nLevel)
        return testing::AssertionFailure() << uiOpen << " open edges, and " << (uiFootEdges << nLevel) << " at feet";
    return testing::AssertionSuccess();
}
