// The mouse goes first to the controls of the heads-up display, and else to the display system.
#include "assets/Assets.h"
#include "display/3dDisplaySystem.h"
#include "framework/properties/RylProperty.h"
#include "model/forces/RylLight.h"
#include "model/graph/Generator.h"
#include "model/nodes/root/StartNode.h"
#include "model/wind/Fan.h"
#include "model/wind/WindState.h"
#include "tree_window/TreeWindow.h"
#include "tree_window/host/DisplaySystemWidget.h"
#include "tree_window/hud/HeadsUpDisplay.h"
#include "widgets/AssetDrag.h"
#include "widgets/Theme.h"

#include <QBitmap>
#include <QDropEvent>
#include <QMenu>

namespace
{
// A drag of 100 pixels changes the strength by 0.25.
constexpr float c_fWindStrengthPerPixel = 0.0025f;

bool IsDown(EMouseAction eAction)
{
    return SysApp().IsMouseButtonDown(eAction);
}

bool IsSelectingOrNavigating()
{
    return IsDown(EMouseAction::Select) || IsDown(EMouseAction::Navigate);
}

QCursor GetTargetCursor()
{
    return QCursor(QBitmap(AppDataFile("cursors/target.bmp")), QBitmap(AppDataFile("cursors/target_mask.bmp")), 9, 12);
}

// A drag turns either about the up axis or, pitching, about the level axis across vecHeading; never about both.
void RotateByDrag(RylTransform& object, const RylVector3& vecHeading, const RylVector2& vecDelta)
{
    RylMatrix4 matTurn;
    // The larger part of the movement decides, and a tie goes to pitch. A move of (10, 4) turns by
    // 10 about the up axis, or by 20 with Shift; a move of (3, -8) pitches by -2.
    if (std::abs(vecDelta.x) > std::abs(vecDelta.y))
        matTurn.RotateAxisAngle(c_vecUnitZ, vecDelta.x * (SysApp().IsShiftDown() ? 2.0f : 1.0f));
    else if (const RylVector3 vecAcross = Cross(vecHeading, c_vecUnitZ); vecAcross.Length() > 0.0f)
        matTurn.RotateAxisAngle(vecAcross.Normalized(), vecDelta.y / 4.0f);
    object.SetMatrix(object.GetMatrix() * matTurn);
}

// Looks for the dragged ID only in the list of its own kind, so an equal ID in another list does
// not count. An unlisted kind gives false.
bool HoldsAsset(CAssets& assets, const SAssetDragData& asset)
{
    const auto Holds = [&](const auto& vRecords) {
        return std::ranges::any_of(vRecords, [&](const auto& record) { return record.ID == asset.m_nAssetId; });
    };
    switch (asset.m_eKind)
    {
    case EAssetKind::ColorSet:
        return Holds(assets.GetColorSets());
    case EAssetKind::Material:
        return Holds(assets.GetMaterials());
    case EAssetKind::Mesh:
        return Holds(assets.GetMeshes());
    case EAssetKind::Displacement:
        return Holds(assets.GetDisplacements());
    case EAssetKind::Mask:
        return Holds(assets.GetMasks());
    }
    return false;
}

RylMouseState GetMouseAt(const QWidget* pwHost, const QDropEvent& event)
{
    RylMouseState mouse;
    // If the host is not a display widget, the mouse state keeps its default position.
    if (const auto* pwView = qobject_cast<const CDisplaySystemWidget*>(pwHost))
    {
        const RylVector2 vecPixel = pwView->ToViewPosition(event.position());
        mouse.SetPosition(vecPixel.x, vecPixel.y);
    }
    return mouse;
}
} // namespace

// ---- Presses ----

