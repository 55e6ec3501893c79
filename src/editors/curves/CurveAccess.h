// What the curve editor and the curve buttons share: a property's parent or profile curve, its colour, its small
// picture, and the curve clipboard.
#pragma once

#include "framework/properties/PropertyHandle.h"
#include "framework/properties/SplineProperty.h"

#include <QColor>
#include <QImage>

#include <vector>

using CurveHandles = std::vector<CPropertyHandle<CSplineProperty>>;

void RecordCurveEdit(const CurveHandles& vHandles);

RylBezierSpline& EnsureCurve(CSplineProperty& property, bool bProfile);
bool IsCurveClamped(const CSplineProperty& property, bool bProfile);
QColor GetCurveColor(const CSplineProperty& property, bool bProfile);

// The whole curve, and at least the range 0 to 1, on a transparent ground.
QImage RenderCurvePreview(const RylBezierSpline& curve, bool bClamp, const QColor& color, const QSize& size);

// One for the whole program. A parent curve travels with its level and cascade.
struct SCurveClipboard
{
    static SCurveClipboard& Get();

    bool IsEmpty() const { return m_cCurve.GetControlPoints().empty(); }
    void CopyFrom(CSplineProperty& property, bool bProfile);
    void PasteTo(CSplineProperty& property, bool bProfile) const;

    RylBezierSpline m_cCurve;
    int m_nParentLevel = 0;
    float m_fParentCascade = 0.0f;
};
