// The document's side of undo: when recording is allowed, and what is refreshed after a step.

#include "framework/app/RylSysApp.h"
#include "model/document/TreeDocument.h"
#include "model/document/UndoHistory.h"
#include "model/graph/Generator.h"

namespace
{
std::string GetNewestName(const CUndoHistory::Stack& stack)
{
    return stack.empty() ? std::string() : stack.back().GetName();
}
} // namespace

void CTreeDocument::RecordUndo(RylPropertyContainer* pObject, const std::string& strLabel, bool bCreated)
{
    if (m_bSerializerBusy && pObject)
        Printf("<error> Object [%s] tried to be added to the undo buffer during a save or load.\n", pObject->GetName());
    else if (m_bSerializerBusy)
        Printf("<error> Null object tried to be added to the undo buffer during a save or load.\n");
    else if (pObject)
    {
        m_bComputeFollowsEdit = m_bComputeFollowsEdit || !m_pUndoHistory->IsApplying();
        m_pUndoHistory->Record(*pObject, strLabel, bCreated);
    }
}

void CTreeDocument::OnDeletingNodes(const std::vector<CNode*>& vNodes)
{
    m_pUndoHistory->RecordLostNodes(vNodes);
}

bool CTreeDocument::IsUndoStepOpen() const
{
    return m_pUndoHistory->IsStepOpen();
}

void CTreeDocument::CloseUndoStep()
{
    // An edit that needs no compute, or that ran its compute itself and left none to run, has its compute behind it.
    if (!m_cTreeModel.IsComputePending())
        m_bComputeFollowsEdit = false;
    m_pUndoHistory->CloseStep();
    if (IsModified() != m_bNamedAsModified)
        UpdateDocumentName();
}

void CTreeDocument::CloseUndoStepAs(const std::string& strLabel)
{
    m_pUndoHistory->NameOpenStep(strLabel);
    CloseUndoStep();
}

size_t CTreeDocument::GetUndoCount() const
{
    return m_pUndoHistory->GetUndoStack().size();
}

size_t CTreeDocument::GetRedoCount() const
{
    return m_pUndoHistory->GetRedoStack().size();
}

std::string CTreeDocument::GetUndoName() const
{
    return GetNewestName(m_pUndoHistory->GetUndoStack());
}

std::string CTreeDocument::GetRedoName() const
{
    return GetNewestName(m_pUndoHistory->GetRedoStack());
}

void CTreeDocument::Undo()
{
    const size_t uiGenerators = m_cTreeModel.m_vGenerators.size();
    m_bComputeFollowsEdit = false;
    m_pUndoHistory->Undo();
    OnUndoStepApplied(uiGenerators);
}

void CTreeDocument::Redo()
{
    const size_t uiGenerators = m_cTreeModel.m_vGenerators.size();
    m_bComputeFollowsEdit = false;
    m_pUndoHistory->Redo();
    OnUndoStepApplied(uiGenerators);
}

void CTreeDocument::OnUndoStepApplied(size_t uiGeneratorsBefore)
{
    m_cTreeModel.DistributeForceObjects();
    for (CGenerator* pGenerator : m_cTreeModel.m_vGenerators)
        pGenerator->RebuildVisibleNodeList();
    m_cTreeModel.UpdateIsolationState();
    m_cTreeModel.MarkBatchesForRebuild();
    UpdateDocumentName();
    if (m_cTreeModel.m_vGenerators.size() != uiGeneratorsBefore)
        SysApp().LayoutGenerationEditor(/*bAnimate=*/false);
}

void CTreeDocument::RevertToLastStep()
{
    Undo();
    ClearUndoStacks(/*bUndo=*/false, /*bRedo=*/true);
}

bool CTreeDocument::EditOrTakeBack(const std::function<bool()>& edit, const std::string& strLabel)
{
    CloseUndoStep();
    CUndoHistory::SRedoAside aside = m_pUndoHistory->SetRedoAside();
    const bool bDone = edit();
    CloseUndoStepAs(strLabel);
    if (!bDone && m_pUndoHistory->IsRecordedSince(aside))
        RevertToLastStep();
    m_pUndoHistory->PutRedoBack(std::move(aside));
    return bDone;
}

void CTreeDocument::RevertCancelledEdit()
{
    // A compute that is part of an undo step or of a save follows no edit of its own, and nor does one that follows a
    // step undone or redone, as when an operation that failed is taken back: its cancel takes back no other edit.
    if (m_pUndoHistory->IsApplying() || m_bSerializerBusy || !m_bComputeFollowsEdit)
        return;

    m_cTreeModel.SetAllSelected(/*bSelect=*/false, /*bDeselectModelFirst=*/false);
    RevertToLastStep();
    SysApp().OnSelectionChanged();
    SysApp().UpdateUndoRedoUI();
    SysApp().RequestRedrawAll();
}

void CTreeDocument::OnComputeCompleted()
{
    // A compute run by the edit itself, while its step is still open, may leave the rest of the edit to the next one:
    // that is known when the step closes.
    if (!m_pUndoHistory->IsStepOpen())
        m_bComputeFollowsEdit = false;
    if (!m_bSerializerBusy && !m_pUndoHistory->IsApplying())
        MakeHeldNodesThatStoreTheirPlace(m_cTreeModel);
}

void CTreeDocument::OnHeldNodesGrown(const std::vector<CNode*>& vNodes)
{
    TakeOnHeldNodes(m_cTreeModel, vNodes, m_vMarksAfterRun);
}

void CTreeDocument::OnComputeRunEnded()
{
    if (!m_vMarksAfterRun.empty())
        MarkAfterRun(m_cTreeModel, std::exchange(m_vMarksAfterRun, {}));
}

void CTreeDocument::ClearUndoStacks(bool bUndo, bool bRedo)
{
    m_pUndoHistory->Clear(bUndo, bRedo);
}
