// The base of the objects that make up the generation graph. Its hidden property "Reserved:This" points to itself.
#pragma once

#include "framework/object/RylDisplayObject.h"

class RylInput : public RylDisplayObject
{
public:
    RylInput();

    EPluginType GetPluginType() const override { return EPluginType::Input; }
    RylColor GetIconColor() const override { return {1.0f, 0.5f, 0.5f}; }
};
