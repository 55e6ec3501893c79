#include "editors/properties/ScrollableToolboxItem.h"

#include "framework/app/Messages.h"
#include "framework/properties/RylProperty.h"
#include "widgets/Shell.h"

#include <QPushButton>

namespace
{
constexpr int c_nTopLevelIndent = 3;
constexpr int c_nHelpButtonWidth = 15;
} // namespace

void CScrollableToolboxItem::AddChild(CScrollableToolboxItem* pItem)
{
    if (!RYL_CHECK(pItem && pItem != this))
        return;
    pItem->m_pParent = this;
    m_vChildren.push_back(pItem);
}

void CScrollableToolboxItem::Release()
{
    for (QWidget* pWidget : std::exchange(m_vWidgets, {}))
        pWidget->disconnect(this);
    m_pwGroup = m_pwHelp = nullptr;
    m_pParent = nullptr;
    m_vChildren.clear();
    m_nLabelWidth = 0;
}

void CScrollableToolboxItem::MeasureLabel(const QFontMetrics& fontMetrics, int nDepth, SSheetMetrics& metrics)
{
    if (!IsGroup() && m_nLabelWidth == 0)
        m_nLabelWidth = nDepth * s_nIndent + fontMetrics.horizontalAdvance(m_strLabel);
    metrics.m_nLabelWidth = std::max(metrics.m_nLabelWidth, m_nLabelWidth);
    metrics.m_nMaxIndent = std::max(metrics.m_nMaxIndent, nDepth * s_nIndent);
    for (CScrollableToolboxItem* pChild : m_vChildren)
        pChild->MeasureLabel(fontMetrics, nDepth + 1, metrics);
}

void CScrollableToolboxItem::Layout(QRect& rcCursor, int nDepth)
{
    m_rcRow = m_rcGroup = rcCursor;
    if (!IsGroup())
    {
        rcCursor.translate(0, s_nRowHeight);
        return;
    }

    const bool bTopLevel = nDepth == 0;
    rcCursor.setLeft(m_rcRow.left() + (bTopLevel ? c_nTopLevelIndent : s_nIndent));
    rcCursor.translate(0, bTopLevel ? s_nRowHeight * 5 / 4 : s_nRowHeight);
    for (CScrollableToolboxItem* pChild : m_vChildren)
        pChild->Layout(rcCursor, nDepth + 1);
    rcCursor.setLeft(m_rcRow.left());
    rcCursor.translate(0, bTopLevel ? s_nRowHeight : s_nRowHeight / 2);
    m_rcGroup.setBottom(rcCursor.bottom() - 2 * s_nRowHeight / 3);
}

CScrollableToolboxItem* CScrollableToolboxItem::HitTest(const QPoint& pt)
{
    if (!m_rcGroup.contains(pt))
        return nullptr;

    // A group's rectangle reaches into the row after it, which has the better claim.
    for (auto it = m_vChildren.rbegin(); it != m_vChildren.rend(); ++it)
    {
        if (CScrollableToolboxItem* pHit = (*it)->HitTest(pt))
            return pHit;
    }
    return this;
}

void CScrollableToolboxItem::CreateWidgets(int nDepth, bool /*bRefresh*/)
{
    if (nDepth != 0 || !IsGroup())
        return;

    if (!m_pwGroup)
    {
        m_pwGroup = TakeWidget<QPushButton>("PropertyGroupButton");
        m_pwGroup->setText(QString(m_strLabel).replace('&', "&&"));
        m_pwGroup->setToolTip(m_strLabel);
        connect(m_pwGroup, &QPushButton::clicked, this, [this] { m_toolbox.ScrollToItem(this); });

        m_pwHelp = TakeWidget<QPushButton>("PropertyHelpButton");
        m_pwHelp->setText("?");
        m_pwHelp->setToolTip(tr("Show help"));
        connect(m_pwHelp, &QPushButton::clicked, this, &CScrollableToolboxItem::ShowHelp);

        for (QWidget* pWidget : m_vWidgets)
        {
            pWidget->setFocusPolicy(Qt::NoFocus);
            pWidget->raise();
            pWidget->show();
        }
    }

    const int nSplit = m_rcRow.right() - c_nHelpButtonWidth;
    m_pwGroup->setGeometry({QPoint(m_rcRow.left(), m_rcRow.top() - 1), QPoint(nSplit, m_rcRow.bottom() + 1)});
    m_pwHelp->setGeometry({QPoint(nSplit, m_rcRow.top() - 1), QPoint(m_rcRow.right() - 2, m_rcRow.bottom() - 1)});
}

void CScrollableToolboxItem::CopyValues(std::vector<SPropertySnapshot>& vSnapshots) const
{
    for (const CScrollableToolboxItem* pChild : m_vChildren)
        pChild->CopyValues(vSnapshots);
}

QString CScrollableToolboxItem::ElideLabel(const QFontMetrics& fontMetrics, int nWidth) const
{
    if (fontMetrics.horizontalAdvance(m_strLabel) <= nWidth)
        return m_strLabel;

    QString strText = m_strLabel;
    do
        strText.chop(1);
    while (!strText.isEmpty() && fontMetrics.horizontalAdvance(strText + "...") > nWidth);
    return strText + "...";
}

void CScrollableToolboxItem::ShowHelp() const
{
    const CScrollableToolboxItem* pFirstRow = this;
    while (pFirstRow->IsGroup())
        pFirstRow = pFirstRow->m_vChildren.front();
    if (const RylProperty* pProperty = pFirstRow->GetProperty())
        Shell().OpenContextHelp(pProperty->GetContainer(), m_strLabel);
}
