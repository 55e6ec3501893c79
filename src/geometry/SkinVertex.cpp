/*
 * Views a vertex as its 26 floats in field order and ranks vertices by the first slot that
 * differs.
 */
#include "geometry/SkinVertex.h"

#include <algorithm>
#include <bit>

std::array<float, SSkinVertex::c_nSlots> SSkinVertex::GetSlots() const
{
    return std::bit_cast<std::array<float, c_nSlots>>(*this);
}

bool SSkinVertex::Less(const SSkinVertex& a, const SSkinVertex& b)
{
    return std::ranges::lexicographical_compare(a.GetSlots(), b.GetSlots());
}
