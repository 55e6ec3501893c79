/*
 * Turns the flags of a curve property into a row of editors and writes edits back to the whole
 * selection. TakeEditors picks the widgets by the flags of the first curve; from then on, loading
 * and placing go by which widget pointers are set. One spin box serves both Value and Variance,
 * and the toolbox's shared variance mode decides which of them it shows. Switch edits pass through
 * ChangeCurves, while the curve buttons hand the live curves to the shell's editor.
 */
#include "editors/properties/QciSpline.h"

#include "editors/curves/SplineButton.h"
#include "model/graph/Generator.h"
#include "model/graph/Node.h"
#include "widgets/DoubleSpinBox.h"
#include "widgets/NoWheelComboBox.h"

#include <QCheckBox>

#include <cmath>

namespace
{
using enum ESplineFlag;

constexpr int c_nCheckBoxWidth = 15;
constexpr int c_nComboWidth = 48;
constexpr int c_nVarianceWidth = 24;
constexpr int c_nGap = 3;
constexpr float c_fCurveTolerance = 0.001f;

const QColor c_mixedVarianceTint(80, 110, 105);
const QColor c_mixedValueButtonTint(210, 210, 210);
constexpr char c_szVarianceIconStyle[] = "background-image:url('appdata:Property Bar/VarianceIcon.png');"
                                         "background-position:center left; background-repeat:no-repeat;"
                                         "background-origin:padding; padding-left:12px;";

// The sheet gives this row curve properties only.
const CSplineProperty& AsCurve(const RylProperty& property)
{
    return static_cast<const CSplineProperty&>(property);
}

bool AreAlike(const RylBezierSpline* pFirst, const RylBezierSpline* pSecond)
{
    // Two missing curves are alike; a missing one and an existing one are not.
    if (!pFirst || !pSecond)
        return pFirst == pSecond;
    const auto& vFirst = pFirst->GetControlPoints();
    const auto& vSecond = pSecond->GetControlPoints();
    if (vFirst.size() != vSecond.size())
        return false;

    // The differences are summed over all points and all five coordinates, so the tolerance is for
    // the curve as a whole: three coordinates off by 0.0004 each make 0.0012 and count as
    // different.
    float fDifference = 0.0f;
    for (size_t i = 0; i < vFirst.size(); ++i)
    {
        using Point = RylSplineControlPoint;
        for (const auto pfCoordinate : {&Point::X, &Point::Y, &Point::TangentX, &Point::TangentY, &Point::Length})
            fDifference += std::abs(vFirst[i].*pfCoordinate - vSecond[i].*pfCoordinate);
    }
    return fDifference <= c_fCurveTolerance;
}

void LoadCurveButton(CSplineButton* pwButton, const std::vector<RylProperty*>& vCurves, bool bProfile)
{
    if (!pwButton)
        return;
    const auto CurveOf = [=](const RylProperty* pProperty) {
        return bProfile ? AsCurve(*pProperty).GetProfileSpline() : AsCurve(*pProperty).GetParentSpline();
    };
    // Everything is compared with the first curve, the one whose value the row shows; a single
    // deviation dims the button.
    const bool bAlike = std::ranges::all_of(
        vCurves, [&](const RylProperty* pOther) { return AreAlike(CurveOf(vCurves.front()), CurveOf(pOther)); });
    pwButton->SetCurveProperties(vCurves, bProfile, /*bDimmed=*/!bAlike);
}
} // namespace

void CQciSpline::Release()
{
    // Loading and placing treat a set pointer as a part that the property has, so one left over
    // from the last use would drive a widget that may now serve another row.
    m_pwEnabled = nullptr;
    m_pwEnabledCombo = nullptr;
    m_pwVariance = m_pwParentCurve = m_pwProfileCurve = nullptr;
    m_bFocusRequested = false;
    CQciNumeric::Release();
}

// ---- Widgets ----

void CQciSpline::TakeEditors(const RylProperty& first)
{
    const CSplineProperty& curve = AsCurve(first);
    if (curve.HasFlag(HasEnabled))
        TakeSwitch(curve);
    if (curve.HasFlag(HasValue) || curve.HasFlag(HasVariance))
    {
        TakeSliderOrWheel(curve);
        TakeSpinBox(curve);
    }
    // With only one of the two there is nothing to swap, and the spin box shows whichever exists.
    if (curve.HasFlag(HasValue) && curve.HasFlag(HasVariance))
    {
        m_pwVariance = TakeWidget<QPushButton>("VarianceButton");
        m_pwVariance->setFocusPolicy(Qt::ClickFocus);
        connect(m_pwVariance, &QPushButton::clicked, this, &CQciSpline::ValueVariance);
    }
    if (curve.HasFlag(HasParentCurve))
        m_pwParentCurve = TakeCurveButton(ECurveKind::Parent);
    if (curve.HasFlag(HasProfileCurve))
        m_pwProfileCurve = TakeCurveButton(ECurveKind::Profile);
}

