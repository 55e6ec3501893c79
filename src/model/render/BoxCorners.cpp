/*
 * Draws a tenth of every box edge from both of its ends, 24 short lines in all, so the corners
 * show and the middle of each edge stays open.
 */
#include "model/render/BoxCorners.h"

#include "framework/math/RylBoundingBox.h"
#include "gl/GlState.h"

void DrawBoxCorners(const RylBoundingBox& box)
{
    if (!box.IsValid())
        return;

    constexpr float c_fShareOfEdge = 0.1f;
    const CGlPrimitiveGuard lines(GL_LINES);
    for (int nCorner = 0; nCorner < 8; ++nCorner)
    {
        const RylVector3 vecCorner = box.GetCorner(nCorner);
        // Flipping one bit of the corner's number gives the neighbour along one axis: corner 5
        // leads to 4, 7 and 1.
        for (const int nAxisBit : {1, 2, 4})
        {
            const RylVector3 vecEnd = vecCorner + (box.GetCorner(nCorner ^ nAxisBit) - vecCorner) * c_fShareOfEdge;
            glVertex3fv(vecCorner.Data());
            glVertex3fv(vecEnd.Data());
        }
    }
}
