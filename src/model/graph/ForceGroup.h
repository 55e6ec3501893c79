// A generator's say on one force of the model: a curve property that switches the force on and sets its strength.
#pragma once

#include "framework/object/ObjectGuid.h"

#include <string>

class CForceObject;
class CGenerator;
class CSplineProperty;

class CForceGroup
{
public:
    // Creates the curve property in the generator, which owns it.
    CForceGroup(CGenerator& generator, CForceObject& force);

    CForceObject* GetForceObject() const { return m_pForceObject; }
    CSplineProperty* GetProperty() const { return m_pProperty; }
    bool IsEnabled() const;
    bool IsChanged() const;

    // Safe to ask after the group's own force was deleted.
    bool StandsFor(const CForceObject& force) const;

    // Renames the property after the force; false when the force still has its old name.
    bool UpdateName();
    void RemoveProperty();

private:
    CGenerator* m_pGenerator;
    CSplineProperty* m_pProperty = nullptr;
    CForceObject* m_pForceObject = nullptr;
    SObjectGuid m_guidForce;
    std::string m_strForceName;
};
