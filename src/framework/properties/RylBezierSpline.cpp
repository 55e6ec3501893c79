/*
 * Turns a list of control points into a function y(x) and answers questions about it. Adding or
 * clearing points ends in OnPointsChanged, which sorts the curve into one of five shapes and drops
 * its table. Evaluate answers four of the shapes by arithmetic and sends the rest to GetTable,
 * which samples the curve on first demand and publishes the result through an atomic pointer. A
 * copy takes over points, shape and table together, so setting a preset needs no sampling. Calls
 * that change a curve must not overlap with other uses of it.
 */
#include "framework/properties/RylBezierSpline.h"

#include "framework/math/MathUtilities.h"
#include "framework/properties/CurveTable.h"

#include <array>

namespace
{
constexpr float c_fTolerance = 1e-5f;
constexpr int c_nCyclicalSamples = 1000;

struct SPreset
{
    const char* m_pszLabel;
    // In the order x, y, tangent x, tangent y, length. Tangents need not be of unit length here,
    // as AddControlPoint normalises them.
    std::vector<RylSplineControlPoint> m_vPoints;
};

const std::array<SPreset, RylBezierSpline::c_nPresetCount>& GetPresetShapes()
{
    // The order must follow ECurvePreset: preset n is entry n - 1.
    static const std::array<SPreset, RylBezierSpline::c_nPresetCount> c_asPresets = {{
        {"Max", {{0, 1, 1, 0, 0}, {1, 1, 1, 0, 0}}},
        {"Min", {{0, 0, 1, 0, 0}, {1, 0, 1, 0, 0}}},
        {"Linear growth", {{0, 0, 1, 0, 0}, {1, 1, 1, 0, 0}}},
        {"Linear decay", {{0, 1, 1, 0, 0}, {1, 0, 1, 0, 0}}},
        {"Exp growth", {{0, 0, 1, 0, 0.5f}, {1, 1, 0.25f, 1, 0.75f}}},
        {"Exp decay", {{0, 1, 0.25f, -1, 0.5f}, {1, 0, 1, 0, 0.5f}}},
        {"Rise", {{0, 0, 1, 0, 0}, {1, 0.5f, 1, 0, 0}}},
        {"Droop", {{0, 1, 1, 0, 0}, {1, 0.5f, 1, 0, 0}}},
        {"Round", {{0, 0, 0.1f, 0.98f, 0.25f}, {0.5f, 1, 1, 0, 0.4f}, {1, 0, 0.1f, -0.98f, 0.25f}}},
        {"Bell", {{0, 0, 1, 0, 0.5f}, {0.5f, 1, 1, 0, 0.2f}, {1, 0, 1, 0, 0.5f}}},
        {"S-Curve", {{0, 0, 1, 0, 0.45f}, {1, 1, 1, 0, 0.45f}}},
        {"Conical", {{0, 0, 0.11f, 0.99f, 0.1f}, {0.2f, 1, 1, 0, 0.2f}, {1, 0, 0.707f, -0.707f, 0.1f}}},
        {"Fade in/out", {{0, 0, 1, 0, 0.1f}, {0.2f, 1, 1, 0, 0.1f}, {0.8f, 1, 1, 0, 0.1f}, {1, 0, 1, 0, 0.1f}}},
    }};
    return c_asPresets;
}

// Preset 13 gives slot 12; Keep, negative numbers and numbers above 13 fall back to slot 0, the
// preset Max.
size_t GetPresetSlot(ECurvePreset ePreset)
{
    const int nPreset = static_cast<int>(ePreset);
    return nPreset >= 1 && nPreset <= RylBezierSpline::c_nPresetCount ? nPreset - 1 : 0;
}

bool IsNear(float fA, float fB)
{
    return std::abs(fA - fB) < c_fTolerance;
}

// Whether a handle has that slope or no width.
bool HasSlope(const RylSplinePoint& sFrom, const RylSplinePoint& sTo, float fSlope)
{
    const float fWidth = sTo.X - sFrom.X;
    return IsNear(fWidth, 0.0f) || IsNear((sTo.Y - sFrom.Y) / fWidth, fSlope);
}

RylSplinePoint Mix(const RylSplinePoint& sFrom, const RylSplinePoint& sTo, float fU)
{
    return {Lerp(sFrom.X, sTo.X, fU), Lerp(sFrom.Y, sTo.Y, fU)};
}
} // namespace

