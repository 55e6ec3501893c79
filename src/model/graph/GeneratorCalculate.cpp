// Decides what each changed property costs: the nodes take a new value, draw anew from a seed, are placed again by
// their parents, or are deleted and made afresh.
#include "model/graph/Generator.h"

#include "assets/Assets.h"
#include "framework/app/RylSysApp.h"
#include "framework/properties/RylMultiProperty.h"
#include "framework/properties/SplineProperty.h"
#include "model/TreeModel.h"
#include "model/graph/Node.h"
#include "model/graph/PropertyRecord.h"

#include <algorithm>

namespace
{
bool AnyChanged(std::initializer_list<const RylProperty*> properties)
{
    return std::ranges::any_of(properties, &RylProperty::IsChanged);
}

bool AnyElementChanged(const RylMultiProperty& list)
{
    return std::ranges::any_of(list.GetAllElements(), &RylProperty::IsChanged);
}
} // namespace

// What the changes ask for, to be done once however many of them ask.
struct CGenerator::SReactions
{
    bool m_bPlaceAgain = false;
    bool m_bShapeChanged = false; // the cages over subdivision nodes follow
    bool m_bForces = false;
    bool m_bRebuildHandDrawn = false;
    bool m_bUpdateKindStates = false;
    bool m_bRebuildPropertyBar = false;
};

void CGenerator::Calculate()
{
    if (!m_bConstructed)
        return;
    // Before the nodes hear of the changes: the values that they share come from the properties as they are now.
    UpdateValueLayout();

    if (m_sShared.m_pMasks->IsChanged())
        UpdateMaskChoices(m_pTreeModel->GetAssets().ListMasks());

    SReactions reactions;
    ReactToPlacement(reactions);
    ReactToRecords(reactions);
    ReactToCollections();
    ReactToSeeds(reactions);
    FinishReactions(reactions);
}

void CGenerator::ReactToPlacement(SReactions& reactions)
{
    const SSharedProperties& s = m_sShared;
    if (s.m_pMode->IsChanged())
    {
        const int nMode = s.m_pMode->GetInt();
        m_nAlgorithm = nMode >= 0 && nMode < c_nGenerationModeCount ? nMode : 0;
        reactions.m_bRebuildPropertyBar = true;
    }

    if (s.m_pGenerationSeed->IsChanged())
    {
        // An undo step brings back node edits that belong to the nodes as they are.
        if (!m_bRootGenerator && !SysApp().IsApplyingUndo())
            RegenerateFromScratch();
        DirtyNodeChildren();
    }

    if (m_bRootGenerator && s.m_pSizeScalar->IsChanged() && !m_aNodes.empty())
        ApplyRootSizeScalar(*m_aNodes.front());
    if (m_bHandDrawn && s.m_pSizeScalar->IsChanged())
        UpdateNodeSizeScalars();
    if (m_bHandDrawn && s.m_pSink->IsChanged())
        UpdateNodeSinks();

    // The algorithms that are not selected keep their properties' states up to date too.
    for (const auto& pAlgorithm : m_apAlgorithms)
        pAlgorithm->UpdateChangeFlags();
    const CGenerationAlgorithm& algorithm = *m_apAlgorithms[m_nAlgorithm];
    reactions.m_bRebuildPropertyBar |= algorithm.HaveShownPropertiesChanged();
    reactions.m_bPlaceAgain = algorithm.HasChangedProperties() ||
                              AnyChanged({s.m_pMode, s.m_pGenerationSeed, s.m_pFirst, s.m_pLast, s.m_pSizeScalar,
                                          s.m_pSink, s.m_pDegradationStyle, s.m_pPruning});

    if (s.m_pMasks->IsChanged() || AnyElementChanged(*s.m_pMasks))
    {
        UpdateParentMaskChoices();
        reactions.m_bPlaceAgain = true;
    }
}

void CGenerator::ReactToRecords(SReactions& reactions)
{
    // This comes first: it may round or clamp other properties, whose nodes must then hear of it.
    reactions.m_bUpdateKindStates = std::ranges::any_of(m_aPropertyRecords, [&](const SPropertyRecord& record) {
        return record.m_bUpdateKindStates && m_vProperties[record.m_nIndex]->IsChanged();
    });
    if (reactions.m_bUpdateKindStates)
        m_pTemplateNode->UpdateGeneratorPropertyStates(m_vProperties);

    const int nMaster = m_pTemplateNode->GetGroupMasterIndex();
    const bool bMasterChanged = IsValidIndex(nMaster) && m_vProperties[nMaster]->IsChanged();

    for (size_t i = 0; i < m_aPropertyRecords.size(); ++i)
    {
        const SPropertyRecord& record = m_aPropertyRecords[i];
        if (m_vProperties[i]->IsChanged() || (record.m_bMaterialGroup && bMasterChanged))
        {
            QueueRecord(i);
            ReactToRecord(record, reactions);
        }
        else if (record.m_bMaterialGroup && AnyElementChanged(*static_cast<RylMultiProperty*>(m_vProperties[i])))
            QueueRecord(i);
    }
}

