/*
 * Shows and edits one number through a spin box, with a slider or a thumb wheel beside it. Changes
 * from these editors meet in Edit, which applies them to the selection and then shows the first
 * property again. StartSpin records the undo step of a drag and sets m_bSpinning, during which
 * Edit records none. ShowNumber fixes the field that the spin box and wheel edit, and blocks
 * signals while it sets the widgets so that showing a value does not count as an edit.
 */
#include "editors/properties/QciNumeric.h"

#include "framework/properties/SplineProperty.h"
#include "model/graph/Node.h"
#include "widgets/DoubleSpinBox.h"
#include "widgets/ThumbWheel.h"

#include <QSlider>
#include <QWheelEvent>

#include <cfloat>
#include <climits>
#include <cmath>

namespace
{
constexpr int c_nLeastSliderRoom = 20;
constexpr int c_nSliderGap = 4;
constexpr double c_dWheelUnitsPerPixel = 0.01;

// Leaves the mouse wheel to the sheet, and lets go when it is hidden under the pointer.
class CSheetSlider : public QSlider
{
public:
    explicit CSheetSlider(QWidget* pParent) : QSlider(Qt::Horizontal, pParent)
    {
        setRange(0, c_nSliderMaximum);
        setFocusPolicy(Qt::ClickFocus);
    }

protected:
    void wheelEvent(QWheelEvent* pEvent) override { pEvent->ignore(); }
    void hideEvent(QHideEvent*) override
    {
        // A slider hidden during a drag may miss the real release, so one is made up. QSlider then
        // sends sliderReleased, which ends the spin; with nothing pressed it ignores the event.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(), QPointF(), Qt::LeftButton, {}, {});
        mouseReleaseEvent(&release);
    }
};

int GetSpinBoxWidth(int nSpanWidth)
{
    // A third of the span, held between 100 and 140 pixels but not wider than the span itself: 360
    // gives 120, 600 gives 140, 150 gives 100 and 80 gives 80.
    return std::min(std::clamp(nSpanWidth / 3, 100, 140), nSpanWidth);
}
} // namespace

void CQciNumeric::Release()
{
    m_pwSpinBox = nullptr;
    m_pwSlider = nullptr;
    m_pwWheel = nullptr;
    m_bSpinning = false;
    CQciProperty::Release();
}

void CQciNumeric::TakeSpinBox(const RylProperty& first)
{
    const bool bWhole = IsWholeNumber(first);
    const double dLimit = bWhole ? static_cast<double>(INT_MAX) : FLT_MAX;
    m_pwSpinBox = TakeWidget<CDoubleSpinBox>();
    m_pwSpinBox->setDecimals(bWhole ? 0 : 3);
    m_pwSpinBox->setSingleStep(bWhole ? 1.0 : 0.001);
    m_pwSpinBox->setRange(-dLimit, dLimit);

    connect(m_pwSpinBox, &CDoubleSpinBox::editingFinished, this, &CQciNumeric::EditingFinished);
    connect(m_pwSpinBox, &CDoubleSpinBox::StartSpin, this, &CQciNumeric::StartSpin);
    connect(m_pwSpinBox, &CDoubleSpinBox::EndSpin, this, &CQciNumeric::EndSpin);
    // Changes are applied as they come only during a spin. Typed digits wait for editingFinished,
    // so typing 250 does not apply 2 and 25 on the way.
    connect(m_pwSpinBox, &CDoubleSpinBox::valueChanged, this, [this] {
        if (m_bSpinning)
            EditingFinished();
    });
}

void CQciNumeric::TakeSliderOrWheel(const RylProperty& first)
{
    if (!IsSliderCandidate(first))
    {
        m_pwWheel = TakeWidget<CThumbWheel>();
        connect(m_pwWheel, &CThumbWheel::SignalValueChanged, this, &CQciNumeric::SlotThumbWheelMoved);
        connect(m_pwWheel, &CThumbWheel::SignalStartSpin, this, &CQciNumeric::StartSpin);
        connect(m_pwWheel, &CThumbWheel::SignalEndSpin, this, &CQciNumeric::EndSpin);
        return;
    }

    // The slider spans the bounds of the Value.
    const auto* pCurve = dynamic_cast<const CSplineProperty*>(&first);
    // A curve without a Value has no bounds to span and is left with the spin box alone.
    if (pCurve && !pCurve->HasFlag(ESplineFlag::HasValue))
        return;
    m_pwSlider = TakeWidget<CSheetSlider>();
    m_pwSlider->setPageStep(pCurve ? 250 : 10);
    connect(m_pwSlider, &QSlider::sliderPressed, this, &CQciNumeric::StartSpin);
    connect(m_pwSlider, &QSlider::sliderReleased, this, &CQciNumeric::EndSpin);
    // The position itself goes to each property, not a number worked out from the first one.
    connect(m_pwSlider, &QSlider::valueChanged, this,
            [this](int nPosition) { Edit([=](RylProperty& property) { ApplySliderPosition(property, nPosition); }); });
}

