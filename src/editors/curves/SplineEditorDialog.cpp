/*
 * Edits one curve of several properties through a canvas, number boxes and two lists.
 * SetProperties decides what is edited: SetCurves fills the window through it, and losing
 * activation empties it. A change on the canvas arrives at NotifyCurveChanged, which copies the
 * first property's curve to the others, while the cascade, level and preset controls set each live
 * property themselves; both ways end in ChangeAll. The X and Y boxes move the canvas selection
 * instead. Undo is recorded before a change, by whatever starts it, and not by ChangeAll.
 */
#include "editors/curves/SplineEditorDialog.h"

#include "editors/curves/BezierSplineEditor.h"
#include "framework/app/RylSysApp.h"
#include "model/TreeModel.h"
#include "widgets/DoubleSpinBox.h"
#include "widgets/NoWheelComboBox.h"
#include "widgets/Theme.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace
{
constexpr QSize c_sizePresetIcon(24, 16);

QHBoxLayout* CreateRow(QWidget* pwOwner)
{
    auto* pLayout = new QHBoxLayout(pwOwner);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(3);
    return pLayout;
}

void AddPictureLabel(QBoxLayout* pLayout, const QString& strPicture, const QString& strToolTip)
{
    auto* pwLabel = new QLabel;
    pwLabel->setPixmap(QPixmap(AppDataFile("Property Bar/" + strPicture)));
    pwLabel->setToolTip(strToolTip);
    pLayout->addWidget(pwLabel);
}

// Without the blocker, valueChanged would record an undo step and apply a value that nobody typed.
void ShowValue(CDoubleSpinBox* pwSpin, float fValue)
{
    const QSignalBlocker blocker(pwSpin);
    pwSpin->setValue(fValue);
}

// The box's value if the user has changed it, else the unrounded one that it was given.
float ReadValue(const CDoubleSpinBox* pwSpin, float fShown)
{
    // Half a step is the most that rounding can account for. With a step of 0.001 and 0.33333
    // shown, the box holds 0.333; the difference of 0.00033 is below 0.0005, so 0.33333 comes
    // back. If the user types 0.334, the difference is 0.00067 and the box's own value counts.
    return std::abs(pwSpin->value() - fShown) <= 0.5 * pwSpin->singleStep() ? fShown : float(pwSpin->value());
}
} // namespace

CSplineEditorDialog::CSplineEditorDialog(QWidget* pParent)
    : QWidget(pParent, Qt::Tool | Qt::WindowStaysOnTopHint), m_pwPin(new QPushButton),
      m_pwEditor(new CBezierSplineEditor)
{
    setObjectName("SplineEditorDialog");
    setFocusProxy(m_pwEditor);
    resize(420, 300);

    m_pwPin->setIcon(AppIcon("Property Bar/pin.png"));
    m_pwPin->setToolTip(tr("Keep this window open"));
    m_pwPin->setCheckable(true);
    m_pwPin->setFocusPolicy(Qt::NoFocus);
    m_pwPin->setFixedWidth(24);

    QHBoxLayout* pTop = CreateRow(nullptr);
    pTop->setContentsMargins(3, 3, 3, 3);
    pTop->addWidget(m_pwParentControls = CreateParentControls());
    pTop->addStretch();
    pTop->addWidget(m_pwCurveControls = CreateCurveControls());
    pTop->addWidget(m_pwPin);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    pLayout->addLayout(pTop);
    pLayout->addWidget(m_pwEditor, 1);

    connect(m_pwEditor, &CBezierSplineEditor::AboutToChange, this, &CSplineEditorDialog::RecordCurveUndo);
    connect(m_pwEditor, &CBezierSplineEditor::CurveChanged, this, &CSplineEditorDialog::NotifyCurveChanged);
    connect(m_pwEditor, &CBezierSplineEditor::PositionChanged, this, &CSplineEditorDialog::SetXYBoxes);
    // The window starts empty. This comes last because Refresh uses the controls that the two
    // Create functions make.
    SetProperties({}, false);
}

