#include "framework/ScopedValue.h"
#include "framework/app/RylMouseState.h"
#include "framework/app/RylTimer.h"
#include "framework/app/ScopedProgress.h"
#include "framework/files/Paths.h"
#include "framework/object/RylBase.h"
#include "support/framework/TestApp.h"

#include <thread>

using Messages = CAppTest;
using Application = CAppTest;

TEST_F(Messages, SubstitutedTextNeverActsAsATag)
{
    RylBase object;
    object.SetName("<fatal>%s");
    PrintWarning(&object, "%s%s <%s> %cerror> %s", "<fa", "tal>", "alert", '<', "<lt>");
    EXPECT_EQ(m_app.m_strOutput, "[WARNING]<fatal>%s - <fatal> <alert> <error> <lt>\n");
    EXPECT_EQ(m_app.GetErrorCount(), 0);
    EXPECT_EQ(m_app.GetWarningCount(), 1);
}

TEST_F(Messages, ReportsAboutAnObjectEndInOneLineBreakAndAFlush)
{
    const RylBase object;
    PrintError(&object, "%d left\n", 3);
    PrintError(&object, nullptr);
    Printf("");
    EXPECT_EQ(m_app.m_vMessages,
              (std::vector<std::string>{"<error>undefined - 3 left\n<flush>", "<error>undefined\n<flush>"}));
}

TEST_F(Messages, TheConsoleAppliesKnownTagsAndShowsTheRest)
{
    Printf("<t-><b>a<b><t+>\n<alert>b <Error> <none>\n<t->c");
    m_app.SetQuietMode(true);
    Printf("unseen");
    EXPECT_EQ(m_app.m_strOutput, "a\n    [ALERT]b <Error> <none>\nc");
}

// A tag that opens with "c" is dropped; any other unknown tag, and one that was escaped, stays as it is.
TEST_F(Messages, TheConsoleDropsATagThatOpensWithC)
{
    const std::pair<std::string, std::string> aCases[] = {
        {"<cFF0000>red", "red"},
        {"a<c>b<close>c\n", "abc\n"},
        {"<b><cFF0000><b><warning>x", "[WARNING]x"},
        {"<x>y <Cab> <c", "<x>y <Cab> <c"},
        {"<c\n>a <c<b>b", "<c\n>a <cb"},
        {EscapeTags("<cFF0000>red"), "<cFF0000>red"},
    };
    for (const auto& [strMessage, strShown] : aCases)
    {
        m_app.m_strOutput.clear();
        SysApp().Print(strMessage);
        EXPECT_EQ(m_app.m_strOutput, strShown) << strMessage;
    }
    // The program's own text may drop one; what is put into it never opens one, nor ends one.
    m_app.m_strOutput.clear();
    Printf("<c0>a<c%s>%s<c%s\n", "x", "<cFF0000>b", ">c");
    EXPECT_EQ(m_app.m_strOutput, "a<cx><cFF0000>b<c>c\n");
}

// Whatever a message carries, from a file or the command line, no control character of it reaches the terminal but
// the line break and the tab.
TEST_F(Messages, TheConsoleWritesControlCharactersOut)
{
    Printf("<warning>a\x1b]0;title\x07"
           "b\tc\rd\x7f\xc2\x9b"
           "2J\xc3\xa9%s\n",
           "\x1b[31m");
    EXPECT_EQ(m_app.m_strOutput, "[WARNING]a\\x1B]0;title\\x07b\tc\\x0Dd\\x7F\\xC2\\x9B2J\xc3\xa9\\x1B[31m\n");
}

// Each kind of message goes out its first few times while a limit holds, and one line then tells how many more there
// were; alerts always go out, a second limit changes nothing, and without one nothing is held back.
TEST_F(Messages, ALimitShowsTheFirstFewOfEachKindAndCountsTheRest)
{
    {
        const CRepeatedMessageLimit limit(2);
        const CRepeatedMessageLimit inner(100);
        for (int i = 0; i < 5; ++i)
        {
            Printf("<warning>unknown %d\n", i);
            Printf("<alert>failed %d\n", i);
            if (i < 3)
                Printf("<error>bad %d\n", i);
            if (i < 2)
                Printf("<warning>once %d\n", i);
        }
        EXPECT_EQ(m_app.m_vMessages.size(), 2u + 5u + 2u + 2u);
    }
    EXPECT_EQ(m_app.m_vMessages.size(), 13u);
    EXPECT_EQ(m_app.m_vMessages[11], "<warning>Left out: 3 more like [unknown 2].\n");
    EXPECT_EQ(m_app.m_vMessages[12], "<error>bad 2\n"); // a line that counts one would say no less
    for (int i = 0; i < 10; ++i)
        Printf("<warning>unknown %d\n", i);
    EXPECT_EQ(m_app.m_vMessages.size(), 23u);
}

// A batch run says which job each warning and error is about.
TEST_F(Messages, AContextFollowsTheTagOfEachWarningAndErrorAlone)
{
    m_app.SetContext("jobs.txt, line 2: ");
    Printf("<error> Failed\n<warning>x\nplain <b>bold<b>\n<alert>y\n");
    m_app.SetContext({});
    Printf("<error>z\n");
    EXPECT_EQ(m_app.m_strOutput, "[ERROR]jobs.txt, line 2: Failed\n[WARNING]jobs.txt, line 2: x\nplain bold\n"
                                 "[ALERT]jobs.txt, line 2: y\n[ERROR]z\n");
}

TEST_F(Messages, WorkersMayPrintAtOnce)
{
#pragma omp parallel for num_threads(4)
    for (int i = 0; i < 200; ++i)
        Printf("<warning>%03d\n", i);
    EXPECT_EQ(m_app.GetWarningCount(), 200);
    EXPECT_EQ(m_app.m_strOutput.size(), 200 * std::string("[WARNING]000\n").size());
}

