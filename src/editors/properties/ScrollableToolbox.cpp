/*
 * Lays out, scrolls and paints a tree of items whose rows borrow pooled widgets. LayoutItems is
 * the centre: it measures labels, positions the groups from the scroll bar's value, pins headers,
 * and then lets each item place its widgets. Scrolling, resizing and changes of mode all come back
 * to it, and m_bBusy stops it from entering itself. Rectangles are in viewport coordinates, so
 * they hold only for the current scroll position. Clear returns items and widgets to their pools
 * for the next filling.
 */
#include "editors/properties/ScrollableToolbox.h"

#include "editors/properties/GroupShadow.h"
#include "editors/properties/ScrollableToolboxItem.h"
#include "framework/ScopedValue.h"
#include "framework/properties/PropertyHandle.h"
#include "model/TreeModel.h"
#include "model/operations/PropertyClipboard.h"
#include "widgets/Shell.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QToolTip>

namespace
{
constexpr int c_nRow = CScrollableToolboxItem::s_nRowHeight;
constexpr int c_nShadow = CScrollableToolboxItem::s_nShadowHeight;
constexpr int c_nRightColumn = 75;
constexpr int c_nEmbeddedRightColumn = 5;
constexpr int c_nLeastValueWidth = 150;
constexpr int c_nLeastFreeHeight = 50;
constexpr int c_nLeastScrollStep = 5;
constexpr int c_nScrollStepMilliseconds = 50;

// Calls visit(item, depth), for parents before their children.
template <typename TVisit>
void ForEachItem(const std::vector<CScrollableToolboxItem*>& vItems, const TVisit& visit, int nDepth = 0)
{
    for (CScrollableToolboxItem* pItem : vItems)
    {
        visit(*pItem, nDepth);
        ForEachItem(pItem->GetChildren(), visit, nDepth + 1);
    }
}

QRect ShadowRect(const QRect& rcRow, int nTop, int nBottom)
{
    return {QPoint(rcRow.left() + 3, nTop), QPoint(rcRow.right() - 1, nBottom)};
}

// Drops every connection from the widget's signals, whoever made it, but those of QObject's own signals, to which
// Qt's bookkeeping listens.
void DisconnectSignals(QWidget& widget)
{
    // The widget's actual class is asked, so signals added by derived widgets are included.
    // Starting at QObject's method count skips those that QObject declares.
    const QMetaObject& meta = *widget.metaObject();
    for (int i = QObject::staticMetaObject.methodCount(); i < meta.methodCount(); ++i)
    {
        if (const QMetaMethod signal = meta.method(i); signal.methodType() == QMetaMethod::Signal)
            QObject::disconnect(&widget, signal, nullptr, QMetaMethod());
    }
}

// So that the next row to take the widget finds nothing of the last.
void ResetPooledWidget(QWidget& widget)
{
    // Must come first: clearing text or a check mark below emits signals, which would otherwise
    // reach the row that had the widget before and look like edits.
    DisconnectSignals(widget);
    widget.hide();
    widget.setEnabled(true);
    widget.setToolTip({});
    widget.unsetCursor();
    // Named widgets keep their style sheet. A row that tints one has to replace the old tint
    // itself, as CQciSpline does through Restyle.
    if (widget.objectName().isEmpty())
        widget.setStyleSheet({});

    // A check box shows a property's value, which its row sets.
    auto* pwButton = qobject_cast<QAbstractButton*>(&widget);
    if (pwButton && (qobject_cast<QPushButton*>(pwButton) || qobject_cast<QToolButton*>(pwButton)))
    {
        pwButton->setText({});
        pwButton->setIcon({});
        pwButton->setChecked(false);
        if (auto* pwPush = qobject_cast<QPushButton*>(pwButton))
            pwPush->setFlat(false);
    }
    if (auto* pwSpinBox = qobject_cast<QAbstractSpinBox*>(&widget))
        pwSpinBox->clear();
    if (auto* pwText = qobject_cast<QLineEdit*>(&widget))
        pwText->clear();
}
} // namespace

