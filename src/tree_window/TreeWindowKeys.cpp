/*
 * Turns key presses into commands for the tree window. KeyPressEvent picks one of three handlers
 * by the modifier held, and each handler looks the key up in small constant tables before it falls
 * back to a switch for the keys that need more than one call or a condition. The tables are
 * searched in order and the first hit ends the handling, so a key placed in a table hides a case
 * for it further down. Keys without a meaning are ignored, though a redraw is still requested.
 */
#include "display/3dDisplaySystem.h"
#include "model/wind/Fan.h"
#include "tree_window/TreeWindow.h"

#include <QKeyEvent>

namespace
{
// The rows of a table of keys.
template <typename TValue>
struct SKey
{
    int m_nKey;
    TValue m_value;
};

// Returns a pointer into the table, or null when no row has the key. A pointer is used because a
// value alone could not tell "not found" from an enumerator or flag that happens to be zero. The
// tables have static storage, so the pointer stays valid.
template <typename TValue, size_t N>
const TValue* FindKey(const SKey<TValue> (&aKeys)[N], int nKey)
{
    const auto* pRow = std::ranges::find(aKeys, nKey, &SKey<TValue>::m_nKey);
    return pRow != std::end(aKeys) ? &pRow->m_value : nullptr;
}

// Used with Control. The 5 is left out because it toggles the mode instead of setting one;
// PressControlKey handles it.
constexpr SKey<ERenderMode> c_aRenderModeKeys[] = {{Qt::Key_1, ERenderMode::Realistic},
                                                   {Qt::Key_2, ERenderMode::RealisticNoShadows},
                                                   {Qt::Key_3, ERenderMode::Unlit},
                                                   {Qt::Key_4, ERenderMode::Untextured},
                                                   {Qt::Key_6, ERenderMode::AmbientOcclusion},
                                                   {Qt::Key_7, ERenderMode::NormalMap},
                                                   {Qt::Key_8, ERenderMode::GeometryNormalMap},
                                                   {Qt::Key_9, ERenderMode::Overdraw},
                                                   {Qt::Key_0, ERenderMode::LightmapDensity}};

// Used without a modifier. One key may carry several flags, as 1 does for leaf cards and leaf
// meshes together.
constexpr SKey<uint32_t> c_aDrawFlagKeys[] = {{Qt::Key_1, DRAW_LEAF_CARDS | DRAW_LEAF_MESHES},
                                              {Qt::Key_2, DRAW_FRONDS},
                                              {Qt::Key_3, DRAW_BRANCHES},
                                              {Qt::Key_4, DRAW_ZONES},
                                              {Qt::Key_5, DRAW_PROXIES}};

constexpr SKey<ESelectionAction> c_aSelectionKeys[] = {{Qt::Key_Down, ESelectionAction::Parent},
                                                       {Qt::Key_Right, ESelectionAction::NextSibling},
                                                       {Qt::Key_Left, ESelectionAction::PreviousSibling},
                                                       {Qt::Key_Up, ESelectionAction::Child}};

// Member function pointers, called on the window by PressPlainKey. The 6 and 7 continue the row of
// digits begun by the draw flags; the 8 is in the switch there because it also updates the
// toolbar.
constexpr SKey<void (CTreeWindow::*)()> c_aSlotKeys[] = {{Qt::Key_6, &CTreeWindow::SlotToggleForces},
                                                         {Qt::Key_7, &CTreeWindow::SlotToggleCollisionObjects},
                                                         {Qt::Key_Z, &CTreeWindow::SlotZoomSmart},
                                                         {Qt::Key_Q, &CTreeWindow::SlotSelect},
                                                         {Qt::Key_E, &CTreeWindow::SlotRotate},
                                                         {Qt::Key_R, &CTreeWindow::SlotScale},
                                                         {Qt::Key_N, &CTreeWindow::SlotNavigationFocus},
                                                         {Qt::Key_F, &CTreeWindow::SlotComputeFocus},
                                                         {Qt::Key_QuoteLeft, &CTreeWindow::SlotToggleHighlighting},
                                                         {Qt::Key_A, &CTreeWindow::SlotZoomAll},
                                                         {Qt::Key_Backspace, &CTreeWindow::SlotDelete},
                                                         {Qt::Key_Delete, &CTreeWindow::SlotDelete},
                                                         {Qt::Key_F11, &CTreeWindow::SlotToggleDisableCompute}};

// Most keyboards give "~" only with Shift.
void CycleHighlightStyle(CTreeModel& model)
{
    model.SetHighlightStyle(int(NextSelectionStyle(model.m_eHighlightStyle)));
}
} // namespace

