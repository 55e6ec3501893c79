// An invisible parent for a camera. Framing moves it to the centre of what is framed.
#pragma once

#include "framework/object/RylDisplayObject.h"

class RylFocalPoint : public RylDisplayObject
{
public:
    RylFocalPoint() { CreateTransformProperties(true, true, true); }

    std::string GetClassName() const override { return "Focal point"; }
    bool SupportsRendering3D() const override { return true; }
    void Draw(int /*nPass*/, bool /*bCulled*/, const SCameraView& /*view*/) override {}
};
