// The lists of forces and collision objects, and how changes of forces reach the generators.

#include "assets/Assets.h"
#include "framework/app/RylSysApp.h"
#include "model/TreeModel.h"
#include "model/UniqueNames.h"
#include "model/forces/CollisionObject.h"
#include "model/forces/ForceObject.h"
#include "model/graph/Generator.h"

#include <span>
#include <unordered_set>
#include <utility>

namespace
{
// Keeps the model's lists of forces and collision objects, gives new entries unique names and
// passes changes of forces on to the generators. Changed forces are queued in one of two sets, and
// the held set joins the other once the select button is up. PropagateForceChanges hands out a
// changed list first and then flushes the queue. Removal runs the other way round: generators drop
// a force before it is deleted, and deletion also clears it from the queues and the name cache.
template <class T>
std::vector<std::string> GetNames(const COwnedList<T>& vObjects, const RylBase* pLeftOut = nullptr)
{
    std::vector<std::string> vNames;
    for (const T* pObject : vObjects)
    {
        if (pObject != pLeftOut)
            vNames.push_back(pObject->GetName());
    }
    return vNames;
}
} // namespace

// A force that is being renamed is passed as pLeftOut, so that its present name does not clash
// with itself. Outside loading the names are gathered anew for each call. While a document loads
// they are kept in a cache, which saves walking the list for every force read.
std::string CTreeModel::MakeUniqueForceName(const std::string& strName, const CForceObject* pLeftOut) const
{
    if (!SysApp().IsLoadingDocument())
    {
        // The cache belongs to one loading. The first request after it drops the cache, so later
        // renames cannot leave it stale.
        m_oReadingForceNames.reset();
        return MakeUniqueName(strName, GetNames(m_vForceObjects, pLeftOut));
    }
    if (!m_oReadingForceNames)
    {
        // The first request during loading fills the cache from the forces already in the list.
        // From then on OnForceNamed keeps it current.
        m_oReadingForceNames.emplace();
        for (const CForceObject* pForce : m_vForceObjects)
        {
            m_oReadingForceNames->m_cNames.Add(pForce->GetName());
            m_oReadingForceNames->m_mapNames.emplace(pForce, pForce->GetName());
        }
    }
    const auto it = m_oReadingForceNames->m_mapNames.find(pLeftOut);
    return m_oReadingForceNames->m_cNames.MakeUnique(strName, it != m_oReadingForceNames->m_mapNames.end() ? &it->second
                                                                                                           : nullptr);
}

void CTreeModel::OnForceNamed(const CForceObject* pForce, const std::string& strName)
{
    if (!m_oReadingForceNames)
        return;
    const auto [it, bNew] = m_oReadingForceNames->m_mapNames.try_emplace(pForce, strName);
    // A force known before gives its old name back, so that the name becomes free. For a new force
    // try_emplace has already stored the name.
    if (!bNew)
    {
        m_oReadingForceNames->m_cNames.Remove(it->second);
        it->second = strName;
    }
    m_oReadingForceNames->m_cNames.Add(strName);
}

std::string CTreeModel::MakeUniqueCollisionName(const std::string& strBase) const
{
    return MakeFirstFreeName(strBase, GetNames(m_vCollisionObjects));
}

// The list takes ownership, and the returned pointer lasts until the force is removed. The new
// force becomes the sole selection unless objects are being restored, when the selection is left
// as it is.
CForceObject* CTreeModel::AddForceObject(std::unique_ptr<CForceObject> pNewForce, const std::string& strName)
{
    pNewForce->SetName(strName);
    pNewForce->SetLodCount(m_sLod.m_nCount, m_sLod.m_bEnabled);
    CForceObject* pForce = m_vForceObjects.Add(std::move(pNewForce));

    // While a document is read, the forces read before have the asset lists already, and everything is told of the
    // assets once the whole document is read: telling every force again for each new one cost the square of their
    // number.
    if (SysApp().IsLoadingDocument())
    {
        pForce->OnMeshesChanged(m_pAssets->ListMeshes());
        pForce->SetMaterialChoices(m_pAssets->ListMaterials());
        MarkBatchesForRebuild();
        DirtyRootNode();
    }
    else
    {
        OnMeshesChanged(/*bGenerators=*/false, /*bNodes=*/false);
        OnMaterialsChanged(/*bGenerators=*/false, /*bNodes=*/false);
    }
    DistributeForceObjects();

    if (!SysApp().IsRestoringObjects())
    {
        SysApp().SelectAll(false);
        pForce->SetSelected(true);
        SysApp().OnSelectionChanged();
    }
    return pForce;
}

