// Reaches a generator's curve properties by the record enum of its kind.
#pragma once

#include "framework/properties/SplineProperty.h"
#include "model/graph/NodeTypes.h"

// The record must be one of a curve.
template <typename TRecord>
CSplineProperty& CurveOf(const PropertyList& vProperties, TRecord record)
{
    return static_cast<CSplineProperty&>(*PropertyOf(vProperties, record));
}

inline void SetValueAndVariance(CSplineProperty& curve, float fValue, float fVariance)
{
    curve.SetCurveValue(fValue);
    curve.SetVariance(fVariance);
}
