// Hand-drawn nodes: fitting a curve to the stroke, and editing it through its control points.
#include "framework/app/Messages.h"
#include "framework/app/RylSysApp.h"
#include "geometry/CurveFitting.h"
#include "model/TreeModel.h"
#include "model/graph/Generator.h"
#include "model/graph/HandDrawnData.h"
#include "model/graph/Node.h"

#include <algorithm>

namespace
{
// A knot with its two handles.
constexpr size_t c_uiPointsPerKnot = 3;
// Two knots, with a handle each.
constexpr size_t c_uiFewestPoints = 4;

template <typename T>
bool IsIndexOf(int nIndex, const std::vector<T>& v)
{
    return nIndex >= 0 && static_cast<size_t>(nIndex) < v.size();
}

// Entries beyond the end of the marks are kept, so empty marks erase nothing, and a list shorter
// than the marks, such as offsets not yet created, is fine too.
template <typename T>
void EraseMarked(std::vector<T>& v, const std::vector<bool>& vMarks)
{
    std::vector<T> vKept;
    for (size_t i = 0; i < v.size(); ++i)
    {
        if (i >= vMarks.size() || !vMarks[i])
            vKept.push_back(v[i]);
    }
    v = std::move(vKept);
}

// Marks the knot at or next to a point, with its handles. What remains must still be a path: it starts and ends with
// a knot, so a knot that becomes an end loses its outer handle.
void MarkKnot(std::vector<bool>& vMarks, size_t uiPoint)
{
    // Knots sit at 0, 3, 6 and so on, each between its handles. Points 2, 3 and 4 all give knot 3,
    // while point 1 gives knot 0, which has no handle before it.
    const size_t uiKnot = (uiPoint + 1) / c_uiPointsPerKnot * c_uiPointsPerKnot;
    for (size_t i = uiKnot > 0 ? uiKnot - 1 : 0; i <= uiKnot + 1 && i < vMarks.size(); ++i)
        vMarks[i] = true;

    const auto IsKeptKnot = [&](size_t i) { return i % c_uiPointsPerKnot == 0 && !vMarks[i]; };
    // With 7 points, marking knot 0 marks 0 and 1, and this loop adds handle 2, so that the path
    // starts at knot 3. Marking knot 3 instead takes 2 to 4 and leaves both ends alone.
    for (size_t i = 0; i < vMarks.size() && !IsKeptKnot(i); ++i)
        vMarks[i] = true;
    for (size_t i = vMarks.size(); i > 0 && !IsKeptKnot(i - 1); --i)
        vMarks[i - 1] = true;
}

std::vector<RylVector3> FitCurve(const std::vector<RylVector3>& vStroke, float fAccuracy, int nStyle,
                                 bool bVerticalStart)
{
    std::vector<RylVector3> vControlPoints;
    std::vector<int> vAnchors;
    SimplifyPolylineByCurvature(vStroke, vControlPoints, vAnchors, fAccuracy, static_cast<EHandleStyle>(nStyle),
                                bVerticalStart);
    return vControlPoints;
}
} // namespace

// ToLocal uses the stored inverse, so the frame must be changed through here for the two to stay
// in step.
void SHandDrawnData::SetStartFrame(const RylMatrix3& matStart)
{
    m_matStart = matStart;
    m_matStartInverse = matStart.Inverted();
}

RylVector3 SHandDrawnData::ToLocal(const RylVector3& vecPoint) const
{
    return (vecPoint - m_vecStartPos) * m_matStartInverse;
}

// Offsets count only if there is one for every point; a list that is empty or of another length is
// ignored as a whole.
RylVector3 SHandDrawnData::GetMovedPoint(size_t uiIndex) const
{
    const RylVector3& vecPoint = m_vTransformedControlPoints[uiIndex];
    const bool bHasOffsets = m_vControlPointOffsets.size() == m_vTransformedControlPoints.size();
    return bHasOffsets ? vecPoint + m_vControlPointOffsets[uiIndex] : vecPoint;
}

