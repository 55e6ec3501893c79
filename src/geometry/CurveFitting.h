// Polylines and piecewise cubic Bézier paths in space. A path of k segments has 3k + 1 control points: anchor,
// out-handle, in-handle, anchor and so on. An input and an output may be the same list.
#pragma once

#include "framework/math/RylVector3.h"

#include <vector>

// How the two handles of a fitted anchor relate. The values are those of the control point style properties.
enum class EHandleStyle
{
    Corner = 0, // each follows its own side of the stroke
    Linear = 1, // on one line
    Smooth = 2  // on one line and of one length
};

// Returns the distance from the point to the segment ab.
float ClosestPointOnSegment(const RylVector3& vecPoint, const RylVector3& a, const RylVector3& b,
                            RylVector3& vecClosest);

// Spaces nCount points evenly by arc length (-1: as many as the input has) and returns the input's length.
float ResamplePolylineByLength(const std::vector<RylVector3>& vInput, std::vector<RylVector3>& vOutput, int nCount);

// Evaluates a path at nCount evenly spaced parameters.
void SampleBezierPath(const std::vector<RylVector3>& vControlPoints, int nCount, std::vector<RylVector3>& vOutput);

// Fits a path to a stroke, with anchors where it bends; a larger fit scalar follows the stroke more closely. The
// anchor indices refer to the evenly resampled stroke.
void SimplifyPolylineByCurvature(const std::vector<RylVector3>& vInput, std::vector<RylVector3>& vControlPoints,
                                 std::vector<int>& vAnchors, float fFitScalar, EHandleStyle eStyle,
                                 bool bVerticalStart);
