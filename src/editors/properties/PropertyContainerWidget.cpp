/*
 * Embeds a toolbox sheet and fills it from handles to the given objects. SetPropertyContainers
 * stores the handles and leaves the assembly to RebuildPropertySheet, which can run again at any
 * time since it works from the stored handles. RefreshSheet only lays out the rows that exist.
 */
#include "editors/properties/PropertyContainerWidget.h"

#include "editors/properties/ScrollableToolbox.h"

#include <QVBoxLayout>

CPropertyContainerWidget::CPropertyContainerWidget(QWidget* pParent)
    : QWidget(pParent), m_pwSheet(new CScrollableToolbox(this))
{
    setFocusPolicy(Qt::StrongFocus);
    setMaximumWidth(1000);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pwSheet->SetGroupStacking(false);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins({});
    pLayout->addWidget(m_pwSheet);
}

void CPropertyContainerWidget::SetPropertyContainers(const std::vector<RylPropertyContainer*>& vObjects, bool bForce)
{
    ObjectHandles vHandles(vObjects.begin(), vObjects.end());
    // No objects always empties the sheet, even of objects that have gone in the meantime.
    if (!vHandles.empty() && vHandles == m_vSelectedPlugins && !bForce)
        return;
    // Stored before the rebuild, which reads the handles from this member.
    m_vSelectedPlugins = std::move(vHandles);
    RebuildPropertySheet();
}

void CPropertyContainerWidget::RebuildPropertySheet()
{
    AssembleSheet(*m_pwSheet, m_vSelectedPlugins, {.m_bUseLabels = false, .m_bEditsFileNames = false});
}

void CPropertyContainerWidget::RefreshSheet()
{
    m_pwSheet->Relayout();
}
