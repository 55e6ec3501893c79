// Putting a newly imported mesh to work in the model.
#pragma once

class CTreeModel;
class CTreeWindow;

enum class EMeshUse
{
    JustAddIt,
    ForceMesh, // branches grow around it and cling to it
    Zone,
    ModelMesh
};

// Records its own undo step. Forces are made by the model's window: without one, only a zone can be added.
void UseMesh(CTreeModel& model, CTreeWindow* pWindow, int nMeshIndex, EMeshUse eUse);
