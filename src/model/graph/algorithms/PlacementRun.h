// One pass of an algorithm over one parent node: its random streams, the list it fills, and the steps that all the
// algorithms share. Evaluate and Draw advance one stream, so the order of their calls is part of the result.
#pragma once

#include "model/ComputeBudget.h"
#include "model/graph/GenerationAlgorithm.h"
#include "model/graph/NodeTypes.h"

// Truncates a number of children or steps. One that is not finite, or too large for a float to count, gives 0.
int ToCount(float fCount);

class CPlacementRun
{
public:
    CPlacementRun(CGenerator& generator, const CNode& parent, uint32_t uiParentSeedId, float fCountScale,
                  std::vector<SChildPlacement>& vPlacements);

    // ---- Properties ----

    CRandomStream& GetStream() { return m_cMainStream; }
    float Draw() { return m_cMainStream.Draw(); }
    // ToCount, for a count that the compute's budget can hold; a larger one exhausts the budget and gives 0.
    int Count(float fCount) const;
    float Evaluate(const CSplineProperty* pProperty);
    float EvaluateStepRoll(const CSplineProperty* pProperty);
    // Reads "Generation:First" and "Generation:Last", which must precede Append and the operations on positions.
    void EvaluateRange();
    // Draws from the curve's profile taken as a distribution; fPrevious when it has no area.
    float SamplePosition(const CSplineProperty* pProperty, float fPrevious);

    // ---- The parent ----

    float GetCountScale() const { return m_fCountScale; }
    int GetChildCountOffset() const;
    // The parent's length in units of the reference length of its own generator.
    float GetNormalizedParentLength() const;
    float ToAbsolute(float fRelative) const { return m_fFirst + (m_fLast - m_fFirst) * fRelative; }
    bool IsPastFork(float fRelative) const;
    // Raises a count by the share of the parent that has more than one arm.
    int ExtendCountOverFork(int nCount) const;
    // Half a turn plus the turn that brings a child at that absolute position round to the vertical.
    float ComputeParentAlignment(float fPosition) const;
    // Positions that gather at the bends of the parent's spine; none when it has no bends.
    std::vector<float> ComputeSplitPositions(float fFavour, const CSplineProperty& countCurve, int nCount) const;

    // ---- The records. A group is what was appended since BeginGroup ----

    void BeginGroup() { m_uiGroupStart = m_vPlacements.size(); }
    void Append(float fRelative, float fAngle);
    std::span<SChildPlacement> GetGroup() { return std::span(m_vPlacements).subspan(m_uiGroupStart); }
    void CentreGroup();
    void TurnGroup(float fTurn);
    // Past a fork, turns every other child onto its neighbour's angle: the two then sit alike on the two arms.
    void PairUpGroup(float fSpacing);

private:
    CGenerator& m_generator;
    CComputeBudget& m_budget;
    const CNode& m_parent;
    std::vector<SChildPlacement>& m_vPlacements;
    const float m_fCountScale;
    const SChildCountRange m_sFork;
    size_t m_uiGroupStart;
    float m_fFirst = 0.0f;
    float m_fLast = 1.0f;

    CRandomStream m_cMainStream;
    CRandomStream m_cSizeStream;
    CRandomStream m_cSinkStream;
    CRandomStream m_cStepRollStream;
};

// The bare profile curve of a property.
float ProfileAt(const CSplineProperty* pProperty, float x);

// Where step nStep of nSteps reads the profiles that run over the steps.
inline float StepFraction(int nStep, int nSteps)
{
    return nSteps == 1 ? 1.0f : static_cast<float>(nStep) / static_cast<float>(nSteps - 1);
}
