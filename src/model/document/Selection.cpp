/*
 * Translates between a model's live selection and a set of GUIDs. IdentifySelection gathers the
 * GUIDs of what is selected; SelectExactly walks the model's object lists and selects each object
 * whose GUID is in the set. A GUID that no object has any more is passed over without an error.
 */
#include "model/document/Selection.h"

#include "model/TreeModel.h"
#include "model/forces/CollisionObject.h"
#include "model/forces/ForceObject.h"
#include "model/graph/Generator.h"
#include "model/graph/Link.h"
#include "model/graph/Node.h"
#include "model/nodes/shared/ControlPoint.h"

SSelectionSet IdentifySelection(CTreeModel& model)
{
    std::vector<RylDisplayObject*> vObjects;
    model.GetSelectedObjects(vObjects);
    SSelectionSet selection;
    for (const RylDisplayObject* pObject : vObjects)
        selection.insert(pObject->GetGuid());
    return selection;
}

void SelectExactly(CTreeModel& model, const SSelectionSet& selection)
{
    const auto SelectAmong = [&](const auto& vObjects) {
        for (RylDisplayObject* pObject : vObjects)
        {
            if (selection.contains(pObject->GetGuid()))
                pObject->SetSelected(true);
        }
    };

    // Cleared first, because the passes below only select and never deselect.
    model.SetAllSelected(/*bSelect=*/false, /*bDeselectModelFirst=*/false);
    SelectAmong(model.m_vGenerators);
    SelectAmong(model.m_vLinks);
    SelectAmong(model.m_vForceObjects);
    SelectAmong(model.m_vCollisionObjects);
    // Nodes are reached through the generators that hold them.
    for (const CGenerator* pGenerator : model.m_vGenerators)
        SelectAmong(pGenerator->GetNodes());
    SelectAmong(std::vector(model.m_vControlPoints)); // selecting one may change the list

    model.MarkBatchesForRebuild();
}
