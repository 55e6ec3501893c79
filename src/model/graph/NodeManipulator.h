// One handle in the view, through which the user drags a property of a selected node.
#pragma once

#include "framework/math/RylMatrix3.h"

class CNode;
class RylProperty;

enum class ENodeManipulatorKind
{
    Ring = 0,
    RingWithDisc = 1,
    Arrow = 2,
    Line = 3
};

class CNodeManipulator
{
public:
    ENodeManipulatorKind m_eKind = ENodeManipulatorKind::Ring;
    CNode* m_pNode = nullptr;
    RylProperty* m_pProperty = nullptr; // a handle without one cannot be grabbed
    RylMatrix3 m_matFrame;
    RylVector3 m_vecPosition;
    RylVector3 m_vecEnd;         // of a line
    float m_fSize = 0.0f;        // a ring's radius or an arrow's length
    float m_fValueScale = 1.0f;  // the drag is divided by it
    bool m_bPixelChange = false; // the drag is measured in pixels, not in model units
};
