/*
 * Paints a button as a rounded swatch of its colour and lets that colour be changed by dropping or
 * pasting. Both routes go through SetColor, which only stores and repaints, and then emit their
 * own signal, so owners can tell a user's change from one made in code. Here too are the
 * conversion between packed colours and QColor and the chequer that other colour widgets share.
 */
#include "widgets/ColorButton.h"

#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

namespace
{
QColor g_copiedColor; // invalid until a colour has been copied

// The swap is its own inverse, so it serves both directions: 0xFF102030 becomes 0xFF302010 and
// back again.
uint32_t SwapRedAndBlue(uint32_t uiColor)
{
    return (uiColor & 0xff00ff00u) | (uiColor & 0xffu) << 16 | (uiColor >> 16 & 0xffu);
}
} // namespace

QColor UnpackQColor(uint32_t uiPacked)
{
    return QColor::fromRgba(SwapRedAndBlue(uiPacked));
}

uint32_t PackQColor(const QColor& color)
{
    return SwapRedAndBlue(color.rgba());
}

void PaintCheckerboard(QPainter& painter, const QRect& area, const QColor& light, const QColor& dark)
{
    painter.fillRect(area, light);
    // Half the shorter side, rounded up: an area 9 high and 20 wide gets squares of 5, in rows of
    // 5 and 4. The minimum of 1 keeps the loops advancing when a side is zero.
    const int nSide = std::max((std::min(area.width(), area.height()) + 1) / 2, 1);
    for (int nRow = 0; nRow * nSide < area.height(); ++nRow)
    {
        // Odd rows start one column later, which staggers the dark squares. The intersection with
        // the area trims those at the edge.
        for (int nColumn = nRow % 2; nColumn * nSide < area.width(); nColumn += 2)
            painter.fillRect(QRect(area.x() + nColumn * nSide, area.y() + nRow * nSide, nSide, nSide) & area, dark);
    }
}

CColorButton::CColorButton(QWidget* pParent, const QColor& color) : QPushButton(pParent), m_Color(color)
{
    setAcceptDrops(true);
}

void CColorButton::SetColor(const QColor& color)
{
    m_Color = color;
    update();
}

void CColorButton::paintEvent(QPaintEvent* pEvent)
{
    QPushButton::paintEvent(pEvent);

    const QRect swatch = rect().adjusted(2, 3, -2, -2);
    QPainterPath outline;
    // Roundness 2 x the height, in percent of the half sides, which caps it: the short sides become half circles.
    const double fRoundness = std::min(2.0 * swatch.height(), 100.0);
    // Scaling by height over width gives both radii the same length in pixels: for 60 x 20, 13.3%
    // of 30 and 40% of 10 are both 4.
    outline.addRoundedRect(swatch, fRoundness * swatch.height() / std::max(swatch.width(), 1), fRoundness,
                           Qt::RelativeSize);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(outline);
    if (m_Color.alpha() < 255)
        PaintCheckerboard(painter, swatch, Qt::lightGray, Qt::darkGray);
    painter.fillRect(swatch, m_Color);
    icon().paint(&painter, swatch);
}

void CColorButton::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::RightButton)
        return QPushButton::mousePressEvent(pEvent);

    // popup returns at once, so the menu must live on the heap; it deletes itself on closing. The
    // base class never sees the right press, so it causes no click.
    auto* pMenu = new QMenu(this);
    pMenu->setAttribute(Qt::WA_DeleteOnClose);
    pMenu->addAction(tr("Copy color"), this, [this] { g_copiedColor = m_Color; });
    QAction* pPaste = pMenu->addAction(tr("Paste color"), this, [this] {
        SetColor(g_copiedColor);
        emit pasteColor(m_Color);
    });
    pPaste->setEnabled(g_copiedColor.isValid());
    pMenu->popup(pEvent->globalPosition().toPoint());
}

void CColorButton::dragEnterEvent(QDragEnterEvent* pEvent)
{
    if (pEvent->mimeData()->hasColor())
        pEvent->acceptProposedAction();
}

void CColorButton::dropEvent(QDropEvent* pEvent)
{
    // Data without a usable colour gives an invalid QColor, which leaves the button unchanged.
    const auto color = pEvent->mimeData()->colorData().value<QColor>();
    if (!color.isValid())
        return;
    pEvent->acceptProposedAction();
    SetColor(color);
    emit colorChanged(color);
}
