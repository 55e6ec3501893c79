// A button that shows the parent or profile curve of some properties. Its owner opens the curve editor on a click; the
// right button offers copy and paste.
#pragma once

#include "editors/curves/CurveAccess.h"

#include <QPushButton>

class CSplineButton : public QPushButton
{
    Q_OBJECT

public:
    using QPushButton::QPushButton;

    // The first curve property gives the picture; other kinds are skipped. Dimmed says that the curves differ.
    void SetCurveProperties(const std::vector<RylProperty*>& vProperties, bool bProfile, bool bDimmed);

protected:
    bool event(QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;

private:
    CSplineProperty* GetFirst() const { return m_vProperties.empty() ? nullptr : m_vProperties[0].Get(); }
    const QImage& GetPreview(CSplineProperty& property, const QSize& size);
    void Paste();

    CurveHandles m_vProperties;
    bool m_bShowsProfile = true;
    bool m_bDimmed = false;

    // The picture, and what it was made from.
    QImage m_imgPreview;
    RylBezierSpline m_cPreviewCurve;
    QColor m_previewColor;
    bool m_bPreviewClamped = false;
};
