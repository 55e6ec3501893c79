/*
 * Lets the user type, browse for or reload a file name, and reports each request by signal without
 * acting on it. Typed and browsed names both leave through PathEntered, while the stored path
 * changes only in SetPath(), which the receiver calls to show the outcome.
 */
#include "editors/assets/FileRow.h"

#include "editors/assets/PaneWidgets.h"
#include "framework/files/Paths.h"
#include "widgets/MyLineEdit.h"
#include "widgets/Shell.h"

#include <QStyle>

CFileRow::CFileRow(const QString& strCaption, const QString& strFilter, const QString& strReloadTip)
    : m_strCaption(strCaption), m_strFilter(strFilter), m_pwFilename(new CMyLineEdit),
      m_pwReload(CreateSmallButton("reload", {}, strReloadTip))
{
    m_pwFilename->setAcceptDrops(false); // the pane takes dropped files
    QPushButton* pwBrowse = CreateSmallButton({}, "...", tr("Browse to a file."));

    auto* pRow = new QHBoxLayout(this);
    pRow->setContentsMargins(0, 0, 0, 0);
    pRow->setSpacing(2);
    pRow->addWidget(m_pwFilename, 1);
    pRow->addWidget(pwBrowse);
    pRow->addWidget(m_pwReload);

    connect(pwBrowse, &QPushButton::clicked, this, &CFileRow::Browse);
    connect(m_pwReload, &QPushButton::clicked, this, &CFileRow::ReloadRequested);
    // Return commits even an unchanged name. It also sends editingFinished afterwards, but
    // Commit() has cleared the modified flag by then, so the name goes out once. Text set by
    // SetPath() counts as unmodified too.
    connect(m_pwFilename, &QLineEdit::returnPressed, this, &CFileRow::Commit);
    connect(m_pwFilename, &QLineEdit::editingFinished, this, [this] {
        if (m_pwFilename->isModified())
            Commit();
    });
}

void CFileRow::SetPath(const std::string& strPath, EState eState)
{
    m_strPath = strPath;
    m_pwFilename->setText(QString::fromStdString(strPath));

    // The style sheet colours the field by its name.
    const QString strName = eState == EState::NotRead   ? "warningFilename"
                            : eState == EState::Missing ? "errorFilename"
                                                        : "";
    if (strName == m_pwFilename->objectName())
        return;
    // A style sheet is matched when the widget is polished, so a new name has no effect on the
    // colour until the field is polished again.
    m_pwFilename->setObjectName(strName);
    m_pwFilename->style()->unpolish(m_pwFilename);
    m_pwFilename->style()->polish(m_pwFilename);
}

void CFileRow::Browse()
{
    // Sent before the dialog opens, so it comes even when the user cancels, which gives an empty
    // path.
    emit BrowseStarted();
    const QString strPath =
        Shell().GetOpenFileName(this, m_strCaption, m_strFilter, QString::fromStdString(GetPath(m_strPath)));
    if (!strPath.isEmpty())
        emit PathEntered(strPath.toStdString());
}

void CFileRow::Commit()
{
    m_pwFilename->setModified(false);
    emit PathEntered(m_pwFilename->text().toStdString());
}
