#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class CRandomStream;
struct SCurveTable;

struct RylSplinePoint
{
    float X = 0.0f;
    float Y = 0.0f;
};

// A point of a curve with its two handles, which lie Length away along and against the tangent.
struct RylSplineControlPoint
{
    float X = 0.0f;
    float Y = 0.0f;
    float TangentX = 1.0f;
    float TangentY = 0.0f;
    float Length = 0.0f;

    RylSplinePoint GetInHandle() const { return {X - Length * TangentX, Y - Length * TangentY}; }
    RylSplinePoint GetOutHandle() const { return {X + Length * TangentX, Y + Length * TangentY}; }
    bool operator==(const RylSplineControlPoint&) const = default;
};

enum class ECurvePreset : int
{
    Keep = 0, // leaves a usable curve as it is
    Max = 1,  // constant 1
    Min = 2,  // constant 0
    LinearGrowth = 3,
    LinearDecay = 4,
    ExpGrowth = 5,
    ExpDecay = 6,
    Rise = 7,
    Droop = 8,
    Round = 9,
    Bell = 10,
    SCurve = 11,
    Conical = 12,
    FadeInOut = 13
};

// A function y(x) over [0, 1], drawn as a chain of cubic Bezier segments.
//
// The constants 0 and 1 and the two diagonals are answered exactly; any other shape answers from a table that is
// sampled at first use and shared by the copies of the curve. A curve of fewer than two points is the constant 1.
// Any number of threads may use the const operations at once.
// Aligned so that a node's property can keep four tags in the low bits of a curve's address.
class alignas(16) RylBezierSpline
{
public:
    static constexpr int c_nPresetCount = 13;

    RylBezierSpline() = default;
    explicit RylBezierSpline(ECurvePreset ePreset) { SetPreset(ePreset); }

    // The copy of a curve with fewer than two points is the preset Max.
    RylBezierSpline(const RylBezierSpline& cOther) { *this = cOther; }
    RylBezierSpline& operator=(const RylBezierSpline& cOther);
    bool operator==(const RylBezierSpline& cOther) const { return m_vControlPoints == cOther.m_vControlPoints; }

    // Shape
    const std::vector<RylSplineControlPoint>& GetControlPoints() const { return m_vControlPoints; }
    void Clear();

    // The tangent is normalised unless it is zero.
    void AddControlPoint(float fX, float fY, float fTangentX, float fTangentY, float fLength);
    void AddControlPoint(const RylSplineControlPoint& sPoint);

    // An unknown number gives the preset Max.
    void SetPreset(ECurvePreset ePreset);
    void SetPreset(int nPreset) { SetPreset(static_cast<ECurvePreset>(nPreset)); }
    static const char* GetPresetLabel(ECurvePreset ePreset);

    // Makes the curve end on the value it starts with; false when that would fold it back on itself.
    bool MakeCyclical();

    // Whether x grows strictly over that many steps along the chain.
    bool IsSingleValued(int nSamples) const;
    bool IsConstantZero() const;
    // True when Evaluate gives exactly 1 everywhere.
    bool IsConstantOne() const { return m_eShape == EShape::One; }

    // The point at chain parameter t in [0, 1], of which every segment takes an equal share.
    RylSplinePoint PointAt(float fT) const;
    static RylSplinePoint BezierPoint(const RylSplinePoint (&asPoints)[4], float fU);

    // Values. Here and below, a second curve is added to this one.
    float Evaluate(float fX, const RylBezierSpline* pOther = nullptr) const;
    float GetMinY() const;
    float GetMaxY() const;

    // The first x at which the curve rises above the value; the value itself when it never does.
    float FindX(float fValue, const RylBezierSpline* pOther = nullptr) const;

    // Distributions: positions that lie densest where the curve is high.

    // Draws a position into sSample.X, and into sSample.Y the area that was left before its entry. False, without a
    // draw, when the curve has no area.
    bool RandomDistributionSample(CRandomStream& cStream, RylSplinePoint& sSample,
                                  const RylBezierSpline* pOther = nullptr) const;

    // The same position from the same draw, mostly found by search rather than by walking the table; fPosition stays
    // as it is on false.
    bool DrawDistributionPosition(CRandomStream& cStream, float& fPosition) const;

    // The x at which that fraction of the area is reached. This is not the curve's value.
    float ComputeDistributionImmediate(float fFraction, const RylBezierSpline* pOther = nullptr) const;

    // About nCount + 1 ascending positions from 0 to 1. Inverting applies only without a second curve.
    void ComputeDistribution(int nCount, std::vector<float>& vPositions, const RylBezierSpline* pOther = nullptr,
                             bool bInverted = false) const;

    // The same for the curve raised to a power. The curve itself stays as it is.
    void ComputeDistributionWithPower(int nCount, std::vector<float>& vPositions, float fPower) const;

private:
    enum class EShape : uint8_t
    {
        Table,
        One,
        Zero,
        Rising,
        Falling
    };

    static const RylBezierSpline& GetPreset(ECurvePreset ePreset);
    EShape RecognizeShape() const;
    void OnPointsChanged();
    const SCurveTable& GetTable() const;
    const SCurveTable& RebuildLookupTable() const;

    std::vector<RylSplineControlPoint> m_vControlPoints;

    // Readers look at m_pTable alone; the one thread that publishes it also stores its owner.
    mutable std::atomic<const SCurveTable*> m_pTable = nullptr;
    mutable std::shared_ptr<const SCurveTable> m_pTableOwner;
    EShape m_eShape = EShape::One;
};
