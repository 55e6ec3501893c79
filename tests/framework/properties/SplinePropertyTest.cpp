/*
 * Checks how a CSplineProperty evaluates, clamps, stores itself as XML and passes through
 * snapshots. The fixture gives a test one bare property, m_curve, and helpers that add a property
 * with its optional members switched on or with edited values. ToXml and FromXml carry a property
 * through text, so two properties can be compared by the XML they write. Flags matter throughout:
 * they decide which optional members are written and read back, and whether a variance draws a
 * random number.
 */
#include "framework/properties/SplineProperty.h"

#include "framework/ScopedValue.h"
#include "framework/math/RandomTable.h"
#include "framework/properties/PropertySnapshot.h"
#include "framework/text/Format.h"
#include "framework/xml/RylXMLInterface.h"
#include "support/framework/PropertyOwner.h"
#include "support/framework/TestApp.h"

namespace
{
using enum ESplineFlag;

class SplineProperty : public CAppTest
{
protected:
    // The five flags give the property its optional members. A call adds a further property named
    // Full to the same owner, so a test may hold several namesakes.
    CSplineProperty* AddWithAllMembers()
    {
        CSplineProperty* pCurve = m_owner.AddSplineProperty("Full");
        for (const ESplineFlag eFlag : {HasVariance, HasParentCurve, HasProfileCurve, HasEnabled, HasEnabledCombo})
            pCurve->SetFlag(eFlag);
        return pCurve;
    }

    CSplineProperty* AddEdited()
    {
        CSplineProperty* pCurve = AddWithAllMembers();
        pCurve->SetCurveValue(2.5f);
        pCurve->SetVariance(0.25f);
        pCurve->SetEnabledValue(true);
        pCurve->SetEnabledCombo(CSplineProperty::c_nComboOff);
        pCurve->SetParentLevel(3);
        pCurve->SetParentCascade(-0.5f);
        pCurve->SetParentPreset(ECurvePreset::Bell);
        pCurve->SetProfilePreset(ECurvePreset::FadeInOut);
        return pCurve;
    }

    static std::string ToXml(const CSplineProperty& cCurve)
    {
        RylXMLInterface xml;
        xml.NewDocument("P");
        cCurve.WriteXml(xml);
        return xml.SaveToString();
    }

    // Returns void because ASSERT_TRUE leaves a function by a plain return. A text that fails to
    // load therefore ends this helper but not the test that called it.
    static void FromXml(CSplineProperty& cCurve, const std::string& strXml)
    {
        RylXMLInterface xml;
        ASSERT_TRUE(xml.LoadFromString(strXml));
        cCurve.ReadXml(xml);
        // ReadXml visits child elements such as ParentSpline and has to bring the cursor back to
        // the element it started on.
        EXPECT_EQ(xml.GetCurrentName(), "P");
    }

