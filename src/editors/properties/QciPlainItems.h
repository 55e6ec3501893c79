// The rows that have one plain editor: a check box, a push button, a line of text or a colour.
#pragma once

#include "editors/properties/QciProperty.h"

class CColorButton;
class QCheckBox;
class QLineEdit;

class CQciCheckbox : public CQciProperty
{
public:
    using CQciProperty::CQciProperty;

    void StepValue() override;

private:
    void TakeEditors(const RylProperty& first) override;
    void LoadValues(const std::vector<RylProperty*>& vProperties) override;
    void PlaceEditors(const RylProperty& first) override;
    void Checked(bool bChecked);

    QCheckBox* m_pwCheckBox = nullptr;
};

// For a Boolean that is an action: toggling it makes its object act.
class CQciButton : public CQciProperty
{
public:
    using CQciProperty::CQciProperty;

private:
    void TakeEditors(const RylProperty& first) override;
    void PlaceEditors(const RylProperty& first) override;
    void Pressed();

    QPushButton* m_pwButton = nullptr;
};

// The names of files and folders can also be browsed for.
class CQciString : public CQciProperty
{
public:
    using CQciProperty::CQciProperty;

private:
    void TakeEditors(const RylProperty& first) override;
    void LoadValues(const std::vector<RylProperty*>& vProperties) override;
    void PlaceEditors(const RylProperty& first) override;
    void TextChanged();
    void Browse();

    QLineEdit* m_pwText = nullptr;
    QPushButton* m_pwBrowse = nullptr;
};

// All the changes of one visit to the colour dialog are one undo step.
class CQciColor : public CQciProperty
{
public:
    using CQciProperty::CQciProperty;

    void Release() override;

private:
    void TakeEditors(const RylProperty& first) override;
    void LoadValues(const std::vector<RylProperty*>& vProperties) override;
    void PlaceEditors(const RylProperty& first) override;
    void ButtonPressed();
    void ColorChanged(const QColor& color, bool bRecord);

    CColorButton* m_pwButton = nullptr;
    bool m_bDialogOpened = false;
    bool m_bVisitRecorded = false;
};
