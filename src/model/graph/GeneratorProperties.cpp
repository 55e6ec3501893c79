// Creating the properties and the seeds, and what the property bar asks about them.
#include "model/graph/Generator.h"

#include "assets/Assets.h"
#include "framework/app/RylSysApp.h"
#include "framework/math/SmallRandom.h"
#include "framework/properties/RylMultiProperty.h"
#include "framework/properties/SplineProperty.h"
#include "model/TreeModel.h"
#include "model/graph/CurveSetup.h"
#include "model/graph/MaterialGroup.h"
#include "model/graph/Node.h"
#include "model/graph/algorithms/GenAlgClassic.h"
#include "model/graph/algorithms/GenAlgNumber.h"
#include "model/graph/algorithms/GenAlgSteps.h"

#include <algorithm>
#include <ctime>
#include <stdexcept>

namespace
{
// The static is seeded from the clock on the first call and lives as long as the process.
// DrawSeed, DrawDefaultSeeds and Randomize all step this one source, so the seeds they hand out
// depend on the order in which they are called.
CSmallRandom& SeedSource()
{
    static CSmallRandom s_source(static_cast<uint32_t>(std::time(nullptr)));
    return s_source;
}

bool IsOneOf(const RylProperty* pProperty, std::initializer_list<const RylProperty*> candidates)
{
    return std::ranges::find(candidates, pProperty) != candidates.end();
}

CSplineProperty* CreateCurve(CGenerator& generator, const SPropertyRecord& record)
{
    // Choice names on a curve record are reported and then ignored; the curve is still created.
    if (!record.m_vChoiceNames.empty())
        Printf("<error>Property '%s' in generator '%s' requested enumeration names for a spline property.\n",
               record.m_strName, generator.GetName());

    CSplineProperty* pCurve = generator.AddSplineProperty(record.m_strName);
    pCurve->SetValueClamp(record.m_fMin, record.m_fMax);
    pCurve->SetCurveValue(record.m_vDefault.ToFloat());
    pCurve->SetVariance(record.m_vDefaultVariance.ToFloat());
    pCurve->SetParentLevel(record.m_nParentLevel);
    pCurve->SetParentCascade(record.m_fParentCascade);

    pCurve->SetFlag(ESplineFlag::HasValue, record.m_bHasValue);
    pCurve->SetFlag(ESplineFlag::HasVariance, record.m_bHasVariance);
    pCurve->SetFlag(ESplineFlag::VarianceOff, record.m_bVarianceOff);
    pCurve->SetFlag(ESplineFlag::Integer, record.m_eType == RylPropertyType::Integer);
    pCurve->SetFlag(ESplineFlag::ClampParent, record.m_bParentClamped);
    pCurve->SetFlag(ESplineFlag::ClampProfile, record.m_bProfileClamped);
    // The preset number is cast and passed on only when the record has the curve, so
    // m_nParentPreset needs no meaning otherwise. The profile preset below is handled the same
    // way.
    if (record.m_bParentCurve)
    {
        pCurve->SetFlag(ESplineFlag::HasParentCurve);
        pCurve->SetParentPreset(static_cast<ECurvePreset>(record.m_nParentPreset));
    }
    if (record.m_bProfileCurve)
    {
        pCurve->SetFlag(ESplineFlag::HasProfileCurve);
        pCurve->SetProfilePreset(static_cast<ECurvePreset>(record.m_nProfilePreset));
        pCurve->SetFlag(ESplineFlag::Distribution, record.m_bDistributionProfile);
        pCurve->SetFlag(ESplineFlag::AltProfileColour, record.m_bAltProfileColour);
    }
    return pCurve;
}

RylMultiProperty* CreateMaterialGroup(CGenerator& generator, const SPropertyRecord& record)
{
    // The three vectors run in parallel: entry i of each describes column i. A geometry column
    // goes in front of all three, so Material moves from column 0 to 1 and Weight from 1 to 2.
    std::vector<std::string> vPatterns = {":%d:Material", ":%d:Weight"};
    std::vector<RylPropertyType> vTypes = {RylPropertyType::Integer, RylPropertyType::Curve};
    std::vector<RylVariant> vDefaults = {c_nNoMaterialId, 1.0f};
    if (record.m_bGeometryColumn)
    {
        vPatterns.insert(vPatterns.begin(), ":%d:Geometry");
        vTypes.insert(vTypes.begin(), RylPropertyType::Integer);
        vDefaults.insert(vDefaults.begin(), record.m_bSimpleLeafEntry ? c_nSimpleLeafMeshChoice : c_nNoMeshChoice);
    }

    RylMultiProperty* pGroup = generator.AddMultiProperty(record.m_strName, vPatterns, vTypes, record.m_bSaved);
    pGroup->SetListed(!record.m_bNotListed); // the rows take this over
    pGroup->SetDefaultValues(vDefaults);
    // A new group starts with one row, added after the defaults are in place. While objects are
    // being restored it is left without one here.
    if (!SysApp().IsRestoringObjects())
        pGroup->AddInstance();
    return pGroup;
}

// Limits a plain number to the range of its record. Integer limits lose their fraction first, so a
// maximum of 2.7 becomes 2. The three flags tested here are the same ones that keep an enumeration
// open in CreatePlainProperty, and types other than Integer and Real get no limits.
void ApplyClamp(RylProperty& property, const SPropertyRecord& record)
{
    if (record.m_bMaterialChoice || record.m_bDisplacementChoice || record.m_bRefreshPropertyBar)
        return;
    if (record.m_eType == RylPropertyType::Integer)
        property.SetClamp(TruncateToInt(record.m_fMin), TruncateToInt(record.m_fMax));
    else if (record.m_eType == RylPropertyType::Real)
        property.SetClamp(static_cast<double>(record.m_fMin), static_cast<double>(record.m_fMax));
}

RylProperty* CreatePlainProperty(CGenerator& generator, const SPropertyRecord& record)
{
    RylProperty* pProperty = generator.AddProperty(record.m_strName, record.m_eType);
    pProperty->SetValue(record.m_vDefault);
    // A record has either a range or choice names: with names present, m_fMin and m_fMax are not
    // applied. If SetEnumeration refuses the names, the error is printed and the property is still
    // returned with its default value.
    if (record.m_vChoiceNames.empty())
        ApplyClamp(*pProperty, record);
    else if (!pProperty->SetEnumeration(record.m_vChoiceNames, {},
                                        /*bClosed=*/!record.m_bMaterialChoice && !record.m_bDisplacementChoice &&
                                            !record.m_bRefreshPropertyBar))
        Printf("<error>Property '%s' in generator '%s' requested enumeration names for a non-integer property.\n",
               record.m_strName, generator.GetName());
    return pProperty;
}

// Picks the creator for a record. The curve test comes first, so a record that is both a curve and
// a material group becomes a curve. Saved and listed are set here for all three kinds, after the
// creator has run.
RylProperty* CreateKindProperty(CGenerator& generator, const SPropertyRecord& record)
{
    RylProperty* pProperty = record.IsCurve()          ? CreateCurve(generator, record)
                             : record.m_bMaterialGroup ? CreateMaterialGroup(generator, record)
                                                       : CreatePlainProperty(generator, record);
    pProperty->SetSaved(record.m_bSaved);
    pProperty->SetListed(!record.m_bNotListed);
    return pProperty;
}
} // namespace

