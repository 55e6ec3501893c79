/*
 * Carries out the menu and toolbar commands of the tree window by passing them on to the model,
 * the display system, the fan or the application. Where several menu items share a slot, the
 * number stored in the triggering action picks the case, and GetActionValue checks its range
 * before it is cast to an enum. Other slots get their choice as a parameter. The buttons that
 * switch a whole set of options off keep that set in m_sRemembered, so that the next press can
 * bring it back.
 */
#include "assets/Assets.h"
#include "assets/scene/FbxScene.h"
#include "display/3dDisplaySystem.h"
#include "display/cameras/DemoCamera.h"
#include "framework/image/RylImage.h"
#include "framework/properties/RylProperty.h"
#include "model/forces/CollisionObject.h"
#include "model/forces/ForceObject.h"
#include "model/graph/Generator.h"
#include "model/graph/ObjectManager.h"
#include "model/nodes/root/StartNode.h"
#include "model/wind/Fan.h"
#include "model/wind/WindWizard.h"
#include "tree_window/TreeWindow.h"
#include "tree_window/menus/CollisionDialog.h"
#include "widgets/Shell.h"

#include <QAction>

namespace
{
constexpr float c_fNewCollisionSize = 5.0f;

void ChangeDegradation(CTreeModel& model, bool bRecompute, const std::function<void(CStartNode&)>& change)
{
    // The change works on the root node, so without one nothing happens. It runs first because the
    // settings handed to SetDegradationSettings are read from the model after it.
    if (!model.m_pRootNode)
        return;
    change(*model.m_pRootNode);
    model.SetDegradationSettings(model.m_sDegradation, bRecompute);
    SysApp().UpdatePropertyBar(/*bRebuild=*/true, /*bImmediate=*/false);
    SysApp().RequestToolbarUpdate();
}

void EditTreeProperties(const CTreeModel& model, const std::string& strGroup)
{
    // Without a tree the selection stays as it was. Otherwise the tree becomes the sole selected
    // object, and OnSelectionChanged is called once, after both selection steps.
    CGenerator* pTree = model.GetTreeGenerator();
    if (!pTree)
        return;
    SysApp().RequestPropertyGroupFocus(strGroup);
    SysApp().SelectAll(false);
    pTree->SetSelected(true);
    SysApp().OnSelectionChanged();
}

// The wanted object is only compared with those of the list, because it may be gone.
template <typename TObject>
void SelectOnly(const COwnedList<TObject>& objects, const TObject* pWanted)
{
    SysApp().SelectAll(false);
    for (TObject* pObject : objects)
    {
        // A null pWanted selects the whole list. A pointer that is not in the list leaves nothing
        // selected, because the old selection has been cleared by then.
        if (!pWanted || pObject == pWanted)
            pObject->SetSelected(true);
    }
    SysApp().OnSelectionChanged();
}
} // namespace

// ---- The slots that read their value from the action ----

std::optional<int> CTreeWindow::GetActionValue(int nEnd) const
{
    // sender() is set only while a signal runs the slot, so a slot that is called directly gets no
    // value. nEnd is exclusive: with 2, the numbers 0 and 1 pass, while 2, -1 and data that is no
    // number give nullopt.
    const auto* pAction = qobject_cast<const QAction*>(sender());
    bool bIsNumber = false;
    const int nValue = pAction ? pAction->data().toInt(&bIsNumber) : 0;
    return bIsNumber && nValue >= 0 && nValue < nEnd ? std::optional(nValue) : std::nullopt;
}

void CTreeWindow::SlotSetRenderMode()
{
    // The + 1 lets the last enumerator pass, since the end is exclusive. A refused number keeps
    // the present mode.
    if (const std::optional<int> nMode = GetActionValue(int(ERenderMode::LightmapDensity) + 1))
        m_cTreeModel.SetRenderMode(ERenderMode(*nMode));
    SysApp().RequestRedraw();
}

void CTreeWindow::SlotZoomAll()
{
    // 1 stands for all viewports; 0 or a missing value frames the active one.
    m_pDisplaySystem->ZoomAll(/*bAllViewports=*/GetActionValue(2).value_or(0) != 0);
    SysApp().RequestRedraw();
}

void CTreeWindow::SlotZoomSelected()
{
    m_pDisplaySystem->ZoomSelected(/*bAllViewports=*/GetActionValue(2).value_or(0) != 0);
    SysApp().RequestRedraw();
}

