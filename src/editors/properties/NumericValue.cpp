/*
 * Reads and writes the number of a property as a double, whatever its kind, and maps it to slider
 * positions and a short text. Each function first checks whether the property is a curve, since a
 * curve has its own clamp, integer flag and variance. The slider functions build on GetBounds,
 * GetNumber and SetNumber, so they act on the value and never on the variance.
 */
#include "editors/properties/NumericValue.h"

#include "framework/properties/SplineProperty.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

namespace
{
struct SBounds
{
    double m_dMin;
    double m_dMax;
};

// Answers only when both ends are limited, since a slider needs a start and an end. A minimum
// alone gives nothing.
std::optional<SBounds> GetBounds(const RylProperty& property)
{
    float fMin = 0.0f;
    float fMax = 0.0f;
    const auto* pCurve = dynamic_cast<const CSplineProperty*>(&property);
    const int nEnds = pCurve ? pCurve->GetValueClamp(fMin, fMax) : property.GetClamp(fMin, fMax);
    if (nEnds != (RylProperty::c_nHasMinimum | RylProperty::c_nHasMaximum))
        return std::nullopt;
    return SBounds{fMin, fMax};
}
} // namespace

bool IsWholeNumber(const RylProperty& property)
{
    const auto* pCurve = dynamic_cast<const CSplineProperty*>(&property);
    return pCurve ? pCurve->HasFlag(ESplineFlag::Integer) : property.GetType() == RylPropertyType::Integer;
}

// The field matters for curves only; any other property gives its one number.
double GetNumber(const RylProperty& property, ENumericField eField)
{
    if (const auto* pCurve = dynamic_cast<const CSplineProperty*>(&property))
        return eField == ENumericField::Variance ? pCurve->GetVariance() : pCurve->GetCurveValue();
    return IsWholeNumber(property) ? property.GetInt() : property.GetFloat();
}

void SetNumber(RylProperty& property, ENumericField eField, double dValue)
{
    auto* pCurve = dynamic_cast<CSplineProperty*>(&property);
    if (pCurve && eField == ENumericField::Variance)
        pCurve->SetVariance(static_cast<float>(dValue));
    else if (pCurve)
        pCurve->SetCurveValue(static_cast<float>(dValue));
    else if (IsWholeNumber(property))
        property.SetInt(static_cast<int>(std::clamp<double>(dValue, -INT_MAX, INT_MAX)));
    else
        property.SetFloat(dValue);
}

bool IsSliderCandidate(const RylProperty& property)
{
    const std::optional<SBounds> bounds = GetBounds(property);
    if (!bounds || IsWholeNumber(property))
        return false;
    const double dValue = GetNumber(property, ENumericField::Value);
    // A value outside the bounds has no place on the slider, so such a property is refused.
    return dValue >= bounds->m_dMin && dValue <= bounds->m_dMax;
}

int GetSliderPosition(const RylProperty& property)
{
    const std::optional<SBounds> bounds = GetBounds(property);
    // Equal bounds would divide by zero below.
    if (!bounds || bounds->m_dMax <= bounds->m_dMin)
        return 0;
    const double dFraction =
        (GetNumber(property, ENumericField::Value) - bounds->m_dMin) / (bounds->m_dMax - bounds->m_dMin);
    // With bounds 2 and 6, the value 3 is a quarter of the way and gives 250. A value outside the
    // bounds goes to the nearer end.
    return static_cast<int>(std::lround(std::clamp(dFraction, 0.0, 1.0) * c_nSliderMaximum));
}

// The inverse of GetSliderPosition: 250 between 2 and 6 gives 3 again. The value lands on steps of
// a thousandth of the range.
void ApplySliderPosition(RylProperty& property, int nPosition)
{
    if (const std::optional<SBounds> bounds = GetBounds(property))
        SetNumber(property, ENumericField::Value,
                  std::lerp(bounds->m_dMin, bounds->m_dMax, static_cast<double>(nPosition) / c_nSliderMaximum));
}

QString AbbreviateVariance(double dVariance)
{
    const double dSize = std::abs(dVariance);
    // The plain sign stands for no variance, and for one too large to fit.
    if (dSize == 0.0 || dSize >= 1000.0)
        return "+/-";
    // 0.256 becomes .26, without the leading zero. 0.996 rounds to 100 hundredths, which two
    // digits cannot show, so it falls through and becomes 1.0.
    if (const long nHundredths = std::lround(dSize * 100.0); nHundredths < 100)
        return QString::asprintf(".%02ld", nHundredths);
    return dSize < 10.0 ? QString::number(dSize, 'f', 1) : QString::number(std::lround(dSize));
}
