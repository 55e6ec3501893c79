// The root node as the holder of the model-wide settings.
#include "framework/ScopedValue.h"
#include "framework/app/RylSysApp.h"
#include "framework/properties/SplineProperty.h"
#include "model/TreeModel.h"
#include "model/graph/Generator.h"
#include "model/graph/PropertyRecord.h"
#include "model/nodes/root/StartNode.h"

#include <algorithm>

namespace
{
// IsKindActionProperty answers from this list, and OnGeneratorPropertyAction has a branch for each
// entry. A new button needs both: without the entry it is not reported as an action, without the
// branch a press does nothing.
constexpr ETree c_aeButtons[] = {ETree::LeafSpreadOut,     ETree::LeafRestoreSpread, ETree::LeafCull,
                                 ETree::LeafRestoreCulled, ETree::ProxyCull,         ETree::ProxyRestoreCulled};

// Stored in documents, but not offered.
constexpr ETree c_aeHidden[] = {ETree::EmbedGeometry,   ETree::UseCompression,    ETree::FixLeafWinding,
                                ETree::ComputeAoOnLoad, ETree::LodNear,           ETree::LodFar,
                                ETree::LodBillboardEnd, ETree::LodBillboardStart, ETree::LodTransitionRange};

// Lengths in model units. The radius is not among them: it follows the size scalar.
constexpr ETree c_aeLengths[] = {ETree::Sink, ETree::LodNear, ETree::LodFar, ETree::LodBillboardStart,
                                 ETree::LodBillboardEnd};

// A property's name is its whole path, with the groups separated by colons. The text may match
// anywhere in it, and case counts.
bool PathContains(const RylProperty* pProperty, std::string_view strPart)
{
    return pProperty->GetName().find(strPart) != std::string::npos;
}

// The second word also covers the interactive group, whose paths start with "Interactive
// Degradation:".
bool IsInHiddenGroup(const RylProperty* pProperty)
{
    return PathContains(pProperty, "APEX") || PathContains(pProperty, "Degradation");
}

// The result of PropertyOf is used unchecked, so each listed record must have a property in
// vProperties.
void Enable(const PropertyList& vProperties, bool bEnabled, std::initializer_list<ETree> aeRecords)
{
    for (const ETree eRecord : aeRecords)
        PropertyOf(vProperties, eRecord)->SetEnabled(bEnabled);
}

// Phrased by exclusion, as is SpreadsAutomatically below: a mode that is neither None, Spread nor
// Cull passes both tests and so counts as culling and spreading at once.
bool CullsAutomatically(const CTreeModel& model)
{
    return model.m_eLeafAutoCollision != ELeafAutoCollision::None &&
           model.m_eLeafAutoCollision != ELeafAutoCollision::Spread;
}

bool SpreadsAutomatically(const CTreeModel& model)
{
    return model.m_eLeafAutoCollision != ELeafAutoCollision::None &&
           model.m_eLeafAutoCollision != ELeafAutoCollision::Cull;
}

// A new limit can change the count that the property answers, and no notice follows from that.
void LimitLodCount(RylProperty& count, int nMax)
{
    count.SetClamp(1, nMax);
    // The cast relies on the property belonging to a generator. If the roots hold 4 and the
    // property answers 3 under its new limit, each root is handed the 3, and its SetPropertyValue
    // carries that on to the model. Roots that already agree are left alone.
    for (CNode* pRoot : static_cast<const CGenerator*>(count.GetContainer())->GetNodes())
    {
        if (pRoot->Edit(ETree::LodCount).GetInt() != count.GetInt())
            pRoot->SetPropertyValue(static_cast<int>(ETree::LodCount), count.GetInt());
    }
}
} // namespace

// ---- Forwarding to the model ----

