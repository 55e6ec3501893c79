/*
 * Ties a tree model to its undo history, its selection history and its displayed name. XML reading
 * and writing pass straight to the model, while the modified state is held by the undo history.
 * Selection steps move through stored GUID sets and are then applied to the model.
 */
#include "model/document/TreeDocument.h"

#include "framework/app/RylSysApp.h"
#include "framework/files/Paths.h"
#include "model/document/Selection.h"
#include "model/document/UndoHistory.h"
#include "model/forces/CollisionObject.h"
#include "model/forces/ForceObject.h"
#include "model/graph/Generator.h"
#include "model/graph/Link.h"
#include "model/graph/Node.h"
#include "model/nodes/shared/ControlPoint.h"

namespace
{
constexpr char c_szUnnamed[] = "New Quercoria";

// The history's selection, shown.
void ShowSelection(CTreeModel& model, const SSelectionSet& selection)
{
    // The history has already made this set current, so pushing the same selection again changes
    // nothing and keeps the redo steps.
    SelectExactly(model, selection);
    SysApp().RequestRedrawAll();
    SysApp().UpdatePropertyBar(/*bRebuild=*/true, /*bImmediate=*/false);
}
} // namespace

CTreeDocument::CTreeDocument()
    : m_pUndoHistory(std::make_unique<CUndoHistory>(m_cTreeModel)),
      m_pSelectionHistory(std::make_unique<CSelectionHistory>())
{
    RylBase::SetName(c_szUnnamed);
    m_cTreeModel.SetOwner(this);
}

// Defined where the history types are complete, as unique_ptr needs in order to delete them.
CTreeDocument::~CTreeDocument() = default;

void CTreeDocument::WriteXml(RylXMLInterface& xml)
{
    m_cTreeModel.WriteXml(xml);
}

void CTreeDocument::ReadXml(RylXMLInterface& xml)
{
    m_cTreeModel.ReadXml(xml);
}

bool CTreeDocument::IsModified() const
{
    return m_pUndoHistory->IsModified();
}

void CTreeDocument::MarkModified()
{
    // Marked before the name is rebuilt, because the name's asterisk comes from IsModified.
    m_pUndoHistory->MarkUnsaved();
    UpdateDocumentName();
}

void CTreeDocument::MarkRecovered(const std::string& strPath)
{
    // Set first, since MarkModified builds the name from it.
    m_strFilename = strPath;
    MarkModified();
}

void CTreeDocument::UpdateDocumentName()
{
    const std::string strFile = StripPath(m_strFilename);
    // Remembers which form of the name was last set. An unsaved document without a file shows as
    // "New Quercoria*".
    m_bNamedAsModified = IsModified();
    SetName((strFile.empty() ? c_szUnnamed : strFile) + (m_bNamedAsModified ? "*" : ""));
    SysApp().UpdatePropertyBar(/*bRebuild=*/true, /*bImmediate=*/false);
}

// Reports an error as well as returning false, so call it only when about to serialize.
bool CTreeDocument::IsSerializerFree() const
{
    if (m_bSerializerBusy)
        Printf("<error>Serializer should not be used during another serialization.\n");
    return !m_bSerializerBusy;
}

// Brings up to date what objects derive from one another, after some have been read.
void CTreeDocument::OnObjectsRead()
{
    m_cTreeModel.OnLinksChanged();
    m_cTreeModel.DistributeForceObjects();
    m_cTreeModel.OnMaterialsChanged(/*bGenerators=*/true, /*bNodes=*/true);
    m_cTreeModel.OnMeshesChanged(/*bGenerators=*/true, /*bNodes=*/true);
    m_cTreeModel.OnDisplacementsChanged(/*bGenerators=*/true, /*bNodes=*/true);
    m_cTreeModel.OnMasksChanged(/*bGenerators=*/true, /*bNodes=*/true);
    SysApp().OnSelectionChanged();
}

// ---- Selection history ----

void CTreeDocument::PushSelectionHistory()
{
    m_pSelectionHistory->Push(IdentifySelection(m_cTreeModel));
}

bool CTreeDocument::CanUndoSelection() const
{
    return m_pSelectionHistory->CanUndo();
}

bool CTreeDocument::CanRedoSelection() const
{
    return m_pSelectionHistory->CanRedo();
}

void CTreeDocument::UndoSelection()
{
    // With nothing to step to, the selection and the property bar are left alone.
    if (m_pSelectionHistory->Undo())
        ShowSelection(m_cTreeModel, m_pSelectionHistory->GetCurrent());
}

void CTreeDocument::RedoSelection()
{
    if (m_pSelectionHistory->Redo())
        ShowSelection(m_cTreeModel, m_pSelectionHistory->GetCurrent());
}

// Also empties the history's current set but leaves the model's selection as it is. The next push
// of a non-empty selection therefore records an empty one to step back to.
void CTreeDocument::ClearSelectionHistory()
{
    *m_pSelectionHistory = {};
}
