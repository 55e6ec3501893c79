/*
 * Turns window pixels into a line of points in space that starts on a node. Both ways to begin
 * pass Begin() a point and the up direction of the plane to draw in; Begin() then fixes the plane
 * and the point spacing for the whole stroke. AddHandDrawnPoint() casts each later pixel onto that
 * same plane, so the line stays flat even if the camera moves meanwhile.
 */
#include "display/HandDrawnStroke.h"

#include "display/DisplaySettings.h"
#include "display/ViewMath.h"
#include "model/graph/Generator.h"
#include "model/graph/Node.h"

namespace
{
constexpr int c_nRightArmPart = 2;
} // namespace

bool CHandDrawnStroke::BeginOnBranch(CNode& branch, const SCameraView& view, const RylVector3& vecPoint,
                                     const SStrokeSpacing& spacing)
{
    return Begin(branch, view, vecPoint, view.m_vecUp, spacing);
}

// A trunk is drawn in an upright plane, however steeply the camera looks down.
bool CHandDrawnStroke::BeginOnGround(CNode& root, const SCameraView& view, const RylVector2& vecPixel,
                                     const SStrokeSpacing& spacing)
{
    const auto vecPoint = IntersectPixelRay(view, vecPixel, root.GetGroundPlane());
    return vecPoint && Begin(root, view, *vecPoint, c_vecUnitZ, spacing);
}

bool CHandDrawnStroke::Begin(CNode& node, const SCameraView& view, const RylVector3& vecPoint,
                             const RylVector3& vecPlaneUp, const SStrokeSpacing& spacing)
{
    // Comes before the checks, so a refused start also drops the previous stroke. The members are
    // set only after the last check.
    Clear();
    if (!node.GetGenerator() || !node.GetGenerator()->m_bHandDrawnSource)
        return false;
    const auto start = node.PickSpine({.m_vecPoint = vecPoint,
                                       .m_vecViewUp = view.m_vecUp,
                                       .m_vecViewRight = view.m_vecRight,
                                       .m_vecViewDirection = view.m_vecDirection});
    if (!start)
        return false;

    SPlacementSpot spot;
    const uint32_t uiArmBit = start->m_nPart == c_nRightArmPart ? 1 : 0;
    if (!node.PlaceChild({.m_fPercent = start->m_fPercent, .m_fTurn = start->m_fTurn, .m_uiSeedId = uiArmBit}, spot))
        return false;

    m_bDrawing = true;
    m_pNode = &node;
    m_sStart = *start;
    // The plane holds both the view's right and vecPlaneUp, and passes through the placed spot
    // rather than the picked point, so the first point lies in it.
    m_sPlane = MakePlane(Cross(view.m_vecRight, vecPlaneUp), spot.m_vecPosition);
    // Relative spacing is a share of the node's length: 0.05 on a node 20 long gives 1.0.
    m_fSpacing = spacing.m_bAbsolute ? spacing.m_fAbsolute : spacing.m_fRelative * node.GetLength();
    m_vPoints = {spot.m_vecPosition};
    return true;
}

void CHandDrawnStroke::AddHandDrawnPoint(const SCameraView& view, const RylVector2& vecPixel)
{
    // While m_bDrawing is set there is at least the starting point, so back() below has something
    // to return.
    const auto vecPoint = m_bDrawing ? IntersectPixelRay(view, vecPixel, m_sPlane) : std::nullopt;
    if (vecPoint && Distance(*vecPoint, m_vPoints.back()) > m_fSpacing)
        m_vPoints.push_back(*vecPoint);
}
