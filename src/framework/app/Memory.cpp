#include "framework/app/Memory.h"

#include <unistd.h>

int64_t GetPhysicalMemoryBytes()
{
    const long nPages = sysconf(_SC_PHYS_PAGES);
    const long nPageSize = sysconf(_SC_PAGESIZE);
    return nPages > 0 && nPageSize > 0 ? int64_t(nPages) * int64_t(nPageSize) : 0;
}