// Both frame the active viewport only.
void CTreeWindow::SlotZoomResult()
{
    // 0 frames the selection. A missing value counts as 1 here and frames everything.
    if (GetActionValue(2).value_or(1) != 0)
        m_pDisplaySystem->ZoomAll(/*bAllViewports=*/false);
    else
        m_pDisplaySystem->ZoomSelected(/*bAllViewports=*/false);
    SysApp().RequestRedraw();
}

void CTreeWindow::SlotCamera()
{
    if (const std::optional<int> nCommand = GetActionValue(int(ECameraViewCommand::Reset) + 1))
        m_pDisplaySystem->CameraViewCommand(ECameraViewCommand(*nCommand));
    SysApp().RequestRedraw();
}

void CTreeWindow::SlotSelectAction()
{
    if (const std::optional<int> nAction = GetActionValue(int(ESelectionAction::Descendants) + 1))
        m_cTreeModel.ApplySelectionAction(ESelectionAction(*nAction));
    SysApp().RequestRedraw();
}

void CTreeWindow::SlotVisibilityAction()
{
    // Unlike SlotSelectAction, which skips the action when it gets no valid number, this falls
    // back to action 0.
    m_cTreeModel.ApplyVisibilityAction(
        EVisibilityAction(GetActionValue(int(EVisibilityAction::ShowAll) + 1).value_or(0)));
    SysApp().RequestRedraw();
}

void CTreeWindow::SlotToggleDrawFlag()
{
    // The widest limit is used because flags are bits and not a running number. A flag in the sign
    // bit does not get through, since GetActionValue refuses negative numbers.
    if (const std::optional<int> nFlags = GetActionValue(std::numeric_limits<int>::max()); nFlags && *nFlags != 0)
        ToggleDrawFlags(uint32_t(*nFlags));
}

void CTreeWindow::SlotWindMenuResult()
{
    using enum EWindMenuCommand;
    // Unchanged serves as the count of the conditions before it. The highest number accepted is
    // FirstConditions + c_nConditions - 1, so Unchanged itself cannot be chosen from the menu.
    constexpr int c_nConditions = int(EWindConditions::Unchanged);
    const std::optional<int> nCommand = GetActionValue(int(FirstConditions) + c_nConditions);
    if (!nCommand)
        return;

    CFan& fan = *m_cTreeModel.GetFan();
    switch (EWindMenuCommand(*nCommand))
    {
    case ToggleWind:
        // Returns at once because SlotToggleWind asks for its own redraw, and for the toolbar
        // update that the other cases do without.
        return SlotToggleWind();
    case EditGlobalWind:
        m_cTreeModel.SelectGlobalWind();
        break;
    case EditSelectedWind:
        SysApp().RequestPropertyGroupFocus("Wind");
        break;
    // The subtraction turns FanAlways into visibility 0, so these three commands must follow one
    // another in the order of EFanVisibility.
    case FanAlways:
    case FanWhenWindIsOn:
    case FanNever:
        SysApp().SetFanVisibility(EFanVisibility(*nCommand - int(FanAlways)));
        break;
    case ToggleGusting:
        fan.ToggleWindMenuOption();
        break;
    case CopyWind:
        fan.CopyWindSettings();
        break;
    case PasteWind:
        fan.PasteWindSettings();
        break;
    case WindWizard:
        fan.RunWindWizard();
        break;
    default:
        // The conditions have no case labels of their own: FirstConditions + 2 applies condition
        // 2. Any other number without a case changes nothing.
        if (*nCommand >= int(FirstConditions))
            fan.ApplyWindConditions(EWindConditions(*nCommand - int(FirstConditions)));
        break;
    }
    SysApp().RequestRedraw();
}

// ---- The view ----

void CTreeWindow::SlotRenderMode()
{
    m_cTreeModel.RestorePreviousRenderMode();
    SysApp().RequestRedraw();
}

void CTreeWindow::SlotViewportDisableBackground()
{
    m_pDisplaySystem->ToggleBackground();
    SysApp().RequestRedraw();
}

void CTreeWindow::SlotWindowProperties()
{
    SysApp().ShowWindowProperties();
}

void CTreeWindow::SlotScribed()
{
    m_cTreeModel.m_bScribed = !m_cTreeModel.m_bScribed;
    SysApp().RequestRedraw();
}

void CTreeWindow::SlotToggleExtras()
{
    // Switches all extras with one command. With two extras shown, the first call remembers both
    // and the XOR clears them; the next call finds none shown and the XOR sets the same two again.
    // If nothing usable is remembered, the bones are shown. Flags outside the remembered set pass
    // through unchanged.
    uint32_t& uiRemembered = m_sRemembered.m_uiExtraDrawFlags;
    if (const uint32_t uiShown = m_cTreeModel.m_uiDrawFlags & c_uiExtraDrawFlags)
        uiRemembered = uiShown;
    else if ((uiRemembered &= c_uiExtraDrawFlags) == 0)
        uiRemembered = DRAW_BONES;
    m_cTreeModel.SetDrawFlags(m_cTreeModel.m_uiDrawFlags ^ uiRemembered);
    SysApp().RequestToolbarUpdate();
}

