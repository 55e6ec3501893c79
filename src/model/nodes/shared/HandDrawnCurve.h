// The Bezier curve that a hand-drawn spine follows, in model space, and the objects through which the user edits it.
#pragma once

#include "model/nodes/shared/SpinePoint.h"

#include <functional>
#include <memory>

class CControlPoint;
class CNode;

struct SHandDrawnCurve
{
    // Lets a kind roll frame i of a spine.
    using FrameAdjustment = std::function<void(size_t i, RylMatrix3& matFrame)>;

    SHandDrawnCurve();
    ~SHandDrawnCurve();

    // Carries the node's drawing to where the node now sits and spaces that many points evenly along it. False when
    // the drawing has no segment or no length.
    bool Trace(const CNode& node, int nPointCount);

    // For each point, the turn from the frame of the point before it. Also finds m_matStartFrame. The adjustment sees
    // only the frames at which the curve bends; it gets the frame before, too.
    std::vector<RylMatrix3> ComputeRelativeFrames(
        const CNode& node,
        const std::function<void(size_t i, RylMatrix3& matFrame, const RylMatrix3& matPrevious)>& adjust = {});

    // Makes or refreshes the node's control points, which are drawn less the sink. Only on the main thread.
    void UpdateControlPoints(CNode& node, const RylVector3& vecSink);
    // Follows a compute: refreshes the control points of a curve that was traced, if they are or should be on show.
    bool TakeControlPointUpdate(const CNode& node);

    std::vector<RylVector3> m_vControlPoints;
    std::vector<RylVector3> m_vCurvePoints;
    float m_fLength = 0.0f;
    RylMatrix3 m_matStartFrame; // of the first curve point
    RylMatrix3 m_matDrawFrame;  // from the drawing into model space
    std::vector<std::unique_ptr<CControlPoint>> m_vControlPointObjects;

private:
    void CreateControlPoints(CNode& node);

    bool m_bTraced = false;
};

// Turns the frames of a spine that chance and forces have bent to follow its positions again, without twisting.
void FitFramesToPositions(GrownSpine& vSpine, const SHandDrawnCurve::FrameAdjustment& roll);
