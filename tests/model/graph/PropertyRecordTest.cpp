// Property tables, and the node values and edits that their rows give rise to.
#include "model/graph/PropertyRecord.h"

#include "framework/properties/OffsetProperty.h"
#include "framework/properties/RylMultiProperty.h"
#include "framework/properties/SplineProperty.h"
#include "support/framework/PropertyOwner.h"
#include "support/framework/TestApp.h"

#include <stdexcept>

namespace
{
using namespace Records;
using TNames = std::vector<std::string>;

TEST(PropertyTable, IndexesRowsThatStandInDisplayOrder)
{
    enum class EKind
    {
        Length,
        Broken
    };
    // The rows stand with Broken first, while its index is 1. Records are looked up by index, so
    // entry 0 is Length, and the order keeps the sequence in which the rows were written.
    const SPropertyRecord c_aRows[] = {Flag(EKind::Broken, "Broken").Value(true), Curve(EKind::Length, "Length")};
    const CPropertyTable cTable(c_aRows, {"Seed"});
    EXPECT_EQ(cTable.GetOrder(), (std::vector<int>{1, 0}));
    EXPECT_EQ(cTable.GetRecords()[0].m_strName, "Length");
    EXPECT_TRUE(cTable.GetRecords()[1].m_vDefault == RylVariant(true));

    // Row A holds index 0, so a table of two rows leaves just 1 for B. Here -1 is negative, 0 is a
    // duplicate and 2 lies past the end while 1 stays empty.
    for (const int nBadIndex : {-1, 0, 2})
    {
        const SPropertyRecord c_aBadRows[] = {Real(0, "A"), Real(nBadIndex, "B")};
        EXPECT_THROW(CPropertyTable(c_aBadRows, {}), std::logic_error);
    }
}

class NodeEdit : public CAppTest
{
protected:
    // Creates the property in the node first and initializes it second, as the second step needs
    // the link. The result is dereferenced without a check, so the record must be one that yields
    // a property.
    RylProperty& Link(const SPropertyRecord& sRecord)
    {
        m_value.CreateLink(m_node, sRecord);
        m_value.InitializeLink(sRecord);
        return *m_value.GetLinkedProperty();
    }

    static TNames GetChoiceNames(const RylProperty& cEdit)
    {
        TNames vNames;
        std::vector<int> vValues;
        cEdit.GetEnumeration(vNames, vValues);
        return vNames;
    }

