// A stick that bears leaves.
#pragma once

#include "framework/properties/RylMultiProperty.h"
#include "geometry/Skin.h"
#include "model/graph/MaterialGroup.h"
#include "model/nodes/leaf/LeafNode.h"
#include "support/framework/MathMatchers.h"
#include "support/model/ModelFixture.h"

// A mesh ID, or one of the choices of MaterialGroup.h.
inline void SetLeafGeometry(CGenerator* pLeaves, int nChoice)
{
    // The cast is unchecked, so the generator must have the list "Leaves:Type" with at least one
    // row. Only row 0 is set; further rows keep their geometry.
    static_cast<RylMultiProperty*>(pLeaves->FindProperty("Leaves:Type"))
        ->GetElement(0, c_nGeometryColumn)
        ->SetInt(nChoice);
    pLeaves->Refresh();
}

// Casts without a check: every node of the generator must be a leaf.
inline std::vector<CLeafNode*> GetLeaves(const CGenerator* pLeaves)
{
    std::vector<CLeafNode*> vLeaves;
    for (CNode* pNode : pLeaves->GetNodes())
        vLeaves.push_back(static_cast<CLeafNode*>(pNode));
    return vLeaves;
}

// Everything about a generator's leaves that can be seen.
struct SLeafPicture
{
    explicit SLeafPicture(const CGenerator* pLeaves)
    {
        for (const CLeafNode* pLeaf : GetLeaves(pLeaves))
        {
            // Leaves that are excluded or dormant add nothing, and neither does a level without a
            // skin. All leaves and levels run into the same flat lists, so two pictures are equal
            // only if the same data comes in the same order.
            for (int nLod = 0; nLod < 4 && !pLeaf->IsExcluded() && !pLeaf->IsDormant(); ++nLod)
            {
                if (const CSkin* pSkin = pLeaf->GetSkin(nLod))
                {
                    m_vAnchors.push_back(pSkin->GetAnchor());
                    std::ranges::copy(pSkin->Vertices(), std::back_inserter(m_vVertices));
                    std::ranges::copy(pSkin->Extras(), std::back_inserter(m_vExtras));
                    std::ranges::copy(pSkin->Shapes(), std::back_inserter(m_vShapes));
                }
            }
        }
    }
    bool operator==(const SLeafPicture&) const = default;

    std::vector<RylVector3> m_vAnchors;
    std::vector<SSkinVertex> m_vVertices;
    std::vector<SSkinVertexExtra> m_vExtras;
    std::vector<SSkinVertexShape> m_vShapes;
};

class CLeafTest : public CModelTest
{
protected:
    // Gives every leaf exactly that value.
    void Fix(const std::string& strPath, float fValue)
    {
        // Both the variance and the parent curve could make the leaves differ, so both are settled
        // along with the value.
        GetCurve(m_pLeaves, strPath).SetVariance(0.0f);
        GetCurve(m_pLeaves, strPath).SetParentPreset(ECurvePreset::Max);
        SetProperty(m_pLeaves, strPath, fValue);
    }

    // Computes, and answers the leaves; a test that has none would prove nothing.
    std::vector<CLeafNode*> Grow()
    {
        // These expectations do not stop the test: the leaves are returned even after a failure,
        // and the list may then be empty.
        EXPECT_TRUE(m_model.ComputeAndCull());
        EXPECT_GT(m_pLeaves->GetNodeCount(), 0u);
        return GetLeaves(m_pLeaves);
    }

    // Members are initialized in the order of declaration, so the stick must stand before the
    // leaves that take it as their parent.
    CGenerator* m_pStick = m_model.Add("Stick", m_pTree, 1);
    CGenerator* m_pLeaves = m_model.Add("Leaf", m_pStick, 40);
};
