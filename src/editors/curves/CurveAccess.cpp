/*
 * Gives the editor, the previews and the clipboard one way to reach either curve of a property,
 * chosen by bProfile. EnsureCurve returns a reference, so copying reads through it and pasting
 * overwrites the curve in place. Colour and clamping follow the property's flags, while the
 * preview needs only a bare curve.
 */
#include "editors/curves/CurveAccess.h"

#include "framework/app/RylSysApp.h"

#include <QPainter>

void RecordCurveEdit(const CurveHandles& vHandles)
{
    for (CSplineProperty* pProperty : GetLive(vHandles))
        SysApp().RecordUndo(pProperty->GetContainer(), "curve edit");
}

RylBezierSpline& EnsureCurve(CSplineProperty& property, bool bProfile)
{
    return bProfile ? property.EnsureProfileSpline() : property.EnsureParentSpline();
}

bool IsCurveClamped(const CSplineProperty& property, bool bProfile)
{
    return property.HasFlag(bProfile ? ESplineFlag::ClampProfile : ESplineFlag::ClampParent);
}

QColor GetCurveColor(const CSplineProperty& property, bool bProfile)
{
    if (!bProfile)
        return property.HasFlag(ESplineFlag::AltParentColour) ? QColor(180, 0, 180) : QColor(0, 180, 0);
    // Distribution is asked first and overrides AltProfileColour.
    if (property.HasFlag(ESplineFlag::Distribution))
        return QColor(230, 180, 0);
    return property.HasFlag(ESplineFlag::AltProfileColour) ? QColor(69, 106, 242) : QColor(0, 180, 230);
}

QImage RenderCurvePreview(const RylBezierSpline& curve, bool bClamp, const QColor& color, const QSize& size)
{
    if (size.isEmpty())
        return {};

    const int nSamples = 2 * size.width();
    QPolygonF line;
    // Starting from 0 and 1 keeps the range at least 1 high, so the division below cannot meet
    // zero.
    float fLow = 0.0f;
    float fHigh = 1.0f;
    for (int i = 0; i <= nSamples; ++i)
    {
        const float fX = float(i) / float(nSamples);
        const float fY = bClamp ? std::clamp(curve.Evaluate(fX), 0.0f, 1.0f) : curve.Evaluate(fX);
        fLow = std::min(fLow, fY);
        fHigh = std::max(fHigh, fY);
        line << QPointF(fX, fY);
    }

    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.25));
    const double fScale = (size.height() - 2.0) / (fHigh - fLow);
    // fHigh lands on pixel 1 and fLow on height - 1: at height 42 and a range from -1 to 1 the
    // scale is 20, and 0 lies at 21. The points are mapped instead of the painter, which keeps the
    // pen 1.25 wide.
    painter.drawPolyline(QTransform(size.width(), 0.0, 0.0, -fScale, 0.0, 1.0 + fHigh * fScale).map(line));
    return image;
}

SCurveClipboard& SCurveClipboard::Get()
{
    static SCurveClipboard s_clipboard;
    return s_clipboard;
}

void SCurveClipboard::CopyFrom(CSplineProperty& property, bool bProfile)
{
    m_cCurve = EnsureCurve(property, bProfile);
    if (bProfile)
        return;
    m_nParentLevel = property.GetParentLevel();
    m_fParentCascade = property.GetParentCascade();
}

void SCurveClipboard::PasteTo(CSplineProperty& property, bool bProfile) const
{
    EnsureCurve(property, bProfile) = m_cCurve;
    if (!bProfile)
    {
        property.SetParentLevel(m_nParentLevel);
        property.SetParentCascade(m_fParentCascade);
    }
    // Comes last, so that whoever is notified finds curve, level and cascade in place.
    property.NotifyChanged();
}
