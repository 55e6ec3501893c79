/*
 * Turns the name of a wind curve into a new spline. Three of the shapes come straight from curve
 * presets, and the rest are drawn through two to four points listed here, with x running from 0 to
 * 1. Nothing is cached or shared: a call builds its curve afresh and hands it over by value.
 */
#include "model/wind/WindShapes.h"

#include "framework/properties/RylBezierSpline.h"

namespace
{
// Each point is x, y, the direction of its tangent and the length of its handles.
RylBezierSpline Through(std::initializer_list<RylSplineControlPoint> points)
{
    // The points are added in the order of the list, which runs by rising x in the shapes below.
    RylBezierSpline cCurve;
    for (const RylSplineControlPoint& s : points)
        cCurve.AddControlPoint(s.X, s.Y, s.TangentX, s.TangentY, s.Length);
    return cCurve;
}
} // namespace

// The header only declares the spline class, so a caller has to include the spline's own header to
// use the result.
RylBezierSpline MakeWindShape(EWindShape eShape)
{
    switch (eShape)
    {
    case EWindShape::Linear:
        return RylBezierSpline(ECurvePreset::LinearGrowth);
    case EWindShape::Falling:
        return RylBezierSpline(ECurvePreset::LinearDecay);
    case EWindShape::Rise:
        return RylBezierSpline(ECurvePreset::ExpGrowth);
    case EWindShape::Hump:
        return Through({{0, 0, 1, 0, 0.15f}, {0.3f, 1, 1, 0, 0.2f}, {1, 0.2f, 1, 0, 0.4f}});
    // Climbs to 0.3 at about a quarter of the strength, dips to 0.21 past the middle, and ends
    // near 1 in full wind.
    case EWindShape::SwayDistance:
        return Through({{0, 0, 1, 0.02f, 0.17f},
                        {0.26f, 0.3f, 1, 0.06f, 0.11f},
                        {0.56f, 0.21f, 1, 0.08f, 0.2f},
                        {1, 0.99f, 1, -0.04f, 0.29f}});
    // Peaks slightly above 1 at half strength, so a reader of this curve must not take 1 as its
    // upper limit.
    case EWindShape::SwayFrequency:
        return Through({{0, 0, 1, 0, 0.16f}, {0.5f, 1.01f, 1, 0, 0.19f}, {1, 0.74f, 1, 0.05f, 0.21f}});
    case EWindShape::Adherence:
        return Through({{0, 0, 1, 0, 0.39f}, {1, 1, 0.99f, 0.14f, 0.72f}});
    case EWindShape::Whip:
        return Through({{0, 1, 1, 0.04f, 0.44f}, {1, 0.24f, 1, 0.03f, 0.47f}});
    // The last tangent points steeply downwards, so the curve is still falling when it reaches
    // 0.25.
    case EWindShape::PalmDistance:
        return Through({{0, 0, 1, 0.04f, 0.17f}, {0.35f, 0.55f, 0.99f, 0.11f, 0.17f}, {1, 0.25f, 0.2f, -0.98f, 1.5f}});
    case EWindShape::PalmFrequency:
        return Through({{0, 0, 1, 0, 0.08f}, {0.41f, 0.41f, 1, 0.02f, 0.31f}, {1, 1, 1, -0.04f, 0.29f}});
    case EWindShape::LeafletDistance:
        return Through({{0, 0, 0.4f, 0.92f, 0.59f}, {1, 1, 0.88f, 0.47f, 0.7f}});
    case EWindShape::LeafletFrequency:
        return Through({{0, 0, 0.27f, 0.96f, 0.65f}, {1, 1, 0.99f, 0.14f, 0.72f}});
    case EWindShape::FrondFrequency:
        return Through({{0, 0, 1, -0.1f, 0.04f}, {0.16f, 0.33f, 0.34f, 0.94f, 0.34f}, {1, 1, 0.99f, 0.1f, 0.4f}});
    case EWindShape::SingleFrond:
        return Through({{0, 0, 1, 0.02f, 0.34f}, {1, 1, 1, 0.09f, 0.43f}});
    case EWindShape::LeafDistance:
        return Through({{0, 0, 1, 0, 0.2f},
                        {0.25f, 0.32f, 1, 0.06f, 0.11f},
                        {0.55f, 0.22f, 1, 0.08f, 0.2f},
                        {1, 0.99f, 1, -0.04f, 0.29f}});
    case EWindShape::LeafFrequency:
        return Through({{0, 0, 1, -0.01f, 0.15f}, {0.42f, 0.99f, 1, 0.04f, 0.21f}, {1, 0.77f, 1, 0.02f, 0.27f}});
    case EWindShape::GrassDistance:
        return Through({{0, 0, 1, 0.09f, 0.09f}, {1, 0.44f, 0.24f, -0.97f, 1.48f}});
    case EWindShape::GrassRipple:
        return Through({{0, 0.08f, 0.99f, 0.16f, 0.51f}, {1, 1, 0.98f, 0.21f, 0.64f}});
    case EWindShape::GrassTumble:
        return Through({{0, 0, 1, 0, 0.15f}, {1, 0.66f, 1, 0, 0.4f}});
    case EWindShape::FruitTumble:
        return Through({{0, 0.14f, 0.97f, 0.23f, 0.5f}, {1, 1, 1, 0.04f, 0.94f}});
    case EWindShape::FruitAdherence:
        return Through({{0, 0, 1, 0, 0.52f}, {1, 1, 0.99f, 0.15f, 0.56f}});
    case EWindShape::FruitTwitch:
        return Through({{0, 0, 1, 0, 0.5f}, {1, 1, 0.24f, 0.97f, 0.75f}});
    // The first point has neither tangent nor handle, and the second lies at height 0 too, which
    // keeps the stretch between them flat before the climb to 1.
    case EWindShape::StillBase:
        return Through({{0, 0, 0, 0, 0}, {0.25f, 0, 1, 0.02f, 0.19f}, {1, 1, 1, 0.75f, 0.25f}});
    }
    // Reached only by a value outside the enumerators. With no default label, compilers can warn
    // about a shape that lacks a case.
    return RylBezierSpline(ECurvePreset::Max);
}
