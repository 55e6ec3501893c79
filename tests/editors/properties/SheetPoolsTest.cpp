/*
 * Checks how the sheet hands out its pooled widgets: how far a pool grows when it runs out, and
 * that a widget used by one row comes back to the next without traces of it. Widgets are taken
 * from the sheet directly or through a probe row, and Clear puts them all back, so the same
 * pointers are expected again in the same order. The second test depends on this sequence of
 * taking, spoiling, clearing and taking again.
 */
#include "editors/properties/ScrollableToolboxItem.h"
#include "widgets/DoubleSpinBox.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace
{
// A row that takes its widgets as the sheet's rows do.
class CProbeRow : public CScrollableToolboxItem
{
public:
    using CScrollableToolboxItem::CScrollableToolboxItem;
    using CScrollableToolboxItem::TakeWidget;
    void Paint(QPainter&, int) const override {}
};

// Leaves on the widget all that a row may set, and a connection that the row's release does not drop.
void UseUp(QWidget& widget, const QObject& other, int& nCalls)
{
    widget.setToolTip("first row");
    widget.setCursor(Qt::PointingHandCursor);
    widget.setEnabled(false);
    widget.setStyleSheet("color: red;");
    widget.show();
    if (auto* pwButton = qobject_cast<QAbstractButton*>(&widget))
    {
        pwButton->setText("first");
        pwButton->setIcon(QIcon(QPixmap(8, 8)));
        // Must come before setChecked, which has no effect on a button that is not checkable.
        pwButton->setCheckable(true);
        pwButton->setChecked(true);
    }
    if (auto* pwButton = qobject_cast<QPushButton*>(&widget))
        pwButton->setFlat(true);
    if (auto* pwNumber = qobject_cast<QDoubleSpinBox*>(&widget))
        pwNumber->setValue(12.5);
    if (auto* pwText = qobject_cast<QLineEdit*>(&widget))
        pwText->setText("first");
    // The receiver is an object other than the row, so the connection lives on after the row is
    // released. It holds the counter by reference, which must outlive it.
    QObject::connect(&widget, &QWidget::customContextMenuRequested, &other, [&nCalls] { ++nCalls; });
}

QString TextOf(const QWidget& widget)
{
    if (const auto* pwButton = qobject_cast<const QAbstractButton*>(&widget))
        return pwButton->text();
    // Reads the text instead of the value, so that an emptied field can be told from one that
    // shows zero.
    if (const auto* pwNumber = qobject_cast<const QAbstractSpinBox*>(&widget))
        return pwNumber->text();
    if (const auto* pwText = qobject_cast<const QLineEdit*>(&widget))
        return pwText->text();
    return {};
}
} // namespace

TEST(SheetPools, GrowByTheirSizeAndEightMoreWithABlankStyleSheet)
{
    CScrollableToolbox sheet;
    const auto Made = [&] { return sheet.viewport()->findChildren<QPushButton*>("Probe").size(); };
    // Pairs of widgets taken in total and widgets then made. The first take finds an empty pool
    // and makes 0 + 8; the ninth finds 8 in use and adds 8 + 8, giving 24; the twenty-fifth adds
    // 24 + 8, giving 56.
    const std::pair<int, qsizetype> aSteps[] = {{1, 8}, {8, 8}, {9, 24}, {24, 24}, {25, 56}};
    int nTaken = 0;
    for (const auto& [nTake, nMade] : aSteps)
    {
        for (; nTaken < nTake; ++nTaken)
            EXPECT_TRUE(sheet.GetPooledWidget<QPushButton>("Probe")->isHidden());
        EXPECT_EQ(Made(), nMade) << nTake;
    }
    const QList<QPushButton*> vMade = sheet.viewport()->findChildren<QPushButton*>("Probe");
    // The style sheet is a single blank, not an empty string.
    EXPECT_EQ(std::ranges::count(vMade, " ", &QWidget::styleSheet), vMade.size());

    // After a Clear the same widgets come back, first to last, and other names have pools of their own.
    const QPushButton* pwFirst = sheet.viewport()->findChildren<QPushButton*>("Probe").front();
    sheet.Clear();
    EXPECT_EQ(sheet.GetPooledWidget<QPushButton>("Probe"), pwFirst);
    sheet.GetPooledWidget<QPushButton>("Other");
    // Still 56: neither the widget handed out again nor the pool under the other name has added to
    // this one.
    EXPECT_EQ(Made(), 56);
    EXPECT_EQ(sheet.viewport()->findChildren<QPushButton*>("Other").size(), 8);
}

TEST(SheetPools, AWidgetHandedToAnotherRowKeepsNothingOfTheFirst)
{
    CScrollableToolbox sheet;
    const auto Take = [&](CProbeRow& row, int nKind) -> QWidget* {
        switch (nKind)
        {
        case 0:
            return row.TakeWidget<QPushButton>();
        case 1:
            return row.TakeWidget<QPushButton>("Named");
        case 2:
            return row.TakeWidget<QToolButton>();
        case 3:
            return row.TakeWidget<CDoubleSpinBox>();
        default:
            return row.TakeWidget<QLineEdit>();
        }
    };
    // Has to match the switch above: a higher count would only take further line edits through the
    // default case.
    constexpr int c_nKinds = 5;

    CProbeRow& first = *sheet.GetPooledItem<CProbeRow>();
    std::vector<QWidget*> vUsed;
    int nCalls = 0;
    for (int nKind = 0; nKind < c_nKinds; ++nKind)
        UseUp(*vUsed.emplace_back(Take(first, nKind)), sheet, nCalls);

    // The first row's item is handed out again too: the widgets may outlive it or serve it once more.
    sheet.Clear();
    CProbeRow& second = *sheet.GetPooledItem<CProbeRow>();
    for (int nKind = 0; nKind < c_nKinds; ++nKind)
    {
        QWidget& widget = *Take(second, nKind);
        const std::string strKind = widget.metaObject()->className() + widget.objectName().toStdString();
        // The checks below prove something only on the very widget that was spoiled, so the test
        // stops if another one comes.
        ASSERT_EQ(&widget, vUsed[size_t(nKind)]) << strKind;

        // Reads the widget's own hidden flag. The sheet is never shown here, so asking for
        // visibility would give false in either case.
        EXPECT_TRUE(widget.isHidden()) << strKind;
        EXPECT_TRUE(widget.isEnabled()) << strKind;
        EXPECT_EQ(widget.toolTip().toStdString(), "") << strKind;
        // The attribute tells whether the widget has a cursor of its own; the cursor itself could
        // come from the parent.
        EXPECT_FALSE(widget.testAttribute(Qt::WA_SetCursor)) << strKind;
        EXPECT_EQ(TextOf(widget).toStdString(), "") << strKind;
        // A named widget keeps the sheet that its role gave it.
        EXPECT_EQ(widget.styleSheet().toStdString(), widget.objectName().isEmpty() ? "" : "color: red;") << strKind;
        if (const auto* pwButton = qobject_cast<const QAbstractButton*>(&widget))
        {
            EXPECT_TRUE(pwButton->icon().isNull()) << strKind;
            EXPECT_FALSE(pwButton->isChecked()) << strKind;
        }
        if (const auto* pwButton = qobject_cast<const QPushButton*>(&widget))
        {
            EXPECT_FALSE(pwButton->isFlat()) << strKind;
        }

        // Fires the signal that the first use connected to the counter. A connection left on any
        // of the five widgets would raise it above zero.
        emit widget.customContextMenuRequested({});
    }
    EXPECT_EQ(nCalls, 0);
}
