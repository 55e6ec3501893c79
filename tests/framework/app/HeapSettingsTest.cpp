#include "framework/app/HeapSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
constexpr const char* c_pszName = "QUERCORIA_TEST_SETTING";
constexpr const char* c_pszAsked = "passive";
// Set before the test asks, so that the program started again knows that it is.
constexpr const char* c_pszStartedAgain = "QUERCORIA_TEST_STARTED_AGAIN";
// The arguments that the test gives, as /proc/self/cmdline spells them.
constexpr char c_acArguments[] = "framework_tests\0--started-again\0";

// How the process that asked for the setting ended.
constexpr int c_nWentOnUnchanged = 3;
constexpr int c_nWentOnChanged = 4;
constexpr int c_nStartedAgainAsAsked = 5;
constexpr int c_nStartedAgainOtherwise = 6;

// The program that the test starts again stops here, before any test, and tells what it was given.
const bool s_bStartedAgain = [] {
    if (!std::getenv(c_pszStartedAgain))
        return false;
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    const std::string strArguments{std::istreambuf_iterator<char>(file), {}};
    const char* pszValue = std::getenv(c_pszName);
    const bool bAsAsked = strArguments == std::string(c_acArguments, sizeof(c_acArguments) - 1) && pszValue &&
                          std::strcmp(pszValue, c_pszAsked) == 0;
    std::_Exit(bAsAsked ? c_nStartedAgainAsAsked : c_nStartedAgainOtherwise);
}();

// In a process of its own: the setting as the user left it (null for none), then the request.
[[noreturn]] void AskWith(const char* pszBefore)
{
    if (pszBefore)
        setenv(c_pszName, pszBefore, /*overwrite=*/1);
    else
        unsetenv(c_pszName);
    setenv(c_pszStartedAgain, "1", /*overwrite=*/1);
    std::string strProgram = "framework_tests";
    std::string strArgument = "--started-again";
    char* argv[] = {strProgram.data(), strArgument.data(), nullptr};
    RestartWithSetting(c_pszName, c_pszAsked, argv);

    const char* pszAfter = std::getenv(c_pszName);
    const bool bUnchanged = pszBefore ? pszAfter && std::strcmp(pszAfter, pszBefore) == 0 : !pszAfter;
    std::exit(bUnchanged ? c_nWentOnUnchanged : c_nWentOnChanged);
}

TEST(StartupSettingDeathTest, StartsTheProgramAgainWithItOnlyWhereTheUserSetNone)
{
    const struct
    {
        const char* m_pszBefore;
        int m_nExit;
    } aCases[] = {
        {nullptr, c_nStartedAgainAsAsked}, // with the same arguments
        {"active", c_nWentOnUnchanged},    // the user's choice stays
        {"", c_nWentOnUnchanged},          // also an empty one
        {c_pszAsked, c_nWentOnUnchanged},  // and a second start would change nothing
    };
    for (const auto& c : aCases)
        EXPECT_EXIT(AskWith(c.m_pszBefore), testing::ExitedWithCode(c.m_nExit), "")
            << (c.m_pszBefore ? c.m_pszBefore : "unset");
}
} // namespace
