// The curves that the wind's defaults and its wizard use. They run over the wind strength, from calm to full.
#pragma once

class RylBezierSpline;

enum class EWindShape
{
    Linear,
    Falling,
    Rise,
    Hump, // highest in a light wind

    SwayDistance,
    SwayFrequency,
    Adherence,
    Whip,

    PalmDistance,
    PalmFrequency,
    LeafletDistance,
    LeafletFrequency,
    FrondFrequency,
    SingleFrond,

    LeafDistance,
    LeafFrequency,

    GrassDistance,
    GrassRipple,
    GrassTumble,

    FruitTumble,
    FruitAdherence,
    FruitTwitch,

    StillBase // a wind weight along a branch: none on its first quarter
};

RylBezierSpline MakeWindShape(EWindShape eShape);
