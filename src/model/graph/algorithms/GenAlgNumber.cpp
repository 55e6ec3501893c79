/*
 * Scatters one group of children over a parent. Place reads the curves, lets the subclass's
 * CountChildren turn the number into a count, and appends one record per child: its position comes
 * from the spine's bends or a random draw, its angle from an even share of the sweep plus jumble.
 * The finished group is then centred, aligned and rolled. Evaluations and draws advance one
 * stream, so reordering them changes the values that follow.
 */
#include "model/graph/algorithms/GenAlgNumber.h"

#include "framework/properties/SplineProperty.h"
#include "model/graph/algorithms/AlgorithmCurves.h"
#include "model/graph/algorithms/PlacementRun.h"

void CGenAlgNumber::CreateProperties()
{
    m_pNumber = AddCurve(m_strPrefix + "Number", EListing::Listed);
    CreateAngleProperties();
    m_pFavorSplits = AddCurve(m_strPrefix + "Favor splits", EListing::Advanced);
    CreateAlignProperties();
}

// Needs CreateProperties first, because the curve pointers are null until then.
void CGenAlgNumber::SetDefaults()
{
    DistributedCount(m_fDefaultNumber).ApplyTo(*m_pNumber);
    SCurveSetup{.m_fMin = 0.0f, .m_fMax = 1.0f}.ApplyTo(*m_pFavorSplits);
    SetOrientationDefaults(EAlignStyle::Group);
}

bool CGenAlgNumber::Place(CPlacementRun& run) const
{
    // The parent's offset is added after the count is scaled and truncated, so a negative offset
    // can leave no children.
    const int nCount = CountChildren(run, run.Evaluate(m_pNumber)) + run.GetChildCountOffset();
    run.EvaluateRange();
    const float fFavour = run.Evaluate(m_pFavorSplits);
    if (nCount < 1)
        return true;

    const std::vector<float> vSplits =
        fFavour > 0.0f ? run.ComputeSplitPositions(fFavour, *m_pNumber, nCount) : std::vector<float>();
    const float fJumble = run.Evaluate(m_pJumble);
    const float fRoll = run.Evaluate(m_pRoll);
    const float fSweep = run.Evaluate(m_pSweep);

    float fPosition = 0.0f;
    for (int i = 0, nTotal = run.ExtendCountOverFork(nCount); i < nTotal; ++i)
    {
        // At most nCount split positions are asked for, so the extra children over a fork, and any
        // the list falls short of, are sampled at random.
        fPosition = i < std::ssize(vSplits) ? vSplits[i] : run.SamplePosition(m_pNumber, fPosition);
        // Divides by nCount, not nTotal: with 4 children extended to 6, the fractions run from 0
        // to 1.25 and the extra ones continue past a full sweep.
        const float fEvenAngle = static_cast<float>(i) / static_cast<float>(nCount);
        run.Append(fPosition, fSweep * (fEvenAngle + fJumble * (run.Draw() - 0.5f)));
    }

    // Centring comes before the turn and roll, which it would otherwise cancel.
    run.CentreGroup();
    const SAlignment alignment = GetAlignment(run);
    for (SChildPlacement& placement : run.GetGroup())
        placement.m_fAngleStartPercent += alignment.GetTurn(run, placement.m_fAbsoluteStartPercent) + fRoll;
    return true;
}

int CGenAlgAbsoluteNumber::CountChildren(const CPlacementRun& run, float fNumber) const
{
    return run.Count(fNumber);
}

// The number, being an integer curve, is rounded already; stored models depend on the second half.
int CGenAlgProportional::CountChildren(const CPlacementRun& run, float fNumber) const
{
    // Adding a half makes the truncation round: 3 children on a parent of normalized length 0.5
    // give 1.5 + 0.5, so 2.
    return run.Count(fNumber * run.GetNormalizedParentLength() + 0.5f);
}
