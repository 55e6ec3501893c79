/*
 * Decides how many children a parent gets, and at which positions and angles they sit. Place turns
 * the frequency curve into a count and then either scatters the children or hands over to the
 * steps, which share the count out and place one group each. Both ways append to the same
 * CPlacementRun and take draws from it, so the order of evaluations and draws is part of the
 * result: moving one changes the children that a given seed produces. CreateProperties must come
 * first, since the other methods use the property pointers unchecked.
 */
#include "model/graph/algorithms/GenAlgClassic.h"

#include "framework/app/Messages.h"
#include "framework/properties/SplineProperty.h"
#include "model/graph/Generator.h"
#include "model/graph/algorithms/AlgorithmCurves.h"
#include "model/graph/algorithms/PlacementRun.h"

namespace
{
// A relative count is the count on a parent 40 units long.
constexpr float c_fRelativeCountScale = 0.025f;

// CreateProperties cuts this prefix off each name, so "Generation:Steps:Number" gets the label
// "Generation:Classic:Steps:Number". A property added there must have a name that begins with it.
constexpr std::string_view c_strGroup = "Generation:";
} // namespace

// One step on its way from PlaceSteps to PlaceStep. PlaceSteps reuses a single object: the spread
// and the step roll are set once before the loop, the other fields anew for each step.
struct CGenAlgClassic::SStep
{
    int m_nIndex = 0;
    float m_fFraction = 0.0f; // of all the steps
    float m_fStart = 0.0f;    // the stretch of the parent that the step sits in the middle of
    float m_fEnd = 0.0f;
    float m_fSpread = 0.0f;
    float m_fStepRoll = 0.0f;
    int m_nChildren = 0;
    // Set when the middle of the step lies past the parent's fork; the child count has then been
    // doubled already.
    bool m_bDoubled = false;

    float GetMiddle() const { return (m_fStart + m_fEnd) / 2.0f; }
};

void CGenAlgClassic::CreateProperties()
{
    using enum EListing;
    m_pStyle = AddChoice("Generation:Style", {"Absolute", "Relative"}, Advanced);
    m_pFrequency = AddCurve("Generation:Frequency", Listed);
    m_pBalanced = AddSwitch("Generation:Orientation:Balanced", Listed);
    m_pAlignment = AddChoice("Generation:Orientation:Alignment", {"None", "Align", "Centered align"}, Advanced);
    m_pOffset = AddCurve("Generation:Orientation:Offset", Advanced);
    m_pSweep = AddCurve("Generation:Orientation:Sweep", Advanced);
    m_pRoll = AddCurve("Generation:Orientation:Roll", Advanced);
    m_pStepsEnabled = AddSwitch("Generation:Steps:Enabled", Listed);
    m_pStepNumber = AddCurve("Generation:Steps:Number", Listed);
    m_pStepSpread = AddCurve("Generation:Steps:Spread", Advanced);
    m_pStepRoll = AddCurve("Generation:Steps:Roll", Listed);
    m_pPerStepFrequency = AddSwitch("Generation:Steps:Per step frequency", Advanced);

    // Documents store the names; the property bar shows them in a group of their own, as it does the other modes'.
    for (RylProperty* pProperty : m_vProperties)
        pProperty->SetLabel("Generation:Classic:" + pProperty->GetName().substr(c_strGroup.size()));
}

void CGenAlgClassic::SetDefaults()
{
    // Unlike DistributedCount, this leaves the cascade and the clamping of the profile at the
    // defaults of SCurveSetup.
    constexpr SCurveSetup c_sStepNumberCurve{
        .m_fValue = 5.0f, .m_fMin = 0.0f, .m_eProfile = ECurvePreset::Max, .m_bDistribution = true, .m_bInteger = true};
    constexpr SCurveSetup c_sOffsetCurve{.m_eProfile = ECurvePreset::Max};

    m_pStyle->SetInt(static_cast<int>(EStyle::Absolute));
    DistributedCount(1.0f).ApplyTo(*m_pFrequency);
    m_pBalanced->SetBool(true);
    m_pAlignment->SetInt(static_cast<int>(EAlignment::None));
    c_sOffsetCurve.ApplyTo(*m_pOffset);
    c_sSweepCurve.ApplyTo(*m_pSweep);
    c_sRollCurve.ApplyTo(*m_pRoll);
    m_pStepsEnabled->SetBool(false);
    c_sStepNumberCurve.ApplyTo(*m_pStepNumber);
    c_sStepSpreadCurve.ApplyTo(*m_pStepSpread);
    c_sStepRollCurve.ApplyTo(*m_pStepRoll);
    m_pPerStepFrequency->SetBool(false);
}

