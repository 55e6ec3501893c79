// Ties the widgets of a pane to the values of its record: it fills them, and turns what the user does to them into an
// undo step followed by a store. An edit that leaves a value as it was does neither.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CColorButton;
class CDoubleSpinBox;
class QAbstractButton;
class QColor;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QObject;

class CFieldBinder
{
public:
    template <class TValue>
    using Getter = std::function<TValue()>;
    template <class TValue>
    using Setter = std::function<void(TValue)>;

    struct SHost
    {
        QObject* m_pReceiver; // of the widgets' signals and of the colour dialog
        std::function<bool()> m_canEdit;
        std::function<void(const char*)> m_recordUndo;
        std::function<std::string()> m_getRecordName;
    };

    explicit CFieldBinder(SHost sHost) : m_sHost(std::move(sHost)) {}

    // The label is that of the undo step, and becomes the widget's object name.
    // A drag stores every value on the way under one step; a typed value is stored when editing finishes.
    void Bind(CDoubleSpinBox* pwBox, const char* pszLabel, Getter<float> get, Setter<float> set);
    void Bind(QComboBox* pwCombo, const char* pszLabel, Getter<int> get, Setter<int> set);
    void Bind(QAbstractButton* pwCheck, const char* pszLabel, Getter<bool> get, Setter<bool> set);
    void Bind(QGroupBox* pwGroup, const char* pszLabel, Getter<bool> get, Setter<bool> set);
    void Bind(QLineEdit* pwEdit, const char* pszLabel, Getter<std::string> get, Setter<std::string> set);
    // All colours picked after one press make one step. The button's accessible name ends the dialog's title.
    void Bind(CColorButton* pwButton, const char* pszLabel, Getter<uint32_t> get, Setter<uint32_t> set);

    // Fills all widgets from the record.
    void Load() const;
    // Only from that button's picks, when one is given.
    void DetachColorDialog(const CColorButton* pwOnly = nullptr);

private:
    template <class TValue>
    Setter<TValue> MakeEdit(const char* pszLabel, Getter<TValue> get, Setter<TValue> set) const;
    void OpenColorDialog(CColorButton* pwButton, std::function<void(const QColor&)> onChange);

    SHost m_sHost;
    std::vector<std::function<void()>> m_vLoaders;
    const CColorButton* m_pwColorDialogButton = nullptr; // whose picks the colour dialog sends
    bool m_bColorUndoPending = false;
};
