/*
 * FillContextMenu builds the menu from the window's present state, section by section, in the
 * order the user sees. Entries are enabled, ticked or left out by what the model and the active
 * projection say at that moment, so a filled menu does not follow later changes.
 * AddGeometrySection has to run before AddClipboardSection, because it refreshes the selection
 * counts which the latter reads, and it may change the selection itself. A choice reaches the
 * window either as a number stored in the action, for slots that read it there, or inside a
 * command that carries it.
 */
#include "assets/scene/FbxScene.h"
#include "display/3dDisplaySystem.h"
#include "display/cameras/DemoCamera.h"
#include "framework/properties/RylProperty.h"
#include "model/graph/Generator.h"
#include "model/graph/Node.h"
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
// Goes to SlotLayout in place of a layout's index. Being negative, it cannot be taken for one of
// the places 0 to 3 in c_apszLayouts.
constexpr int c_nCenterSplitter = -1;

// Offers geometry when a tree exists, generators rather than nodes are being edited, and the
// selection is empty or holds nothing but generators. With two generators and one force selected,
// 2 is compared with 3 and the section is left out.
void AddGeometrySection(QMenu& menu, CTreeWindow& window)
{
    CTreeModel& model = window.m_cTreeModel;
    // Copied out as a number, because the counts themselves change when the tree is selected
    // below. The call also refreshes them for the rest of the menu, even if this section is then
    // left out.
    const int nGenerators = CountSelection(model).m_nGenerators;
    CGenerator* pTree = model.GetTreeGenerator();
    if (!pTree || model.m_bNodeEditing || nGenerators != model.GetSelectedObjectCount())
        return;

    // With nothing selected, opening the menu selects the tree generator, so that new geometry has
    // something to be added to. The recount comes before the notification, so the counts already
    // include it by then.
    if (nGenerators == 0)
    {
        pTree->SetSelected(true);
        CountSelection(model);
        SysApp().OnSelectionChanged();
    }
    // nGenerators is still the number from before the tree was selected, so an empty selection
    // gives the plain "Add geometry".
    Shell().FillAddGeneratorMenu(*menu.addMenu(nGenerators == 0 ? "Add geometry" : "Add geometry to selected"));
    menu.addSeparator();
    // Shift is read while the menu is being filled; pressing it once the menu is open adds
    // nothing.
    if (SysApp().IsShiftDown())
    {
        AddDefaultGeneratorEntries(menu, window);
        menu.addSeparator();
    }
}

void FillSelectMenu(QMenu& menu, CTreeWindow& window)
{
    FillSelectionActionMenu(menu, window);
    AddValueEntry(menu, window, "Descendants", int(ESelectionAction::Descendants), &CTreeWindow::SlotSelectAction);
    menu.addSeparator();

    QMenu& forces = *menu.addMenu("Forces");
    // Without forces the submenu is still there, but empty. In the entry "All", a null pointer
    // takes the place of one particular force; the collision objects below work the same way.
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

// Objects that are not nodes fail the cast and are passed over. One node that can be hand drawn is
// enough, and an empty selection gives false.
bool IsDrawableNodeSelected(CTreeModel& model)
{
    std::vector<RylDisplayObject*> vSelected;
    model.GetSelectedObjects(vSelected);
    return std::ranges::any_of(vSelected, [](const RylDisplayObject* pObject) {
        const auto* pNode = dynamic_cast<const CNode*>(pObject);
        return pNode && pNode->CanBeHandDrawn();
    });
}

void AddClipboardSection(QMenu& menu, CTreeWindow& window)
{
    // Read straight from the model without a recount, which relies on AddGeometrySection having
    // called CountSelection for this same menu.
    const SSelectionCounts& counts = window.m_cTreeModel.m_sSelectionCounts;
    // Generators and nodes do not count here: with three generators and no force selected the sum
    // is 0, and cut, copy and duplicate are greyed out.
    const bool bCanCopy = counts.m_nForces + counts.m_nCollisionObjects > 0;
    const auto Add = [&](const char* pszText, bool bEnabled, std::function<void(CTreeWindow&)> command) {
        AddEntry(menu, window, pszText, std::move(command))->setEnabled(bEnabled);
    };
    // Qt shows what follows the tab in the shortcut column but binds no key to it, so the key has
    // to be handled elsewhere and the two kept in step.
    Add("Cut\tCtrl+X", bCanCopy, &CTreeWindow::SlotCut);
    Add("Copy\tCtrl+C", bCanCopy, &CTreeWindow::SlotCopy);
    Add("Paste\tCtrl+V", CTreeDocument::CanPaste(), &CTreeWindow::SlotPaste);
    Add("Duplicate\tCtrl+D", bCanCopy, &CTreeWindow::SlotDuplicate);
}

// A shorter choice than c_aExtraFlags, whose hints and cages are left out here.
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
    const bool bSelection = window.m_cTreeModel.GetSelectedObjectCount() != 0;
    AddValueEntry(menu, window, "All", /*bAllViewports=*/0, &CTreeWindow::SlotZoomAll);
    AddValueEntry(menu, window, "All (all views)\tA", /*bAllViewports=*/1, &CTreeWindow::SlotZoomAll);
    AddValueEntry(menu, window, "Selected", 0, &CTreeWindow::SlotZoomSelected)->setEnabled(bSelection);
    AddValueEntry(menu, window, "Selected (all views)", 1, &CTreeWindow::SlotZoomSelected)->setEnabled(bSelection);
    menu.addSeparator();

    const auto AddCamera = [&](const char* pszText, ECameraViewCommand eCommand, bool bEnabled) {
        AddValueEntry(menu, window, pszText, int(eCommand), &CTreeWindow::SlotCamera)->setEnabled(bEnabled);
    };
    // The camera commands act on the active projection, so each is enabled by what that projection
    // can do now, not by the selection.
    const CProjection& projection = window.GetActiveProjection();
    AddCamera("Copy camera", ECameraViewCommand::Copy, projection.HasNavigation());
    AddCamera("Paste camera", ECameraViewCommand::Paste, projection.CanPasteView());
    AddCamera("Reset camera\t>", ECameraViewCommand::Reset, projection.HasSavedView());
}

