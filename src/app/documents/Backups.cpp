/*
 * Keeps one backup file for a document, with a record in the settings and a lock file that shows
 * that a program still uses it. The first Write chooses the path, saves, takes the lock and adds
 * the record, and later ones save to the same path. Discard removes file and record. After a crash
 * the record stays but the lock can be taken, and by that ClaimAbandoned finds the backups to
 * offer, which Adopt can then tie to a document.
 */
#include "app/documents/Backups.h"

#include "framework/app/Messages.h"
#include "framework/files/Files.h"
#include "framework/files/ProgramFiles.h"
#include "model/document/TreeDocument.h"

#include <QDir>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <QUuid>

namespace
{
constexpr char c_szGroup[] = "Backups";

QString GetKey(const QString& strId)
{
    return QString(c_szGroup) + "/" + strId;
}

QDir GetDataFolder()
{
    const QDir folder(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/backups");
    folder.mkpath(".");
    return folder;
}

// Null while a running program holds the claim.
std::shared_ptr<QLockFile> Claim(const QString& strId)
{
    auto pLock = std::make_shared<QLockFile>(GetDataFolder().filePath(strId + ".lock"));
    // At 0 a lock never expires by its age, however long the program runs. QLockFile still takes
    // over a lock whose process has ended.
    pLock->setStaleLockTime(0);
    return pLock->tryLock() ? pLock : nullptr;
}

// Never the name of a file that exists: that may be the only copy of someone's work.
QString ChoosePath(const QString& strModelPath)
{
    const QFileInfo model(strModelPath);
    // The program's folders are not the user's: a sample's backup goes with those of unsaved models.
    const bool bBeside = !strModelPath.isEmpty() && QFileInfo(model.absolutePath()).isWritable() &&
                         !IsProgramFile(strModelPath.toStdString());
    // completeBaseName drops only the last suffix, so "oak.v2.qzh" keeps "oak.v2".
    const QString strStem = (bBeside ? model.absoluteDir() : GetDataFolder())
                                .filePath((strModelPath.isEmpty() ? "Untitled" : model.completeBaseName()) +
                                          QString::fromUtf8(c_strBackupInfix.data(), c_strBackupInfix.size()));
    // A link counts even when what it names does not exist: writing through it would make a file elsewhere.
    const auto Taken = [](const QString& strName) {
        return QFileInfo::exists(strName) || QFileInfo(strName).isSymLink();
    };
    QString strPath = strStem + ".qzh";
    // The first name has no number, and the next ones end in 2, 3 and so on until one is free.
    for (int nNumber = 2; Taken(strPath); ++nNumber)
        strPath = strStem + QString::number(nNumber) + ".qzh";
    return strPath;
}
} // namespace

void SBackup::Discard() const
{
    QFile::remove(m_strPath);
    QSettings().remove(GetKey(m_strId));
}

bool CBackups::Write(CTreeDocument& document)
{
    const auto itKnown = m_mapBackups.find(&document);
    const QString strModelPath = QString::fromStdString(document.GetFilename());
    // A known backup keeps its path even if the document has been given another name since.
    const QString strPath = itKnown != m_mapBackups.end() ? itKnown->second.m_strPath : ChoosePath(strModelPath);
    // When the first save fails nothing is recorded, so the next call chooses a path again.
    if (!document.AutoSave(strPath.toStdString()))
    {
        Printf("<warning>Auto-save could not write [%s]%s.\n", strPath.toStdString(), TakeWriteFailureNote());
        return false;
    }
    if (itKnown != m_mapBackups.end())
        return true;

    const QString strId = QUuid::createUuid().toString(QUuid::Id128);
    // The claim comes before the record. Otherwise another running program could find the record
    // and take the backup for an abandoned one.
    Adopt(document, {strId, strPath, strModelPath, Claim(strId)});
    QSettings settings;
    // ClaimAbandoned reads the paths by position, the backup first and the model second. The sync
    // writes the record out now, so that it outlasts a crash.
    settings.setValue(GetKey(strId), QStringList{strPath, strModelPath});
    settings.sync();
    return true;
}

void CBackups::Discard(const CTreeDocument& document)
{
    // Taking the entry out of the map also lets go of its claim at the end of this statement,
    // unless a copy still holds it. A document without a backup is passed over.
    if (const auto entry = m_mapBackups.extract(&document))
        entry.mapped().Discard();
}

std::vector<SBackup> CBackups::ClaimAbandoned()
{
    QSettings settings;
    settings.beginGroup(c_szGroup);
    std::vector<SBackup> vBackups;
    for (const QString& strId : settings.childKeys())
    {
        const QStringList vPaths = settings.value(strId).toStringList();
        SBackup backup{strId, vPaths.value(0), vPaths.value(1), Claim(strId)};
        // The lock is held by a running program, which may be this one, so the backup is in use.
        if (!backup.m_pClaim)
            continue;
        // A returned backup carries its claim along, so a second program does not offer it too. A
        // record whose file is gone is removed.
        if (QFileInfo::exists(backup.m_strPath))
            vBackups.push_back(std::move(backup));
        else
            settings.remove(strId);
    }
    return vBackups;
}

void CBackups::Adopt(const CTreeDocument& document, SBackup backup)
{
    // The key is the document's address, so the entry has to go before the document does, or a
    // later document at that address would be taken for it.
    m_mapBackups[&document] = std::move(backup);
}
