// A bare property container that counts its recalculations and button presses.
#pragma once

#include "framework/object/RylPropertyContainer.h"
#include "framework/properties/RylProperty.h"

#include <functional>

// Wires a container's virtual hooks to public members, so that a test can set what happens and
// read what did. Properties are matched with m_pButton by address, so while it is null no existing
// property is an action.
class CPropertyOwner : public RylPropertyContainer
{
public:
    CPropertyOwner() { SetName("Owner"); }

    std::function<void()> m_fnCalculate;
    const RylProperty* m_pButton = nullptr;
    int m_nCalculations = 0;
    int m_nPresses = 0;

    std::string GetClassName() const override { return "Owner"; }
    bool IsActionProperty(const RylProperty* pProperty) const override { return pProperty == m_pButton; }
    void OnPropertyAction(RylProperty*) override { ++m_nPresses; }
    void Calculate() override
    {
        // The count goes up before the callback runs, so a callback sees 1 during the first
        // calculation.
        ++m_nCalculations;
        if (m_fnCalculate)
            m_fnCalculate();
    }

    std::vector<std::string> GetPropertyNames() const
    {
        std::vector<std::string> vNames;
        for (const RylProperty* pProperty : GetProperties())
            vNames.push_back(pProperty->GetName());
        return vNames;
    }
};
