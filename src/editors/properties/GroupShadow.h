// The shadow that a pinned group header casts on the rows that slide under it.
#pragma once

#include <QWidget>

class QGroupShadow : public QWidget
{
public:
    // A bottom shadow is strongest at its lower edge.
    QGroupShadow(QWidget* pParent, bool bBottom);

    // The shadow deepens with the number of pixels that are covered, and is hidden when there are none.
    void Cast(const QRect& rect, int nOverlap);
    // The alpha of its darkest line, from 0 to 255.
    int GetStrength() const { return m_nMaxAlpha; }

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    bool m_bBottom;
    int m_nMaxAlpha = 0;
};
