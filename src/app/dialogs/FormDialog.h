// A dialog of labelled fields above OK and Cancel. Each field shows a variable, and writes it back on OK only.
#pragma once

#include <QDialog>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QTabWidget;

class CFormDialog : public QDialog
{
public:
    CFormDialog(const QString& strTitle, QWidget* pwParent);

    // The fields that follow go on the tab of this name.
    void UsePage(const QString& strName);

    QCheckBox* AddCheck(const QString& strLabel, bool& bValue);
    QWidget* AddNumber(const QString& strLabel, int& nValue, int nMin, int nMax);
    QWidget* AddNumber(const QString& strLabel, float& fValue, float fMin, float fMax);
    QComboBox* AddChoice(const QString& strLabel, int& nIndex, const QStringList& vNames);
    QLineEdit* AddText(const QString& strLabel, QString& strValue);
    void AddFile(const QString& strLabel, QString& strPath);
    void AddRow(QWidget* pwLabel, QWidget* pwField);

    // True for OK.
    bool Run();

private:
    QFormLayout* m_pForm;
    QTabWidget* m_pwPages = nullptr;
    std::vector<std::function<void()>> m_vWriters;
};
