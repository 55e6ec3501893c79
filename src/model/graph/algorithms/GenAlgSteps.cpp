/*
 * Places children in whorls, one group per step. Place evaluates what the steps share, gets their
 * positions from the profile of the steps curve, and calls PlaceStep for each in order. PlaceStep
 * appends the children of its group, centres them, turns them as a whole and, past a fork, pairs
 * them up. The main stream runs on from step to step, so the draws of one step influence those
 * after it.
 */
#include "model/graph/algorithms/GenAlgSteps.h"

#include "framework/properties/SplineProperty.h"
#include "model/graph/algorithms/AlgorithmCurves.h"
#include "model/graph/algorithms/PlacementRun.h"

// What is evaluated once for all the steps on a parent.
struct CGenAlgSteps::SStepValues
{
    // Also the divisor for each step's fraction, which runs from 0 at the first step to 1 at the
    // last; a single step reads its profiles at 1.
    int m_nSteps = 0;
    float m_fSpread = 0.0f;
    float m_fNumber = 0.0f;
    // Turn per step: PlaceStep multiplies it by the step's index, so step 0 gets none of it.
    float m_fStepRoll = 0.0f;
    SAlignment m_sAlignment;
};

void CGenAlgSteps::CreateProperties()
{
    m_pSteps = AddCurve(m_strPrefix + "Steps", EListing::Listed);
    m_pStepNumber = AddCurve(m_strPrefix + "Per Step:Number", EListing::Listed);
    m_pStepSpread = AddCurve(m_strPrefix + m_pszSpreadName, EListing::Listed);
    m_pStepRoll = AddCurve(m_strPrefix + "Per Step:Roll", EListing::Listed);
    CreateAngleProperties();
    CreateAlignProperties();
}

void CGenAlgSteps::SetDefaults()
{
    SCurveSetup stepNumber = DistributedCount(1.0f);
    // The number per step is a plain value whose profile is read at the step's position; unlike
    // the steps curve, it does not distribute anything.
    stepNumber.m_bDistribution = false;

    DistributedCount(1.0f).ApplyTo(*m_pSteps);
    stepNumber.ApplyTo(*m_pStepNumber);
    c_sStepSpreadCurve.ApplyTo(*m_pStepSpread);
    c_sStepRollCurve.ApplyTo(*m_pStepRoll);
    SetOrientationDefaults(EAlignStyle::Individual);
}

bool CGenAlgSteps::Place(CPlacementRun& run) const
{
    run.EvaluateRange();
    SStepValues values;
    values.m_nSteps = CountSteps(run, run.Evaluate(m_pSteps));
    values.m_fSpread = run.Evaluate(m_pStepSpread);
    values.m_fNumber = run.Evaluate(m_pStepNumber);
    if (values.m_nSteps < 1)
        return true;

    std::vector<float> vPositions;
    // The request is for one less than the number of steps, yet one position per step must come
    // back. A shorter list places nothing, which keeps the indexing in the loop below in range.
    m_pSteps->ComputeDistribution(values.m_nSteps - 1, vPositions);
    if (std::ssize(vPositions) < values.m_nSteps)
        return true;

    // Step roll has a stream of its own, so evaluating it here does not shift the draws of the
    // steps.
    values.m_fStepRoll = run.EvaluateStepRoll(m_pStepRoll);
    values.m_sAlignment = GetAlignment(run);
    for (int i = 0; i < values.m_nSteps; ++i)
        PlaceStep(run, values, i, vPositions[i]);
    return true;
}

void CGenAlgSteps::PlaceStep(CPlacementRun& run, const SStepValues& values, int nStep, float fPosition) const
{
    const bool bDoubled = run.IsPastFork(fPosition);
    // Truncation comes before doubling, and the offset last: 2.7 children past a fork with an
    // offset of 1 give 2 * 2 + 1, so 5.
    const int nChildren = run.Count(values.m_fNumber * ProfileAt(m_pStepNumber, fPosition)) * (bDoubled ? 2 : 1) +
                          run.GetChildCountOffset();

    // An empty step takes these draws too.
    const float t = StepFraction(nStep, values.m_nSteps);
    const float fRoll = run.Evaluate(m_pRoll);
    const float fJumble = run.Evaluate(m_pJumble) * ProfileAt(m_pJumble, t);
    const float fSweep = run.Evaluate(m_pSweep) * ProfileAt(m_pSweep, t);
    if (nChildren < 1)
        return;

    const float fSpacing = 1.0f / static_cast<float>(nChildren);
    // With a spread of 0.4 and a profile of 1, a child shifts by at most 0.4 * 0.5 * 0.4 = 0.08 to
    // either side of its step.
    const float fSpreadProfile = ProfileAt(m_pStepSpread, fPosition);
    // Starts a new group, so that centring and turning leave the earlier steps alone.
    run.BeginGroup();
    for (int i = 0; i < nChildren; ++i)
    {
        // The spread acts squared; stored models depend on it.
        const float fShift = values.m_fSpread * (run.Draw() - 0.5f) * fSpreadProfile * values.m_fSpread;
        const float fAngle = fSweep * (static_cast<float>(i) * fSpacing + fJumble * (run.Draw() - 0.5f));
        run.Append(fPosition + fShift, fAngle);
    }

    // With a step roll of 0.1 and a profile of 1, step 3 is turned by 0.3 on top of the evaluated
    // roll and the roll profile.
    const float fTurn =
        fRoll + ProfileAt(m_pStepRoll, t) * static_cast<float>(nStep) * values.m_fStepRoll + ProfileAt(m_pRoll, t);
    // Centre first, then turn, or the centring would undo the turn; pairing comes last because it
    // changes the outermost angles that centring measures.
    run.CentreGroup();
    // The alignment is taken at the step's own position, without the children's spread, so a whorl
    // turns as one.
    run.TurnGroup(fTurn + values.m_sAlignment.GetTurn(run, run.ToAbsolute(fPosition)));
    if (bDoubled)
        run.PairUpGroup(fSpacing);
}

int CGenAlgAbsoluteSteps::CountSteps(const CPlacementRun& run, float fSteps) const
{
    return run.Count(fSteps);
}

int CGenAlgProportionalSteps::CountSteps(const CPlacementRun& run, float fSteps) const
{
    return run.Count(fSteps * run.GetNormalizedParentLength() + 0.5f);
}
