/*
 * Checks how a node combines the force settings of its generator with its own edits, for two
 * forces held as entries 0 (Gravity) and 1 (Sun). SetForceProperty plays the generator's part,
 * while properties under "Forces:" play the user's. The entry then answers with the combined
 * switch and strength.
 */
#include "model/forces/ForceObject.h"
#include "support/model/ModelFixture.h"

namespace
{
class NodeForces : public CModelTest
{
protected:
    NodeForces()
    {
        // Nodes exist only after a compute, so this comes before the first one is fetched.
        m_model.Compute();
        m_pNode = m_pTrunks->GetNodes().at(0);
        m_gravity.SetName("Gravity");
        m_sun.SetName("Sun");
        m_pNode->AddForceEntry(&m_gravity, true);
        // One force is added before the node has edits and one after, yet the tests reach both
        // through "Forces:" properties.
        m_pNode->EnsureNodeEdits();
        m_pNode->AddForceEntry(&m_sun, true);
    }

    const SForceProperty& Entry(size_t i) const { return m_pNode->GetForceProperties().at(i); }

    CForceObject m_gravity{&m_model};
    CForceObject m_sun{&m_model};
    CGenerator* m_pTrunks = m_model.Add("Stick", m_pTree, 1);
    CNode* m_pNode = nullptr;
};
} // namespace

TEST_F(NodeForces, TheNodesChoiceOverridesTheGeneratorButNotTheMainSwitch)
{
    const struct
    {
        bool m_bGenerator;
        int m_nCombo;
        bool m_bAllowed;
        bool m_bExpected;
    } aCases[] = {
        {true, CSplineProperty::c_nComboGenerated, true, true},
        {false, CSplineProperty::c_nComboGenerated, true, false},
        {true, CSplineProperty::c_nComboOff, true, false},
        {false, CSplineProperty::c_nComboOn, true, true},
        {true, CSplineProperty::c_nComboOn, false, false},
    };
    // The combo decides unless it is left at generated; "Allow forces" can still turn the result
    // off, as the last row shows.
    for (const auto& c : aCases)
    {
        m_pNode->SetForceProperty(0, c.m_bGenerator, 1.0f, nullptr);
        GetCurve(m_pNode, "Forces:Gravity").SetEnabledCombo(c.m_nCombo);
        SetProperty(m_pNode, "Forces:Allow forces", c.m_bAllowed);
        EXPECT_EQ(Entry(0).IsEnabled(), c.m_bExpected) << &c - aCases;
    }
}

TEST_F(NodeForces, AnEditAddsToTheGeneratorsStrength)
{
    const RylBezierSpline rising(ECurvePreset::LinearGrowth);
    m_pNode->SetForceProperty(1, true, 2.0f, &rising);
    // The profile rises from 0 to 1, so a quarter along it gives 2 * 0.25 = 0.5.
    EXPECT_NEAR(Entry(1).GetStrength(0.25f), 0.5f, 1e-2f);
    EXPECT_FALSE(m_pNode->IsEdited());

    SetProperty(m_pNode, "Forces:Sun", 6);
    // The edit follows the same profile as the generator's strength: (2 + 6) * 0.25 = 2.
    EXPECT_NEAR(Entry(1).GetStrength(0.25f), 2.0f, 1e-2f);
    EXPECT_TRUE(m_pNode->IsEdited() && m_pNode->NeedsCompute());

    m_pNode->ClearNodeEdits();
    EXPECT_NEAR(Entry(1).GetStrength(0.25f), 0.5f, 1e-2f);
}

TEST_F(NodeForces, RemovingAForceKeepsTheEditsOfTheOthers)
{
    SetProperty(m_pNode, "Forces:Sun", 6);
    m_pNode->SyncForceEntries({&m_sun});
    // Sun has moved up to index 0 now that Gravity is gone; its edit of 6 must survive both the
    // move and the new name.
    m_pNode->RenameForceProperty(0, "Light");
    EXPECT_FALSE(m_pNode->FindProperty("Forces:Gravity"));
    EXPECT_EQ(GetCurve(m_pNode, "Forces:Light").GetCurveValue(), 6.0f);
}