RylBezierSpline& RylBezierSpline::operator=(const RylBezierSpline& cOther)
{
    const RylBezierSpline& cSource = cOther.m_vControlPoints.size() < 2 ? GetPreset(ECurvePreset::Max) : cOther;
    const SCurveTable* pTable = cSource.m_pTable.load(std::memory_order_acquire);
    m_vControlPoints = cSource.m_vControlPoints;
    m_eShape = cSource.m_eShape;
    // Ownership comes from the table itself, not from the source's m_pTableOwner, which another
    // thread may be storing at this moment.
    m_pTableOwner = pTable ? pTable->shared_from_this() : nullptr;
    m_pTable.store(pTable, std::memory_order_release);
    return *this;
}

void RylBezierSpline::Clear()
{
    m_vControlPoints.clear();
    OnPointsChanged();
}

void RylBezierSpline::AddControlPoint(float fX, float fY, float fTangentX, float fTangentY, float fLength)
{
    const float fNorm = std::sqrt(fTangentX * fTangentX + fTangentY * fTangentY);
    // A tangent that is of unit length to a file's six digits stays as it is, or it would drift with every save.
    constexpr float c_fUnitTolerance = 2e-6f;
    // The tangent (3, 4) has length 5 and becomes (0.6, 0.8). Rounding to six digits moves the
    // length by less than 1e-6, so the result passes this test unchanged when it is added again.
    if (fNorm != 0.0f && std::abs(fNorm - 1.0f) > c_fUnitTolerance)
    {
        // Rounded as a file rounds it, so that a model grows the same tree before and after its first save.
        const auto Normalize = [&](double dValue) {
            return static_cast<float>(std::round(dValue / fNorm * 1e6) / 1e6);
        };
        fTangentX = Normalize(fTangentX);
        fTangentY = Normalize(fTangentY);
    }
    m_vControlPoints.push_back({fX, fY, fTangentX, fTangentY, fLength});
    OnPointsChanged();
}

void RylBezierSpline::AddControlPoint(const RylSplineControlPoint& sPoint)
{
    AddControlPoint(sPoint.X, sPoint.Y, sPoint.TangentX, sPoint.TangentY, sPoint.Length);
}

void RylBezierSpline::OnPointsChanged()
{
    m_eShape = RecognizeShape();
    // Relaxed order is enough, since no reader may run during a change. Copies that share the
    // table keep it alive through their own owners.
    m_pTable.store(nullptr, std::memory_order_relaxed);
    m_pTableOwner.reset();
}

RylBezierSpline::EShape RylBezierSpline::RecognizeShape() const
{
    // Three or more points go to the table even if they lie on a line, because the tests below
    // look at a single segment.
    if (m_vControlPoints.size() != 2)
        return m_vControlPoints.size() < 2 ? EShape::One : EShape::Table;

    const RylSplinePoint sStart{m_vControlPoints[0].X, m_vControlPoints[0].Y};
    const RylSplinePoint sEnd{m_vControlPoints[1].X, m_vControlPoints[1].Y};
    const RylSplinePoint sOut = m_vControlPoints[0].GetOutHandle();
    const RylSplinePoint sIn = m_vControlPoints[1].GetInHandle();

    const auto IsConstant = [&](float fY) {
        return IsNear(sStart.Y, fY) && IsNear(sEnd.Y, fY) && (IsNear(sOut.X, 0.0f) || IsNear(sOut.Y, fY)) &&
               (IsNear(sIn.X, 1.0f) || IsNear(sIn.Y, fY));
    };
    // If both handles lie on the line between the ends, so does the whole segment, and y follows
    // from x whatever the handles' lengths. Handles of length 0, as in Linear growth, have no
    // width and pass.
    const auto IsDiagonal = [&](float fFrom, float fTo) {
        return IsNear(sStart.Y, fFrom) && IsNear(sEnd.Y, fTo) && HasSlope(sStart, sOut, fTo - fFrom) &&
               HasSlope(sIn, sEnd, fTo - fFrom);
    };

    if (IsConstant(0.0f))
        return EShape::Zero;
    if (IsConstant(1.0f))
        return EShape::One;
    if (IsDiagonal(0.0f, 1.0f))
        return EShape::Rising;
    return IsDiagonal(1.0f, 0.0f) ? EShape::Falling : EShape::Table;
}

