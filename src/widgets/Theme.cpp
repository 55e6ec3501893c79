/*
 * Gives the application one dark look and hands out the icons and cursors that belong to it.
 * ApplyTheme puts a Fusion-based style in place, then fills the palette from a table, sets the
 * font and finally loads the style sheet, for which it first registers the folder where the
 * sheet's pictures lie. The style sheet, the icons and the cursors get their paths from
 * AppDataFile. KeepWindowOnScreen stands apart and only moves a window.
 */
#include "widgets/Theme.h"

#include "framework/files/Paths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleOption>
#include <QWidget>
#include <qdrawutil.h>

namespace
{
struct SPaletteColor
{
    QPalette::ColorRole m_eRole;
    // Written as 0xRRGGBB. QColor ignores the alpha byte of a QRgb, so these come out opaque.
    QRgb m_uiNormal;
    QRgb m_uiDisabled;
};

const SPaletteColor c_aPalette[] = {
    {QPalette::Window, 0x33373b, 0x4e545a}, // editors of mixed values take their tint from the disabled colour
    {QPalette::WindowText, 0xdfe3e6, 0x7d858c},
    {QPalette::Base, 0x23272b, 0x2d3135},
    {QPalette::AlternateBase, 0x2a2e32, 0x2d3135},
    {QPalette::Text, 0xdfe3e6, 0x7d858c},
    {QPalette::PlaceholderText, 0x8a9299, 0x666d73},
    {QPalette::Button, 0x41464b, 0x373b3f},
    {QPalette::ButtonText, 0xdfe3e6, 0x7d858c},
    {QPalette::BrightText, 0xffffff, 0xffffff},
    {QPalette::Light, 0x565c62, 0x33373b},
    {QPalette::Midlight, 0x4a5055, 0x33373b},
    {QPalette::Mid, 0x2b2f33, 0x2b2f33},
    {QPalette::Dark, 0x1e2124, 0x1e2124},
    {QPalette::Shadow, 0x141618, 0x141618},
    {QPalette::Highlight, 0x4f8a47, 0x4a5055},
    {QPalette::HighlightedText, 0xffffff, 0x8a9299},
    {QPalette::ToolTipBase, 0x23272b, 0x23272b},
    {QPalette::ToolTipText, 0xdfe3e6, 0xdfe3e6},
    {QPalette::Link, 0x62aee8, 0x7d858c},
    {QPalette::LinkVisited, 0x62aee8, 0x7d858c},
};

// The rows of the property sheet are laid out for text of this size.
constexpr int c_nFontPixels = 11;
constexpr int c_nCursorSize = 24;

QCursor IconCursor(const QString& strName)
{
    // Without a hot spot given, QCursor uses the centre of the pixmap.
    return QCursor(AppIcon(strName).pixmap(c_nCursorSize));
}

class CDarkStyle : public QProxyStyle
{
public:
    CDarkStyle() : QProxyStyle("Fusion") {}

    // Fusion's darker edge is lost on a dark window.
    void drawPrimitive(PrimitiveElement eElement, const QStyleOption* pOption, QPainter* pPainter,
                       const QWidget* pwWidget) const override
    {
        QProxyStyle::drawPrimitive(eElement, pOption, pPainter, pwWidget);
        // The frame is drawn after the base style's panel, so that it covers the dark edge.
        if (eElement == PE_PanelMenu)
            qDrawPlainRect(pPainter, pOption->rect, pOption->palette.color(QPalette::Active, QPalette::Light));
    }

    // Greying alone leaves a light icon as bright as before, so a disabled one also fades.
    QPixmap generatedIconPixmap(QIcon::Mode eMode, const QPixmap& pixmap, const QStyleOption* pOption) const override
    {
        QPixmap result = QProxyStyle::generatedIconPixmap(eMode, pixmap, pOption);
        if (eMode == QIcon::Disabled && result.hasAlphaChannel())
        {
            QPainter painter(&result);
            // DestinationIn keeps the colours and scales their alpha by that of the fill, 100 of
            // 255: an opaque pixel drops to 100, a half-transparent one of 128 to about 50, and
            // clear ones stay clear.
            painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            painter.fillRect(result.rect(), QColor(0, 0, 0, 100));
        }
        return result;
    }
};
} // namespace

void ApplyTheme()
{
    // The application takes ownership of the style.
    QApplication::setStyle(new CDarkStyle);

    QPalette palette;
    for (const SPaletteColor& color : c_aPalette)
    {
        // Without a group, setColor writes the disabled group too, so the disabled colour has to
        // follow.
        palette.setColor(color.m_eRole, color.m_uiNormal);
        palette.setColor(QPalette::Disabled, color.m_eRole, color.m_uiDisabled);
    }
    QApplication::setPalette(palette);

    QFont font = QApplication::font();
    font.setPixelSize(c_nFontPixels);
    QApplication::setFont(font);

    // The style sheet names its pictures as "appdata:...".
    QDir::setSearchPaths("appdata", {AppDataFile({})});
    if (QFile sheet(AppDataFile("AppStyle/dark.qss")); sheet.open(QIODevice::ReadOnly))
        qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

QString AppDataFile(const QString& strName)
{
    return QString::fromStdString(GetAppDataPath(strName.toStdString()));
}

QIcon AppIcon(const QString& strName)
{
    return QIcon(AppDataFile(strName));
}

QCursor GetRotateCursor()
{
    return IconCursor("Tree Window ToolBar/rotate.png");
}

QCursor GetSizeAllCursor()
{
    return IconCursor("Tree Window ToolBar/translate.png");
}

void KeepWindowOnScreen(QWidget* pWindow)
{
    const QRect frame = pWindow->frameGeometry();
    const QScreen* pScreen = QGuiApplication::screenAt(frame.topLeft());
    // No screen holds the corner when the window was left on a monitor that is gone; then the
    // window's own screen counts. With an area from 0 to 1919, a frame 800 wide at 1500 moves to
    // 1919 + 1 - 800 = 1120.
    const QRect area = (pScreen ? pScreen : pWindow->screen())->availableGeometry();

    // A window larger than the screen keeps its title bar in reach.
    pWindow->move(std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width())),
                  std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height())));
}
