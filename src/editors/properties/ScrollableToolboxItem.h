// One entry of a property sheet: a row, or a group when it has children. It knows its place in the tree of entries and
// its rectangles, and shows the header of a top-level group. Entries come from their sheet's pool and are used again.
#pragma once

#include "editors/properties/ScrollableToolbox.h"

#include <QObject>
#include <QRect>

class QPushButton;
class RylProperty;
struct SPropertySnapshot;

class CScrollableToolboxItem : public QObject
{
public:
    static constexpr int s_nRowHeight = 20;
    static constexpr int s_nShadowHeight = 20;
    static constexpr int s_nIndent = 10;

    explicit CScrollableToolboxItem(CScrollableToolbox& toolbox) : m_toolbox(toolbox) {}

    const QString& GetLabel() const { return m_strLabel; }
    void SetLabel(const QString& strLabel) { m_strLabel = strLabel; }
    virtual RylProperty* GetProperty() const { return nullptr; }

    void AddChild(CScrollableToolboxItem* pItem);
    const std::vector<CScrollableToolboxItem*>& GetChildren() const { return m_vChildren; }
    bool IsGroup() const { return !m_vChildren.empty(); }
    // Forgets its children and its widgets, which it stops listening to.
    virtual void Release();

    // ---- Layout, in the coordinates of the sheet's viewport ----

    // The entry's own line, and its whole extent with its children.
    const QRect& GetRowRect() const { return m_rcRow; }
    const QRect& GetGroupRect() const { return m_rcGroup; }
    void MeasureLabel(const QFontMetrics& fontMetrics, int nDepth, SSheetMetrics& metrics);
    // Takes the cursor's place and moves the cursor below the entry.
    void Layout(QRect& rcCursor, int nDepth);
    // Moves a group's header away from its rows.
    void PinRow(int nTop) { m_rcRow.moveTop(nTop); }
    // The deepest entry at the point, or null.
    CScrollableToolboxItem* HitTest(const QPoint& pt);

    // Places the widgets, taking them from the pool when they are first needed. A refresh also reloads their values.
    virtual void CreateWidgets(int nDepth, bool bRefresh);
    const std::vector<QWidget*>& GetWidgets() const { return m_vWidgets; }
    virtual void Paint(QPainter& painter, int nDepth) const = 0;

    // ---- Commands ----

    // A double click on the label.
    virtual void StepValue() {}
    virtual void CopyValues(std::vector<SPropertySnapshot>& vSnapshots) const;

protected:
    template <typename TWidget>
    TWidget* TakeWidget(const QString& strObjectName = {})
    {
        TWidget* pWidget = m_toolbox.GetPooledWidget<TWidget>(strObjectName);
        m_vWidgets.push_back(pWidget);
        // Rows slide under the pinned headers.
        pWidget->lower();
        return pWidget;
    }

    CScrollableToolbox& GetToolbox() const { return m_toolbox; }
    CScrollableToolboxItem* GetParentItem() const { return m_pParent; }
    // Cut to the width, with "..." for what is left out.
    QString ElideLabel(const QFontMetrics& fontMetrics, int nWidth) const;

private:
    void ShowHelp() const;

    CScrollableToolbox& m_toolbox;
    CScrollableToolboxItem* m_pParent = nullptr;
    std::vector<CScrollableToolboxItem*> m_vChildren;
    QString m_strLabel;
    int m_nLabelWidth = 0; // with its indentation; 0 until measured
    QRect m_rcRow;
    QRect m_rcGroup;

    std::vector<QWidget*> m_vWidgets;
    QPushButton* m_pwGroup = nullptr;
    QPushButton* m_pwHelp = nullptr;
};