// The presets carry their tables, so that all the curves that nobody has edited share thirteen of them.
const RylBezierSpline& RylBezierSpline::GetPreset(ECurvePreset ePreset)
{
    struct SCurves
    {
        SCurves()
        {
            for (size_t i = 0; i < m_acCurves.size(); ++i)
            {
                for (const RylSplineControlPoint& sPoint : GetPresetShapes()[i].m_vPoints)
                    m_acCurves[i].AddControlPoint(sPoint);
                // Safe from re-entering GetPreset during its own initialisation only because each
                // preset has at least two points; with fewer, this call would ask for Max.
                m_acCurves[i].RebuildLookupTable();
            }
        }
        std::array<RylBezierSpline, c_nPresetCount> m_acCurves;
    };
    static const SCurves c_sCurves;
    return c_sCurves.m_acCurves[GetPresetSlot(ePreset)];
}

void RylBezierSpline::SetPreset(ECurvePreset ePreset)
{
    // Keep replaces only a curve of fewer than two points, and its slot then makes it Max.
    if (ePreset != ECurvePreset::Keep || m_vControlPoints.size() < 2)
        *this = GetPreset(ePreset);
}

const char* RylBezierSpline::GetPresetLabel(ECurvePreset ePreset)
{
    return GetPresetShapes()[GetPresetSlot(ePreset)].m_pszLabel;
}

bool RylBezierSpline::MakeCyclical()
{
    if (m_vControlPoints.size() < 2)
        return true;

    // Replaces one end by a copy of the other.
    const auto TryEnd = [this](size_t uiEnd, RylSplineControlPoint sReplacement, float fX) {
        // Height, tangent and length come from the other end; only x is put back to this end's
        // side.
        sReplacement.X = fX;
        RylBezierSpline cTrial;
        for (size_t i = 0; i < m_vControlPoints.size(); ++i)
            cTrial.AddControlPoint(i == uiEnd ? sReplacement : m_vControlPoints[i]);
        if (!cTrial.IsSingleValued(c_nCyclicalSamples))
            return false;
        *this = cTrial;
        return true;
    };
    // Tries the last point first: Linear growth, from 0 to 1, becomes (0, 0) to (1, 0), a constant
    // 0. If neither end can be replaced, the curve stays as it was.
    return TryEnd(m_vControlPoints.size() - 1, m_vControlPoints.front(), 1.0f) ||
           TryEnd(0, m_vControlPoints.back(), 0.0f);
}

bool RylBezierSpline::IsSingleValued(int nSamples) const
{
    // Starts just below 0 so that a first point at x = 0 counts as growth.
    float fPreviousX = -c_fTolerance;
    for (int i = 0; i <= nSamples; ++i)
    {
        const float fX = PointAt(static_cast<float>(i) / static_cast<float>(nSamples)).X;
        // Equal x fails too, so a vertical stretch is refused like a fold.
        if (fX <= fPreviousX)
            return false;
        fPreviousX = fX;
    }
    return true;
}

// Compares exactly, unlike the shape Zero, which accepts heights within the tolerance. Handle
// lengths do not matter, since a level tangent keeps both handles at height 0.
bool RylBezierSpline::IsConstantZero() const
{
    const auto IsFlatZeroAt = [](const RylSplineControlPoint& sPoint, float fX) {
        return sPoint.X == fX && sPoint.Y == 0.0f && sPoint.TangentX == 1.0f && sPoint.TangentY == 0.0f;
    };
    return m_vControlPoints.size() == 2 && IsFlatZeroAt(m_vControlPoints[0], 0.0f) &&
           IsFlatZeroAt(m_vControlPoints[1], 1.0f);
}