void CTreeWindow::SlotViewport(int nChoice)
{
    // One number covers both kinds of choice. Below FbxCamera it is a projection type; from there
    // on it counts the cameras of the FBX scene, so FbxCamera + 2 is the third camera. A negative
    // number, or a camera that the scene lacks, fails both tests and leaves the projection alone.
    const int nSceneCamera = nChoice - int(EProjectionType::FbxCamera);
    if (nChoice >= 0 && nSceneCamera < 0)
    {
        const auto eType = EProjectionType(nChoice);
        m_pDisplaySystem->SetProjectionType(eType, eType == EProjectionType::Camera ? m_pDemoCamera.get() : nullptr);
    }
    else if (m_pFbxScene && nSceneCamera >= 0 && nSceneCamera < std::ssize(m_pFbxScene->GetCameraNames()))
    {
        m_pDisplaySystem->SetProjectionType(EProjectionType::FbxCamera, m_pDemoCamera.get(),
                                            m_pFbxScene->GetCameraNames()[nSceneCamera]);
    }
    SysApp().RequestRedraw();
}

void CTreeWindow::SlotNavigation(int nStyle)
{
    const Ryl3dCamera* pCamera = m_pDisplaySystem->GetActiveCameraObject();
    // A viewport without a camera, or a camera that offers no navigation property, ignores the
    // command.
    if (RylProperty* pStyle = pCamera ? pCamera->GetNavigationTypeProperty() : nullptr)
        pStyle->SetInt(nStyle);
}

void CTreeWindow::SlotEditBackground()
{
    SysApp().ShowWindowProperties();
    SysApp().RequestPropertyGroupFocus("Background");
}

void CTreeWindow::SlotSelectBackgroundImage()
{
    const std::string strPath = AskOpenFileName(tr("Background image").toStdString(), GetImageFileFilter());
    // Without a path the present image stays; removing it is the work of SlotClearBackgroundImage.
    if (strPath.empty())
        return;
    Property(EWindow::BackgroundImage).SetString(strPath);
    SysApp().RequestRedraw();
}

void CTreeWindow::SlotClearBackgroundImage()
{
    Property(EWindow::BackgroundImage).SetString({});
    SysApp().RequestRedraw();
}

// ---- Modes ----

void CTreeWindow::SlotEndComputeFocus()
{
    m_cTreeModel.EndComputeFocus();
    SysApp().RequestRedraw();
}

void CTreeWindow::SlotToggleDisableCompute()
{
    m_cTreeModel.ToggleComputeDisabled();
    SysApp().RequestRedraw();
}

void CTreeWindow::SlotAO()
{
    Shell().ComputeAmbientOcclusion();
}

void CTreeWindow::SlotAllowNodeEditing()
{
    m_cTreeModel.ToggleNodeEditing();
    CreateToolBar();
}

void CTreeWindow::SlotConvertToHandDrawn()
{
    m_cTreeModel.ToggleHandDrawnOfSelected();
}

void CTreeWindow::SlotToggleWind()
{
    m_cTreeModel.GetFan()->ToggleEnabled();
    SysApp().RequestToolbarUpdate();
    SysApp().RequestRedraw();
}

void CTreeWindow::SlotToggleDegradation()
{
    // Of the degradation commands, this is the one that asks for a recompute.
    ChangeDegradation(m_cTreeModel, /*bRecompute=*/true, &CStartNode::ToggleDegradation);
}

void CTreeWindow::SlotToggleInteractiveDegradation()
{
    ChangeDegradation(m_cTreeModel, /*bRecompute=*/false, &CStartNode::ToggleInteractiveDegradation);
}

void CTreeWindow::SlotToggleLowDetailNav()
{
    ChangeDegradation(m_cTreeModel, /*bRecompute=*/false, &CStartNode::ToggleLowDetailNavigation);
}

