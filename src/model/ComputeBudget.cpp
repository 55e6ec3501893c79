#include "model/ComputeBudget.h"

#include "framework/app/Memory.h"

#include <algorithm>

CComputeBudget::CComputeBudget() : m_nMostBytes(std::max<int64_t>(GetPhysicalMemoryBytes() / 2, int64_t(1) << 30)) {}