QWidget* CSplineEditorDialog::CreateParentControls()
{
    auto* pwControls = new QWidget;
    QHBoxLayout* pLayout = CreateRow(pwControls);

    AddPictureLabel(pLayout, "ParentCurve.png", tr("Parent level"));
    pLayout->addWidget(m_pwParent = new CNoWheelComboBox);
    m_pwParent->setObjectName("m_pwParent");
    m_pwParent->setToolTip(tr("Parent level"));
    m_pwParent->setFixedWidth(40);
    // The index of an item is the stored level and its text is one more, so Refresh and Parent can
    // pass the index on unchanged.
    for (int nLevel = 0; nLevel <= CSplineProperty::c_nMaxParentLevel; ++nLevel)
        m_pwParent->addItem(QString::number(nLevel + 1));
    // activated comes from the user's choice and not from setCurrentIndex, so Refresh can set the
    // list without changing a property.
    connect(m_pwParent, &QComboBox::activated, this, &CSplineEditorDialog::Parent);

    AddPictureLabel(pLayout, "Cascade.png", tr("Cascade"));
    m_pwCascade = AddSpinBox(pLayout, "m_pwCascade", &CSplineEditorDialog::ApplyCascade);
    m_pwCascade->setToolTip(tr("Cascade"));
    m_pwCascade->setRange(-2.0, 2.0);
    m_pwCascade->setSingleStep(0.01);
    return pwControls;
}

QWidget* CSplineEditorDialog::CreateCurveControls()
{
    auto* pwControls = new QWidget;
    QHBoxLayout* pLayout = CreateRow(pwControls);

    // An item's index is its preset's number.
    pLayout->addWidget(m_pwPresets = new CNoWheelComboBox);
    m_pwPresets->setObjectName("m_pwPresets");
    m_pwPresets->setToolTip(tr("Set curve to preset"));
    m_pwPresets->setFixedWidth(50);
    m_pwPresets->setIconSize(c_sizePresetIcon);
    m_pwPresets->setMaxVisibleItems(20);
    m_pwPresets->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Item 0 is no preset but the picture that the closed list shows. Preset goes back to it after
    // each choice.
    m_pwPresets->addItem(AppIcon("Property Bar/Presets.png"), {});
    for (int nPreset = 1; nPreset <= RylBezierSpline::c_nPresetCount; ++nPreset)
    {
        const auto ePreset = ECurvePreset(nPreset);
        const QImage picture = RenderCurvePreview(RylBezierSpline(ePreset), false, {124, 192, 90}, c_sizePresetIcon);
        m_pwPresets->addItem(QPixmap::fromImage(picture), RylBezierSpline::GetPresetLabel(ePreset));
    }
    connect(m_pwPresets, &QComboBox::activated, this, &CSplineEditorDialog::Preset);

    pLayout->addWidget(new QLabel(" X"));
    m_pwX = AddSpinBox(pLayout, "m_pwX", &CSplineEditorDialog::ApplyXY);
    pLayout->addWidget(new QLabel(" Y"));
    m_pwY = AddSpinBox(pLayout, "m_pwY", &CSplineEditorDialog::ApplyXY);
    for (CDoubleSpinBox* pwSpin : {m_pwX, m_pwY})
    {
        pwSpin->setDecimals(3);
        pwSpin->setRange(-1e7, 1e7);
        pwSpin->setSingleStep(0.001);
    }
    return pwControls;
}

// A drag records one undo step at its start, and a typed value one of its own.
CDoubleSpinBox* CSplineEditorDialog::AddSpinBox(QBoxLayout* pLayout, const char* pszName,
                                                void (CSplineEditorDialog::*pfnApply)())
{
    auto* pwSpin = new CDoubleSpinBox;
    pwSpin->setObjectName(pszName);
    pwSpin->setFixedWidth(62);
    pLayout->addWidget(pwSpin);

    // While the flag is set, valueChanged records nothing, so a drag through fifty values leaves a
    // single undo step.
    connect(pwSpin, &CDoubleSpinBox::StartSpin, this, [this] {
        m_bSpinning = true;
        RecordCurveUndo();
    });
    connect(pwSpin, &CDoubleSpinBox::valueChanged, this, [this, pfnApply] {
        if (!m_bSpinning)
            RecordCurveUndo();
        (this->*pfnApply)();
    });
    // The finished curve is sent once more, since NotifyCurveChanged may have returned early while
    // the mouse button was down.
    connect(pwSpin, &CDoubleSpinBox::EndSpin, this, [this] {
        // Hiding the window also ends a drag, by which time it has been emptied.
        if (std::exchange(m_bSpinning, false) && isVisible())
            NotifyCurveChanged(false);
    });
    return pwSpin;
}

