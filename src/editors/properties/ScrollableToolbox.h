// A property sheet: a scrolling list of groups of rows. It lays out and paints its entries itself, and only the rows
// in view have widgets showing. Entries and widgets are pooled, so a new selection rarely creates any.
#pragma once

#include "editors/properties/Pools.h"

#include <QAbstractScrollArea>
#include <QTimer>

#include <memory>

class CScrollableToolboxItem;
class QGroupShadow;

// The columns of a sheet, in pixels.
struct SSheetMetrics
{
    int m_nLabelWidth = 0;  // the right edge of the labels
    int m_nMaxIndent = 0;   // of the deepest entry
    int m_nRightColumn = 0; // kept free for the curve buttons
};

class CScrollableToolbox : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit CScrollableToolbox(QWidget* pParent = nullptr);
    ~CScrollableToolbox() override;

    // ---- Filling: Clear, take and add the entries, Relayout ----

    // Keeps the scroll position for the next contents.
    void Clear();
    template <typename TItem>
    TItem* GetPooledItem()
    {
        return m_itemPools.Take<TItem>({}, [this] { return m_vItems.emplace_back(new TItem(*this)).get(); });
    }
    void AddItem(CScrollableToolboxItem* pItem) { m_vGroups.push_back(pItem); }
    const std::vector<CScrollableToolboxItem*>& GetGroups() const { return m_vGroups; }
    // Places everything and reloads the values.
    void Relayout() { LayoutItems(/*bRefresh=*/true); }

    // Reading a property may recalculate its object, which may ask for a new sheet there and then. That has to wait
    // while the sheet is being filled or laid out.
    bool m_bBusy = false;

    // ---- Behaviour ----

    // Pins the headers of the groups that are out of view to the edges.
    void SetGroupStacking(bool bStack);
    // A click on a header scrolls either until the group is seen or, when false, always until it is at the top.
    void SetGroupClickReveals(bool bReveal);
    // An embedded sheet has no column for curve buttons and never shows variances.
    void SetEmbedded(bool bEmbedded);
    // Takes a top-level entry, or null for the top.
    void ScrollToItem(const CScrollableToolboxItem* pItem);

    // ---- For the entries ----

    const SSheetMetrics& GetMetrics() const { return m_metrics; }
    // Whether curve rows show their Variance in place of their Value; off after Clear.
    bool ShowsVariance() const { return m_bShowVariance; }
    void ToggleVariance() { m_bShowVariance = !m_bShowVariance && !m_bEmbeddedSheet; }

    // Hidden, and as new or as Clear leaves it: enabled, with no tool tip, cursor or connection, and a button empty,
    // flat off and unchecked, a text or number field cleared. One that has no object name has no style sheet of its
    // own either; a new one has the blank sheet " ".
    template <typename TWidget>
    TWidget* GetPooledWidget(const QString& strObjectName)
    {
        m_bTabOrderDirty = true;
        return m_widgetPools.Take<TWidget>(strObjectName, [&] {
            auto* pWidget = new TWidget(viewport());
            pWidget->setObjectName(strObjectName);
            pWidget->setStyleSheet(" ");
            pWidget->hide();
            return pWidget;
        });
    }

protected:
    bool viewportEvent(QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void scrollContentsBy(int nDeltaX, int nDeltaY) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;

private:
    void LayoutItems(bool bRefresh);
    void MeasureLabels();
    int LayOutGroups();
    int GetScrollMaximum(int nContentBottom) const;
    void StackHeaders();
    void PlaceBottomShadow(const CScrollableToolboxItem* pPinned, const CScrollableToolboxItem* pAbove);
    void UpdateTabOrder();

    int GetScrollTarget(const CScrollableToolboxItem& item) const;
    void ScrollTimer();

    CScrollableToolboxItem* ItemAt(const QPoint& pt) const;
    void ShowItemContextMenu(const CScrollableToolboxItem& item, const QPoint& ptGlobal);

    std::vector<std::unique_ptr<CScrollableToolboxItem>> m_vItems;
    CPools<CScrollableToolboxItem> m_itemPools;
    CPools<QWidget> m_widgetPools;
    std::vector<CScrollableToolboxItem*> m_vGroups;

    SSheetMetrics m_metrics;
    int m_nStackTop = 0; // the band that the pinned headers leave free
    int m_nStackBottom = 0;
    QGroupShadow* m_pwTopShadow;
    QGroupShadow* m_pwBottomShadow;

    QTimer m_scrollTimer;
    int m_nScrollTarget = 0;

    bool m_bGroupStacking = true;
    bool m_bRevealGroups = true;
    bool m_bEmbeddedSheet = false;
    bool m_bShowVariance = false;
    bool m_bTabOrderDirty = false;
};
