#include "framework/app/HeapSettings.h"

#include <cstdlib>
#include <unistd.h>

namespace
{
// Huge pages where the heaps grow, and the main heap grown 64 MiB at a time.
constexpr const char* c_szHeapSettings = "glibc.malloc.hugetlb=1:glibc.malloc.top_pad=67108864";
} // namespace

void RestartWithHeapSettings(char* argv[])
{
#ifdef __GLIBC__
    if (std::getenv("GLIBC_TUNABLES"))
        return;
    if (setenv("GLIBC_TUNABLES", c_szHeapSettings, 1) != 0)
        return;
    execv("/proc/self/exe", argv);
    // The program could not be started again: it runs with the defaults.
    unsetenv("GLIBC_TUNABLES");
#else
    (void)argv;
#endif
}
