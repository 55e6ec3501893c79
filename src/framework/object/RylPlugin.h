// Gives an object its class identity and its own part of a document.
#pragma once

#include "framework/object/RylSandboxIcon.h"

class RylXMLInterface;

class RylPlugin : public RylSandboxIcon
{
public:
    virtual SObjectGuid GetClassGuid() const { return {}; }
    virtual std::string GetClassName() const = 0;
    std::string GetIconText() const override { return GetClassName(); }

    // True while the object needs another frame drawn.
    virtual bool Animate() { return false; }

    // Write and read, at the cursor, whatever the object keeps outside its properties.
    virtual void WriteXml(RylXMLInterface& /*xml*/) {}
    virtual void ReadXml(RylXMLInterface& /*xml*/) {}
};
