// Creating a node's edit of a property, resetting it and keeping its choices in step with the model's assets.
#include "framework/properties/OffsetProperty.h"

#include "framework/object/RylPropertyContainer.h"
#include "framework/properties/EditChoices.h"
#include "framework/properties/EditRecord.h"
#include "framework/properties/RylMultiProperty.h"
#include "framework/properties/SplineProperty.h"

#include <algorithm>

using namespace EditChoice;

namespace
{
CSplineProperty* AddCurveEdit(RylPropertyContainer& cOwner, const SEditRecord& sRecord)
{
    CSplineProperty* pCurve = cOwner.AddSplineProperty(sRecord.m_strName);
    if (pCurve)
    {
        pCurve->SetFlag(ESplineFlag::HasValue, sRecord.m_bHasValue);

        // The profile exists from the start, so that no reader has to create it.
        pCurve->SetProfilePreset(ECurvePreset::Min);
    }
    return pCurve;
}

RylProperty* AddBooleanChoiceEdit(RylPropertyContainer& cOwner, const SEditRecord& sRecord)
{
    // Built once and shared by all these edits, so a node does not carry its own copy of the
    // names. The values are those that GetBool compares with.
    static const auto c_pChoices = std::make_shared<const RylPropertyEnumeration>(
        RylPropertyEnumeration{{"Generated", "True", "False"}, {c_nGenerated, c_nTrue, c_nFalse}});

    RylProperty* pEdit = cOwner.AddProperty(sRecord.m_strName, RylPropertyType::Integer, true);
    if (pEdit)
        pEdit->ShareEnumeration(c_pChoices);
    return pEdit;
}

RylMultiProperty* AddListEdit(RylPropertyContainer& cOwner, const SEditRecord& sRecord)
{
    // The order of the patterns is the column order that GetGeometryElement and GetChoiceElement
    // index by, so geometry has to stay in front.
    std::vector<std::string> vPatterns;
    if (sRecord.m_bGeometryColumn)
        vPatterns.push_back(":%d:Geometry");
    vPatterns.push_back(":%d:Material");

    const std::vector<RylPropertyType> vTypes(vPatterns.size(), RylPropertyType::Integer);
    RylMultiProperty* pList = cOwner.AddMultiProperty(sRecord.m_strName, vPatterns, vTypes, true);
    if (pList)
    {
        // The readers look only at row 0, so the list gets that row at once and the user can
        // neither add nor remove any.
        pList->AddInstance();
        pList->SetMaxInstances(1);
        pList->SetUserResizable(false);
    }
    return pList;
}

RylProperty* AddPlainEdit(RylPropertyContainer& cOwner, const SEditRecord& sRecord)
{
    RylProperty* pEdit = cOwner.AddProperty(sRecord.m_strName, sRecord.m_eType, true);
    if (pEdit && !sRecord.m_vChoiceNames.empty())
    {
        std::vector<std::string> vNames = sRecord.m_vChoiceNames;
        // The extra name moves the record's names up by one, which GetChoiceIndex takes back. An
        // edit that only steers the property bar keeps the record's own numbering.
        if (!sRecord.m_bRefreshPropertyBar)
            vNames.insert(vNames.begin(), "Generated");
        pEdit->SetEnumeration(std::move(vNames));
    }
    return pEdit;
}

// Offers the special choices, of which the first is "Generated", and then the assets.
void OfferChoices(RylProperty& cEdit, const std::vector<SAssetListEntry>& vSpecials,
                  const std::vector<SAssetListEntry>& vAssets, bool bKeepChoice = false)
{
    // Name and value of a choice share an index in these two lists, so both are filled together.
    std::vector<std::string> vNames;
    std::vector<int> vValues;
    for (const auto* pEntries : {&vSpecials, &vAssets})
    {
        for (const SAssetListEntry& sEntry : *pEntries)
        {
            vNames.push_back(sEntry.m_strName);
            vValues.push_back(sEntry.m_nId);
        }
    }

    // Looked up before the values are moved into the edit, after which the list can no longer be
    // searched.
    const bool bStillOffered = std::ranges::find(vValues, cEdit.GetInt()) != vValues.end();
    cEdit.SetEnumeration(std::move(vNames), std::move(vValues));
    // If material 12 is chosen and no longer among the assets, the edit goes back to the first
    // special choice. Callers must therefore pass at least one special, with "Generated" in front.
    if (!bStillOffered && !bKeepChoice)
        cEdit.SetInt(vSpecials.front().m_nId);
}
} // namespace

COffsetLink& COffsetProperty::EnsureLink()
{
    if (COffsetLink* pLink = GetLink())
        return *pLink;
    // The curve has to be read while the pointer word still holds it; the next line overwrites
    // that word with the link's address. The kind tags are carried over, so the own value keeps
    // its meaning.
    auto* pLink = new COffsetLink{.m_pOwnCurve = GetOwnCurve()};
    m_uiPointerAndTags = reinterpret_cast<uintptr_t>(pLink) | (m_uiPointerAndTags & c_uiTagMask) | c_uiLinked;
    return *pLink;
}