// Has to run before an offset is written by index. Existing entries stay, and added styles start
// at 0.
void SHandDrawnData::FitOffsetsAndStyles()
{
    m_vControlPointOffsets.resize(m_vTransformedControlPoints.size());
    m_vControlPointStyles.resize(m_vTransformedControlPoints.size());
}

void CNode::SetHandDrawn(bool bOn, const RylVector3& vecStart, const RylMatrix3& matStart, float fCurveFit, bool)
{
    if (!bOn)
    {
        ClearHandDrawn();
        return;
    }
    // Switching on a node that is already hand-drawn keeps its stroke and edits.
    if (m_pHandDrawn)
        return;

    m_pHandDrawn = std::make_unique<SHandDrawnData>();
    m_pHandDrawn->m_vecStartPos = vecStart;
    m_pHandDrawn->SetStartFrame(GetHandDrawnFrame() * matStart);
    m_pHandDrawn->m_fControlPointScalar = fCurveFit;
    // MoveHandDrawnPoint measures later sizes against this one.
    m_pHandDrawn->m_fStartSizeScalar = GetSizeScalar();
}

bool CNode::HoldsItsPlace() const
{
    return m_pHandDrawn || (m_pGenerator && m_pGenerator->IsHandDrawn());
}

void CNode::ClearHandDrawn()
{
    if (!m_pHandDrawn)
        return;
    // The control points are taken out of the model while the data they edit still exists.
    RemoveControlPoints(true);
    m_pHandDrawn.reset();
    if (m_pCommonProperties)
        m_pCommonProperties->m_pAllowForces->SetBool(true);
}

void CNode::SetHandDrawnAnchor(const SHandDrawnAnchor& anchor)
{
    if (!m_pHandDrawn)
        return;
    m_pHandDrawn->m_sAnchor = anchor;
    m_pHandDrawn->m_bAnchorSet = true;
}

void CNode::SetHandDrawnStroke(const std::vector<RylVector3>& vPoints, float fCurveFit, int nStyle)
{
    if (!m_pHandDrawn)
        return;
    const float fResampleScalar = GetResampleCurveFitScalar();
    // The resample scalar is divided out because RebuildHandDrawnCurve multiplies it back in. A
    // fit of 0.6 with a scalar of 2 is stored as 0.3, and a rebuild then fits with 2 * 0.3 = 0.6.
    // A scalar of zero cannot be divided out, so the fit is stored as given.
    m_pHandDrawn->m_fControlPointScalar = fResampleScalar != 0.0f ? fCurveFit / fResampleScalar : fCurveFit;
    m_pHandDrawn->m_vHandDrawnPoints = vPoints;
    FitHandDrawnCurve(m_pHandDrawn->m_fControlPointScalar, nStyle);
}

std::vector<RylVector3> CNode::GetHandDrawnPoints() const
{
    return m_pHandDrawn ? m_pHandDrawn->m_vHandDrawnPoints : std::vector<RylVector3>();
}

void CNode::RebuildHandDrawnCurve()
{
    if (!m_pHandDrawn || m_pHandDrawn->m_vHandDrawnPoints.empty() || !m_pHandDrawn->m_bBuilt)
        return;

    RemoveControlPoints(true);
    // The fit below replaces the control points, so edits survive only if they are first made part
    // of the stroke.
    if (m_pHandDrawn->m_bChanged)
    {
        if (m_pHandDrawn->m_vTransformedControlPoints.size() < 2)
            return;
        FoldEditsIntoStroke();
    }
    FitHandDrawnCurve(GetResampleCurveFitScalar() * m_pHandDrawn->m_fControlPointScalar,
                      GetResampleControlPointStyle());
}