void CTreeWindow::OnMousePress(const RylMouseState& mouse)
{
    // The flag covers one press up to its release, so it is cleared before anything below can
    // return.
    m_bLightmapPicked = false;
    // A left click on a viewport's label opens its menu and goes no further: no drag begins and
    // nothing is picked.
    if (mouse.GetButton() == EMouseButton::Left && m_pDisplaySystem->IsMouseOverViewportLabel(&mouse))
    {
        ShowContextMenu();
        return;
    }

    // Forgetting the parent lets ActOnPicks convert a node for the next stroke. While a stroke is
    // being drawn it must stay, or the node would be converted a second time.
    if (!m_pDisplaySystem->GetStroke().IsDrawing())
        m_cTreeModel.m_pHandDrawParent = nullptr;
    m_pHud->EndDrag();

    const RylVector2& vecPixel = mouse.GetPosition();
    const bool bContext = IsDown(EMouseAction::Context);
    // The first control under the mouse takes the press, and the scene gets it only when none
    // does. A press on the axis indicator without the context button is also used up, though it
    // does nothing.
    if (m_pHud->HitTestLodSlider(vecPixel))
    {
        if (bContext)
            ShowLodMenu();
        else
            m_pHud->GetLodSlider().BeginDrag(vecPixel);
    }
    else if (m_pHud->HitTestWindWidget(vecPixel))
    {
        if (bContext)
            SlotNewWindMenu();
        else
            m_pHud->GetWindWidget().BeginDrag(vecPixel);
    }
    else if (m_pHud->HitTestAxisIndicator(vecPixel))
    {
        if (bContext)
            ShowLightMenu();
    }
    else if (m_pHud->HitTestLightmapView(vecPixel))
    {
        PickInLightmapView(vecPixel);
    }
    else
    {
        PressInScene(mouse);
    }
}

void CTreeWindow::PressInScene(const RylMouseState& mouse)
{
    // The display system asks for a frame when the press changed what is shown; a press alone moves nothing.
    m_pDisplaySystem->MousePress(mouse);
    // The next move must already know whether the press took hold of something.
    RunPendingPicks();
    SyncLayoutProperty();

    if (mouse.GetButton() == EMouseButton::Right && !SysApp().IsMayaAltNavigation())
    {
        // The line is stored before the menu opens, because the menu blocks and the mouse moves
        // away from the clicked point while an entry is chosen.
        StorePickLine();
        ShowContextMenu();
    }
}

void CTreeWindow::OnMouseDoubleClick(const RylMouseState& mouse)
{
    // While the wind is on, its widget takes the double click even when no gust is requested, so
    // the scene behind it does not react.
    if (m_cTreeModel.IsWindOn() && m_pHud->HitTestWindWidget(mouse.GetPosition()))
    {
        if (m_pHud->GetWindWidget().GetHovered() == EWindHandle::GustVariance)
            m_cTreeModel.GetWindState().RequestGust();
        return;
    }

    m_pHud->EndDrag();
    m_bLightmapPicked = false;
    m_pDisplaySystem->MouseDoubleClick(mouse);
    SyncLayoutProperty();
    SysApp().RequestRedraw();
}

// The display system, the picks and the model ask for the frames that their changes need; what is left here is the
// frame that shows the end of a control's drag, of a stroke, of a navigation drawn as a frame only, or of a focus mode.
void CTreeWindow::OnMouseRelease(const RylMouseState& mouse)
{
    bool bChanged = false;
    // Full detail returns once both buttons are up. If the last frame was drawn with less, one
    // more is needed to replace it.
    if (!IsSelectingOrNavigating())
        bChanged = std::exchange(m_cTreeModel.m_sDegradation.m_bFrameOnly, false);

    // The release goes where the press went. A control that was being dragged or a pick in the
    // lightmap view keeps it from the display system, which never saw that press.
    if (m_pHud->EndDrag())
    {
        bChanged = true;
    }
    else if (!std::exchange(m_bLightmapPicked, false))
    {
        m_pDisplaySystem->MouseRelease(mouse);
        RunPendingPicks();
    }
    if (!IsDown(EMouseAction::Select))
    {
        CHandDrawnStroke& stroke = m_pDisplaySystem->GetStroke();
        // Evaluated before the stroke is cleared and the drawing ended, since afterwards there
        // would be no sign that anything had been drawn.
        bChanged |= stroke.IsDrawing() || !stroke.GetPoints().empty() || m_cTreeModel.m_pHandDrawnNode;
        stroke.Clear();
        m_cTreeModel.EndHandDrawing();
    }
    // This must come before ResolveFocus, which resets the mode.
    bChanged |= m_eFocusMode != EFocusMode::None;
    // The focus is resolved while hover picking is still on, because it acts on the object or
    // point under the mouse.
    ResolveFocus();
    UpdateHoverPicking(false);
    if (bChanged)
        SysApp().RequestRedraw();
}

