// Asks how the selected generators are to be replaced by fronds, shows the picture that the fronds will wear, and on
// OK makes the pictures and does the replacement. Cancel leaves the model as it was.
#pragma once

#include "editors/simplify/Simplification.h"
#include "framework/object/ObjectGuid.h"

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
    void ProposeNameAgain();
    // OK is enabled when the choice can be carried out; the note beside the fields says why it cannot.
    void UpdateOkButton();
    void ShowPreview();
    // How many triangles the fronds will have, against those of what they replace.
    void ShowCost();
    // A run that fails may have taken the model back by undo, which brings back the generators as new objects: the
    // parts are planned again on the generators that the model now holds, or the dialog closes when they cannot be.
    // False when it closes.
    bool PlanAgain();

    CTreeWindow& m_window;
    std::vector<SSimplifyPart> m_vParts;
    std::vector<SObjectGuid> m_vGenerators; // the parts', by identities that outlast an undo
    // Where the pictures go unless the user says otherwise, and what a relative folder is taken from.
    const std::string m_strBaseFolder;
    std::vector<std::string> m_vTemplates;
    QString m_strProposedName; // the name last proposed, which the user has not changed while the field holds it

    QLabel* m_pwPreview = nullptr;
    QLabel* m_pwCost = nullptr;
    QComboBox* m_pwTemplate = nullptr;
    QComboBox* m_pwSize = nullptr;
    QLineEdit* m_pwName = nullptr;
    QLineEdit* m_pwFolder = nullptr;
    QLabel* m_pwNote = nullptr;
    QDialogButtonBox* m_pwButtons = nullptr;
};
