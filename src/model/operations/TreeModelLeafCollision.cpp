// Spreading and culling all the leaves of a model, by hand or after every compute, and taking both back.
#include "framework/text/Format.h"
#include "model/TreeModel.h"
#include "model/nodes/leaf/LeafNode.h"
#include "model/nodes/root/StartNode.h"
#include "model/operations/CollisionOperation.h"
#include "model/operations/SphereCollision.h"

namespace
{
constexpr uint32_t c_uiCullSeed = 444;
constexpr int c_nLeavesPerReport = 1024;

bool IsDocumentBeingRestored()
{
    return SysApp().IsRestoringObjects() || SysApp().IsApplyingUndo();
}

// Only leaf nodes answer IsLeafNode. Called as what they are, they need no look-up in a table of virtual functions,
// which for each of many thousands of leaves would be one more fetch from memory.
CLeafNode* AsLeaf(CNode* pNode)
{
    return static_cast<CLeafNode*>(pNode);
}

// What the end of culling needs of a leaf, read with its sphere.
struct SLeafState
{
    bool m_bHasPlace = false;
    bool m_bCollisionMark = false; // stands for culled while the leaf has no place
    bool m_bCulled = false;        // before this culling
};

// A fresh compute would not have made the leaves of a dormant parent, so they are dropped and take no draws. Leaves of
// one parent stand together in the generators' lists, so each parent's dormancy is found once, and each leaf is read
// in one pass.
std::vector<SCullSphere> MakeCullSpheres(std::vector<CNode*>& vLeaves, float fTolerance, bool bAccurate,
                                         std::vector<SLeafState>& vStates)
{
    CRandomStream cStream(c_uiCullSeed);
    std::vector<SCullSphere> vSpheres;
    vSpheres.reserve(vLeaves.size());
    vStates.reserve(vLeaves.size());
    const CNode* pLastParent = nullptr;
    bool bParentHoldsBack = false;
    size_t uiKept = 0;
    for (CNode* pNode : vLeaves)
    {
        const CLeafNode* pLeaf = AsLeaf(pNode);
        const CNode* pParent = pLeaf->GetParentNode();
        if (pParent != pLastParent)
        {
            pLastParent = pParent;
            bParentHoldsBack =
                pParent && (pParent->GetCollisionMark() || pParent->HasChildGenerationFailed() || pParent->IsDormant());
        }
        if (bParentHoldsBack)
            continue;

        vLeaves[uiKept++] = pNode;
        const bool bHasPlace = HasPlaceWhileAwake(pLeaf);
        vStates.push_back({bHasPlace, pLeaf->GetCollisionMark(), pLeaf->IsCulled()});
        const SLeafSphere sphere = pLeaf->GetLeafSphere(/*bPlacedPosition=*/false, bAccurate);
        const float fScalar = pLeaf->GetCullScalar();
        vSpheres.push_back({.m_vecCentre = sphere.m_vecCentre,
                            .m_fRadius = sphere.m_fRadius * fTolerance * fScalar,
                            .m_bCulled = !bHasPlace,
                            .m_fDraw = cStream.Draw(),
                            .m_fWeight = fScalar,
                            .m_bProtected = pLeaf->IsEdited()});
    }
    vLeaves.resize(uiKept);
    return vSpheres;
}
} // namespace

// ---- The four operations ----

void CTreeModel::SpreadLeaves()
{
    std::vector<CNode*> vLeaves = GatherNodes(*this, &CNode::IsLeafNode);
    std::erase_if(vLeaves,
                  [](const CNode* pLeaf) { return pLeaf->IsHidden() || pLeaf->IsCulled() || !HasPlace(pLeaf); });

    std::vector<SSpreadSphere> vSpheres;
    for (const CNode* pLeaf : vLeaves)
    {
        const SLeafSphere sphere = pLeaf->GetLeafSphere(/*bPlacedPosition=*/true, /*bAccurate=*/false);
        vSpheres.push_back({sphere.m_vecCentre, sphere.m_fRadius, pLeaf->GetSpreadScalar()});
    }

    CCollisionOperation cOperation(*this, m_bComputing, "Spreading out leaves", c_nMaxSpreadPasses);
    const std::vector<RylVector3> vPositions = SpreadSpheres(vSpheres, m_fLeafSpreadFactor, [&](int nPass, int nLeaf) {
        return cOperation.Update(nPass, FormatString("Iteration %d of %d, leaf %d of %d\n", nPass, c_nMaxSpreadPasses,
                                                     nLeaf, static_cast<int>(vLeaves.size())));
    });
    // Pushes that add up beyond what a float holds leave a leaf where it was placed.
    for (size_t i = 0; i < vLeaves.size(); ++i)
    {
        const bool bReached = (vPositions[i] - vSpheres[i].m_vecCentre).IsFinite();
        vLeaves[i]->SetSpreadPosition(bReached ? vPositions[i] : vSpheres[i].m_vecCentre);
    }
}

