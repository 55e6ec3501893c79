/*
 * Adds and removes instances of the list properties behind one entry, in all selected objects
 * together. The buttons and DeleteInstance gather the lists that can take the change, apply it
 * through ApplyToSelection, and then request a rebuild of the property bar so that it shows the
 * new set of instances.
 */
#include "editors/properties/QciMultiGroup.h"

#include "framework/app/RylSysApp.h"
#include "framework/properties/RylMultiProperty.h"

#include <QPushButton>

namespace
{
RylMultiProperty* AsResizableList(RylProperty* pProperty)
{
    auto* pList = dynamic_cast<RylMultiProperty*>(pProperty);
    return pList && pList->IsUserResizable() ? pList : nullptr;
}

bool HasRoom(const RylMultiProperty& list)
{
    // A list with a maximum of 4 has room at 3 instances and none at 4; an unlimited one has room
    // at any count.
    return list.GetMaxInstances() == RylMultiProperty::c_nUnlimited || list.GetInstanceCount() < list.GetMaxInstances();
}
} // namespace

void CQciMultiGroup::Paint(QPainter& painter, int nDepth) const
{
    if (nDepth > 0)
        PaintFrame(painter, nDepth);
}

void CQciMultiGroup::TakeEditors(const RylProperty&)
{
    m_pwRemove = TakeWidget<QPushButton>("PropertyRemove");
    connect(m_pwRemove, &QPushButton::clicked, this,
            [this] { RemoveInstance(RylMultiProperty::c_nLastInstance, /*bRebuildAtOnce=*/false); });
    m_pwAdd = TakeWidget<QPushButton>("PropertyAdd");
    connect(m_pwAdd, &QPushButton::clicked, this, &CQciMultiGroup::PressedPlus);
}

void CQciMultiGroup::PlaceEditors(const RylProperty&)
{
    const int nRight = GetRowRect().right();
    Place(m_pwRemove, Span(nRight - 46, nRight - 32, 2), /*bEnabled=*/true);
    Place(m_pwAdd, Span(nRight - 29, nRight - 15, 2), /*bEnabled=*/true);
}

void CQciMultiGroup::PressedPlus()
{
    PropertyHandles vLists;
    for (RylProperty* pProperty : GetLive(GetProperties()))
    {
        // A list that is full, or that the user may not resize, is left out with a warning, while
        // the others still grow.
        if (RylMultiProperty* pList = AsResizableList(pProperty); pList && HasRoom(*pList))
            vLists.emplace_back(pList);
        else
            Printf("<warning> Max number of children groups has been reached\n");
    }
    // The cast holds because only properties that passed AsResizableList were gathered.
    ApplyToSelection(vLists, UndoLabel::c_szMultiProperty,
                     [](RylProperty& list) { static_cast<RylMultiProperty&>(list).AddInstance(); });
    SysApp().UpdatePropertyBar(/*bRebuild=*/true, /*bImmediate=*/false);
}

void CQciMultiGroup::DeleteInstance(const CScrollableToolboxItem& instance)
{
    const auto& vInstances = GetChildren();
    // The child's position serves as the index of the instance, so the third child gives 2. The
    // argument must be a child of this entry, as the search would otherwise end one past the last
    // index.
    RemoveInstance(static_cast<int>(std::ranges::find(vInstances, &instance) - vInstances.begin()),
                   /*bRebuildAtOnce=*/true);
}

void CQciMultiGroup::RemoveInstance(int nInstance, bool bRebuildAtOnce)
{
    PropertyHandles vLists;
    for (RylProperty* pProperty : GetLive(GetProperties()))
    {
        if (RylMultiProperty* pList = AsResizableList(pProperty); pList && pList->GetInstanceCount() > 0)
            vLists.emplace_back(pList);
    }
    ApplyToSelection(vLists, UndoLabel::c_szMultiProperty,
                     [=](RylProperty& list) { static_cast<RylMultiProperty&>(list).RemoveInstance(nInstance); });
    SysApp().UpdatePropertyBar(/*bRebuild=*/true, bRebuildAtOnce);
}
