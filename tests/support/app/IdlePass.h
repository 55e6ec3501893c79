// Waits for the main window to catch up with what a test did.
#pragma once

#include "app/MainWindow.h"
#include "app/console/Console.h"

#include <QTest>
#include <gtest/gtest.h>

// Until the views, the menus and the console have caught up. An animation has the idle passes go on, and one of them
// is enough.
inline void WaitForIdlePass(const MainWindow& main)
{
    const CIdlePump& pump = main.GetIdlePump();
    const uint64_t uiPasses = pump.GetPassCount();
    const auto IsIdle = [&] {
        return (!pump.IsPassDue() || pump.GetPassCount() > uiPasses) && !main.GetConsole().IsUpdatePending();
    };
    EXPECT_TRUE(QTest::qWaitFor(IsIdle, 30000));
}
