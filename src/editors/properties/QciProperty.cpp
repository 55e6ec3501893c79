/*
 * Keeps one row of the sheet in step with the properties it stands for. Each layout pass enters
 * through CreateWidgets, and a nested row in view that has editors goes on to UpdateEditors. That
 * takes the widgets once, loads values only when a refresh is pending, and places the widgets
 * every time. Release forgets all of this, so the next use starts again from taking and loading.
 * Painting runs apart from it and covers labels and frames only.
 */
#include "editors/properties/QciProperty.h"

#include "editors/properties/QciMultiGroup.h"
#include "framework/properties/PropertySnapshot.h"

#include <QPainter>
#include <QPushButton>

namespace
{
constexpr int c_nLabelGap = 5;
constexpr int c_nListButtonWidth = 15;
constexpr int c_nShadePerDepth = 10;
const QColor c_disabledLabel(120, 120, 120);
} // namespace

void CQciProperty::SetProperties(const std::vector<RylProperty*>& vProperties)
{
    m_vProperties.assign(vProperties.begin(), vProperties.end());
}

RylProperty* CQciProperty::GetProperty() const
{
    const auto it = std::ranges::find_if(m_vProperties, &CPropertyHandle<>::Get);
    return it == m_vProperties.end() ? nullptr : it->Get();
}

// The widget pointers are forgotten here, not deleted. With both flags back at their initial
// values, the next pass in view takes widgets anew and loads them even if no refresh was asked
// for.
void CQciProperty::Release()
{
    m_vProperties.clear();
    m_pwDelete = m_pwName = nullptr;
    m_bEditorsTaken = false;
    m_bRefreshPending = true;
    CScrollableToolboxItem::Release();
}

void CQciProperty::CopyValues(std::vector<SPropertySnapshot>& vSnapshots) const
{
    AppendPropertySnapshot(GetProperty(), vSnapshots);
    CScrollableToolboxItem::CopyValues(vSnapshots);
}

// A group is enabled while any of its rows is.
bool CQciProperty::IsItemEnabled() const
{
    const RylProperty* pFirst = GetProperty();
    return (pFirst && pFirst->IsEnabled()) || std::ranges::any_of(GetChildren(), [](const auto* pChild) {
               const auto* pRow = dynamic_cast<const CQciProperty*>(pChild);
               return pRow && pRow->IsItemEnabled();
           });
}

// True only directly beneath a CQciMultiGroup, which is what lets PressedMultipropDelete cast the
// parent without a test.
bool CQciProperty::IsInstanceGroup() const
{
    return IsGroup() && dynamic_cast<const CQciMultiGroup*>(GetParentItem());
}

// ---- Widgets ----

void CQciProperty::CreateWidgets(int nDepth, bool bRefresh)
{
    if (nDepth == 0)
        return CScrollableToolboxItem::CreateWidgets(nDepth, bRefresh);

    // Added to the flag instead of replacing it: a refresh that comes while the row is out of view
    // must outlast later passes that ask for none.
    m_bRefreshPending |= bRefresh;
    // Rows out of view hide their widgets but keep them, so scrolling back needs no new take or
    // connection.
    if (!GetRowRect().intersects(GetToolbox().viewport()->rect()))
        std::ranges::for_each(GetWidgets(), &QWidget::hide);
    else if (HasEditors())
        UpdateEditors();
    else if (IsInstanceGroup())
        PlaceDeleteButton();
}

void CQciProperty::UpdateEditors()
{
    const bool bLoad = std::exchange(m_bRefreshPending, false);
    // Recalculating may delete properties, so it comes before any of them is held by a pointer.
    for (size_t i = 0; bLoad && i < m_vProperties.size(); ++i)
    {
        // Tested right before use, because recalculating an earlier property may have deleted this
        // one.
        if (m_vProperties[i])
            m_vProperties[i]->EnsureUpToDate();
    }

    const RylProperty* pFirst = GetProperty();
    if (!pFirst)
    {
        std::ranges::for_each(GetWidgets(), &QWidget::hide);
        return;
    }

    // Taking precedes loading, which fills the widgets.
    if (!std::exchange(m_bEditorsTaken, true))
        TakeEditors(*pFirst);
    if (bLoad)
        LoadValues(GetLive(m_vProperties));
    // Placing comes last since it may read what loading has set: CQciSpline enables its spin box
    // by the state of its check box.
    PlaceEditors(*pFirst);

    if (m_pwName)
    {
        const QRect rect = Span(GetRowRect().left() - 2, GetToolbox().GetMetrics().m_nLabelWidth + 2, 0);
        // Ampersands are doubled after eliding, so the extra characters don't count towards the
        // width; a single one would turn into a keyboard mnemonic.
        m_pwName->setText(ElideLabel(m_pwName->fontMetrics(), rect.width() - 4).replace('&', "&&"));
        Place(m_pwName, rect, /*bEnabled=*/true);
    }
}