void COffsetProperty::CreateLink(RylPropertyContainer& cOwner, const SEditRecord& sRecord)
{
    // The test is for an edit, not for a link, because a text value may have made a link already.
    // That link is then reused with its text and curve.
    if (GetLinkedProperty())
        return;

    COffsetLink& cLink = EnsureLink();
    // The setters of the choices get no record later, so the link remembers what they need from
    // it.
    cLink.m_bMaterialChoice = sRecord.m_bMaterialChoice;
    cLink.m_bGeometryColumn = sRecord.m_bGeometryColumn;
    cLink.m_bCardsEntry = sRecord.m_bCardsEntry;
    cLink.m_bSimpleLeafEntry = sRecord.m_bSimpleLeafEntry;
    cLink.m_bInheritedEntry = sRecord.m_bInheritedEntry;
    cLink.m_bDisplacementChoice = sRecord.m_bDisplacementChoice;

    // A profile curve decides before the type does, so an Integer or Real property with a profile
    // becomes a curve edit. The typed pointers are set along with m_pProperty, and the getters
    // tell the kinds apart by them.
    if (sRecord.m_bProfileCurve)
        cLink.m_pProperty = cLink.m_pCurve = AddCurveEdit(cOwner, sRecord);
    else if (sRecord.m_eType == RylPropertyType::Boolean && !sRecord.m_bPlainBoolean)
        cLink.m_pProperty = AddBooleanChoiceEdit(cOwner, sRecord);
    else if (sRecord.m_bMaterialGroup)
        cLink.m_pProperty = cLink.m_pList = AddListEdit(cOwner, sRecord);
    else
        cLink.m_pProperty = AddPlainEdit(cOwner, sRecord);

    // If the container returned no edit, the link stays without one and the property reads as
    // unedited.
    if (cLink.m_pProperty)
        cLink.m_pProperty->SetSaved(sRecord.m_bSaved);
}

void COffsetProperty::InitializeLink(const SEditRecord& sRecord)
{
    if (CSplineProperty* pCurve = GetLinkedCurve())
    {
        // The edit only adds a value and a profile to the generator's curve, so variance and
        // parent curve are switched off.
        pCurve->SetFlag(ESplineFlag::HasVariance, false);
        pCurve->SetFlag(ESplineFlag::HasParentCurve, false);
        pCurve->SetFlag(ESplineFlag::HasProfileCurve);
        pCurve->SetFlag(ESplineFlag::Distribution, sRecord.m_bDistributionProfile);
        pCurve->SetFlag(ESplineFlag::AltProfileColour, sRecord.m_bAltProfileColour);
        pCurve->SetFlag(ESplineFlag::Integer, sRecord.m_eType == RylPropertyType::Integer);
    }
    ResetOffset();
}

// Writes for each kind of edit the state that HasNoOffset recognises as neutral; the two must
// change together.
void COffsetProperty::ResetOffset()
{
    RylProperty* pEdit = GetLinkedProperty();
    if (!pEdit)
        return;

    // Displacements come first because their neutral value is -1. The general branch below would
    // not write that.
    if (GetLink()->m_bDisplacementChoice)
    {
        pEdit->SetValue(c_nGeneratedDisplacement);
    }
    else if (const RylMultiProperty* pList = GetLink()->m_pList)
    {
        for (RylProperty* pElement : pList->GetAllElements())
            pElement->SetValue(c_nGenerated);
    }
    else if (CSplineProperty* pCurve = GetLink()->m_pCurve)
    {
        pCurve->SetCurveValue(0.0f);
        // A profile that is already zero is not written again. The spline exists by now, since
        // AddCurveEdit gave it a preset.
        if (!pCurve->GetProfileSpline()->IsConstantZero())
            pCurve->SetProfilePreset(ECurvePreset::Min);
    }
    else if (!pEdit->IsAction()) // writing to a push button would press it
    {
        pEdit->SetValue(RylVariant(pEdit->GetType()));
    }
}

void COffsetProperty::SetOverrideChoices(const std::vector<SAssetListEntry>& vMaterials, bool bOfferInherit)
{
    RylProperty* pEdit = GetChoiceElement();
    // An element can only come from a link, so GetLink() is not null once pEdit is set.
    if (!pEdit || !GetLink()->m_bMaterialChoice)
        return;

    std::vector<SAssetListEntry> vSpecials = {{"Generated", c_nGenerated}};
    // Stored as -1, which GetChoice resolves to material ID 0.
    if (bOfferInherit)
        vSpecials.push_back({"Inherit", c_nNoAsset});
    OfferChoices(*pEdit, vSpecials, vMaterials);
}

void COffsetProperty::SetLeafChoices(const std::vector<SAssetListEntry>& vMeshes)
{
    // Lists without a geometry column give null here and are left alone.
    RylProperty* pEdit = GetGeometryElement();
    if (!pEdit || !GetLink()->m_bMaterialChoice)
        return;

    // "Cards" and "None" are two labels for the same stored -1, so the label does not affect what
    // GetInheritedChoice returns.
    std::vector<SAssetListEntry> vSpecials = {{"Generated", c_nGenerated},
                                              {GetLink()->m_bCardsEntry ? "Cards" : "None", c_nNoAsset}};
    if (GetLink()->m_bInheritedEntry)
        vSpecials.push_back({"Inherit", c_nInheritMesh});
    if (GetLink()->m_bSimpleLeafEntry)
        vSpecials.push_back({"Simple leaf", c_nSimpleLeaf});
    // A stored -2 survives even where "Inherit" is not offered at the moment. A -3 without its
    // entry falls back to "Generated".
    OfferChoices(*pEdit, vSpecials, vMeshes, /*bKeepChoice=*/pEdit->GetInt() == c_nInheritMesh);
}

void COffsetProperty::SetNoiseChoices(const std::vector<SAssetListEntry>& vDisplacements)
{
    RylProperty* pEdit = GetLinkedProperty();
    if (!pEdit || !GetLink()->m_bDisplacementChoice)
        return;

    // "Generated" is in front with -1, so an edit whose displacement 5 is gone returns to -1 and
    // not to 0, which would count as an override.
    OfferChoices(*pEdit,
                 {{"Generated", c_nGeneratedDisplacement}, {"Noise", c_nNoise}, {"Use material", c_nUseMaterial}},
                 vDisplacements);
}