// Makes the edited curve the stroke, as if it had been drawn where the node now sits.
void CNode::FoldEditsIntoStroke()
{
    SHandDrawnData& data = *m_pHandDrawn;
    const RylMatrix3 matDrawing = GetHandDrawnFrame();

    SPlacementSpot spot;
    // Without a parent, the spot keeps its initial values.
    if (const CNode* pParent = GetParentNode())
    {
        pParent->PlaceChild(
            {.m_fPercent = m_fAbsoluteStartPercent, .m_fTurn = m_fAngleStartPercent, .m_pGenerator = m_pGenerator},
            spot);
    }

    const RylMatrix3 matToModel = matDrawing * m_matStart;
    std::vector<RylVector3> vPath(data.m_vTransformedControlPoints.size());
    // Vectors multiply from the left, so a point passes through the drawing frame first and then
    // the node's own frame, before it is moved to the spot.
    for (size_t i = 0; i < vPath.size(); ++i)
        vPath[i] = data.GetMovedPoint(i) * matToModel + spot.m_vecPosition;
    // The offsets are already part of vPath; keeping them would apply them a second time to the
    // refitted curve.
    data.m_vControlPointOffsets.clear();
    // The new stroke gets as many points as the old one had. The count is read before the list is
    // overwritten.
    SampleBezierPath(vPath, static_cast<int>(data.m_vHandDrawnPoints.size()), data.m_vHandDrawnPoints);

    // The stroke is now in model space at the node's present place, so the start must move there
    // too, or ToLocal would measure it from where it was first drawn.
    data.m_vecStartPos = spot.m_vecPosition;
    data.SetStartFrame(matDrawing * spot.m_matFrame);
    data.m_bChanged = false;
}

void CNode::FitHandDrawnCurve(float fAccuracy, int nStyle)
{
    SHandDrawnData& data = *m_pHandDrawn;
    // The stroke is fitted twice: as drawn, and relative to its start frame. The second result is
    // the one that the control points edit. Only a node of a level 1 generator is fitted with a
    // vertical start, and all points fall back to the given style.
    data.m_vControlPoints = FitCurve(data.m_vHandDrawnPoints, fAccuracy, nStyle, false);

    std::vector<RylVector3> vLocalStroke = data.m_vHandDrawnPoints;
    for (RylVector3& vecPoint : vLocalStroke)
        vecPoint = data.ToLocal(vecPoint);
    const bool bTrunk = m_pGenerator && m_pGenerator->GetLevel() == 1;
    data.m_vTransformedControlPoints = FitCurve(vLocalStroke, fAccuracy, nStyle, bTrunk);
    data.m_vControlPointStyles.assign(data.m_vTransformedControlPoints.size(), nStyle);
    SetDirty();
}

// Moving, restyling, deleting and inserting points do not set this flag themselves. Without it,
// RebuildHandDrawnCurve fits the old stroke again and overwrites the edited points.
void CNode::MarkHandDrawnChanged()
{
    if (m_pHandDrawn)
        m_pHandDrawn->m_bChanged = true;
}

void CNode::MoveHandDrawnPoint(int nIndex, const RylVector3& vecOffset)
{
    if (!m_pHandDrawn || !IsIndexOf(nIndex, m_pHandDrawn->m_vTransformedControlPoints))
        return;

    // The offset is kept at the size that the stroke had when it was drawn.
    float fScale = GetSizeScalar();
    if (m_pHandDrawn->m_fStartSizeScalar != 0.0f)
        fScale /= m_pHandDrawn->m_fStartSizeScalar;
    // If the stroke was drawn at size 2 and the node is now at size 4, the scale is 2 and its
    // inverse 0.5, so a move of 10 is stored as 5. At a size of zero, the stored offset is zero.
    // It replaces the earlier offset and is not added to it.
    if (fScale != 0.0f)
        fScale = 1.0f / fScale;
    m_pHandDrawn->FitOffsetsAndStyles();
    m_pHandDrawn->m_vControlPointOffsets[nIndex] = fScale * vecOffset;
}