void CTreeModel::CullLeaves()
{
    if (!m_pRootNode || IsDocumentBeingRestored())
        return;
    const bool bViewBased = m_pRootNode->Edit(ETree::LeafViewBased).GetBool();
    const bool bAccurate = m_pRootNode->Edit(ETree::LeafCollisionTest).GetChoiceIndex() != 0;
    const bool bByOctree = m_eLeafCollisionStyle == ELeafCollisionStyle::Accelerated ||
                           (m_eLeafCollisionStyle == ELeafCollisionStyle::BestGuess && m_sLod.m_nCount < 2);

    std::vector<CNode*> vLeaves = GatherNodes(*this, &CNode::IsLeafNode);
    std::vector<SLeafState> vStates;
    std::vector<SCullSphere> vSpheres = MakeCullSpheres(vLeaves, m_fLeafCullTolerance, bAccurate, vStates);

    if (const SCameraView* pView = bViewBased ? GetOwner().GetActiveView() : nullptr)
    {
        for (size_t i = 0; i < vLeaves.size(); ++i)
            vSpheres[i].m_bCulled |= vLeaves[i]->IsHidden();
        ProjectSpheresOntoView(vSpheres, *pView);
    }

    CCollisionOperation cOperation(*this, m_bComputing, "Culling leaves", 0);
    if (bByOctree && !bViewBased)
    {
        CullSpheresByOctree(vSpheres);
    }
    else
    {
        CullSpheres(vSpheres, [&](int nPass, int nLeaf) {
            return cOperation.Update(nLeaf, FormatString("Iteration %d, leaf %d of %d\n", nPass + 1, nLeaf,
                                                         static_cast<int>(vLeaves.size())));
        });
    }

    // A leaf that merely found no place must show again as soon as it does. A leaf that keeps its state is not
    // touched again, which spares fetching it from memory.
    for (size_t i = 0; i < vLeaves.size(); ++i)
    {
        const SLeafState& state = vStates[i];
        const bool bCulled = state.m_bHasPlace ? vSpheres[i].m_bCulled : state.m_bCollisionMark;
        if (bCulled != state.m_bCulled)
            AsLeaf(vLeaves[i])->SetCulled(bCulled);
    }
}

void CTreeModel::RestoreLeafPositions()
{
    const std::vector<CNode*> vLeaves = GatherNodes(*this, &CNode::IsLeafNode);
    CCollisionOperation cOperation(*this, m_bComputing, "Restoring leaf positions", 0);
    for (size_t i = 0; i < vLeaves.size(); ++i)
    {
        vLeaves[i]->RestorePosition();
        if (i % c_nLeavesPerReport == 0 && !cOperation.Update(0))
            break;
    }
}

void CTreeModel::RestoreCulledLeaves()
{
    if (IsDocumentBeingRestored())
        return;
    const std::vector<CNode*> vLeaves = GatherNodes(*this, &CNode::IsLeafNode);
    const int nCount = static_cast<int>(vLeaves.size());
    CCollisionOperation cOperation(*this, m_bComputing, "Restoring culled leaves", nCount);
    for (int i = 0; i < nCount; ++i)
    {
        vLeaves[i]->SetCulled(false);
        if (i % c_nLeavesPerReport == 0 && !cOperation.Update(i, FormatString("Restoring %d of %d", i, nCount)))
            break;
    }
}

// ---- Automatic collision ----

void CTreeModel::ApplyAutomaticLeafCollision()
{
    if (std::exchange(m_bLeafRestoreDue, false))
    {
        RestoreCulledLeaves();
        RestoreLeafPositions();
    }
    if (!m_bLeafCollisionEnabled || m_sDegradation.ForbidsCollision())
        return;

    switch (m_eLeafAutoCollision)
    {
    case ELeafAutoCollision::None:
        break;
    case ELeafAutoCollision::Cull:
        CullLeaves();
        break;
    case ELeafAutoCollision::Spread:
        SpreadLeaves();
        break;
    case ELeafAutoCollision::SpreadThenCull:
        RestoreCulledLeaves();
        SpreadLeaves();
        CullLeaves();
        break;
    case ELeafAutoCollision::CullThenSpread:
        RestoreLeafPositions();
        CullLeaves();
        SpreadLeaves();
        break;
    default:
        Printf("<error>[INTERNAL ERROR] Invalid leaf auto collision style [%d].\n",
               static_cast<int>(m_eLeafAutoCollision));
        break;
    }
}

bool CTreeModel::CanApplyCollision() const
{
    return m_bComputeCompleted && !IsDocumentBeingRestored();
}

// A document that is being read brings its leaves' state with it. An undo step does not, and the leaves catch up
// with the settings once it is over.
void CTreeModel::ReapplyLeafCollision(bool bRestoreFirst)
{
    if (!CanApplyCollision() && !SysApp().IsApplyingUndo())
        return;
    m_bLeafRestoreDue |= bRestoreFirst;
    if (CanApplyCollision())
        ApplyAutomaticLeafCollision();
    else
        m_bCullingDue = true;
}

// ---- Settings ----

void CTreeModel::SetLeafCullTolerance(float fTolerance, bool bApplyNow)
{
    m_fLeafCullTolerance = fTolerance;
    if (bApplyNow && CanApplyCollision())
        CullLeaves();
}

void CTreeModel::SetLeafSpreadFactor(float fFactor, bool bApplyNow)
{
    m_fLeafSpreadFactor = fFactor;
    if (bApplyNow && CanApplyCollision())
        SpreadLeaves();
}

void CTreeModel::SetLeafCollisionEnabled(bool bEnabled)
{
    if (std::exchange(m_bLeafCollisionEnabled, bEnabled) != bEnabled)
        ReapplyLeafCollision(/*bRestoreFirst=*/!bEnabled);
}

void CTreeModel::SetLeafAutoCollision(ELeafAutoCollision eAutomatic)
{
    m_eLeafAutoCollision = eAutomatic;
    ReapplyLeafCollision(/*bRestoreFirst=*/true);
}

void CTreeModel::SetLeafCollisionStyle(ELeafCollisionStyle eStyle)
{
    m_eLeafCollisionStyle = eStyle;
    ReapplyLeafCollision(/*bRestoreFirst=*/true);
}
