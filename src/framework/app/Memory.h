// What the machine holds.
#pragma once

#include <cstdint>

// Bytes of physical memory, or 0 where the system does not say.
int64_t GetPhysicalMemoryBytes();
