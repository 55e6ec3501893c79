/*
 * Drives a real main window, its dialogs, docks and documents, and the batch runs, and checks what
 * the user and the disk would see. The fixture empties the settings and builds a fresh window for
 * each test, beside a temporary folder that holds a small model. A modal dialog blocks the call
 * that opens it, so the helpers that answer one run on timers, which tick inside the dialog's own
 * event loop and must be started before that call. Edits record an undo step first, and a wait for
 * the idle pass lets menus, title and console catch up before they are checked. Two subclasses of
 * the window override its virtual methods to supply save names or to cancel a load at a chosen
 * stage.
 */
#include "app/MainWindow.h"
#include "app/WindowedRun.h"

#include "app/BatchRuns.h"
#include "app/EditorDocks.h"
#include "app/console/Console.h"
#include "app/documents/DocumentTabs.h"
#include "app/documents/RecentFiles.h"
#include "assets/Assets.h"
#include "editors/assets/AssetMaterialPane.h"
#include "editors/assets/AssetPane.h"
#include "editors/assets/FileRow.h"
#include "editors/assets/preview/OpenGLPreview.h"
#include "editors/curves/SplineEditorDialog.h"
#include "framework/ScopedValue.h"
#include "framework/app/RylMouseState.h"
#include "framework/files/Files.h"
#include "framework/files/ProgramFiles.h"
#include "support/app/IdlePass.h"
#include "support/framework/TempFolder.h"
#include "support/model/ModelFixture.h"
#include "tree_window/TreeWindow.h"
#include "widgets/MyLineEdit.h"
#include "widgets/Theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QMessageBox>
#include <QOpenGLWidget>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QWindow>
#include <gmock/gmock.h>
#include <map>
#include <set>

#include <unistd.h>

namespace
{
// Two generators, the tree first and the trunk second. Tests rely on that order, on the count of 2
// and on the exact text, which one compares with the file on disk and another splits at
// "<Generators>" to insert assets.
constexpr char c_szModel[] = R"(<Quercoria><Window/>
<Generators>
  <Generator Type="Tree"><Name>Tree</Name><GUID>tree</GUID></Generator>
  <Generator Type="Spine"><Name>Trunk</Name><GUID>trunk</GUID></Generator>
</Generators>
<Links><Link><SourceGUID>tree</SourceGUID><TargetGUID>trunk</TargetGUID></Link></Links>
</Quercoria>)";

// Takes the trunk by its place in the list, so the window must hold a model with at least two
// generators and the trunk second, as c_szModel has it.
CGenerator* GetTrunk(CTreeWindow& window)
{
    return window.m_cTreeModel.m_vGenerators[1];
}

// Tests set whole numbers such as 7 and 9, which a float holds exactly, so they may compare the
// result with ==.
float GetLength(CTreeWindow& window)
{
    return GetCurve(GetTrunk(window), "Spine:Length").GetCurveValue();
}

// Stands in for the user: presses that button of each dialog, or closes a dialog that does not have it.
class CAnswer
{
public:
    // Must be constructed before the call that opens the dialog, since that call returns only
    // after the dialog has closed. From then on it looks for an active modal dialog every 20 ms
    // until the object is destroyed.
    explicit CAnswer(const QString& strButton)
    {
        // Capturing this is sound because the timer is a member: it stops with the object, and a
        // QTimer cannot be copied, so the object stays where it was built.
        m_cTimer.callOnTimeout([this, strButton] {
            auto* pwDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!pwDialog)
                return;
            // Noted at each tick that finds a dialog, so one that survived its answer would be
            // listed twice. A test that compares the list with a single title thus also checks
            // that one press ended the dialog.
            m_vTitles.append(pwDialog->windowTitle());
            // Only message boxes add an entry here, so the indices of m_vDetails need not match
            // those of m_vTitles.
            if (const auto* pwBox = qobject_cast<QMessageBox*>(pwDialog))
                m_vDetails.append(pwBox->informativeText());
            for (QAbstractButton* pwButton : pwDialog->findChildren<QAbstractButton*>())
            {
                // A button's text carries the mark of its shortcut key: "&Save" becomes "Save"
                // before the comparison.
                if (pwButton->text().remove('&') == strButton)
                    return pwButton->click();
            }
            // Reached when no button matches, so that an unexpected dialog does not keep the test
            // waiting.
            pwDialog->close();
        });
        m_cTimer.start(20);
    }

    QStringList m_vTitles;
    QStringList m_vDetails;

private:
    QTimer m_cTimer;
};

// Where the next file dialog starts: its folder and the name it proposes. The dialog is then cancelled.
struct SDialogStart
{
    QString m_strFolder;
    QString m_strName;
};

