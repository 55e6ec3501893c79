#pragma once

#include "framework/properties/RylBezierSpline.h"
#include "framework/properties/RylProperty.h"

#include <cstdint>
#include <memory>
#include <vector>

class RylXMLInterface;

enum class ESplineFlag : uint16_t
{
    // The members that the property carries: only these are shown and saved.
    HasValue = 1 << 0,
    HasVariance = 1 << 1,
    HasParentCurve = 1 << 2,
    HasProfileCurve = 1 << 3,
    HasEnabled = 1 << 4,
    HasEnabledCombo = 1 << 5,
    HasParentLevel = 1 << 6, // and ParentCascade

    // Evaluation
    ClampParent = 1 << 7,  // to [0, 1]
    ClampProfile = 1 << 8, // to [0, 1]
    Integer = 1 << 9,      // adds 0.5, so that truncating the result rounds it
    VarianceOff = 1 << 10,

    // Hints for the editors
    Distribution = 1 << 11,
    AltParentColour = 1 << 12,
    AltProfileColour = 1 << 13,
    ForceCurve = 1 << 14
};

// A curve-driven setting: a Value with a random Variance, a parent curve that scales it by the position on the
// parent, and a profile curve that gives a shape or a distribution along the object itself.
//
// Its own getters neither refresh the container nor write anything, so workers may use them. Every setter
// notifies when it changes something.
class CSplineProperty : public RylProperty
{
public:
    static constexpr int c_nMaxParentLevel = 8;

    // Values of EnabledCombo.
    static constexpr int c_nComboUnset = -1;
    static constexpr int c_nComboGenerated = 0;
    static constexpr int c_nComboOn = 1;
    static constexpr int c_nComboOff = 2;

    // Starts with Value 1, no curves, and the flags HasValue and HasParentLevel.
    CSplineProperty(const std::string& strName, RylPropertyContainer* pContainer);

    // The elements of a list's curve column are declared Curve; all other curve properties are Real.
    void SetDeclaredAsCurve() { SetDeclaredType(RylPropertyType::Curve); }

    // Clamps the members (except while objects are restored), tells the container and asks for a redraw. Call it
    // after editing one of the curves in place.
    void NotifyChanged();

    bool HasFlag(ESplineFlag eFlag) const { return (m_uiFlags & static_cast<uint16_t>(eFlag)) != 0; }
    void SetFlag(ESplineFlag eFlag, bool bSet = true);

    // The Value. The variant behind RylProperty::GetValue and GetFloat plays no part in a curve property.
    float GetCurveValue() const { return m_fValue; }
    void SetCurveValue(float fValue);
    int GetValueClamp(float& fMin, float& fMax) const;
    void SetValueClamp(float fMin, float fMax);

    float GetVariance() const { return m_fVariance; }
    void SetVariance(float fVariance);
    void SetVarianceClamp(float fMin, float fMax);

    int GetParentLevel() const { return m_nParentLevel; }
    void SetParentLevel(int nLevel);
    float GetParentCascade() const { return m_fParentCascade; }
    void SetParentCascade(float fCascade);

    // The Enabled switch that the property carries, not to be confused with RylProperty::IsEnabled.
    bool GetEnabledValue() const { return m_bEnabledValue; }
    void SetEnabledValue(bool bEnabled);
    int GetEnabledCombo() const { return m_nEnabledCombo; }
    void SetEnabledCombo(int nCombo);

    // A curve is null until it is first ensured or set; from then on it keeps its address.
    const RylBezierSpline* GetParentSpline() const { return m_pParentSpline.get(); }
    const RylBezierSpline* GetProfileSpline() const { return m_pProfileSpline.get(); }
    RylBezierSpline& EnsureParentSpline();
    RylBezierSpline& EnsureProfileSpline();
    void SetParentSpline(const RylBezierSpline& cCurve);
    void SetProfileSpline(const RylBezierSpline& cCurve);
    void SetParentPreset(ECurvePreset ePreset);
    void SetProfilePreset(ECurvePreset ePreset);

    // The parent curve times Value, plus a draw of the Variance; with bProfile, the bare profile curve.
    float Evaluate(float fX, CRandomStream* pStream = nullptr, bool bProfile = false,
                   const RylBezierSpline* pOther = nullptr) const;

    // The distributions of the profile curve; false, 0 and nothing without one.
    bool RandomDistributionSample(CRandomStream& cStream, RylSplinePoint& sSample,
                                  const RylBezierSpline* pOther = nullptr) const;
    bool DrawDistributionPosition(CRandomStream& cStream, float& fPosition) const;
    float ComputeDistributionImmediate(float fFraction, const RylBezierSpline* pOther = nullptr) const;
    void ComputeDistribution(int nCount, std::vector<float>& vPositions, const RylBezierSpline* pOther = nullptr,
                             bool bInverted = false) const;

    // The members, as children of the element under the cursor.
    void WriteXml(RylXMLInterface& cXml) const;
    void ReadXml(RylXMLInterface& cXml);

private:
    template <typename T>
    void Change(T& tMember, T tValue);

    std::unique_ptr<RylBezierSpline> m_pParentSpline;
    std::unique_ptr<RylBezierSpline> m_pProfileSpline;
    float m_fValue = 1.0f;
    float m_fValueMin = -FLT_MAX;
    float m_fValueMax = FLT_MAX;
    float m_fVariance = 0.0f;
    float m_fVarianceMin = -FLT_MAX;
    float m_fVarianceMax = FLT_MAX;
    float m_fParentCascade = 0.0f;
    int m_nParentLevel = 0;
    int m_nEnabledCombo = c_nComboGenerated;
    uint16_t m_uiFlags;
    bool m_bEnabledValue = false;
};
