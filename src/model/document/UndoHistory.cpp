/*
 * Gathers changes to a model into undo steps and plays them back in either direction. The first
 * record opens a step, later ones join it until it is closed, and applying a step builds its
 * opposite for the other stack. Records go to that opposite while a step is applied, and otherwise
 * to the newest step of the stack that last changed. State numbers carried by the steps tell
 * whether the model differs from its saved state.
 */
#include "model/document/UndoHistory.h"

#include "framework/ScopedValue.h"
#include "model/graph/Node.h"

namespace
{
// What would not grow again with the node: the user's edits, deletion and hiding, and a place of its own.
void CollectNodesWithWork(CNode& node, std::vector<CNode*>& vNodes)
{
    if (node.IsEdited() || node.IsDeleted() || node.IsHiddenByUser() || node.HoldsItsPlace() || !node.AllowsForces())
        vNodes.push_back(&node);
    for (CNode* pChild : node.GetChildNodes())
        CollectNodesWithWork(*pChild, vNodes);
}
} // namespace

void CUndoHistory::Record(RylPropertyContainer& object, const std::string& strLabel, bool bCreated)
{
    // What a change that is still pending sets off belongs to the step before.
    if (!bCreated && !m_bStepOpen)
        object.RefreshIfDirty();

    if (!IsApplying())
    {
        if (!m_bStepOpen)
            OpenStep(strLabel);
        // A label that differs from the step's name turns the name into "multiple actions".
        m_undo.back().MergeName(strLabel);
    }

    if (bCreated)
        GetLatestStep()->RecordCreated(object);
    else
        GetLatestStep()->Record(object);
}

void CUndoHistory::RecordLostNodes(const std::vector<CNode*>& vNodes)
{
    CUndoStep* pStep = GetLatestStep();
    if (!pStep)
        return;

    std::vector<CNode*> vWithWork;
    for (CNode* pNode : vNodes)
        CollectNodesWithWork(*pNode, vWithWork);
    for (CNode* pNode : vWithWork)
        pStep->Record(*pNode);
    // Recording into a closed step unpacks its snapshot, so it is packed again here. An open step,
    // or one being built, is closed by its own path.
    if (!m_bStepOpen && !IsApplying())
        pStep->Close();
}

CUndoStep* CUndoHistory::GetLatestStep()
{
    if (m_pOpposite)
        return m_pOpposite;
    return m_pLatestStack->empty() ? nullptr : &m_pLatestStack->back();
}

void CUndoHistory::OpenStep(const std::string& strLabel)
{
    m_undo.emplace_back(m_model, strLabel, ++m_uiLastState);
    // The state is read before the step is dropped: when step 101 pushes out step 1, undoing
    // everything leads to the state after step 1.
    for (; m_undo.size() > c_uiMaxUndoSteps; m_undo.pop_front())
        m_uiOldestState = m_undo.front().GetState();
    m_redo.clear();
    m_pLatestStack = &m_undo;
    m_bStepOpen = true;
}

void CUndoHistory::CloseStep()
{
    if (!std::exchange(m_bStepOpen, false))
        return;
    m_undo.back().RecordOcclusionSettings();
    m_undo.back().Close();
}

void CUndoHistory::NameOpenStep(const std::string& strLabel)
{
    if (m_bStepOpen)
        m_undo.back().SetName(strLabel);
}

void CUndoHistory::ApplyUndoStep(Stack& from, Stack& to)
{
    CloseStep();
    if (from.empty() || IsApplying())
        return;

    CUndoStep step = std::move(from.back());
    from.pop_back();
    // The opposite keeps the state number. With a save at state 5, an undo leads to 4 and counts
    // as modified, and a redo leads back to 5.
    CUndoStep opposite(m_model, step.GetName(), step.GetState());
    {
        // Ends before the opposite is moved onto its stack, so the pointer does not outlast the
        // object.
        const CScopedValue applying(m_pOpposite, &opposite);
        step.Apply(opposite);
    }
    opposite.Close();
    to.push_back(std::move(opposite));
    m_pLatestStack = &to;
}

void CUndoHistory::Clear(bool bUndo, bool bRedo)
{
    if (bUndo)
    {
        // Must come before the stack is cleared, because the state is read from its newest step.
        m_uiOldestState = GetState();
        m_undo.clear();
        m_bStepOpen = false;
    }
    if (bRedo)
        m_redo.clear();
}

CUndoHistory::SRedoAside CUndoHistory::SetRedoAside()
{
    SRedoAside aside{
        .m_steps = std::move(m_redo), .m_bLatest = m_pLatestStack == &m_redo, .m_uiLastState = m_uiLastState};
    m_redo.clear();
    return aside;
}

void CUndoHistory::PutRedoBack(SRedoAside aside)
{
    // A step recorded since and kept has dropped them.
    if (!m_redo.empty() || IsRecordedSince(aside))
        return;
    m_redo = std::move(aside.m_steps);
    m_pLatestStack = aside.m_bLatest ? &m_redo : &m_undo;
}

std::vector<CAssets::SFileUse> CUndoHistory::ListFileUses(const Stack& stack)
{
    std::vector<CAssets::SFileUse> vUses;
    for (const CUndoStep& step : stack)
        vUses.insert(vUses.end(), step.GetAssetFileUses().begin(), step.GetAssetFileUses().end());
    return vUses;
}

void CUndoHistory::MarkSaved()
{
    // Later changes would otherwise join the open step under the same state number, and the model
    // would still count as saved.
    CloseStep();
    m_uiSavedState = GetState();
}
