#include "model/ComputeBudget.h"

#include "framework/app/Memory.h"
#include "geometry/Skin.h"

#include <algorithm>

CComputeBudget::CComputeBudget() : m_nMostBytes(GetMemoryBudgetBytes()) {}

bool CComputeBudget::KeepWithinReach(CSkin& skin)
{
    if (skin.KeepOnlyIfFinite())
        return true;
    NoteOutOfReach();
    return false;
}
