// The wind wizard: sets up the generators for wind, measures the plant, and gives the fan settings to match.

#include "framework/app/RylSysApp.h"
#include "framework/properties/SplineProperty.h"
#include "model/TreeModel.h"
#include "model/graph/Generator.h"
#include "model/nodes/root/StartNode.h"
#include "model/wind/Fan.h"
#include "model/wind/WindRecipes.h"
#include "model/wind/WindShapes.h"
#include "model/wind/WindState.h"

namespace
{
// Shared by all the undo records of one run of the wizard.
constexpr char c_szUndoLabel[] = "Wind wizard";

// Branches up to this share of their parent's length are stubs, which only move along with it.
constexpr float c_fStubLength = 0.15f;

bool HasLeafMotion(const CGenerator* pGenerator)
{
    return pGenerator->GetTemplateNode()->UsesWind(pGenerator->GetKindProperties());
}

// Tells whether the generator has a wind setting at all, not whether it is on; SetWindWeights
// decides the latter.
bool HasBranchMotion(const CGenerator* pGenerator)
{
    return pGenerator->GetTemplateNode()->HasWindApply();
}

// Keeps the order of the model's generators. The wizard's answers are matched to this list by
// position, so the order must be the same before and after the question is asked.
std::vector<CGenerator*> GetLeafGenerators(const CTreeModel& cModel)
{
    std::vector<CGenerator*> vGenerators;
    std::ranges::copy_if(cModel.m_vGenerators, std::back_inserter(vGenerators), HasLeafMotion);
    return vGenerators;
}

// Null when the template has no wind weight, or when the property at that index is not a curve.
// Callers must test for it.
CSplineProperty* FindWindWeight(const CGenerator& cGenerator)
{
    const int nIndex = cGenerator.GetTemplateNode()->GetWindGroupPropertyIndex();
    return nIndex < 0 ? nullptr : dynamic_cast<CSplineProperty*>(cGenerator.GetPropertyRecord(nIndex));
}

void ShapeWindWeight(const CGenerator& cGenerator, EWindShape eShape)
{
    if (CSplineProperty* pWeight = FindWindWeight(cGenerator))
        pWeight->SetProfileSpline(MakeWindShape(eShape));
}

// ---- Branch generators ----

bool HasFronds(EPlantKind ePlant)
{
    return ePlant == EPlantKind::Palm || ePlant == EPlantKind::Fern;
}

struct SPlaceInGraph
{
    std::ptrdiff_t m_nDepth = 0; // the number of branch generators above; 0 for a trunk
    std::vector<CGenerator*> m_vChildren;
};

SPlaceInGraph FindPlaceInGraph(const CTreeModel& cModel, const CGenerator& cGenerator)
{
    std::vector<CGenerator*> vAncestors;
    cModel.GetAncestorGenerators(&cGenerator, vAncestors);

    SPlaceInGraph sPlace;
    // Only ancestors with branch motion count, so the "Tree" generator adds nothing: a trunk
    // directly below it has depth 0 and the branches on that trunk have depth 1.
    sPlace.m_nDepth = std::ranges::count_if(vAncestors, HasBranchMotion);
    cModel.GetChildGenerators(&cGenerator, sPlace.m_vChildren);
    return sPlace;
}

// With a parent of length 10 the limit is 1.5: a branch of 1.4 is a stub, one of 1.6 is not.
// Dormant nodes and nodes without a parent do not count as longer.
bool IsLongerThanStub(const CNode* pNode)
{
    const CNode* pParent = pNode->GetParentNode();
    return !pNode->IsDormant() && pParent && pNode->GetLength() > c_fStubLength * pParent->GetLength();
}

bool ReachesUnderground(const CNode* pNode)
{
    return !pNode->IsDormant() && pNode->GetExtents().m_vecMin.z < 0.0f;
}

bool ShouldSway(const CTreeModel& cModel, const CGenerator& cGenerator, const SPlaceInGraph& sPlace, EPlantKind ePlant)
{
    // A trunk has the global motion, unless it is all there is below the "Tree" generator.
    if (sPlace.m_nDepth == 0)
        return cModel.m_vGenerators.size() == 2;
    // One branch above the limit is enough to go on. A generator without nodes stops here, since
    // none_of is true for an empty list.
    if (std::ranges::none_of(cGenerator.GetNodes(), IsLongerThanStub))
        return false;
    // A single node below ground level rules out the whole generator, as for roots; ferns are
    // exempt.
    if (ePlant != EPlantKind::Fern && std::ranges::any_of(cGenerator.GetNodes(), ReachesUnderground))
        return false;

    // There are only two levels of motion, and the second is best spent on the outermost branches.
    const bool bOutermost = sPlace.m_vChildren.empty() || std::ranges::any_of(sPlace.m_vChildren, HasLeafMotion);
    // On a shade tree, depth 1 sways in any case, whereas depth 2 does so only if it has no child
    // generators or at least one child with leaf motion.
    return sPlace.m_nDepth == 1 || bOutermost || HasFronds(ePlant);
}

// Combinations that match no case keep the weight curve they have, for example the trunk of a
// palm, at depth 0.
void SetBranchWindWeight(const CGenerator& cGenerator, const SPlaceInGraph& sPlace, EPlantKind ePlant)
{
    if (ePlant == EPlantKind::ShadeTree || ePlant == EPlantKind::Ornamental)
        ShapeWindWeight(cGenerator, EWindShape::StillBase);
    else if (ePlant == EPlantKind::Grass || (HasFronds(ePlant) && sPlace.m_nDepth == 1))
        ShapeWindWeight(cGenerator, EWindShape::Rise);
    else if (HasFronds(ePlant) && sPlace.m_nDepth > 1 && sPlace.m_vChildren.empty())
        ShapeWindWeight(cGenerator, EWindShape::Linear);
}

// Gives each generator that has branch motion both a weight curve and the decision whether to
// sway. The place in the graph is found once and serves both.
void SetWindWeights(CTreeModel& cModel, EPlantKind ePlant)
{
    cModel.RefreshAllGenerators();
    for (const CGenerator* pGenerator : cModel.m_vGenerators)
    {
        if (!HasBranchMotion(pGenerator))
            continue;
        const SPlaceInGraph sPlace = FindPlaceInGraph(cModel, *pGenerator);
        SetBranchWindWeight(*pGenerator, sPlace, ePlant);
        pGenerator->GetTemplateNode()->SetWindApply(ShouldSway(cModel, *pGenerator, sPlace, ePlant),
                                                    pGenerator->GetKindProperties());
    }
}

// ---- Leaf generators ----

struct SLeafGenerator
{
    CGenerator* m_pGenerator;
    ELeafKind m_eKind;
};

std::vector<SLeafGenerator> MatchLeafGenerators(const CTreeModel& cModel, const SWindWizardAnswers& sAnswers)
{
    const std::vector<CGenerator*> vGenerators = GetLeafGenerators(cModel);
    std::vector<SLeafGenerator> vMatched;
    // Stops at the shorter list, so a surplus generator or answer is left out instead of being
    // read past the end.
    for (size_t i = 0; i < std::min(vGenerators.size(), sAnswers.m_vLeafGenerators.size()); ++i)
        vMatched.push_back({vGenerators[i], sAnswers.m_vLeafGenerators[i].m_eKind});
    return vMatched;
}

// Leaves go to the first leaf group and all other kinds to the second, so the recipe can move the
// two differently.
void AssignLeafGroup(const SLeafGenerator& sLeaves, const SWindWizardAnswers& sAnswers)
{
    CGenerator& cGenerator = *sLeaves.m_pGenerator;
    const bool bLeaves = sLeaves.m_eKind == ELeafKind::Leaves;
    cGenerator.AdjustWindProperties(bLeaves ? 0 : 1, sAnswers.m_bIndividualLeaves);

    if (bLeaves && sAnswers.m_ePlant == EPlantKind::Grass)
        ShapeWindWeight(cGenerator, EWindShape::Rise);
    // Stationary parts share the second group with kinds that do move, so they are held still
    // through their own weight instead of the group's settings.
    if (CSplineProperty* pWeight = FindWindWeight(cGenerator); pWeight && sLeaves.m_eKind == ELeafKind::Stationary)
        pWeight->SetCurveValue(0.0f);
}

// ---- Measuring ----

float GetLargestEdge(const RylBoundingBox& box)
{
    const RylVector3 vecSize = box.IsValid() ? box.GetSize() : RylVector3();
    return std::max({vecSize.x, vecSize.y, vecSize.z});
}

// Averages the largest edge over the visible nodes of generators that the answers call leaves:
// edges of 2 and 4 give 3. The result is 0 when no node qualifies, which the caller has to expect.
float GetMeanLeafSize(const std::vector<SLeafGenerator>& vGenerators)
{
    double dSum = 0.0;
    int nCount = 0;
    for (const SLeafGenerator& sLeaves : vGenerators)
    {
        if (sLeaves.m_eKind != ELeafKind::Leaves)
            continue;
        for (const CNode* pNode : sLeaves.m_pGenerator->GetNodes())
        {
            if (pNode->IsDormant() || !pNode->IsRenderable(/*bCheckAncestors=*/true))
                continue;
            dSum += GetLargestEdge(pNode->GetExtents());
            ++nCount;
        }
    }
    return nCount > 0 ? static_cast<float>(dSum / nCount) : 0.0f;
}

// The height counts from the ground at z = 0, not from the bottom of the box. A plant reaching
// from -1 to 12 is 12 high, and one wholly below ground has height 0.
SPlantSize MeasurePlant(const CTreeModel& cModel, const std::vector<SLeafGenerator>& vLeafGenerators)
{
    const RylBoundingBox& box = cModel.GetExtents();
    return {.m_fHeight = box.IsValid() ? std::max(box.m_vecMax.z, 0.0f) : 0.0f,
            .m_fBranchLength = cModel.GetWindState().m_fMaxLevel1Length,
            .m_fLeafSize = GetMeanLeafSize(vLeafGenerators)};
}

// False when the user cancelled, which takes the edit back.
bool Regrow(CTreeModel& cModel)
{
    if (cModel.m_pRootNode)
        cModel.m_pRootNode->SetChildrenDirty();
    const bool bCompleted = cModel.Compute();
    // Runs after a cancelled computation too, so the anchor follows whatever state the model is
    // left in.
    cModel.UpdateWindAnchor();
    return bCompleted;
}
} // namespace