// Runs open, which blocks in the file dialog until the timer has read the dialog and rejected it.
// If no file dialog comes up, both strings are returned empty. Other modal dialogs are not
// answered here.
SDialogStart WhereTheDialogStarts(const std::function<void()>& open)
{
    SDialogStart start;
    QTimer timer;
    timer.callOnTimeout([&] {
        if (auto* pwDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
        {
            // With no file selected, value(0) gives an empty string, and so an empty name, where
            // front() would be undefined.
            start = {pwDialog->directory().absolutePath(), QFileInfo(pwDialog->selectedFiles().value(0)).fileName()};
            pwDialog->reject();
        }
    });
    // Before open(), which does not return while the dialog is up.
    timer.start(20);
    open();
    return start;
}

// What a user who has never chosen a folder finds first.
QString GetDocumentsFolder()
{
    // Qt names this path even if no such folder exists, hence the check and the home folder as the
    // second choice.
    const QString strDocuments = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(strDocuments).isDir() ? strDocuments : QDir::homePath();
}

// Answers the save dialogs with the given paths, one each, then as cancelled.
class CMainWindowWithSaveAnswers : public MainWindow
{
public:
    // Taken from the front, one for each call. When none is left, the empty string returned stands
    // for a cancelled dialog.
    QStringList m_vAnswers;
    // One entry for each call, also for those answered as cancelled, so its size tells how often
    // the user was asked.
    QStringList m_vProposed;

    QString GetSaveFileName(QWidget*, const QString&, const QString&, const QString& strProposed, QString*) override
    {
        m_vProposed << strProposed;
        return m_vAnswers.isEmpty() ? QString() : m_vAnswers.takeFirst();
    }
};

// Notes whether the window was on the screen when a model began to load and what the status bar said meanwhile, and
// cancels the load at the stage whose progress text begins as asked.
class CMainWindowThatCancels : public MainWindow
{
public:
    // Empty means that no load is cancelled.
    std::string m_strCancelOn;
    // Without a value until a load begins, which keeps "no model was opened" apart from "opened
    // while the window was hidden".
    std::optional<bool> m_bShownWhenOpening;
    // Repeated messages collapse into one entry, so a test can demand that a single message stood
    // throughout the load.
    std::set<QString> m_setStatusWhileOpening;

    bool BeginProgress(const std::string& strTitle, int nMaximum, bool bCancelButton) override
    {
        // isVisible() is true as soon as show() has been called. Exposure comes later, when the
        // window system really displays the window, and windowHandle() is null until the native
        // window exists.
        if (strTitle == "Opening Model" && bCancelButton)
            m_bShownWhenOpening = isVisible() && windowHandle() && windowHandle()->isExposed();
        return MainWindow::BeginProgress(strTitle, nMaximum, bCancelButton);
    }
    bool UpdateProgress(int nValue, const std::string& strText) override
    {
        m_setStatusWhileOpening.insert(statusBar()->currentMessage());
        // The base runs first at each update, so its progress display keeps up and its own cancel
        // still counts. The test for an empty string is needed because any text starts with "",
        // which would cancel every load.
        return MainWindow::UpdateProgress(nValue, strText) &&
               !(!m_strCancelOn.empty() && strText.starts_with(m_strCancelOn));
    }
};

// A model of many objects, which a load reads one after the other.
std::string ManyGenerators(int nCount)
{
    // The tree comes on top of nCount stems, so 200 gives 201 generators. Each stem's name,
    // "Stem0" to "Stem199", serves as its GUID too, and a link hangs each one on the tree.
    std::string strGenerators = R"(<Generator Type="Tree"><Name>Tree</Name><GUID>tree</GUID></Generator>)";
    std::string strLinks;
    for (int i = 0; i < nCount; ++i)
    {
        const std::string strName = "Stem" + std::to_string(i);
        strGenerators += "<Generator Type='Spine'><Name>" + strName + "</Name><GUID>" + strName + "</GUID></Generator>";
        strLinks += "<Link><SourceGUID>tree</SourceGUID><TargetGUID>" + strName + "</TargetGUID></Link>";
    }
    return "<Quercoria><Window/><Generators>" + strGenerators + "</Generators><Links>" + strLinks +
           "</Links></Quercoria>";
}

class MainWindowTest : public testing::Test
{
protected:
    MainWindowTest()
    {
        // Before Start(), because the window takes preferences, recent files and backups from the
        // settings, and those of the test before would otherwise show up in this one.
        QSettings().clear();
        Start();
    }

    // Whatever was open is dropped unasked, as in a crash.
    void Start(ERunMode eMode = ERunMode::Interactive)
    {
        // Destroys the old window first. The assignment alone would build the new one while the
        // old still existed, and a restart would be tested with two windows sharing the same
        // settings.
        m_pMain.reset();
        m_pMain = std::make_unique<MainWindow>(eMode);
    }

    CFileCommands& Files() { return m_pMain->GetFiles(); }
    // Dereferences the result, so it is for files that must open. Tests of a failing or cancelled
    // load call OpenFile() themselves and check the pointer.
    CTreeWindow& Open(const std::string& strPath) { return *Files().OpenFile(QString::fromStdString(strPath)); }
    void Idle() const { WaitForIdlePass(*m_pMain); }

    void Show()
    {
        m_pMain->show();
        // A failed ASSERT leaves only this method; the test that called it goes on with the
        // failure recorded.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pMain.get()));
        Idle();
    }

    // Edits the trunk of whichever document is active, so a test must activate the right one
    // first. Opening a file does that, also when it is open already.
    void SetLength(double dLength)
    {
        CGenerator* pTrunk = GetTrunk(*m_pMain->GetActiveTreeWindow());
        // Before the change, so that the step holds the old value. Its text becomes part of the
        // menu entry "Undo property change", which tests trigger by name.
        SysApp().RecordUndo(pTrunk, "property change");
        SetProperty(pTrunk, "Spine:Length", dLength);
        Idle();
    }

    // Flattens a menu: an action with a submenu is replaced by that submenu's own entries, to any
    // depth. Separators stay in the list, with an empty text, and callers must skip them.
    QList<QAction*> GetEntries(const QWidget& menu) const
    {
        QList<QAction*> vEntries;
        for (QAction* pAction : menu.actions())
            vEntries += pAction->menu() ? GetEntries(*pAction->menu()) : QList{pAction};
        return vEntries;
    }

    // Triggers the first enabled entry with that text, compared without the shortcut marks; a
    // disabled one of the same name is passed over. If the entry opens a modal dialog, this
    // returns only after something has answered it.
    void Trigger(const QString& strText)
    {
        for (QAction* pAction : GetEntries(*m_pMain->menuBar()))
        {
            // Leaves the loop at once, since triggering an entry may rebuild the menus and with
            // them the actions still in the list. The comma lets the idle pass run before the
            // return.
            if (pAction->text().remove('&') == strText && pAction->isEnabled())
                return pAction->trigger(), Idle();
        }
        // Records a failure without ending the test.
        ADD_FAILURE() << "no enabled entry " << strText.toStdString();
    }

    // The ribbon's groups in sight, by the rows that they take.
    size_t CountRibbonRows() const
    {
        // Groups of one row share a y position, so the number of different positions is the number
        // of rows: groups at 30, 30 and 110 make two.
        std::set<int> setRows;
        for (const QGroupBox* pwGroup : m_pMain->findChildren<QGroupBox*>())
        {
            // Looks at the direct parent, so a group box nested in another is not counted. A
            // parent always exists, as the boxes were found as descendants of the window.
            if (pwGroup->parentWidget()->objectName() == "Ribbon" && pwGroup->isVisible())
                setRows.insert(pwGroup->mapTo(m_pMain.get(), QPoint()).y());
        }
        return setRows.size();
    }

    // Waits for the idle pass first, so that messages still on their way are in the text.
    std::string GetConsoleText() { return Idle(), m_pMain->GetConsole().toPlainText().toStdString(); }

    // The order of these members matters. The folder must exist before m_strModel writes into it,
    // and the window, declared last, is destroyed first, while the folder object is still there.
    CTempFolder m_folder;
    const std::string m_strModel = m_folder.Write("oak.qzh", c_szModel);
    // Only a path: the file appears when an auto save of oak.qzh writes it.
    const std::string m_strBackup = m_folder.Path("oak.autosave.qzh");
    std::unique_ptr<MainWindow> m_pMain;
};
} // namespace

// elm, opened last, gets the length 7; opening oak again activates it, and it gets 9. After oak
// closes, Undo must take elm back to its original length although oak's edit was the later one.
TEST_F(MainWindowTest, DocumentsKeepTheirEditsApartAlsoWhenOneCloses)
{
    CTreeWindow& oak = Open(m_strModel);
    CTreeWindow& elm = Open(m_folder.Write("elm.qzh", c_szModel));
    Show();
    const float fOriginal = GetLength(oak);
    SetLength(7);
    EXPECT_EQ(m_pMain->windowTitle(), "elm.qzh* - Quercoria");
    EXPECT_FALSE(oak.IsModified());

    // The address is compared, so the same window must come back, not another one with the same
    // file.
    EXPECT_EQ(&Open(m_strModel), &oak) << "an open file gets no second window";
    GetTrunk(oak)->SetSelected(true);
    SysApp().OnSelectionChanged();
    SetLength(9);
    {
        // Each answer lives in a block of its own. Two at a time would both tick, and the one
        // without a matching button would close the dialog that the other was to answer.
        const CAnswer answer("Cancel");
        EXPECT_FALSE(m_pMain->close());
        EXPECT_EQ(m_pMain->GetTabs().count(), 2);
    }
    {
        const CAnswer answer("Save");
        EXPECT_TRUE(Files().Close(oak));
    }

    ASSERT_EQ(m_pMain->GetActiveTreeWindow(), &elm);
    EXPECT_EQ(GetLength(elm), 7);
    // Both documents recorded a step of this name. That the length goes from 7 to fOriginal shows
    // that elm's own step was undone.
    Trigger("Undo property change");
    EXPECT_EQ(GetLength(elm), fOriginal);
    // oak was closed, so this loads the file anew and the 9 comes from what "Save" wrote to disk.
    EXPECT_EQ(GetLength(Open(m_strModel)), 9);
    EXPECT_EQ(GetConsoleText(), "");
}

TEST_F(MainWindowTest, TheCurveEditorLetsGoOfADocumentThatIsNoLongerActive)
{
    CTreeWindow& oak = Open(m_strModel);
    Show();
    CSplineProperty& length = GetCurve(GetTrunk(oak), "Spine:Length");
    m_pMain->EditCurves({&length}, ECurveKind::Profile, m_pMain->geometry().center(), 0, 1);
    auto* pwCurveEditor = m_pMain->findChild<CSplineEditorDialog*>();
    // Proves that the editor was open at all; without it the last check would also pass for a
    // dialog that never appeared.
    ASSERT_TRUE(pwCurveEditor && pwCurveEditor->isVisible());

    // Its edits would be recorded in the undo steps of the other document.
    Open(m_folder.Write("elm.qzh", c_szModel));
    EXPECT_FALSE(pwCurveEditor->isVisible());
}

TEST_F(MainWindowTest, AFileThatCannotBeReadLeavesTheOpenDocumentActive)
{
    CTreeWindow& oak = Open(m_strModel);
    const CAnswer answer("OK");
    // The text breaks off inside its first tag, so it is no XML that could be parsed.
    EXPECT_FALSE(Files().OpenFile(QString::fromStdString(m_folder.Write("bad.qzh", "<Quercoria"))));
    EXPECT_EQ(m_pMain->GetActiveTreeWindow(), &oak);
    // An exact comparison: the file that failed must not have joined the list.
    EXPECT_EQ(GetRecentFiles(), QStringList{QString::fromStdString(m_strModel)});
    // The alert may come up only after OpenFile() has returned, so the test keeps the event loop
    // running until it has been answered.
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer.m_vTitles.contains("Alert"); }));
}

TEST_F(MainWindowTest, ClosingAModifiedModelNamesTheMeshFilesThatAreMissing)
{
    CTreeWindow& oak = Open(m_strModel);
    CAssets& assets = oak.m_cTreeModel.GetAssets();
    assets.AddMesh("bark chip");
    SAssetMeshLod& lod = assets.GetMeshes().back().Lods.front();
    // Only the name and the flag are set, as if the mesh file had vanished: gone.obj is never
    // created. The reference stays valid because no mesh is added after it is taken.
    lod.Filename = m_folder.Path("gone.obj");
    lod.Loaded = false;
    SetLength(7);

    const CAnswer answer("Cancel");
    EXPECT_FALSE(Files().Close(oak));
    // Exactly one dialog is expected, and the next line reads the first entry of m_vDetails, which
    // exists only if that dialog was a message box.
    ASSERT_EQ(answer.m_vTitles, QStringList{"Close Model"});
    EXPECT_THAT(answer.m_vDetails.front().toStdString(), testing::HasSubstr("bark chip: " + m_folder.Path("gone.obj")));
    EXPECT_EQ(m_pMain->GetActiveTreeWindow(), &oak);
}

