// The control points of a curve while it is edited, with their selection, and every reshaping that the curve editor
// offers. An edit may leave the points in a shape that is no function of x: IsValid tells.
#pragma once

#include "framework/math/RylBoundingBox.h"
#include "framework/properties/RylBezierSpline.h"

#include <optional>
#include <vector>

enum class ECurvePart
{
    Point,
    InHandle,
    OutHandle
};

// One spot that can be dragged.
struct SCurveEditItem
{
    size_t m_nPoint = 0;
    ECurvePart m_ePart = ECurvePart::Point;

    bool IsHandle() const { return m_ePart != ECurvePart::Point; }
    bool operator==(const SCurveEditItem&) const = default;
};

struct SCurveEditPoint
{
    RylVector2 m_vecPosition;
    RylVector2 m_vecHandle;    // to the out-handle; the in-handle mirrors it, and zero means no handles
    bool m_abSelected[3] = {}; // by ECurvePart

    bool HasHandles() const { return m_vecHandle != RylVector2(); }
};

enum class ECurveInsert
{
    Pulse,
    Step,
    Point,
    CollapsedPoint
};

class CCurvePoints
{
public:
    static bool IsValidCurve(const RylBezierSpline& curve);

    // The selection stays, unless the number of points changes.
    void Load(const RylBezierSpline& curve);
    RylBezierSpline ToCurve() const;
    bool IsValid() const { return IsValidCurve(ToCurve()); }

    const std::vector<SCurveEditPoint>& GetPoints() const { return m_vPoints; }
    // Every point, each followed by its handles if it has any.
    std::vector<SCurveEditItem> GetItems() const;
    RylVector2 GetPosition(const SCurveEditItem& item) const;
    // The two ends stay at x = 0 and x = 1 and cannot be deleted.
    bool IsEnd(const SCurveEditItem& item) const;

    bool IsSelected(const SCurveEditItem& item) const
    {
        return m_vPoints[item.m_nPoint].m_abSelected[int(item.m_ePart)];
    }
    void Select(const SCurveEditItem& item, bool bSelected);
    std::vector<SCurveEditItem> GetSelection() const;
    void SelectAllPoints(bool bSelected);
    void DeselectHandles();
    void SelectInBox(const RylRect& box, bool bToggle);

    // These three answer whether there was anything to do.
    bool ToggleHandles();
    bool DeleteSelection();
    bool Insert(ECurveInsert eKind, const RylVector2& vecAt);

    void MoveSelection(const RylVector2& vecOffset);
    void MoveSelectionTo(const RylVector2& vecPosition);
    void FlipHorizontally();
    void ScaleVertically(float fPivot, float fScale, bool bHandlesToo);

    // The view that shows the whole curve, or its selection if there is one.
    std::optional<RylRect> GetZoomRect(bool bSelectedOnly) const;

private:
    void MoveItem(const SCurveEditItem& item, const RylVector2& vecPosition);

    std::vector<SCurveEditPoint> m_vPoints;
};
