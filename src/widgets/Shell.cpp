#include "widgets/Shell.h"

#include "framework/app/RylSysApp.h"
#include "framework/files/Files.h"
#include "framework/files/Paths.h"
#include "framework/files/ProgramFiles.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QStandardPaths>

namespace
{
CShell* g_pShell = nullptr;

QString FolderKey(const QString& strFilter)
{
    return "FilterDirectories/" + strFilter;
}

// With nothing remembered, a user's work starts in their documents.
QString GetDocumentsFolder()
{
    const QString strDocuments = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(strDocuments).isDir() ? strDocuments : QDir::homePath();
}

// The program's folders that hold what a user opens or adds there: the samples folder, asked for as such, and the
// templates, which the Add menu lists.
bool IsOfferedAmongProgramFiles(const QString& strPath)
{
    const QString strSamples = QFileInfo(QString::fromStdString(GetSamplesFolder())).canonicalFilePath();
    const std::string strTemplates = AbsolutePathFrom(SysApp().GetApplicationFolder(), "../templates");
    return (!strSamples.isEmpty() && QFileInfo(strPath).canonicalFilePath() == strSamples) ||
           (HasExtension(strPath.toStdString(), "qnp") && StaysInFolder(strTemplates, strPath.toStdString()));
}

// A path that names a folder is used as it is; a bare file name goes into the folder last used. The program's own
// folders are passed over, but for those that offer themselves: a user's work does not belong there. So a save does not
// start in a program's folder that was last used to open something, such as a sample opened with File > Open.
QString StartPath(const QString& strFilter, const QString& strPath, bool bSaving = false)
{
    const bool bHasFolder = strPath.contains('/') || strPath.contains('\\');
    if (bHasFolder && (!IsProgramFile(strPath.toStdString()) || IsOfferedAmongProgramFiles(strPath)))
        return strPath;
    const QString strName = bHasFolder ? QFileInfo(strPath).fileName() : strPath;
    QString strFolder = QSettings().value(FolderKey(strFilter), GetDocumentsFolder()).toString();
    if (bSaving && IsProgramFile(QDir(strFolder).filePath(strName.isEmpty() ? "Untitled" : strName).toStdString()))
        strFolder = GetDocumentsFolder();
    return strName.isEmpty() ? strFolder : strFolder + "/" + strName;
}

// Auto-save backups lie beside their models, but only the recovery at start-up offers them.
class CBackupHidingModel : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int nRow, const QModelIndex& parent) const override
    {
        const auto* pFiles = qobject_cast<const QFileSystemModel*>(sourceModel());
        const QModelIndex index = sourceModel()->index(nRow, 0, parent);
        return !pFiles || pFiles->isDir(index) || !IsBackupFileName(pFiles->fileName(index).toStdString());
    }
};

QStringList AskForFiles(QWidget* pParent, const QString& strCaption, const QString& strStart, const QString& strFilter,
                        QFileDialog::FileMode eMode)
{
    // Only Qt's own dialog takes a filter of its list.
    QFileDialog dialog(pParent, strCaption, strStart, strFilter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(eMode);
    dialog.setProxyModel(new CBackupHidingModel(&dialog));
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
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
    return Remember(strFilter, AskForFiles(pParent, strCaption, StartPath(strFilter, strStartPath), strFilter,
                                           QFileDialog::ExistingFile)
                                   .value(0));
}

QStringList CShell::GetOpenFileNames(QWidget* pParent, const QString& strCaption, const QString& strFilter,
                                     const QString& strStartPath)
{
    const QStringList vChosen =
        AskForFiles(pParent, strCaption, StartPath(strFilter, strStartPath), strFilter, QFileDialog::ExistingFiles);
    Remember(strFilter, vChosen.value(0));
    return vChosen;
}

QString CShell::GetSaveFileName(QWidget* pParent, const QString& strCaption, const QString& strFilter,
                                const QString& strProposedName, QString* pSelectedFilter)
{
    return Remember(strFilter, QFileDialog::getSaveFileName(pParent, strCaption,
                                                            StartPath(strFilter, strProposedName, /*bSaving=*/true),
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

QString GetFolderForSavingModels()
{
    return StartPath(c_szModelFilter, {}, /*bSaving=*/true);
}