// Takes one step of the shared source and uses it to seed a temporary stream. From the same source
// state, this gives the same number that DrawDefaultSeeds would store as the generation seed.
uint32_t CGenerator::DrawSeed()
{
    return CRandomStream(static_cast<uint32_t>(SeedSource().Next())).DrawSeed();
}

// Restarts the source that all generators share, not one generator's own. With the same seed and
// the same order of calls afterwards, the same seeds are drawn again.
void CGenerator::SetSeedSource(uint32_t uiSeed)
{
    SeedSource().Seed(uiSeed);
}

void CGenerator::CreateAlgorithms()
{
    m_sShared.m_pMode = AddProperty("Generation:Mode", RylPropertyType::Integer);
    m_sShared.m_pMode->SetEnumeration({"Classic", "Proportional", "Proportional steps", "Absolute", "Absolute steps"},
                                      {}, /*bClosed=*/true);

    // The objects stand in the same order as the mode names above, because IsHiddenByRole tells
    // the current algorithm by its position. Position 2, for example, is "Proportional steps" in
    // both lists. A new mode must go into the same place in each.
    m_apAlgorithms = {std::make_unique<CGenAlgClassic>(this), std::make_unique<CGenAlgProportional>(this),
                      std::make_unique<CGenAlgProportionalSteps>(this), std::make_unique<CGenAlgAbsoluteNumber>(this),
                      std::make_unique<CGenAlgAbsoluteSteps>(this)};
    for (const auto& pAlgorithm : m_apAlgorithms)
    {
        pAlgorithm->CreateProperties();
        pAlgorithm->SetDefaults();
    }
}