void CStartNode::SetPropertyValue(int nRecord, const RylVariant& value, const RylBezierSpline* pCurve)
{
    // Copied before the base class stores the new value; the collision branch below needs the old
    // one to tell a real change from a repeat.
    const RylVariant previous = Edit(nRecord).GetOwnValue();
    CNode::SetPropertyValue(nRecord, value, pCurve);
    // Without a model the value is still stored in the node, just not forwarded.
    CTreeModel* pModel = GetTreeModel();
    if (!pModel)
        return;

    const auto eRecord = static_cast<ETree>(nRecord);
    // The group at the start of the path picks the branch, so renaming a group in the table means
    // changing the texts here too. Matching at the start keeps "Degradation:" from catching
    // "Interactive Degradation:"; the two differ in whether the model is told to recompute.
    const std::string& strPath = GetPropertyRecords()[nRecord].m_strName;
    if (strPath.starts_with("Level of Detail:"))
        ForwardLodSetting(*pModel, eRecord);
    else if (strPath.starts_with("Leaf Collision:") || strPath.starts_with("Proxy Collision:"))
    {
        // Handing over the same value again must not undo what the user has spread or culled by hand.
        if (Edit(nRecord).GetOwnValue() != previous || !m_bValidPosition)
            ForwardCollisionSetting(*pModel, eRecord);
    }
    else if (strPath.starts_with("Degradation:"))
        ApplyDegradationSettings(*pModel, true);
    else if (strPath.starts_with("Interactive Degradation:"))
        ApplyDegradationSettings(*pModel, false);
    else
        ForwardOtherSetting(*pModel, eRecord);
}

// Reads the setting back from the node, after the base class has stored it. The switch, the count
// and the preview style go through the model's setters, while the distances are written straight
// into m_sLod. A record without a case is stored in the node and goes no further.
void CStartNode::ForwardLodSetting(CTreeModel& model, ETree eRecord) const
{
    const COffsetProperty& setting = Edit(eRecord);
    switch (eRecord)
    {
    case ETree::LodEnabled:
        model.SetLodEnabled(setting.GetBool());
        break;
    case ETree::LodCount:
        model.SetLodCount(setting.GetInt());
        break;
    case ETree::LodPreviewStyle:
        model.SetLodPreviewStyle(setting.GetChoiceIndex());
        break;
    case ETree::LodNear:
        model.m_sLod.m_fNear = setting.GetFloat();
        break;
    case ETree::LodFar:
        model.m_sLod.m_fFar = setting.GetFloat();
        break;
    case ETree::LodBillboardStart:
        model.m_sLod.m_fBillboardStart = setting.GetFloat();
        break;
    case ETree::LodBillboardEnd:
        model.m_sLod.m_fBillboardEnd = setting.GetFloat();
        break;
    case ETree::LodScreenAreaScale:
        model.m_sLod.m_fScreenAreaScale = setting.GetFloat();
        break;
    case ETree::LodTransitionRange:
        model.m_sLod.m_fTransitionWidth = 1.0f; // levels always blend over their whole range
        break;
    default:
        break;
    }
}

void CStartNode::ForwardCollisionSetting(CTreeModel& model, ETree eRecord) const
{
    const COffsetProperty& setting = Edit(eRecord);
    // Both are taken from the model before the switch changes anything, and decide who applies a
    // new tolerance or spread factor.
    const bool bAutoCull = CullsAutomatically(model);
    const bool bAutoSpread = SpreadsAutomatically(model);
    switch (eRecord)
    {
    case ETree::LeafCollisionEnabled:
        model.SetLeafCollisionEnabled(setting.GetBool());
        break;
    case ETree::LeafAutomatic:
        model.SetLeafAutoCollision(static_cast<ELeafAutoCollision>(setting.GetChoiceIndex()));
        break;
    case ETree::LeafCollisionStyle:
        model.SetLeafCollisionStyle(static_cast<ELeafCollisionStyle>(setting.GetChoiceIndex()));
        break;
    case ETree::LeafCullTolerance:
        // The new tolerance takes effect by one route only. With automatic culling the setter is
        // told not to apply it, and the forced run below does the work; otherwise the setter
        // applies it itself.
        model.SetLeafCullTolerance(setting.GetFloat(), /*bApplyNow=*/!bAutoCull);
        if (bAutoCull)
            model.RunCollisionCulling(/*bForce=*/true);
        break;
    case ETree::LeafSpreadFactor:
        // The same split as for the tolerance, but it depends on automatic spreading. In Cull
        // mode, for instance, bAutoSpread is false, so the setter applies the factor and no forced
        // run follows.
        model.SetLeafSpreadFactor(setting.GetFloat(), /*bApplyNow=*/!bAutoSpread);
        if (bAutoSpread)
            model.RunCollisionCulling(/*bForce=*/true);
        break;
    case ETree::LeafViewBased:
    case ETree::LeafCollisionTest:
        // Neither value is handed over here. Switching leaf collision off and on again makes the
        // model start it afresh; the test keeps that from switching on a feature that the user has
        // turned off.
        if (model.m_bLeafCollisionEnabled)
        {
            model.SetLeafCollisionEnabled(false);
            model.SetLeafCollisionEnabled(true);
        }
        break;
    case ETree::ProxyAutomatic:
        model.SetProxyCullingEnabled(setting.GetBool());
        break;
    case ETree::ProxyScale:
        // Proxies follow the same rule as leaves: either the setter applies the scale or the
        // forced run does, depending on whether proxy culling is enabled.
        model.SetProxyCollisionScale(setting.GetFloat(), /*bApplyNow=*/!model.m_bProxyCullingEnabled);
        if (model.m_bProxyCullingEnabled)
            model.RunCollisionCulling(/*bForce=*/true);
        break;
    default:
        break;
    }
}

