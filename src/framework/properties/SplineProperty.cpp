/*
 * Keeps the settings of a curve-valued property: a value with variance, a parent level with
 * cascade, and two curves, parent and profile, that are created on first need. The plain setters
 * go through Change, which ignores an equal value, while the curve setters notify without
 * comparing. Both end in NotifyChanged, which clamps, marks the property, tells the container and
 * asks for a redraw. Evaluate combines curve, value and variance into one number, and the
 * distribution calls are passed to the profile curve. The flags decide which settings WriteXml and
 * ReadXml handle, so they must be set before reading.
 */
#include "framework/properties/SplineProperty.h"

#include "framework/app/RylSysApp.h"
#include "framework/math/MathUtilities.h"
#include "framework/math/RandomTable.h"
#include "framework/object/RylPropertyContainer.h"
#include "framework/xml/RylXMLInterface.h"

namespace
{
constexpr float c_fDefaultHandleLength = 0.001f;

void WriteCurve(RylXMLInterface& cXml, const char* pszElement, const RylBezierSpline& cCurve)
{
    // The cursor moves onto each new element, so every AddChild needs its GoToParent, or the next
    // element would be nested in this one.
    cXml.AddChild(pszElement);
    for (const RylSplineControlPoint& sPoint : cCurve.GetControlPoints())
    {
        cXml.AddChild("ControlPoint");
        cXml.WriteFloat("X", sPoint.X);
        cXml.WriteFloat("Y", sPoint.Y);
        cXml.WriteFloat("TangentX", sPoint.TangentX);
        cXml.WriteFloat("TangentY", sPoint.TangentY);
        cXml.WriteFloat("Length", sPoint.Length);
        cXml.GoToParent();
    }
    cXml.GoToParent();
}

// A curve spans x from 0 to 1, and its editor keeps every point within: the first and the last on the ends, the
// others between. A point that lies outside, or whose x is no number, is read where the editor would have kept it.
void KeepWithinRange(std::vector<RylSplineControlPoint>& vPoints)
{
    for (size_t i = 0; i < vPoints.size(); ++i)
    {
        float& fX = vPoints[i].X;
        // Written as a test for being inside, because NaN fails both comparisons and so goes on to
        // be replaced.
        if (fX >= 0.0f && fX <= 1.0f)
            continue;
        // The x values -0.2, NaN, 1.3 and 2 become 0, 0, 1 and 1. A point already inside keeps its
        // place, even the first or the last.
        if (i == 0 || i + 1 == vPoints.size())
            fX = i == 0 ? 0.0f : 1.0f;
        else
            fX = fX > 1.0f ? 1.0f : 0.0f;
    }
}

// The cursor stands on the curve's element, and stays there.
void ReadControlPoints(RylXMLInterface& cXml, RylBezierSpline& cCurve)
{
    // Cleared before looking for children, so an element without points leaves an empty curve and
    // not the earlier one or a preset.
    cCurve.Clear();
    if (!cXml.GoToFirstChild())
        return;
    // The points are gathered first, because KeepWithinRange has to know which one is last.
    std::vector<RylSplineControlPoint> vPoints;
    do
    {
        if (cXml.GetCurrentName() == "ControlPoint")
            vPoints.push_back({cXml.ReadFloat("X", 0.0f), cXml.ReadFloat("Y", 0.0f), cXml.ReadFloat("TangentX", 1.0f),
                               cXml.ReadFloat("TangentY", 0.0f), cXml.ReadFloat("Length", c_fDefaultHandleLength)});
    } while (cXml.GoToNextSibling());
    cXml.GoToParent();
    KeepWithinRange(vPoints);
    for (const RylSplineControlPoint& sPoint : vPoints)
        cCurve.AddControlPoint(sPoint);
}
} // namespace

// The base is declared Real, but the curve's own value lives in m_fValue, apart from the value
// that the base stores.
CSplineProperty::CSplineProperty(const std::string& strName, RylPropertyContainer* pContainer)
    : RylProperty(strName, pContainer, RylPropertyType::Real, true),
      m_uiFlags(static_cast<uint16_t>(ESplineFlag::HasValue) | static_cast<uint16_t>(ESplineFlag::HasParentLevel))
{
}

void CSplineProperty::NotifyChanged()
{
    // A document may set a value before the setting that widens its range.
    if (!SysApp().IsRestoringObjects())
    {
        // Clamping comes after the member was written: with a range of 0 to 1, SetCurveValue(5)
        // first stores 5 and then ends at 1.
        m_fValue = Clamp(m_fValue, m_fValueMin, m_fValueMax);
        m_fVariance = Clamp(m_fVariance, m_fVarianceMin, m_fVarianceMax);
        m_nParentLevel = Clamp(m_nParentLevel, 0, c_nMaxParentLevel);
    }
    MarkChanged();
    // Unlike RylProperty::Store, this does not ask whether the property is managed, so an
    // unmanaged one notifies too.
    if (RylPropertyContainer* pContainer = GetContainer())
        pContainer->NotifyPropertyChanged(EPropertyChange::Value, this);
    SysApp().RequestRedraw();
}

