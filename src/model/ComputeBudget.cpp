#include "model/ComputeBudget.h"

#include "framework/app/Memory.h"
#include "geometry/Skin.h"

#include <algorithm>

CComputeBudget::CComputeBudget() : m_nMostBytes(std::max<int64_t>(GetPhysicalMemoryBytes() / 2, int64_t(1) << 30)) {}

bool CComputeBudget::KeepWithinReach(CSkin& skin)
{
    if (skin.KeepOnlyIfFinite())
        return true;
    NoteOutOfReach();
    return false;
}
