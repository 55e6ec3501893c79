/*
 * Checks the input widgets by sending them keys, mouse moves and focus changes, and by comparing
 * values, signal counts, positions and raw bytes. Spies are set up after a widget's starting
 * value, so that they count only what the test itself brings about.
 */
#include "widgets/AssetDrag.h"
#include "widgets/DoubleSpinBox.h"
#include "widgets/FlowLayout.h"
#include "widgets/ProgressDialog.h"
#include "widgets/ThumbWheel.h"

#include <QApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Marks the left button as held, which makes the move a drag. The caller must have pressed the
// button beforehand.
void DragTo(QWidget& widget, const QPoint& pt)
{
    QMouseEvent event(QEvent::MouseMove, pt, widget.mapToGlobal(pt), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

void LeaveField(QWidget& widget)
{
    QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&widget, &event);
}
} // namespace

TEST(DoubleSpinBox, AnnouncesOnlyFiniteTypedNumbersWithinItsRange)
{
    // Numbers outside the range go to the nearer limit, and empty text counts as 0. An expected 4
    // is the starting value and stands for rejected text, for which no signal may come.
    const std::pair<const char*, double> aCases[] = {{"2.5", 2.5}, {"1e9", 10}, {"-7", -1}, {"", 0},
                                                     {"nan", 4},   {"inf", 4},  {"oak", 4}};
    for (const auto& [pszText, fExpected] : aCases)
    {
        CDoubleSpinBox spin;
        spin.setRange(-1, 10);
        spin.setSingleStep(0.1);
        spin.setValue(4);
        const QSignalSpy changes(&spin, &QDoubleSpinBox::valueChanged);

        spin.selectAll();
        QTest::keyClick(&spin, Qt::Key_Delete);
        QTest::keyClicks(&spin, pszText);
        QTest::keyClick(&spin, Qt::Key_Return);
        EXPECT_EQ(spin.value(), fExpected) << pszText;
        // One signal per entry means that the keys typed on the way, such as the "2" of "2.5",
        // announce nothing before Return.
        EXPECT_EQ(changes.size(), fExpected == 4 ? 0 : 1) << pszText;
    }
}

TEST(DoubleSpinBox, KeepsAValueThatNobodyEdited)
{
    CDoubleSpinBox spin;
    spin.setRange(0, 1e7);
    spin.setValue(1234567);
    const QSignalSpy finished(&spin, &QDoubleSpinBox::editingFinished);

    LeaveField(spin);
    EXPECT_TRUE(finished.empty());
    // Leaving the untouched field was silent, while Return finishes the edit even without a
    // change. With the leave after the Up key, that makes two signals.
    QTest::keyClick(&spin, Qt::Key_Return);
    EXPECT_EQ(spin.value(), 1234567);

    QTest::keyClick(&spin, Qt::Key_Up);
    LeaveField(spin);
    EXPECT_EQ(spin.value(), 1234568);
    EXPECT_EQ(finished.size(), 2);
}

TEST(DoubleSpinBox, ShowsEveryDigitOfTheWholePart)
{
    struct SCase
    {
        int m_nDecimals;
        double m_fValue;
        const char* m_pszText;
    };
    // The text may hold less than the value: 1234567.891 is shown as "1234568". A value rounded to
    // zero loses its minus sign, and trailing zeros are dropped.
    const SCase aCases[] = {{0, 918820000, "918820000"},
                            {0, 2070280000, "2070280000"},
                            {0, -2147483647, "-2147483647"},
                            {0, -0.2, "0"},
                            {3, 1234567.891, "1234568"},
                            {3, 0.1234, "0.123"},
                            {3, 12.5, "12.5"},
                            {3, 3e20, "3e+20"}};
    for (const SCase& c : aCases)
    {
        CDoubleSpinBox spin;
        // Decimals and range come before the value, because setValue() rounds and limits it by
        // them.
        spin.setDecimals(c.m_nDecimals);
        spin.setSingleStep(c.m_nDecimals == 0 ? 1.0 : 0.001);
        spin.setRange(-1e30, 1e30);
        spin.setValue(c.m_fValue);
        EXPECT_EQ(spin.text().toStdString(), c.m_pszText) << c.m_fValue;

        // Confirming the text that the field wrote leaves the number as it was.
        QTest::keyClick(&spin, Qt::Key_Return);
        // The value keeps its decimals even where the text has none, so Return must not read the
        // field's own text back: 1234567.891 stays, not 1234568.
        EXPECT_EQ(spin.value(), std::round(c.m_fValue * std::pow(10.0, c.m_nDecimals)) / std::pow(10.0, c.m_nDecimals))
            << c.m_fValue;
    }
}