void CQciNumeric::ShowNumber(const RylProperty& first, ENumericField eField)
{
    m_eField = eField;
    const double dValue = GetNumber(first, eField);

    // Setting the value that is shown already would drop what the user has selected or begun to type.
    if (!m_pwSpinBox->hasFocus() || std::abs(dValue - m_pwSpinBox->value()) >= m_pwSpinBox->singleStep() / 2.0)
    {
        // With the focus in the box, this is reached only when the value is off by half a step or
        // more: at a step of 0.001, a shown 0.250 stays for 0.2504 and gives way to 0.2506.
        const QSignalBlocker blocker(m_pwSpinBox);
        m_pwSpinBox->setValue(dValue);
    }

    if (m_pwSlider)
    {
        const QSignalBlocker blocker(m_pwSlider);
        // A slider that is being dragged stays where the user holds it, even if the property has
        // clamped the value.
        if (!m_pwSlider->isSliderDown())
            m_pwSlider->setValue(GetSliderPosition(first));
        // The tooltip gives the Value even while the spin box shows another field.
        m_pwSlider->setToolTip(QString::number(GetNumber(first, ENumericField::Value), 'g', 6));
    }
}

void CQciNumeric::PlaceSpinBox(int nLeft, int nRight, int nKeptFree, bool bEnabled)
{
    // Beside a slider or wheel the box keeps to the right: a span from 0 to 359 is 360 wide, which
    // gives a box width of 120 and a left edge of 239. PlaceSliderOrWheel uses the same width and
    // ends at 235.
    if (m_pwSlider || m_pwWheel)
        nLeft = std::max(nLeft, nRight - GetSpinBoxWidth(nRight - nLeft + 1));
    Place(m_pwSpinBox, Span(nLeft, nRight - nKeptFree), bEnabled);
}

void CQciNumeric::PlaceSliderOrWheel(int nLeft, int nRight, bool bEnabled)
{
    const int nWidth = nRight - nLeft + 1;
    const int nSpinBoxWidth = GetSpinBoxWidth(nWidth);
    const QRect rect = Span(nLeft, nRight - nSpinBoxWidth - c_nSliderGap);
    // At least 20 pixels must remain beside the spin box. A width of 120 leaves exactly 20 next to
    // a box of 100 and passes; 119 does not.
    const bool bShown = nWidth - c_nLeastSliderRoom >= nSpinBoxWidth && !GetToolbox().ShowsVariance();
    Place(m_pwSlider, rect, bEnabled, bShown);
    Place(m_pwWheel, rect.adjusted(0, 3, 0, -2), bEnabled, bShown);
}

QString CQciNumeric::GetValueTint(const std::vector<RylProperty*>& vProperties, bool bNeutral) const
{
    // Differing values take precedence over the edited tint, and they are judged by the Value,
    // whichever field is shown.
    if (IsMixed(vProperties, [](const RylProperty& property) { return GetNumber(property, ENumericField::Value); }))
        return Tint(GetToolbox().palette().color(QPalette::Disabled, QPalette::Window).darker(110));
    const bool bNodeEdit = !bNeutral && dynamic_cast<const CNode*>(vProperties.front()->GetContainer());
    return bNodeEdit ? Tint(c_editedTint) : QString();
}

QString CQciNumeric::Tint(const QColor& color)
{
    return QString::asprintf("background-color:rgb(%d,%d,%d);", color.red(), color.green(), color.blue());
}

// ---- Edits ----

void CQciNumeric::StartSpin()
{
    // Must come before the first change of the drag, since Edit records nothing once m_bSpinning
    // is set.
    RecordSelection(GetProperties(), UndoLabel::c_szProperty);
    m_bSpinning = true;
}

void CQciNumeric::EditingFinished()
{
    Edit([eField = m_eField, dValue = m_pwSpinBox->value()](RylProperty& property) {
        SetNumber(property, eField, dValue);
    });
}

// Each object moves from its own value.
void CQciNumeric::SlotThumbWheelMoved(int nDelta)
{
    const RylProperty* pFirst = GetProperty();
    // Whole numbers move by the steps that the wheel has counted, others by 0.01 per unit, so a
    // delta of 25 adds 0.25. A movement too small for a whole step is dropped below without an
    // edit.
    const double dChange =
        pFirst && IsWholeNumber(*pFirst) ? m_pwWheel->GetWholeSteps() : nDelta * c_dWheelUnitsPerPixel;
    if (dChange == 0.0)
        return;
    Edit([eField = m_eField, dChange](RylProperty& property) {
        SetNumber(property, eField, GetNumber(property, eField) + dChange);
    });
}

void CQciNumeric::Edit(const std::function<void(RylProperty&)>& change)
{
    ApplyToSelection(GetProperties(), m_bSpinning ? UndoLabel::c_pszNone : UndoLabel::c_szProperty, change);

    // The property may have clamped the number, and its object may have had the sheet filled anew.
    if (const RylProperty* pFirst = GetProperty(); pFirst && m_pwSpinBox)
        ShowNumber(*pFirst, m_eField);
}
