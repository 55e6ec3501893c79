/*
 * Builds the menus that list, select and add the geometry, forces and collision objects of a tree
 * window. The fill functions append to a menu that the caller supplies and read the model while
 * doing so, so check marks and lists are a snapshot. An entry's action runs later, and where it
 * acts on the window it gets that window as an argument. The submenus that add a force or a
 * collision object are shared by the menus of each kind and by the combined scene object menu,
 * which drops the icons at the end.
 */
#include "assets/Assets.h"
#include "framework/app/RylSysApp.h"
#include "model/forces/CollisionObject.h"
#include "model/forces/ForceObject.h"
#include "model/graph/Node.h"
#include "tree_window/menus/MenuEntries.h"
#include "tree_window/menus/MenuIcons.h"
#include "tree_window/menus/WindowMenus.h"
#include "widgets/Shell.h"

namespace
{
// One number carries two ranges: below c_nForceTypeCount it is an EForceType, and from there on it
// is an index into the mesh list. So c_nForceTypeCount + 2 asks for a force with the third mesh
// listed.
QAction* AddNewForceEntry(QMenu& menu, CTreeWindow& window, const QString& strText, int nKind)
{
    return AddEntry(menu, window, strText, [nKind](CTreeWindow& target) { target.SlotAddForce(nKind); });
}

void RemoveIcons(const QMenu& menu)
{
    // Plain entries have no menu, which ends the recursion. The title of a submenu is an action
    // too, so its icon goes before its entries are visited.
    for (QAction* pAction : menu.actions())
    {
        pAction->setIcon({});
        if (pAction->menu())
            RemoveIcons(*pAction->menu());
    }
}
} // namespace

// ---- Generators ----

void AddDefaultGeneratorEntries(QMenu& menu, CTreeWindow& window)
{
    // The first template is that of the "Tree" generator, of which there is only one.
    const CTreeModel& model = window.m_cTreeModel;
    for (uint32_t i = 1; i < model.GetNodeTemplateCount(); ++i)
    {
        // The index is captured by value, because the loop is long over when the entry is chosen.
        AddEntry(menu, window, "Add default " + ToEntryText(model.GetNodeTemplate(i)->GetClassName()),
                 [i](CTreeWindow&) { Shell().AddDefaultGenerator(int(i)); });
    }
}

void FillAddGeometryMenu(QMenu& menu, CTreeWindow& window)
{
    Shell().FillAddGeneratorMenu(menu);
    // Shift is read while the menu is being filled, so it has to be down as the menu opens;
    // pressing it later adds nothing.
    if (SysApp().IsShiftDown())
    {
        menu.addSeparator();
        AddDefaultGeneratorEntries(menu, window);
    }
}

// ---- Forces ----

void AddForceEntries(QMenu& menu, CTreeWindow& window)
{
    for (const CForceObject* pForce : window.m_cTreeModel.m_vForceObjects)
    {
        // The action keeps the bare pointer, so the entry is of use only while this force exists.
        // Filling the menu anew on opening keeps the list current.
        QAction* pAction = AddCheckEntry(menu, window, ToEntryText(pForce->GetName()), pForce->IsSelected(),
                                         [pForce](CTreeWindow& target) { target.SelectForce(pForce); });
        SetForceActionIcon(pAction, pForce->GetForceType());
    }
}

void AddNewForceMenu(QMenu& parent, CTreeWindow& window)
{
    QMenu& menu = *parent.addMenu(ToolBarIcon("add_only.png"), "Add force");
    for (int nKind = 0; nKind < c_nForceTypeCount; ++nKind)
    {
        // The mesh type is passed over here because it becomes a submenu below. The other types
        // keep their enum value as the number passed on.
        if (const auto eType = EForceType(nKind); eType != EForceType::Mesh)
            SetForceActionIcon(AddNewForceEntry(menu, window, ToEntryText(CForceObject::GetTypeName(eType)), nKind),
                               eType);
    }

    QMenu& meshes = *menu.addMenu("Mesh");
    // The icon goes on the action that stands for the submenu in its parent.
    SetForceActionIcon(meshes.menuAction(), EForceType::Mesh);
    AddNewForceEntry(meshes, window, "No specified mesh", int(EForceType::Mesh));
    const std::vector<SAssetListEntry> vMeshes = window.m_cTreeModel.GetAssets().ListMeshes();
    if (!vMeshes.empty())
        meshes.addSeparator();
    // Mesh numbers start right after the types and follow the order of ListMeshes, so the first
    // mesh gets c_nForceTypeCount itself and cannot be taken for a type.
    for (size_t i = 0; i < vMeshes.size(); ++i)
        AddNewForceEntry(meshes, window, ToEntryText(vMeshes[i].m_strName), c_nForceTypeCount + int(i));
}