RylSplinePoint RylBezierSpline::PointAt(float fT) const
{
    if (m_vControlPoints.size() < 2)
        return {};

    const size_t uiSegments = m_vControlPoints.size() - 1;
    // With three points there are two segments: t = 0.75 gives 1.5, which is segment 1 at its
    // middle.
    const float fAlong = Clamp01(fT) * static_cast<float>(uiSegments);
    const size_t uiSegment = static_cast<size_t>(fAlong);
    // At t = 1 the index is one past the last segment, so the end point is returned as stored.
    if (uiSegment >= uiSegments)
        return {m_vControlPoints.back().X, m_vControlPoints.back().Y};

    const RylSplineControlPoint& sFrom = m_vControlPoints[uiSegment];
    const RylSplineControlPoint& sTo = m_vControlPoints[uiSegment + 1];
    return BezierPoint({{sFrom.X, sFrom.Y}, sFrom.GetOutHandle(), sTo.GetInHandle(), {sTo.X, sTo.Y}},
                       fAlong - static_cast<float>(uiSegment));
}

// Mixes neighbouring points until one is left. For the heights 0, 0, 1, 1 at u = 0.5, the first
// round gives 0, 0.5, 1, the second 0.25, 0.75, and the last 0.5.
RylSplinePoint RylBezierSpline::BezierPoint(const RylSplinePoint (&asPoints)[4], float fU)
{
    const RylSplinePoint sLeft = Mix(asPoints[0], asPoints[1], fU);
    const RylSplinePoint sMiddle = Mix(asPoints[1], asPoints[2], fU);
    const RylSplinePoint sRight = Mix(asPoints[2], asPoints[3], fU);
    return Mix(Mix(sLeft, sMiddle, fU), Mix(sMiddle, sRight, fU), fU);
}

const SCurveTable& RylBezierSpline::GetTable() const
{
    const SCurveTable* pTable = m_pTable.load(std::memory_order_acquire);
    return pTable ? *pTable : RebuildLookupTable();
}

// Threads that arrive together each sample the same table; the first to finish publishes its own.
const SCurveTable& RylBezierSpline::RebuildLookupTable() const
{
    if (m_vControlPoints.size() < 2)
        return GetPreset(ECurvePreset::Max).GetTable();

    std::shared_ptr<const SCurveTable> pTable = std::make_shared<SCurveTable>(*this);
    const SCurveTable* pPublished = nullptr;
    // Succeeds only while no table is published. On failure pPublished receives the winner's
    // table, and the one sampled here is freed on return.
    if (!m_pTable.compare_exchange_strong(pPublished, pTable.get(), std::memory_order_acq_rel))
        return *pPublished;
    // Only the winner gets here, so this plain store has no rival. The move leaves the table at
    // its published address.
    m_pTableOwner = std::move(pTable);
    return *m_pTableOwner;
}

float RylBezierSpline::Evaluate(float fX, const RylBezierSpline* pOther) const
{
    fX = Clamp01(fX);
    float fY = 0.0f;
    switch (m_eShape)
    {
    case EShape::Table:
        fY = GetTable().Lookup(fX);
        break;
    case EShape::One:
        fY = 1.0f;
        break;
    case EShape::Zero:
        break;
    case EShape::Rising:
        fY = fX;
        break;
    case EShape::Falling:
        fY = 1.0f - fX;
        break;
    }
    // The sum is not clamped: two Max curves give 2.
    return pOther ? fY + pOther->Evaluate(fX) : fY;
}

float RylBezierSpline::GetMinY() const
{
    // The other shapes are straight lines, so their extremes lie at the ends.
    return m_eShape == EShape::Table ? GetTable().m_fMinY : std::min(Evaluate(0.0f), Evaluate(1.0f));
}

float RylBezierSpline::GetMaxY() const
{
    return m_eShape == EShape::Table ? GetTable().m_fMaxY : std::max(Evaluate(0.0f), Evaluate(1.0f));
}

float RylBezierSpline::FindX(float fValue, const RylBezierSpline* pOther) const
{
    float fPreviousX = 0.0f;
    float fPreviousY = Evaluate(0.0f, pOther);
    if (fPreviousY > fValue)
        return 0.0f;

    for (float fX = SCurveTable::c_fLookupStep; fX <= 1.0f; fX += SCurveTable::c_fLookupStep)
    {
        const float fY = Evaluate(fX, pOther);
        // The divisor is positive, because the previous y was not above the value. Between (0.2,
        // 0.4) and (0.3, 0.6), the value 0.5 gives x = 0.25.
        if (fY > fValue)
            return (fValue - fPreviousY) / (fY - fPreviousY) * (fX - fPreviousX) + fPreviousX;
        fPreviousX = fX;
        fPreviousY = fY;
    }
    return fValue;
}
