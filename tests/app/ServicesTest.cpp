#include "app/dialogs/HelpViewer.h"
#include "app/services/IdlePump.h"
#include "app/services/InputState.h"
#include "support/framework/TempFolder.h"

#include <QKeyEvent>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <gtest/gtest.h>

TEST(IdlePump, ServesManyRequestsInOnePassAndThenRests)
{
    int nPasses = 0;
    CIdlePump pump([&] { ++nPasses; });
    pump.Wake(/*nMilliseconds=*/60000);
    pump.Request(EIdleWork::View);
    pump.Request(EIdleWork::ToolBar);
    ASSERT_TRUE(QTest::qWaitFor([&] { return nPasses > 0; }));

    EXPECT_EQ(nPasses, 1);
    EXPECT_FALSE(pump.IsPassDue());
    EXPECT_TRUE(pump.Take(EIdleWork::View));
    EXPECT_FALSE(pump.Take(EIdleWork::View));
    EXPECT_TRUE(pump.Take(EIdleWork::ToolBar));
}

TEST(InputState, AltTurnsTheLeftButtonToNavigationInTheDefaultSchemeOnly)
{
    using enum EControlScheme;
    const std::tuple<Qt::KeyboardModifiers, EControlScheme, bool, bool> aCases[] = {
        {Qt::NoModifier, Default, true, false},
        {Qt::AltModifier, Default, false, true},
        {Qt::AltModifier | Qt::ShiftModifier, Default, true, true},
        {Qt::AltModifier, Maya, true, false}};
    for (const auto& [modifiers, eScheme, bSelects, bNavigates] : aCases)
    {
        EXPECT_EQ(IsMouseActionHeld(EMouseAction::Select, Qt::LeftButton, modifiers, eScheme), bSelects);
        EXPECT_EQ(IsMouseActionHeld(EMouseAction::Navigate, Qt::LeftButton, modifiers, eScheme), bNavigates);
    }
}

TEST(InputState, AKeyIsHeldThroughAutoRepeatButNotPastTheLossOfFocus)
{
    const CInputState input;
    QWidget widget;
    const auto Send = [&](QEvent&& event) { QCoreApplication::sendEvent(&widget, &event); };
    Send(QKeyEvent(QEvent::KeyPress, Qt::Key_V, Qt::NoModifier));
    Send(QKeyEvent(QEvent::KeyRelease, Qt::Key_V, Qt::NoModifier, {}, /*autorep=*/true));
    EXPECT_TRUE(input.IsKeyDown('V'));
    Send(QEvent(QEvent::WindowDeactivate));
    EXPECT_FALSE(input.IsKeyDown('V'));
}

TEST(HelpViewer, ScrollsToAHeadingAndFallsBackToTheContents)
{
    const CTempFolder folder;
    const std::string strFiller = QString("text\n\n").repeated(200).toStdString();
    folder.Write("index.md", "# Contents");
    folder.Write("wind.md", "# Wind\n\n" + strFiller + "## Leaf motion\n\n" + strFiller);
    CHelpViewer viewer(QString::fromStdString(folder.Path("")), nullptr);
    const QTextBrowser& browser = *viewer.findChild<QTextBrowser*>();

    viewer.ShowTopic("wind", "Leaf Motion:");
    EXPECT_EQ(browser.cursorForPosition({30, 8}).block().text(), "Leaf motion");
    viewer.ShowTopic("nowhere");
    EXPECT_EQ(browser.toPlainText(), "Contents");
}
