#pragma once

#include "framework/properties/RylPropertyType.h"

#include <string>
#include <vector>

// The part of a property record (SPropertyRecord) that decides what a node's edit of the property looks like.
struct SEditRecord
{
    std::string m_strName;
    RylPropertyType m_eType = RylPropertyType::Real;
    std::vector<std::string> m_vChoiceNames; // for the values 0, 1, 2, ...

    bool m_bProfileCurve = false;        // has a profile curve, which makes the edit a curve property
    bool m_bDistributionProfile = false; // the profile is a distribution
    bool m_bAltProfileColour = false;    // the curve editor draws the profile in its second colour
    bool m_bHasValue = true;             // a curve property shows and saves its Value

    bool m_bMaterialChoice = false;     // chooses among the model's materials
    bool m_bMaterialGroup = false;      // a list of weighted rows, of which each node draws one
    bool m_bGeometryColumn = false;     // the rows start with a mesh choice
    bool m_bCardsEntry = false;         // the mesh choices offer "Cards" in place of "None"
    bool m_bSimpleLeafEntry = false;    // they offer "Simple leaf", which is then the default
    bool m_bInheritedEntry = false;     // they offer to inherit the parent's mesh
    bool m_bDisplacementChoice = false; // chooses among the model's displacements

    bool m_bRefreshPropertyBar = false; // only selects what the property bar shows; the edit has no "Generated"
    bool m_bPlainBoolean = false;       // the edit is a Boolean, not the choice "Generated", "True", "False"
    bool m_bSaved = true;               // written to documents
};