void FillForcesMenu(QMenu& menu, CTreeWindow& window)
{
    const size_t uiCount = window.m_cTreeModel.m_vForceObjects.size();
    // Without forces there is nothing to show or select, and the menu shrinks to the submenu that
    // adds one.
    if (uiCount > 0)
    {
        AddEntry(menu, window, "Toggle visibility\t6", &CTreeWindow::SlotToggleForces)
            ->setIcon(ToolBarIcon("toggle_forces.png"));
        menu.addSeparator();
        if (uiCount > 1)
        {
            AddEntry(menu, window, "Select all", [](CTreeWindow& target) {
                // A null force stands for all of them, which is why the entries below must pass a
                // real pointer to select a single one.
                target.SelectForce(nullptr);
            })->setIcon(ToolBarIcon("selection_only.png"));
            menu.addSeparator();
        }
        AddForceEntries(menu, window);
        menu.addSeparator();
    }
    AddNewForceMenu(menu, window);
}

// ---- Collision objects ----

void AddCollisionObjectEntries(QMenu& menu, CTreeWindow& window)
{
    for (const CCollisionObject* pObject : window.m_cTreeModel.m_vCollisionObjects)
    {
        QAction* pAction = AddCheckEntry(menu, window, ToEntryText(pObject->GetName()), pObject->IsSelected(),
                                         [pObject](CTreeWindow& target) { target.SelectCollisionObject(pObject); });
        SetCollisionActionIcon(pAction, pObject->IsCapsule());
    }
}

void AddNewCollisionObjectMenu(QMenu& parent, CTreeWindow& window)
{
    QMenu& menu = *parent.addMenu(ToolBarIcon("add_only.png"), "Add collision object");
    SetCollisionActionIcon(AddEntry(menu, window, "Sphere", &CTreeWindow::SlotAddCollisionSphere), /*bCapsule=*/false);
    SetCollisionActionIcon(AddEntry(menu, window, "Capsule", &CTreeWindow::SlotAddCollisionCapsule), /*bCapsule=*/true);
}

// Built like the forces menu: toggling and selecting need at least one object, "Select all" at
// least two. Adding and generating are offered even when the model has none.
void FillCollisionObjectsMenu(QMenu& menu, CTreeWindow& window)
{
    const size_t uiCount = window.m_cTreeModel.m_vCollisionObjects.size();
    if (uiCount > 0)
    {
        AddEntry(menu, window, "Toggle visibility\t7", &CTreeWindow::SlotToggleCollisionObjects)
            ->setIcon(ToolBarIcon("toggle_collision_objects.png"));
        menu.addSeparator();
        if (uiCount > 1)
        {
            AddEntry(menu, window, "Select all", [](CTreeWindow& target) {
                // Null means every object here as well.
                target.SelectCollisionObject(nullptr);
            })->setIcon(ToolBarIcon("selection_only.png"));
            menu.addSeparator();
        }
        AddCollisionObjectEntries(menu, window);
        menu.addSeparator();
    }
    AddNewCollisionObjectMenu(menu, window);
    menu.addSeparator();
    AddEntry(menu, window, "Generate collision primitives...", &CTreeWindow::SlotGenerateCollisionPrimitives);
}

void FillAddSceneObjectMenu(QMenu& menu, CTreeWindow& window)
{
    AddNewForceMenu(menu, window);
    AddNewCollisionObjectMenu(menu, window);
    // This has to come last, since it strips only what is already in the menu. It also reaches
    // entries that the caller put there before the call.
    RemoveIcons(menu);
}
