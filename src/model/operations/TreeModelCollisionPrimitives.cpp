// Approximating the tree by a few collision objects: capsules along its largest branches, spheres round its foliage.
#include "framework/app/ScopedProgress.h"
#include "framework/text/Format.h"
#include "model/TreeModel.h"
#include "model/forces/CollisionObject.h"
#include "model/forces/ForceObject.h"
#include "model/graph/ObjectManager.h"
#include "model/nodes/branch/SpineNode.h"
#include "model/nodes/root/StartNode.h"
#include "model/nodes/zone/ZoneNode.h"
#include "model/operations/SphereMerging.h"

#include <algorithm>

namespace
{
constexpr char c_szUndoLabel[] = "generate collision primitives";
constexpr float c_fLeafSphereScale = 1.5f;

void RemoveCollisionObjects(CTreeModel& cModel)
{
    // Ends only because RemoveCollisionObject takes the object off this list. The undo record
    // comes first, while the object is still in the model.
    while (!cModel.m_vCollisionObjects.empty())
    {
        CCollisionObject* pObject = cModel.m_vCollisionObjects.front();
        if (pObject->IsSelected())
            cModel.GetOwner().ClearPropertyBar();
        cModel.GetOwner().RecordUndo(pObject, c_szUndoLabel);
        cModel.RemoveCollisionObject(pObject);
    }
}

void AddCollisionObject(CTreeModel& cModel, const std::string& strName, const SCollisionCapsule& shape, bool bCapsule)
{
    CCollisionObject* pObject = CreateCollisionObject(&cModel);
    pObject->SetShape(shape.m_vecStart, shape.m_fRadius, bCapsule, shape.m_vecEnd);
    pObject->SetName(strName);
    cModel.GetOwner().AddSceneObject(pObject);
    cModel.GetOwner().RecordUndo(pObject, c_szUndoLabel, /*bCreated=*/true);
}

// ---- Capsules ----

// The children that are part of the tree, largest first.
std::vector<const CNode*> GetNextLevel(const std::vector<const CNode*>& vLevel)
{
    std::vector<const CNode*> vNext;
    for (const CNode* pNode : vLevel)
    {
        // A node that is absent for its children keeps everything below it out of the next levels.
        if (pNode->IsPresentForChildren())
            std::ranges::copy_if(pNode->GetChildNodes(), std::back_inserter(vNext),
                                 [](const CNode* pChild) { return pChild->GetIconMark() && pChild->IsPresent(); });
    }
    // Sorts across the whole level, not per parent; equal sizes keep their order.
    std::ranges::stable_sort(vNext, std::greater(), &CNode::GetSortSize);
    return vNext;
}

// Goes level by level, so the limit is spent near the root first. With a limit of 5, and a trunk
// and ten branches that all yield capsules, the trunk and the four largest branches get one.
void AddCapsules(CTreeModel& cModel, const SCollisionDialogSettings& settings)
{
    int nCount = 0;
    for (std::vector<const CNode*> vLevel = {cModel.m_pRootNode}; !vLevel.empty(); vLevel = GetNextLevel(vLevel))
    {
        for (const CNode* pNode : vLevel)
        {
            // Only capsules made count towards the limit, not nodes without one; a limit of zero
            // makes none.
            if (nCount >= settings.m_nBranchCapsules)
                return;
            if (const auto capsule = pNode->GetCollisionCapsule(settings.m_fEncompassPercentage))
                AddCollisionObject(cModel, FormatString("%s Cylinder %d", pNode->GetName(), ++nCount), *capsule,
                                   /*bCapsule=*/true);
        }
    }
}

// ---- Spheres ----

void AddSphereRoundBox(const RylBoundingBox& box, std::vector<SLeafSphere>& vSpheres)
{
    // Half the diagonal reaches the corners: a box of 2 x 4 x 4 has diagonal 6 and radius 3. An
    // invalid box adds nothing.
    if (box.IsValid())
        vSpheres.push_back({box.GetCenter(), 0.5f * box.GetSize().Length()});
}

void AddSphereOfNode(const CNode& node, const SCollisionDialogSettings& settings, std::vector<SLeafSphere>& vSpheres)
{
    if (settings.m_bSphereLeaves && node.IsLeafNode())
    {
        const SLeafSphere sphere = node.GetLeafSphere(/*bPlacedPosition=*/false, /*bAccurate=*/false);
        if (sphere.m_fRadius > 0.0f)
            vSpheres.push_back({sphere.m_vecCentre, sphere.m_fRadius * c_fLeafSphereScale});
        // Returns even when the radius was zero, so that a leaf handled here never gets a sphere
        // round its box as well.
        return;
    }

    const auto* pBranch = dynamic_cast<const CSpineNode*>(&node);
    if ((settings.m_bSphereLeaves && pBranch && pBranch->HasLeafStyleFronds()) ||
        (settings.m_bSphereZones && dynamic_cast<const CZoneNode*>(&node)))
        AddSphereRoundBox(node.GetExtents(), vSpheres);
}

std::vector<SLeafSphere> GatherSpheres(const CTreeModel& cModel, const SCollisionDialogSettings& settings)
{
    std::vector<SLeafSphere> vSpheres;
    std::vector<const CNode*> vQueue;
    if (cModel.m_pRootNode && (settings.m_bSphereLeaves || settings.m_bSphereZones))
        vQueue.push_back(cModel.m_pRootNode);
    // Breadth first over a list that grows in the loop, hence the index: appending may move the
    // storage and invalidate iterators.
    for (size_t i = 0; i < vQueue.size(); ++i)
    {
        const CNode& node = *vQueue[i];
        // An invalid node only loses its own sphere; its children are still visited.
        if (node.IsEffectivelyValid())
            AddSphereOfNode(node, settings, vSpheres);
        std::ranges::copy(node.GetChildNodes(), std::back_inserter(vQueue));
    }

    for (const CForceObject* pForce : cModel.m_vForceObjects)
    {
        if (!settings.m_bSphereForces || !pForce->IsIncludedMesh(/*bNeedMaterial=*/false))
            continue;
        RylBoundingBox box = pForce->GetExtents();
        box.Transform(pForce->GetWorldMatrix());
        AddSphereRoundBox(box, vSpheres);
    }
    return vSpheres;
}

void AddSpheres(CTreeModel& cModel, const SCollisionDialogSettings& settings)
{
    const float fShare = settings.m_fLeafEncompassPercentage;
    std::vector<SLeafSphere> vSpheres = GatherSpheres(cModel, settings);
    // Keeps half the share, rounded, but no fewer than the final number: 100 spheres at a share of
    // 0.8 give 40.5, truncated to 40, if at most 40 are wanted.
    const int nKept =
        std::max(settings.m_nLeafSpheres, TruncateToInt(static_cast<float>(vSpheres.size()) * fShare * 0.5f + 0.5f));
    if (nKept < std::ssize(vSpheres))
    {
        // Largest first, so that the cut drops the smallest.
        std::ranges::stable_sort(vSpheres, std::greater(), &SLeafSphere::m_fRadius);
        vSpheres.resize(nKept);
    }

    int nCount = 0;
    // The share also scales the finished radius. Start and end coincide, as a sphere has no axis.
    for (const SLeafSphere& sphere : MergeSpheres(vSpheres, settings.m_nLeafSpheres))
        AddCollisionObject(cModel, FormatString("Leaf Sphere %d", ++nCount),
                           {sphere.m_vecCentre, sphere.m_vecCentre, sphere.m_fRadius * fShare}, /*bCapsule=*/false);
}
} // namespace

void CTreeModel::GenerateCollisionPrimitives()
{
    if (!GetOwner().HasView())
        return;

    const CScopedWaitCursor cCursor;
    const SCollisionDialogSettings& settings = m_sCollisionSettings;
    // Has to come before the adding, or the new objects would be removed too.
    if (settings.m_bClearExisting)
        RemoveCollisionObjects(*this);
    if (settings.m_bCapsules && m_pRootNode)
        AddCapsules(*this, settings);
    // The count must be positive, since MergeSpheres takes it as size_t and a negative one would
    // become huge. No root is needed here: GatherSpheres checks for it and can still use the
    // forces.
    if (settings.m_bSpheres && settings.m_nLeafSpheres > 0)
        AddSpheres(*this, settings);
    SysApp().OnSelectionChanged();
}
