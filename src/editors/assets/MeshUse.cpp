/*
 * Puts a mesh to use either as the ground of a new zone generator linked to the tree, or as a mesh
 * force made by the model's window. Both paths end in a request to update the generation editor,
 * even if nothing could be added; only JustAddIt returns before it.
 */
#include "editors/assets/MeshUse.h"

#include "framework/app/RylSysApp.h"
#include "model/TreeModel.h"
#include "model/forces/ForceObject.h"
#include "model/graph/Generator.h"
#include "model/graph/Link.h"
#include "model/graph/ObjectManager.h"
#include "model/nodes/zone/ZoneNode.h"
#include "tree_window/TreeWindow.h"

namespace
{
void AddZone(CTreeModel& model, int nMeshIndex)
{
    CGenerator* pTree = model.GetTreeGenerator();
    if (!pTree)
        return;

    // The generator and its link are each recorded as created, so both must exist before their
    // undo call.
    CGenerator* pZone = CreateGenerator(&model, model.GetNodeTemplate(ENodeKind::Zone));
    model.GetOwner().RecordUndo(pZone, "new zone", /*bCreated=*/true);
    model.GetOwner().RecordUndo(CreateLink(&model, pTree, pZone), "link creation", /*bCreated=*/true);
    pZone->SetLevel(1);
    // The zone counts meshes from one: the mesh at index 2 is passed as 3.
    CZoneNode::SetupMeshGenerator(nMeshIndex + 1, pZone->GetKindProperties());
    pZone->DirtyNodes();
    model.Invalidate();

    // Clears the old selection first, so that the zone alone is selected when the change is
    // announced.
    SysApp().SelectAll(false);
    pZone->SetSelected(true);
    SysApp().OnSelectionChanged();
    SysApp().LayoutGenerationEditor(/*bAnimate=*/true);
}

void AddMeshForce(CTreeWindow& window, int nMeshIndex, EMeshUse eUse)
{
    // Mesh forces are numbered after the built-in types, so mesh 0 is c_nForceTypeCount itself.
    CForceObject* pForce = window.AddForce(c_nForceTypeCount + nMeshIndex);
    if (!pForce)
        return;
    if (eUse == EMeshUse::ForceMesh)
        pForce->SetupAsObstacle();
    else
        pForce->SetupAsModelMesh();
}
} // namespace

void UseMesh(CTreeModel& model, CTreeWindow* pWindow, int nMeshIndex, EMeshUse eUse)
{
    if (eUse == EMeshUse::JustAddIt)
        return;
    if (eUse == EMeshUse::Zone)
        AddZone(model, nMeshIndex);
    else if (pWindow)
        AddMeshForce(*pWindow, nMeshIndex, eUse);
    SysApp().RequestGenerationEditorUpdate(/*bAlsoRedrawView=*/true);
}
