/*
 * Places a hand-drawn Bezier path in model space, samples it at even spacing and derives the
 * frames of a spine from the samples. Trace has to come first, as it fills the points and the draw
 * frame that ComputeRelativeFrames and UpdateControlPoints read. It also raises a flag that
 * TakeControlPointUpdate consumes to tell its caller whether the control points need a refresh.
 * FitFramesToPositions stands apart and works on a spine that has already grown.
 */
#include "model/nodes/shared/HandDrawnCurve.h"

#include "geometry/CurveFitting.h"
#include "model/TreeModel.h"
#include "model/graph/HandDrawnData.h"
#include "model/graph/Node.h"
#include "model/nodes/shared/ControlPoint.h"
#include "model/nodes/shared/SpineMath.h"

namespace
{
// Neighbouring segments share an end point, so n segments take 3n + 1 points.
constexpr size_t c_uiPointsPerSegment = 3;

// Leaves out the points after the last whole segment.
size_t CountPathPoints(const SHandDrawnData& data)
{
    const size_t uiCount = data.m_vTransformedControlPoints.size();
    // Of 9 points, (9 - 1) % 3 = 2 are left over, which keeps 7 points, or two segments. Three
    // points or fewer make no segment and give 0.
    return uiCount > c_uiPointsPerSegment ? uiCount - (uiCount - 1) % c_uiPointsPerSegment : 0;
}

// A drawing keeps its shape when the node changes its size.
RylVector3 ToModel(const CNode& node, const RylMatrix3& matDrawFrame, const RylVector3& vecDrawn)
{
    const float fDrawnAt = node.GetHandDrawnData()->m_fStartSizeScalar;
    // A drawing made at size 2 on a node now of size 3 is scaled by 1.5. A recorded size of 0
    // cannot be divided by, so the node's size is used alone.
    const float fScale = fDrawnAt != 0.0f ? node.GetSizeScalar() / fDrawnAt : node.GetSizeScalar();
    return vecDrawn * matDrawFrame * fScale + node.GetStartPosition();
}

// The parent's frame at the node's spot, without the node's edits of that spot.
RylMatrix3 GetReferenceFrame(const CNode& node)
{
    SPlacementSpot spot;
    if (const CNode* pParent = node.GetParentNode())
        pParent->PlaceChild({.m_fPercent = node.GetAbsoluteStartPercent(), .m_fTurn = node.GetAngleStartPercent()},
                            spot);
    return spot.m_matFrame;
}
} // namespace

SHandDrawnCurve::SHandDrawnCurve() = default;
SHandDrawnCurve::~SHandDrawnCurve() = default;

bool SHandDrawnCurve::Trace(const CNode& node, int nPointCount)
{
    const SHandDrawnData& data = *node.GetHandDrawnData();
    m_bTraced = true;
    // Vectors stand on the left of matrices here, so the drawing's own frame applies first and the
    // node's start frame second.
    m_matDrawFrame = node.GetHandDrawnFrame() * node.GetStartFrame();
    m_vControlPoints.resize(CountPathPoints(data));
    for (size_t i = 0; i < m_vControlPoints.size(); ++i)
        m_vControlPoints[i] = ToModel(node, m_matDrawFrame, data.GetMovedPoint(i));

    SampleBezierPath(m_vControlPoints, nPointCount, m_vCurvePoints);
    m_fLength = m_vCurvePoints.empty() ? 0.0f : ResamplePolylineByLength(m_vCurvePoints, m_vCurvePoints, -1);
    return m_fLength > 0.0f && std::isfinite(m_fLength);
}

