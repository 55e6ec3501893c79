// Tells whoever keeps pointers to objects of others when one of them is about to be deleted.
#pragma once

#include "framework/object/RylBase.h"

#include <functional>

// Hold() starts to watch an object, and Release() stops.
class CObjectWatcher : public RylBase
{
public:
    explicit CObjectWatcher(std::function<void(RylBase*)> fnReleased) : m_fnReleased(std::move(fnReleased)) {}

    void OnHeldObjectReleased(RylBase* pObject) override
    {
        Release(pObject);
        m_fnReleased(pObject);
    }

private:
    std::function<void(RylBase*)> m_fnReleased;
};