template <typename T>
void CSplineProperty::Change(T& tMember, T tValue)
{
    if (tMember == tValue)
        return;
    // tMember refers to the member itself, so the new value is in place when NotifyChanged clamps.
    tMember = tValue;
    NotifyChanged();
}

void CSplineProperty::SetFlag(ESplineFlag eFlag, bool bSet)
{
    const uint16_t uiBit = static_cast<uint16_t>(eFlag);
    // The cast is needed because the bit operations yield an int, and Change takes one type for
    // both arguments.
    Change(m_uiFlags, static_cast<uint16_t>(bSet ? m_uiFlags | uiBit : m_uiFlags & ~uiBit));
}

void CSplineProperty::SetCurveValue(float fValue)
{
    Change(m_fValue, fValue);
}

int CSplineProperty::GetValueClamp(float& fMin, float& fMax) const
{
    fMin = m_fValueMin;
    fMax = m_fValueMax;
    return DescribeClamp(fMin, fMax);
}

void CSplineProperty::SetValueClamp(float fMin, float fMax)
{
    // Both ends are written before the one notification. Going from 0..1 to 5..10 through two
    // calls of Change would clamp the value against 5..1 in between.
    if (fMin == m_fValueMin && fMax == m_fValueMax)
        return;
    m_fValueMin = fMin;
    m_fValueMax = fMax;
    NotifyChanged();
}

void CSplineProperty::SetVariance(float fVariance)
{
    Change(m_fVariance, fVariance);
}

void CSplineProperty::SetVarianceClamp(float fMin, float fMax)
{
    if (fMin == m_fVarianceMin && fMax == m_fVarianceMax)
        return;
    m_fVarianceMin = fMin;
    m_fVarianceMax = fMax;
    NotifyChanged();
}

void CSplineProperty::SetParentLevel(int nLevel)
{
    Change(m_nParentLevel, nLevel);
}

void CSplineProperty::SetParentCascade(float fCascade)
{
    // No range applies to the cascade; NotifyChanged clamps the value, the variance and the level.
    Change(m_fParentCascade, fCascade);
}

void CSplineProperty::SetEnabledValue(bool bEnabled)
{
    Change(m_bEnabledValue, bEnabled);
}

void CSplineProperty::SetEnabledCombo(int nCombo)
{
    Change(m_nEnabledCombo, nCombo);
}

RylBezierSpline& CSplineProperty::EnsureParentSpline()
{
    // Creates the curve without notifying, so a caller that changes it has to call NotifyChanged.
    if (!m_pParentSpline)
        m_pParentSpline = std::make_unique<RylBezierSpline>(ECurvePreset::LinearGrowth);
    return *m_pParentSpline;
}

RylBezierSpline& CSplineProperty::EnsureProfileSpline()
{
    if (!m_pProfileSpline)
        m_pProfileSpline = std::make_unique<RylBezierSpline>(ECurvePreset::Max);
    return *m_pProfileSpline;
}

void CSplineProperty::SetParentSpline(const RylBezierSpline& cCurve)
{
    // Assigns into the existing curve object and does not replace it, so references from
    // EnsureParentSpline stay good.
    EnsureParentSpline() = cCurve;
    NotifyChanged();
}

void CSplineProperty::SetProfileSpline(const RylBezierSpline& cCurve)
{
    EnsureProfileSpline() = cCurve;
    NotifyChanged();
}

void CSplineProperty::SetParentPreset(ECurvePreset ePreset)
{
    EnsureParentSpline().SetPreset(ePreset);
    NotifyChanged();
}

void CSplineProperty::SetProfilePreset(ECurvePreset ePreset)
{
    EnsureProfileSpline().SetPreset(ePreset);
    NotifyChanged();
}

float CSplineProperty::Evaluate(float fX, CRandomStream* pStream, bool bProfile, const RylBezierSpline* pOther) const
{
    // Without a profile curve a profile request falls back to the parent curve, yet still follows
    // the profile's clamp flag and skips value and variance. With neither curve the shape is 0.
    const RylBezierSpline* pCurve = bProfile && m_pProfileSpline ? GetProfileSpline() : GetParentSpline();
    float fResult = pCurve ? pCurve->Evaluate(fX, pOther) : 0.0f;
    // Limits the shape before it is scaled, so the result can still exceed 1 through m_fValue.
    if (HasFlag(bProfile ? ESplineFlag::ClampProfile : ESplineFlag::ClampParent))
        fResult = Clamp01(fResult);
    if (bProfile)
        return fResult;

    fResult *= m_fValue;
    // The variance is added after scaling and is not multiplied by the curve: shape 0.5, value 10
    // and variance 2 give 3 to 7. The stream is drawn from only when variance applies, which keeps
    // later draws the same otherwise.
    if (pStream && HasFlag(ESplineFlag::HasVariance) && !HasFlag(ESplineFlag::VarianceOff))
        fResult += pStream->DrawRange(-m_fVariance, m_fVariance);
    // The half makes a later cut to a whole number round a positive result: 2.7 becomes 3.2 and
    // then 3.
    return HasFlag(ESplineFlag::Integer) ? fResult + 0.5f : fResult;
}

