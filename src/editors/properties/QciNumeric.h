// What the number row and the curve row share: a spin box with a slider or a thumb wheel at its left. A drag of any of
// them records its undo step when it starts, and then changes the properties as it goes.
#pragma once

#include "editors/properties/NumericValue.h"
#include "editors/properties/QciProperty.h"

class CDoubleSpinBox;
class CThumbWheel;
class QSlider;

class CQciNumeric : public CQciProperty
{
public:
    using CQciProperty::CQciProperty;

    void Release() override;

protected:
    void TakeSpinBox(const RylProperty& first);
    // The slider for a bounded fraction, else the wheel.
    void TakeSliderOrWheel(const RylProperty& first);
    CDoubleSpinBox* GetSpinBox() const { return m_pwSpinBox; }

    // Edits go to the field that was last shown.
    void ShowNumber(const RylProperty& first, ENumericField eField);
    // The spin box leaves nKeptFree pixels at its right. The slider and the wheel give way when the span is narrow.
    void PlaceSpinBox(int nLeft, int nRight, int nKeptFree, bool bEnabled);
    void PlaceSliderOrWheel(int nLeft, int nRight, bool bEnabled);

    // Style sheet declarations: for values that differ between the objects, and for a node's departure from its
    // generator. Empty for any other value.
    QString GetValueTint(const std::vector<RylProperty*>& vProperties, bool bNeutral) const;
    static QString Tint(const QColor& color);
    static inline const QColor c_editedTint{86, 96, 90};

private:
    void StartSpin();
    void EndSpin() { m_bSpinning = false; }
    void EditingFinished();
    void SlotThumbWheelMoved(int nDelta);
    void Edit(const std::function<void(RylProperty&)>& change);

    CDoubleSpinBox* m_pwSpinBox = nullptr;
    QSlider* m_pwSlider = nullptr;
    CThumbWheel* m_pwWheel = nullptr;
    ENumericField m_eField = ENumericField::Value;
    bool m_bSpinning = false;
};
