/*
 * Answers the window's actions for tools, layout, drawing and visibility. Where a setting has a
 * property, the handler writes the property, and Calculate later carries the change into the
 * display or the model. Visibility, draw flags and zooming act on the model or the display
 * directly. The layout and selection style handlers read their value from the QAction that sent
 * the signal, and do nothing without one.
 */
#include "display/3dDisplaySystem.h"
#include "framework/properties/RylProperty.h"
#include "model/forces/CollisionObject.h"
#include "model/forces/ForceObject.h"
#include "tree_window/TreeWindow.h"

#include <QAction>

namespace
{
// Shows them all when one is hidden, and else hides them all. The document stores what is hidden, though it is not
// undone.
template <typename TObjects>
void ToggleVisibility(CTreeDocument& document, const TObjects& objects)
{
    // This is settled before the loop, since the loop changes the answer. With one of three
    // objects hidden it is true, and all three are shown; the next call hides all three.
    const bool bAnyHidden = std::ranges::any_of(objects, [](const RylNode* pObject) { return pObject->IsHidden(); });
    for (RylNode* pObject : objects)
        pObject->SetHidden(!bAnyHidden);
    // An empty list changes nothing, so the document is not marked.
    if (!objects.empty())
        document.MarkModified();
    SysApp().RequestToolbarUpdate();
    SysApp().RequestRedraw();
}
} // namespace

// ---- The transform tools ----

void CTreeWindow::SlotSelect()
{
    ToggleManipulatorMode(EManipulatorMode::None);
}

void CTreeWindow::SlotTranslate()
{
    ToggleManipulatorMode(EManipulatorMode::Translate);
}

void CTreeWindow::SlotRotate()
{
    ToggleManipulatorMode(EManipulatorMode::Rotate);
}

void CTreeWindow::SlotScale()
{
    ToggleManipulatorMode(EManipulatorMode::Scale);
}

void CTreeWindow::ToggleManipulatorMode(EManipulatorMode eMode)
{
    RylProperty& mode = Property(EWindow::ManipulatorMode);
    // Choosing the active tool again turns it off. SlotSelect passes None, which ends at None in
    // both cases.
    mode.SetInt(int(mode.GetInt() == int(eMode) ? EManipulatorMode::None : eMode));
    // The new mode is applied before the property bar and the toolbar are asked to show it.
    RefreshIfDirty();
    SysApp().UpdatePropertyBar(/*bRebuild=*/false, /*bImmediate=*/false);
    SysApp().RequestToolbarUpdate();
    SysApp().RequestRedraw();
}

// ---- The view ----

void CTreeWindow::SlotLayout()
{
    const auto* pAction = qobject_cast<QAction*>(sender());
    // There is no sender when the slot is called directly and not by a signal.
    if (!pAction)
        return;
    // The value -1 is not a layout but asks for the splits to be reset, and leaves the property
    // untouched.
    if (const int nLayout = pAction->data().toInt(); nLayout == -1)
        m_pDisplaySystem->ResetSplits();
    else
        Property(EWindow::Layout).SetInt(nLayout);
    SysApp().RequestRedraw();
}

void CTreeWindow::SlotSelectionStyleResult()
{
    const auto* pAction = qobject_cast<QAction*>(sender());
    if (!pAction)
        return;
    // The property offers only the styles that are drawn, of which the model takes the nearest.
    m_cTreeModel.SetHighlightStyle(pAction->data().toInt());
    // The style is read back from the model, so the property shows what was accepted and not what
    // was asked for.
    Property(EWindow::SelectionStyle).SetInt(int(m_cTreeModel.m_eHighlightStyle));
    SysApp().RequestRedraw();
}

void CTreeWindow::Toggle(EWindow eProperty)
{
    Property(eProperty).SetBool(!m_cProperties.GetBool(eProperty));
    SysApp().RequestRedraw();
}

void CTreeWindow::ToggleDrawFlags(uint32_t uiFlags)
{
    m_sRemembered.m_uiExtraDrawFlags = 0;
    // The exclusive or flips each given bit by itself: flags 6 with 2 passed in become 4, and 6
    // again on the next call.
    m_cTreeModel.SetDrawFlags(m_cTreeModel.m_uiDrawFlags ^ uiFlags);
    SysApp().RequestToolbarUpdate();
    SysApp().RequestRedraw();
}

void CTreeWindow::SlotToggleHighlighting()
{
    m_cTreeModel.m_bHighlightPending = !m_cTreeModel.m_bHighlightPending;
    m_cTreeModel.MarkBatchesForRebuild();
    m_cTreeModel.UpdateControlPointVisibility();
    SysApp().RequestRedraw();
}

void CTreeWindow::SlotToggleForces()
{
    ToggleVisibility(*this, m_cTreeModel.m_vForceObjects);
}

void CTreeWindow::SlotToggleCollisionObjects()
{
    ToggleVisibility(*this, m_cTreeModel.m_vCollisionObjects);
}

void CTreeWindow::SlotZoomSmart()
{
    std::vector<RylDisplayObject*> vSelected;
    m_cTreeModel.GetSelectedObjects(vSelected);
    const SSelectionCounts& counts = m_cTreeModel.m_sSelectionCounts;
    // Links alone do not count as a selection to zoom to. With three objects selected, all of them
    // links, the whole scene is shown.
    if (counts.GetTotal() > counts.m_nLinks)
        m_pDisplaySystem->ZoomSelected(/*bAllViewports=*/false);
    else
        m_pDisplaySystem->ZoomAll(/*bAllViewports=*/false);
    SysApp().RequestRedraw();
}
