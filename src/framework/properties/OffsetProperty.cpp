// Reading a node's property. Creating and resetting its edit is in OffsetPropertyLink.cpp.
#include "framework/properties/OffsetProperty.h"

#include "framework/app/Messages.h"
#include "framework/math/MathUtilities.h"
#include "framework/properties/EditChoices.h"
#include "framework/properties/RylMultiProperty.h"
#include "framework/properties/SplineProperty.h"

using namespace EditChoice;

namespace
{
int ReadChoice(const RylProperty* pEdit)
{
    // A missing edit or lost row reads as "Generated", so callers fall back to the generator's
    // value without a null check of their own.
    return pEdit ? pEdit->GetInt() : c_nGenerated;
}

// With a generated ID of 7, an edit of 0 gives 7, -1 gives 0 and 12 gives 12. Other negative
// choices, such as -3 for the simple leaf, pass through unchanged.
int ResolveAssetChoice(int nEdit, int nGenerated)
{
    if (nEdit == c_nGenerated)
        return nGenerated;
    return nEdit == c_nNoAsset ? 0 : nEdit;
}

void ReportNotACurve(const RylProperty& cEdit)
{
    Printf("<error>[INTERNAL ERROR]Property '%s' improperly treated as curve.\n", cEdit.GetName());
}
} // namespace

void COffsetProperty::SetValue(const RylVariant& cValue, const RylBezierSpline* pCurve)
{
    // The tags fill the low four bits, so both pointer targets must be aligned to at least 16
    // bytes, or masking the tags off would change the address.
    static_assert(alignof(RylBezierSpline) > c_uiTagMask && alignof(COffsetLink) > c_uiTagMask);

    const RylPropertyType eType = cValue.GetType();
    if (eType == RylPropertyType::Real)
    {
        SetFloat(cValue.ToFloat(), pCurve);
    }
    else if (IsTextType(eType))
    {
        // Text does not fit in the 32 own bits, so it needs a link even on an unedited node.
        // Making the link first lets SetOwn store the curve there.
        EnsureLink().m_strOwnText = cValue.GetString();
        SetOwn(EKind::Text, 0, pCurve);
    }
    else
    {
        SetOwn(eType == RylPropertyType::Boolean ? EKind::Boolean : EKind::Integer, cValue.ToInt(), pCurve);
    }
}

COffsetProperty COffsetProperty::CopyValue() const
{
    COffsetProperty cCopy;
    cCopy.m_nOwnBits = m_nOwnBits;
    cCopy.m_nInheritedBits = m_nInheritedBits;
    // The linked tag is left out, because the copy holds the bare curve pointer. Sharing the link
    // would make both destructors delete it.
    const uintptr_t uiTags = m_uiPointerAndTags & (c_uiKindMask | c_uiInheritedIsReal);
    cCopy.m_uiPointerAndTags = reinterpret_cast<uintptr_t>(GetOwnCurve()) | uiTags;
    // EnsureLink gives the copy a link of its own, moves the curve pointer into it and keeps the
    // Text kind set above.
    if (GetKind() == EKind::Text)
        cCopy.EnsureLink().m_strOwnText = GetLink()->m_strOwnText;
    return cCopy;
}

RylVariant COffsetProperty::GetOwnValue() const
{
    switch (GetKind())
    {
    case EKind::Real:
        return std::bit_cast<float>(m_nOwnBits);
    case EKind::Integer:
        return m_nOwnBits;
    case EKind::Boolean:
        return m_nOwnBits != 0;
    case EKind::Text:
        break;
    }
    return GetLink()->m_strOwnText;
}

// Integer and Boolean bits are returned as they are, so large integers do not lose digits on a
// detour through float.
int COffsetProperty::GetOwnInt() const
{
    if (GetKind() == EKind::Integer || GetKind() == EKind::Boolean)
        return m_nOwnBits;
    return TruncateToInt(GetBaseFloat());
}

void COffsetProperty::SetInheritedValue(const RylVariant& cValue)
{
    const bool bReal = cValue.GetType() == RylPropertyType::Real;
    m_nInheritedBits = bReal ? std::bit_cast<int32_t>(cValue.ToFloat()) : cValue.ToInt();
    // The old flag is cleared first. Otherwise an integer stored after a real would be decoded as
    // float bits. Pointer, own kind and linked tag stay as they were.
    m_uiPointerAndTags = (m_uiPointerAndTags & ~c_uiInheritedIsReal) | (bReal ? c_uiInheritedIsReal : 0);
}