void CGenerator::CreateSharedProperties()
{
    // The name and the label differ: "First" is created as "Generation:First" but labelled
    // "Generation:Shared:First".
    const auto AddCurve = [this](const std::string& strName, const SCurveSetup& setup, bool bListed) {
        CSplineProperty* pCurve = AddSplineProperty("Generation:" + strName);
        pCurve->SetLabel("Generation:Shared:" + strName);
        pCurve->SetListed(bListed);
        setup.ApplyTo(*pCurve);
        return pCurve;
    };

    m_sShared.m_pSizeScalar = AddCurve("Size scalar", {.m_fValue = 1.0f, .m_fMin = 0.0f, .m_fCascade = 1.0f}, true);
    // These two flags are set after AddCurve has applied the setup, so they have the last word.
    // m_bRootGenerator must already be known when this method runs.
    m_sShared.m_pSizeScalar->SetFlag(ESplineFlag::HasVariance, !m_bRootGenerator);
    m_sShared.m_pSizeScalar->SetFlag(ESplineFlag::HasParentCurve, !m_bRootGenerator);
    m_sShared.m_pFirst = AddCurve("First", {.m_bClampProfile = true}, true);
    m_sShared.m_pLast = AddCurve("Last", {.m_fValue = 1.0f, .m_bClampProfile = true}, true);
    m_sShared.m_pSink = AddCurve("Sink", {.m_fCascade = 1.0f}, false);

    m_sShared.m_pDegradationStyle = AddProperty("Generation:Degradation style", RylPropertyType::Integer);
    m_sShared.m_pDegradationStyle->SetLabel("Generation:Shared:Degradation style");
    m_sShared.m_pDegradationStyle->SetEnumeration({"Default", "Never", "Always"}, {}, /*bClosed=*/true);
    m_sShared.m_pDegradationStyle->SetListed(false);

    m_sShared.m_pPruning = AddCurve("Pruning", {.m_fValue = 1.0f, .m_fCascade = 1.0f, .m_bHasVariance = false}, false);
    // Cleared after the setup has been applied, for the same reason as the flags of the size
    // scalar.
    m_sShared.m_pPruning->SetFlag(ESplineFlag::HasValue, false);
    m_sShared.m_pPruning->SetFlag(ESplineFlag::AltParentColour);

    m_sShared.m_pMasks = AddListProperty("Generation:Masks", RylPropertyType::Integer);
    m_sShared.m_pMasks->SetListed(false);

    m_sShared.m_pAllowForces = AddProperty("Forces:Allow forces", RylPropertyType::Boolean);
    m_sShared.m_pAllowForces->SetBool(true);
}

// Creates the kind's properties in the order the template node asks for, but stores each one under
// the index of its record. With the order 2, 0, 1 the property of record 2 is created first and
// still lands in slot 2. Other methods rely on m_vProperties[i] belonging to
// m_aPropertyRecords[i].
void CGenerator::CreateKindProperties()
{
    const std::vector<int>& vOrder = m_pTemplateNode->GetPropertyOrder();
    m_vProperties.resize(m_aPropertyRecords.size());
    for (int nPosition = 0; nPosition < std::ssize(vOrder); ++nPosition)
    {
        // The seeds are created just before the property at this position, and unlisted. A
        // position outside the order, such as -1, never matches and leaves them to the fallback
        // after the loop.
        if (nPosition == m_pTemplateNode->GetSeedPropertyPosition())
            CreateSeedProperties(/*bListed=*/false);

        const int nIndex = vOrder[nPosition];
        m_vProperties[nIndex] = CreateKindProperty(*this, m_aPropertyRecords[nIndex]);
        // Keeps the first group in creation order, which need not be the one with the lowest
        // index: if records 5 and 2 are groups and are created in that order, 5 stays.
        if (m_nFirstGroupRecord < 0 && m_aPropertyRecords[nIndex].m_bMaterialGroup)
            m_nFirstGroupRecord = nIndex;
    }
    // A null generation seed shows that the loop did not create the seeds. They then come last and
    // are listed.
    if (!m_sShared.m_pGenerationSeed)
        CreateSeedProperties(/*bListed=*/true);
}

