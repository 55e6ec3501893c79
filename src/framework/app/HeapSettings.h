// Settings that the C library and the OpenMP runtime read only as the process starts, and how the program starts itself
// again with them.
#pragma once

// Starts the program again with NAME=VALUE in its environment, unless NAME is set already: a setting that the user
// made stays. Call it in main before any thread starts. It returns only when the program goes on as it is.
void RestartWithSetting(const char* pszName, const char* pszValue, char* argv[]);

// A compute fills a great deal of fresh memory on many threads at once. With the allocator's defaults each thread's
// heap grows a page at a time, under the lock of the process's memory map, and every page faults in on its own. This
// starts the program again with its heaps on transparent huge pages and the main heap grown in large steps, so that a
// compute waits far less on faults and on that lock.
void RestartWithHeapSettings(char* argv[]);

// Each thread's heap reserves 64 MiB of address space however little it holds, so under a limit on the address space
// (ulimit -v) the threads of a compute and of a graphics driver that draws in software would take most of it before
// anything is stored. Under such a limit the threads share two heaps. Call it in main before any thread starts.
void FitHeapsToAddressSpaceLimit();
