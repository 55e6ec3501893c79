/*
 * Checks the system description in the About dialog, once through the real menu entry and dialog
 * of the main window and once by calling DescribeSystem with chosen figures. The first test
 * compares the shown text with what Qt and OpenMP report in the same process, then with the
 * clipboard.
 */
#include "app/dialogs/AboutDialog.h"
#include "support/app/MainWindowFixture.h"
#include "support/tree_window/ModalAnswer.h"

#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gmock/gmock.h>

#include <omp.h>

using AboutDialog = CMainWindowFixture;

TEST_F(AboutDialog, NamesTheRendererQtAndTheThreadsForABugReport)
{
    QString strShown;
    // Set up before the menu entry is triggered, since the callback has to be waiting when the
    // dialog opens.
    AnswerNextDialog([&](QDialog& dialog) {
        const auto* pwText = dialog.findChild<QPlainTextEdit*>("SystemInformation");
        // Rejecting comes first because a failed ASSERT_TRUE returns from the callback and would
        // leave the dialog open.
        dialog.reject();
        ASSERT_TRUE(pwText);
        strShown = pwText->toPlainText();
        for (QPushButton* pwButton : dialog.findChildren<QPushButton*>())
        {
            if (pwButton->text() == "Copy")
                pwButton->click();
        }
    });
    for (QAction* pAction : m_pMain->menuBar()->findChild<QMenu*>("Help")->actions())
    {
        if (pAction->text() == "&About Quercoria")
            pAction->trigger();
    }

    const std::string strText = strShown.toStdString();
    EXPECT_THAT(strText, testing::HasSubstr(std::string("Qt: ") + qVersion()));
    EXPECT_THAT(strText, testing::ContainsRegex("OpenGL renderer: [^\n]*[a-zA-Z]"));
    EXPECT_THAT(strText, testing::Not(testing::HasSubstr("OpenGL renderer: none")));
    EXPECT_THAT(strText, testing::HasSubstr("Threads: " + std::to_string(omp_get_max_threads()) + " of " +
                                            std::to_string(omp_get_num_procs()) + " processors"));
    EXPECT_EQ(QApplication::clipboard()->text(), strShown);
}

TEST_F(AboutDialog, SaysSoWhenThereIsNoOpenGl)
{
    const std::string strText = DescribeSystem({.m_nThreads = 1, .m_nProcessors = 8}).toStdString();
    EXPECT_THAT(strText, testing::HasSubstr("OpenGL renderer: none\n"));
    EXPECT_THAT(strText, testing::HasSubstr("Threads: 1 of 8 processors\n"));
}
