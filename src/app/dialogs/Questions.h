// The questions that the main window asks in message boxes.
#pragma once

#include "framework/app/RylSysApp.h"

#include <QString>

class QWidget;

enum class ELossAnswer
{
    Always,
    Yes,
    No
};

enum class ECloseAnswer
{
    Save,
    Discard,
    Cancel
};

enum class ERecoveryAnswer
{
    Recover,
    Discard,
    Later
};

ELossAnswer AskNodeEditLoss(QWidget* pwParent, int nCount);
EConflictChoice AskNodeGeneratorConflict(QWidget* pwParent, const QString& strExplanation, const QString& strQuestion);
ECloseAnswer AskSaveBeforeClosing(QWidget* pwParent, const QString& strName,
                                  const std::vector<std::string>& vMissingMeshFiles);
ERecoveryAnswer AskRecovery(QWidget* pwParent, const QString& strName, const QString& strBackupPath);
// The button that goes ahead has the given label.
bool AskToContinue(QWidget* pwParent, const QString& strTitle, const QString& strText, const QString& strButton);
// Gives the suffix to a chosen file name that has none. False when that file exists and the user wants to keep it.
bool EnsureSuffix(QWidget* pwParent, QString& strPath, const QString& strSuffix);