void CGenAlgClassic::ResetOption()
{
    m_pAlignment->SetInt(static_cast<int>(EAlignment::None));
}

// The defaults must come first, as they set the frequency back to 1. They also choose the absolute
// style and switch the steps off, so the number is neither scaled by length nor split into steps.
void CGenAlgClassic::SetChildCount(int nCount)
{
    SetDefaults();
    m_pFrequency->SetCurveValue(static_cast<float>(nCount));
}

void CGenAlgClassic::UpdateChangeFlags()
{
    CGenerationAlgorithm::UpdateChangeFlags();
    m_bShownPropertiesChanged = m_pStepsEnabled->IsChanged();

    // A relative number may be a fraction, because it only becomes a count once scaled: 0.5 at a
    // count scale of 400 gives 400 * 0.5 * 0.025 = 5.
    m_pFrequency->SetFlag(ESplineFlag::Integer, IsAbsolute());
    m_pStepNumber->SetFlag(ESplineFlag::Integer, IsAbsolute());

    const bool bSteps = m_pStepsEnabled->GetBool();
    m_pStepNumber->SetEnabled(bSteps);
    m_pStepSpread->SetEnabled(bSteps);
    m_pStepRoll->SetEnabled(bSteps);
    m_pPerStepFrequency->SetEnabled(bSteps);

    // A per-step frequency reads its profile as a factor.
    m_pFrequency->SetFlag(ESplineFlag::Distribution, !(bSteps && m_pPerStepFrequency->GetBool()));
}

bool CGenAlgClassic::IsAbsolute() const
{
    return static_cast<EStyle>(m_pStyle->GetInt()) == EStyle::Absolute;
}

CGenAlgClassic::EAlignment CGenAlgClassic::GetAlignment() const
{
    return static_cast<EAlignment>(m_pAlignment->GetInt());
}

// False means that the step shares could not be computed; a parent that simply gets no children
// returns true.
bool CGenAlgClassic::Place(CPlacementRun& run) const
{
    const float fFrequency = run.Evaluate(m_pFrequency);
    run.EvaluateRange();

    // The offset is added after the scaling, so it counts whole children in either style.
    // PlaceSteps receives the bare frequency instead of this count and applies the offset itself.
    const int nCount = run.GetChildCountOffset() +
                       run.Count(IsAbsolute() ? fFrequency : run.GetCountScale() * fFrequency * c_fRelativeCountScale);

    // With steps off, a count below 1 still gets its chance in steps.
    if (m_pStepsEnabled->GetBool() || nCount < 1)
        return PlaceSteps(run, fFrequency);
    PlaceScattered(run, nCount);
    return true;
}

// Takes two draws whether balanced or not, so that the switch leaves the later children's draws alone.
float CGenAlgClassic::DrawAngle(CPlacementRun& run, float fBalancedAngle, float fOffset, float fSweep) const
{
    const float fRandomAngle = run.Draw();
    const float fJitter = run.Draw() - 0.5f;
    // The sweep scales the jitter along with the angle: a balanced angle of 0.5, an offset of 0.2,
    // a jitter of 0.25 and a sweep of 0.5 give (0.05 + 0.5) * 0.5 = 0.275.
    return (fOffset * fJitter + (m_pBalanced->GetBool() ? fBalancedAngle : fRandomAngle)) * fSweep;
}