void CNode::SetControlPointStyle(int nIndex, int nStyle)
{
    if (m_pHandDrawn && IsIndexOf(nIndex, m_pHandDrawn->m_vControlPointStyles))
        m_pHandDrawn->m_vControlPointStyles[nIndex] = nStyle;
}

void CNode::MarkControlPointsForDeletion(int nIndex)
{
    if (!m_pHandDrawn || !IsIndexOf(nIndex, m_pHandDrawn->m_vTransformedControlPoints))
        return;

    // Works on a copy that includes earlier marks, so a refused deletion leaves those as they
    // were. With 4 points, marking either knot leaves a single point and is refused; with 7,
    // marking the middle knot leaves 4 and is accepted.
    std::vector<bool> vMarks = m_pHandDrawn->m_vDeletionMarks;
    vMarks.resize(m_pHandDrawn->m_vTransformedControlPoints.size());
    MarkKnot(vMarks, nIndex);
    if (static_cast<size_t>(std::count(vMarks.begin(), vMarks.end(), false)) < c_uiFewestPoints)
    {
        Printf("<warning> The last two control points cannot be deleted (delete the node instead).\n");
        return;
    }
    m_pHandDrawn->m_vDeletionMarks = std::move(vMarks);
}

void CNode::DeleteSelectedControlPoints()
{
    if (!m_pHandDrawn)
        return;
    RemoveControlPoints(true);

    SHandDrawnData& data = *m_pHandDrawn;
    // The same marks are applied to all three lists, so that an index still means the same point
    // in each.
    EraseMarked(data.m_vTransformedControlPoints, data.m_vDeletionMarks);
    EraseMarked(data.m_vControlPointOffsets, data.m_vDeletionMarks);
    EraseMarked(data.m_vControlPointStyles, data.m_vDeletionMarks);
    // The marks refer to the old indices and would hit the wrong points in the shortened lists.
    data.m_vDeletionMarks.clear();
    SetDirty();
}

void CNode::InsertControlPointKnot(int nIndex)
{
    if (!m_pHandDrawn)
        return;
    SHandDrawnData& data = *m_pHandDrawn;
    std::vector<RylVector3>& vPoints = data.m_vTransformedControlPoints;
    if (!IsIndexOf(nIndex, vPoints) || vPoints.size() < c_uiFewestPoints)
        return;
    RemoveControlPoints(true);
    data.FitOffsetsAndStyles();

    // Between the two handles that follow the knot; after the last knot, onward along its handle.
    const size_t uiKnot = nIndex;
    // The index must be that of a knot, since only from there do two steps lead between two
    // handles. From knot 0 of 4 points, the new points take indices 2 to 4, with the new knot at
    // 3. From knot 3, the last, they are appended as 4 to 6, and the knot is 6.
    const bool bInside = uiKnot + 2 < vPoints.size();
    const size_t uiAt = bInside ? uiKnot + 2 : vPoints.size();
    const RylVector3 vecFrom = data.GetMovedPoint(uiAt - 1);
    const RylVector3 vecStep = bInside ? data.GetMovedPoint(uiAt) - vecFrom : vecFrom - data.GetMovedPoint(uiAt - 2);

    vPoints.insert(vPoints.begin() + uiAt,
                   {vecFrom + 0.2f * vecStep, vecFrom + 0.5f * vecStep, vecFrom + 0.8f * vecStep});
    // The new points were computed from moved positions, so their own offsets start at zero.
    data.m_vControlPointOffsets.insert(data.m_vControlPointOffsets.begin() + uiAt, c_uiPointsPerKnot, RylVector3());
    data.m_vControlPointStyles.insert(data.m_vControlPointStyles.begin() + uiAt, c_uiPointsPerKnot,
                                      static_cast<int>(EHandleStyle::Corner));

    SysApp().OnSelectionChanged();
    SetDirty();
}

void CNode::RemoveControlPoints(bool bForce)
{
    // A node outside a tree model has no control points to remove.
    if (CTreeModel* pModel = GetTreeModel())
        pModel->RemoveControlPointsOfNode(this, bForce);
}
