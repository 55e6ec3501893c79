#include "widgets/Shell.h"

#include "framework/app/RylSysApp.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>

namespace
{
CShell* g_pShell = nullptr;

QString FolderKey(const QString& strFilter)
{
    return "FilterDirectories/" + strFilter;
}

// A path that names a folder is used as it is; a bare file name goes into the remembered folder.
QString StartPath(const QString& strFilter, const QString& strPath)
{
    if (strPath.contains('/') || strPath.contains('\\'))
        return strPath;
    const QString strSamples =
        QDir::cleanPath(QString::fromStdString(SysApp().GetApplicationFolder()) + "/../samples/");
    const QString strFolder = QSettings().value(FolderKey(strFilter), strSamples).toString();
    return strPath.isEmpty() ? strFolder : strFolder + "/" + strPath;
}

QString Remember(const QString& strFilter, const QString& strChosen)
{
    if (!strChosen.isEmpty())
        QSettings().setValue(FolderKey(strFilter), QFileInfo(strChosen).absolutePath());
    SysApp().RequestRedraw();
    return strChosen;
}
} // namespace

CShell::CShell() : m_pPrevious(std::exchange(g_pShell, this)) {}

CShell::~CShell()
{
    g_pShell = m_pPrevious;
}

QString CShell::GetOpenFileName(QWidget* pParent, const QString& strCaption, const QString& strFilter,
                                const QString& strStartPath)
{
    return Remember(strFilter,
                    QFileDialog::getOpenFileName(pParent, strCaption, StartPath(strFilter, strStartPath), strFilter));
}

QStringList CShell::GetOpenFileNames(QWidget* pParent, const QString& strCaption, const QString& strFilter,
                                     const QString& strStartPath)
{
    const QStringList vChosen =
        QFileDialog::getOpenFileNames(pParent, strCaption, StartPath(strFilter, strStartPath), strFilter);
    Remember(strFilter, vChosen.value(0));
    return vChosen;
}

QString CShell::GetSaveFileName(QWidget* pParent, const QString& strCaption, const QString& strFilter,
                                const QString& strProposedName, QString* pSelectedFilter)
{
    return Remember(strFilter, QFileDialog::getSaveFileName(pParent, strCaption, StartPath(strFilter, strProposedName),
                                                            strFilter, pSelectedFilter));
}

CShell& Shell()
{
    if (!g_pShell)
    {
        static CShell s_standIn;
    }
    return *g_pShell;
}