    // Must stay declared before m_curve: members are initialised in order of declaration, and
    // m_curve is bound to a property that this owner adds.
    CPropertyOwner m_owner;
    CSplineProperty& m_curve = *m_owner.AddSplineProperty("Curve");
};

TEST_F(SplineProperty, ScalesTheParentCurveButNotTheProfile)
{
    m_curve.SetCurveValue(4.0f);
    EXPECT_EQ(m_curve.Evaluate(0.25f), 0.0f);
    // Without a parent spline the result is 0 although the value is 4. The spline made here gives
    // 0.25 at 0.25, so the value scales it to 1, while the profile call stays at 0.25.
    m_curve.EnsureParentSpline();
    EXPECT_EQ(m_curve.Evaluate(0.25f), 1.0f);
    EXPECT_EQ(m_curve.Evaluate(0.25f, nullptr, /*bProfile=*/true), 0.25f);

    const RylBezierSpline& cOne = m_curve.EnsureProfileSpline();
    m_curve.SetFlag(ClampParent);
    m_curve.SetFlag(Integer);
    EXPECT_EQ(m_curve.Evaluate(0.25f, nullptr, false, &cOne), 4.5f);
    EXPECT_EQ(m_curve.Evaluate(0.25f, nullptr, true, &cOne), 2.0f);
    // ClampParent, already set, leaves the profile result at 2; it takes ClampProfile to bring it
    // down to 1.
    m_curve.SetFlag(ClampProfile);
    EXPECT_EQ(m_curve.Evaluate(0.25f, nullptr, true, &cOne), 1.0f);
}

TEST_F(SplineProperty, DrawsOnlyForAVarianceThatIsInEffect)
{
    m_curve.SetParentPreset(ECurvePreset::Max);
    m_curve.SetVariance(0.5f);
    // The stream starts at position 3 and the first draw takes entry 4 of the table, which leaves
    // the position at 4.
    CRandomStream cStream(3);
    EXPECT_EQ(m_curve.Evaluate(0.0f, &cStream), 1.0f);
    m_curve.SetFlag(HasVariance);
    EXPECT_FLOAT_EQ(m_curve.Evaluate(0.0f, &cStream), 0.5f + g_afRandomTable[4]);
    m_curve.SetFlag(VarianceOff);
    EXPECT_EQ(m_curve.Evaluate(0.0f, &cStream), 1.0f);
    // Three evaluations made one draw. An evaluation without a variance in effect must leave the
    // stream alone, or the numbers drawn after it would shift.
    EXPECT_EQ(cStream.GetPosition(), 4u);
}

TEST_F(SplineProperty, ClampsExceptWhileObjectsAreRestored)
{
    m_curve.SetValueClamp(0.0f, 2.0f);
    m_owner.Refresh();
    {
        // While this flag is true the setter stores 5 although the upper bound is 2. The flag goes
        // back at the closing brace, before the ordinary edit below.
        const CScopedValue restoring(m_app.GetDocumentActivity().m_bRestoringObjects, true);
        m_curve.SetCurveValue(5.0f);
        EXPECT_EQ(m_curve.GetCurveValue(), 5.0f);
    }
    // 12 is cut to 8, and after this edit the value that was let through as 5 reads as its bound,
    // 2.
    m_curve.SetParentLevel(12);
    EXPECT_EQ(m_curve.GetParentLevel(), 8);
    EXPECT_EQ(m_curve.GetCurveValue(), 2.0f);
    EXPECT_TRUE(m_owner.IsDirty() && m_curve.IsChanged());
}

TEST_F(SplineProperty, XmlHoldsExactlyTheMembersThatThePropertyCarries)
{
    const std::string strEdited = ToXml(*AddEdited());
    CSplineProperty* pRead = AddWithAllMembers();
    FromXml(*pRead, strEdited);
    EXPECT_EQ(ToXml(*pRead), strEdited);
    EXPECT_EQ(*pRead->GetProfileSpline(), RylBezierSpline(ECurvePreset::FadeInOut));

    // m_curve has none of the optional members, so from the same text it takes and writes back
    // just the value, level and cascade.
    FromXml(m_curve, strEdited);
    EXPECT_EQ(m_curve.GetParentSpline(), nullptr);
    EXPECT_EQ(ToXml(m_curve), "<?xml version=\"1.0\"?>\n<P>\n\t<Value>2.5</Value>\n\t<ParentLevel>3</ParentLevel>\n"
                              "\t<ParentCascade>-0.5</ParentCascade>\n</P>\n");
}

TEST_F(SplineProperty, ReadsIncompleteXml)
{
    CSplineProperty* pCurve = AddEdited();
    // The missing Value falls back to 1 instead of keeping the edited 2.5, and the unknown Note is
    // passed over. A control point with nothing but Y takes 0 for X and 1, 0 and 0.001 for its
    // remaining numbers. The absent ProfileSpline, by contrast, leaves the curve that was there.
    FromXml(*pCurve, "<P><ParentSpline><Note/><ControlPoint><Y>0.5</Y></ControlPoint></ParentSpline></P>");
    EXPECT_EQ(pCurve->GetCurveValue(), 1.0f);
    EXPECT_EQ(pCurve->GetParentSpline()->GetControlPoints(),
              (std::vector<RylSplineControlPoint>{{0, 0.5f, 1, 0, 0.001f}}));
    EXPECT_EQ(*pCurve->GetProfileSpline(), RylBezierSpline(ECurvePreset::FadeInOut));

    FromXml(*pCurve, "<P><ProfileSpline/></P>");
    EXPECT_EQ(pCurve->Evaluate(0.0f, nullptr, /*bProfile=*/true), 1.0f);
}

TEST_F(SplineProperty, SnapshotsReachOnlyNamesakesOfTheSameKind)
{
    CSplineProperty* pSource = AddEdited();
    pSource->SetEnabledCombo(CSplineProperty::c_nComboGenerated);
    RylProperty* pNumber = m_owner.AddProperty("Number", RylPropertyType::Real);
    pNumber->SetFloat(3.0);
    std::vector<SPropertySnapshot> vSnapshots;
    // A null entry is accepted, and taking a snapshot of m_curve must not create the parent spline
    // that it lacks.
    for (const RylProperty* pProperty : std::vector<RylProperty*>{pSource, nullptr, pNumber, &m_curve})
        AppendPropertySnapshot(pProperty, vSnapshots);
    EXPECT_EQ(m_curve.GetParentSpline(), nullptr);

    CSplineProperty* pTarget = AddWithAllMembers();
    // Shares the name Full with the source but is a plain number, so the snapshot of the spline
    // has to pass it by.
    RylProperty* pPlainNamesake = m_owner.AddProperty("Full", RylPropertyType::Real);
    pPlainNamesake->SetFloat(7.0);
    // Changed after the snapshots were taken, so the 3 read at the end comes from Apply.
    pNumber->SetFloat(0.0);
    for (const SPropertySnapshot& sSnapshot : vSnapshots)
        sSnapshot.Apply({pTarget, pPlainNamesake, pNumber});
    EXPECT_EQ(ToXml(*pTarget), ToXml(*pSource));
    EXPECT_EQ(pNumber->GetFloat(), 3.0);
    EXPECT_EQ(pPlainNamesake->GetFloat(), 7.0);
}
} // namespace