void CFan::RunWindWizard()
{
    SWindWizardAnswers sAnswers = PrepareWindWizard();
    if (m_pTreeModel->GetOwner().AskWindWizard(sAnswers))
        ApplyWindWizard(sAnswers);
}

// Lists the leaf generators with a kind guessed from each name, as a starting point for the user's
// answers. Nothing in the model changes yet.
SWindWizardAnswers CFan::PrepareWindWizard() const
{
    SWindWizardAnswers sAnswers;
    for (const CGenerator* pGenerator : GetLeafGenerators(*m_pTreeModel))
        sAnswers.m_vLeafGenerators.push_back({pGenerator->GetName(), GuessLeafKind(pGenerator->GetName())});
    return sAnswers;
}

// The order matters: weights first, then growth, then measuring, as the recipe depends on the size
// of the plant. The style follows the recipe, the conditions follow the style, and a second growth
// takes up the leaf groups.
void CFan::ApplyWindWizard(const SWindWizardAnswers& sAnswers)
{
    CTreeModel& cModel = *m_pTreeModel;
    // Recorded for every generator and for the fan before the first change, so that the undo holds
    // the old state.
    for (CGenerator* pGenerator : cModel.m_vGenerators)
        cModel.GetOwner().RecordUndo(pGenerator, c_szUndoLabel);
    cModel.GetOwner().RecordUndo(this, c_szUndoLabel);

    if (sAnswers.m_bSetWindWeights)
        SetWindWeights(cModel, sAnswers.m_ePlant);
    // Cancelling here ends the run before the recipe, the style or the conditions touch the fan.
    if (!Regrow(cModel))
        return;

    const std::vector<SLeafGenerator> vLeafGenerators = MatchLeafGenerators(cModel, sAnswers);
    ApplyWindRecipe(m_sProperties, sAnswers, MeasurePlant(cModel, vLeafGenerators));
    for (const SLeafGenerator& sLeaves : vLeafGenerators)
        AssignLeafGroup(sLeaves, sAnswers);

    // The style has the last word on the switches, also when it is the one that was chosen before.
    SetStyle(ChooseWindStyle(sAnswers));
    ApplyPresetStyle();
    ApplyWindConditions(sAnswers.m_eConditions);

    // Sets the flag outright rather than toggling it, so it ends up on whatever the growth left
    // behind. After a cancelled growth it is not touched.
    if (Regrow(cModel))
        m_sProperties.m_sSettings.m_pEnabled->SetBool(true);
}