// Not const, unlike the two methods above: it can mark the node dirty and sets m_bRandomizing.
void CStartNode::ForwardOtherSetting(CTreeModel& model, ETree eRecord)
{
    const COffsetProperty& setting = Edit(eRecord);
    switch (eRecord)
    {
    case ETree::BranchGeometry:
        // Choice 0 gives false and each other choice true; the two cases below read their lists
        // the same way.
        model.SetBranchQuads(setting.GetChoiceIndex() != 0);
        break;
    case ETree::LeafGeometry:
        model.SetFrondAndLeafQuads(setting.GetChoiceIndex() != 0);
        break;
    case ETree::SubdivisionGeometry:
        model.SetSubDQuads(setting.GetChoiceIndex() != 0);
        break;
    case ETree::LightmapResolution:
        // The model keeps no copy of the resolution. GetLightmapResolution works it out on
        // request, so marking the node dirty is enough.
        SetDirty();
        break;
    case ETree::RandomizeWithSeed:
        // Only an edit randomizes: a document brings its own seeds, and a root that is shown again is handed all its
        // values. Randomizing refreshes this node's generator, which leads back here.
        if (setting.GetInt() != 0 && GetSetting(eRecord).IsChanged() && !m_bRandomizing &&
            !SysApp().IsRestoringObjects())
        {
            // Holds until the end of this block, so the call that comes back through
            // SetPropertyValue during Randomize fails the test above instead of randomizing again.
            const CScopedValue randomizing(m_bRandomizing, true);
            model.Randomize(setting.GetInt());
        }
        break;
    default:
        break;
    }
}

// Hands over the complete set of both groups whichever record changed, so the model does not have
// to merge single values. Only the caller knows which group was edited, and it passes that on as
// bRecompute: true for the plain group, false for the interactive one.
void CStartNode::ApplyDegradationSettings(CTreeModel& model, bool bRecompute) const
{
    // Designated initializers must stand in the order in which the structure declares its members,
    // so a new field has to go in at its matching place. The last one is negated because the
    // setting says "compute forces" and the model asks whether to degrade them.
    model.SetDegradationSettings(
        {
            .m_bEnabled = Edit(ETree::DegradationEnabled).GetBool(),
            .m_fSegmentsScalar = Edit(ETree::DegradationSegments).GetFloat(),
            .m_bAllowWelding = Edit(ETree::DegradationWelding).GetBool(),
            .m_bAllowCollision = Edit(ETree::DegradationCollision).GetBool(),
            .m_fFrequencyScalar = Edit(ETree::DegradationFrequency).GetFloat(),
            .m_bDrawProxiesAsSpikes = Edit(ETree::DegradationSpikes).GetBool(),
            .m_bUseLowestLodMesh = Edit(ETree::DegradationLowestLodMesh).GetBool(),
            .m_bInteractiveEnabled = Edit(ETree::InteractiveEnabled).GetBool(),
            .m_fInteractiveSegmentsScalar = Edit(ETree::InteractiveSegments).GetFloat(),
            .m_bInteractiveAllowWelding = Edit(ETree::InteractiveWelding).GetBool(),
            .m_bInteractiveAllowSkinCompute = Edit(ETree::InteractiveSkinCompute).GetBool(),
            .m_bInteractiveAllowPropagation = Edit(ETree::InteractivePropagation).GetBool(),
            .m_bLowDetailNavigation = Edit(ETree::LowDetailNavigation).GetBool(),
            .m_bInteractiveAllowCurveEditCompute = Edit(ETree::InteractiveCurveEditCompute).GetBool(),
            .m_bDegradeForces = !Edit(ETree::InteractiveForceCompute).GetBool(),
        },
        bRecompute);
}