void CQciProperty::PlaceDeleteButton()
{
    // Made on the first pass in view and connected once; later passes just move it.
    if (!m_pwDelete)
    {
        m_pwDelete = TakeWidget<QPushButton>("PropertyDelete");
        connect(m_pwDelete, &QPushButton::clicked, this, &CQciProperty::PressedMultipropDelete);
    }
    Place(m_pwDelete, Span(GetRowRect().left(), GetRowRect().left() + c_nListButtonWidth - 1, 2), /*bEnabled=*/true);
}

void CQciProperty::PressedMultipropDelete()
{
    auto& list = static_cast<CQciMultiGroup&>(*GetParentItem());
    list.DeleteInstance(*this);
}

// Once m_pwName is set, PaintLabel draws nothing and UpdateEditors places the button and sets its
// text, which depends on the current label width.
QPushButton* CQciProperty::TakeNameButton(const QString& strObjectName)
{
    m_pwName = TakeWidget<QPushButton>(strObjectName);
    m_pwName->setFlat(true);
    m_pwName->setCursor(Qt::PointingHandCursor);
    m_pwName->setFocusPolicy(Qt::NoFocus);
    m_pwName->setToolTip(GetLabel());
    return m_pwName;
}

int CQciProperty::GetValueLeft() const
{
    return GetToolbox().GetMetrics().m_nLabelWidth + c_nLabelGap;
}

int CQciProperty::GetValueRight() const
{
    const SSheetMetrics& metrics = GetToolbox().GetMetrics();
    return GetRowRect().right() - metrics.m_nMaxIndent - metrics.m_nRightColumn;
}

QRect CQciProperty::Span(int nLeft, int nRight, int nInset) const
{
    // Both corners belong to the rectangle: a row from 0 to 20 with an inset of 2 gives 2 to 18,
    // which is 17 pixels high.
    return {QPoint(nLeft, GetRowRect().top() + nInset), QPoint(nRight, GetRowRect().bottom() - nInset)};
}

void CQciProperty::Place(QWidget* pWidget, const QRect& rect, bool bEnabled, bool bShown)
{
    // Callers may pass an editor that their property doesn't have.
    if (!pWidget)
        return;
    pWidget->setGeometry(rect);
    pWidget->setEnabled(bEnabled);
    pWidget->setVisible(bShown);
}

void CQciProperty::Restyle(QWidget* pWidget, const QString& strStyleSheet)
{
    if (pWidget->styleSheet() != strStyleSheet)
        pWidget->setStyleSheet(strStyleSheet);
}

// ---- Painting ----

void CQciProperty::Paint(QPainter& painter, int nDepth) const
{
    if (!IsGroup())
        PaintLabel(painter);
    else if (nDepth > 0)
        PaintFrame(painter, nDepth);
}

QColor CQciProperty::GetLabelColor() const
{
    return IsItemEnabled() ? GetToolbox().palette().color(QPalette::WindowText) : c_disabledLabel;
}

void CQciProperty::PaintLabel(QPainter& painter) const
{
    if (m_pwName)
        return;
    const QRect rect = Span(GetRowRect().left(), GetToolbox().GetMetrics().m_nLabelWidth, 0);
    painter.setPen(GetLabelColor());
    painter.drawText(rect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(GetLabel(), Qt::ElideRight, rect.width()));
}

// An etched box, darker the deeper it lies, with the name let into its top edge.
void CQciProperty::PaintFrame(QPainter& painter, int nDepth) const
{
    // Half a row down puts the top edge of the box through the middle of the name.
    const int nHalfRow = GetRowRect().height() / 2;
    const QRect rcBox = GetGroupRect().adjusted(s_nIndent / 2, nHalfRow, -nDepth * s_nIndent + s_nIndent / 2,
                                                IsGroup() ? -nHalfRow : -1);
    const QColor window = GetToolbox().palette().color(QPalette::Window);
    // A window value of 240 becomes 220 at depth 2; the floor of 0 keeps deep nesting within the
    // valid range.
    const QColor ground =
        QColor::fromHsv(window.hue(), window.saturation(), std::max(window.value() - c_nShadePerDepth * nDepth, 0));
    painter.fillRect(rcBox, ground);

    painter.save();
    if (!IsInstanceGroup())
    {
        QRect rcName;
        painter.setPen(GetLabelColor());
        painter.drawText(GetRowRect().adjusted(s_nIndent, 0, 0, 0), Qt::AlignVCenter | Qt::TextSingleLine, GetLabel(),
                         &rcName);
        // Cuts the name out of the clip, so the edges drawn next break around the text. The
        // restore below gives the next item the whole clip back.
        painter.setClipRegion(painter.clipRegion() - rcName.adjusted(-2, 0, 2, 0));
    }
    painter.setPen(window.lighter(125));
    painter.drawRect(rcBox.adjusted(1, 1, -1, -1));
    // Drawn after the light edge and one pixel up and left of it, so dark wins where the two
    // cross.
    painter.setPen(ground.darker(125));
    painter.drawRect(rcBox.adjusted(0, 0, -2, -2));
    painter.restore();
}
