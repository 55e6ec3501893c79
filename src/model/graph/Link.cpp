/*
 * Joins a source generator to a target while keeping the graph free of cycles. SetEnds asks
 * CanJoin first and changes nothing on a refusal; otherwise it stores the ends, renames the link
 * and, if the link is in the model, reports the change. Either end may be null, which leaves the
 * link half open.
 */
#include "model/graph/Link.h"

#include "framework/ScopedValue.h"
#include "model/TreeModel.h"
#include "model/graph/Generator.h"

void CLink::ReleaseHeldObjects()
{
    if (m_pTarget)
        m_pTarget->ReleaseAllNodes();
    RylInput::ReleaseHeldObjects();
}

SObjectGuid CLink::GetClassGuid() const
{
    return {{0x91F591DE, 0x4C570154, 0x59C83887, 0x4F901991}};
}

std::string CLink::GetClassName() const
{
    return "Link";
}

bool CLink::SetEnds(CGenerator* pSource, CGenerator* pTarget)
{
    if (!CanJoin(pSource, pTarget))
        return false;

    if (m_pSource && m_pTarget && (pSource != m_pSource || pTarget != m_pTarget))
        m_pTarget->ReleaseAllNodes(); // they grew through the old ends
    m_pSource = pSource;
    m_pTarget = pTarget;
    Rename();
    if (m_bInModel)
        m_pModel->OnLinksChanged();
    return true;
}

bool CLink::CanJoin(const CGenerator* pSource, const CGenerator* pTarget)
{
    if (pTarget && pTarget->IsRootGenerator())
        return false;
    // With cycle checks deferred, only a generator linked to itself is refused here. Longer loops
    // pass, and so does a null target.
    if (m_pModel->DefersCycleChecks())
        return !pTarget || pSource != pTarget;

    // The edge that this link has been until now is no part of any cycle.
    const CScopedValue noSource(m_pSource, nullptr);
    const CScopedValue noTarget(m_pTarget, nullptr);
    return !pSource || !pTarget || !m_pModel->WouldCloseCycle(pSource, pTarget);
}

void CLink::Rename()
{
    std::string strName = m_pSource ? m_pSource->GetName() + "->" : "";
    if (m_pTarget)
        strName += m_pTarget->GetName();
    SetName(strName);
}