void CTreeWindow::SlotDegradationButton()
{
    // One button for three switches. If any is on, the state of all three is remembered and all go
    // off; if none is, the remembered ones come back. With degradation and low detail navigation
    // on, one press turns both off and the next turns just these two on. The state is copied
    // before the setters run, so that they cannot alter what is tested or remembered.
    ChangeDegradation(m_cTreeModel, /*bRecompute=*/false, [this](CStartNode& root) {
        const SDegradationOptions now = m_cTreeModel.m_sDegradation;
        const bool bAnyOn = now.m_bEnabled || now.m_bInteractiveEnabled || now.m_bLowDetailNavigation;
        if (bAnyOn)
        {
            m_sRemembered.m_bDegradation = now.m_bEnabled;
            m_sRemembered.m_bInteractiveDegradation = now.m_bInteractiveEnabled;
            m_sRemembered.m_bLowDetailNavigation = now.m_bLowDetailNavigation;
        }
        root.SetLowDetailNavigation(!bAnyOn && m_sRemembered.m_bLowDetailNavigation);
        root.SetInteractiveDegradation(!bAnyOn && m_sRemembered.m_bInteractiveDegradation);
        root.SetDegradation(!bAnyOn && m_sRemembered.m_bDegradation);
    });
}

void CTreeWindow::SlotEditDegradation()
{
    EditTreeProperties(m_cTreeModel, "Degradation:");
}

// The blank tells the end of "Interactive Degradation:" from the other group.
void CTreeWindow::SlotEditInteractiveDegradation()
{
    EditTreeProperties(m_cTreeModel, " Degradation:");
}

// ---- Forces and collision objects ----

void CTreeWindow::SlotAddForce(int nKind)
{
    if (AddForce(nKind))
        SysApp().RequestGenerationEditorUpdate(/*bAlsoRedrawView=*/true);
}

CForceObject* CTreeWindow::AddForce(int nKind)
{
    const std::vector<SAssetListEntry> vMeshes = m_cTreeModel.GetAssets().ListMeshes();
    // Kinds below c_nForceTypeCount are force types, and those from there on index the mesh list:
    // c_nForceTypeCount + 1 is the second mesh. With no meshes, c_nForceTypeCount itself is
    // already refused.
    if (nKind < 0 || nKind - c_nForceTypeCount >= std::ssize(vMeshes))
        return nullptr;
    // Points into vMeshes, so it is valid only as long as that local list.
    const SAssetListEntry* pMesh = nKind >= c_nForceTypeCount ? &vMeshes[nKind - c_nForceTypeCount] : nullptr;

    CForceObject* pForce = CreateForce(&m_cTreeModel);
    pForce->SetTranslation(GetPlacementPoint());
    pForce->SetForceType(pMesh ? EForceType::Mesh : EForceType(nKind));
    if (pMesh)
        pForce->Property(EForce::Mesh).SetInt(pMesh->m_nId);
    pForce->Refresh(); // now, because a force that notices its new type names itself after it
    pForce->SetName(m_cTreeModel.MakeUniqueForceName(pMesh ? pMesh->m_strName : pForce->GetForceTypeName(), pForce));

    AddSceneObject(pForce);
    // Recorded last, when the type, mesh, name and place of the force are set and it has joined
    // the scene.
    RecordUndo(pForce, "new force", /*bCreated=*/true);
    return pForce;
}

void CTreeWindow::AddCollisionObject(bool bCapsule)
{
    // Picked before the object is created, so that the new object cannot count as a holder of the
    // name.
    const std::string strName = m_cTreeModel.MakeUniqueCollisionName(bCapsule ? "Capsule" : "Sphere");
    CCollisionObject* pObject = CreateCollisionObject(&m_cTreeModel);
    pObject->SetName(strName);
    // The last vector is (0, 0, 5) for a capsule and zero for a sphere, which has no second point.
    pObject->SetShape({}, c_fNewCollisionSize, bCapsule, {0.0f, 0.0f, bCapsule ? c_fNewCollisionSize : 0.0f});
    AddSceneObject(pObject);
    MarkModified();
    // Has to follow AddSceneObject, because SelectOnly selects just what it finds in the model's
    // list.
    SelectCollisionObject(pObject);
}

void CTreeWindow::SelectForce(const CForceObject* pForce)
{
    SelectOnly(m_cTreeModel.m_vForceObjects, pForce);
}

void CTreeWindow::SelectCollisionObject(const CCollisionObject* pObject)
{
    SelectOnly(m_cTreeModel.m_vCollisionObjects, pObject);
}

void CTreeWindow::SlotGenerateCollisionPrimitives()
{
    CCollisionDialog dialog(m_cTreeModel.m_sCollisionSettings, GetHostWidget());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // GenerateCollisionPrimitives takes no arguments, so the accepted settings go into the model
    // before it runs. The next dialog starts from them too. A cancelled dialog changes neither
    // settings nor objects.
    m_cTreeModel.m_sCollisionSettings = dialog.GetSettings();
    m_cTreeModel.GenerateCollisionPrimitives();
}