// Saves a backup by timer, then replaces the window three times without closing its documents. The
// backup must be offered each time, until a real save removes it.
TEST_F(MainWindowTest, WorkThatWasAutoSavedComesBackAfterACrash)
{
    Open(m_strModel);
    Files().AutoSave();
    EXPECT_FALSE(FileExists(m_strBackup)) << "nothing is modified";
    SetLength(7);
    // From here the window's own timer writes the backup; the test makes no further call to
    // AutoSave().
    Files().SetAutoSaveInterval(std::chrono::milliseconds(10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return FileExists(m_strBackup); }));
    EXPECT_TRUE(CBackups::ClaimAbandoned().empty()) << "its document is still open";

    // "Ask next time" must leave the backup for the next start. The second "Recover" shows that
    // work recovered but not yet saved is still offered after another crash, since Start() drops
    // the recovered document unasked.
    for (const char* pszAnswer : {"Ask next time", "Recover", "Recover"})
    {
        Start();
        const CAnswer answer(pszAnswer);
        Files().OfferRecovery();
        ASSERT_EQ(answer.m_vTitles, QStringList{"Recover Model"});
    }
    CTreeWindow& recovered = *m_pMain->GetActiveTreeWindow();
    EXPECT_EQ(GetLength(recovered), 7);
    // The recovered document carries the model's path, not the backup's, so "Save" below writes to
    // the model.
    EXPECT_EQ(recovered.GetFilename(), m_strModel);
    EXPECT_TRUE(recovered.IsModified());

    Trigger("Save");
    EXPECT_FALSE(FileExists(m_strBackup));
}

// A model may come with a link of its backup's name that leads elsewhere, to a file that does not exist yet.
TEST_F(MainWindowTest, AutoSaveNeverWritesThroughALinkOfItsName)
{
    const CTempFolder elsewhere;
    const std::string strPlanted = elsewhere.Path("planted.qzh");
    // The link dangles: its target does not exist, and writing through it would create planted.qzh
    // in the other folder.
    ASSERT_EQ(symlink(strPlanted.c_str(), m_strBackup.c_str()), 0);
    Open(m_strModel);
    SetLength(7);
    Files().AutoSave();
    // The first name is taken by the link, so the backup goes under the next one. The wait allows
    // up to ten seconds for the file to appear.
    EXPECT_TRUE(QTest::qWaitFor([&] { return FileExists(m_folder.Path("oak.autosave2.qzh")); }, 10000));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(strPlanted)));
}

TEST_F(MainWindowTest, AutoSaveWaitsForALongOperationAndGoesWithACleanClose)
{
    CTreeWindow& oak = Open(m_strModel);
    SetLength(7);
    // Stands for a long operation. The auto save asked for meanwhile is put off, and after
    // EndProgress() the backup must come without a second request.
    SysApp().BeginProgress("Working", 0, false);
    Files().AutoSave();
    EXPECT_FALSE(FileExists(m_strBackup));
    SysApp().EndProgress();
    EXPECT_TRUE(QTest::qWaitFor([&] { return FileExists(m_strBackup); }, 10000));

    const CAnswer answer("Don't save");
    Files().Close(oak);
    EXPECT_FALSE(FileExists(m_strBackup));
    // "Don't save" must remove the backup and leave the model file exactly as the fixture wrote
    // it.
    EXPECT_EQ(ReadWholeFile(m_strModel), c_szModel);
}

