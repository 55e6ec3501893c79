// The undo and redo stacks of one model, and which of its states is the saved one.
#pragma once

#include "model/document/UndoStep.h"

#include <deque>

class CNode;

class CUndoHistory
{
public:
    using Stack = std::deque<CUndoStep>; // the newest step is the last
    static constexpr size_t c_uiMaxUndoSteps = 100;

    explicit CUndoHistory(CTreeModel& model) : m_model(model) {}

    const Stack& GetUndoStack() const { return m_undo; }
    const Stack& GetRedoStack() const { return m_redo; }

    // Opens a step when none is open.
    void Record(RylPropertyContainer& object, const std::string& strLabel, bool bCreated);
    // Adds those nodes at and below the given ones that carry the user's work to the step that takes back the
    // latest change, even when that step is closed: most nodes go in the compute that follows an edit.
    void RecordLostNodes(const std::vector<CNode*>& vNodes);
    bool IsStepOpen() const { return m_bStepOpen; }
    void CloseStep();
    // One label for an edit that is made of several others.
    void NameOpenStep(const std::string& strLabel);

    // These close the open step first.
    void Undo() { ApplyUndoStep(m_undo, m_redo); }
    void Redo() { ApplyUndoStep(m_redo, m_undo); }
    bool IsApplying() const { return m_pOpposite != nullptr; }
    void Clear(bool bUndo, bool bRedo);

    // The files that the asset records which an undo can bring back name, with those records: the library as each
    // step on the undo stack recorded it.
    std::vector<CAssets::SFileUse> ListUndoableFileUses() const { return ListFileUses(m_undo); }
    // Likewise for a redo. The next step that is recorded drops these, so that an edit of this model that records one
    // before it changes a file need not count them.
    std::vector<CAssets::SFileUse> ListRedoableFileUses() const { return ListFileUses(m_redo); }

    // The redo steps, set aside while an edit that may fail records a step of its own. When that step has been
    // taken back for good, they are put back as they were; otherwise they are dropped, as the step dropped them.
    struct SRedoAside
    {
        Stack m_steps;
        bool m_bLatest = false; // the newest of them took back the latest change
        uint64_t m_uiLastState = 0;
    };
    SRedoAside SetRedoAside();
    void PutRedoBack(SRedoAside aside);
    bool IsRecordedSince(const SRedoAside& aside) const
    {
        return !m_undo.empty() && m_undo.back().GetState() > aside.m_uiLastState;
    }

    bool IsModified() const { return m_uiSavedState != GetState(); }
    void MarkSaved();
    void MarkUnsaved() { m_uiSavedState.reset(); }

private:
    uint64_t GetState() const { return m_undo.empty() ? m_uiOldestState : m_undo.back().GetState(); }
    void OpenStep(const std::string& strLabel);
    void ApplyUndoStep(Stack& from, Stack& to);
    CUndoStep* GetLatestStep();
    static std::vector<CAssets::SFileUse> ListFileUses(const Stack& stack);

    CTreeModel& m_model;
    Stack m_undo;
    Stack m_redo;
    bool m_bStepOpen = false;
    Stack* m_pLatestStack = &m_undo;  // its newest step takes back the latest change
    CUndoStep* m_pOpposite = nullptr; // the step being built while another is applied

    uint64_t m_uiLastState = 0;
    uint64_t m_uiOldestState = 0; // the state that undoing everything leads to
    std::optional<uint64_t> m_uiSavedState = 0;
};
