/*
 * Keeps a list of paths under one settings key; each call reads or rewrites the stored list, with
 * no copy in memory.
 */
#include "app/documents/RecentFiles.h"

#include <QSettings>

namespace
{
constexpr char c_szKey[] = "MainWindow/RecentFiles";
constexpr int c_nMaxFiles = 9;
} // namespace

QStringList GetRecentFiles()
{
    return QSettings().value(c_szKey).toStringList().mid(0, c_nMaxFiles);
}

void AddRecentFile(const QString& strPath)
{
    // Moves a path that is already listed to the front instead of repeating it.
    RemoveRecentFile(strPath);
    QSettings().setValue(c_szKey, QStringList{strPath} + GetRecentFiles());
}

void RemoveRecentFile(const QString& strPath)
{
    QStringList vFiles = GetRecentFiles();
    vFiles.removeAll(strPath);
    QSettings().setValue(c_szKey, vFiles);
}

void ClearRecentFiles()
{
    QSettings().remove(c_szKey);
}