// Each entry times the frame before it gives the point's own frame. Entry 0 stays the identity,
// because its frame goes to m_matStartFrame, and so does the last entry, which has no segment
// ahead of it.
std::vector<RylMatrix3> SHandDrawnCurve::ComputeRelativeFrames(
    const CNode& node, const std::function<void(size_t, RylMatrix3&, const RylMatrix3&)>& adjust)
{
    constexpr float c_fSmallestBend = 0.001f;
    std::vector<RylMatrix3> vRelative(m_vCurvePoints.size());
    RylMatrix3 matPrevious = GetReferenceFrame(node);
    for (size_t i = 0; i + 1 < m_vCurvePoints.size(); ++i)
    {
        const RylVector3 vecDirection = Normalized(m_vCurvePoints[i + 1] - m_vCurvePoints[i]);
        RylMatrix3 matFrame = matPrevious;
        if (AngleBetweenVectors(vecDirection, matPrevious.Row(2)) >= c_fSmallestBend)
        {
            matFrame = MakeFrameAlong(vecDirection, matPrevious.Row(2));
            // The new frame may come out rolled to the far side. Half a turn about z brings its x
            // axis back within 90 degrees of the one before and leaves the direction alone.
            if (i > 0 && AngleBetweenVectors(matFrame.Row(0), matPrevious.Row(0)) > 90.0f)
                matFrame.RotateZ(180.0f);
            if (adjust)
                adjust(i, matFrame, matPrevious);
        }

        if (i == 0)
        {
            m_matStartFrame = matFrame;
        }
        else
        {
            vRelative[i] = matFrame * matPrevious.Inverted();
            vRelative[i].Orthonormalize();
        }
        matPrevious = matFrame;
    }
    return vRelative;
}

// The roll must hold a callable, since it is called without a test. What it does to one frame
// carries on, because the next frame is built from that frame's x axis.
void FitFramesToPositions(GrownSpine& vSpine, const SHandDrawnCurve::FrameAdjustment& roll)
{
    if (vSpine.size() < 2)
        return;

    RylMatrix3 matFrame = vSpine.front().m_matFrame;
    matFrame = {Normalized(matFrame.Row(0)), Normalized(matFrame.Row(1)), Normalized(matFrame.Row(2))};
    for (size_t i = 0; i + 1 < vSpine.size(); ++i)
    {
        const RylVector3 vecDirection = Normalized(vSpine[i + 1].m_vecPosition - vSpine[i].m_vecPosition);
        // The first point keeps its given frame, with unit rows. Where two points coincide there
        // is no direction, and the frame before is carried on.
        if (i > 0 && !vecDirection.IsZero())
            matFrame = MakeFrameAlong(vecDirection, Normalized(matFrame.Row(0)));
        roll(i, matFrame);
        vSpine[i].m_matFrame = matFrame;
    }
    vSpine.back().m_matFrame = matFrame;
}

// ---- Control points ----

bool SHandDrawnCurve::TakeControlPointUpdate(const CNode& node)
{
    // The flag is cleared even when the answer is false, so each trace is answered at most once.
    return std::exchange(m_bTraced, false) && (!m_vControlPointObjects.empty() || node.IsSelected());
}

void SHandDrawnCurve::CreateControlPoints(CNode& node)
{
    CTreeModel& model = *node.GetTreeModel();
    // The model is handed plain pointers to these objects, so it has to let go of them before the
    // vector destroys them.
    model.RemoveControlPointsOfNode(&node, /*bForce=*/true);
    m_vControlPointObjects.clear();
    for (size_t i = 0; i < m_vControlPoints.size(); ++i)
        m_vControlPointObjects.push_back(
            std::make_unique<CControlPoint>(node, m_vControlPointObjects, static_cast<int>(i)));
    for (const auto& pPoint : m_vControlPointObjects)
        model.AddControlPoint(pPoint.get());
}

void SHandDrawnCurve::UpdateControlPoints(CNode& node, const RylVector3& vecSink)
{
    // A drawing that has gained or lost points since it was traced is shown after the next compute.
    SHandDrawnData* pData = node.GetHandDrawnData();
    if (!pData || node.IsDeleted() || CountPathPoints(*pData) != m_vControlPoints.size())
        return;

    pData->FitOffsetsAndStyles();
    if (m_vControlPointObjects.size() != m_vControlPoints.size())
        CreateControlPoints(node);
    for (size_t i = 0; i < m_vControlPoints.size(); ++i)
    {
        m_vControlPointObjects[i]->Place(
            {.m_vecCurvePoint = m_vControlPoints[i],
             .m_vecBase = ToModel(node, m_matDrawFrame, pData->m_vTransformedControlPoints[i]),
             .m_matDraw = m_matDrawFrame,
             .m_vecSinkOffset = -vecSink,
             .m_nStyle = pData->m_vControlPointStyles[i]});
    }
}