bool CTreeWindow::IsNavigationKeyHeld() const
{
    return SysApp().IsKeyDown(' ');
}

void CTreeWindow::KeyPressEvent(QKeyEvent* pEvent)
{
    // F is also held down to turn the wind, which must not start the focus mode again and again.
    if (pEvent->isAutoRepeat() && pEvent->key() == Qt::Key_F)
        return;

    // Shift is tested first, so Control and Shift together count as Shift, and the Control
    // shortcuts do not run.
    if (SysApp().IsShiftDown())
        PressShiftKey(pEvent->key());
    else if (SysApp().IsControlDown())
        PressControlKey(pEvent->key());
    else
        PressPlainKey(pEvent->key());
    SysApp().RequestRedraw();
}

void CTreeWindow::PressShiftKey(int nKey)
{
    // Without a saved view the key does nothing, since there is nothing to go back to.
    if (nKey == Qt::Key_Greater && GetActiveProjection().HasSavedView())
        m_pDisplaySystem->CameraViewCommand(ECameraViewCommand::Reset);
    else if (nKey == Qt::Key_W)
        m_cTreeModel.ToggleRenderMode();
    else if (nKey == Qt::Key_AsciiTilde)
        CycleHighlightStyle(m_cTreeModel);
}

void CTreeWindow::PressControlKey(int nKey)
{
    // SetRenderMode returns nothing, so this return is just a call and an early exit.
    if (const ERenderMode* pMode = FindKey(c_aRenderModeKeys, nKey))
        return m_cTreeModel.SetRenderMode(*pMode);

    switch (nKey)
    {
    case Qt::Key_5:
        return m_cTreeModel.ToggleRenderMode();
    case Qt::Key_C:
        return SlotCopy();
    case Qt::Key_X:
        return SlotCut();
    case Qt::Key_V:
        return SlotPaste();
    case Qt::Key_D:
        return SlotDuplicate();
    case Qt::Key_F:
        return SlotEndComputeFocus();
    case Qt::Key_N:
        // The manipulators on show belong to the mode before the change, so they are removed after
        // it.
        m_cTreeModel.CycleManipulatorMode();
        return m_pDisplaySystem->RemoveManipulators();
    }
}

void CTreeWindow::PressPlainKey(int nKey)
{
    CTreeModel& model = m_cTreeModel;
    // The row holds a pointer to a member function: the first star reads it from the table, and
    // the arrow-star binds it to this window.
    if (const auto* pSlot = FindKey(c_aSlotKeys, nKey))
        return (this->**pSlot)();
    if (const uint32_t* pFlags = FindKey(c_aDrawFlagKeys, nKey))
        return ToggleDrawFlags(*pFlags);
    if (const ESelectionAction* pAction = FindKey(c_aSelectionKeys, nKey))
        return model.ApplySelectionAction(*pAction);

    switch (nKey)
    {
    case Qt::Key_8:
        model.GetFan()->ToggleEnabled();
        return SysApp().RequestToolbarUpdate();
    case Qt::Key_S:
        return m_pDisplaySystem->ZoomSelected(/*bAllViewports=*/false);
    case Qt::Key_W:
        // While the select button is down, W does not switch to the translate tool, so a drag in
        // progress keeps its tool.
        if (!SysApp().IsMouseButtonDown(EMouseAction::Select))
            SlotTranslate();
        return;
    case Qt::Key_H:
        return model.ApplyVisibilityAction(EVisibilityAction::ToggleHidden);
    case Qt::Key_I:
        return model.ApplyVisibilityAction(EVisibilityAction::ToggleIsolation);
    // Reached when a layout gives the tilde without Shift; the Shift handler covers the other
    // keyboards.
    case Qt::Key_AsciiTilde:
        return CycleHighlightStyle(model);
    case Qt::Key_Tab:
        model.ToggleNodeEditing();
        return SysApp().RequestToolbarUpdate();
    case Qt::Key_F2:
        return SysApp().RenameSelected();
    }
}