void CTreeWindow::OnMouseWheel(const RylMouseState& mouse, int nDelta)
{
    // The wheel is ignored while a button is held, so it cannot interfere with a drag.
    if (IsSelectingOrNavigating() || IsDown(EMouseAction::Context))
        return;
    m_pDisplaySystem->MouseWheel(mouse, nDelta);
    SysApp().RequestRedraw();
}

void CTreeWindow::PickInLightmapView(const RylVector2& vecPixel)
{
    RylDisplayObject* pOwner = m_pHud->FindLightmapOwner(vecPixel);
    if (!pOwner)
        return;

    // Without Control the pick replaces the selection; with Control it adds to it.
    if (!SysApp().IsControlDown())
        SysApp().SelectAll(false);
    // Outside node editing a click on a node selects the generator it came from.
    if (const auto* pNode = dynamic_cast<CNode*>(pOwner); pNode && !m_cTreeModel.m_bNodeEditing)
        pOwner = pNode->GetGenerator();
    pOwner->SetSelected(true);
    SysApp().OnSelectionChanged();
    // Tells the following moves and the release that this press does not belong to the scene.
    m_bLightmapPicked = true;
}

// ---- Moves ----

bool CTreeWindow::OnMouseMove(const RylMouseState& mouse, const RylVector2& vecDelta, bool& bReanchor)
{
    bReanchor = false;
    // Cleared on every move and set again only by MoveInScene, so dragging a control of the
    // heads-up display keeps full detail.
    m_cTreeModel.m_sDegradation.m_bFrameOnly = false;
    const CHandDrawnStroke& stroke = m_pDisplaySystem->GetStroke();
    // Hovering is wanted while the navigation key is held without a stroke, or in a focus mode. It
    // also forces a redraw, whatever the handlers below report.
    const bool bHovering = (IsNavigationKeyHeld() && !stroke.IsDrawing()) || IsInFocusMode();
    UpdateHoverPicking(bHovering);

    const SHudResponse response = m_pHud->MouseMove(mouse.GetPosition(), vecDelta);
    bool bRedraw = response.m_bRedraw;
    // When a control takes the move, the cursor left over from the scene is reset as well.
    if (response.m_bTaken)
        SetViewCursor(EViewCursor::Arrow);
    else if (!m_bLightmapPicked)
        bRedraw |= MoveInScene(mouse, vecDelta);

    if (stroke.IsDrawing())
    {
        // The model is given all of the stroke's points on each move, not just the new ones.
        m_cTreeModel.ApplyHandDrawnStroke(stroke.GetPoints());
        bRedraw = true;
    }
    UpdateCursor();
    return bRedraw || bHovering;
}

bool CTreeWindow::MoveInScene(const RylMouseState& mouse, const RylVector2& vecDelta)
{
    // With Alt held these shortcuts are skipped and the move goes to the display system.
    if (!SysApp().IsAltDown())
    {
        if (IsDown(EMouseAction::Select) && SysApp().IsKeyDown('V'))
        {
            RotateLightByDrag(vecDelta);
            return true;
        }
        if (IsSelectingOrNavigating() && SysApp().IsKeyDown('F'))
        {
            // Pressing F began a focus mode, but the drag shows that it was meant as a modifier.
            // Without this reset the release would start a focus as well.
            m_eFocusMode = EFocusMode::None; // the key was not pressed for that
            // Select turns the fan and Navigate alone changes the strength; with both buttons
            // down, Select wins.
            if (IsDown(EMouseAction::Select))
                RotateFanByDrag(vecDelta);
            else
                AdjustWindStrength(vecDelta);
            return true;
        }
    }

    bool bIgnored = false;
    const bool bRedraw = m_pDisplaySystem->MouseMove(mouse, vecDelta, bIgnored);
    const bool bNavigating =
        IsSelectingOrNavigating() || (IsDown(EMouseAction::Context) && SysApp().IsMayaAltNavigation());
    SDegradationSettings& degradation = m_cTreeModel.m_sDegradation;
    // Lower detail needs the setting, a navigating button and no node manipulator being dragged,
    // so an edit is shown in full detail.
    degradation.m_bFrameOnly =
        degradation.m_bLowDetailNavigation && bNavigating && !m_pDisplaySystem->GetNodeManipulators().IsDragging();
    return bRedraw;
}

