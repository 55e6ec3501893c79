#pragma once

#include "framework/properties/RylProperty.h"

#include <memory>
#include <vector>

// A pointer to a property, or to an object that has properties, which turns null when that is destroyed. Editors keep
// these, because an undo, a recompute or the removal of a list row may free what they show. For the GUI thread only.
template <typename TProperty = RylProperty>
class CPropertyHandle
{
public:
    CPropertyHandle() = default;
    CPropertyHandle(TProperty* pProperty) : m_pProperty(pProperty)
    {
        if (pProperty)
            m_pLifetime = pProperty->GetLifetime();
    }

    TProperty* Get() const { return m_pLifetime.expired() ? nullptr : m_pProperty; }
    TProperty* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const CPropertyHandle& cOther) const { return Get() == cOther.Get(); }

private:
    TProperty* m_pProperty = nullptr;
    std::weak_ptr<const void> m_pLifetime;
};

// Those that still exist, in the same order.
template <typename TProperty>
std::vector<TProperty*> GetLive(const std::vector<CPropertyHandle<TProperty>>& vHandles)
{
    std::vector<TProperty*> vLive;
    for (const CPropertyHandle<TProperty>& handle : vHandles)
    {
        if (TProperty* pProperty = handle.Get())
            vLive.push_back(pProperty);
    }
    return vLive;
}
