// The row of an Integer or Real property: a list of its choices, or a spin box. A random seed has a button that draws
// another, and the choices of a material or mesh end with an entry that imports one.
#pragma once

#include "editors/properties/QciNumeric.h"

class QComboBox;

class CQciNumber : public CQciNumeric
{
public:
    using CQciNumeric::CQciNumeric;

    void Release() override;
    // Takes the next choice.
    void StepValue() override;

private:
    void TakeEditors(const RylProperty& first) override;
    void LoadValues(const std::vector<RylProperty*>& vProperties) override;
    void PlaceEditors(const RylProperty& first) override;

    void ShowChoices(const RylProperty& first);
    void ComboChange(int nIndex);
    void Randomize();
    void NameClick();

    QComboBox* m_pwChoices = nullptr;
    QPushButton* m_pwRandomize = nullptr;
};