RylVariant COffsetProperty::GetInheritedValue() const
{
    if (m_uiPointerAndTags & c_uiInheritedIsReal)
        return std::bit_cast<float>(m_nInheritedBits);
    return m_nInheritedBits;
}

float COffsetProperty::GetOffsetFloat() const
{
    // A curve edit is also the linked property, so it has to be tested first to reach its curve
    // value.
    if (const CSplineProperty* pCurve = GetLinkedCurve())
        return pCurve->GetCurveValue();
    const RylProperty* pEdit = GetLinkedProperty();
    return pEdit ? static_cast<float>(pEdit->GetFloat()) : 0.0f;
}

int COffsetProperty::GetInt() const
{
    const COffsetLink* pLink = GetLink();
    if (!pLink)
        return GetOwnInt();
    const CSplineProperty* pCurve = pLink->m_pCurve;
    // Half is added to a curve's value before the conversion, so 1.6 goes in as 2.1. Other edits
    // already deliver an integer.
    const int nOffset = pCurve ? TruncateToInt(pCurve->GetCurveValue() + 0.5f) : GetOffsetInt();
    // The sum is formed in double, where two 32-bit integers add exactly; 2000000000 + 2000000000
    // would overflow an int.
    return TruncateToInt(static_cast<double>(GetOwnInt()) + nOffset);
}

// An edit of 1 means true and 2 means false, whatever the generator said; 0 leaves the decision to
// the own value.
bool COffsetProperty::GetBool() const
{
    const int nEdit = GetOffsetInt();
    if (nEdit != c_nGenerated)
        return nEdit == c_nTrue;
    return GetKind() == EKind::Boolean ? m_nOwnBits != 0 : GetOwnValue().ToBool();
}

int COffsetProperty::GetChoiceIndex() const
{
    const int nEdit = GetOffsetInt();
    // "Generated" takes position 0 of the edit's names and shifts the record's names up by one, so
    // an edit of 3 is position 2 in the record. The own value has no such shift.
    return nEdit != c_nGenerated ? nEdit - 1 : GetOwnInt();
}

int COffsetProperty::GetChoice() const
{
    return ResolveAssetChoice(ReadChoice(GetChoiceElement()), GetOwnInt());
}

int COffsetProperty::GetInheritedChoice() const
{
    // The generator's mesh is the inherited number, while its material is the own value that
    // GetChoice uses.
    return ResolveAssetChoice(ReadChoice(GetGeometryElement()), GetInheritedValue().ToInt());
}

int COffsetProperty::GetIntOverride() const
{
    const RylProperty* pEdit = GetLinkedProperty();
    // A missing edit is read as -1 here, not 0, because an edit of 0 is a real override.
    // GetOffsetInt would therefore give the wrong answer without an edit.
    const int nEdit = pEdit ? pEdit->GetInt() : c_nGeneratedDisplacement;
    return nEdit != c_nGeneratedDisplacement ? nEdit : GetOwnInt();
}

std::string COffsetProperty::GetString() const
{
    const RylProperty* pEdit = GetLinkedProperty();
    // A curve edit does not replace the text; the generator's value is returned then.
    return pEdit && !GetLinkedCurve() ? pEdit->GetString() : GetOwnValue().GetString();
}

// The 0 for a missing edit equals c_nGenerated, which GetBool and GetChoiceIndex rely on.
int COffsetProperty::GetOffsetInt() const
{
    const RylProperty* pEdit = GetLinkedProperty();
    return pEdit ? pEdit->GetInt() : 0;
}

RylVariant COffsetProperty::GetOffsetValue() const
{
    if (const CSplineProperty* pCurve = GetLinkedCurve())
        return pCurve->GetCurveValue();
    const RylProperty* pEdit = GetLinkedProperty();
    return pEdit ? pEdit->GetValue() : RylVariant(0);
}

