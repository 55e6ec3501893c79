// Culling the proxies that overlap heavier ones, and taking that back.
#include "framework/text/Format.h"
#include "model/TreeModel.h"
#include "model/graph/Node.h"
#include "model/operations/BoxTree.h"
#include "model/operations/CollisionOperation.h"

#include <algorithm>

namespace
{
constexpr int c_nProxiesPerReport = 256;

// The proxies stand heaviest first. Answers those that stay; none when the user cancels.
std::vector<CNode*> ChooseProxies(const std::vector<CNode*>& vProxies, float fScale, CCollisionOperation& cOperation)
{
    std::vector<RylBoundingBox> vBoxes;
    for (const CNode* pProxy : vProxies)
        vBoxes.push_back(MakeSearchCube(pProxy->GetStartPosition(), std::abs(pProxy->GetCollisionRadius() * fScale)));
    const CBoxTree cBoxes(vBoxes);

    // Only a proxy that stays searches, and it rules out all that it touches: a dense crowd then costs little.
    const int nCount = static_cast<int>(vProxies.size());
    std::vector<bool> vbBlocked(vProxies.size());
    std::vector<CNode*> vKept;
    std::vector<uint32_t> vNear;
    for (int i = 0; i < nCount; ++i)
    {
        if (i % c_nProxiesPerReport == 0 && !cOperation.Update(i, FormatString("Pass %d of %d", i, nCount)))
            return {};
        if (vbBlocked[i])
            continue;

        const CNode& kept = *vKept.emplace_back(vProxies[i]);
        cBoxes.FindOverlaps(vBoxes[i], vNear);
        for (const uint32_t uiOther : vNear)
        {
            const CNode& other = *vProxies[uiOther];
            if (Distance(kept.GetStartPosition(), other.GetStartPosition()) <
                (kept.GetCollisionRadius() + other.GetCollisionRadius()) * fScale)
                vbBlocked[uiOther] = true;
        }
    }
    return vKept;
}
} // namespace

void CTreeModel::CullProxies()
{
    if (m_sDegradation.ForbidsCollision())
        return;

    std::vector<CNode*> vProxies = GatherNodes(*this, &CNode::IsProxyNode);
    for (CNode* pProxy : vProxies)
        pProxy->SetCulled(true);
    std::erase_if(vProxies, [](const CNode* pProxy) { return pProxy->IsDeleted() || !HasPlace(pProxy); });
    std::ranges::stable_sort(vProxies, std::greater(), &CNode::GetCollisionWeight);

    CCollisionOperation cOperation(*this, m_bComputing, "Culling Proxies", static_cast<int>(vProxies.size()));
    for (CNode* pProxy : ChooseProxies(vProxies, m_fProxyCollisionScale, cOperation))
        pProxy->SetCulled(false);
}

void CTreeModel::RestoreProxies()
{
    const std::vector<CNode*> vProxies = GatherNodes(*this, &CNode::IsProxyNode);
    const int nCount = static_cast<int>(vProxies.size());
    CCollisionOperation cOperation(*this, m_bComputing, "Restoring Proxies", nCount);
    for (int i = 0; i < nCount; ++i)
    {
        vProxies[i]->SetCulled(false);
        if (i % c_nProxiesPerReport == 0 && !cOperation.Update(i, FormatString("Proxy %d of %d", i, nCount)))
            break;
    }
}

void CTreeModel::SetProxyCullingEnabled(bool bEnabled)
{
    const bool bChanged = std::exchange(m_bProxyCullingEnabled, bEnabled) != bEnabled;
    if (CanApplyCollision())
    {
        if (bEnabled)
            CullProxies();
        else
            RestoreProxies();
    }
    else if (bChanged && SysApp().IsApplyingUndo())
    {
        // A document brings its proxies' state with it, but an undo step does not; and it must show no progress.
        for (CNode* pProxy : GatherNodes(*this, &CNode::IsProxyNode))
            pProxy->SetCulled(false);
        m_bCullingDue |= bEnabled;
        MarkBatchesForRebuild();
        MarkOverlaysForRebuild();
    }
}

void CTreeModel::SetProxyCollisionScale(float fScale, bool bApplyNow)
{
    m_fProxyCollisionScale = fScale;
    if (bApplyNow && CanApplyCollision())
        CullProxies();
}
