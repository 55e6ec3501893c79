/*
 * Checks the property system from single values up to lists of rows. Variants convert between
 * types, properties pass changes on to their owner, and the owner recalculates when a value is
 * next read. Composite properties create, rename and delete companion properties, which the tests
 * follow through the ordered list of names. Handles are expected to notice when a property
 * disappears, whether by row removal or with its owner. Misuse is reported as printed text through
 * the test application and otherwise has to leave the state usable.
 */
#include "framework/properties/RylProperty.h"

#include "framework/properties/CollectionSwitches.h"
#include "framework/properties/PropertyHandle.h"
#include "framework/properties/RylMultiProperty.h"
#include "framework/properties/SplineProperty.h"
#include "support/framework/PropertyOwner.h"
#include "support/framework/TestApp.h"

#include <climits>
#include <cmath>

namespace
{
using enum RylPropertyType;
using TNames = std::vector<std::string>;

class Property : public CAppTest
{
protected:
    RylMultiProperty* AddRows(const std::string& strName, int nRows)
    {
        RylMultiProperty* pList = m_owner.AddMultiProperty(strName, {":%d:Material", ":%d:Weight"}, {Integer, Curve});
        // AddInstance returns the element of the first column, so rows carry 10, 11, 12 and can
        // still be told apart after others are removed.
        for (int i = 0; i < nRows; ++i)
            pList->AddInstance()->SetInt(10 + i);
        return pList;
    }