void CSplineEditorDialog::SetCurves(const std::vector<CSplineProperty*>& vCurves, ECurveKind eKind,
                                    const QPoint& ptGlobal, float fMinX, float fMaxX)
{
    m_fXRangeMin = fMinX;
    // ApplyXY divides by the width of the range, so equal bounds are widened to 1: 2 and 2 become
    // 2 to 3.
    m_fXRangeMax = fMaxX != fMinX ? fMaxX : fMinX + 1.0f;

    // The other curve serves where the first property lacks the one asked for.
    const bool bHasParent = !vCurves.empty() && vCurves[0]->HasFlag(ESplineFlag::HasParentCurve);
    const bool bHasProfile = !vCurves.empty() && vCurves[0]->HasFlag(ESplineFlag::HasProfileCurve);
    // With neither curve the window opens empty. The second argument is true if the parent curve
    // is asked for and only a profile exists, and false if the profile is asked for and only a
    // parent curve exists.
    SetProperties(bHasParent || bHasProfile ? vCurves : std::vector<CSplineProperty*>(),
                  bHasProfile && (eKind == ECurveKind::Profile || !bHasParent));

    // A pinned window keeps its place and only changes its content.
    if (!m_pwPin->isChecked())
    {
        move(ptGlobal);
        KeepWindowOnScreen(this);
    }
    showNormal();
    raise();
    activateWindow();
    setFocus();
}

// A list that is not empty must begin with a live property, as GetTitle dereferences it. Clearing
// m_bSpinning keeps a drag that was under way from sending its end to the new properties, or from
// suppressing their next undo step.
void CSplineEditorDialog::SetProperties(const std::vector<CSplineProperty*>& vCurves, bool bProfile)
{
    m_vProperties.assign(vCurves.begin(), vCurves.end());
    m_bEditProfile = bProfile;
    m_bSpinning = false;
    m_pwEditor->SetCurve(vCurves.empty() ? nullptr : vCurves[0], bProfile);
    setWindowTitle(GetTitle());
    Refresh();
}

void CSplineEditorDialog::Refresh()
{
    // If the first property is gone, the next live one takes its place on the canvas.
    // SetProperties calls Refresh again, which then finds a live first property or an empty list,
    // so this goes only one level deep.
    if (!m_vProperties.empty() && !m_vProperties[0])
        return SetProperties(GetLive(m_vProperties), m_bEditProfile);

    const CSplineProperty* pFirst = m_vProperties.empty() ? nullptr : m_vProperties[0].Get();
    m_pwCurveControls->setEnabled(pFirst);
    m_pwParentControls->setEnabled(pFirst && !m_bEditProfile && pFirst->HasFlag(ESplineFlag::HasParentLevel));
    // The row is enabled only if pFirst is set, so the pointer is not read otherwise. An index of
    // -1 leaves the list blank.
    m_pwParent->setCurrentIndex(m_pwParentControls->isEnabled() ? pFirst->GetParentLevel() : -1);
    ShowValue(m_pwCascade, pFirst ? pFirst->GetParentCascade() : 0.0f);
    m_pwEditor->SyncFromCurve();
}

// Three properties whose parent curves are edited give "Curve - (3 selected).Parent"; a single one
// shows its full name in place of the bracket.
QString CSplineEditorDialog::GetTitle() const
{
    if (m_vProperties.empty())
        return tr("Curve Editor");

    const CSplineProperty& first = *m_vProperties[0].Get();
    const QString strWhat = m_vProperties.size() == 1
                                ? " - " + QString::fromStdString(first.GetFullName())
                                : QString::asprintf(" - (%d selected)", int(m_vProperties.size()));
    const char* pszProfile = first.HasFlag(ESplineFlag::Distribution) ? ".Distribution" : ".Profile";
    return tr("Curve") + strWhat + (m_bEditProfile ? pszProfile : ".Parent");
}

// Works in two passes. All properties are changed and notified before EnsureUpToDate is called on
// any, because GetLive hands out plain pointers that would not notice a property being freed. The
// second pass goes through the handles, which do.
void CSplineEditorDialog::ChangeAll(const std::function<void(CSplineProperty&)>& change)
{
    for (CSplineProperty* pProperty : GetLive(m_vProperties))
    {
        change(*pProperty);
        pProperty->NotifyChanged();
    }
    // Bringing one owner up to date may free another's properties.
    for (const auto& handle : m_vProperties)
    {
        if (handle)
            handle->EnsureUpToDate();
    }
    SysApp().RequestRedraw();
    SysApp().UpdatePropertyBar(false, false);
}

