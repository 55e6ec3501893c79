/*
 * Checks how colours get in and out of the colour widgets: as hex text or packed numbers, through
 * a dialog that serves one receiver at a time, and by clicks on a wheel.
 */
#include "widgets/ColorButton.h"
#include "widgets/ColorSlider.h"
#include "widgets/ColorWheel.h"
#include "widgets/MiniColorDialog.h"

#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

TEST(ColorDialog, ReadsHexText)
{
    // Eight digits begin with alpha; otherwise the colour is opaque. Digits are read in pairs, a
    // character that is no hex digit counts as 0, and missing pairs are 0: "fzz1" gives f0, 01,
    // 00, while the lone last digit of "fff" gives 0f.
    const std::pair<const char*, QRgb> aCases[] = {
        {"ff8000", 0xffff8000}, {"80FF8000", 0x80ff8000}, {"fff", 0xffff0f00}, {"", 0xff000000}, {"fzz1", 0xfff00100}};
    for (const auto& [pszText, uiColor] : aCases)
        EXPECT_EQ(ParseHexColor(pszText).rgba(), uiColor) << pszText;
    // The packed form has red in the lowest byte, unlike QRgb, which has blue there.
    EXPECT_EQ(UnpackQColor(0x800000ff), QColor(255, 0, 0, 128));
}

TEST(ColorDialog, ServesOnlyTheLastReceiverUntilItCloses)
{
    QSettings().setValue("preferences/ColorSelectorType", 17);
    CMiniColorDialog dialog;
    EXPECT_EQ(dialog.findChild<QStackedWidget*>()->currentIndex(), 1);

    QObject first, second;
    std::vector<QRgb> vFirst, vSecond;
    dialog.Open("First", Qt::blue, &first, [&](const QColor& color) { vFirst.push_back(color.rgba()); }, {});
    dialog.Open("Second", Qt::red, &second, [&](const QColor& color) { vSecond.push_back(color.rgba()); }, {});
    // The first receiver has already been replaced, so disconnecting it must not cut off the
    // second.
    dialog.DisconnectFromReceiver(&first);

    CColorSlider* pwHue = dialog.findChild<QStackedWidget*>()->currentWidget()->findChildren<CColorSlider*>().front();
    // Hue 120 turns the red into pure green, the one colour expected. The blue of 240 comes after
    // the dialog has closed and must not arrive.
    pwHue->setValue(120);
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&dialog, &deactivate);
    pwHue->setValue(240);

    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(vFirst.empty());
    EXPECT_EQ(vSecond, std::vector<QRgb>{0xff00ff00});
}

TEST(ColorWheel, PicksTheColourThatItShows)
{
    CColorWheel wheel;
    wheel.resize(300, 300);
    const QSignalSpy picks(&wheel, &CColorWheel::colorChanged);

    // The pure ring, the inner ring and the square.
    for (const QPoint& pt : {QPoint(150, 8), QPoint(8, 150), QPoint(235, 235), QPoint(170, 120), QPoint(110, 160)})
    {
        // Each click changes the wheel's colour, so it is set anew, and the picture is taken
        // before the click.
        wheel.SetColor(QColor::fromHsv(200, 150, 180));
        const QColor shown = wheel.grab().toImage().pixelColor(pt);
        QTest::mouseClick(&wheel, Qt::LeftButton, {}, pt);
        const auto picked = picks.back().front().value<QColor>();
        EXPECT_NEAR(picked.red(), shown.red(), 8);
        EXPECT_NEAR(picked.green(), shown.green(), 8);
        EXPECT_NEAR(picked.blue(), shown.blue(), 8);
    }
}