CScrollableToolbox::CScrollableToolbox(QWidget* pParent)
    : QAbstractScrollArea(pParent), m_pwTopShadow(new QGroupShadow(this, /*bBottom=*/false)),
      m_pwBottomShadow(new QGroupShadow(this, /*bBottom=*/true))
{
    setFrameStyle(QFrame::NoFrame);
    setViewportMargins(0, 0, -1, 0);
    setMinimumSize(200, c_nLeastFreeHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    viewport()->setBackgroundRole(QPalette::Window);
    verticalScrollBar()->setSingleStep(c_nRow);

    // Single shot, because ScrollTimer starts it again for each further step.
    m_scrollTimer.setSingleShot(true);
    connect(&m_scrollTimer, &QTimer::timeout, this, &CScrollableToolbox::ScrollTimer);
}

CScrollableToolbox::~CScrollableToolbox() = default;

void CScrollableToolbox::Clear()
{
    m_vGroups.clear();
    m_bShowVariance = false;
    // Items let go of their widgets before those are reset for other rows.
    for (CScrollableToolboxItem* pItem : m_itemPools.Reset())
        pItem->Release();

    // Qt passes the focus of a hidden widget on to the next one in the tab order. Moving it to the
    // sheet first keeps it from wandering through widgets that are about to be hidden too.
    if (viewport()->isAncestorOf(window()->focusWidget()))
        setFocus(Qt::OtherFocusReason);
    for (QWidget* pWidget : m_widgetPools.Reset())
        ResetPooledWidget(*pWidget);
    m_pwTopShadow->hide();
    m_pwBottomShadow->hide();
    viewport()->update();
}

void CScrollableToolbox::SetGroupStacking(bool bStack)
{
    m_bGroupStacking = bStack;
    LayoutItems(/*bRefresh=*/false);
}

void CScrollableToolbox::SetGroupClickReveals(bool bReveal)
{
    m_bRevealGroups = bReveal;
    LayoutItems(/*bRefresh=*/false);
    // The scroll range follows a different rule in each mode, so the view goes back to the top.
    ScrollToItem(nullptr);
}

void CScrollableToolbox::SetEmbedded(bool bEmbedded)
{
    m_bEmbeddedSheet = bEmbedded;
    m_bShowVariance = false;
    Relayout();
}

// ---- Layout ----

void CScrollableToolbox::LayoutItems(bool bRefresh)
{
    // Setting the scroll range below can move the bar and so call this again through
    // scrollContentsBy; m_bBusy drops that nested call. Requests made while hidden are dropped as
    // well, and showEvent makes up for them.
    if (!isVisible() || m_bBusy)
        return;
    {
        const CScopedValue busy(m_bBusy, true);
        MeasureLabels();

        QScrollBar& bar = *verticalScrollBar();
        const int nPosition = bar.value();
        // LayOutGroups answers in viewport coordinates, and adding the position turns that into
        // content height: a bottom of 700 at position 200 means 900.
        bar.setRange(0, m_vGroups.empty() ? 0 : GetScrollMaximum(LayOutGroups() + nPosition));
        // The new range may have forced the bar to another value, which leaves the positions just
        // computed out of date.
        if (bar.value() != nPosition)
            LayOutGroups();

        // Pinning moves header rows, so it has to precede CreateWidgets, which places widgets by
        // those rows.
        StackHeaders();
        ForEachItem(m_vGroups, [&](CScrollableToolboxItem& item, int nDepth) { item.CreateWidgets(nDepth, bRefresh); });
        // Runs after the items have had the chance to take new widgets.
        if (std::exchange(m_bTabOrderDirty, false))
            UpdateTabOrder();
    }
    // Outside the busy scope, since a larger minimum may resize the sheet at once, and the layout
    // which that brings must not be dropped. The height leaves one row for each top-level entry
    // plus some free space, so stacked headers can't fill the view.
    setMinimumSize(m_metrics.m_nLabelWidth + m_metrics.m_nMaxIndent + c_nLeastValueWidth,
                   c_nRow * static_cast<int>(m_vGroups.size()) + c_nLeastFreeHeight);
    viewport()->update();
}

void CScrollableToolbox::MeasureLabels()
{
    m_metrics = {.m_nRightColumn = m_bEmbeddedSheet ? c_nEmbeddedRightColumn : c_nRightColumn};
    for (CScrollableToolboxItem* pGroup : m_vGroups)
        pGroup->MeasureLabel(fontMetrics(), 0, m_metrics);
    // Long labels may take a quarter of the view at most: 100 pixels of 400. Beyond that they are
    // cut short.
    m_metrics.m_nLabelWidth = std::min(m_metrics.m_nLabelWidth, viewport()->width() / 4);
}

// Answers the bottom of a row that would follow the last entry.
int CScrollableToolbox::LayOutGroups()
{
    // Starting at minus the scroll position places everything relative to the view, so entries
    // scrolled past get negative tops.
    QRect rcCursor(0, -verticalScrollBar()->value(), viewport()->width(), c_nRow + 1);
    for (CScrollableToolboxItem* pGroup : m_vGroups)
        pGroup->Layout(rcCursor, 0);
    return rcCursor.bottom();
}

int CScrollableToolbox::GetScrollMaximum(int nContentBottom) const
{
    const int nBelowView = nContentBottom - viewport()->height();
    if (m_bRevealGroups)
        return std::max(0, nBelowView);

    // Far enough for the last group to reach the headers that are pinned above it.
    const int nHeaders = m_bGroupStacking ? static_cast<int>(m_vGroups.size()) : 1;
    const QRect& rcLast = m_vGroups.back()->GetGroupRect();
    // With rows of 20 pixels, content down to 1000, five stacked groups and a last group spanning
    // 200, this gives 1000 - 100 + 10 - 200 - 3 = 707. The caller rules out an empty list, which
    // back() needs.
    const int nLastAtTop = nContentBottom - nHeaders * c_nRow + c_nRow / 2 - (rcLast.bottom() - rcLast.top()) - 3;
    return std::max({0, nLastAtTop, nBelowView - c_nRow});
}

void CScrollableToolbox::StackHeaders()
{
    // These two bound the free band between the pinned headers; paintEvent clips to it.
    m_nStackTop = 0;
    m_nStackBottom = viewport()->rect().bottom();
    if (!m_bGroupStacking || m_vGroups.empty())
    {
        m_pwTopShadow->hide();
        m_pwBottomShadow->hide();
        return;
    }

    const CScrollableToolboxItem* pAtTop = nullptr;
    for (CScrollableToolboxItem* pGroup : m_vGroups)
    {
        // Going down the list, a header that has slid above the stack is pinned at its lower edge
        // and pushes that edge down one row, which the next header is then tested against.
        if (!pGroup->IsGroup() || pGroup->GetRowRect().top() >= m_nStackTop)
            continue;
        pGroup->PinRow(m_nStackTop);
        m_nStackTop += c_nRow;
        pAtTop = pGroup;
    }

    const CScrollableToolboxItem* pAtBottom = nullptr;
    const CScrollableToolboxItem* pAbove = nullptr;
    // The mirror image, from the last group upwards. It stops before the first, so there is always
    // a group above for pAbove.
    for (size_t i = m_vGroups.size() - 1; i > 0; --i)
    {
        if (!m_vGroups[i]->IsGroup() || m_vGroups[i]->GetRowRect().bottom() <= m_nStackBottom)
            continue;
        m_nStackBottom -= c_nRow;
        m_vGroups[i]->PinRow(m_nStackBottom);
        pAtBottom = m_vGroups[i];
        pAbove = m_vGroups[i - 1];
    }
    PlaceBottomShadow(pAtBottom, pAbove);

    if (!pAtTop)
        return m_pwTopShadow->hide();
    const QRect& rcRow = pAtTop->GetRowRect();
    const QRect& rcGroup = pAtTop->GetGroupRect();
    // Ends a third of a row before the group does, so a group almost scrolled away casts a shorter
    // shadow.
    const int nShadowBottom = std::min(rcRow.bottom() + c_nShadow, rcGroup.bottom() - c_nRow / 3);
    m_pwTopShadow->Cast(ShadowRect(rcRow, rcRow.bottom() + 1, nShadowBottom), rcRow.top() - rcGroup.top());
}

// With no header pinned at the bottom, the shadow says that the last group goes on below the view.
void CScrollableToolbox::PlaceBottomShadow(const CScrollableToolboxItem* pPinned, const CScrollableToolboxItem* pAbove)
{
    if (pPinned)
    {
        const QRect& rcRow = pPinned->GetRowRect();
        // pAbove is set whenever pPinned is. The shadow begins no higher than the bottom of the
        // header above it.
        const int nTop = std::max(rcRow.top() - c_nShadow, pAbove->GetRowRect().bottom());
        m_pwBottomShadow->Cast(ShadowRect(rcRow, nTop, rcRow.top() - 1), pPinned->GetGroupRect().top() - rcRow.top());
        return;
    }

    const CScrollableToolboxItem& last = *m_vGroups.back();
    const QRect& rcGroup = last.GetGroupRect();
    const int nEdge = viewport()->rect().bottom();
    const QPoint ptTopLeft(rcGroup.left(), std::max(nEdge - c_nShadow, last.GetRowRect().bottom()));
    m_pwBottomShadow->Cast({ptTopLeft, QPoint(rcGroup.right() + 2, nEdge)}, rcGroup.bottom() - nEdge);
}

// The order in which pooled widgets were made says nothing about where they stand.
void CScrollableToolbox::UpdateTabOrder()
{
    QWidget* pPrevious = this;
    ForEachItem(m_vGroups, [&](const CScrollableToolboxItem& item, int) {
        for (QWidget* pWidget : item.GetWidgets())
        {
            // Links each widget to the one before it, beginning with the sheet itself. Widgets
            // that take focus by click alone, such as the variance button, stay out of the chain.
            if (pWidget->focusPolicy() & Qt::TabFocus)
                setTabOrder(std::exchange(pPrevious, pWidget), pWidget);
        }
    });
}

void CScrollableToolbox::paintEvent(QPaintEvent*)
{
    const QRect rcBand(QPoint(0, m_nStackTop), QPoint(viewport()->width(), m_nStackBottom));
    QPainter painter(viewport());
    painter.setClipRect(rcBand);
    ForEachItem(m_vGroups, [&](const CScrollableToolboxItem& item, int nDepth) {
        // Tests the group's rectangle, not the row's, so a frame is still painted when its header
        // is out of view.
        if (item.GetGroupRect().intersects(rcBand))
            item.Paint(painter, nDepth);
    });
}

void CScrollableToolbox::showEvent(QShowEvent* pEvent)
{
    QAbstractScrollArea::showEvent(pEvent);
    Relayout();
}

void CScrollableToolbox::resizeEvent(QResizeEvent* pEvent)
{
    QAbstractScrollArea::resizeEvent(pEvent);
    verticalScrollBar()->setPageStep(viewport()->height());
    LayoutItems(/*bRefresh=*/false);
}

// ---- Scrolling ----

void CScrollableToolbox::scrollContentsBy(int, int)
{
    // Nothing is shifted on the screen; the whole sheet is laid out again from the new position.
    LayoutItems(/*bRefresh=*/false);
}

void CScrollableToolbox::ScrollToItem(const CScrollableToolboxItem* pItem)
{
    m_nScrollTarget = pItem ? GetScrollTarget(*pItem) : 0;
    // The first step waits for the event loop, but the target is worked out now, from the present
    // layout. No item means the top.
    m_scrollTimer.start(0);
}

int CScrollableToolbox::GetScrollTarget(const CScrollableToolboxItem& item) const
{
    const int nPosition = verticalScrollBar()->value();
    // Counts top-level groups only, as each of them can occupy a pinned row above or below the
    // item.
    const int nBefore = static_cast<int>(std::ranges::find(m_vGroups, &item) - m_vGroups.begin());
    const int nAfter = static_cast<int>(m_vGroups.size()) - nBefore - 1;
    const QRect& rcGroup = item.GetGroupRect();
    // At position 100, a group whose top is at 300 with two headers of 20 pixels stacked above it
    // gives 100 + 300 - 40 = 360, just below those headers.
    const int nAtTop = nPosition + rcGroup.top() - (m_bGroupStacking ? nBefore * c_nRow : 0);

    // A group that is mostly out of sight comes up only until all of it is seen.
    const int nHidden = rcGroup.bottom() - (m_bGroupStacking ? height() + 7 - nAfter * c_nRow : height());
    if (!m_bRevealGroups || nHidden <= rcGroup.height() / 2)
        return nAtTop;
    // Unstacked, in a view 400 high at position 0, a group from 350 to 649 has 249 pixels hidden,
    // more than half. With rows of 20 it moves to 269 and not to 350. The smaller value wins, so a
    // tall group never scrolls past its own top.
    return std::min(nAtTop, nPosition + nHidden + (m_bGroupStacking ? 0 : c_nRow));
}

void CScrollableToolbox::ScrollTimer()
{
    // The range may have shrunk since the last step.
    QScrollBar& bar = *verticalScrollBar();
    const int nTarget = std::clamp(m_nScrollTarget, 0, bar.maximum());
    const int nDistance = std::abs(nTarget - bar.value());
    // Smooth scrolling covers 7/12 of what is left, so it slows towards the end: 120 pixels go in
    // steps of 70, 29, 12, 5 and a last 4. The least step makes sure it arrives, as the fraction
    // alone would round down to 0.
    const int nStep = std::max(Shell().UsesSmoothScrolling() ? nDistance * 7 / 12 : nDistance, c_nLeastScrollStep);

    bar.setValue(std::clamp(nTarget, bar.value() - nStep, bar.value() + nStep));
    if (nStep < nDistance)
        m_scrollTimer.start(c_nScrollStepMilliseconds);
}

// ---- The mouse ----

// A group anywhere on its ground, but a row only at its label.
CScrollableToolboxItem* CScrollableToolbox::ItemAt(const QPoint& pt) const
{
    const auto Accepts = [&](const CScrollableToolboxItem* pItem) {
        return pItem && (pItem->IsGroup() || pt.x() < m_metrics.m_nLabelWidth);
    };
    // Header rows are tried before anything else, because a pinned one lies over the contents of
    // other groups, and HitTest on those could find an entry hidden beneath it.
    for (CScrollableToolboxItem* pGroup : m_vGroups)
    {
        if (pGroup->GetRowRect().contains(pt) && Accepts(pGroup))
            return pGroup;
    }
    for (CScrollableToolboxItem* pGroup : m_vGroups)
    {
        if (CScrollableToolboxItem* pHit = pGroup->HitTest(pt); Accepts(pHit))
            return pHit;
    }
    return nullptr;
}

bool CScrollableToolbox::viewportEvent(QEvent* pEvent)
{
    if (pEvent->type() != QEvent::ToolTip)
        return QAbstractScrollArea::viewportEvent(pEvent);

    // Labels may be cut short.
    const auto& help = *static_cast<QHelpEvent*>(pEvent);
    // Even a group, which ItemAt accepts anywhere on its ground, shows its tooltip only over the
    // label column.
    const CScrollableToolboxItem* pItem = help.x() < m_metrics.m_nLabelWidth ? ItemAt(help.pos()) : nullptr;
    if (pItem)
        QToolTip::showText(help.globalPos(), pItem->GetLabel(), viewport());
    else
        QToolTip::hideText();
    return true;
}

void CScrollableToolbox::mousePressEvent(QMouseEvent* pEvent)
{
    if (const CScrollableToolboxItem* pItem = ItemAt(pEvent->pos()); pItem && pEvent->button() == Qt::RightButton)
        ShowItemContextMenu(*pItem, pEvent->globalPosition().toPoint());
}

void CScrollableToolbox::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    if (CScrollableToolboxItem* pItem = ItemAt(pEvent->pos()); pItem && pEvent->button() == Qt::LeftButton)
        pItem->StepValue();
}

