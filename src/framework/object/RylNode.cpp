/*
 * Stores extents with the radius derived from them, and flips the hidden flag.
 */
#include "framework/object/RylNode.h"

#include <utility>

bool RylNode::ToggleHidden()
{
    return std::exchange(m_bHidden, !m_bHidden);
}

void RylNode::GetPreferredView(RylVector3& vecDirection, RylVector3& vecUp) const
{
    vecDirection = c_vecUnitX;
    vecUp = {0.0f, 1.0f, 1.0f};
}

void RylNode::SetExtents(const RylBoundingBox& box)
{
    m_boxExtents = box;
    // Takes the longer reach per axis: x from -3 to 2 counts as 3.
    const RylVector3 vecFarthestCorner = Max(-box.m_vecMin, box.m_vecMax);
    m_fBoundingRadius = box.IsValid() ? vecFarthestCorner.Length() : 0.0f;
}
