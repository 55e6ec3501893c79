// The models that were last opened or saved, newest first. The list lives in the settings store.
#pragma once

#include <QStringList>

QStringList GetRecentFiles();
void AddRecentFile(const QString& strPath);
void RemoveRecentFile(const QString& strPath);
void ClearRecentFiles();