void CTreeWindow::RotateLightByDrag(const RylVector2& vecDelta)
{
    const RylMatrix4 matLight = m_cTreeModel.GetLight()->GetMatrix();
    RotateByDrag(*m_cTreeModel.GetLight(), matLight.GetTranslation() - matLight.Row(2), vecDelta);
}

void CTreeWindow::RotateFanByDrag(const RylVector2& vecDelta)
{
    const RylMatrix4 matFan = m_cTreeModel.GetFan()->GetMatrix();
    RotateByDrag(*m_cTreeModel.GetFan(), matFan.GetTranslation() + matFan.Row(0), vecDelta);
}

void CTreeWindow::AdjustWindStrength(const RylVector2& vecDelta)
{
    RylProperty& strength = *m_cTreeModel.GetFan()->GetWindProperties().m_sSettings.m_pStrength;
    strength.SetFloat(strength.GetFloat() + c_fWindStrengthPerPixel * vecDelta.y);
}

void CTreeWindow::UpdateHoverPicking(bool bWanted)
{
    // Turning hover picking off also drops the hand-drawn node offered for editing, which would
    // otherwise stay marked with nothing under the mouse to update it.
    m_pDisplaySystem->m_sSettings.m_bHoverEnabled = bWanted;
    if (!bWanted)
        m_cTreeModel.SetHandDrawnEditNode(nullptr);
}

void CTreeWindow::StorePickLine()
{
    const SWorldSegment sRay = m_pDisplaySystem->GetMouseRay();
    m_vecPickLineStart = sRay.m_vecStart;
    m_vecPickLineEnd = sRay.m_vecEnd;
}

// ---- Cursors ----

void CTreeWindow::SetViewCursor(EViewCursor eCursor)
{
    // Stores the wish of the view only; ChooseCursor may still put another cursor above it.
    m_eViewCursor = eCursor;
    UpdateCursor();
}

void CTreeWindow::UpdateCursor()
{
    if (QWidget* pwHost = GetHostWidget())
        pwHost->setCursor(ChooseCursor());
}

QCursor CTreeWindow::ChooseCursor() const
{
    // The order is the priority: a focus mode, then navigation or a stroke, then a hovered handle,
    // and last the cursor that the view asked for.
    if (IsInFocusMode())
        return GetTargetCursor();
    if (IsNavigationKeyHeld() || m_pDisplaySystem->GetStroke().IsDrawing())
        return Qt::CrossCursor;
    if (m_pHud->IsHandleHovered())
        return Qt::PointingHandCursor;

    switch (m_eViewCursor)
    {
    case EViewCursor::SizeAll:
        return GetSizeAllCursor();
    case EViewCursor::Rotate:
        return GetRotateCursor();
    case EViewCursor::SplitLeftRight:
        return Qt::SplitHCursor;
    case EViewCursor::SplitUpDown:
        return Qt::SplitVCursor;
    default:
        return Qt::ArrowCursor;
    }
}

// ---- The focus modes ----

void CTreeWindow::BeginFocusMode(EFocusMode eMode)
{
    m_eFocusMode = eMode;
    m_cTreeModel.m_bEditTargetChanged = true; // the modes outline different nodes
    UpdateHoverPicking(true);
    UpdateCursor();
    SysApp().RequestRedraw();
}

