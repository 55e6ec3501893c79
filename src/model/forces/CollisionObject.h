// A sphere or a capsule that describes a part of the tree to a physics engine.
#pragma once

#include "framework/object/RylDisplayObject.h"
#include "model/graph/QuercoriaBaseObject.h"

class CCollisionObject : public RylDisplayObject, public CQuercoriaBaseObject
{
public:
    void Scale(float fFactor);
};
