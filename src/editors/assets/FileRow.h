// The name of an asset's file, with buttons to browse for another and to read it again.
#pragma once

#include <QWidget>

#include <string>

class CMyLineEdit;
class QPushButton;

class CFileRow : public QWidget
{
    Q_OBJECT

public:
    // How the geometry on show relates to the named file.
    enum class EState
    {
        Plain,
        NotRead,
        Missing
    };

    // The caption and the filter are those of the file dialog.
    CFileRow(const QString& strCaption, const QString& strFilter, const QString& strReloadTip);

    // Shows the stored name, and emits nothing.
    void SetPath(const std::string& strPath, EState eState = EState::Plain);
    void Browse();

    CMyLineEdit* GetField() const { return m_pwFilename; }
    QPushButton* GetReloadButton() const { return m_pwReload; }

signals:
    // After browsing, after Return, and when the field is left with an edit in it. The path may be the one it had.
    void PathEntered(const std::string& strPath);
    void BrowseStarted();
    void ReloadRequested();

private:
    void Commit();

    QString m_strCaption;
    QString m_strFilter;
    std::string m_strPath;
    CMyLineEdit* m_pwFilename;
    QPushButton* m_pwReload;
};