TEST_F(MainWindowTest, TheDialogsStartInTheFolderLastUsedElseInTheDocumentsAndNeverAmongTheProgramsFiles)
{
    // The settings are empty here, so no folder has been used yet.
    EXPECT_EQ(WhereTheDialogStarts([&] { Trigger("Open..."); }).m_strFolder, GetDocumentsFolder());
    const QString strSamples = QString::fromStdString(GetSamplesFolder());
    EXPECT_EQ(WhereTheDialogStarts([&] { Trigger("Open sample..."); }).m_strFolder, strSamples);
    // Templates saved among the program's appear in the Add menu.
    const QString strTemplates =
        QDir::cleanPath(QString::fromStdString(SysApp().GetApplicationFolder()) + "/../templates");
    // Called directly with a path among the program's templates. This is the one kind of save that
    // may start there, in contrast to the saves of models below.
    EXPECT_EQ(WhereTheDialogStarts([&] {
                  m_pMain->GetSaveFileName(m_pMain.get(), "Save Template", "Quercoria Template (*.qnp)",
                                           strTemplates + "/Limbs.qnp");
              }).m_strFolder,
              strTemplates);

    // A sample, whose textures come with the program too.
    Open(GetSamplesFolder() + "/broadleaf.qzh");
    Show();
    // The sample lies in the program's folder, so the dialog moves to the documents but still
    // proposes the sample's own name.
    const SDialogStart saveAs = WhereTheDialogStarts([&] { Trigger("Save as..."); });
    EXPECT_EQ(saveAs.m_strFolder, GetDocumentsFolder());
    EXPECT_EQ(saveAs.m_strName, "broadleaf.qzh");
    auto* pwTexture = m_pMain->GetDocks().GetMaterialPane().findChild<CFileRow*>();
    ASSERT_TRUE(pwTexture);
    // A precondition: only a texture that comes with the program shows that Browse() avoids the
    // program's folder.
    ASSERT_TRUE(IsProgramFile(pwTexture->GetField()->text().toStdString()));
    EXPECT_EQ(WhereTheDialogStarts([&] { pwTexture->Browse(); }).m_strFolder, GetDocumentsFolder());

    // A folder chosen once is where the next dialog of the kind starts.
    QString strChosen;
    // Started just before a dialog that is to be accepted and stopped right after. Left running,
    // it would accept the dialogs that WhereTheDialogStarts() means to read and reject.
    QTimer chooser;
    chooser.callOnTimeout([&] {
        if (auto* pwDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
        {
            // As the user types it: the list of the folder may not have been read yet.
            pwDialog->findChild<QLineEdit*>("fileNameEdit")->setText(strChosen);
            static_cast<QDialog*>(pwDialog)->accept(); // public there
        }
    });
    // But a sample opened through File > Open leaves no folder of the program for the saves.
    strChosen = QString::fromStdString(GetSamplesFolder() + "/conifer.qzh");
    chooser.start(20);
    Trigger("Open...");
    chooser.stop();
    ASSERT_TRUE(m_pMain->GetTabs().FindFile(strChosen));
    // Open remembers the samples folder, while "Save as..." on the next line must still start in
    // the documents.
    EXPECT_EQ(WhereTheDialogStarts([&] { Trigger("Open..."); }).m_strFolder, strSamples);
    EXPECT_EQ(WhereTheDialogStarts([&] { Trigger("Save as..."); }).m_strFolder, GetDocumentsFolder());
    strChosen = QString::fromStdString(m_strModel);
    chooser.start(20);
    Trigger("Open...");
    chooser.stop();
    ASSERT_TRUE(m_pMain->GetTabs().FindFile(QString::fromStdString(m_strModel)));
    // The chosen folder is the user's own, so now both dialogs start in it.
    EXPECT_EQ(WhereTheDialogStarts([&] { Trigger("Open..."); }).m_strFolder, QString::fromStdString(m_folder.Path()));
    EXPECT_EQ(WhereTheDialogStarts([&] { Trigger("Save as..."); }).m_strFolder,
              QString::fromStdString(m_folder.Path()));
}

TEST_F(MainWindowTest, BackupsAreNotOfferedAsModels)
{
    // With oak.qzh from the fixture, the folder holds two models and three backups, among them a
    // numbered one and one of an untitled model.
    for (const char* pszName : {"elm.qzh", "oak.autosave.qzh", "oak.autosave2.qzh", "Untitled.autosave.qzh"})
        m_folder.Write(pszName, c_szModel);
    QStringList vOffered;
    int nWaits = 0;
    QTimer timer;
    timer.callOnTimeout([&] {
        auto* pwDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* pwList = pwDialog ? pwDialog->findChild<QListView*>("listView") : nullptr;
        // Waits until at least two rows are listed, for at most 100 ticks of 50 ms, about five
        // seconds. After that it takes what is there, so a filter that hides too much fails the
        // comparison instead of hanging the test.
        if (!pwList || (pwList->model()->rowCount(pwList->rootIndex()) < 2 && ++nWaits < 100))
            return; // the folder is still being read
        for (int nRow = 0; nRow < pwList->model()->rowCount(pwList->rootIndex()); ++nRow)
            vOffered << pwList->model()->index(nRow, 0, pwList->rootIndex()).data().toString();
        pwDialog->reject();
    });
    timer.start(50);
    m_pMain->GetOpenFileNames(m_pMain.get(), "Open Model", "Quercoria Models (*.qzh);;All files (*)",
                              QString::fromStdString(m_folder.Path() + "/"));
    // The order of the list depends on the view and is not what is tested.
    vOffered.sort();
    EXPECT_EQ(vOffered, (QStringList{"elm.qzh", "oak.qzh"}));
}

TEST_F(MainWindowTest, ASampleIsSavedUnderANewNameAndAutoSavedOutsideTheProgramsFolders)
{
    // The window of the fixture goes first, as in Start(), so that two never exist together.
    m_pMain.reset();
    auto pMain = std::make_unique<CMainWindowWithSaveAnswers>();
    // Moving the pointer does not move the window, so this reference stays valid and reaches the
    // members that m_pMain, typed as the base class, does not show.
    CMainWindowWithSaveAnswers& main = *pMain;
    m_pMain = std::move(pMain);
    const std::string strSample = GetSamplesFolder() + "/broadleaf.qzh";
    const std::optional<std::string> sampleBefore = ReadWholeFile(strSample);
    const QStringList vSamplesBefore = QDir(QString::fromStdString(GetSamplesFolder())).entryList(QDir::Files);
    // Should the program write among the samples, the next run still finds them as they were.
    const CScopeExit restore([&] {
        if (ReadWholeFile(strSample) != sampleBefore)
            WriteFileSafely(strSample, sampleBefore.value_or(""));
        const QDir samples(QString::fromStdString(GetSamplesFolder()));
        // Removes only files that were not there at the start.
        for (const QString& strName : samples.entryList(QDir::Files))
        {
            if (!vSamplesBefore.contains(strName))
                QFile::remove(samples.filePath(strName));
        }
    });

    CTreeWindow& window = Open(strSample);
    SetLength(7);
    Files().AutoSave();
    QSettings listed;
    listed.beginGroup("Backups"); // each entry holds the backup's path and its model's
    // The list must hold this one backup, whose path the lines below take from the entry's first
    // string.
    ASSERT_EQ(listed.childKeys().size(), 1);
    const QStringList vBackups = listed.value(listed.childKeys().front()).toStringList();
    EXPECT_TRUE(FileExists(vBackups.front().toStdString()));
    EXPECT_FALSE(IsProgramFile(vBackups.front().toStdString())) << vBackups.front().toStdString();
    EXPECT_EQ(QDir(QString::fromStdString(GetSamplesFolder())).entryList(QDir::Files), vSamplesBefore);

    // Saving, even once the user has named a file among the samples, asks for a name of the user's own.
    const std::string strMine = m_folder.Path("mine.qzh");
    // Two answers: the first lies among the samples and is refused with a dialog, after which
    // "Choose another name" leads to the second.
    main.m_vAnswers = {QString::fromStdString(GetSamplesFolder() + "/mine.qzh"), QString::fromStdString(strMine)};
    {
        const CAnswer answer("Choose another name");
        Trigger("Save");
        EXPECT_EQ(answer.m_vTitles, QStringList{"Save Model"});
    }
    // The second proposal keeps the name just typed but without the samples folder. If the user
    // had been asked only once, value(1) would be empty and the check would fail.
    EXPECT_EQ(main.m_vProposed.value(1), "mine.qzh");
    EXPECT_EQ(window.GetFilename(), strMine);
    EXPECT_FALSE(window.IsModified());
    EXPECT_TRUE(FileExists(strMine));
    EXPECT_EQ(ReadWholeFile(strSample), sampleBefore);
    EXPECT_EQ(QDir(QString::fromStdString(GetSamplesFolder())).entryList(QDir::Files), vSamplesBefore);
    EXPECT_FALSE(FileExists(vBackups.front().toStdString())) << "a save ends the backup";
}

TEST_F(MainWindowTest, AModelOnTheCommandLineLoadsInAWindowOnTheScreenAndACancelOpensNothing)
{
    m_pMain.reset();
    auto pMain = std::make_unique<CMainWindowThatCancels>();
    CMainWindowThatCancels& main = *pMain;
    m_pMain = std::move(pMain);
    const std::string strLarge = m_folder.Write("large.qzh", ManyGenerators(200));

    ShowAndOpenFirstDocuments(main, {.m_strModel = strLarge});
    // Without a value, the dereference on the next line would be undefined, hence the ASSERT.
    ASSERT_TRUE(main.m_bShownWhenOpening.has_value());
    EXPECT_TRUE(*main.m_bShownWhenOpening);
    ASSERT_EQ(main.GetTabs().count(), 1);
    EXPECT_EQ(main.GetActiveTreeWindow()->GetFilename(), strLarge);
    EXPECT_EQ(main.GetActiveTreeWindow()->m_cTreeModel.m_vGenerators.size(), 201u);

    // Set before the small model opens as well. Open() dereferences its result, so the test relies
    // on that load not being cancelled.
    main.m_strCancelOn = "Loading";
    CTreeWindow& large = *main.GetActiveTreeWindow();
    CTreeWindow& small = Open(m_strModel);
    const CAnswer answer("OK");
    // Closed first, so that the next open really loads the file instead of returning the window it
    // already has.
    Files().Close(large);
    EXPECT_EQ(main.GetActiveTreeWindow(), &small);
    EXPECT_FALSE(Files().OpenFile(QString::fromStdString(strLarge)));
    EXPECT_EQ(main.GetTabs().count(), 1);
    EXPECT_EQ(main.GetActiveTreeWindow(), &small);
    EXPECT_EQ(small.m_cTreeModel.m_vGenerators.size(), 2u);
    EXPECT_TRUE(GetRecentFiles().contains(QString::fromStdString(strLarge))) << "it can be opened again";
    EXPECT_THAT(GetConsoleText(), testing::HasSubstr("was cancelled"));
    // Neither closing the unmodified model nor cancelling may bring up a dialog; the answer is
    // there so that one would be noted and not block the test.
    EXPECT_TRUE(answer.m_vTitles.isEmpty()) << answer.m_vTitles.join(", ").toStdString();
}

TEST_F(MainWindowTest, ACancelBeforeAModelIsParsedLeavesTheOpenDocumentsAndTheNextOpenDrawsIt)
{
    m_pMain.reset();
    auto pMain = std::make_unique<CMainWindowThatCancels>();
    CMainWindowThatCancels& main = *pMain;
    m_pMain = std::move(pMain);
    Show();
    CTreeWindow& oak = Open(m_strModel);
    SetLength(7);
    const std::string strLarge = m_folder.Path("large.qzh");
    // Compressed, so that the load has something to unpack and passes through that stage as well.
    // The callback hands the text to the sink and returns whether it was taken.
    ASSERT_TRUE(WriteGzipFileSafely(strLarge, [](const FileSink& sink) { return sink(ManyGenerators(200)); }));

    const CAnswer answer("OK");
    // The beginnings of the progress texts, in the order of the load. Each round must leave the
    // open document as it was, its unsaved length of 7 included.
    for (const char* pszStage : {"Reading", "Unpacking", "Parsing"})
    {
        SCOPED_TRACE(pszStage);
        main.m_strCancelOn = pszStage;
        main.m_setStatusWhileOpening.clear();
        EXPECT_FALSE(Files().OpenFile(QString::fromStdString(strLarge)));
        // One element exactly: at least one update came, and each of them found this message in
        // the status bar.
        EXPECT_THAT(main.m_setStatusWhileOpening, testing::ElementsAre("Opening large.qzh..."));
        EXPECT_EQ(main.statusBar()->currentMessage(), "");
        ASSERT_EQ(main.GetTabs().count(), 1);
        EXPECT_EQ(main.GetActiveTreeWindow(), &oak);
        EXPECT_TRUE(oak.IsModified());
        EXPECT_EQ(GetLength(oak), 7);
    }
    const std::string strConsole = GetConsoleText();
    EXPECT_THAT(strConsole, testing::HasSubstr("Opening [" + strLarge + "] was cancelled."));
    // A cancel must not be reported as a damaged file, although the load ended without a model.
    EXPECT_THAT(strConsole, testing::Not(testing::HasSubstr("invalid")));
    EXPECT_TRUE(answer.m_vTitles.isEmpty()) << answer.m_vTitles.join(", ").toStdString();

    // An empty text switches the cancelling off, so the same file now loads to the end.
    main.m_strCancelOn.clear();
    CTreeWindow* pLarge = Files().OpenFile(QString::fromStdString(strLarge));
    ASSERT_TRUE(pLarge);
    EXPECT_EQ(pLarge->m_cTreeModel.m_vGenerators.size(), 201u);
    EXPECT_EQ(main.GetTabs().count(), 2);
    // Checked before the event loop has run again, so the first frame is still to come. The wait
    // that follows lets it be drawn, which clears the message.
    EXPECT_EQ(main.statusBar()->currentMessage(), "Drawing large.qzh...") << "before its first frame";
    EXPECT_TRUE(QTest::qWaitFor([&] { return main.statusBar()->currentMessage().isEmpty(); }, 10000)) << "after it";
}

TEST_F(MainWindowTest, PreferencesAndDocksSurviveARestart)
{
    // Fields that are not named keep their defaults, and the comparison after the restart covers
    // the struct as a whole.
    const SPreferences sChosen{
        .m_nAutosaveMinutes = 12, .m_strCompiler = "a b", .m_fSizeIndicator = 0.01f, .m_bReverseZooming = true};
    m_pMain->SetPreferences(sChosen);
    m_pMain->findChild<QDockWidget*>("Console")->hide();
    m_pMain->addDockWidget(Qt::TopDockWidgetArea, m_pMain->findChild<QDockWidget*>("Properties"));
    Show();
    m_pMain->close();
    // Written after the close, so that the window cannot overwrite it. The comparison below still
    // expects sChosen, so this stored 99 must not turn up in the preferences.
    QSettings().setValue("preferences/m_nShadowSamples", 99);

    Start();
    EXPECT_EQ(m_pMain->GetPreferences(), sChosen);
    EXPECT_TRUE(GetReverseNavigation().m_bZooming);
    // isVisible() would be false for any dock here, as the new window has not been shown.
    // isHidden() tells whether the dock itself was hidden.
    EXPECT_TRUE(m_pMain->findChild<QDockWidget*>("Console")->isHidden());
    EXPECT_EQ(m_pMain->dockWidgetArea(m_pMain->findChild<QDockWidget*>("Properties")), Qt::TopDockWidgetArea);
    // Preferences also reach state outside the window, as GetReverseNavigation() shows, so the
    // defaults are put back for the tests that follow.
    m_pMain->SetPreferences({});
}

TEST_F(MainWindowTest, TheWindowsOwnMenusAndTheDegradationSwitchesAreInTheMainMenus)
{
    CTreeWindow& window = Open(m_strModel);
    Show();
    for (const QString strTitle : {"Select", "Selection style", "Add scene object"})
    {
        QMenu* pwMenu = nullptr;
        for (QMenu* pwCandidate : m_pMain->menuBar()->findChildren<QMenu*>())
            pwMenu = pwCandidate->title().remove('&') == strTitle ? pwCandidate : pwMenu;
        ASSERT_TRUE(pwMenu) << strTitle.toStdString();
        // Sent by hand because no menu really opens here; a menu that fills or updates its entries
        // on this signal is then as the user would see it.
        emit pwMenu->aboutToShow();
        const QList<QAction*> vEntries = pwMenu->actions();
        // The first entry that can be used, as an example for its menu.
        const auto it = std::ranges::find_if(vEntries, [](QAction* p) { return p->isEnabled() && !p->isSeparator(); });
        ASSERT_NE(it, vEntries.end()) << strTitle.toStdString();
        (*it)->trigger();
        EXPECT_THAT(GetConsoleText(), testing::Not(testing::ContainsRegex("ERROR|ALERT"))) << strTitle.toStdString();
    }

    // A copy, not a reference, so that it keeps the switches as they were before the two entries
    // flip them.
    const SDegradationOptions before = window.m_cTreeModel.m_sDegradation;
    Trigger("Degradation");
    Trigger("Low detail navigation");
    EXPECT_NE(window.m_cTreeModel.m_sDegradation.m_bEnabled, before.m_bEnabled);
    EXPECT_NE(window.m_cTreeModel.m_sDegradation.m_bLowDetailNavigation, before.m_bLowDetailNavigation);
}

// Runs through the menus twice, first with a document that is put back in order before each entry,
// then with none open. Dialogs that come up get "OK" pressed or, lacking that button, are closed.
TEST_F(MainWindowTest, EveryMenuEntryRunsWithoutAnErrorWithAndWithoutADocument)
{
    const CAnswer answer("OK");
    Open(m_strModel);
    Show();
    for (const bool bDocument : {true, false})
    {
        for (QAction* pAction : GetEntries(*m_pMain->menuBar()))
        {
            // The help pages are tested apart, and the others would end the round.
            const QString strText = pAction->text().remove('&');
            // Separators have no text and are skipped by the first half of the condition below.
            // Any other entry must have a menu as its parent, since the title is read from it.
            const auto* pMenu = qobject_cast<QMenu*>(pAction->parent());
            if (QStringList{"", "New", "Close", "Quit", "Full screen"}.contains(strText) || pMenu->title() == "&Help")
                continue;
            if (bDocument)
            {
                // Fetched for each entry, because the one before may have closed the document or
                // activated another; the file is loaded again if need be.
                CTreeWindow& window = Open(m_strModel);
                // An entry that added or deleted a generator is taken back, so that the next one
                // finds the two that GetTrunk() counts on.
                if (window.m_cTreeModel.m_vGenerators.size() != 2)
                    window.Undo();
                window.m_cTreeModel.SetDrawFlags(DRAW_DEFAULT);
                SysApp().SelectAll(false);
                GetTrunk(window)->SetSelected(true);
                SysApp().OnSelectionChanged();
                Idle();
            }
            pAction->trigger();
            ASSERT_THAT(GetConsoleText(), testing::Not(testing::ContainsRegex("ERROR|ALERT"))) << strText.toStdString();
        }
        // Destroy() removes the documents without a question, so the second round starts with
        // none.
        while (m_pMain->GetTabs().count() > 0)
            m_pMain->GetTabs().Destroy(*m_pMain->GetActiveTreeWindow());
    }
}

TEST_F(MainWindowTest, ToolsThatChangeTheModelMarkItModifiedAndAreUndone)
{
    CTreeWindow& oak = Open(m_strModel);
    // A reference to the list itself, so its size follows the tools and their undo.
    std::vector<SAssetMaterial>& vMaterials = oak.m_cTreeModel.GetAssets().GetMaterials();
    oak.m_cTreeModel.GetAssets().AddMaterial("unused");
    SetProperty(GetTrunk(oak), "Lightmap:Scale", 3.0);
    // Refers into the vector and may dangle once materials are removed or restored. From here on
    // the material is found by its ID, through GetBark().
    SAssetMaterial& bark = vMaterials[oak.m_cTreeModel.GetAssets().AddMaterial("bark")];
    bark.Layers[LAYER_DIFFUSE].Filename = m_folder.Write("bark.png", "");
    const int nBark = bark.ID;
    // Lies beside bark.png under the same base name, which is what makes it the Substance to
    // switch to. An empty file is enough.
    const std::string strSubstance = m_folder.Write("bark.sbsar", "");
    const size_t uiMaterials = vMaterials.size();
    Show();
    const auto GetScale = [&] { return GetCurve(GetTrunk(oak), "Lightmap:Scale").GetCurveValue(); };
    const auto GetBark = [&] { return oak.m_cTreeModel.GetAssets().FindMaterial(nBark); };

    // For each tool: its menu entry, the entry that undoes it and a check of its effect. The undo
    // text is not always formed from the entry's, so both are spelled out.
    const struct
    {
        const char* m_pszEntry;
        const char* m_pszUndo;
        std::function<bool()> m_isDone;
    } aTools[] = {
        {"Remove unused assets", "Undo remove unused assets", [&] { return vMaterials.size() < uiMaterials; }},
        {"Reset lightmap scalars", "Undo reset lightmap scalars", [&] { return GetScale() == 1.0f; }},
        {"Switch to Substances where possible", "Undo switch to Substances",
         [&] { return GetBark() && GetBark()->Layers[LAYER_DIFFUSE].Filename == strSubstance; }}};
    for (const auto& tool : aTools)
    {
        SCOPED_TRACE(tool.m_pszEntry);
        // The setup above went past the undo steps and has not marked the model modified. Each
        // round must end in that state for the next one to begin.
        ASSERT_FALSE(oak.IsModified());
        Trigger(tool.m_pszEntry);
        EXPECT_TRUE(tool.m_isDone());
        EXPECT_TRUE(oak.IsModified());
        Trigger(tool.m_pszUndo);
        EXPECT_FALSE(tool.m_isDone());
        EXPECT_FALSE(oak.IsModified());
    }
    EXPECT_EQ(vMaterials.size(), uiMaterials);
    EXPECT_EQ(GetScale(), 3.0f);
}

TEST_F(MainWindowTest, AResetOfLightmapScalarsWithNothingToResetRecordsNothing)
{
    CTreeWindow& oak = Open(m_strModel);
    SetProperty(GetTrunk(oak), "Lightmap:Scale", 3.0);
    // The second scalar that the tool resets, beside the trunk's scale of 3.
    oak.m_cTreeModel.GetAssets().GetMaterials()[oak.m_cTreeModel.GetAssets().AddMaterial("bark")].UnwrapScale = 2.0f;
    Show();
    Trigger("Reset lightmap scalars");
    // Both scalars are reset in a single step, so one undo takes back the whole tool.
    ASSERT_EQ(oak.GetUndoCount(), 1u);
    // Clears the modified mark but keeps the undo step, which is why the count is still 1 at the
    // end.
    ASSERT_TRUE(oak.Save());

    // Once reset, the scalars have nothing left to reset.
    Trigger("Reset lightmap scalars");
    EXPECT_FALSE(oak.IsModified());
    EXPECT_EQ(oak.GetUndoCount(), 1u);
}

TEST_F(MainWindowTest, ASwitchToSubstancesWithNothingToSwitchRecordsNothing)
{
    CTreeWindow& oak = Open(m_strModel);
    CAssets& assets = oak.m_cTreeModel.GetAssets();
    // Neither an image without a Substance beside it nor a layer that is a Substance already has one to switch to.
    assets.GetMaterials()[assets.AddMaterial("bark")].Layers[LAYER_DIFFUSE].Filename = m_folder.Write("bark.png", "");
    // The layer names a Substance already, unlike the bark above, which names an image that has
    // none beside it.
    assets.GetMaterials()[assets.AddMaterial("moss")].Layers[LAYER_DETAIL].Filename = m_folder.Write("moss.sbsar", "");
    Show();
    ASSERT_FALSE(oak.IsModified());
    Trigger("Switch to Substances where possible");
    EXPECT_FALSE(oak.IsModified());
    EXPECT_EQ(oak.GetUndoCount(), 0u);
}

TEST_F(MainWindowTest, EveryHelpEntryOpensAPageOfItsOwn)
{
    // Found by its object name, which is plain "Help", while its title carries a shortcut mark.
    const QMenu& help = *m_pMain->menuBar()->findChild<QMenu*>("Help");
    QStringList vPages;
    for (QAction* pAction : GetEntries(help))
    {
        if (pAction->isSeparator() || pAction->text().startsWith("&About"))
            continue;
        pAction->trigger();
        const auto* pwBrowser = m_pMain->findChild<QTextBrowser*>();
        ASSERT_TRUE(pwBrowser) << pAction->text().toStdString();
        vPages += pwBrowser->source().fileName();
    }
    EXPECT_EQ(vPages.count("index.md"), 1) << vPages.join(" ").toStdString();
    // The set drops duplicates, so it is smaller than the list if two entries lead to the same
    // page.
    EXPECT_EQ(QSet(vPages.begin(), vPages.end()).size(), vPages.size()) << vPages.join(" ").toStdString();
    EXPECT_EQ(GetConsoleText(), "");
}

TEST_F(MainWindowTest, TheCompilerGetsItsSettingsFileAsOneArgument)
{
    // The name holds a space and a semicolon. Split up by a shell, it would reach the compiler as
    // several arguments, and "$1" would name no file to copy.
    Open(m_folder.Write("a b; c.qzh", c_szModel));
    // No compiler is set yet, so nothing is run and the console says so.
    EXPECT_FALSE(Files().Compile());
    EXPECT_THAT(GetConsoleText(), testing::HasSubstr("No model compiler"));

    // The compiler runs on its own; its last act is to name the whole copy, which the test then waits for, so that
    // nothing of it outlives the test.
    const auto strCompiler = QString::fromStdString(
        m_folder.Write("compiler", "#!/bin/sh\ncp \"$1\" copy.part && exec mv copy.part seen.xml\n"));
    // A file that was just written has no right to be executed, which the script needs.
    QFile::setPermissions(strCompiler, QFile::ReadOwner | QFile::ExeOwner);
    m_pMain->SetPreferences({.m_strCompiler = strCompiler});
    EXPECT_TRUE(Files().Compile());
    ASSERT_TRUE(QTest::qWaitFor([&] { return FileExists(m_folder.Path("seen.xml")); }, 60'000));
    EXPECT_THAT(ReadWholeFile(m_folder.Path("seen.xml")).value_or(""), testing::HasSubstr("a b; c.qzh"));
}

TEST_F(MainWindowTest, AnImageBatchGoesOnAfterJobsThatFail)
{
    Start(ERunMode::Batch);
    // The list lies in a folder inside the test's, so that the folder it must not write into is the test's too.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(m_folder.Path("jobs"))));
    m_folder.Write("jobs/oak.qzh", c_szModel);
    // Each line gives model, image, size and background colour, separated by tabs. In turn: a
    // model that does not exist, a size that is no number, an image in a folder that does not
    // exist, an empty line, an image outside the list's folder, and a good job whose line ends in
    // CR LF.
    const std::string strJobs = m_folder.Write("jobs/jobs.txt", "missing.qzh\ta.png\t64\t000000\n"
                                                                "oak.qzh\tb.png\tlarge\t000000\n"
                                                                "oak.qzh\tno/c.png\t64\t000000\n\n"
                                                                "oak.qzh\t../out.png\t64\t000000\n"
                                                                "oak.qzh\td.png\t64\t2040f0\r\n");
    // One failed job makes the whole run a failure, though the last job must still be drawn.
    EXPECT_EQ(RunImageBatch(*m_pMain, strJobs), EExitStatus::Failure);
    const QImage image(QString::fromStdString(m_folder.Path("jobs/d.png")));
    ASSERT_EQ(image.size(), QSize(64, 64));
    // The job's colour 2040f0 with full opacity in front: the corner shows bare background.
    EXPECT_EQ(image.pixel(0, 0), 0xFF2040F0);
    EXPECT_NE(image.pixel(32, 32), 0xFF2040F0) << "the trunk stands in the middle";
    EXPECT_FALSE(FileExists(m_folder.Path("out.png"))) << "a job list writes only into its own folder";

    // The last line of a list needs no line break.
    EXPECT_EQ(RunImageBatch(*m_pMain, m_folder.Write("jobs/good.txt", "oak.qzh\te.png\t16\tffffff")),
              EExitStatus::Success);

    // A line of the longest length that a job may take, its end padded with spaces, is a job like any other.
    std::string strLongest = "oak.qzh\tf.png\t16\tffffff";
    // Pads the line with spaces to exactly the limit. One byte more is refused in the next test.
    strLongest.resize(c_uiLongestJobLine, ' ');
    EXPECT_EQ(RunImageBatch(*m_pMain, m_folder.Write("jobs/longest.txt", strLongest + "\n")), EExitStatus::Success);
    EXPECT_EQ(QImage(QString::fromStdString(m_folder.Path("jobs/f.png"))).size(), QSize(16, 16));
}

// A job list may come from anyone. No job writes outside its folder, and each one refused says why in one line.
TEST_F(MainWindowTest, AnImageJobWithAControlCharacterOrAnOverlongFieldIsRefusedAndWritesNothing)
{
    Start(ERunMode::Batch);
    const CTempFolder outside;
    const std::string strOutside = outside.Write("mine.png", "mine");
    // A name in the list's folder that leads to a file outside it. A name cut off at its NUL
    // character would be just "innocent.png" and would overwrite that file.
    QFile::link(QString::fromStdString(strOutside), QString::fromStdString(m_folder.Path("innocent.png")));
    // Built by count, since a literal would end at its first NUL when it is joined to a string.
    const std::string strNul(1, '\0');
    const std::string strLongName(5000, 'a');
    // A job line and a part of the message it must cause. The padded case is 24 characters of
    // text, so with the limit plus 1 less 24 spaces it has 8255 bytes, one more than the 8254
    // allowed. The literal after \x9b is split because the escape would otherwise take in the "2"
    // that follows.
    const std::pair<std::string, std::string> aCases[] = {
        {"oak.qzh\tinnocent.png" + strNul + ".png\t64\t8899aa", "the image [innocent.png\\x00.png] cannot be used: "
                                                                "it holds a NUL character"},
        {"oak.qzh\tinnocent.png\x01.png\t64\t8899aa", "it holds the control character 0x01"},
        {"oak.qzh\ta\x1b[2Jb.png\t64\t8899aa", "it holds the control character 0x1B"},
        {"oak.qzh" + strNul + "x\tok.png\t64\t8899aa", "the model [oak.qzh\\x00x] cannot be used"},
        {"oak.qzh\tok\xff.png\t64\t8899aa", "the line is not valid UTF-8"},
        {"oak\xc0\xaf.qzh\tok.png\t64\t8899aa", "the line is not valid UTF-8"},
        {"oak.qzh\t" + strLongName + ".png\t64\t8899aa", "it is longer than the 4095 bytes that a path may have"},
        {"oak.qzh\t" + std::string(20000, 'b') + ".png\t64\t8899aa", "the line is longer than the 8254 bytes"},
        {"oak.qzh\tok.png\t64\t8899aa" + std::string(c_uiLongestJobLine + 1 - 24, ' '),
         "the line is longer than the 8254 bytes"},
        {"oak.qzh\ta\xc2\x9b"
         "2J.png\t64\t8899aa",
         "it holds the control character 0x9B"},
        {"oak\xc2\x85.qzh\tok.png\t64\t8899aa", "the model [oak\\xC2\\x85.qzh] cannot be used"},
        // A job that says itself why it failed is not followed by a line that says only that it did.
        {"oak.qzh\tnodir/x.png\t64\t8899aa",
         "The image [nodir/x.png] cannot be written: the folder [nodir] does not exist."},
        {"incomplete.qzh\tincomplete.png\t64\t8899aa", "The tree would need more than"},
    };
    // A well-formed model that asks for two billion stems, so the failure comes from computing the
    // tree and not from reading the line or the file.
    m_folder.Write("incomplete.qzh", R"(<Quercoria><Window/>
<Generators>
  <Generator Type="Tree"><Name>Tree</Name><GUID>tree</GUID></Generator>
  <Generator Type="Spine"><Name>Trunk</Name><GUID>trunk</GUID><Properties>
    <Property><Name>Generation:Mode</Name><Value>3</Value></Property>
    <SplineProperty><Name>Generation:Absolute:Number</Name><Value>2000000000</Value></SplineProperty>
  </Properties></Generator>
</Generators>
<Links><Link><SourceGUID>tree</SourceGUID><TargetGUID>trunk</TargetGUID></Link></Links>
</Quercoria>)");
    // What the folder may hold after each job, apart from the list itself.
    const std::set<std::string> setBefore = {"oak.qzh", "incomplete.qzh", "innocent.png"};
    for (const auto& [strLine, strWhy] : aCases)
    {
        const std::string strJobs = m_folder.Path("jobs.txt");
        ASSERT_TRUE(WriteFileSafely(strJobs, strLine + "\n"));
        // Must come before the run and be ended by GetCapturedStderr() in each round, as a second
        // capture cannot begin while one is active.
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunImageBatch(*m_pMain, strJobs), EExitStatus::Failure) << strWhy;
        const std::string strConsole = testing::internal::GetCapturedStderr();
        // Whoever says why, the compute's alert too.
        EXPECT_THAT(strConsole, testing::HasSubstr("jobs.txt, line 1: "));
        EXPECT_THAT(strConsole, testing::HasSubstr(strWhy));
        // One line break means one message: a job that has said why it failed is not reported
        // again.
        EXPECT_EQ(std::ranges::count(strConsole, '\n'), 1) << strConsole;
        // The cases hold names of 5,000 and 20,000 characters, so a message that repeated one in
        // full would fail here.
        EXPECT_LT(strConsole.size(), 1000u) << "names are shortened";
        EXPECT_EQ(ReadWholeFile(strOutside), "mine");
        std::set<std::string> setNow;
        // QDir::System also lists links that lead nowhere, so even such a leftover would be
        // noticed.
        for (const QString& strName : QDir(m_folder.Path().c_str()).entryList(QDir::Files | QDir::System))
            setNow.insert(strName.toStdString());
        setNow.erase("jobs.txt");
        EXPECT_EQ(setNow, setBefore) << strWhy;
    }

    // A list that is not a plain file says so.
    testing::internal::CaptureStderr();
    // This device delivers zeros without end, so a run that simply read the list to its end would
    // never return.
    EXPECT_EQ(RunImageBatch(*m_pMain, "/dev/zero"), EExitStatus::Failure);
    EXPECT_THAT(testing::internal::GetCapturedStderr(),
                testing::HasSubstr("The job list [/dev/zero] cannot be read: it is not a file."));
}

// An image may be named like a file that is there already. A rerun replaces the list's own earlier pictures, but no job
// replaces what it reads, however the name leads there, or a file that is no picture of its image's kind.
TEST_F(MainWindowTest, AnImageJobReplacesNeitherWhatItReadsNorAFileThatIsNoPictureOfItsKind)
{
    Start(ERunMode::Batch);
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(m_folder.Path("jobs/textures"))));
    // The format is given apart from the name, so that fake.jpg can hold a PNG. The pictures are 8
    // by 8, which tells them from the 32 by 32 that the jobs draw.
    const auto Picture = [&](const std::string& strName, const char* pszFormat) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(0xFF806040);
        ASSERT_TRUE(image.save(QString::fromStdString(m_folder.Path("jobs/" + strName)), pszFormat));
    };
    Picture("textures/bark.png", "png");
    Picture("ground.png", "png");
    Picture("old.png", "png");
    Picture("old.jpg", "jpeg");
    Picture("old.tif", "tiff");
    Picture("fake.jpg", "png");
    m_folder.Write("jobs/notes.png", "my notes");
    // A relative target counts from the folder of the link, here jobs.
    ASSERT_TRUE(QFile::link("textures/bark.png", QString::fromStdString(m_folder.Path("jobs/alias.png"))));
    // A hard link is a second name for the same file. Resolving the path does not reveal that, so
    // the files themselves have to be compared.
    ASSERT_EQ(link(m_folder.Path("jobs/textures/bark.png").c_str(), m_folder.Path("jobs/hard.png").c_str()), 0);
    std::string strModel = c_szModel;
    // Puts the assets in front of the generators, so that the model uses bark.png for a material
    // and ground.png for a mask.
    strModel.insert(strModel.find("<Generators>"),
                    R"(<Assets><Material ID="1" Name="Bark"><Textures><Diffuse>textures/bark.png</Diffuse></Textures>
                    </Material><Mask ID="2" Name="Ground"><Filename>ground.png</Filename></Mask></Assets>)");
    m_folder.Write("jobs/tree.qzh", strModel);

    // A missing file reads as "gone", so one that was deleted differs from its earlier content
    // just as one that was overwritten does.
    const auto ReadAll = [&] {
        std::map<std::string, std::string> mapFiles;
        for (const char* pszName : {"tree.qzh", "textures/bark.png", "ground.png", "fake.jpg", "notes.png"})
            mapFiles[pszName] = ReadWholeFile(m_folder.Path("jobs/") + pszName).value_or("gone");
        return mapFiles;
    };
    const auto filesBefore = ReadAll();
    // An empty reason marks a job that may go ahead: the old pictures are of the kind that their
    // names say and are not used by the model.
    const std::pair<std::string, std::string> aCases[] = {
        {"tree.qzh", "it would replace the job's model."},
        {"./textures/../tree.qzh", "it would replace the job's model."},
        {"textures/bark.png", "textures/bark.png], which the model uses."},
        {"alias.png", "textures/bark.png], which the model uses."},
        {"hard.png", "textures/bark.png], which the model uses."},
        {"ground.png", "ground.png], which the model uses."},
        {"notes.png", "it would replace a file that is not a PNG picture."},
        {"fake.jpg", "it would replace a file that is not a JPG picture."},
        {"old.png", ""},
        {"old.jpg", ""},
        {"old.tif", ""},
    };
    for (const auto& [strImage, strWhy] : aCases)
    {
        const std::string strJobs = m_folder.Write("jobs/jobs.txt", "tree.qzh\t" + strImage + "\t32\t8899aa\n");
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunImageBatch(*m_pMain, strJobs), strWhy.empty() ? EExitStatus::Success : EExitStatus::Failure)
            << strImage;
        const std::string strConsole = testing::internal::GetCapturedStderr();
        if (!strWhy.empty())
        {
            EXPECT_THAT(strConsole,
                        testing::HasSubstr("jobs.txt, line 1: The image [" + strImage + "] is not written: "));
            EXPECT_THAT(strConsole, testing::HasSubstr(strWhy));
            EXPECT_EQ(std::ranges::count(strConsole, '\n'), 1) << strConsole;
        }
        EXPECT_EQ(ReadAll(), filesBefore) << strImage;
    }
    // 32 instead of 8 shows that the earlier pictures really were replaced.
    for (const char* pszName : {"old.png", "old.jpg", "old.tif"})
        EXPECT_EQ(QImage(QString::fromStdString(m_folder.Path("jobs/") + pszName)).size(), QSize(32, 32)) << pszName;

    // Nor what an earlier job of the list read.
    m_folder.Write("jobs/plain.qzh", c_szModel);
    // The second job's own model has no textures. bark.png is refused only because the first job
    // of the same list used it.
    const std::string strJobs =
        m_folder.Write("jobs/jobs.txt", "tree.qzh\tnew.png\t32\t8899aa\nplain.qzh\ttextures/bark.png\t32\t8899aa\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunImageBatch(*m_pMain, strJobs), EExitStatus::Failure);
    EXPECT_THAT(
        testing::internal::GetCapturedStderr(),
        testing::HasSubstr("jobs.txt, line 2: The image [textures/bark.png] is not written: it would replace ["));
    EXPECT_EQ(ReadAll(), filesBefore);
}

