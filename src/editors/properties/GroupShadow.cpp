/*
 * A translucent strip, painted line by line, whose depth follows how far rows have slid under a
 * header. Cast places it and sets its strength, and paintEvent fades it from one edge to the
 * other.
 */
#include "editors/properties/GroupShadow.h"

#include "framework/app/Messages.h"

#include <QPainter>

namespace
{
constexpr int c_nFullOverlap = 40;
}

QGroupShadow::QGroupShadow(QWidget* pParent, bool bBottom) : QWidget(pParent), m_bBottom(bBottom)
{
    // The shadow takes its colour from the sheet that it lies on.
    RYL_CHECK(pParent);
    // Clicks go through to the rows below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

void QGroupShadow::Cast(const QRect& rect, int nOverlap)
{
    // An overlap of 10 gives 63, and 40 or more gives 255.
    m_nMaxAlpha = std::min(nOverlap, c_nFullOverlap) * 255 / c_nFullOverlap;
    setGeometry(rect);
    setVisible(m_nMaxAlpha > 0 && rect.height() > 2);
    update();
}

void QGroupShadow::paintEvent(QPaintEvent*)
{
    QColor color = (parentWidget() ? parentWidget() : this)->palette().color(QPalette::Window).darker(125);
    // On a dark sheet one step would hardly show, so a second is added.
    if (color.red() < 100)
        color = color.darker(125);

    QPainter painter(this);
    for (int nY = 0; nY < height(); ++nY)
    {
        const float fDown = static_cast<float>(nY) / static_cast<float>(height());
        const float fStrength = m_bBottom ? fDown : 1.0f - fDown;
        // Squaring makes the shadow fall off quickly: halfway, a quarter of the strength is left.
        color.setAlpha(static_cast<int>(fStrength * fStrength * static_cast<float>(m_nMaxAlpha)));
        painter.fillRect(0, nY, width(), 1, color);
    }
}
