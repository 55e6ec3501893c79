// The selections that the user has made, to step back and forth through. They are kept as identities, so an object may
// be deleted meanwhile.
#pragma once

#include "framework/object/ObjectGuid.h"

#include <set>
#include <utility>
#include <vector>

using SSelectionSet = std::set<SObjectGuid>;

class CSelectionHistory
{
public:
    // An unchanged selection changes nothing.
    void Push(SSelectionSet selection)
    {
        if (selection == m_current)
            return;
        m_vUndo.push_back(std::exchange(m_current, std::move(selection)));
        m_vRedo.clear();
    }

    bool CanUndo() const { return !m_vUndo.empty(); }
    bool CanRedo() const { return !m_vRedo.empty(); }
    // False when there is nothing to step to.
    bool Undo() { return Step(m_vUndo, m_vRedo); }
    bool Redo() { return Step(m_vRedo, m_vUndo); }
    const SSelectionSet& GetCurrent() const { return m_current; }

private:
    bool Step(std::vector<SSelectionSet>& vFrom, std::vector<SSelectionSet>& vTo)
    {
        if (vFrom.empty())
            return false;
        vTo.push_back(std::exchange(m_current, std::move(vFrom.back())));
        vFrom.pop_back();
        return true;
    }

    SSelectionSet m_current;
    std::vector<SSelectionSet> m_vUndo;
    std::vector<SSelectionSet> m_vRedo;
};
