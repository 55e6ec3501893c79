/*
 * Shows one curve as a picture on a push button and offers copy and paste in a menu.
 * SetCurveProperties stores handles to the curve properties: the first supplies the picture, while
 * a paste goes to those that are still live. A handle may lose its property between calls, so
 * painting and the menu ask GetFirst anew each time. paintEvent draws the ground, then the picture
 * that GetPreview keeps, then the level tag.
 */
#include "editors/curves/SplineButton.h"

#include "framework/app/RylSysApp.h"

#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace
{
constexpr double c_fCornerRadius = 3.0;

// Levels are stored from 0 and shown from 1, so level 1 reads "2". QRect includes both corners,
// which makes the tag 8 pixels wide and 11 high.
void PaintLevelTag(QPainter& painter, const QRect& area, int nLevel, const QColor& ground)
{
    const QRect tag(QPoint(area.right() - 7, area.bottom() - 9), area.bottomRight() + QPoint(0, 1));
    QColor fill = ground.lighter(400);
    fill.setAlpha(200);
    painter.fillRect(tag, fill);

    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(tag, Qt::AlignCenter, QString::number(nLevel + 1));
}
} // namespace

void CSplineButton::SetCurveProperties(const std::vector<RylProperty*>& vProperties, bool bProfile, bool bDimmed)
{
    m_vProperties.clear();
    for (RylProperty* pProperty : vProperties)
    {
        if (auto* pCurve = dynamic_cast<CSplineProperty*>(pProperty))
            m_vProperties.emplace_back(pCurve);
    }
    m_bShowsProfile = bProfile;
    m_bDimmed = bDimmed;
    update();
}

bool CSplineButton::event(QEvent* pEvent)
{
    // A disabled button would swallow the wheel, and the sheet would stop scrolling.
    return (isEnabled() || pEvent->type() != QEvent::Wheel) && QPushButton::event(pEvent);
}

// Renders only when the size, curve, colour or clamping differs from the last time. The curve is
// compared by value, so an edit made elsewhere shows at the next repaint. The reference is to the
// member, which a later call may overwrite.
const QImage& CSplineButton::GetPreview(CSplineProperty& property, const QSize& size)
{
    const RylBezierSpline& curve = EnsureCurve(property, m_bShowsProfile);
    const QColor color = isEnabled() ? GetCurveColor(property, m_bShowsProfile) : QColor(150, 150, 150);
    const bool bClamp = IsCurveClamped(property, m_bShowsProfile);
    if (m_imgPreview.size() != size || m_cPreviewCurve != curve || m_previewColor != color ||
        m_bPreviewClamped != bClamp)
    {
        m_imgPreview = RenderCurvePreview(curve, bClamp, color, size);
        m_cPreviewCurve = curve;
        m_previewColor = color;
        m_bPreviewClamped = bClamp;
    }
    return m_imgPreview;
}

void CSplineButton::paintEvent(QPaintEvent*)
{
    // A style sheet for push buttons gives the widget's own palette one colour for every ground.
    const QPalette theme = QGuiApplication::palette();
    const QColor ground = m_bDimmed ? theme.color(QPalette::Disabled, QPalette::Window).darker(110)
                                    : theme.color(isEnabled() ? QPalette::Base : QPalette::Button);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(theme.color(QPalette::Active, QPalette::Light));
    painter.setBrush(ground);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), c_fCornerRadius, c_fCornerRadius);

    CSplineProperty* pFirst = GetFirst();
    if (!pFirst)
        return;
    const QRect area = rect().adjusted(1, 2, -1, -2);
    // The picture gets one pixel for each device pixel: at a ratio of 1.5, an area of 100 by 20 is
    // rendered as 150 by 30.
    painter.drawImage(area, GetPreview(*pFirst, area.size() * devicePixelRatioF()));
    if (!m_bShowsProfile && pFirst->GetParentLevel() != 0)
        PaintLevelTag(painter, area, pFirst->GetParentLevel(), theme.color(QPalette::Active, QPalette::Window));
}

void CSplineButton::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::RightButton || !GetFirst())
        return QPushButton::mousePressEvent(pEvent);

    // popup returns at once, so the menu must outlive this function and deletes itself on closing.
    // Copy looks the property up again, as it may have gone in the meantime.
    auto* pMenu = new QMenu(this);
    pMenu->setAttribute(Qt::WA_DeleteOnClose);
    pMenu->addAction(tr("Copy"), this, [this] {
        if (CSplineProperty* pFirst = GetFirst())
            SCurveClipboard::Get().CopyFrom(*pFirst, m_bShowsProfile);
    });
    pMenu->addAction(tr("Paste"), this, &CSplineButton::Paste)->setEnabled(!SCurveClipboard::Get().IsEmpty());
    pMenu->popup(mapToGlobal(QPoint()));
}

void CSplineButton::Paste()
{
    // Recorded before the first curve changes, while the old state is still there.
    RecordCurveEdit(m_vProperties);
    for (CSplineProperty* pProperty : GetLive(m_vProperties))
        SCurveClipboard::Get().PasteTo(*pProperty, m_bShowsProfile);
    SysApp().UpdatePropertyBar(false, false);
    update();
}