TEST(ConsoleAppDeathTest, AFatalMessageEndsTheProgram)
{
    EXPECT_EXIT(Printf("<fatal>out of luck\n"), testing::ExitedWithCode(1), "FATAL ERROR.out of luck");
}

TEST(Registration, LastsAsLongAsTheApplication)
{
    const RylSysApp* pStandIn = &SysApp();
    {
        const CConsoleApp app;
        EXPECT_EQ(&SysApp(), &app);
    }
    EXPECT_EQ(&SysApp(), pStandIn);
}

TEST_F(Application, ASecondOneIsNotRegistered)
{
    const CConsoleApp second;
    EXPECT_EQ(&SysApp(), &m_app);
    EXPECT_TRUE(m_app.Printed("Two classes have registered"));
}

TEST_F(Application, PathsAreRelativeToTheDocumentAtWork)
{
    const CScopedValue folder(m_app.GetDocumentActivity().m_strFolder, "/trees/oak");
    EXPECT_EQ(m_app.MakeRelativePath("/trees/maps/bark.png"), "../maps/bark.png");
    const std::pair<const char*, const char*> aCases[] = {{"..\\maps\\bark.png", "/trees/maps/bark.png"},
                                                          {"/maps/bark.png", "/maps/bark.png"},
                                                          {"C:\\bark.png", "C:/bark.png"},
                                                          {"*bark.png", "bark.png"},
                                                          {"", ""}};
    for (const auto& [pszStored, pszExpected] : aCases)
        EXPECT_EQ(m_app.MakeAbsolutePath(pszStored), pszExpected);

    // A file whose path from the document's folder starts as a whole path or a path kept as it stands would start, with
    // a drive, a colon or a star, is stored so that it reads back.
    for (const char* pszFile : {"/trees/oak/*bark.png", "/trees/oak/p:q/bark.png", "/trees/oak/:maps/bark.png",
                                "/trees/oak/*/bark.png", "/trees/oak/b*rk:.png", "/trees/*oak/bark.png"})
    {
        const std::string strStored = m_app.MakeRelativePath(pszFile);
        EXPECT_EQ(m_app.MakeAbsolutePath(strStored), pszFile) << strStored;
        EXPECT_FALSE(IsAbsolutePath(strStored)) << strStored;
    }
}

TEST_F(Application, OnlyTheOutermostProgressClosesTheDisplay)
{
    m_app.m_nUpdatesBeforeCancel = 1;
    {
        CScopedProgress outer("Outer", 10, true);
        EXPECT_TRUE(CScopedProgress("Inner", 10, true).Update(1));
        EXPECT_TRUE(m_app.m_bProgressOpen);
        EXPECT_FALSE(outer.Update(2));
    }
    EXPECT_FALSE(m_app.m_bProgressOpen);
}

TEST_F(Application, GesturesFollowTheControlScheme)
{
    using enum EMouseAction;
    using enum EControlScheme;
    const struct
    {
        EControlScheme m_eScheme;
        std::set<EMouseAction> m_setButtons;
        std::string m_strKeys;
        std::string m_strGesture;
        bool m_bAlsoPlain = false;
    } aCases[] = {
        {Default, {Select}, "", "rotate"},
        {Default, {Navigate}, "", "pan"},
        {Default, {Select, Navigate}, "", "zoom"},
        {Default, {Select, Context}, "", ""},
        {Maya, {Select}, "", ""},
        {Maya, {Select}, "alt", "rotate"},
        {Maya, {Navigate}, "", ""},
        {Maya, {Navigate}, "", "pan", true},
        {Maya, {Navigate}, "alt", "pan"},
        {Maya, {Context}, "alt", "zoom"},
        {Max, {Navigate}, "", "pan"},
        {Max, {Navigate}, "alt", "rotate"},
        {Max, {Navigate}, "alt ctrl", "zoom"},
        {Max, {Select, Navigate}, "", "zoom", true},
    };
    for (const auto& row : aCases)
    {
        m_app.m_eControlScheme = row.m_eScheme;
        m_app.m_setButtons = row.m_setButtons;
        m_app.m_bAlt = row.m_strKeys.starts_with("alt");
        m_app.m_bControl = row.m_strKeys.ends_with("ctrl");
        std::string strGesture = m_app.IsRotateGesture() ? "rotate" : "";
        strGesture += m_app.IsPanGesture(row.m_bAlsoPlain) ? "pan" : "";
        strGesture += m_app.IsZoomGesture(row.m_bAlsoPlain) ? "zoom" : "";
        EXPECT_EQ(strGesture, row.m_strGesture) << "row " << &row - aCases;
    }
}

TEST_F(Application, AMouseStateKeepsTheEventApartFromThePresent)
{
    RylMouseState mouse;
    mouse.SetButtonDown(EMouseButton::Left, true);
    mouse.SetButtonDown(EMouseButton::None, true);
    m_app.m_setButtons = {EMouseAction::Navigate};
    EXPECT_TRUE(mouse.WasButtonDown(EMouseButton::Left));
    EXPECT_FALSE(mouse.IsButtonDown(EMouseAction::Select));
    EXPECT_TRUE(mouse.IsButtonDown(EMouseAction::Navigate));
}

TEST(Timer, MeasuresFromStartToStop)
{
    RylTimer timer;
    timer.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    timer.Stop();
    EXPECT_GE(timer.GetElapsedMilliseconds(), 5.0f);
    EXPECT_FLOAT_EQ(timer.GetElapsedMilliseconds(), timer.GetElapsedSeconds() * 1000);
}
