// Trees of real branches, and their geometry in a form that can be compared.
#pragma once

#include "model/nodes/branch/SpineNode.h"
#include "support/model/ModelFixture.h"

// Builds trees of spine branches and reduces them to skins that can be compared between models.
// GetBranch reaches one computed node, and throws when the index is out of range or the node is of
// another kind. AddPlainBranches, SBranchTree and DrawStroke change a model; CollectBranchSkins
// and HaveSameBranches only read it, so pending changes must be computed before they are called.
inline CSpineNode& GetBranch(const CGenerator* pGenerator, size_t uiIndex = 0)
{
    return dynamic_cast<CSpineNode&>(*pGenerator->GetNodes().at(uiIndex));
}

// One straight, whole, unforked branch on each parent, 20 long.
inline CGenerator* AddPlainBranches(CTestModel& model, CGenerator* pParent, int nCount = 1)
{
    CGenerator* pGenerator = model.Add("Spine", pParent, nCount);
    for (const char* pszPath : {"Spine:Perturbance", "Spine:Break chance", "Bifurcation:Chance"})
        SetProperty(pGenerator, pszPath, 0);
    // Without variance, each branch gets the curve's own value, so lengths and radii do not differ
    // at random.
    GetCurve(pGenerator, "Spine:Length").SetVariance(0.0f);
    GetCurve(pGenerator, "Branch:Radius").SetVariance(0.0f);
    return pGenerator;
}

// A trunk with welded limbs and twigs that carry fronds, at three levels of detail. Some of them fork or break.
struct SBranchTree
{
    // Members are initialised in the order of their declaration. The trunk must stay declared
    // before the limbs, and the limbs before the twigs, because each is the parent of the next.
    explicit SBranchTree(CTestModel& model)
        : m_pTrunk(model.Add("Spine", model.GetTreeGenerator(), 1, "Trunk")),
          m_pLimbs(model.Add("Spine", m_pTrunk, 7, "Limbs")), m_pTwigs(model.Add("Spine", m_pLimbs, 4, "Twigs"))
    {
        SetProperty(model.GetTreeGenerator(), "Level of Detail:Enabled", 1);
        SetProperty(m_pTrunk, "Spine:Break chance", 0);
        SetProperty(m_pTrunk, "Branch:Flares:Number", 4);
        SetProperty(m_pLimbs, "Spine:Length", 10);
        SetProperty(m_pLimbs, "Bifurcation:Chance", 0.5);
        SetProperty(m_pLimbs, "Branch:Welding:Enabled", 1);
        SetProperty(m_pTwigs, "Spine:Length style", 1);
        SetProperty(m_pTwigs, "Geometry Types:Frond", 1);
        for (CGenerator* pGenerator : {m_pTrunk, m_pLimbs, m_pTwigs})
            SetProperty(pGenerator, "Wind:Apply", 1);
        for (CGenerator* pGenerator : {m_pLimbs, m_pTwigs})
            SetProperty(pGenerator, "Spine:Start angle", 0.35);
    }

    CGenerator* m_pTrunk;
    CGenerator* m_pLimbs;
    CGenerator* m_pTwigs;
};

// Draws a wavy branch, as the view would, that ends so far from where it starts.
inline CNode* DrawStroke(CTreeModel& model, CNode* pParent, float fPercent, const RylVector3& vecReach, int nPart = 0)
{
    // The parent must be set before the conversion, and the drawn node is read only after it.
    model.m_pHandDrawParent = pParent;
    model.ConvertToHandDrawn(fPercent, 0.0f, nPart);
    CNode* pNode = model.m_pHandDrawnNode;
    std::vector<RylVector3> vStroke;
    for (int i = 0; i <= 100; ++i)
    {
        const float t = static_cast<float>(i) / 100.0f;
        // The wave makes two full swings and widens along the stroke. With a reach of 10 in z it
        // peaks at 0.075 for t = 0.125 and at 0.375 for t = 0.625. At t = 0 and t = 1 the sine is
        // practically zero, so the stroke still starts and ends where asked.
        const RylVector3 vecWave = c_vecUnitX * (0.06f * vecReach.z * t * std::sin(2.0f * c_fTwoPi * t));
        vStroke.push_back(model.m_vecHandDrawStart + vecReach * t + vecWave);
    }
    model.ApplyHandDrawnStroke(vStroke);
    // Computes once with the stroke applied and the drawing still open, then again after it has
    // ended, so that the caller receives an up-to-date tree.
    model.ComputeAndCull();
    model.EndHandDrawing();
    model.ComputeAndCull();
    return pNode;
}

// Every skin of every level of detail of every branch, in tree order.
inline std::vector<const CSkin*> CollectBranchSkins(const CTreeModel& model)
{
    std::vector<const CSkin*> vSkins;
    for (const CNode* pNode : GetNodesInTreeOrder(model))
    {
        const auto* pBranch = dynamic_cast<const CSpineNode*>(pNode);
        // Nodes of other kinds fail the cast and are left out, as are branches that are not
        // present.
        if (!pBranch || !pBranch->IsPresent())
            continue;
        for (const SSpineLod& lod : pBranch->GetLods())
        {
            for (const auto& pPart : pBranch->GetParts(lod))
                std::ranges::copy_if(pPart->GetSkins(), std::back_inserter(vSkins),
                                     [](const CSkin* pSkin) { return pSkin && pSkin->HasGeometry(); });
        }
    }
    return vSkins;
}

inline testing::AssertionResult HaveSameBranches(const CTreeModel& a, const CTreeModel& b)
{
    const std::vector<const CSkin*> vA = CollectBranchSkins(a);
    const std::vector<const CSkin*> vB = CollectBranchSkins(b);
    // Equal counts are established first, since the loop uses the same index for both lists.
    if (vA.size() != vB.size())
        return testing::AssertionFailure() << vA.size() << " skins against " << vB.size();
    for (size_t i = 0; i < vA.size(); ++i)
    {
        // The comparison is exact, with no tolerance: both models must have computed identical
        // values in the same order.
        if (!std::ranges::equal(vA[i]->Vertices(), vB[i]->Vertices()) ||
            !std::ranges::equal(vA[i]->Extras(), vB[i]->Extras()) ||
            !std::ranges::equal(vA[i]->Indices(), vB[i]->Indices()))
            return testing::AssertionFailure() << "skin " << i << " of " << vA.size() << " differs";
    }
    if (DescribeTree(a) != DescribeTree(b))
        return testing::AssertionFailure() << "the places or extents of the nodes differ";
    return testing::AssertionSuccess();
}