    // Declared before m_value and therefore destroyed after it, so the node's properties outlive
    // the value that links to them.
    CPropertyOwner m_node;
    COffsetProperty m_value;
};

TEST_F(NodeEdit, KeepsValueCurveAndInheritedValueApartBeforeAndAfterATextGivesItALink)
{
    const RylBezierSpline acCurves[] = {RylBezierSpline(ECurvePreset::Bell), RylBezierSpline(ECurvePreset::Max)};
    for (const RylVariant& cInherited : {RylVariant(-3), RylVariant(0.25f)})
    {
        m_value.SetInheritedValue(cInherited);
        int nCurve = 0;
        // The values differ in type on purpose. 16777217 is 2^24 + 1, which a float cannot hold,
        // so GetInt returns it unchanged only if the value is not kept as a float.
        for (const RylVariant& cOwn : {RylVariant(-2.5f), RylVariant("7"), RylVariant(16777217), RylVariant(true)})
        {
            // The value hands back the same address, not a copy of the curve. The index alternates
            // 0, 1, 0, 1, so the last value, true, goes with acCurves[1], which the moves below
            // expect.
            const RylBezierSpline* pCurve = &acCurves[nCurve++ % 2];
            m_value.SetValue(cOwn, pCurve);
            EXPECT_TRUE(m_value.GetOwnValue() == cOwn && m_value.GetInheritedValue() == cInherited);
            EXPECT_EQ(m_value.GetOwnCurve(), pCurve);
            EXPECT_EQ(m_value.GetInt(), cOwn.ToInt());
            EXPECT_EQ(m_value.GetFloat(), cOwn.ToFloat());
            EXPECT_EQ(m_value.GetString(), cOwn.GetString());
            EXPECT_TRUE(m_value.HasNoOffset());
        }
    }

    // A node's edits move when their array grows.
    COffsetProperty moved = std::move(m_value);
    EXPECT_TRUE(moved.GetOwnValue() == RylVariant(true) && moved.GetInheritedValue() == RylVariant(0.25f));
    EXPECT_EQ(moved.GetOwnCurve(), &acCurves[1]);
    // Moves back into an object that was already moved from, which must take over value and curve
    // as a new one would. The own value is true, hence the 1 from GetInt.
    m_value = std::move(moved);
    EXPECT_EQ(m_value.GetOwnCurve(), &acCurves[1]);
    EXPECT_EQ(m_value.GetInt(), 1);
}

TEST_F(NodeEdit, AFreshOrResetEditChangesNothing)
{
    // Pairs a kind of row with the getter that reads it, as a member function pointer, so that one
    // loop can check them all.
    const std::pair<SPropertyRecord, int (COffsetProperty::*)() const> c_aCases[] = {
        {Real(0, "Real"), &COffsetProperty::GetInt},
        {IntegerCurve(0, "Count"), &COffsetProperty::GetInt},
        {IntegerCurve(0, "Profile").Profile(ECurvePreset::Max), &COffsetProperty::GetInt},
        {Flag(0, "Flag"), &COffsetProperty::GetInt},
        {Flag(0, "Plain").PlainEdit(), &COffsetProperty::GetInt},
        {Choice(0, "Choice", {"A", "B"}), &COffsetProperty::GetChoiceIndex},
        {Material(0, "Material"), &COffsetProperty::GetChoice},
        {MaterialList(0, "Materials"), &COffsetProperty::GetChoice},
        {MeshList(0, "Meshes"), &COffsetProperty::GetInheritedChoice},
        {Displacement(0, "Source"), &COffsetProperty::GetIntOverride},
    };
    for (const auto& [sRecord, Get] : c_aCases)
    {
        SCOPED_TRACE(sRecord.m_strName);
        // A new value drops the link made in the previous round. Own and inherited value are both
        // 5, so the expected result is the same for a getter that reads the inherited one.
        m_value = {};
        m_value.SetValue(5);
        m_value.SetInheritedValue(5);
        RylProperty& cEdit = Link(sRecord);
        m_node.Refresh();
        EXPECT_TRUE(m_value.HasNoOffset() && !m_value.IsOffsetChanged());
        EXPECT_EQ((m_value.*Get)(), 5);

        // The edit sits in a different place for each kind: in the curve's value, in the first
        // element of a list, or in the property itself. For a number it is added, so 5 becomes 6;
        // for a flag or a choice it replaces the 5.
        if (CSplineProperty* pCurve = m_value.GetLinkedCurve())
            pCurve->SetCurveValue(1.0f);
        else
            (m_value.GetLinkedList() ? *m_value.GetLinkedList()->GetElementAt(0) : cEdit).SetInt(1);
        EXPECT_TRUE(m_value.IsOffsetChanged() && !m_value.HasNoOffset());
        EXPECT_NE((m_value.*Get)(), 5);

        m_value.ResetOffset();
        EXPECT_TRUE(m_value.HasNoOffset());
        EXPECT_EQ((m_value.*Get)(), 5);
    }
    // Reading through the getter that belongs to the kind must not be reported as misuse.
    EXPECT_TRUE(m_app.m_vMessages.empty());
}

TEST_F(NodeEdit, ACurveEditAddsToValueAndProfile)
{
    const RylBezierSpline cProfile(ECurvePreset::Max);
    m_value.SetFloat(3.0f, &cProfile);
    // The profile alone is evaluated: the Max preset is 1 everywhere, and the 3.0 is not
    // multiplied in. A link whose own profile is Max as well adds nothing, so the result stays 1.
    EXPECT_EQ(m_value.EvaluateCurve(0.25f), 1.0f);
    Link(Curve(0, "Radius").Profile(ECurvePreset::Max));
    EXPECT_EQ(m_value.EvaluateCurve(0.25f), 1.0f);
    // Under a flat profile, positions are spread evenly and a share of 0.25 falls at 0.25.
    EXPECT_NEAR(m_value.ComputeDistributionImmediate(0.25f), 0.25f, 0.002f);

    // The edited profile rises from 0 to 1 and is added to the flat one, giving 1 + x. At 0.25
    // that is 1.25, and it reaches 1.5 at x = 0.5, which FindX has to return.
    m_value.GetLinkedCurve()->SetProfilePreset(ECurvePreset::LinearGrowth);
    EXPECT_FALSE(m_value.HasNoOffset());
    EXPECT_EQ(m_value.EvaluateCurve(0.25f), 1.25f);
    EXPECT_NEAR(m_value.FindX(1.5f), 0.5f, 1e-4f);
    std::vector<float> vPositions;
    m_value.ComputeDistribution(2, vPositions);
    // The second position halves the area under 1 + x. The whole area is 1.5, and x + x * x / 2 =
    // 0.75 gives x = sqrt(2.5) - 1, about 0.581.
    EXPECT_NEAR(vPositions.at(1), 0.581f, 0.002f);

    // The value part is added too: 3.0 + 1.6 = 4.6, which reads as 5 because integers are rounded,
    // not cut off. The base value leaves the edit out.
    m_value.GetLinkedCurve()->SetCurveValue(1.6f);
    EXPECT_FLOAT_EQ(m_value.GetFloat(), 4.6f);
    EXPECT_EQ(m_value.GetInt(), 5);
    EXPECT_EQ(m_value.GetBaseFloat(), 3.0f);
}

TEST_F(NodeEdit, ReadingWhatIsNoCurveAsOneIsReported)
{
    // With neither a curve nor a link the profile counts as 1 and nothing is printed. Asking for a
    // distribution hands the position back and does report an error.
    EXPECT_EQ(m_value.EvaluateCurve(0.3f), 1.0f);
    EXPECT_TRUE(m_app.m_vMessages.empty());
    EXPECT_EQ(m_value.ComputeDistributionImmediate(0.3f), 0.3f);
    EXPECT_EQ(m_app.GetErrorCount(), 1);

    // Once a link exists that is not a curve, evaluating gives 0 and the message names the
    // property.
    Link(Real(0, "Plain"));
    EXPECT_EQ(m_value.EvaluateCurve(0.3f), 0.0f);
    EXPECT_TRUE(m_app.Printed("Property 'Plain' improperly treated as curve."));
}

TEST_F(NodeEdit, ABooleanEditOverridesEitherWay)
{
    RylProperty& cEdit = Link(Flag(0, "Broken"));
    EXPECT_EQ(GetChoiceNames(cEdit), (TNames{"Generated", "True", "False"}));
    for (const bool bGenerated : {false, true})
    {
        m_value.SetValue(bGenerated);
        // Choice 0 passes the generated value through, while 1 and 2 force true and false whatever
        // was generated.
        for (const auto& [nChoice, bExpected] : {std::pair{0, bGenerated}, {1, true}, {2, false}})
        {
            cEdit.SetInt(nChoice);
            EXPECT_EQ(m_value.GetBool(), bExpected);
        }
    }
}

TEST_F(NodeEdit, ResettingDoesNotPressAButton)
{
    RylProperty& cEdit = Link(Flag(0, "Toggle").PlainEdit());
    cEdit.SetBool(true);
    // Set after the edit, so that a press could come only from ResetOffset, which has to restore
    // the value without setting one off.
    m_node.m_pButton = &cEdit;
    m_value.ResetOffset();
    EXPECT_EQ(m_node.m_nPresses, 0);
}

TEST_F(NodeEdit, MeshAndMaterialChoicesSurviveWhileTheyAreOffered)
{
    // The own value, 4, is the material's fallback and the inherited value, 6, is the mesh's.
    // Different numbers show which of the two was read.
    m_value.SetValue(4);
    m_value.SetInheritedValue(6);
    Link(MeshList(0, "Leaves:Type").OffersCards().OffersInherit().OffersSimpleLeaf());
    RylProperty& cMesh = *m_node.FindProperty("Leaves:Type:0:Geometry");
    RylProperty& cMaterial = *m_node.FindProperty("Leaves:Type:0:Material");

    // The same edit goes to both properties, though they offer different choices. 7 is offered as
    // a leaf mesh only, so the material falls back to 4; 8 is offered as a material only, so the
    // mesh falls back to 6. -1 is offered by both and reads as 0.
    const struct
    {
        int m_nEdit, m_nMesh, m_nMaterial;
    } c_asCases[] = {{0, 6, 4}, {-1, 0, 0}, {-2, -2, 4}, {-3, -3, 4}, {7, 7, 4}, {8, 6, 8}};
    for (const auto& sCase : c_asCases)
    {
        cMesh.SetInt(sCase.m_nEdit);
        cMaterial.SetInt(sCase.m_nEdit);
        // The choices are offered again after the edits are set, as happens when assets change. An
        // edit that is still on offer must come through this unchanged.
        m_value.SetLeafChoices({{"Oak", 7}});
        m_value.SetOverrideChoices({{"Bark", 8}}, /*bOfferInherit=*/true);
        m_value.SetNoiseChoices({});
        EXPECT_EQ(m_value.GetInheritedChoice(), sCase.m_nMesh);
        EXPECT_EQ(m_value.GetChoice(), sCase.m_nMaterial);
    }
    EXPECT_EQ(GetChoiceNames(cMesh), (TNames{"Generated", "Cards", "Inherit", "Simple leaf", "Oak"}));
    EXPECT_EQ(GetChoiceNames(cMaterial), (TNames{"Generated", "Inherit", "Bark"}));

    // A damaged document can leave the list without its row.
    m_value.GetLinkedList()->RemoveInstance();
    // Offering choices and reading the material must both do without the missing row; the material
    // is then the own value, 4.
    m_value.SetLeafChoices({});
    EXPECT_EQ(m_value.GetChoice(), 4);
}

TEST_F(NodeEdit, DisplacementChoicesSurviveWhileTheyAreOffered)
{
    m_value.SetValue(9);
    RylProperty& cEdit = Link(Displacement(0, "Source"));
    // Here 0 is a real choice, Ridges, and does not mean the generated value. 4 is not offered, so
    // the result falls back to the own value, 9.
    for (const auto& [nEdit, nExpected] : {std::pair{-2, -2}, {-3, -3}, {0, 0}, {4, 9}})
    {
        cEdit.SetInt(nEdit);
        m_value.SetNoiseChoices({{"Ridges", 0}});
        EXPECT_EQ(m_value.GetIntOverride(), nExpected);
    }
}
} // namespace
