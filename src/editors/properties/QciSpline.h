// The row of a curve property. It has an editor for each part that the property carries: a switch, the Value or the
// Variance with a button that swaps the two throughout the sheet, and a button for each of its curves.
#pragma once

#include "editors/properties/QciNumeric.h"
#include "widgets/Shell.h"

class CSplineButton;
class QCheckBox;
class QComboBox;

class CQciSpline : public CQciNumeric
{
public:
    using CQciNumeric::CQciNumeric;

    void Release() override;

private:
    void TakeEditors(const RylProperty& first) override;
    void LoadValues(const std::vector<RylProperty*>& vProperties) override;
    void PlaceEditors(const RylProperty& first) override;

    void TakeSwitch(const CSplineProperty& first);
    CSplineButton* TakeCurveButton(ECurveKind eKind);
    void LoadNumbers(const std::vector<RylProperty*>& vCurves);

    void ChangeCurves(const std::function<void(CSplineProperty&)>& change);
    void ValueVariance();
    void EditCurves(const CSplineButton& button, ECurveKind eKind);
    void NameClick();

    QCheckBox* m_pwEnabled = nullptr;
    QComboBox* m_pwEnabledCombo = nullptr;
    QPushButton* m_pwVariance = nullptr;
    CSplineButton* m_pwParentCurve = nullptr;
    CSplineButton* m_pwProfileCurve = nullptr;
    bool m_bFocusRequested = false;
};
