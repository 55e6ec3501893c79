/*
 * Works out memory allowances from the machine's physical memory and the limits on the process,
 * where 0 stands for an unknown size or no limit. The budgets build on each other: the compute
 * budget comes from both figures, the read budget is a quarter of it, and the XML budget is three
 * times the read budget.
 */
#include "framework/app/Memory.h"

#include "framework/text/Format.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <fstream>
#include <limits>
#include <string>

namespace
{
std::atomic<int64_t> g_nReadBudgetForTests = 0;

int64_t GetResourceLimit(int nResource)
{
    rlimit limit = {};
    if (getrlimit(nResource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
        limit.rlim_cur > static_cast<rlim_t>(std::numeric_limits<int64_t>::max()))
        return 0;
    return static_cast<int64_t>(limit.rlim_cur);
}

// The memory limit of the unified control group that the process is in ("0::/path"), or 0.
int64_t GetControlGroupLimit()
{
    std::ifstream groups("/proc/self/cgroup");
    std::string strLine;
    while (std::getline(groups, strLine))
    {
        // Only the unified hierarchy's line starts this way; substr(3) below keeps the path's
        // leading slash.
        if (!strLine.starts_with("0::/"))
            continue;
        std::ifstream limit("/sys/fs/cgroup" + strLine.substr(3) + "/memory.max");
        std::string strLimit;
        int64_t nBytes = 0;
        // A group without a limit holds the word "max", which does not parse as a number.
        if (limit >> strLimit &&
            std::from_chars(strLimit.data(), strLimit.data() + strLimit.size(), nBytes).ec == std::errc() && nBytes > 0)
            return nBytes;
    }
    return 0;
}
} // namespace

int64_t GetPhysicalMemoryBytes()
{
    const long nPages = sysconf(_SC_PHYS_PAGES);
    const long nPageSize = sysconf(_SC_PAGESIZE);
    return nPages > 0 && nPageSize > 0 ? int64_t(nPages) * int64_t(nPageSize) : 0;
}

int64_t GetProcessMemoryLimitBytes()
{
    int64_t nLeast = 0;
    for (const int64_t nLimit : {GetResourceLimit(RLIMIT_AS), GetResourceLimit(RLIMIT_DATA), GetControlGroupLimit()})
    {
        if (nLimit > 0)
            nLeast = nLeast > 0 ? std::min(nLeast, nLimit) : nLimit;
    }
    return nLeast;
}

int64_t GetMemoryBudgetBytes()
{
    constexpr int64_t c_nLeastBudget = int64_t(1) << 30;
    // The floor also covers a machine whose memory size is unknown.
    const int64_t nMachine = std::max(GetPhysicalMemoryBytes() / 2, c_nLeastBudget);
    const int64_t nProcess = GetProcessMemoryLimitBytes();
    // With 16 GB in the machine and a 4 GB limit this gives min(8, 2) = 2 GB, hence 0.5 GB for
    // reading and 1.5 GB for XML. A tight limit can take the result below the floor.
    return nProcess > 0 ? std::min(nMachine, nProcess / 2) : nMachine;
}

int64_t GetReadBudgetBytes()
{
    const int64_t nForTests = g_nReadBudgetForTests.load(std::memory_order_relaxed);
    return nForTests > 0 ? nForTests : GetMemoryBudgetBytes() / 4;
}

int64_t GetXmlBuildBudgetBytes()
{
    return 3 * GetReadBudgetBytes();
}

void SetReadBudgetBytes(int64_t nBytes)
{
    g_nReadBudgetForTests.store(nBytes, std::memory_order_relaxed);
}

std::string DescribeMemorySize(int64_t nBytes)
{
    constexpr int64_t c_nMegabyte = int64_t(1) << 20;
    constexpr int64_t c_nGigabyte = int64_t(1) << 30;
    // The unit is chosen before rounding, so one byte less than a gigabyte shows as "1024.0 MB".
    if (nBytes >= c_nGigabyte)
        return FormatString("%.1f GB", double(nBytes) / double(c_nGigabyte));
    if (nBytes >= c_nMegabyte)
        return FormatString("%.1f MB", double(nBytes) / double(c_nMegabyte));
    return FormatString("%d bytes", nBytes);
}