TEST_F(MainWindowTest, TheStoreProcessAnswersWhetherItStored)
{
    Start(ERunMode::Batch);
    EXPECT_EQ(RunStoreProcess(*m_pMain, {.m_strModel = m_strModel, .m_strStoreFolder = m_folder.Path("out")}),
              EExitStatus::Success);
    for (const char* pszFile : {"out/oak.qzh", "out/oak.jpg", "out/triangle_counts.txt"})
        EXPECT_TRUE(FileExists(m_folder.Path(pszFile))) << pszFile;
    // The folder would lie beneath a plain file, so it cannot be created.
    EXPECT_EQ(RunStoreProcess(*m_pMain, {.m_strModel = m_strModel, .m_strStoreFolder = m_strModel + "/out"}),
              EExitStatus::Failure);
}

// Collects what Qt warns of while it lives.
class CQtWarnings
{
public:
    // Qt takes a plain function without an object, so the handler is static and finds its object
    // through s_pCurrent. Only one object may therefore live at a time.
    CQtWarnings() : m_pPrevious(qInstallMessageHandler(&CQtWarnings::Collect)) { s_pCurrent = this; }
    ~CQtWarnings()
    {
        // The old handler is back before the pointer is cleared, so Collect() is not called with
        // no object to write to.
        qInstallMessageHandler(m_pPrevious);
        s_pCurrent = nullptr;
    }
    // A copy would put the previous handler back a second time when it is destroyed.
    CQtWarnings(const CQtWarnings&) = delete;
    CQtWarnings& operator=(const CQtWarnings&) = delete;

