#include "assets/scene/FbxScene.h"
#include "display/3dDisplaySystem.h"
#include "display/cameras/DemoCamera.h"
#include "framework/properties/RylProperty.h"
#include "model/graph/Generator.h"
#include "tree_window/menus/MenuEntries.h"
#include "tree_window/menus/MenuIcons.h"
#include "tree_window/menus/WindowMenus.h"
#include "widgets/Shell.h"
#include "widgets/Theme.h"

namespace
{
// Each text stands at the place of its value.
constexpr const char* c_apszLayouts[] = {"One", "Four", "Two (over under)", "Two (side by side)"};
constexpr const char* c_apszProjections[] = {"Perspective", "XY Plane", "XZ Plane", "YZ Plane", "Demo camera"};
constexpr const char* c_apszNavigationStyles[] = {"Standard", "Trackball", "Traveler"};
constexpr int c_nCenterSplitter = -1;

void AddGeometrySection(QMenu& menu, CTreeWindow& window)
{
    CTreeModel& model = window.m_cTreeModel;
    const int nGenerators = CountSelection(model).m_nGenerators;
    CGenerator* pTree = model.GetTreeGenerator();
    if (!pTree || model.m_bNodeEditing || nGenerators != model.GetSelectedObjectCount())
        return;

    if (nGenerators == 0)
    {
        pTree->SetSelected(true);
        CountSelection(model);
        SysApp().OnSelectionChanged();
    }
    Shell().FillAddGeneratorMenu(*menu.addMenu(nGenerators == 0 ? "Add geometry" : "Add geometry to selected"));
    menu.addSeparator();
    if (SysApp().IsShiftDown())
    {
        AddDefaultGeneratorEntries(menu, window);
        menu.addSeparator();
    }
}

void FillSelectMenu(QMenu& menu, CTreeWindow& window)
{
    FillSelectionActionMenu(menu, window);
    AddEntry(menu, window, "Descendants",
             [](CTreeWindow& target) { target.m_cTreeModel.ApplySelectionAction(ESelectionAction::Descendants); });
    menu.addSeparator();

    QMenu& forces = *menu.addMenu("Forces");
    if (!window.m_cTreeModel.m_vForceObjects.empty())
    {
        AddEntry(forces, window, "All", [](CTreeWindow& target) { target.SelectForce(nullptr); });
        forces.addSeparator();
        AddForceEntries(forces, window);
    }

    QMenu& objects = *menu.addMenu("Collision Objects");
    if (!window.m_cTreeModel.m_vCollisionObjects.empty())
    {
        AddEntry(objects, window, "All", [](CTreeWindow& target) { target.SelectCollisionObject(nullptr); });
        objects.addSeparator();
        AddCollisionObjectEntries(objects, window);
    }
}

void AddClipboardSection(QMenu& menu, CTreeWindow& window)
{
    const SSelectionCounts& counts = window.m_cTreeModel.m_sSelectionCounts;
    const bool bCanCopy = counts.m_nForces + counts.m_nCollisionObjects > 0;
    const auto Add = [&](const char* pszText, bool bEnabled, std::function<void(CTreeWindow&)> command) {
        AddEntry(menu, window, pszText, std::move(command))->setEnabled(bEnabled);
    };
    Add("Cut\tCtrl+X", bCanCopy, [](CTreeWindow& target) { target.Copy(nullptr, /*bCut=*/true); });
    Add("Copy\tCtrl+C", bCanCopy, [](CTreeWindow& target) { target.Copy(); });
    Add("Paste\tCtrl+V", CTreeDocument::CanPaste(), [](CTreeWindow& target) { target.Paste(); });
    Add("Duplicate\tCtrl+D", bCanCopy, &CTreeWindow::Duplicate);
}

void FillBriefShowMenu(QMenu& menu, CTreeWindow& window)
{
    AddGeometryFlagEntries(menu, window);
    menu.addSeparator();
    AddDrawFlagEntry(menu, window, "Bones", DRAW_BONES);
    AddDrawFlagEntry(menu, window, "Frame", DRAW_FRAME);
    AddDrawFlagEntry(menu, window, "Normals", DRAW_NORMALS);
}

void FillZoomMenu(QMenu& menu, CTreeWindow& window)
{
    const auto AddZoom = [&](const char* pszText, void (C3dDisplaySystem::*pZoom)(bool), bool bAllViewports) {
        return AddEntry(menu, window, pszText,
                        [=](CTreeWindow& target) { (target.GetDisplaySystem().*pZoom)(bAllViewports); });
    };
    const bool bSelection = window.m_cTreeModel.GetSelectedObjectCount() != 0;
    AddZoom("All", &C3dDisplaySystem::ZoomAll, false);
    AddZoom("All (all views)\tA", &C3dDisplaySystem::ZoomAll, true);
    AddZoom("Selected", &C3dDisplaySystem::ZoomSelected, false)->setEnabled(bSelection);
    AddZoom("Selected (all views)", &C3dDisplaySystem::ZoomSelected, true)->setEnabled(bSelection);
    menu.addSeparator();

    const auto AddCamera = [&](const char* pszText, ECameraViewCommand eCommand, bool bEnabled) {
        const auto command = [=](CTreeWindow& target) { target.GetDisplaySystem().CameraViewCommand(eCommand); };
        AddEntry(menu, window, pszText, command)->setEnabled(bEnabled);
    };
    const CProjection& projection = window.GetActiveProjection();
    AddCamera("Copy camera", ECameraViewCommand::Copy, projection.HasNavigation());
    AddCamera("Paste camera", ECameraViewCommand::Paste, projection.CanPasteView());
    AddCamera("Reset camera\t>", ECameraViewCommand::Reset, projection.HasSavedView());
}

void FillVisibilityMenu(QMenu& menu, CTreeWindow& window)
{
    const auto Add = [&](const char* pszText, EVisibilityAction eAction) {
        return AddEntry(menu, window, pszText,
                        [=](CTreeWindow& target) { target.m_cTreeModel.ApplyVisibilityAction(eAction); });
    };
    const bool bSelection = window.m_cTreeModel.GetSelectedObjectCount() != 0;
    Add("Toggle selected\tH", EVisibilityAction::ToggleHidden)->setEnabled(bSelection);
    Add("Toggle isolation\tI", EVisibilityAction::ToggleIsolation)->setEnabled(bSelection);
    menu.addSeparator();
    Add("Show all", EVisibilityAction::ShowAll);
}

void FillManipulatorMenu(QMenu& menu, CTreeWindow& window)
{
    AddEntry(menu, window, "Translate", &CTreeWindow::SlotTranslate);
    AddEntry(menu, window, "Scale", &CTreeWindow::SlotScale);
    AddEntry(menu, window, "Rotate", &CTreeWindow::SlotRotate);
}

void FillLayoutMenu(QMenu& menu, CTreeWindow& window)
{
    for (int i = 0; i < std::ssize(c_apszLayouts); ++i)
    {
        SetCheckMark(AddValueEntry(menu, window, c_apszLayouts[i], i, &CTreeWindow::SlotLayout),
                     i == window.Property(EWindow::Layout).GetInt());
    }
    menu.addSeparator();
    AddValueEntry(menu, window, "Center window splitter", c_nCenterSplitter, &CTreeWindow::SlotLayout);
}

void FillNavigationMenu(QMenu& menu, CTreeWindow& window)
{
    const Ryl3dCamera* pCamera = window.GetActiveProjection().GetCameraObject();
    const RylProperty* pStyle = pCamera ? pCamera->GetNavigationTypeProperty() : nullptr;
    for (int i = 0; i < std::ssize(c_apszNavigationStyles); ++i)
    {
        const auto command = [i](CTreeWindow& target) { target.SlotNavigation(i); };
        AddCheckEntry(menu, window, c_apszNavigationStyles[i], pStyle && pStyle->GetInt() == i, command)
            ->setEnabled(pCamera != nullptr);
    }
}

void FillWindowSubmenu(QMenu& menu, CTreeWindow& window)
{
    FillLayoutMenu(*menu.addMenu("Layout"), window);
    FillViewportMenu(*menu.addMenu("Viewport"), window);
    FillNavigationMenu(*menu.addMenu("Navigation"), window);
    menu.addSeparator();
    const auto command = [](CTreeWindow&) { SysApp().ShowWindowProperties(); };
    AddEntry(menu, window, "Properties...", command)->setIcon(ToolBarIcon("tree_window_properties.png"));
}
} // namespace

