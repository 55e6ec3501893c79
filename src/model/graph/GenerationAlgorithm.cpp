/*
 * Does the work that the placement algorithms share. Generate computes a count scale, lets the
 * derived class's Place append records, and then applies pruning and degradation to those records
 * alone. Both only mark records as pruned, so the list keeps its length. The Add functions create
 * properties in the generator and note them in m_vProperties, which serves the change flags and
 * the hiding of properties.
 */
#include "model/graph/GenerationAlgorithm.h"

#include "framework/properties/SplineProperty.h"
#include "model/TreeModel.h"
#include "model/graph/Generator.h"
#include "model/graph/Node.h"
#include "model/graph/algorithms/PlacementRun.h"

#include <algorithm>

void CGenerationAlgorithm::UpdateChangeFlags()
{
    m_bPropertiesChanged = std::ranges::any_of(m_vProperties, &RylProperty::IsChanged);
}

bool CGenerationAlgorithm::ShouldHideProperty(const RylProperty* pProperty, bool bHideAll, bool bIsSelected) const
{
    return (bHideAll || !bIsSelected) && std::ranges::find(m_vProperties, pProperty) != m_vProperties.end();
}

bool CGenerationAlgorithm::Generate(uint32_t uiParentSeedId, std::vector<SChildPlacement>& vPlacements,
                                    float fParentLength, const CNode* pParent) const
{
    CComputeBudget& budget = m_pGenerator->GetTreeModel()->m_cComputeBudget;
    const float fCountScale =
        fParentLength * m_pGenerator->GetTemplateNode()->GetCountMultiplier(m_pGenerator->GetKindProperties());
    // Written as a negation so that NaN is caught along with zero and negative scales.
    if (!(fCountScale > 0.0f) || budget.StopsBuilding())
        return true;

    // The list may already hold records. With 12 in it and 5 added by Place, the later steps see
    // only 12 to 16, and a failure cuts the list back to 12.
    const size_t uiFirst = vPlacements.size();
    CPlacementRun run(*m_pGenerator, *pParent, uiParentSeedId, fCountScale, vPlacements);
    if (!Place(run) || budget.StopsBuilding())
    {
        vPlacements.resize(uiFirst);
        return true;
    }

    const std::span<SChildPlacement> aPlaced = std::span(vPlacements).subspan(uiFirst);
    // Pruning goes on drawing from the stream that Place used, so its result depends on how many
    // numbers Place drew.
    ApplyPruning(aPlaced, run.GetStream(), *pParent);
    ApplyDegradation(aPlaced, *pParent);
    return false;
}

CSplineProperty* CGenerationAlgorithm::AddCurve(const std::string& strName, EListing eListing)
{
    CSplineProperty* pCurve = m_pGenerator->AddSplineProperty(strName);
    Register(pCurve, eListing);
    return pCurve;
}

RylProperty* CGenerationAlgorithm::AddSwitch(const std::string& strName, EListing eListing)
{
    RylProperty* pSwitch = m_pGenerator->AddProperty(strName, RylPropertyType::Boolean);
    Register(pSwitch, eListing);
    return pSwitch;
}

RylProperty* CGenerationAlgorithm::AddChoice(const std::string& strName, std::vector<std::string> vChoices,
                                             EListing eListing)
{
    RylProperty* pChoice = m_pGenerator->AddProperty(strName, RylPropertyType::Integer);
    pChoice->SetEnumeration(std::move(vChoices));
    Register(pChoice, eListing);
    return pChoice;
}

void CGenerationAlgorithm::Register(RylProperty* pProperty, EListing eListing)
{
    pProperty->SetListed(eListing == EListing::Listed);
    m_vProperties.push_back(pProperty);
}

// "Generation:Pruning" is the chance that a child at that position is kept.
void CGenerationAlgorithm::ApplyPruning(std::span<SChildPlacement> aPlacements, CRandomStream& stream,
                                        const CNode& parent) const
{
    const CSplineProperty* pPruning = m_pGenerator->GetSharedProperties().m_pPruning;
    for (SChildPlacement& placement : aPlacements)
    {
        // Each record takes exactly one draw, whatever the outcome, so changing the curve does not
        // shift the numbers of later records. At a curve value of 0.7, a draw of 0.8 prunes the
        // child and 0.6 keeps it.
        if (stream.Draw() > CGenerator::EvaluateCascadeShort(&parent, pPruning, placement.m_fRelativeStartPercent))
            placement.m_bPruned = true;
    }
}

void CGenerationAlgorithm::ApplyDegradation(std::span<SChildPlacement> aPlacements, const CNode& parent) const
{
    const SDegradationSettings& degradation = m_pGenerator->GetTreeModel()->m_sDegradation;
    if (!degradation.m_bEnabled)
        return;

    const CGenerator::SSharedProperties& shared = m_pGenerator->GetSharedProperties();
    const auto eStyle = static_cast<EDegradationStyle>(shared.m_pDegradationStyle->GetInt());
    const bool bDegrades = eStyle == EDegradationStyle::Always ||
                           (eStyle == EDegradationStyle::Default && m_pGenerator->HasNoVisibleChildGenerators());
    if (!bDegrades)
        return;

    // A stream of its own, seeded by generator and parent, marks the same children on each run and
    // leaves the draws for pruning alone.
    CRandomStream stream(static_cast<uint32_t>(shared.m_pGenerationSeed->GetInt()) + parent.GetSeedPathId());
    for (SChildPlacement& placement : aPlacements)
    {
        if (stream.Draw() > degradation.m_fFrequencyScalar)
            placement.m_bPruned = true;
    }
}