    CPropertyOwner m_owner;
};

TEST_F(Property, VariantsConvertBetweenAllTags)
{
    // The edge cases are in the conversions: -2.75 is cut towards zero to -2, and 1e20 stops at
    // INT_MAX instead of overflowing. Text counts as true for "TRUE" and "1" but not for " 2.5e1",
    // although that reads as 25. A default colour has all bits set, which is -1 as an integer.
    const struct
    {
        RylVariant m_cValue;
        bool m_bBool;
        int m_nInt;
        float m_fFloat;
        const char* m_pszText;
    } c_asCases[] = {
        {true, true, 1, 1.0f, "true"},
        {-3, true, -3, -3.0f, "-3"},
        {-2.75f, true, -2, -2.75f, "-2.75"},
        {1e20f, true, INT_MAX, 1e20f, "1e+20"},
        {"TRUE", true, 0, 0.0f, "TRUE"},
        {"1", true, 1, 1.0f, "1"},
        {" 2.5e1", false, 25, 25.0f, " 2.5e1"},
        {RylVariant(Color), false, -1, 0.0f, ""},
        {RylVariant(DisplayObject), false, 0, 0.0f, ""},
    };
    for (const auto& sCase : c_asCases)
    {
        SCOPED_TRACE(sCase.m_pszText);
        EXPECT_EQ(sCase.m_cValue.ToBool(), sCase.m_bBool);
        EXPECT_EQ(sCase.m_cValue.ToInt(), sCase.m_nInt);
        EXPECT_FLOAT_EQ(sCase.m_cValue.ToFloat(), sCase.m_fFloat);
        EXPECT_EQ(sCase.m_cValue.GetString(), sCase.m_pszText);
    }
}

TEST_F(Property, VariantsAreEqualOnlyUnderTheSameTag)
{
    EXPECT_TRUE(RylVariant("a") == RylVariant("a"));
    // The text is the same, but the tag differs, and that alone makes the values unequal.
    EXPECT_FALSE(RylVariant("a") == RylVariant::FromText(Filename, "a"));
    EXPECT_FALSE(RylVariant(0) == RylVariant(0.0f));
    EXPECT_FALSE(RylVariant(NAN) == RylVariant(NAN));
    // Values without a type are unequal even to each other, and comparing them prints a message.
    EXPECT_FALSE(RylVariant() == RylVariant());
    EXPECT_TRUE(m_app.Printed("Unknown type [0]"));
}

TEST_F(Property, TheFirstReadAfterAChangeRecalculatesOnce)
{
    RylProperty* pWidth = m_owner.AddProperty("Width", Real);
    RylProperty* pCount = m_owner.AddProperty("Count", Integer);
    // Refreshing clears the change marks left by the creation of the properties, so that only the
    // write below can show up in the calculation.
    m_owner.Refresh();

    bool bSawChange = false;
    // The callback reads a property while the recalculation is running; such a read must not start
    // another one. It also needs the change marks, so these may be cleared only after it returns.
    m_owner.m_fnCalculate = [&] { bSawChange = pWidth->GetFloat() > 0 && pWidth->IsChanged() && !pCount->IsChanged(); };
    pWidth->SetFloat(0.1);
    // The write only marks the owner dirty. The count moves to 2 with the first read, even though
    // that read is of another property, and the second read adds nothing.
    EXPECT_EQ(m_owner.m_nCalculations, 1);
    pCount->GetInt();
    pCount->GetInt();
    EXPECT_EQ(m_owner.m_nCalculations, 2);
    EXPECT_TRUE(bSawChange);
    EXPECT_FALSE(pWidth->IsChanged());

    // Writing an equal value is no change, and a property that is not managed does not mark its
    // owner, so neither write makes the container dirty.
    pWidth->SetFloat(0.1);
    pCount->SetManaged(false);
    pCount->SetInt(4);
    EXPECT_FALSE(m_owner.IsDirty());
}

TEST_F(Property, APushButtonRunsItsActionAndDirtiesNothing)
{
    RylProperty* pButton = m_owner.AddProperty("Reset", Boolean);
    m_owner.m_pButton = pButton;
    // Setting the button runs the owner's action at once and must not cause a recalculation as an
    // ordinary Boolean would.
    pButton->SetBool(true);
    EXPECT_EQ(m_owner.m_nPresses, 1);
    EXPECT_FALSE(m_owner.IsDirty());
}

TEST_F(Property, NumbersAndColoursStayInRange)
{
    RylProperty* pCount = m_owner.AddProperty("Count", Integer);
    // The upper end is INT_MAX itself. Passing through a float it would become 2147483648, which
    // an int cannot hold.
    pCount->SetClamp(0, INT_MAX);
    pCount->SetInt(INT_MAX);
    EXPECT_EQ(pCount->GetInt(), INT_MAX);
    pCount->SetClamp(0, 3);
    // Narrowing the range also limits the value already stored, without another write.
    EXPECT_EQ(pCount->GetInt(), 3);
    pCount->SetInt(-5);
    EXPECT_EQ(pCount->GetValue().ToInt(), 0);

    EXPECT_TRUE(m_app.m_vMessages.empty());
    // Setting a real range on an Integer property is reported but still takes effect. FLT_MAX
    // stands for an open end, so only the minimum is flagged.
    pCount->SetClamp(1.0, FLT_MAX);
    EXPECT_TRUE(m_app.Printed("called on property [Owner.Count] of type [Integer]"));
    float fMin, fMax;
    EXPECT_EQ(pCount->GetClamp(fMin, fMax), RylProperty::c_nHasMinimum);

    RylProperty* pColor = m_owner.AddProperty("Color", Color);
    pColor->SetColorRGBA(2.0f, -1.0f, 0.5f, 1.0f);
    // Channels are limited to 0 to 1 first, giving 1, 0, 0.5 and 1. Half of 255 is cut to 7F, and
    // red sits in the lowest byte with alpha in the highest.
    EXPECT_EQ(pColor->GetColor(), 0xFF7F00FFu);
}

// A float holds no whole number above 2^24 exactly: 1073741823 would round up to 1073741824.
TEST_F(Property, AWholeNumberKeepsToItsEndsExactly)
{
    RylProperty* pCount = m_owner.AddProperty("Count", Integer);
    pCount->SetClamp(-1073741823, 1073741823);
    pCount->SetInt(INT_MAX);
    EXPECT_EQ(pCount->GetInt(), 1073741823);
    pCount->SetInt(INT_MIN);
    EXPECT_EQ(pCount->GetInt(), -1073741823);
    int nMin = 0;
    int nMax = 0;
    EXPECT_EQ(pCount->GetClamp(nMin, nMax), RylProperty::c_nHasMinimum | RylProperty::c_nHasMaximum);
    EXPECT_EQ(std::pair(nMin, nMax), std::pair(-1073741823, 1073741823));

    // Open ends stay open, and a bound set as a real number keeps its whole part.
    RylProperty* pOpen = m_owner.AddProperty("Open", Integer);
    EXPECT_EQ(pOpen->GetClamp(nMin, nMax), 0);
    // Open ends are reported as -INT_MAX and INT_MAX with no flag set, so the return value has to
    // be checked to tell an open end from a real bound.
    EXPECT_EQ(std::pair(nMin, nMax), std::pair(-INT_MAX, INT_MAX));
    pOpen->SetClamp(2.5, FLT_MAX);
    pOpen->SetInt(0);
    EXPECT_EQ(pOpen->GetInt(), 2);
    EXPECT_EQ(pOpen->GetClamp(nMin, nMax), RylProperty::c_nHasMinimum);
}

TEST_F(Property, AnInterpolatedColourTakesItsCompanionsAlong)
{
    m_owner.AddProperty("Taken", Real);
    RylProperty* pTint = m_owner.AddProperty("Tint", InterpolatedColor);
    EXPECT_EQ(pTint->GetFloat(), 1.0);
    EXPECT_EQ(pTint->GetColor(), 0xFFFFFFFFu);
    m_owner.Refresh();
    // The companions belong to the main property: writing one of them has to mark the main one as
    // changed too.
    m_owner.FindProperty("Tint:Low color")->SetColor(1);
    EXPECT_TRUE(pTint->IsChanged());

    // A name already in use is refused. A successful rename carries over to the companions, which
    // stand before the main property in the list.
    EXPECT_FALSE(pTint->SetName("Taken"));
    EXPECT_TRUE(pTint->SetName("Shade"));
    EXPECT_EQ(m_owner.GetPropertyNames(),
              (TNames{"Taken", "Shade:High Color", "Shade:Low Color", "Shade:Interpolation", "Shade"}));
    m_owner.DeleteProperty(pTint);
    EXPECT_EQ(m_owner.GetPropertyNames(), TNames{"Taken"});
}

TEST_F(Property, HandlesTurnNullWhenTheirPropertyGoes)
{
    RylMultiProperty* pList = AddRows("List", 2);
    const CPropertyHandle hRemoved(pList->GetElement(0, 0));
    const CPropertyHandle hKept(pList->GetElement(1, 0));
    CPropertyHandle<CSplineProperty> hOfDeadOwner;
    {
        CPropertyOwner cOther;
        // The other owner dies at the closing brace, so the handle has to learn of it from the
        // property's destruction.
        hOfDeadOwner = cOther.AddSplineProperty("Curve");
        EXPECT_TRUE(hOfDeadOwner);
    }
    pList->RemoveInstance(0);
    EXPECT_FALSE(hOfDeadOwner);
    EXPECT_FALSE(hRemoved);
    // Removing row 0 renumbers the second row, but its property object stays the same, so the
    // handle still reads 11.
    EXPECT_EQ(hKept->GetInt(), 11);
}

TEST_F(Property, RemovingARowRenumbersTheLaterOnes)
{
    // The list name contains format characters on purpose. It must be kept as plain text, and only
    // the %d of the column patterns may be replaced by the row number.
    RylMultiProperty* pList = AddRows("100%s %d", 3);
    for (const int nOutside : {3, -2})
        pList->RemoveInstance(nOutside);
    pList->RemoveInstance(0);
    EXPECT_EQ(m_owner.GetPropertyNames(), (TNames{"100%s %d", "100%s %d:0:Material", "100%s %d:0:Weight",
                                                  "100%s %d:1:Material", "100%s %d:1:Weight"}));
    // Elements are counted row by row across the columns. After the removal, index 2 is the
    // Material of the second remaining row, which was created with 12; two rows of two columns end
    // at index 3.
    EXPECT_EQ(pList->GetElementAt(2)->GetInt(), 12);
    EXPECT_EQ(pList->GetElementAt(4), nullptr);
    EXPECT_EQ(pList->GetElementAt(-1), nullptr);

    // Two rows are left, so the third call meets an empty list and must do nothing.
    for (int i = 0; i < 3; ++i)
        pList->RemoveInstance();
    EXPECT_EQ(m_owner.GetProperties().size(), 1u);
}

TEST_F(Property, NewRowsTakeTheColumnsDefaultsAndChoices)
{
    RylMultiProperty* pList = AddRows("List", 1);
    pList->SetListed(false);
    pList->SetDefaultValues({7, 1.0f});
    // One value for two columns is refused as a whole, so the default of 7 set before must
    // survive.
    pList->SetDefaultValues({8});
    EXPECT_TRUE(m_app.Printed("size of default values"));
    pList->SetColumnEnumeration(0, {"Bark"}, {7});
    // The second column is of type Curve; the call is refused with a message instead of attaching
    // choices.
    pList->SetColumnEnumeration(1, {"Bark"}, {7});
    EXPECT_TRUE(m_app.Printed("index 1 is out of range"));

    const RylProperty* pMaterial = pList->AddInstance();
    EXPECT_EQ(pMaterial->GetInt(), 7);
    // The choices reach the row that already existed as well as the new one.
    EXPECT_TRUE(pMaterial->HasEnumeration() && pList->GetElement(0, 0)->HasEnumeration());
    EXPECT_FALSE(pMaterial->IsListed());
    EXPECT_EQ(pList->GetElement(1, 1)->GetType(), Curve);
    // The default 1.0 of a Curve column becomes a curve that gives 1 at the tested position.
    EXPECT_EQ(dynamic_cast<CSplineProperty&>(*pList->GetElement(1, 1)).Evaluate(0.3f), 1.0f);
}

TEST_F(Property, OnlyWellFormedPatternsMakeAList)
{
    // A single pattern may end in a space and %d; otherwise each pattern has to begin with ":%d:".
    // No patterns at all, a missing %d or a mixture of both styles is invalid.
    const std::pair<TNames, bool> c_aCases[] = {
        {{":Masks %d"}, true},       {{":%d:A", ":%d:B"}, true},  {{}, false},        {{":A"}, false},
        {{":A %d", ":B %d"}, false}, {{":%d:A", ":B %d"}, false}, {{":A:%d"}, false},
    };
    for (const auto& [vPatterns, bValid] : c_aCases)
    {
        m_app.m_strOutput.clear();
        RylMultiProperty* pList = m_owner.AddMultiProperty("List", vPatterns, {vPatterns.size(), Integer});
        // An invalid list is still returned as an object, so callers notice the failure when
        // AddInstance gives null.
        EXPECT_EQ(pList->AddInstance() != nullptr, bValid);
        EXPECT_EQ(m_app.Printed("Multiproperty [List] in container [Owner] is invalid"), !bValid);
    }
}

TEST_F(Property, ARefusedRowLeavesNoElementsBehind)
{
    struct SRefusesWeights : CPropertyOwner
    {
        bool AddPropertyToList(RylProperty* pProperty) override
        {
            // The first column is accepted and the second refused, so adding a row fails halfway
            // and the Material element already added has to be taken out again.
            return !pProperty->GetName().ends_with("Weight") && CPropertyOwner::AddPropertyToList(pProperty);
        }
    } sOwner;
    EXPECT_EQ(sOwner.AddMultiProperty("List", {":%d:Material", ":%d:Weight"}, {Integer, Real})->AddInstance(), nullptr);
    EXPECT_EQ(sOwner.GetPropertyNames(), TNames{"List"});
}

TEST_F(Property, CollectionSwitchesKeepTheirStateByMeshId)
{
    std::vector<SCollectionSwitch> vSwitches;
    // The callback looks at the switches whenever the owner recalculates, which may happen during
    // a rebuild, so the vector must not hold pointers to deleted properties at that time.
    m_owner.m_fnCalculate = [&] { AnyBooleanPropertySet(vSwitches); };
    RebuildCollectionProperties(m_owner, vSwitches, {{"A", 1}, {"B", 2}}, "C:");
    EXPECT_FALSE(AnyBooleanPropertySet(vSwitches));
    for (const SCollectionSwitch& sSwitch : vSwitches)
        sSwitch.m_pProperty->SetBool(true);

    // State follows the id, not the name: id 2 stays on under its new name, id 1 is gone and the
    // new id 3 starts off, although A was on under its old id.
    RebuildCollectionProperties(m_owner, vSwitches, {{"A", 3}, {"Renamed", 2}}, "C:");
    std::vector<int> vOn;
    CollectTrueProperties(vSwitches, vOn);
    EXPECT_EQ(vOn, std::vector<int>{2});
    EXPECT_EQ(m_owner.GetPropertyNames(), (TNames{"C:A", "C:Renamed"}));
}
} // namespace