void CQciSpline::TakeSwitch(const CSplineProperty& first)
{
    if (first.HasFlag(HasEnabledCombo))
    {
        m_pwEnabledCombo = TakeWidget<CNoWheelComboBox>("EnabledCombo");
        // Pooled combo boxes keep their entries, as resetting a widget doesn't remove them; adding
        // without this test would list them twice.
        if (m_pwEnabledCombo->count() == 0)
            m_pwEnabledCombo->addItems({tr("Gen"), tr("True"), tr("False")});
        // This signal comes from the user's choice only. Setting the index in LoadValues doesn't
        // raise it, so loading never writes back to the selection. The same holds for the check
        // box's clicked signal below.
        connect(m_pwEnabledCombo, &QComboBox::activated, this, [this](int nIndex) {
            ChangeCurves([=](CSplineProperty& curve) {
                // The first curve's flags chose the combo box, but others in the selection may
                // lack it and are left alone.
                if (curve.HasFlag(HasEnabledCombo))
                    curve.SetEnabledCombo(nIndex);
            });
        });
    }
    else
    {
        m_pwEnabled = TakeWidget<QCheckBox>();
        connect(m_pwEnabled, &QCheckBox::clicked, this,
                [this](bool bOn) { ChangeCurves([=](CSplineProperty& curve) { curve.SetEnabledValue(bOn); }); });
    }
    if (first.HasFlag(ForceCurve))
        connect(TakeNameButton("ForceLabel"), &QPushButton::clicked, this, &CQciSpline::NameClick);
}

CSplineButton* CQciSpline::TakeCurveButton(ECurveKind eKind)
{
    auto* pwButton = TakeWidget<CSplineButton>("CurveButton");
    pwButton->setFocusPolicy(Qt::ClickFocus);
    connect(pwButton, &QPushButton::clicked, this, [=, this] { EditCurves(*pwButton, eKind); });
    return pwButton;
}

void CQciSpline::LoadValues(const std::vector<RylProperty*>& vProperties)
{
    auto& first = static_cast<CSplineProperty&>(*vProperties.front());
    if (GetSpinBox())
        LoadNumbers(vProperties);
    LoadCurveButton(m_pwParentCurve, vProperties, /*bProfile=*/false);
    LoadCurveButton(m_pwProfileCurve, vProperties, /*bProfile=*/true);

    if (m_pwEnabled)
        m_pwEnabled->setChecked(first.GetEnabledValue());
    if (m_pwEnabledCombo)
    {
        // Loading can write here: an unset choice on the first curve becomes the generated one
        // before it is used as an index.
        if (first.GetEnabledCombo() == CSplineProperty::c_nComboUnset)
            first.SetEnabledCombo(CSplineProperty::c_nComboGenerated);
        m_pwEnabledCombo->setCurrentIndex(first.GetEnabledCombo());
    }
}

// The spin box shows one of Value and Variance, and the variance button tells of the other.
void CQciSpline::LoadNumbers(const std::vector<RylProperty*>& vCurves)
{
    const CSplineProperty& first = AsCurve(*vCurves.front());
    // Variance is shown when the sheet is in variance mode and the row has both numbers, or when
    // there is no Value at all. A row with a Value alone keeps showing it in either mode.
    const bool bVariance = (GetToolbox().ShowsVariance() && m_pwVariance) || !first.HasFlag(HasValue);
    ShowNumber(first, bVariance ? ENumericField::Variance : ENumericField::Value);

    QString strVarianceTint;
    // A difference within the selection takes precedence over the tint for a variance other than
    // zero. The result goes to the spin box in variance mode, otherwise to the variance button.
    if (IsMixed(vCurves, [](const RylProperty& curve) { return AsCurve(curve).GetVariance(); }))
        strVarianceTint = Tint(c_mixedVarianceTint);
    else if (m_pwVariance && first.GetVariance() != 0.0f)
        strVarianceTint = Tint(c_editedTint);

    // The selector keeps the icon out of the text field inside the box.
    Restyle(GetSpinBox(), bVariance ? "QAbstractSpinBox{" + strVarianceTint + c_szVarianceIconStyle + "}"
                                    : GetValueTint(vCurves, /*bNeutral=*/first.GetCurveValue() == 0.0f));
    if (!m_pwVariance)
        return;

    m_pwVariance->setText(bVariance ? "#" : AbbreviateVariance(first.GetVariance()));
    // The tooltip carries the number that the spin box is not showing, to six significant digits.
    m_pwVariance->setToolTip(QString::number(bVariance ? first.GetCurveValue() : first.GetVariance(), 'g', 6));
    if (!bVariance)
        Restyle(m_pwVariance, strVarianceTint);
    else if (IsMixed(vCurves, [](const RylProperty& curve) { return AsCurve(curve).GetCurveValue(); }))
        Restyle(m_pwVariance, Tint(c_mixedValueButtonTint) + "color:black;");
    else
        Restyle(m_pwVariance, {});
}