bool CSplineProperty::RandomDistributionSample(CRandomStream& cStream, RylSplinePoint& sSample,
                                               const RylBezierSpline* pOther) const
{
    // Without a profile curve the answer is false, and neither the stream nor the sample is
    // touched.
    return m_pProfileSpline && m_pProfileSpline->RandomDistributionSample(cStream, sSample, pOther);
}

bool CSplineProperty::DrawDistributionPosition(CRandomStream& cStream, float& fPosition) const
{
    return m_pProfileSpline && m_pProfileSpline->DrawDistributionPosition(cStream, fPosition);
}

float CSplineProperty::ComputeDistributionImmediate(float fFraction, const RylBezierSpline* pOther) const
{
    return m_pProfileSpline ? m_pProfileSpline->ComputeDistributionImmediate(fFraction, pOther) : 0.0f;
}

void CSplineProperty::ComputeDistribution(int nCount, std::vector<float>& vPositions, const RylBezierSpline* pOther,
                                          bool bInverted) const
{
    // Without a profile curve vPositions keeps what it held.
    if (m_pProfileSpline)
        m_pProfileSpline->ComputeDistribution(nCount, vPositions, pOther, bInverted);
}

void CSplineProperty::WriteXml(RylXMLInterface& cXml) const
{
    if (HasFlag(ESplineFlag::HasValue))
        cXml.WriteFloat("Value", m_fValue);
    if (HasFlag(ESplineFlag::HasVariance))
        cXml.WriteFloat("Variance", m_fVariance);
    if (HasFlag(ESplineFlag::HasEnabled))
        cXml.WriteBool("Enabled", m_bEnabledValue);
    if (HasFlag(ESplineFlag::HasParentLevel))
    {
        cXml.WriteInt("ParentLevel", m_nParentLevel);
        cXml.WriteFloat("ParentCascade", m_fParentCascade);
    }
    if (HasFlag(ESplineFlag::HasEnabledCombo))
        cXml.WriteInt("EnabledCombo", m_nEnabledCombo);
    // A curve that was not created gets no element, and ReadXml then leaves the present curve as
    // it is.
    if (HasFlag(ESplineFlag::HasParentCurve) && m_pParentSpline)
        WriteCurve(cXml, "ParentSpline", *m_pParentSpline);
    if (HasFlag(ESplineFlag::HasProfileCurve) && m_pProfileSpline)
        WriteCurve(cXml, "ProfileSpline", *m_pProfileSpline);
}

void CSplineProperty::ReadXml(RylXMLInterface& cXml)
{
    // The members are written directly, not through the setters, so that one notification follows
    // at the end. A missing number takes the default given here, not its present value.
    if (HasFlag(ESplineFlag::HasValue))
        m_fValue = cXml.ReadFloat("Value", 1.0f);
    if (HasFlag(ESplineFlag::HasVariance))
        m_fVariance = cXml.ReadFloat("Variance", 0.0f);
    if (HasFlag(ESplineFlag::HasEnabled))
        m_bEnabledValue = cXml.ReadBool("Enabled", false);
    if (HasFlag(ESplineFlag::HasParentLevel))
    {
        // The lower end is held here because NotifyChanged clamps nothing while objects are being
        // restored.
        m_nParentLevel = std::max(cXml.ReadInt("ParentLevel", 0), 0);
        m_fParentCascade = cXml.ReadFloat("ParentCascade", 0.0f);
    }
    if (HasFlag(ESplineFlag::HasEnabledCombo))
        m_nEnabledCombo = cXml.ReadInt("EnabledCombo", c_nComboGenerated);
    if (HasFlag(ESplineFlag::HasParentCurve) && cXml.GoToChild("ParentSpline"))
    {
        // The preset of a newly created curve does not survive, as ReadControlPoints clears it
        // first. That call leaves the cursor on the curve's element, so one GoToParent leads back
        // to the property.
        ReadControlPoints(cXml, EnsureParentSpline());
        cXml.GoToParent();
    }
    if (HasFlag(ESplineFlag::HasProfileCurve) && cXml.GoToChild("ProfileSpline"))
    {
        ReadControlPoints(cXml, EnsureProfileSpline());
        cXml.GoToParent();
    }
    // Comes last, so that clamping and the container see the complete set of values.
    NotifyChanged();
}
