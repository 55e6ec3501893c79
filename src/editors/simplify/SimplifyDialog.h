// Asks how the selected generators are to be replaced by fronds, shows the picture that the fronds will wear, and on
// OK makes the pictures and does the replacement. Cancel leaves the model as it was.
#pragma once

#include "editors/simplify/Simplification.h"

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

class CSimplifyDialog : public QDialog
{
    Q_OBJECT

public:
    // The parts are those of PlanSimplification, and not empty.
    CSimplifyDialog(CTreeWindow& window, std::vector<SSimplifyPart> vParts, QWidget* pParent = nullptr);

    SSimplifyChoice GetChoice() const;

private:
    void SlotOK();
    void SlotChooseFolder();
    // OK is enabled when the choice can be carried out; the note beside the fields says why it cannot.
    void UpdateOkButton();
    void ShowPreview();

    CTreeWindow& m_window;
    const std::vector<SSimplifyPart> m_vParts;
    // Where the pictures go unless the user says otherwise, and what a relative folder is taken from.
    const std::string m_strBaseFolder;
    std::vector<std::string> m_vTemplates;

    QLabel* m_pwPreview = nullptr;
    QComboBox* m_pwTemplate = nullptr;
    QComboBox* m_pwSize = nullptr;
    QLineEdit* m_pwName = nullptr;
    QLineEdit* m_pwFolder = nullptr;
    QLabel* m_pwNote = nullptr;
    QDialogButtonBox* m_pwButtons = nullptr;
};