// ---- The property bar ----

bool CStartNode::IsPropertyShown(const RylProperty* pProperty) const
{
    // Works on the node's own properties, found through the link of each record;
    // IsGeneratorPropertyShown looks the same records up in the generator's list instead.
    return !IsInHiddenGroup(pProperty) &&
           std::ranges::none_of(c_aeHidden, [&](ETree e) { return Edit(e).GetLinkedProperty() == pProperty; });
}

bool CStartNode::IsGeneratorPropertyShown(const RylProperty* pProperty, const PropertyList& vProperties, bool) const
{
    // The generator's bar leaves out two more sets of paths, which the node's own bar does not
    // filter.
    if (IsInHiddenGroup(pProperty) || PathContains(pProperty, "Generation:Geometry:") ||
        PathContains(pProperty, "Masks"))
        return false;
    return std::ranges::none_of(c_aeHidden, [&](ETree e) { return PropertyOf(vProperties, e) == pProperty; });
}

bool CStartNode::IsKindActionProperty(const RylProperty* pProperty, const PropertyList& vProperties) const
{
    return std::ranges::any_of(c_aeButtons, [&](ETree e) { return PropertyOf(vProperties, e) == pProperty; });
}

void CStartNode::OnGeneratorPropertyAction(RylProperty* pProperty, CGenerator& generator)
{
    // Values also change while a document is restored or an undo is applied. Only a press outside
    // both may act on the model.
    if (SysApp().IsRestoringObjects() || SysApp().IsApplyingUndo())
        return;
    CTreeModel& model = *generator.GetTreeModel();
    const auto Is = [&](ETree eButton) { return pProperty == PropertyOf(generator.GetKindProperties(), eButton); };

    // Has to be tested before the plain branches. If the model already does automatically what the
    // button asks for, the press forces that automatic run; otherwise it acts once. In Cull mode,
    // LeafCull forces the run, while LeafSpreadOut falls through to SpreadLeaves.
    if ((Is(ETree::LeafSpreadOut) && SpreadsAutomatically(model)) || (Is(ETree::LeafCull) && CullsAutomatically(model)))
        model.RunCollisionCulling(/*bForce=*/true);
    else if (Is(ETree::LeafSpreadOut))
        model.SpreadLeaves();
    else if (Is(ETree::LeafCull))
        model.CullLeaves();
    else if (Is(ETree::LeafRestoreSpread))
        model.RestoreLeafPositions();
    else if (Is(ETree::LeafRestoreCulled))
        model.RestoreCulledLeaves();
    else if (Is(ETree::ProxyCull))
        model.CullProxies();
    else if (Is(ETree::ProxyRestoreCulled))
        model.RestoreProxies();
}

// Derives every enabled state from the switches' current values, so it can be called at any time
// and in any order. A switch is not in the list that it controls, or it could not be turned on
// again once it was off.
void CStartNode::UpdateGeneratorPropertyStates(const PropertyList& vProperties) const
{
    using enum ETree;
    const auto IsOn = [&](ETree eRecord) { return PropertyOf(vProperties, eRecord)->GetBool(); };

    Enable(vProperties, IsOn(LodEnabled),
           {LodPreviewStyle, LodCount, LodNear, LodFar, LodTransitionRange, LodBillboardStart, LodBillboardEnd,
            LodScreenAreaScale, MakeBillboards});
    // MakeBillboards may still be on while the levels of detail are off, so its own value is not
    // enough.
    Enable(vProperties, IsOn(LodEnabled) && IsOn(MakeBillboards), {HorizontalBillboard, BillboardAtlasSize});
    Enable(vProperties, IsOn(DegradationEnabled),
           {DegradationSegments, DegradationWelding, DegradationCollision, DegradationLowestLodMesh,
            DegradationFrequency, DegradationSpikes});
    // LowDetailNavigation is left out of this list, so it does not depend on the interactive
    // switch.
    Enable(vProperties, IsOn(InteractiveEnabled),
           {InteractiveSegments, InteractiveWelding, InteractiveSkinCompute, InteractivePropagation,
            InteractiveCurveEditCompute, InteractiveForceCompute});
    Enable(vProperties, IsOn(LeafCollisionEnabled),
           {LeafCullTolerance, LeafCull, LeafSpreadOut, LeafRestoreCulled, LeafSpreadFactor, LeafAutomatic,
            LeafRestoreSpread, LeafCollisionStyle, LeafCollisionTest, LeafViewBased});
    // Works the other way round: the setting is available only while geometry is not embedded.
    Enable(vProperties, !IsOn(EmbedGeometry), {ComputeAoOnLoad});

    // The billboard takes the place of the fourth level.
    LimitLodCount(*PropertyOf(vProperties, LodCount), IsOn(MakeBillboards) ? 3 : 4);
}

