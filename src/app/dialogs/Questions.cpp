/*
 * Puts each question in a warning box with buttons of its own and turns the button's index into
 * the answer. All the questions go through Ask, and most cast its index straight to an enum, so
 * the order of the labels must match the order of the enum's values. The last label is the careful
 * answer, since Escape and closing the box count as that button.
 */
#include "app/dialogs/Questions.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

namespace
{
// Callers fill this by position, so the order of the fields matters. Where the default is left
// out, the first button has it.
struct SQuestion
{
    QString m_strTitle;
    QString m_strText;
    QString m_strDetails;
    QStringList m_vButtons; // the last one also stands for closing the box
    int m_nDefault = 0;
};

// Answers the index of the button.
int Ask(QWidget* pwParent, const SQuestion& question)
{
    QMessageBox box(QMessageBox::Warning, question.m_strTitle, question.m_strText, QMessageBox::NoButton, pwParent);
    // A model's name is part of some texts, and characters such as an ampersand must appear as
    // they are.
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(question.m_strDetails);

    // Buttons of one role keep their order.
    QList<QPushButton*> vButtons;
    for (const QString& strLabel : question.m_vButtons)
        vButtons.append(box.addButton(strLabel, QMessageBox::ActionRole));
    // m_vButtons must not be empty, and the default must be an index into it.
    box.setDefaultButton(vButtons[question.m_nDefault]);
    box.setEscapeButton(vButtons.back());
    box.exec();

    // A box that closes without one of these buttons gives -1, which becomes the last index: 2 for
    // "Save", "Don't save", "Cancel".
    const qsizetype nClicked = vButtons.indexOf(box.clickedButton());
    return int(nClicked >= 0 ? nClicked : vButtons.size() - 1);
}
} // namespace

ELossAnswer AskNodeEditLoss(QWidget* pwParent, int nCount)
{
    const QString strText = nCount == 1
                                ? "Warning: this action will result in the loss of 1 node edit."
                                : QString("Warning: this action will result in the loss of %1 node edits.").arg(nCount);
    // The indices 0, 1 and 2 are Always, Yes and No. The default of 1 makes Enter mean Yes for
    // this once.
    return ELossAnswer(
        Ask(pwParent, {"Confirm Node Edit Loss", strText, "Continue?", {"Always (don't ask again)", "Yes", "No"}, 1}));
}

EConflictChoice AskNodeGeneratorConflict(QWidget* pwParent, const QString& strExplanation, const QString& strQuestion)
{
    const QStringList vButtons = {"Generator", "Generator (clearing the conflicting node edit)", "Node", "Cancel"};
    // The answers are 0 to 3 in the order of the labels, so EConflictChoice has to number its
    // values in the same way.
    return EConflictChoice(Ask(pwParent, {"Resolve Node/Generator Conflict", strExplanation, strQuestion, vButtons}));
}

ECloseAnswer AskSaveBeforeClosing(QWidget* pwParent, const QString& strName,
                                  const std::vector<std::string>& vMissingMeshFiles)
{
    QString strDetails = "Your changes will be lost if you do not save them.";
    if (!vMissingMeshFiles.empty())
        strDetails += "\n\nThese meshes are not embedded, and their files are missing:";
    for (const std::string& strMissing : vMissingMeshFiles)
        strDetails += "\n    " + QString::fromStdString(strMissing);
    // Closing the box answers Cancel, not Discard.
    return ECloseAnswer(Ask(pwParent, {"Close Model",
                                       QString("Save the changes to \"%1\"?").arg(strName),
                                       strDetails,
                                       {"Save", "Don't save", "Cancel"}}));
}

ERecoveryAnswer AskRecovery(QWidget* pwParent, const QString& strName, const QString& strBackupPath)
{
    // The backup's time is when its file was last written, in the short form of the user's locale.
    const QString strTime = QLocale().toString(QFileInfo(strBackupPath).lastModified(), QLocale::ShortFormat);
    // Closing the box answers Later, so a backup is discarded only by its own button.
    return ERecoveryAnswer(Ask(pwParent, {"Recover Model",
                                          QString("Quercoria ended while \"%1\" had unsaved changes.").arg(strName),
                                          QString("Recover the backup of %1?").arg(strTime),
                                          {"Recover", "Discard backup", "Ask next time"}}));
}

bool AskToContinue(QWidget* pwParent, const QString& strTitle, const QString& strText, const QString& strButton)
{
    // Index 0 is the button that goes ahead, and it is also the default. Cancel, Escape and
    // closing the box give false.
    return Ask(pwParent, {strTitle, strText, {}, {strButton, "Cancel"}}) == 0;
}

bool EnsureSuffix(QWidget* pwParent, QString& strPath, const QString& strSuffix)
{
    // Any suffix counts: "oak.v2" has "v2", so it passes unchanged and without a question.
    if (!QFileInfo(strPath).suffix().isEmpty())
        return true;
    // With the suffix "qzh", "oak" becomes "oak.qzh". The user did not choose that name, so an
    // existing file needs a question. The path keeps its suffix even when the answer is false.
    strPath += "." + strSuffix;
    return !QFileInfo::exists(strPath) ||
           AskToContinue(pwParent, "Replace File", QString("\"%1\" exists already.").arg(strPath), "Replace");
}
