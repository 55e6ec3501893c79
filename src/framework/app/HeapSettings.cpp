#include "framework/app/HeapSettings.h"

#include <cstdlib>
#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#include <sys/resource.h>
#endif

namespace
{
// Huge pages where the heaps grow, and the main heap grown 64 MiB at a time.
constexpr const char* c_szHeapSettings = "glibc.malloc.hugetlb=1:glibc.malloc.top_pad=67108864";
} // namespace

void RestartWithSetting(const char* pszName, const char* pszValue, char* argv[])
{
    if (std::getenv(pszName) || !argv[0] || setenv(pszName, pszValue, /*overwrite=*/0) != 0)
        return;
    execv("/proc/self/exe", argv);
    // The program could not be started again: it runs as it is.
    unsetenv(pszName);
}

void RestartWithHeapSettings(char* argv[])
{
#ifdef __GLIBC__
    RestartWithSetting("GLIBC_TUNABLES", c_szHeapSettings, argv);
#else
    (void)argv;
#endif
}

void FitHeapsToAddressSpaceLimit()
{
#ifdef __GLIBC__
    constexpr int c_nSharedHeaps = 2;
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        mallopt(M_ARENA_MAX, c_nSharedHeaps);
#endif
}
