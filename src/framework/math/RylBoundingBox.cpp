/*
 * Transforms a box by growing a fresh one, since GetCorner still reads the old extents.
 */
#include "framework/math/RylBoundingBox.h"

#include "framework/math/RylMatrix4.h"

void RylBoundingBox::Transform(const RylMatrix4& mat)
{
    if (!IsValid())
        return;
    RylBoundingBox box;
    for (int i = 0; i < 8; ++i)
        box.Grow(mat.TransformPoint(GetCorner(i)));
    *this = box;
}