// ---- Services ----

RylProperty& CStartNode::GetSetting(ETree eRecord) const
{
    // This is the property that the generator holds, whereas Edit gives the node's own record. The
    // reference is made from an unchecked pointer, so the record must exist in the generator's
    // table.
    return *PropertyOf(m_pGenerator->GetKindProperties(), eRecord);
}

void CStartNode::ChangeSetting(ETree eRecord, const RylVariant& value)
{
    // Changes only the generator's property; the Refresh that follows is what carries the value on
    // to the nodes.
    GetSetting(eRecord).SetValue(value);
    m_pGenerator->Refresh();
}

void CStartNode::ToggleSetting(ETree eRecord)
{
    // Meant for on/off settings, since it reads the value as a bool and writes back the opposite.
    ChangeSetting(eRecord, !GetSetting(eRecord).GetBool());
}

// Scales everything that is a length. The size scalar takes the radius along, and the records in
// c_aeLengths are multiplied one by one: with a factor of 2, a sink of 0.5 becomes 1. Ratios such
// as LodScreenAreaScale stay as they are.
void CStartNode::ScaleOffsets(float fFactor, const std::string& strUndoLabel)
{
    CSplineProperty& sizeScalar = *m_pGenerator->GetSharedProperties().m_pSizeScalar;
    sizeScalar.SetCurveValue(sizeScalar.GetCurveValue() * fFactor);
    for (const ETree eRecord : c_aeLengths)
        GetSetting(eRecord).SetFloat(GetSetting(eRecord).GetFloat() * fFactor);
    // One refresh after all the changes, so the nodes have the scaled values before the base class
    // does its part.
    m_pGenerator->Refresh();
    CNode::ScaleOffsets(fFactor, strUndoLabel);
}

// A billboard needs both switches, as in UpdateGeneratorPropertyStates. The atlas size is passed
// as the index of the choice, not as a size.
SCompileSettings CStartNode::GetCompileSettings() const
{
    return {.m_bBillboards = Edit(ETree::LodEnabled).GetBool() && Edit(ETree::MakeBillboards).GetBool(),
            .m_bHorizontalBillboard = Edit(ETree::HorizontalBillboard).GetBool(),
            .m_nAtlasSizeIndex = Edit(ETree::BillboardAtlasSize).GetChoiceIndex()};
}

int CStartNode::GetLightmapResolution(bool bDisplaySize) const
{
    // Both lists double from one choice to the next.
    const int nSize = Edit(ETree::LightmapResolution).GetChoiceIndex();
    const int nMultiplier = Edit(ETree::LightmapMultiplier).GetChoiceIndex();
    // Choice 0 gives 16, choice 3 gives 128 and choice 8 gives 4096; an index outside the list
    // falls back to 128.
    const int nResolution = nSize >= 0 && nSize <= 8 ? 16 << nSize : 128;
    // The multiplier counts only for the display size: choice 3 with multiplier choice 2 gives 128
    // << 2 = 512 for display and 128 otherwise. A multiplier index outside 0 to 3 leaves the
    // resolution unchanged.
    return bDisplaySize && nMultiplier >= 0 && nMultiplier <= 3 ? nResolution << nMultiplier : nResolution;
}
