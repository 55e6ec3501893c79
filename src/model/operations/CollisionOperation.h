// What leaf collision and proxy culling have in common.
#pragma once

#include "framework/ScopedValue.h"
#include "framework/app/ScopedProgress.h"

#include <vector>

class CNode;
class CTreeModel;

// Shows the progress of an operation on many nodes, and afterwards their new state. The progress report runs the event
// loop, so the model counts as computing meanwhile.
class CCollisionOperation
{
public:
    CCollisionOperation(CTreeModel& cModel, bool& bComputing, const char* pszTitle, int nMaximum);
    ~CCollisionOperation();

    // False once the user has cancelled.
    bool Update(int nValue, const std::string& strText = {});

private:
    CTreeModel& m_cModel;
    CScopedValue<bool> m_cComputing;
    CScopedProgress m_cProgress;
};

// The nodes of the kinds that answer true, in the order of the generators, whose lists are in tree order.
std::vector<CNode*> GatherNodes(const CTreeModel& cModel, bool (CNode::*pfnIsWanted)() const);

// What other nodes hold is left over from some earlier compute.
bool HasPlace(const CNode* pNode);
// The same for a node already known not to be dormant.
bool HasPlaceWhileAwake(const CNode* pNode);