// Does nothing for a force that is not in the list, so a second removal of the same pointer has no
// effect.
void CTreeModel::RemoveForceObject(CForceObject* pForce)
{
    if (!m_vForceObjects.Contains(pForce))
        return;

    // The generators and their nodes let go of the force while it still exists.
    std::vector<CForceObject*> vRemaining = m_vForceObjects;
    std::erase(vRemaining, pForce);
    const std::unordered_set<const CForceObject*> setGoing = {pForce};
    for (CGenerator* pGenerator : m_vGenerators)
    {
        pGenerator->OnForcesChanged(setGoing);
        pGenerator->SyncForceGroups(vRemaining);
    }
    DeleteUnheldForces(pForce);
}

// Deletes one force, or every force when given null. The generators must have let go of them
// already, as nothing here tells them.
void CTreeModel::DeleteUnheldForces(CForceObject* pForce)
{
    // The cache maps force pointers to names, so it would otherwise keep an entry for a deleted
    // force and hold its name taken.
    m_oReadingForceNames.reset();
    // Views either the parameter itself or the list's own storage, without a copy. The list must
    // therefore stay unchanged until the loop is done.
    const std::span<CForceObject* const> vGoing = pForce ? std::span(&pForce, 1) : std::span(m_vForceObjects.Get());
    for (CForceObject* pGoing : vGoing)
    {
        GetOwner().RemoveSceneObject(pGoing);
        // The sets hold plain pointers. A stale one could later match a new force at the same
        // address.
        m_setChangedForces.erase(pGoing);
        m_setHeldForceChanges.erase(pGoing);
    }
    m_vLightmapUvs.clear();
    m_vLightmapUvOwners.clear();
    if (pForce)
        m_vForceObjects.Delete(pForce);
    else
        m_vForceObjects.DeleteAll();
    MarkBatchesForRebuild();
}

void CTreeModel::RemoveCollisionObject(CCollisionObject* pObject)
{
    if (!m_vCollisionObjects.Contains(pObject))
        return;

    GetOwner().RemoveSceneObject(pObject);
    m_vCollisionObjects.Delete(pObject);
}

void CTreeModel::DistributeForceObjects()
{
    for (CGenerator* pGenerator : m_vGenerators)
        pGenerator->SyncForceGroups(m_vForceObjects);
    m_bForceListChanged = false;
}

void CTreeModel::QueueForceRecompute(CForceObject* pForce)
{
    // Changes are held back only while the select button is down and both degradation settings are
    // on. Otherwise they are reported with the next frame.
    const bool bHold = m_sDegradation.m_bInteractiveEnabled && m_sDegradation.m_bDegradeForces &&
                       SysApp().IsMouseButtonDown(EMouseAction::Select);
    (bHold ? m_setHeldForceChanges : m_setChangedForces).insert(pForce);
    SysApp().RequestRedraw();
    // Nothing else may ask for a frame once the button is released, and that frame reports the held change.
    if (bHold)
        SysApp().StartDegradationRecoveryTimer();
}

// Returns the number of listed forces plus what each generator reports. With 10 forces, one of
// them changed, and three generators that return 4 each, the result is 22. With no listed change
// it is 10.
size_t CTreeModel::FlushForceRecomputes()
{
    if (!SysApp().IsMouseButtonDown(EMouseAction::Select))
    {
        m_setChangedForces.merge(m_setHeldForceChanges);
        // Merging leaves behind the entries that the other set had already, so the held set is
        // emptied explicitly.
        m_setHeldForceChanges.clear();
    }

    // The queue is emptied before any generator is told, so a change queued meanwhile waits for
    // the next flush instead of being lost.
    const std::set<const CForceObject*> setChanged = std::exchange(m_setChangedForces, {});
    std::unordered_set<const CForceObject*> setListed;
    // Walking the list and not the queue drops queued pointers that are no longer listed, without
    // following them.
    for (const CForceObject* pForce : m_vForceObjects)
    {
        if (setChanged.contains(pForce))
            setListed.insert(pForce);
    }
    size_t uiGoneThrough = m_vForceObjects.size();
    if (setListed.empty())
        return uiGoneThrough;
    for (CGenerator* pGenerator : m_vGenerators)
        uiGoneThrough += pGenerator->OnForcesChanged(setListed);
    return uiGoneThrough;
}

void CTreeModel::PropagateForceChanges()
{
    // The list goes first, so that the generators have a new force in their groups before they
    // hear that it changed.
    if (m_bForceListChanged)
        DistributeForceObjects();
    if (!m_setChangedForces.empty() || !m_setHeldForceChanges.empty())
        FlushForceRecomputes();
}
