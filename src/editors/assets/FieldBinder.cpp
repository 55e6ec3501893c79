/*
 * Connects each widget to a getter and a setter for a value of the record. Each Bind adds a
 * loader, which Load() runs to fill the widget, and connects the widget's signals to a handler
 * that stores only when editing is allowed and the value differs, recording undo first. Spin boxes
 * and colour buttons can send many values in one gesture, so they keep extra state to give these a
 * single step. Handlers hold a pointer to the binder, so it must not move while the connections
 * live.
 */
#include "editors/assets/FieldBinder.h"

#include "widgets/ColorButton.h"
#include "widgets/DoubleSpinBox.h"
#include "widgets/Shell.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

#include <memory>
#include <utility>

namespace
{
struct SSpinState
{
    double m_fShown = 0.0; // the record's value as the box rounds it
    bool m_bScrolling = false;
    bool m_bRecorded = false; // during this drag
};
} // namespace

// Builds the handler for fields where each change is its own step. Comparing with get() also drops
// the signal a loader causes, since the widget then shows what the record holds. Only the label's
// pointer is kept, so the text must live as long as the connection, as a literal does.
template <class TValue>
CFieldBinder::Setter<TValue> CFieldBinder::MakeEdit(const char* pszLabel, Getter<TValue> get, Setter<TValue> set) const
{
    return [this, pszLabel, get, set](TValue value) {
        if (!m_sHost.m_canEdit() || value == get())
            return;
        m_sHost.m_recordUndo(pszLabel);
        set(value);
    };
}

void CFieldBinder::Bind(CDoubleSpinBox* pwBox, const char* pszLabel, Getter<float> get, Setter<float> set)
{
    pwBox->setObjectName(pszLabel);
    // The lambdas capture by value, so they share one state through this pointer.
    const auto pState = std::make_shared<SSpinState>();
    m_vLoaders.push_back([=] {
        pwBox->setValue(get());
        pState->m_fShown = pwBox->value();
    });

    const auto store = [=, this] {
        // Compares with the rounded value, not the record's: in a box with two decimals, 0.126
        // shows as 0.13, and leaving the field untouched must not store 0.13.
        if (!m_sHost.m_canEdit() || pwBox->value() == pState->m_fShown)
            return;
        // Outside a drag the flag stays false, so every store records. In a drag the first store
        // finds false and leaves true, and later ones skip the undo until EndSpin clears both
        // flags.
        if (!std::exchange(pState->m_bRecorded, pState->m_bScrolling))
            m_sHost.m_recordUndo(pszLabel);
        pState->m_fShown = pwBox->value();
        set(float(pwBox->value()));
    };
    QObject* pReceiver = m_sHost.m_pReceiver;
    QObject::connect(pwBox, &CDoubleSpinBox::editingFinished, pReceiver, store);
    QObject::connect(pwBox, &CDoubleSpinBox::StartSpin, pReceiver, [=] { pState->m_bScrolling = true; });
    QObject::connect(pwBox, &CDoubleSpinBox::EndSpin, pReceiver,
                     [=] { pState->m_bScrolling = pState->m_bRecorded = false; });
    QObject::connect(pwBox, &CDoubleSpinBox::valueChanged, pReceiver, [=] {
        if (pState->m_bScrolling)
            store();
    });
}

void CFieldBinder::Bind(QComboBox* pwCombo, const char* pszLabel, Getter<int> get, Setter<int> set)
{
    pwCombo->setObjectName(pszLabel);
    m_vLoaders.push_back([=] { pwCombo->setCurrentIndex(get()); });
    QObject::connect(pwCombo, &QComboBox::currentIndexChanged, m_sHost.m_pReceiver, MakeEdit(pszLabel, get, set));
}

void CFieldBinder::Bind(QAbstractButton* pwCheck, const char* pszLabel, Getter<bool> get, Setter<bool> set)
{
    pwCheck->setObjectName(pszLabel);
    m_vLoaders.push_back([=] { pwCheck->setChecked(get()); });
    QObject::connect(pwCheck, &QAbstractButton::toggled, m_sHost.m_pReceiver, MakeEdit(pszLabel, get, set));
}

void CFieldBinder::Bind(QGroupBox* pwGroup, const char* pszLabel, Getter<bool> get, Setter<bool> set)
{
    pwGroup->setObjectName(pszLabel);
    pwGroup->setCheckable(true);
    m_vLoaders.push_back([=] { pwGroup->setChecked(get()); });
    QObject::connect(pwGroup, &QGroupBox::toggled, m_sHost.m_pReceiver, MakeEdit(pszLabel, get, set));
}

void CFieldBinder::Bind(QLineEdit* pwEdit, const char* pszLabel, Getter<std::string> get, Setter<std::string> set)
{
    pwEdit->setObjectName(pszLabel);
    m_vLoaders.push_back([=] { pwEdit->setText(QString::fromStdString(get())); });
    QObject::connect(pwEdit, &QLineEdit::editingFinished, m_sHost.m_pReceiver,
                     [pwEdit, edit = MakeEdit(pszLabel, get, set)] { edit(pwEdit->text().toStdString()); });
}

void CFieldBinder::Bind(CColorButton* pwButton, const char* pszLabel, Getter<uint32_t> get, Setter<uint32_t> set)
{
    pwButton->setObjectName(pszLabel);
    m_vLoaders.push_back([=] { pwButton->SetPackedColor(get()); });

    const auto picked = [=, this](const QColor& color) {
        if (!m_sHost.m_canEdit() || PackQColor(color) == get())
            return;
        // The first differing pick after the dialog opens uses up the flag. A pick equal to the
        // present value has returned above and leaves it set.
        if (std::exchange(m_bColorUndoPending, false))
            m_sHost.m_recordUndo(pszLabel);
        pwButton->SetColor(color);
        set(PackQColor(color));
    };
    const auto droppedOrPasted = [edit = MakeEdit(pszLabel, get, set)](const QColor& color) {
        edit(PackQColor(color));
    };

    QObject* pReceiver = m_sHost.m_pReceiver;
    QObject::connect(pwButton, &CColorButton::clicked, pReceiver, [=, this] { OpenColorDialog(pwButton, picked); });
    QObject::connect(pwButton, &CColorButton::colorChanged, pReceiver, droppedOrPasted);
    QObject::connect(pwButton, &CColorButton::pasteColor, pReceiver, droppedOrPasted);
}

void CFieldBinder::Load() const
{
    for (const auto& load : m_vLoaders)
        load();
}

void CFieldBinder::OpenColorDialog(CColorButton* pwButton, std::function<void(const QColor&)> onChange)
{
    if (!m_sHost.m_canEdit())
        return;
    m_pwColorDialogButton = pwButton;
    m_bColorUndoPending = true;
    Shell().OpenColorDialog(QString::fromStdString(m_sHost.m_getRecordName()) + ":" + pwButton->accessibleName(),
                            pwButton->GetColor(), m_sHost.m_pReceiver, std::move(onChange),
                            pwButton->mapToGlobal(pwButton->rect().bottomLeft()));
}

// Needed before another record is shown: the setters act on whichever record is current, so
// further picks would land on the new one. Does nothing when no button is attached.
void CFieldBinder::DetachColorDialog(const CColorButton* pwOnly)
{
    if (!m_pwColorDialogButton || (pwOnly && pwOnly != m_pwColorDialogButton))
        return;
    m_pwColorDialogButton = nullptr;
    Shell().DisconnectColorDialog(m_sHost.m_pReceiver);
}
