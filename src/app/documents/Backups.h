// The auto-save files of open documents. Each is listed in the settings store and claimed by a lock for as long as its
// document is open, so a listed backup that nobody claims was left by a run that did not end well.
#pragma once

#include <QString>

#include <map>
#include <memory>
#include <vector>

class CTreeDocument;
class QLockFile;

struct SBackup
{
    QString m_strId;
    QString m_strPath;
    QString m_strModelPath; // empty for a model that was never saved
    std::shared_ptr<QLockFile> m_pClaim;

    // Deletes the file and its entry.
    void Discard() const;
};

class CBackups
{
public:
    // Writes beside the model, or else, for an unsaved model or one among the program's files, into the
    // application's data folder. A failure is reported.
    bool Write(CTreeDocument& document);
    // For when the document has been saved or is closed.
    void Discard(const CTreeDocument& document);

    static std::vector<SBackup> ClaimAbandoned();
    // The document has been read from this backup, which stays until there is a newer one.
    void Adopt(const CTreeDocument& document, SBackup backup);

private:
    std::map<const CTreeDocument*, SBackup> m_mapBackups;
};