void CQciSpline::PlaceEditors(const RylProperty& first)
{
    // Moves right past each part as it is placed.
    int nLeft = GetValueLeft();
    const int nRight = GetValueRight();
    if (m_pwEnabled || m_pwEnabledCombo)
    {
        const int nWidth = m_pwEnabled ? c_nCheckBoxWidth : c_nComboWidth;
        Place(m_pwEnabled, Span(nLeft, nLeft + nWidth, 3), IsEditable(first));
        // Hidden in variance mode, yet its width is still skipped below, so the spin box stays put
        // when the mode changes.
        Place(m_pwEnabledCombo, Span(nLeft, nLeft + nWidth), IsEditable(first), !GetToolbox().ShowsVariance());
        nLeft += nWidth + c_nGap;
    }

    // A row without a check box counts as switched on.
    const bool bOn = first.IsEnabled() && !(m_pwEnabled && !m_pwEnabled->isChecked());
    const bool bEditable = bOn && IsEditable(first);
    // Keeps 24 + 3 + 1 = 28 pixels free at the right for the variance button. A curve with a
    // variance stays editable in variance mode, where IsEditable is false, because the number
    // shown is then the variance; one with a Value alone is locked.
    PlaceSpinBox(nLeft, nRight, m_pwVariance ? c_nVarianceWidth + c_nGap + 1 : 0,
                 AsCurve(first).HasFlag(HasVariance) ? bOn : bEditable);
    PlaceSliderOrWheel(nLeft, nRight, bEditable);
    // Depends on bOn, not bEditable; otherwise variance mode would disable the very button that
    // leads back.
    Place(m_pwVariance, Span(nRight - c_nVarianceWidth, nRight), bOn);

    const int nHalfColumn = GetToolbox().GetMetrics().m_nRightColumn / 2;
    // With no spin box, the curve buttons move into the value column.
    int nX = GetSpinBox() ? nRight + c_nGap : nLeft;
    for (CSplineButton* pwButton : {m_pwParentCurve, m_pwProfileCurve})
    {
        if (!pwButton)
            continue;
        const QRect rcButton(QPoint(nX, GetRowRect().top() + 2),
                             QSize(nHalfColumn - c_nGap, GetRowRect().height() - 3));
        Place(pwButton, rcButton, bEditable);
        // For a right column of 75 the half is 37: buttons are 34 wide and start 36 apart, leaving
        // 2 pixels between. A missing parent curve gives its place to the profile curve.
        nX += nHalfColumn - 1;
    }

    // Waits until the spin box has been placed and shown. It exists here, because only the
    // variance button raises the request and that button is taken together with a spin box.
    if (std::exchange(m_bFocusRequested, false))
    {
        GetSpinBox()->setFocus();
        GetSpinBox()->selectAll();
    }
}

// ---- Edits ----

void CQciSpline::ChangeCurves(const std::function<void(CSplineProperty&)>& change)
{
    ApplyToSelection(GetProperties(), UndoLabel::c_szProperty,
                     [&](RylProperty& property) { change(static_cast<CSplineProperty&>(property)); });
}

void CQciSpline::ValueVariance()
{
    GetToolbox().ToggleVariance();
    // Set ahead of the relayout, in which PlaceEditors uses it up.
    m_bFocusRequested = true;
    GetToolbox().Relayout();
}

void CQciSpline::EditCurves(const CSplineButton& button, ECurveKind eKind)
{
    std::vector<CSplineProperty*> vCurves;
    // Curves deleted since the row was filled are left out.
    for (RylProperty* pProperty : GetLive(GetProperties()))
        vCurves.push_back(static_cast<CSplineProperty*>(pProperty));
    Shell().EditCurves(vCurves, eKind, button.mapToGlobal(button.rect().topRight()), 0.0f, 1.0f);
}

void CQciSpline::NameClick()
{
    const RylProperty* pFirst = GetProperty();
    const RylPropertyContainer* pObject = pFirst ? pFirst->GetContainer() : nullptr;
    const auto* pNode = dynamic_cast<const CNode*>(pObject);
    // The curve may belong to a node, which leads to its generator, or to the generator itself.
    // With any other owner, or no live property, the click does nothing.
    if (const CGenerator* pGenerator = pNode ? pNode->GetGenerator() : dynamic_cast<const CGenerator*>(pObject))
        pGenerator->SelectForceByName(GetLabel().toStdString());
}
