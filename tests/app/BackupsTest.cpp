#include "app/documents/Backups.h"
#include "framework/ScopedValue.h"
#include "framework/app/Memory.h"
#include "support/framework/TestApp.h"
#include "support/model/DocumentFixture.h"

#include <gtest/gtest.h>

namespace
{

using Backups = CAppTest;

// An auto-save that the program refuses says why in its warning, as a save does.
TEST_F(Backups, AnAutoSaveThatIsRefusedSaysWhy)
{
    CTestDocument document;
    const auto restore = CScopeExit([] { SetReadBudgetBytes(0); });
    SetReadBudgetBytes(1000);
    CBackups backups;
    m_app.m_strOutput.clear();
    EXPECT_FALSE(backups.Write(document));
    EXPECT_TRUE(m_app.Printed("Auto-save could not write [")) << m_app.m_strOutput;
    EXPECT_TRUE(m_app.Printed("generators would take more than the ")) << m_app.m_strOutput;
    EXPECT_TRUE(m_app.Printed(", so it could not be opened again.")) << m_app.m_strOutput;
}

} // namespace