bool COffsetProperty::HasNoOffset() const
{
    const RylProperty* pEdit = GetLinkedProperty();
    if (!pEdit)
        return true;
    // A list that has lost its row, or has no geometry column, reads as "Generated" there and so
    // counts as neutral.
    if (GetLink()->m_pList)
        return ReadChoice(GetChoiceElement()) == c_nGenerated && ReadChoice(GetGeometryElement()) == c_nGenerated;
    // This must precede the integer test at the end, since a displacement is neutral at -1 and 0
    // is a choice.
    if (GetLink()->m_bDisplacementChoice)
        return pEdit->GetInt() == c_nGeneratedDisplacement;
    // A curve edit is neutral only if both parts are: a value of 0 with a raised profile still
    // changes the node.
    if (const CSplineProperty* pCurve = GetLink()->m_pCurve)
        return pCurve->GetCurveValue() == 0.0f && pCurve->GetProfileSpline()->IsConstantZero();
    if (IsTextType(pEdit->GetType()))
        return pEdit->GetString().empty();
    return pEdit->GetType() == RylPropertyType::Integer ? pEdit->GetInt() == 0 : pEdit->GetValue().ToFloat() == 0.0f;
}

bool COffsetProperty::IsOffsetChanged() const
{
    // The choices of a list live in its elements, so those are asked and not the list itself.
    if (const RylMultiProperty* pList = GetLinkedList())
        return std::ranges::any_of(pList->GetAllElements(), &RylProperty::IsChanged);
    const RylProperty* pEdit = GetLinkedProperty();
    return pEdit && pEdit->IsChanged();
}

float COffsetProperty::EvaluateCurve(float fX) const
{
    const RylBezierSpline* pOwn = GetOwnCurve();
    const RylProperty* pEdit = GetLinkedProperty();
    if (!pEdit)
        return pOwn ? pOwn->Evaluate(fX) : 1.0f;

    const CSplineProperty* pCurve = GetLink()->m_pCurve;
    // The report does not end the call. A curve edit is still evaluated, with a null own curve if
    // there is none; an edit of another kind gives 0.
    if (!pCurve || !pOwn)
        ReportNotACurve(*pEdit);
    return pCurve ? pCurve->GetProfileSpline()->Evaluate(fX, pOwn) : 0.0f;
}

float COffsetProperty::ComputeDistributionImmediate(float fFraction) const
{
    if (const CSplineProperty* pCurve = GetLinkedCurve())
        return pCurve->ComputeDistributionImmediate(fFraction, GetOwnCurve());
    if (const RylProperty* pEdit = GetLinkedProperty())
        ReportNotACurve(*pEdit);
    else if (const RylBezierSpline* pOwn = GetOwnCurve())
        return pOwn->ComputeDistributionImmediate(fFraction);
    else
        Printf("<error>[INTERNAL ERROR] COffsetProperty::ComputeDistributionImmediate()\n");
    // After either report the fraction itself is returned, so 0.25 stays 0.25.
    return fFraction;
}

// Where an error is printed, vPositions stays as the caller passed it.
void COffsetProperty::ComputeDistribution(int nCount, std::vector<float>& vPositions) const
{
    if (const CSplineProperty* pCurve = GetLinkedCurve())
        pCurve->ComputeDistribution(nCount, vPositions, GetOwnCurve());
    else if (const RylProperty* pEdit = GetLinkedProperty())
        ReportNotACurve(*pEdit);
    else if (const RylBezierSpline* pOwn = GetOwnCurve())
        pOwn->ComputeDistribution(nCount, vPositions);
    else
        Printf("<error>[INTERNAL ERROR]Property improperly treated as curve.\n");
}

float COffsetProperty::FindX(float fValue) const
{
    const RylBezierSpline* pOwn = GetOwnCurve();
    if (const CSplineProperty* pCurve = GetLinkedCurve())
        return pCurve->GetProfileSpline()->FindX(fValue, pOwn);
    // With neither curve the value is taken as its own x, and nothing is reported.
    return pOwn ? pOwn->FindX(fValue) : fValue;
}

// The material of a list edit, or the edit itself. Null for a list that has lost its row.
RylProperty* COffsetProperty::GetChoiceElement() const
{
    // Row 0 is the list's only row. The material sits in column 1 behind a geometry column,
    // otherwise in column 0; AddListEdit sets this order.
    if (const RylMultiProperty* pList = GetLinkedList())
        return pList->GetElement(0, GetLink()->m_bGeometryColumn ? 1 : 0);
    return GetLinkedProperty();
}

RylProperty* COffsetProperty::GetGeometryElement() const
{
    const RylMultiProperty* pList = GetLinkedList();
    return pList && GetLink()->m_bGeometryColumn ? pList->GetElement(0, 0) : nullptr;
}
