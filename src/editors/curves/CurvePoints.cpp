/*
 * Holds a curve in editable form: points with a position, one handle vector and selection flags.
 * Load fills it from a spline and ToCurve builds a spline again; the edits in between touch only
 * this copy and do not check the result, which is what IsValidCurve is for. Both handles share the
 * one vector, stored in the out direction, so the in-handle is its mirror image. Insert and the
 * rules for end points rely on the points being in order of x.
 */
#include "editors/curves/CurvePoints.h"

#include <algorithm>

namespace
{
constexpr int c_nValiditySamples = 1000;
constexpr RylVector2 c_vecNewHandle(0.05f, 0.0f);
} // namespace

bool CCurvePoints::IsValidCurve(const RylBezierSpline& curve)
{
    return curve.GetControlPoints().size() >= 2 && curve.IsSingleValued(c_nValiditySamples);
}

void CCurvePoints::Load(const RylBezierSpline& curve)
{
    const std::vector<RylSplineControlPoint>& vSource = curve.GetControlPoints();
    // The selection lives in the points, so they are replaced only when the count changes; loading
    // a curve with as many points keeps what is selected.
    if (vSource.size() != m_vPoints.size())
        m_vPoints.assign(vSource.size(), {});
    for (size_t i = 0; i < vSource.size(); ++i)
    {
        m_vPoints[i].m_vecPosition = {vSource[i].X, vSource[i].Y};
        m_vPoints[i].m_vecHandle = RylVector2(vSource[i].TangentX, vSource[i].TangentY) * vSource[i].Length;
    }
}

RylBezierSpline CCurvePoints::ToCurve() const
{
    RylBezierSpline curve;
    for (const auto& [vecAt, vecHandle, abSelected] : m_vPoints)
        curve.AddControlPoint(vecAt.x, vecAt.y, vecHandle.x, vecHandle.y, vecHandle.Length());
    return curve;
}

std::vector<SCurveEditItem> CCurvePoints::GetItems() const
{
    std::vector<SCurveEditItem> vItems;
    for (size_t i = 0; i < m_vPoints.size(); ++i)
    {
        vItems.push_back({i, ECurvePart::Point});
        // Collapsed handles are not listed, so they are neither hovered nor moved.
        if (m_vPoints[i].HasHandles())
            vItems.insert(vItems.end(), {{i, ECurvePart::InHandle}, {i, ECurvePart::OutHandle}});
    }
    return vItems;
}

RylVector2 CCurvePoints::GetPosition(const SCurveEditItem& item) const
{
    const SCurveEditPoint& point = m_vPoints[item.m_nPoint];
    if (!item.IsHandle())
        return point.m_vecPosition;
    return point.m_vecPosition + (item.m_ePart == ECurvePart::OutHandle ? point.m_vecHandle : -point.m_vecHandle);
}

bool CCurvePoints::IsEnd(const SCurveEditItem& item) const
{
    return !item.IsHandle() && (item.m_nPoint == 0 || item.m_nPoint + 1 == m_vPoints.size());
}

void CCurvePoints::Select(const SCurveEditItem& item, bool bSelected)
{
    m_vPoints[item.m_nPoint].m_abSelected[int(item.m_ePart)] = bSelected;
}

std::vector<SCurveEditItem> CCurvePoints::GetSelection() const
{
    std::vector<SCurveEditItem> vItems = GetItems();
    std::erase_if(vItems, [this](const SCurveEditItem& item) { return !IsSelected(item); });
    return vItems;
}

void CCurvePoints::SelectAllPoints(bool bSelected)
{
    DeselectHandles();
    for (size_t i = 0; i < m_vPoints.size(); ++i)
        Select({i}, bSelected);
}

void CCurvePoints::DeselectHandles()
{
    for (size_t i = 0; i < m_vPoints.size(); ++i)
    {
        Select({i, ECurvePart::InHandle}, false);
        Select({i, ECurvePart::OutHandle}, false);
    }
}

void CCurvePoints::SelectInBox(const RylRect& box, bool bToggle)
{
    DeselectHandles();
    // The != is an exclusive or: without bToggle the box alone decides; with it, points inside
    // flip and points outside keep their state.
    for (size_t i = 0; i < m_vPoints.size(); ++i)
        Select({i}, box.Contains(m_vPoints[i].m_vecPosition) != (bToggle && IsSelected({i})));
}

bool CCurvePoints::ToggleHandles()
{
    bool bAny = false;
    for (size_t i = 0; i < m_vPoints.size(); ++i)
    {
        if (!IsSelected({i}))
            continue;
        m_vPoints[i].m_vecHandle = m_vPoints[i].HasHandles() ? RylVector2() : c_vecNewHandle;
        bAny = true;
    }
    return bAny;
}

bool CCurvePoints::DeleteSelection()
{
    std::vector<SCurveEditPoint> vKept;
    for (size_t i = 0; i < m_vPoints.size(); ++i)
    {
        if (IsEnd({i}) || !IsSelected({i}))
            vKept.push_back(m_vPoints[i]);
    }
    m_vPoints.swap(vKept);
    // After the swap vKept holds the old list, so a shorter m_vPoints means that something was
    // deleted.
    return m_vPoints.size() < vKept.size();
}