// The sheet may be filled anew while the menu is open, so its entries keep nothing of the item.
void CScrollableToolbox::ShowItemContextMenu(const CScrollableToolboxItem& item, const QPoint& ptGlobal)
{
    // The values are read when the menu opens, but the clipboard is replaced only if Copy is
    // chosen.
    SPropertyClipboard copied{item.GetLabel().toStdString(), {}};
    item.CopyValues(copied.m_vSnapshots);
    // Holds the property by a handle, which yields null once the property is gone, and asks for
    // the active model at each call, since either may change while the menu is open.
    const auto Paste = [strLabel = copied.m_strLabel, property = CPropertyHandle(item.GetProperty())](bool bTestOnly) {
        CTreeModel* pModel = Shell().GetActiveModel();
        return pModel && pModel->PasteProperties(strLabel, property.Get(), bTestOnly);
    };

    auto* pMenu = new QMenu(this);
    pMenu->setAttribute(Qt::WA_DeleteOnClose);
    pMenu->addAction(tr("Copy '%1'").arg(item.GetLabel()), this, [copied] { GetPropertyClipboard() = copied; });
    // The same call decides whether the entry is enabled, as a test, and does the pasting when it
    // is chosen.
    pMenu->addAction(tr("Paste"), this, [Paste] { Paste(/*bTestOnly=*/false); })->setEnabled(Paste(/*bTestOnly=*/true));
    // Returns at once, with the menu still open, so the actions can't refer to the item or to
    // local variables.
    pMenu->popup(ptGlobal);
}
