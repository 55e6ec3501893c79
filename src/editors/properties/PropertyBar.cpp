/*
 * A dock that shows the properties of the selected objects, narrowed by a row of filter tabs, or a
 * simple page when nothing is selected. SetSelectedPlugins stores the selection as handles, lets
 * UpdateTabs pick the tabs and the filter, and then rebuilds the sheet. A click on a tab only
 * changes the filter and rebuilds. The chosen tab is remembered by class name, so that it returns
 * with the next selection of that class.
 */
#include "editors/properties/PropertyBar.h"

#include "editors/properties/ScrollableToolbox.h"
#include "editors/properties/SimplePage.h"
#include "model/nodes/shared/ControlPoint.h"
#include "widgets/FlowLayout.h"
#include "widgets/Shell.h"
#include "widgets/Theme.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
constexpr int c_nTabHeight = 16;
const QSize c_initialSize(400, 500);

// What a main window gives a dock at first is the size that its contents ask for.
class CBarContents : public QWidget
{
public:
    QSize sizeHint() const override { return c_initialSize; }
};

// Gives an empty name for an empty selection and for objects of different classes. UpdateTabs and
// FilterTabChanged rely on that to tell when there is no class to remember a tab for.
std::string GetSharedClassName(const std::vector<RylPropertyContainer*>& vObjects)
{
    const std::string strName = vObjects.empty() ? std::string() : vObjects.front()->GetClassName();
    const auto HasName = [&](const RylPropertyContainer* pObject) { return pObject->GetClassName() == strName; };
    return std::ranges::all_of(vObjects, HasName) ? strName : std::string();
}

// Those of the first object, after one that shows everything.
std::vector<SPropertyTab> GetTabs(const std::vector<RylPropertyContainer*>& vObjects)
{
    std::vector<SPropertyTab> vTabs;
    // An empty selection, or a first object that is not a CQuercoriaBaseObject, gives no tabs.
    if (const auto* pFirst = vObjects.empty() ? nullptr : dynamic_cast<const CQuercoriaBaseObject*>(vObjects.front()))
        pFirst->GetPropertyTabs(vTabs, nullptr);
    // The tab for everything is added only beside others, so an object without tabs of its own
    // gets no tab row.
    if (!vTabs.empty())
        vTabs.insert(vTabs.begin(), {" All ", ""});
    return vTabs;
}
} // namespace

CPropertyBar::CPropertyBar(QWidget* pParent)
    : QDockWidget(pParent), m_pwTabBar(new QWidget), m_pTabGroup(new QButtonGroup(this)),
      m_pwSheet(new CScrollableToolbox), m_pwSimplePage(new CSimplePage)
{
    setObjectName("PropertyBar");
    setFocusPolicy(Qt::StrongFocus);
    setMaximumWidth(1000);
    resize(c_initialSize);

    new CFlowLayout(m_pwTabBar, 2, 2, 2);
    connect(m_pTabGroup, &QButtonGroup::idClicked, this, &CPropertyBar::FilterTabChanged);
    m_pwSheet->setObjectName("Toolbox");
    // The height that the sheet asks for is ignored, so a long sheet does not stretch the dock; it
    // takes the space that is left.
    m_pwSheet->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);

    setWidget(new CBarContents);
    auto* pLayout = new QVBoxLayout(widget());
    pLayout->setContentsMargins(3, 0, 3, 0);
    pLayout->setSpacing(0);
    pLayout->addWidget(m_pwTabBar);
    pLayout->addWidget(m_pwSheet, 1);
    pLayout->addWidget(m_pwSimplePage, 1);

    // The shell may still be under construction, so it is not asked for a model.
    UpdateTitle({});
    m_pwTabBar->hide();
    m_pwSheet->hide();
    m_pwSimplePage->ShowModelButtons(false);
}

void CPropertyBar::SetSelectedPlugins(const std::vector<RylPropertyContainer*>& vObjects, bool bForce)
{
    ObjectHandles vHandles(vObjects.begin(), vObjects.end());
    if (bForce || vHandles != m_vSelectedPlugins)
        UpdateTitle(vObjects);
    m_vSelectedPlugins = std::move(vHandles);
    // Must come before the rebuild, because it sets the filter that the sheet is assembled with.
    UpdateTabs(vObjects);
    RebuildPropertySheet();
}

// Assembles the sheet again for the stored selection and the current filter. Then either the
// sheet, with its tabs if there are some, or the simple page is shown, never both.
void CPropertyBar::RebuildPropertySheet()
{
    AssembleSheet(*m_pwSheet, m_vSelectedPlugins, {.m_strFilter = m_strFilter});

    // An edit may have renamed an object, as a force takes the name of its new type.
    const std::vector<RylPropertyContainer*> vLive = GetLive(m_vSelectedPlugins);
    // Judged by the live objects rather than the stored handles, so a selection whose objects are
    // all gone counts as empty.
    const bool bEmpty = vLive.empty();
    UpdateTitle(vLive);
    if (bEmpty)
        m_pwSimplePage->ShowModelButtons(Shell().GetActiveModel() != nullptr);
    m_pwTabBar->setVisible(!bEmpty && !m_vTabs.empty());
    m_pwSimplePage->setVisible(bEmpty);
    m_pwSheet->setVisible(!bEmpty);
}