    std::vector<std::string> m_vMessages;

private:
    static void Collect(QtMsgType eType, const QMessageLogContext& context, const QString& strMessage)
    {
        if (eType == QtWarningMsg)
            s_pCurrent->m_vMessages.push_back(strMessage.toStdString());
        // Messages of each type are passed on, so they still appear in the log of the test.
        s_pCurrent->m_pPrevious(eType, context, strMessage);
    }

    static inline CQtWarnings* s_pCurrent = nullptr;
    QtMessageHandler m_pPrevious;
};

// In a small window the view keeps half of it, the ribbon two rows, and no dock cuts its contents off.
TEST_F(MainWindowTest, ASmallWindowKeepsItsViewAndEveryDockUsable)
{
    // Before Start(), so that the window is built with the theme in place.
    ApplyTheme(); // it sizes the panes as users see them
    Start();
    CTreeWindow& window = Open(GetSamplesFolder() + "/broadleaf.qzh");
    Show();
    for (const QSize size : {QSize(1280, 720), QSize(1366, 740)})
    {
        SCOPED_TRACE(size.width());
        m_pMain->resize(size);
        Idle();
        // A window whose contents need more room would refuse the size, and the checks below would
        // then measure a larger one.
        ASSERT_EQ(m_pMain->size(), size);

        // The ribbon is laid out again once its buttons have changed.
        EXPECT_TRUE(QTest::qWaitFor([&] { return CountRibbonRows() <= 2; }, 2000)) << CountRibbonRows() << " rows";
        // For the height of 720 the view must keep at least 360.
        EXPECT_GE(window.GetHostWidget()->height(), size.height() / 2);

        for (const QDockWidget* pwDock : m_pMain->findChildren<QDockWidget*>())
        {
            if (!pwDock->isVisible() || pwDock->visibleRegion().isEmpty())
                continue; // tabbed out of sight
            const QWidget& contents = *pwDock->widget();
            // A dock smaller than the least size its contents ask for would cut them off.
            EXPECT_LE(contents.minimumSizeHint().height(), contents.height()) << pwDock->objectName().toStdString();
            EXPECT_LE(contents.minimumSizeHint().width(), contents.width()) << pwDock->objectName().toStdString();
        }
    }
}

