// The life of documents: creating, opening, saving, compiling and closing them, and their auto-save.
#pragma once

#include "app/documents/Backups.h"

#include <QTimer>

class CTreeWindow;
class MainWindow;

class CFileCommands
{
public:
    explicit CFileCommands(MainWindow& mainWindow);

    void New();
    void Open();
    void OpenSample();
    // Activates the file's window when it has one. A failure is reported and gives null.
    CTreeWindow* OpenFile(const QString& strPath);

    // All of these answer false when they fail or the user cancels.
    bool Save(CTreeWindow& window);
    bool SaveDocumentAs(CTreeWindow& window, bool bWithAssets);
    bool SaveIncremental(CTreeWindow& window);
    bool Close(CTreeWindow& window);
    // Closes none unless all may go.
    bool CloseAll();

    // Says in the status bar where the image went.
    bool ExportImage(CTreeWindow& window);
    void ExportImageSequence(CTreeWindow& window);
    // The maps that it writes are offered to the material pane's paste.
    void ExportMaterial(CTreeWindow& window);
    // Writes the cages of the model's subdivision branches to an OBJ file; a model without one writes nothing.
    bool ExportCage(CTreeWindow& window);
    // Hands the active document to the model compiler that the preferences name, if they name one.
    bool Compile();

    // Zero switches auto-save off.
    void SetAutoSaveInterval(std::chrono::milliseconds interval);
    // Backs up the modified documents, or tries again shortly when the moment is a bad one.
    void AutoSave();
    // Asks about each backup that an earlier run has left behind.
    void OfferRecovery();

private:
    CTreeWindow* ReadIntoNewWindow(const QString& strPath);
    bool RunSave(CTreeWindow& window, const std::function<bool()>& write);
    bool ConfirmClose(CTreeWindow& window);
    void Destroy(CTreeWindow& window);
    void Recover(SBackup backup);

    MainWindow& m_mainWindow;
    CBackups m_cBackups;
    QTimer m_cAutoSaveTimer;
    QTimer m_cRetryTimer;
};