// Only lays out the existing rows again; the selection and the filter are not read.
void CPropertyBar::RefreshSheet()
{
    m_pwSheet->Relayout();
}

void CPropertyBar::SetFilterAndRebuild(const QString& strFilter)
{
    m_strFilter = strFilter;
    m_pwSheet->ScrollToItem(nullptr);
    RebuildPropertySheet();
}

bool CPropertyBar::SelectionHasControlPoint() const
{
    // A handle that gives null fails the cast as well, so it does not count as a control point.
    return std::ranges::any_of(
        m_vSelectedPlugins, [](const auto& object) { return dynamic_cast<CControlPoint*>(object.Get()) != nullptr; });
}

void CPropertyBar::SetGroupStacking(bool bStack)
{
    m_pwSheet->SetGroupStacking(bStack);
}

void CPropertyBar::SetGroupClickReveals(bool bReveal)
{
    m_pwSheet->SetGroupClickReveals(bReveal);
}

void CPropertyBar::UpdateTitle(const std::vector<RylPropertyContainer*>& vObjects)
{
    const QString strTitle = tr("Properties");
    // Several objects show their number, as in Properties - (3 selected). A single one shows its
    // name if it has one.
    if (vObjects.size() > 1)
        setWindowTitle(tr("%1 - (%2 selected)").arg(strTitle).arg(vObjects.size()));
    else if (!vObjects.empty() && vObjects.front()->HasName())
        setWindowTitle(strTitle + " - " + QString::fromStdString(vObjects.front()->GetName()));
    else
        setWindowTitle(strTitle);
}

// ---- Filter tabs ----

// Returns to the tab that was last chosen for objects of this class.
void CPropertyBar::UpdateTabs(const std::vector<RylPropertyContainer*>& vObjects)
{
    m_strSelectedClass = GetSharedClassName(vObjects);
    // The filter of the previous selection must not carry over, also when the new one has no tabs
    // and the function returns early.
    m_strFilter.clear();
    // The buttons are made again only when the tabs differ, so moving between objects with the
    // same tabs keeps them.
    if (std::vector<SPropertyTab> vTabs = GetTabs(vObjects); vTabs != m_vTabs)
    {
        m_vTabs = std::move(vTabs);
        CreateTabButtons();
    }
    if (m_vTabs.empty())
        return;

    // Searches from the last tab down and stops at 0, the tab for everything, when no label
    // matches. A class seen for the first time has an empty label in the map, and so does a mixed
    // selection, for which FilterTabChanged stores nothing.
    int nTab = static_cast<int>(m_vTabs.size()) - 1;
    while (nTab > 0 && m_vTabs[nTab].m_strLabel != m_mapTabByClass[m_strSelectedClass])
        --nTab;
    m_strFilter = QString::fromStdString(m_vTabs[nTab].m_strFilter);
    // Checking a button from code does not emit idClicked, so this causes no rebuild of its own;
    // SetSelectedPlugins does that next.
    m_pTabGroup->button(nTab)->setChecked(true);
}

void CPropertyBar::CreateTabButtons()
{
    // Deleting a button also takes it out of the group and the layout. The list is a copy, so it
    // does not change underway.
    qDeleteAll(m_pTabGroup->buttons());
    for (int nTab = 0; nTab < std::ssize(m_vTabs); ++nTab)
    {
        const SPropertyTab& tab = m_vTabs[nTab];
        auto* pwButton = new QPushButton(QString::fromStdString(tab.m_strLabel));
        if (!tab.m_strIcon.empty())
            pwButton->setIcon(AppIcon("Tree Window ToolBar/" + QString::fromStdString(tab.m_strIcon)));
        pwButton->setObjectName("FilterButton");
        pwButton->setCheckable(true);
        pwButton->setFixedHeight(c_nTabHeight);
        pwButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The id is the index into m_vTabs, which comes back as nTab in FilterTabChanged. Buttons
        // and tabs must therefore always be replaced together.
        m_pTabGroup->addButton(pwButton, nTab);
        m_pwTabBar->layout()->addWidget(pwButton);
    }
}

void CPropertyBar::FilterTabChanged(int nTab)
{
    // The label is kept rather than the index, so the tab is found again even if it stands
    // elsewhere in the row. A choice made for mixed classes is not remembered.
    if (!m_strSelectedClass.empty())
        m_mapTabByClass[m_strSelectedClass] = m_vTabs[nTab].m_strLabel;
    SetFilterAndRebuild(QString::fromStdString(m_vTabs[nTab].m_strFilter));
}