void FillViewportMenu(QMenu& menu, CTreeWindow& window)
{
    const auto AddChoice = [&](const QString& strText, int nChoice, bool bChecked) {
        AddCheckEntry(menu, window, strText, bChecked, [=](CTreeWindow& target) { target.SlotViewport(nChoice); });
    };

    const CProjection& projection = window.GetActiveProjection();
    const bool bOtherCamera =
        projection.GetType() == EProjectionType::Camera && projection.GetCameraObject() != &window.GetDemoCamera();
    for (int i = 0; i < std::ssize(c_apszProjections); ++i)
        AddChoice(c_apszProjections[i], i, i == int(projection.GetType()) && !bOtherCamera);

    if (const CFbxScene* pScene = window.GetFbxScene(); pScene && !pScene->GetCameraNames().empty())
    {
        menu.addSeparator();
        int nChoice = int(EProjectionType::FbxCamera);
        for (const std::string& strCamera : pScene->GetCameraNames())
            AddChoice(ToEntryText(strCamera), nChoice++, /*bChecked=*/false);
    }

    menu.addSeparator();
    AddCheckEntry(menu, window, "Disable background image", !projection.m_bShowBackground,
                  [](CTreeWindow& target) { target.GetDisplaySystem().ToggleBackground(); });
}

void FillContextMenu(QMenu& menu, CTreeWindow& window)
{
    AddGeometrySection(menu, window);
    AddNewForceMenu(menu, window);
    AddNewCollisionObjectMenu(menu, window);
    menu.addSeparator();
    FillSelectMenu(*menu.addMenu(ToolBarIcon("selection_only.png"), "Select"), window);
    menu.addSeparator();
    AddClipboardSection(menu, window);
    menu.addSeparator();
    FillBriefShowMenu(*menu.addMenu("Show"), window);
    FillRenderModeMenu(*menu.addMenu(ToolBarIcon("render_mode_only.png"), "Render mode"), window);
    menu.addSeparator();
    FillZoomMenu(*menu.addMenu(ToolBarIcon("zoom_only.png"), "Zoom"), window);
    FillVisibilityMenu(*menu.addMenu(AppIcon("Generation ToolBar/toggle_visibility_only.png"), "Visibility"), window);
    FillManipulatorMenu(*menu.addMenu(ToolBarIcon("translate.png"), "Manipulator"), window);
    menu.addSeparator();
    FillWindowSubmenu(*menu.addMenu("Window"), window);
}
