/*
 * Flows the items into rows by one calculation: Arrange turns a rectangle into one place per item,
 * in item order, and moves nothing. The height for a width, the real placement and the row count
 * are all read off its result, though CountRows has it ask the widgets themselves for their sizes.
 * The items belong to the layout until takeAt gives one up.
 */
#include "widgets/FlowLayout.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

#include <set>

CFlowLayout::CFlowLayout(QWidget* pParent, int nMargin, int nHorizontalSpacing, int nVerticalSpacing)
    : QLayout(pParent), m_nHorizontalSpacing(nHorizontalSpacing), m_nVerticalSpacing(nVerticalSpacing)
{
    setContentsMargins(nMargin, nMargin, nMargin, nMargin);
}

QLayoutItem* CFlowLayout::itemAt(int nIndex) const
{
    return nIndex >= 0 && nIndex < count() ? m_vItems[nIndex].get() : nullptr;
}

QLayoutItem* CFlowLayout::takeAt(int nIndex)
{
    if (!itemAt(nIndex))
        return nullptr;
    // Releasing before erasing hands the item to the caller; the erase alone would delete it.
    QLayoutItem* pItem = m_vItems[nIndex].release();
    m_vItems.erase(m_vItems.begin() + nIndex);
    return pItem;
}

int CFlowLayout::heightForWidth(int nWidth) const
{
    int nBottom = contentsMargins().top();
    for (const QRect& place : Arrange(QRect(0, 0, nWidth, 0)))
        nBottom = std::max(nBottom, place.y() + place.height());
    return nBottom + contentsMargins().bottom();
}

QSize CFlowLayout::minimumSize() const
{
    QSize size;
    // Width and height grow separately: items of 80x20 and 30x50 give 80x50 plus the margins.
    for (const auto& pItem : m_vItems)
        size = size.expandedTo(pItem->minimumSize());
    return size.grownBy(contentsMargins());
}

void CFlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const std::vector<QRect> vPlaces = Arrange(rect);
    for (size_t i = 0; i < vPlaces.size(); ++i)
        m_vItems[i]->setGeometry(vPlaces[i]);
}

int CFlowLayout::CountRows(int nWidth) const
{
    std::set<int> setRowTops;
    for (const QRect& place : Arrange(QRect(0, 0, nWidth, 0), /*bFreshHints=*/true))
        setRowTops.insert(place.y());
    return int(setRowTops.size());
}

std::vector<QRect> CFlowLayout::Arrange(const QRect& rect, bool bFreshHints) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int nGapX = GetSpacing(Qt::Horizontal);
    const int nGapY = GetSpacing(Qt::Vertical);

    std::vector<QRect> vPlaces;
    QPoint ptNext = area.topLeft();
    int nRowHeight = 0;
    for (const auto& pItem : m_vItems)
    {
        const QSize size = bFreshHints && pItem->widget() ? pItem->widget()->sizeHint() : pItem->sizeHint();
        // The height test keeps the first item of a row in place even when it is too wide. With a
        // gap of 5 and an area from x 0 to 99, items 40 wide start at 0 and 45; the third would
        // reach from 90 to 130, so it wraps.
        if (nRowHeight > 0 && ptNext.x() + size.width() > area.right())
            ptNext = QPoint(area.left(), ptNext.y() + std::exchange(nRowHeight, 0) + nGapY);
        vPlaces.emplace_back(ptNext, size);
        ptNext.rx() += size.width() + nGapX;
        nRowHeight = std::max(nRowHeight, size.height());
    }
    return vPlaces;
}

int CFlowLayout::GetSpacing(Qt::Orientation eOrientation) const
{
    const bool bHorizontal = eOrientation == Qt::Horizontal;
    if (const int nOwn = bHorizontal ? m_nHorizontalSpacing : m_nVerticalSpacing; nOwn >= 0)
        return nOwn;

    const QStyle* pStyle = parentWidget() ? parentWidget()->style() : QApplication::style();
    const int nMetric =
        pStyle->pixelMetric(bHorizontal ? QStyle::PM_LayoutHorizontalSpacing : QStyle::PM_LayoutVerticalSpacing);
    // A negative metric means that the style's spacing depends on the controls, so it is asked
    // about two push buttons.
    return nMetric >= 0 ? nMetric
                        : pStyle->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, eOrientation);
}
