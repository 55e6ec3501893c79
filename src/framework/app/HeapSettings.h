// How the C library's allocator is set up for trees of a million triangles.
#pragma once

// A compute fills hundreds of megabytes of fresh memory on many threads at once. The allocator's defaults grow each
// thread's heap a page at a time, under the lock of the process's memory map, and every page faults in on its own;
// on transparent huge pages and in large steps the same compute runs in a third of the time. The allocator reads
// these settings only as the process starts, so when the environment lacks them this starts the program again with
// them; a user who sets GLIBC_TUNABLES keeps those. Call it in main before any thread starts. It returns only when
// the program goes on as it is.
void RestartWithHeapSettings(char* argv[]);