void CTreeWindow::ResolveFocus()
{
    // The mode is cleared first, so the cursor update at the end no longer shows the target. With
    // no mode set, only the cursor is refreshed; a compute focus with no node under the mouse just
    // ends.
    const EFocusMode eMode = std::exchange(m_eFocusMode, EFocusMode::None);
    auto* pNode = dynamic_cast<CNode*>(m_pDisplaySystem->GetHoverObject());
    if (eMode == EFocusMode::Navigation)
    {
        m_pDisplaySystem->ZoomToHoverPoint();
    }
    else if (eMode == EFocusMode::Compute && pNode)
    {
        SysApp().SelectAll(false);
        m_cTreeModel.BeginComputeFocus({pNode});
    }
    UpdateCursor();
}

// ---- Dropped assets ----

void CTreeWindow::DragMoveEvent(QDragMoveEvent* pEvent)
{
    UpdateHoverPicking(true);
    bool bIgnored = false;
    // A drag sends no ordinary mouse moves, so each step is passed on as one with zero movement.
    // Hover picking can then follow the asset across the view.
    m_pDisplaySystem->MouseMove(GetMouseAt(GetHostWidget(), *pEvent), {}, bIgnored);
    SysApp().RequestRedraw();
}

void CTreeWindow::DropEvent(QDropEvent* pEvent)
{
    // Applying the asset may ask questions, so it waits for Redraw, when the drag is over.
    const std::optional<SAssetDragData> asset = ReadAssetDrag(*pEvent->mimeData());
    // An asset that the model does not hold is dropped without effect; only hover picking is
    // turned off again.
    if (asset && HoldsAsset(m_cTreeModel.GetAssets(), *asset))
    {
        m_pDisplaySystem->RequestDrop(GetMouseAt(GetHostWidget(), *pEvent), *asset);
        StorePickLine();
        SysApp().RequestRedraw();
    }
    UpdateHoverPicking(false);
}

// ---- The menus of the heads-up display ----

void CTreeWindow::ShowLodMenu()
{
    CStartNode* pRoot = m_cTreeModel.m_pRootNode;
    if (!pRoot)
        return;

    const SLodState& lod = m_cTreeModel.m_sLod;
    QMenu menu(GetHostWidget());
    // Each entry is checkable and shows the state at the time the menu opens. The action is
    // returned so that the caller can adjust it, as is done to hide the near/far style.
    const auto AddEntry = [&](const QString& strText, bool bChecked, auto&& act) {
        QAction* pAction = menu.addAction(strText, this, act);
        pAction->setCheckable(true);
        pAction->setChecked(bChecked);
        return pAction;
    };
    const auto AddStyle = [&](const QString& strText, ELodPreviewStyle eStyle) {
        return AddEntry(strText, lod.m_ePreviewStyle == eStyle, [=] { pRoot->SetLodPreviewStyle(int(eStyle)); });
    };

    AddEntry(tr("LOD enabled"), lod.m_bEnabled, [=] { pRoot->ToggleLodEnabled(); });
    menu.addSeparator();
    AddStyle(tr("Manual"), ELodPreviewStyle::Manual);
    AddStyle(tr("Use screen area"), ELodPreviewStyle::ScreenArea);
    AddStyle(tr("Use near/far"), ELodPreviewStyle::Distance)->setVisible(false);
    // The result is null when the menu is closed without a choice, and then nothing needs to be
    // redrawn.
    if (menu.exec(QCursor::pos()))
    {
        SysApp().RequestRedraw();
        SysApp().UpdatePropertyBar(/*bRebuild=*/false, /*bImmediate=*/false);
    }
}

void CTreeWindow::ShowLightMenu()
{
    RylLight* pLight = m_cTreeModel.GetLight();
    QMenu menu(GetHostWidget());
    menu.addAction(tr("Copy"), this, [=] { pLight->CopyLight(); });
    // Paste is greyed out until a light has been copied.
    menu.addAction(tr("Paste"), this, [=] { pLight->PasteLight(); })->setEnabled(RylLight::HasCopiedLight());
    menu.exec(QCursor::pos());
    SysApp().RequestRedraw();
    SysApp().UpdatePropertyBar(/*bRebuild=*/false, /*bImmediate=*/false);
}
