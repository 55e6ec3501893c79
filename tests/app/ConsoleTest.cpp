/*
 * Prints tagged text to a CConsole and checks the shown text, the warning and error counts and the
 * alert box. Each test has its own console. Text is held back until a <flush> or until the event
 * loop runs, so a test does one of the two before it reads the widget.
 */
#include "app/console/Console.h"

#include <QMessageBox>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>

#include <thread>

TEST(Console, AppliesTagsAndCounts)
{
    CConsole console;
    // The second <t-> has no indent left to take away, and the error line still starts at the left
    // edge.
    console.Print("<warning>a\n<t+>b<b>c<b>d\n<t-><t-><error>" + EscapeTags("<error>") + "\n");
    EXPECT_EQ(console.toPlainText(), "");
    console.Print("<flush>");

    EXPECT_EQ(console.toPlainText(), "[WARNING] a\n    bcd\n[ERROR] <error>\n");
    EXPECT_EQ(console.GetWarningCount(), 1);
    EXPECT_EQ(console.GetErrorCount(), 1);
    const auto FormatOf = [&](const char* pszText) {
        return console.document()->find(pszText, 0, QTextDocument::FindCaseSensitively).charFormat();
    };
    EXPECT_EQ(FormatOf("WARNING").foreground().color(), QColor(0xE0990A));
    EXPECT_EQ(FormatOf("c").fontWeight(), QFont::Bold);
    // One tag does both jobs: the first <b> turns bold on for c, the second turns it off for d.
    EXPECT_EQ(FormatOf("d").fontWeight(), QFont::Normal);
}

TEST(Console, DropsATagThatOpensWithCAndShowsAnyOtherUnknownOne)
{
    // Only a lower-case c right after the bracket, with a closing bracket later, makes a tag
    // vanish; <Cab> and the unfinished <c stay as typed.
    const std::pair<std::string, std::string> aCases[] = {
        {"<cFF0000>red", "red"},
        {"a<c>b<close>c", "abc"},
        {"<x>y <Cab> <c", "<x>y <Cab> <c"},
        {EscapeTags("<cFF0000>red"), "<cFF0000>red"},
    };
    CConsole console;
    for (const auto& [strMessage, strShown] : aCases)
    {
        console.Clear();
        console.Print(strMessage + "<flush>");
        EXPECT_EQ(console.toPlainText().toStdString(), strShown) << strMessage;
    }
}

TEST(Console, AlertsShareOneBoxThatShowsTheirLines)
{
    CConsole console;
    console.Print("<alert>first\nnot this\n");
    console.Print("<alert>second");
    ASSERT_TRUE(QTest::qWaitFor([&] { return console.findChild<QMessageBox*>() != nullptr; }));
    // An alert ends at its line break, so "not this" stays out of the box, and a blank line parts
    // the two alerts.
    EXPECT_EQ(console.findChild<QMessageBox*>()->text(), "first\n\nsecond");
    EXPECT_EQ(console.GetErrorCount(), 2);
}

TEST(Console, LosesNothingThatWorkersPrint)
{
    CConsole console;
    {
        // The threads are joined when this vector goes out of scope, so all 4 * 200 = 800 prints
        // have returned before the wait starts. The main thread is blocked in that join, so a
        // Print that waited for it would hang here.
        std::vector<std::jthread> vWorkers;
        for (int nWorker = 0; nWorker < 4; ++nWorker)
        {
            vWorkers.emplace_back([&] {
                for (int i = 0; i < 200; ++i)
                    console.Print("<warning>line\n<flush>");
            });
        }
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return console.GetWarningCount() == 800; }));
    EXPECT_EQ(console.toPlainText(), QString("[WARNING] line\n").repeated(800));
}
