// Asks the wind wizard's questions, and remembers the answers for the next time.
#pragma once

#include "model/wind/WindWizard.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QSlider;

class CWindWizardDialog : public QDialog
{
    Q_OBJECT

public:
    // The answers name the leaf generators to ask about.
    explicit CWindWizardDialog(const SWindWizardAnswers& sAnswers, QWidget* pParent = nullptr);

    // Runs the dialog; false, with the answers untouched, when it is cancelled.
    static bool Ask(SWindWizardAnswers& sAnswers, QWidget* pParent);
    void ReadAnswers(SWindWizardAnswers& sAnswers) const;

    void accept() override;

private:
    QWidget* CreateGeneralGroup();
    QWidget* CreateLeavesGroup(const SWindWizardAnswers& sAnswers);
    std::vector<std::pair<const char*, QComboBox*>> GetRememberedLists() const;
    void SlotModelChanged(int nPlant);

    QComboBox* m_pwModelCombo = nullptr;
    QComboBox* m_pwWeightsAndLevels = nullptr;
    QComboBox* m_pwConditions = nullptr;
    QSlider* m_pwFavorSlider = nullptr;
    QComboBox* m_pwLeafDescriptionCombo = nullptr;
    QCheckBox* m_pwIndividualLeaves = nullptr;
    std::vector<QComboBox*> m_vLeafKinds;
};