void CGenAlgClassic::PlaceScattered(CPlacementRun& run, int nCount) const
{
    const float fOffset = run.Evaluate(m_pOffset);
    const float fRoll = run.Evaluate(m_pRoll);
    const float fSweep = run.Evaluate(m_pSweep);
    // The scattered children turn as one group, so the alignment is taken once, at position 0, and
    // not for each child.
    const float fAlignment = GetAlignment() != EAlignment::None ? run.ComputeParentAlignment(0.0f) : 0.0f;

    float fPosition = 0.0f;
    // Place lets only counts of 1 or more through, so the division is sound. It uses nCount, not
    // nTotal: with nCount 4 the angles go 0, 0.25, 0.5, 0.75, and children beyond those run on
    // from 1.
    for (int i = 0, nTotal = run.ExtendCountOverFork(nCount); i < nTotal; ++i)
    {
        // Each position is sampled from the one before it, so the children cannot be placed
        // independently of each other.
        fPosition = run.SamplePosition(m_pFrequency, fPosition);
        run.Append(fPosition, DrawAngle(run, static_cast<float>(i) / static_cast<float>(nCount), fOffset, fSweep));
    }

    if (GetAlignment() == EAlignment::CenteredAlign)
        run.CentreGroup();
    run.TurnGroup(fAlignment + fRoll);
}

bool CGenAlgClassic::PlaceSteps(CPlacementRun& run, float fFrequency) const
{
    const float fStepNumber = run.Evaluate(m_pStepNumber);
    const int nSteps =
        run.Count(IsAbsolute() ? fStepNumber : fStepNumber * run.GetCountScale() * c_fRelativeCountScale);
    SStep step;
    // Evaluated ahead of the exit below, so a parent without steps takes the same draws here as
    // one with steps.
    step.m_fSpread = run.Evaluate(m_pStepSpread);
    if (nSteps < 1)
        return true;

    std::vector<float> vBounds;
    m_pStepNumber->ComputeDistribution(nSteps, vBounds);

    const bool bPerStep = m_pPerStepFrequency->GetBool();
    int nUnassigned = 0;
    std::optional<std::vector<float>> vShares;
    if (!bPerStep)
    {
        // In the relative style the length sets the number of steps, not the children in each.
        // Frequency 20 and step number 6 give trunc(3.33 + 0.5) = 3 per step, so 4 steps get 12
        // children.
        const float fChildren =
            IsAbsolute() ? fFrequency : static_cast<float>(nSteps) * std::trunc(fFrequency / fStepNumber + 0.5f);
        nUnassigned = run.Count(fChildren) + run.GetChildCountOffset();
        if (nUnassigned < 1)
            return true;
        vShares = ComputeStepShares(nSteps, nUnassigned, vBounds.size());
        if (!vShares)
            return false;
    }
    // The loop reads the bound after each step too, so it needs nSteps + 1 of them.
    if (std::ssize(vBounds) <= nSteps)
        return true;

    step.m_fStepRoll = run.EvaluateStepRoll(m_pStepRoll);
    float fCarry = 0.0f; // what rounding the shares has left over
    for (int i = 0; i < nSteps; ++i)
    {
        step.m_nIndex = i;
        step.m_fFraction = StepFraction(i, nSteps);
        step.m_fStart = vBounds[i];
        step.m_fEnd = vBounds[i + 1];

        // Without per-step frequency the last step takes whatever is left, so rounding loses no
        // child. With 4 children and shares of 1.4, 1.4 and 1.2, the first step is due 1.4 and, if
        // Count cuts 1.9 to 1, carries 0.4; the second is due 1.8, gets 2 and carries -0.2; the
        // last gets 4 - 1 - 2 = 1.
        if (bPerStep)
            step.m_nChildren = run.Count(ProfileAt(m_pFrequency, step.m_fStart) * fFrequency);
        else if (i == nSteps - 1)
            step.m_nChildren = nUnassigned;
        else
        {
            const float fDue = (*vShares)[i] + fCarry;
            step.m_nChildren = run.Count(fDue + 0.5f);
            fCarry = fDue - static_cast<float>(step.m_nChildren);
        }

        step.m_bDoubled = run.IsPastFork(step.GetMiddle());
        if (step.m_bDoubled)
            step.m_nChildren *= 2;
        // Per step, the offset joins after the doubling and so counts once: 3 children past the
        // fork with an offset of 1 make 7. Otherwise nUnassigned already contains it, and the max
        // keeps a negative count from raising what is left.
        if (bPerStep)
            step.m_nChildren += run.GetChildCountOffset();
        else
            nUnassigned -= std::max(step.m_nChildren, 0);

        PlaceStep(run, step);
    }
    return true;
}