void CGenerator::CreateSeedProperties(bool bListed)
{
    const auto AddSeed = [&](const std::string& strName) {
        RylProperty* pSeed = AddProperty(strName, RylPropertyType::Integer);
        pSeed->SetListed(bListed);
        return pSeed;
    };

    m_sShared.m_pGenerationSeed = AddSeed("Random Seeds:Generation");
    m_sShared.m_pForcesSeed = AddSeed("Random Seeds:Forces");
    // The limit counts the kind's own seeds only; Generation and Forces are not part of it.
    if (m_pTemplateNode->GetRandomSeedNames().size() > c_uiMaxSeeds)
        throw std::logic_error("The kind has more random seeds than a generator can draw from");
    // The seeds are stored in the order of their names, so an index into m_vRandomSeeds is also an
    // index into the kind's names. IsPropertyShown passes such an index to the template node.
    for (const std::string& strName : m_pTemplateNode->GetRandomSeedNames())
        m_vRandomSeeds.push_back({AddSeed(strName)});
    m_sShared.m_pRandomizeAll = AddProperty("Random Seeds:Randomize all", RylPropertyType::Boolean);
}

// Takes a single step of the shared source and draws every seed from a local stream. The number of
// seeds a kind has therefore does not change what the next generator gets. The drawing order is
// fixed: generation, forces, then the kind's seeds; reordering it would give different defaults
// for the same source seed.
void CGenerator::DrawDefaultSeeds()
{
    CRandomStream stream(static_cast<uint32_t>(SeedSource().Next()));
    m_sShared.m_pGenerationSeed->SetInt(static_cast<int>(stream.DrawSeed()));
    m_sShared.m_pForcesSeed->SetInt(static_cast<int>(stream.DrawSeed()));
    for (const SGeneratorSeed& seed : m_vRandomSeeds)
        seed.m_pProperty->SetInt(static_cast<int>(stream.DrawSeed()));
}

// Gives the generator new seeds as one undo step, recorded before the first change. Unlike
// DrawDefaultSeeds it steps the shared source once per seed: with three kind seeds that is five
// steps, or four when hand-drawn.
void CGenerator::Randomize()
{
    m_pTreeModel->GetOwner().RecordUndo(this, "randomize");

    // A new generation seed deletes the nodes, and hand-drawn ones would not come back.
    if (!m_bHandDrawn)
        m_sShared.m_pGenerationSeed->SetInt(SeedSource().Next());
    m_sShared.m_pForcesSeed->SetInt(SeedSource().Next());
    for (const SGeneratorSeed& seed : m_vRandomSeeds)
        seed.m_pProperty->SetInt(SeedSource().Next());
    Refresh();
}

// Returns the property created for a record, not the record itself. An index past the end is
// reported and gives null, so callers must be ready for that.
RylProperty* CGenerator::GetPropertyRecord(uint32_t uiIndex) const
{
    if (uiIndex < m_vProperties.size())
        return m_vProperties[uiIndex];
    Printf("<error>[INTERNAL ERROR]Property for index '%d' on generator '%s' not found.\n", uiIndex, GetName());
    return nullptr;
}

// An invalid index is ignored without a message, and nothing is refreshed.
void CGenerator::SetIntPropertyByIndex(int nValue, int nIndex)
{
    if (!IsValidIndex(nIndex))
        return;
    m_vProperties[nIndex]->SetInt(nValue);
    Refresh();
    DirtyNodes();
}

void CGenerator::ResetKindCurves()
{
    m_pTemplateNode->InitCurveProperty(m_vProperties);
    DirtyNodes();
}

// Until construction is finished no property counts as an action, and the template node is not
// asked.
bool CGenerator::IsActionProperty(const RylProperty* pProperty) const
{
    return m_bConstructed &&
           (pProperty == m_sShared.m_pRandomizeAll || m_pTemplateNode->IsKindActionProperty(pProperty, m_vProperties));
}

