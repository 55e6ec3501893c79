// The root of every scene object and property: a name, and the hold links through which an object warns those that
// point to it before it goes away.
#pragma once

#include <memory>
#include <string>

class RylBase
{
public:
    RylBase();
    virtual ~RylBase();
    RylBase(const RylBase&) = delete;
    RylBase& operator=(const RylBase&) = delete;

    // "undefined" while the object has no name.
    virtual const std::string& GetName() const;
    // An empty text removes the name.
    virtual bool SetName(const std::string& strName);
    bool HasName() const { return m_pRare && !m_pRare->m_strName.empty(); }

    // A holder is told through OnHeldObjectReleased when the other object is released, and answers with Release.
    void Hold(RylBase* pOther);
    void Release(RylBase* pOther);
    bool IsHolding(const RylBase* pOther) const;

    // The owner calls this before it destroys the object.
    virtual void ReleaseHeldObjects();
    bool IsReleased() const { return m_bReleased; }
    virtual void OnHeldObjectReleased(RylBase* /*pObject*/) {}

    // Expires when the object is destroyed; see CPropertyHandle.
    std::weak_ptr<const void> GetLifetime() const;

private:
    struct SHoldRecord;
    // What few objects of a large tree have: nearly all of them are nodes, which derive their names and are seldom
    // selected or watched through a handle.
    struct SRareState
    {
        std::string m_strName;
        std::shared_ptr<const void> m_pLifetime;
        std::unique_ptr<SHoldRecord> m_pHolds; // made by the first link
    };

    SHoldRecord* Holds() const { return m_pRare ? m_pRare->m_pHolds.get() : nullptr; }
    SHoldRecord& GetHoldRecord();
    SRareState& GetRareState() const;
    void ReleaseAllHeld();

    mutable std::unique_ptr<SRareState> m_pRare; // made with the name, the lifetime or the first link
    bool m_bReleased = false;
};
