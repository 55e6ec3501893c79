// A button that shows a colour. Its owner opens the colour dialog on a click; the button itself takes dropped colours
// and offers copy and paste through a clipboard that all colour buttons share.
#pragma once

#include <QColor>
#include <QPushButton>

#include <cstdint>

// The model packs colours as 0xAABBGGRR.
QColor UnpackQColor(uint32_t uiPacked);
uint32_t PackQColor(const QColor& color);

// Fills the area with the two-row chequer that shows through transparent colours.
void PaintCheckerboard(QPainter& painter, const QRect& area, const QColor& light, const QColor& dark);

class CColorButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CColorButton(QWidget* pParent = nullptr, const QColor& color = Qt::gray);

    // The setters emit nothing.
    QColor GetColor() const { return m_Color; }
    void SetColor(const QColor& color);
    uint32_t GetPackedColor() const { return PackQColor(m_Color); }
    void SetPackedColor(uint32_t uiPacked) { SetColor(UnpackQColor(uiPacked)); }

signals:
    void colorChanged(QColor color); // after a drop
    void pasteColor(QColor color);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;

private:
    QColor m_Color;
};
