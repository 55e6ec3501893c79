#pragma once

#include "framework/properties/RylBezierSpline.h"
#include "framework/properties/RylVariant.h"

#include <string>
#include <vector>

class RylProperty;

// The state of one property, kept to be pasted into properties of the same name.
struct SPropertySnapshot
{
    std::string m_strName;
    std::string m_strLabel; // the path that the property sheet shows it under, which may differ from the name
    bool m_bCurve = false;

    // Of a curve property
    float m_fValue = 0.0f;
    float m_fVariance = 0.0f;
    RylBezierSpline m_cParentSpline;
    RylBezierSpline m_cProfileSpline;
    bool m_bEnabled = false;
    float m_fParentCascade = 1.0f;
    int m_nParentLevel = 0;

    // Of any other property
    RylVariant m_cValue = 0.0f;
    RylPropertyType m_eType = RylPropertyType::Uninitialized;
    int m_nInstanceCount = 0;
    bool m_bHasChoices = false;
    std::vector<std::string> m_vChoiceNames;
    std::vector<int> m_vChoiceValues;

    // Applies the state to every property of the list that has the snapshot's name.
    void Apply(const std::vector<RylProperty*>& vProperties) const;

    // Whatever its name. A curve property and a plain one do not take each other's state.
    void ApplyTo(RylProperty& cProperty) const;
};

// Appends nothing for a null property.
void AppendPropertySnapshot(const RylProperty* pProperty, std::vector<SPropertySnapshot>& vSnapshots);