bool CCurvePoints::Insert(ECurveInsert eKind, const RylVector2& vecAt)
{
    const auto [fX, fY] = vecAt;
    const auto itNext =
        std::ranges::find_if(m_vPoints, [&](const SCurveEditPoint& point) { return point.m_vecPosition.x > vecAt.x; });
    // A next point that is neither the first nor past the end guarantees a neighbour on both
    // sides, which itNext[-1] below needs.
    if (fX <= 0.0f || fX >= 1.0f || itNext == m_vPoints.begin() || itNext == m_vPoints.end())
        return false;

    std::vector<SCurveEditPoint> vNew;
    switch (eKind)
    {
    case ECurveInsert::Pulse: {
        // At x 0.5 and y 0.8 the top runs from 0.4925 to 0.5075 and the feet stand at 0.49 and
        // 0.51. Both feet take the curve's height at 0.495, so the pulse ends at the height it
        // began.
        const float fBase = ToCurve().Evaluate(fX - 0.005f);
        vNew = {{{fX - 0.01f, fBase}}, {{fX - 0.0075f, fY}}, {{fX + 0.0075f, fY}}, {{fX + 0.01f, fBase}}};
        break;
    }
    case ECurveInsert::Step:
        // Between neighbours of height 0.2 and 0.9, a step at x 0.5 puts 0.2 at 0.4975 and 0.9 at
        // 0.5025.
        vNew = {{{fX - 0.0025f, itNext[-1].m_vecPosition.y}}, {{fX + 0.0025f, itNext->m_vecPosition.y}}};
        break;
    case ECurveInsert::Point:
        vNew.push_back({vecAt, c_vecNewHandle});
        break;
    case ECurveInsert::CollapsedPoint:
        vNew.push_back({vecAt});
        break;
    }
    m_vPoints.insert(itNext, vNew.begin(), vNew.end());
    return true;
}

void CCurvePoints::MoveItem(const SCurveEditItem& item, const RylVector2& vecPosition)
{
    SCurveEditPoint& point = m_vPoints[item.m_nPoint];
    // An in-handle is turned round before it is stored: with the point at (0.5, 0.5), moving it to
    // (0.4, 0.6) stores (0.1, -0.1), and the out-handle swings to (0.6, 0.4).
    if (item.IsHandle())
        point.m_vecHandle =
            (vecPosition - point.m_vecPosition) * (item.m_ePart == ECurvePart::OutHandle ? 1.0f : -1.0f);
    else
        point.m_vecPosition = {IsEnd(item) ? point.m_vecPosition.x : vecPosition.x, vecPosition.y};
}

void CCurvePoints::MoveSelection(const RylVector2& vecOffset)
{
    for (const SCurveEditItem& item : GetSelection())
        MoveItem(item, GetPosition(item) + vecOffset);
}

void CCurvePoints::MoveSelectionTo(const RylVector2& vecPosition)
{
    const std::vector<SCurveEditItem> vSelection = GetSelection();
    // Several items take only the y, since a common x would stack them in one place.
    for (const SCurveEditItem& item : vSelection)
        MoveItem(item, {vSelection.size() == 1 ? vecPosition.x : GetPosition(item).x, vecPosition.y});
}

void CCurvePoints::FlipHorizontally()
{
    std::ranges::reverse(m_vPoints);
    for (SCurveEditPoint& point : m_vPoints)
    {
        point.m_vecPosition.x = 1.0f - point.m_vecPosition.x;
        // Mirroring negates the handle's x, but in and out also change places, which negates both
        // parts; together only y changes sign, so (0.1, 0.05) becomes (0.1, -0.05).
        point.m_vecHandle.y = -point.m_vecHandle.y;
    }
}

void CCurvePoints::ScaleVertically(float fPivot, float fScale, bool bHandlesToo)
{
    for (SCurveEditPoint& point : m_vPoints)
    {
        point.m_vecPosition.y = fPivot + (point.m_vecPosition.y - fPivot) * fScale;
        if (bHandlesToo)
            point.m_vecHandle.y *= fScale;
    }
}

std::optional<RylRect> CCurvePoints::GetZoomRect(bool bSelectedOnly) const
{
    RylRect bounds;
    for (const SCurveEditItem& item : bSelectedOnly ? GetSelection() : GetItems())
    {
        const RylVector2 vecAt = GetPosition(item);
        // Handles that reach outside 0 to 1 in x do not widen the view.
        if (!item.IsHandle() || (vecAt.x >= 0.0f && vecAt.x <= 1.0f))
            bounds.Grow(vecAt);
    }
    // Gives a single point some extent: one at 0.5 yields 0.49 to 0.51, and 0.488 to 0.512 with
    // the margin below.
    if (bounds.IsValid())
        bounds = {bounds.m_vecMin - RylVector2(0.01f, 0.01f), bounds.m_vecMax + RylVector2(0.01f, 0.01f)};
    else if (bSelectedOnly)
        return std::nullopt;

    if (!bSelectedOnly)
    {
        bounds.Grow({0.0f, 0.0f});
        bounds.Grow({1.0f, 1.0f});
    }
    const RylVector2 vecMargin = bounds.GetSize() * 0.1f;
    return RylRect{bounds.m_vecMin - vecMargin, bounds.m_vecMax + vecMargin};
}