// Actions of the kind go to the first real node, not to the template node; without nodes they do
// nothing.
void CGenerator::OnPropertyAction(RylProperty* pProperty)
{
    if (pProperty == m_sShared.m_pRandomizeAll)
        Randomize();
    else if (!m_aNodes.empty())
        m_aNodes.front()->OnGeneratorPropertyAction(pProperty, *this);
}

// Each test can settle the answer, and the generator's role comes first. A seed of the kind gets
// its final answer from IsSeedShown, while a collection switch that passes its test still goes on
// to the kind's general rule.
bool CGenerator::IsPropertyShown(const RylProperty* pProperty) const
{
    if (IsHiddenByRole(pProperty))
        return false;
    if (pProperty == m_sShared.m_pForcesSeed)
        return !m_vForceGroups.empty();

    const auto itSeed = std::ranges::find(m_vRandomSeeds, pProperty, &SGeneratorSeed::m_pProperty);
    if (itSeed != m_vRandomSeeds.end())
        return m_pTemplateNode->IsSeedShown(static_cast<int>(itSeed - m_vRandomSeeds.begin()), m_vProperties);

    const auto itSwitch = std::ranges::find(m_vCollectionSwitches, pProperty, &SCollectionSwitch::m_pProperty);
    if (itSwitch != m_vCollectionSwitches.end() &&
        !(m_pTemplateNode->UsesCollections() && m_pTreeModel->GetAssets().IsMeshCollection(itSwitch->m_nMeshId)))
        return false;

    return m_pTemplateNode->IsGeneratorPropertyShown(pProperty, m_vProperties, m_bHandDrawn);
}

// The root and hand-drawn generators distribute nothing; the others use one algorithm at a time.
bool CGenerator::IsHiddenByRole(const RylProperty* pProperty) const
{
    const SSharedProperties& s = m_sShared;
    s.m_pMode->EnsureUpToDate();

    const bool bDistributesNothing = m_bRootGenerator || m_bHandDrawn;
    // Every algorithm is asked, not just the current one, and a single one that hides the property
    // is enough.
    for (int i = 0; i < c_nGenerationModeCount; ++i)
    {
        if (m_apAlgorithms[i]->ShouldHideProperty(pProperty, bDistributesNothing, i == m_nAlgorithm))
            return true;
    }
    if (bDistributesNothing && IsOneOf(pProperty, {s.m_pGenerationSeed, s.m_pFirst, s.m_pLast, s.m_pPruning}))
        return true;
    // These are hidden for the root only. A hand-drawn generator loses its First and Last curves
    // above, but Sink and the forces seed are not hidden by this test.
    return m_bRootGenerator &&
           (IsForceCurve(pProperty) || IsOneOf(pProperty, {s.m_pMode, s.m_pSink, s.m_pDegradationStyle,
                                                           s.m_pAllowForces, s.m_pForcesSeed, s.m_pRandomizeAll}));
}

bool CGenerator::IsPropertyShownByIndex(int nIndex) const
{
    return IsValidIndex(nIndex) && IsPropertyShown(m_vProperties[nIndex]);
}

bool CGenerator::IsRandomSeedProperty(const RylProperty* pProperty) const
{
    return IsOneOf(pProperty, {m_sShared.m_pGenerationSeed, m_sShared.m_pForcesSeed}) ||
           std::ranges::find(m_vRandomSeeds, pProperty, &SGeneratorSeed::m_pProperty) != m_vRandomSeeds.end();
}

void CGenerator::GetPropertyTabs(std::vector<SPropertyTab>& vTabs, const PropertyList*) const
{
    m_pTemplateNode->GetPropertyTabs(vTabs, &m_vProperties);
}

void CGenerator::GetEnabledCollections(std::vector<int>& vMeshIds) const
{
    CollectTrueProperties(m_vCollectionSwitches, vMeshIds);
}

bool CGenerator::HasEnabledCollections() const
{
    return AnyBooleanPropertySet(m_vCollectionSwitches);
}

// Turns on every switch with this mesh id; an id without a switch changes nothing. There is no
// refresh here.
void CGenerator::EnableCollection(int nMeshId)
{
    for (const SCollectionSwitch& collection : m_vCollectionSwitches)
    {
        if (collection.m_nMeshId == nMeshId)
            collection.m_pProperty->SetBool(true);
    }
}
