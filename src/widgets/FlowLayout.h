// Places items from left to right and wraps at the right edge, like the words of a paragraph.
#pragma once

#include <QLayout>

#include <memory>
#include <vector>

class CFlowLayout : public QLayout
{
public:
    // A margin or spacing of -1 comes from the style.
    explicit CFlowLayout(QWidget* pParent, int nMargin = -1, int nHorizontalSpacing = -1, int nVerticalSpacing = -1);

    void addItem(QLayoutItem* pItem) override { m_vItems.emplace_back(pItem); }
    int count() const override { return int(m_vItems.size()); }
    QLayoutItem* itemAt(int nIndex) const override;
    QLayoutItem* takeAt(int nIndex) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int nWidth) const override;
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;
    // The rows that the items would take at that width, from their widgets' present size hints, which may have
    // changed since the last layout.
    int CountRows(int nWidth) const;

private:
    std::vector<QRect> Arrange(const QRect& rect, bool bFreshHints = false) const;
    int GetSpacing(Qt::Orientation eOrientation) const;

    std::vector<std::unique_ptr<QLayoutItem>> m_vItems;
    int m_nHorizontalSpacing;
    int m_nVerticalSpacing;
};
