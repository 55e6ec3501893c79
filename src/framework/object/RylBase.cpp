/*
 * Keeps names, lifetime tokens and two-sided hold links in state that is allocated on first need.
 * Each link is stored in the holder's set and in the held object's list, and both change together.
 * An owner first calls ReleaseHeldObjects, which lets holders let go, and then destroys the
 * object; the destructor cuts whatever links remain.
 */
#include "framework/object/RylBase.h"

#include "framework/app/Messages.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

struct RylBase::SHoldRecord
{
    std::vector<RylBase*> m_vHolders;       // few, and told in the order in which they came
    std::unordered_set<RylBase*> m_setHeld; // may be many: a window holds everything selected
};

RylBase::RylBase() = default;

RylBase::~RylBase()
{
    if (!Holds())
        return;
    if (!Holds()->m_vHolders.empty() && HasName())
        Printf("<error> Object [%s] was deleted without being released by holders correctly.\n", m_pRare->m_strName);

    // No other object's record may go on naming this one.
    for (RylBase* pHolder : Holds()->m_vHolders)
        pHolder->Holds()->m_setHeld.erase(this);
    ReleaseAllHeld();
}

const std::string& RylBase::GetName() const
{
    static const std::string c_strUndefined = "undefined";
    return HasName() ? m_pRare->m_strName : c_strUndefined;
}

bool RylBase::SetName(const std::string& strName)
{
    // Clearing a name that was never set allocates nothing.
    if (m_pRare || !strName.empty())
        GetRareState().m_strName = strName;
    return true;
}

void RylBase::Hold(RylBase* pOther)
{
    // Links are not counted: a repeated Hold adds nothing, and one Release ends it.
    if (pOther && GetHoldRecord().m_setHeld.insert(pOther).second)
        pOther->GetHoldRecord().m_vHolders.push_back(this);
}

void RylBase::Release(RylBase* pOther)
{
    // pOther is followed only once the set has proved the link, so null or an object not held does
    // nothing.
    if (Holds() && Holds()->m_setHeld.erase(pOther) != 0)
        std::erase(pOther->Holds()->m_vHolders, this);
}

bool RylBase::IsHolding(const RylBase* pOther) const
{
    return Holds() && Holds()->m_setHeld.contains(const_cast<RylBase*>(pOther));
}

void RylBase::ReleaseHeldObjects()
{
    if (Holds())
    {
        const std::vector<RylBase*>& vHolders = Holds()->m_vHolders;
        // Walks a copy, because holders answer with Release, which edits the real list.
        for (RylBase* pHolder : std::vector(vHolders))
        {
            // One holder's answer may have destroyed the next.
            if (std::ranges::find(vHolders, pHolder) != vHolders.end())
                pHolder->OnHeldObjectReleased(this);
        }
        if (!Holds()->m_setHeld.empty() && HasName())
            Printf("<error> Object [%s] was deleted without releasing held objects correctly.\n", m_pRare->m_strName);
        ReleaseAllHeld();
    }
    // Set last, so IsReleased is still false while holders answer.
    m_bReleased = true;
}

RylBase::SHoldRecord& RylBase::GetHoldRecord()
{
    std::unique_ptr<SHoldRecord>& pHolds = GetRareState().m_pHolds;
    if (!pHolds)
        pHolds = std::make_unique<SHoldRecord>();
    return *pHolds;
}

RylBase::SRareState& RylBase::GetRareState() const
{
    if (!m_pRare)
        m_pRare = std::make_unique<SRareState>();
    return *m_pRare;
}

void RylBase::ReleaseAllHeld()
{
    // Callers check that the record exists. The set is cleared after the loop, since erasing
    // inside it would invalidate the iteration.
    for (RylBase* pHeld : Holds()->m_setHeld)
        std::erase(pHeld->Holds()->m_vHolders, this);
    Holds()->m_setHeld.clear();
}

std::weak_ptr<const void> RylBase::GetLifetime() const
{
    // The object keeps the only lasting reference to this token; locking the weak pointer prolongs
    // the token, not the object.
    std::shared_ptr<const void>& pLifetime = GetRareState().m_pLifetime;
    if (!pLifetime)
        pLifetime = std::make_shared<char>();
    return pLifetime;
}
