/*
 * Renames the one selected generator, force or collision object. The check that enables the
 * command and the command itself share FindObjectToRename, so they agree on what can be renamed.
 */
#include "app/commands/EditCommands.h"

#include "app/dialogs/FormDialog.h"
#include "framework/app/RylSysApp.h"
#include "model/forces/CollisionObject.h"
#include "model/forces/ForceObject.h"
#include "model/graph/Generator.h"
#include "tree_window/TreeWindow.h"

namespace
{
// Gathers the selection across all three lists before counting, so one generator and one force
// together give null, as does an empty selection.
RylDisplayObject* FindObjectToRename(const CTreeModel& model)
{
    std::vector<RylDisplayObject*> vSelected;
    const auto Gather = [&](const auto& vObjects) {
        std::ranges::copy_if(vObjects, std::back_inserter(vSelected), &RylSandboxIcon::IsSelected);
    };
    Gather(model.m_vGenerators);
    Gather(model.m_vForceObjects);
    Gather(model.m_vCollisionObjects);
    return vSelected.size() == 1 ? vSelected.front() : nullptr;
}
} // namespace

bool CanRenameSelection(CTreeWindow& window)
{
    return FindObjectToRename(window.m_cTreeModel) != nullptr;
}

void RenameSelection(QWidget* pwParent, CTreeWindow& window)
{
    RylDisplayObject* pObject = FindObjectToRename(window.m_cTreeModel);
    if (!pObject)
        return;

    QString strName = QString::fromStdString(pObject->GetName());
    CFormDialog form("Rename", pwParent);
    form.AddText("Name", strName);
    // The form edits the local copy strName. Cancelling, clearing the name or leaving it unchanged
    // ends here, before an undo step is recorded.
    if (!form.Run() || strName.isEmpty() || strName.toStdString() == pObject->GetName())
        return;

    // Must come before SetName, while the object still has its old name.
    window.RecordUndo(pObject, "rename");
    pObject->SetName(strName.toStdString());
    window.m_cTreeModel.DistributeForceObjects(); // generators list the forces by name
    SysApp().UpdatePropertyBar(/*bRebuild=*/true, /*bImmediate=*/false);
    SysApp().OnSelectionChanged();
}