void FillVisibilityMenu(QMenu& menu, CTreeWindow& window)
{
    const auto Add = [&](const char* pszText, EVisibilityAction eAction) {
        return AddValueEntry(menu, window, pszText, int(eAction), &CTreeWindow::SlotVisibilityAction);
    };
    const bool bSelection = window.m_cTreeModel.GetSelectedObjectCount() != 0;
    Add("Toggle selected\tH", EVisibilityAction::ToggleHidden)->setEnabled(bSelection);
    Add("Toggle isolation\tI", EVisibilityAction::ToggleIsolation)->setEnabled(bSelection);
    menu.addSeparator();
    // Stays enabled without a selection, since hidden objects need not be selected.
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
        // The index serves as the text's place, the value stored in the action and the number
        // compared with the property: a Layout of 2 ticks "Two (over under)".
        SetCheckMark(AddValueEntry(menu, window, c_apszLayouts[i], i, &CTreeWindow::SlotLayout),
                     i == window.Property(EWindow::Layout).GetInt());
    }
    menu.addSeparator();
    AddValueEntry(menu, window, "Center window splitter", c_nCenterSplitter, &CTreeWindow::SlotLayout);
}

// A projection without a camera object still lists the styles, but unticked and disabled.
void FillNavigationMenu(QMenu& menu, CTreeWindow& window)
{
    const Ryl3dCamera* pCamera = window.GetActiveProjection().GetCameraObject();
    const RylProperty* pStyle = pCamera ? pCamera->GetNavigationTypeProperty() : nullptr;
    for (int i = 0; i < std::ssize(c_apszNavigationStyles); ++i)
    {
        // The index is captured by value, because the command runs long after the loop has ended.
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
    AddEntry(menu, window, "Properties...", &CTreeWindow::SlotWindowProperties)
        ->setIcon(ToolBarIcon("tree_window_properties.png"));
}
} // namespace

void FillViewportMenu(QMenu& menu, CTreeWindow& window)
{
    const auto AddChoice = [&](const QString& strText, int nChoice, bool bChecked) {
        // The inner lambda copies nChoice; a reference would dangle, since the entry is chosen
        // after this function has returned.
        AddCheckEntry(menu, window, strText, bChecked, [=](CTreeWindow& target) { target.SlotViewport(nChoice); });
    };

    const CProjection& projection = window.GetActiveProjection();
    // The type Camera alone does not say which camera is in use, so the camera object is compared
    // as well. Without this, "Demo camera" would be ticked while the view looks through another
    // one; as it is, no projection is ticked then.
    const bool bOtherCamera =
        projection.GetType() == EProjectionType::Camera && projection.GetCameraObject() != &window.GetDemoCamera();
    for (int i = 0; i < std::ssize(c_apszProjections); ++i)
        AddChoice(c_apszProjections[i], i, i == int(projection.GetType()) && !bOtherCamera);

    // Without a scene, or with one that has no cameras, the separator is left out too.
    if (const CFbxScene* pScene = window.GetFbxScene(); pScene && !pScene->GetCameraNames().empty())
    {
        menu.addSeparator();
        // Scene cameras are numbered upwards from FbxCamera in the order of GetCameraNames, so the
        // third name sends FbxCamera + 2. SlotViewport gets no name, just this number, which holds
        // as long as that order does.
        int nChoice = int(EProjectionType::FbxCamera);
        for (const std::string& strCamera : pScene->GetCameraNames())
            AddChoice(ToEntryText(strCamera), nChoice++, /*bChecked=*/false);
    }

    menu.addSeparator();
    // The entry is worded the other way round from the flag, so it is ticked while
    // m_bShowBackground is false.
    AddCheckEntry(menu, window, "Disable background image", !projection.m_bShowBackground,
                  &CTreeWindow::SlotViewportDisableBackground);
}

void FillContextMenu(QMenu& menu, CTreeWindow& window)
{
    // Comes first for more than looks: it brings the selection counts up to date and may select
    // the tree, and the sections below should see the result.
    AddGeometrySection(menu, window);
    AddNewForceMenu(menu, window);
    AddNewCollisionObjectMenu(menu, window);
    menu.addSeparator();
    FillSelectMenu(*menu.addMenu(ToolBarIcon("selection_only.png"), "Select"), window);
    AddEntry(menu, window, "Toggle hand drawn", &CTreeWindow::SlotConvertToHandDrawn)
        ->setEnabled(IsDrawableNodeSelected(window.m_cTreeModel));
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