// Shares the children among the steps: the closer the cuts of the frequency profile lie, the more a step gets.
std::optional<std::vector<float>> CGenAlgClassic::ComputeStepShares(int nSteps, int nChildren,
                                                                    size_t uiBoundCount) const
{
    std::vector<float> vCuts;
    m_pFrequency->ComputeDistribution(nSteps, vCuts);
    // Only ever shortens the list; the min stops resize from padding a short one with zeros, which
    // the size check would then miss.
    vCuts.resize(std::min(vCuts.size(), static_cast<size_t>(nSteps) + 1));

    // Two equal neighbouring cuts would make the division below infinite.
    if (std::ssize(vCuts) != nSteps + 1 || std::ranges::adjacent_find(vCuts) != vCuts.end())
    {
        Printf("<error>[INTERNAL ERROR - %s] Distribution of steps invalid, no children created [steps %d [%d], "
               "distribution %d].\n",
               m_pGenerator->GetName(), nSteps, uiBoundCount, vCuts.size());
        return std::nullopt;
    }

    // The cuts 0, 0.25, 1 have gaps of 0.25 and 0.75, whose inverses are 4 and 1.33. Out of 8
    // children the steps get 6 and 2. Shares stay fractional here; PlaceSteps rounds them.
    std::vector<float> vShares(nSteps);
    float fTotal = 0.0f;
    for (int i = 0; i < nSteps; ++i)
    {
        vShares[i] = 1.0f / (vCuts[i + 1] - vCuts[i]);
        fTotal += vShares[i];
    }
    for (float& fShare : vShares)
        fShare = fShare / fTotal * static_cast<float>(nChildren);
    return vShares;
}

void CGenAlgClassic::PlaceStep(CPlacementRun& run, const SStep& step) const
{
    // An empty step takes these draws too.
    const float fRoll = run.Evaluate(m_pRoll);
    const float fOffset = run.Evaluate(m_pOffset) * ProfileAt(m_pOffset, step.m_fFraction);
    const float fSweep = run.Evaluate(m_pSweep) * ProfileAt(m_pSweep, step.m_fFraction);
    if (step.m_nChildren < 1)
        return;

    const float fMiddle = step.GetMiddle();
    // The step bounds are relative to the evaluated range, so the middle is converted before the
    // parent is asked for its alignment.
    const float fAlignment =
        GetAlignment() != EAlignment::None ? run.ComputeParentAlignment(run.ToAbsolute(fMiddle)) : 0.0f;
    // The step roll builds up from step to step: with a step roll of 0.1, a profile of 1 and a
    // roll of 0.05, step 3 turns by 0.05 + 3 * 0.1 = 0.35 plus the roll's profile value.
    const float fTurn =
        fRoll + ProfileAt(m_pStepRoll, step.m_fFraction) * static_cast<float>(step.m_nIndex) * step.m_fStepRoll +
        ProfileAt(m_pRoll, step.m_fFraction);
    const float fSpacing = 1.0f / static_cast<float>(step.m_nChildren);
    // For a step from 0.2 to 0.4 this is 0.1. A spread of 0.5, a signed draw of 1 and a spread
    // profile of 1 then put the child at 0.3 + 0.1 * 0.5 * 0.5 = 0.325.
    const float fHalfWidth = (step.m_fEnd - step.m_fStart) / 2.0f;
    const float fSpreadProfile = ProfileAt(m_pStepSpread, step.m_fStart);

    // Has to precede the first Append, so that the centring, turning and pairing below apply to
    // this step's children and not to those of earlier steps.
    run.BeginGroup();
    for (int i = 0; i < step.m_nChildren; ++i)
    {
        // The spread acts squared; stored models depend on it.
        const float fPosition =
            fMiddle + fHalfWidth * step.m_fSpread * run.GetStream().DrawSigned() * fSpreadProfile * step.m_fSpread;
        run.Append(fPosition, DrawAngle(run, static_cast<float>(i) * fSpacing, fOffset, fSweep));
    }

    if (GetAlignment() == EAlignment::CenteredAlign)
        run.CentreGroup();
    run.TurnGroup(fTurn + fAlignment);
    if (step.m_bDoubled)
        run.PairUpGroup(fSpacing);
}