// As the program starts: the window is on the screen at its size before the document opens, so the ribbon comes
// into sight at the width it keeps.
TEST_F(MainWindowTest, ARibbonThatComesIntoSightInASmallWindowTakesTwoRows)
{
    ApplyTheme();
    Start();
    // Before the window is shown, so that it never has a wider ribbon to shrink from, unlike in
    // the test above.
    m_pMain->resize(1216, 684);
    Show();
    Open(GetSamplesFolder() + "/broadleaf.qzh");
    Idle();
    // The rows settle only while events are handled, so this looks again for up to two seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return CountRibbonRows() <= 2; }, 2000)) << CountRibbonRows() << " rows";
}

TEST_F(MainWindowTest, StartingUpDrawsNothingOutOfSightAndQtHasNothingToWarnOf)
{
    ApplyTheme(); // it sizes the panes as users see them
    Start();
    const CQtWarnings warnings;
    Open(m_strModel);
    Show();
    EXPECT_THAT(warnings.m_vMessages, testing::IsEmpty());

    for (const COpenGLPreview* pwPreview : m_pMain->findChildren<COpenGLPreview*>())
    {
        // The preview's rectangle in the coordinates of the window, to be compared with the
        // window's own.
        const QRect rect(pwPreview->mapTo(m_pMain.get(), QPoint()), pwPreview->size());
        // For Qt a widget counts as visible even when it lies wholly outside its window. Such a
        // preview must not have made its OpenGL context yet, which isValid() tells.
        if (pwPreview->isVisible() && !rect.intersects(m_pMain->rect()))
        {
            EXPECT_FALSE(pwPreview->isValid());
        }
    }
}