TEST(DoubleSpinBox, ScrubsWithTheSquareOfTheMoveAndEndsWhenHidden)
{
    CDoubleSpinBox spin;
    spin.setDecimals(3);
    spin.setSingleStep(0.001);
    spin.show();
    const QSignalSpy ends(&spin, &CDoubleSpinBox::EndSpin);

    const QPoint ptUpButton(spin.width() - 5, 4);
    QTest::mousePress(&spin, Qt::LeftButton, {}, ptUpButton);
    EXPECT_DOUBLE_EQ(spin.value(), 0.001);
    // The press itself made one step. The 20 pixels, 400 when squared, add four more: 0.001 +
    // 0.004 = 0.005.
    DragTo(spin, ptUpButton - QPoint(0, 20));
    EXPECT_DOUBLE_EQ(spin.value(), 0.005);

    // The button is still down here, so hiding has to end the drag and take back the override
    // cursor.
    spin.hide();
    EXPECT_EQ(ends.size(), 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(ThumbWheel, CountsAStepForEachRidgePassed)
{
    CThumbWheel wheel;
    QTest::mousePress(&wheel, Qt::LeftButton, {}, QPoint(1, 1));
    // Each count belongs to its own move, not to the whole drag. Travel short of a ridge is
    // carried over: -20 passes none, and one more pixel then does.
    const std::pair<int, int> aMoves[] = {{45, 2}, {-3, 0}, {-20, 0}, {-1, -1}, {-40, -2}};
    int nX = 1;
    for (const auto& [nPixels, nSteps] : aMoves)
    {
        DragTo(wheel, QPoint(nX += nPixels, 1));
        EXPECT_EQ(wheel.GetWholeSteps(), nSteps) << nPixels;
    }
}

TEST(FlowLayout, WrapsAtTheRightEdge)
{
    QWidget strip;
    auto* pLayout = new CFlowLayout(&strip, 0, 6, 6);
    for (int i = 0; i < 3; ++i)
        pLayout->addItem(new QSpacerItem(40, 20));

    pLayout->setGeometry(QRect(0, 0, 100, 100));
    // The second item starts at 40 + 6 = 46. The third would end at 132, past 100, so it wraps to
    // y = 20 + 6. At width 10 each item has its own row: 3 * 20 + 2 * 6 = 72.
    EXPECT_EQ(pLayout->itemAt(1)->geometry().topLeft(), QPoint(46, 0));
    EXPECT_EQ(pLayout->itemAt(2)->geometry().topLeft(), QPoint(0, 26));
    EXPECT_EQ(pLayout->heightForWidth(10), 72);
}

TEST(ProgressDialog, StaysOpenWhenCancelled)
{
    CProgressDialog dialog(nullptr, 10, true);
    dialog.show();
    // Escape normally closes a dialog; here it is only recorded as a cancel.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.WasCanceled());
    EXPECT_TRUE(dialog.isVisible());
}

TEST(AssetDrag, TakesOnlyWholeRecordsOfKnownKinds)
{
    QMimeData mime;
    WriteAssetDrag(mime, {EAssetKind::Mesh, 2, 7});
    const QByteArray bytes = mime.data("Vq_Mesh");
    // Three 32-bit numbers, lowest byte first: the kind, 3 for a mesh, then 2, then the asset id
    // 7.
    EXPECT_EQ(bytes.toHex(), "030000000200000007000000");
    EXPECT_EQ(ReadAssetDrag(mime).value().m_nAssetId, 7);

    // One byte short, one byte too many, and the right length with a kind that does not exist.
    for (const QByteArray& bad : {bytes.left(11), QByteArray(bytes + '\0'), QByteArray(12, '\6')})
    {
        mime.setData("Vq_Mesh", bad);
        EXPECT_FALSE(ReadAssetDrag(mime));
    }
}