void CSplineEditorDialog::NotifyCurveChanged(bool bCopyValues)
{
    if (m_vProperties.empty() || !m_vProperties[0])
        return;
    const CTreeModel* pModel = Shell().GetActiveModel();
    // During such a drag the other properties stay behind; a call after the button is released has
    // to bring them up to date.
    if (SysApp().IsMouseButtonDown(EMouseAction::Select) && pModel && pModel->DefersCurveEdits())
        return;

    // The source is copied first because ChangeAll writes to the first property as well.
    SCurveClipboard first;
    first.CopyFrom(*m_vProperties[0].Get(), m_bEditProfile);
    ChangeAll([&](CSplineProperty& property) {
        if (bCopyValues)
            first.PasteTo(property, m_bEditProfile);
        else
            EnsureCurve(property, m_bEditProfile) = first.m_cCurve;
    });
    if (bCopyValues)
        Refresh();
}

// fX runs from 0 to 1 along the curve and is shown in the caller's range: in a range of 10 to 20,
// 0.25 appears as 12.5. The unrounded values are kept for ReadValue.
void CSplineEditorDialog::SetXYBoxes(bool bEnableX, float fX, bool bEnableY, float fY)
{
    m_fShownX = std::lerp(m_fXRangeMin, m_fXRangeMax, fX);
    m_fShownY = fY;
    m_pwX->setEnabled(bEnableX);
    m_pwY->setEnabled(bEnableY);
    ShowValue(m_pwX, m_fShownX);
    ShowValue(m_pwY, m_fShownY);
}

// The reverse of SetXYBoxes: 12.5 in a range of 10 to 20 gives 0.25. Both boxes end here, so
// typing an X also sends Y, which ReadValue returns unrounded if it was left alone.
void CSplineEditorDialog::ApplyXY()
{
    const float fX = (ReadValue(m_pwX, m_fShownX) - m_fXRangeMin) / (m_fXRangeMax - m_fXRangeMin);
    m_pwEditor->MoveSelectionTo(fX, ReadValue(m_pwY, m_fShownY));
}

// Gives all properties the same cascade. The undo step has already been recorded by the
// connections made in AddSpinBox.
void CSplineEditorDialog::ApplyCascade()
{
    ChangeAll([this](CSplineProperty& property) { property.SetParentCascade(float(m_pwCascade->value())); });
}

void CSplineEditorDialog::Parent(int nLevel)
{
    RecordCurveUndo();
    ChangeAll([nLevel](CSplineProperty& property) { property.SetParentLevel(nLevel); });
}

void CSplineEditorDialog::Preset(int nPreset)
{
    m_pwPresets->setCurrentIndex(0);
    if (nPreset == 0)
        return;
    RecordCurveUndo();
    ChangeAll([&](CSplineProperty& property) { EnsureCurve(property, m_bEditProfile).SetPreset(nPreset); });
    // The selection belonged to the old points, so it goes before the canvas reads the new curve.
    // The zoom follows that reading, so that it works on the new shape.
    m_pwEditor->ClearSelection();
    m_pwEditor->SyncFromCurve();
    m_pwEditor->Zoom(false);
    m_pwEditor->setFocus();
}

bool CSplineEditorDialog::event(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::WindowDeactivate && isVisible())
    {
        // A number that is still being typed is applied first.
        for (CDoubleSpinBox* pwSpin : {m_pwCascade, m_pwX, m_pwY})
            pwSpin->interpretText();
        SetProperties({}, false);
        if (!m_pwPin->isChecked())
            hide();
    }
    return QWidget::event(pEvent);
}

void CSplineEditorDialog::keyPressEvent(QKeyEvent* pEvent)
{
    // A key event counts as handled unless a handler ignores it, as the base class does. These
    // four keys therefore end here, and the others are passed on as unhandled.
    const int nKey = pEvent->key();
    if (nKey != Qt::Key_Space && nKey != Qt::Key_Escape && nKey != Qt::Key_Return && nKey != Qt::Key_Enter)
        QWidget::keyPressEvent(pEvent);
}