// Qt paints the previews of docks that are tabbed out of sight as well; such a paint must neither make a context
// nor try to draw without one.
TEST_F(MainWindowTest, APreviewTabbedOutOfSightMakesItsContextWhenItsDockIsRaised)
{
    Open(m_strModel);
    Show();
    CAssetPane& meshes = m_pMain->GetDocks().GetPane(EAssetKind::Mesh);
    CAssetPane& materials = m_pMain->GetDocks().GetPane(EAssetKind::Material);
    auto* pwPreview = meshes.findChild<COpenGLPreview*>();
    // Asks whether the preview would be seen if its pane were. A preview hidden for a reason of
    // its own would never make a context, and the wait below would fail for the wrong cause.
    ASSERT_TRUE(pwPreview && pwPreview->isVisibleTo(&meshes));
    EXPECT_FALSE(pwPreview->isValid());

    RaiseDock(meshes);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pwPreview->isValid(); }));
    EXPECT_FALSE(pwPreview->grabFramebuffer().isNull());

    // Raising another leaves the one that is set up as it is.
    RaiseDock(materials);
    // Gives the switch of docks time to take effect, so that a context lost by it would be
    // noticed.
    Idle();
    EXPECT_TRUE(pwPreview->isValid());
}

// Without a resize, the first paint in sight is what sets a preview up.
TEST(PreviewOnScreen, APreviewThatComesIntoSightShowsItsFirstFrame)
{
    QWidget window;
    window.resize(300, 300);
    auto* pwPane = new QWidget(&window);
    // Wholly outside the window: the pane spans -400 to -280 in both directions.
    pwPane->setGeometry(-400, -400, 120, 120);
    auto* pwPreview = new COpenGLPreview(pwPane);
    pwPreview->setGeometry(10, 10, 100, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(pwPreview->isValid());

    // Only moves the pane. The preview keeps its size, so no resize event can set it up.
    pwPane->move(0, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pwPreview->isValid(); }));
    const QRgb drawn = pwPreview->grabFramebuffer().pixel(50, 50);
    const auto IsOnScreen = [&] {
        // Reads the screen instead of the widget, to see that the frame really arrived there. With
        // the pane at 0 and the preview at 10, the preview's pixel 50 is the window's pixel 60.
        return window.screen()->grabWindow(window.winId()).toImage().pixel(60, 60) == drawn;
    };
    EXPECT_TRUE(QTest::qWaitFor(IsOnScreen));
}

// Each frame at another size costs a few tenths of a second when OpenGL draws in software.
TEST_F(MainWindowTest, AViewOpenedBeforeTheWindowShowsDrawsFirstAtTheSizeThatItKeeps)
{
    auto* pwView = qobject_cast<QOpenGLWidget*>(Open(m_strModel).GetHostWidget());
    m_pMain->show();
    ASSERT_TRUE(pwView->isValid()); // it has drawn
    // Taken right after show(), before the window system has exposed the window. Any later layout
    // that changed the view's size would make it draw again and fail the last check.
    const QSize sizeFirst = pwView->size();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pMain.get()));
    Idle();
    EXPECT_EQ(pwView->size(), sizeFirst);
}