// A file may hold points that the editor would never have let out of [0, 1]: the first and the last stay on the ends,
// and the others go to the nearer one.
TEST_F(SplineProperty, ReadsPointsOutsideTheRangeWhereTheEditorKeepsThem)
{
    // Y falls by 0.25 a point from 1, so points that land on the same X can still be told apart. X
    // goes in as text, which lets a case hold nan.
    const auto Points = [](std::initializer_list<const char*> xs) {
        std::string strXml = "<P><ParentSpline>";
        float fY = 1.0f;
        for (const char* pszX : xs)
        {
            strXml += FormatString("<ControlPoint><X>%s</X><Y>%g</Y><Length>0.2</Length></ControlPoint>", pszX, fY);
            fY -= 0.25f;
        }
        return strXml + "</ParentSpline></P>";
    };
    // Of the middle points, 1e38 goes to 1 and -3 to 0, and the order of the file is kept. A nan
    // reads as a missing X, which is 0. Points at 0.25 and 0.75 are within the range, so even as
    // first and last they are not pulled to the ends.
    const struct
    {
        std::initializer_list<const char*> m_read;
        std::initializer_list<const char*> m_kept;
    } c_aCases[] = {
        {{"1e38", "1"}, {"0", "1"}},
        {{"0", "-1e38"}, {"0", "1"}},
        {{"-0.5", "0.5", "7"}, {"0", "0.5", "1"}},
        {{"0", "1e38", "-3", "1"}, {"0", "1", "0", "1"}},
        {{"0", "nan", "1"}, {"0", "0", "1"}},
        {{"0.25", "0.75"}, {"0.25", "0.75"}},
    };
    for (const auto& sCase : c_aCases)
    {
        CSplineProperty* pRead = AddWithAllMembers();
        FromXml(*pRead, Points(sCase.m_read));
        CSplineProperty* pKept = AddWithAllMembers();
        FromXml(*pKept, Points(sCase.m_kept));
        EXPECT_EQ(pRead->GetParentSpline()->GetControlPoints(), pKept->GetParentSpline()->GetControlPoints())
            << Points(sCase.m_read);
        for (const float x : {0.0f, 0.3f, 0.6f, 1.0f})
            EXPECT_EQ(pRead->Evaluate(x, nullptr, false), pKept->Evaluate(x, nullptr, false)) << x;
    }
}