// A record without a seed reaches the nodes at once. One with a seed shares its stream with others, so all of those
// are drawn again.
void CGenerator::QueueRecord(size_t uiIndex)
{
    const SPropertyRecord& record = m_aPropertyRecords[uiIndex];
    if (record.m_nSeedIndex < 0)
        ApplyPropertyToNodes(uiIndex);
    else if (IsKindSeed(record.m_nSeedIndex))
        m_vRandomSeeds[record.m_nSeedIndex].m_bChanged = true;
    else
        Printf("<error>[INTERNAL ERROR] '%s' seed reference greater than the number of reported seeds.\n",
               record.m_strName);
}

void CGenerator::ReactToRecord(const SPropertyRecord& record, SReactions& reactions)
{
    reactions.m_bPlaceAgain |= record.m_bRegenerateChildren;
    reactions.m_bRebuildHandDrawn |= record.m_bHandDrawnRebuild && !SysApp().IsRestoringObjects();
    reactions.m_bShapeChanged |= !record.m_bModelReacts;
    reactions.m_bRebuildPropertyBar |= record.m_bRebuildPropertyBar || record.m_bRefreshPropertyBar;
    if (record.m_bModelReacts)
    {
        m_pTreeModel->OnObjectRecalculated();
        m_pTreeModel->MarkBatchesForRebuild();
    }
}

void CGenerator::ReactToCollections()
{
    bool bChanged = false;
    for (const SCollectionSwitch& collection : m_vCollectionSwitches)
    {
        if (collection.m_pProperty->IsChanged() && m_pTreeModel->GetAssets().IsMeshCollection(collection.m_nMeshId))
        {
            m_pTreeModel->m_setUsedCollections.insert(collection.m_nMeshId);
            bChanged = true;
        }
    }
    if (bChanged)
        DirtyNodes();
}

void CGenerator::ReactToSeeds(SReactions& reactions)
{
    for (SGeneratorSeed& seed : m_vRandomSeeds)
        seed.m_bChanged |= seed.m_pProperty->IsChanged();
    MarkSharedGroupSeeds();

    reactions.m_bForces = AnyChanged({m_sShared.m_pForcesSeed, m_sShared.m_pAllowForces}) ||
                          std::ranges::any_of(m_vForceGroups, &CForceGroup::IsChanged);
    if (!reactions.m_bForces && std::ranges::none_of(m_vRandomSeeds, &SGeneratorSeed::m_bChanged))
        return;

    reactions.m_bShapeChanged = true;
    ReinitializeNodes(reactions.m_bForces);
    for (SGeneratorSeed& seed : m_vRandomSeeds)
        seed.m_bChanged = false;
}

// Material groups that take the first group's row choose together, whichever seeds they draw from.
void CGenerator::MarkSharedGroupSeeds()
{
    std::vector<SGeneratorSeed*> vGroupSeeds;
    bool bRowsChanged = false; // which may have ended the sharing
    for (size_t i = 0; i < m_aPropertyRecords.size(); ++i)
    {
        const SPropertyRecord& record = m_aPropertyRecords[i];
        if (record.m_bMaterialGroup && IsKindSeed(record.m_nSeedIndex))
        {
            vGroupSeeds.push_back(&m_vRandomSeeds[record.m_nSeedIndex]);
            bRowsChanged |= m_vProperties[i]->IsChanged();
        }
    }

    if (bRowsChanged || (std::ranges::any_of(vGroupSeeds, &SGeneratorSeed::m_bChanged) &&
                         m_pTemplateNode->UsesSharedGroupChoice(m_vProperties)))
    {
        for (SGeneratorSeed* pSeed : vGroupSeeds)
            pSeed->m_bChanged = true;
    }
}

void CGenerator::FinishReactions(const SReactions& reactions)
{
    if (reactions.m_bRebuildHandDrawn)
        RebuildHandDrawnNodes();
    if (reactions.m_bPlaceAgain)
        DirtyParentNodes();
    if ((reactions.m_bShapeChanged || reactions.m_bPlaceAgain) && m_pTemplateNode->IsSubDivNode())
        m_pTreeModel->InvalidateCages(this);

    if (reactions.m_bForces)
    {
        for (const CForceGroup& group : m_vForceGroups)
            group.GetProperty()->SetEnabled(m_sShared.m_pAllowForces->GetBool());
    }

    if (reactions.m_bUpdateKindStates || m_sShared.m_pAllowForces->IsChanged())
        SysApp().UpdatePropertyBar(/*bRebuild=*/false, /*bImmediate=*/false);
    if (reactions.m_bRebuildPropertyBar)
        SysApp().UpdatePropertyBar(/*bRebuild=*/true, /*bImmediate=*/false);
    SysApp().RequestRedraw();
}

void CGenerator::RebuildHandDrawnNodes()
{
    for (CNode* pNode : m_aShownNodes)
    {
        if (pNode->IsHandDrawn())
        {
            m_pTreeModel->RemoveControlPointsOfNode(pNode, /*bForce=*/true);
            pNode->RebuildHandDrawnCurve();
        }
    }
}

void CGenerator::UpdateParentMaskChoices()
{
    for (const CGenerator* pParent : GetParentGenerators())
    {
        for (CNode* pNode : pParent->m_aShownNodes)
            pNode->UpdateMaskChoices();
    }
}
