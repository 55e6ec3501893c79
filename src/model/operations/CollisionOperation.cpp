#include "model/operations/CollisionOperation.h"

#include "model/TreeModel.h"
#include "model/graph/Generator.h"
#include "model/graph/Node.h"

CCollisionOperation::CCollisionOperation(CTreeModel& cModel, bool& bComputing, const char* pszTitle, int nMaximum)
    : m_cModel(cModel), m_cComputing(bComputing, true), m_cProgress(pszTitle, nMaximum, /*bCancelButton=*/true)
{
}

CCollisionOperation::~CCollisionOperation()
{
    m_cModel.MarkBatchesForRebuild();
    m_cModel.MarkOverlaysForRebuild();
    SysApp().RequestRedraw();
}

// The display of an enclosing operation, and its Cancel button, are not this one's.
bool CCollisionOperation::Update(int nValue, const std::string& strText)
{
    return !m_cProgress.OwnsDisplay() || m_cProgress.Update(nValue, strText);
}

std::vector<CNode*> GatherNodes(const CTreeModel& cModel, bool (CNode::*pfnIsWanted)() const)
{
    std::vector<CNode*> vNodes;
    for (const CGenerator* pGenerator : cModel.m_vGenerators)
    {
        if ((pGenerator->GetTemplateNode()->*pfnIsWanted)())
            pGenerator->CollectNodes(vNodes);
    }
    return vNodes;
}

bool HasPlace(const CNode* pNode)
{
    return !pNode->IsDormant() && HasPlaceWhileAwake(pNode);
}

bool HasPlaceWhileAwake(const CNode* pNode)
{
    // After a compute hardly any node still needs one; asking that first spares looking at what hides it.
    const bool bSkippedByCompute = pNode->NeedsCompute() && pNode->IsSelfOrGeneratorHidden();
    return pNode->IsValidPosition() && !pNode->GetCollisionMark() && !bSkippedByCompute;
}
