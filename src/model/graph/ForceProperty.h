// How strongly, and whether, one force acts on one node.
#pragma once

class CForceObject;
class CSplineProperty;
class RylBezierSpline;

struct SForceProperty
{
    // x runs from 0 to 1 along the node.
    float GetStrength(float x) const;
    bool IsEnabled() const;

    CForceObject* m_pForce = nullptr;
    CSplineProperty* m_pProperty = nullptr;    // the node edit; none until the node has properties
    const RylBezierSpline* m_pCurve = nullptr; // the generator's profile
    float m_fStrength = 0.0f;
    bool m_bEnabled = false; // as the generator decided
};
