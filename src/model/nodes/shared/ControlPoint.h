// A knot or a handle of a hand-drawn spine, as the user selects and drags it. Its node owns it.
#pragma once

#include "framework/object/RylDisplayObject.h"
#include "model/graph/QuercoriaBaseObject.h"

class CNode;

class CControlPoint : public RylDisplayObject, public CQuercoriaBaseObject
{
public:
    CNode* GetOwnerNode() const;
    int GetIndex() const;
    bool IsMainPoint() const; // a knot, not a handle
    // The model calls it when it has put the point on show.
    void MarkRegistered();
};
