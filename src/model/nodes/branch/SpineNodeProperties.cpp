// How branches and their generators answer changes of their properties.
#include "framework/app/RylSysApp.h"
#include "framework/properties/RylMultiProperty.h"
#include "model/TreeModel.h"
#include "model/graph/Generator.h"
#include "model/graph/MaterialGroup.h"
#include "model/nodes/branch/SpineNode.h"
#include "model/nodes/shared/CurveProperty.h"

namespace
{
// A segment property holds either a count or a density. Absolute makes both directions counts, and
// each relative style turns one of them into a density: under RadialRelative the length is still
// counted and the radial number is not, under LengthRelative it is the other way round.
bool CountsLengthSegments(ESegmentStyle eStyle)
{
    return eStyle == ESegmentStyle::RadialRelative || eStyle == ESegmentStyle::Absolute;
}

bool CountsRadialSegments(ESegmentStyle eStyle)
{
    return eStyle == ESegmentStyle::LengthRelative || eStyle == ESegmentStyle::Absolute;
}

// A count is a whole number, a density any number from 0.
void MakeCountOrDensity(CSplineProperty& curve, bool bCount, float fLeastCount)
{
    curve.SetFlag(ESplineFlag::Integer, bCount);
    // A density may fall below 1, so its lower limit drops to 0. With a least count of 1 the range
    // is 1 to FLT_MAX for a count and 0 to FLT_MAX for a density.
    curve.SetValueClamp(bCount ? fLeastCount : 0.0f, FLT_MAX);
}

bool HasSeveralRows(const PropertyList& vProperties, EBranch eRecord)
{
    // The cast is unchecked, so eRecord must name a property that is a RylMultiProperty. A list
    // with a single row leaves nothing to choose between and gives false.
    return static_cast<const RylMultiProperty*>(PropertyOf(vProperties, eRecord))->GetInstanceCount() > 1;
}

const SPropertyRecord& GetRecord(EBranch eRecord)
{
    // The enumerator is used as an index, so the order of EBranch has to match the order of the
    // records in the table. A record added to one must be added at the same place in the other.
    return GetBranchPropertyTable().GetRecords()[static_cast<size_t>(eRecord)];
}

RylProperty* FindRecord(const RylPropertyContainer& object, EBranch eRecord)
{
    // The lookup goes by name, so it works on any container, whether it belongs to a node or a
    // generator. The callers here test the result for null before they use it.
    return object.FindProperty(GetRecord(eRecord).m_strName);
}

void CopyRecord(RylPropertyContainer& source, RylPropertyContainer& target, EBranch eRecord)
{
    CopyNamedPropertyValue(source, target, GetRecord(eRecord).m_strName);
}

// Fills a material list only when the source has that geometry switched on and the target list is
// still empty. A target that already has rows keeps them, so nothing is merged or overwritten.
void CopyMaterialRows(RylPropertyContainer& source, RylPropertyContainer& target, EBranch eSwitch, EBranch eList)
{
    const RylProperty* pSwitch = FindRecord(source, eSwitch);
    const auto* pFrom = dynamic_cast<const RylMultiProperty*>(FindRecord(source, eList));
    auto* pTo = dynamic_cast<RylMultiProperty*>(FindRecord(target, eList));
    if (!pSwitch || !pSwitch->GetBool() || !pFrom || !pTo || pTo->GetInstanceCount() > 0)
        return;

    // The row count is tested before AddInstance, so no surplus row is added after the last source
    // row. AddInstance runs before the cells are looked up, because the target needs the row
    // first, and the loop ends early if it refuses one.
    for (int nRow = 0; nRow < pFrom->GetInstanceCount() && pTo->AddInstance(); ++nRow)
    {
        for (const int nColumn : {GetMaterialColumn(GetRecord(eList)), GetWeightColumn(GetRecord(eList))})
        {
            const RylProperty* pFromElement = pFrom->GetElement(nRow, nColumn);
            RylProperty* pToElement = pTo->GetElement(nRow, nColumn);
            // The target cell is only tested for existence. The copy itself goes by the name of
            // the source cell.
            if (pFromElement && pToElement)
                CopyNamedPropertyValue(source, target, pFromElement->GetName());
        }
    }
}

// Only tiles that follow the size of the branch suit another branch.
void CopyRelativeTiles(RylPropertyContainer& source, RylPropertyContainer& target)
{
    const RylProperty* pFrom = FindRecord(source, EBranch::BaseStyle);
    RylProperty* pTo = FindRecord(target, EBranch::BaseStyle);
    if (!pFrom || !pTo)
        return;

    const auto eStyle = static_cast<ETexCoordStyle>(pFrom->GetInt());
    const bool bU = eStyle == ETexCoordStyle::Relative || eStyle == ETexCoordStyle::URelative;
    const bool bV = eStyle == ETexCoordStyle::Relative || eStyle == ETexCoordStyle::VRelative;
    if (bU)
        CopyRecord(source, target, EBranch::BaseUTile);
    if (bV)
        CopyRecord(source, target, EBranch::BaseVTile);
    // The style is copied whole if either direction is relative. With URelative the target takes
    // the U tile and the style but keeps its own V tile; if neither direction is relative, it
    // keeps its tiles and style as they were.
    if (bU || bV)
        pTo->SetInt(pFrom->GetInt());
}
} // namespace

// ---- Node edits ----

void CSpineNode::UpdateNodePropertyStates()
{
    if (!HasProperties())
        return;

    // A record backed by a curve keeps its property type and gets a flag, while a plain property
    // changes its type altogether. That is why the linked curve is tried first.
    const auto SetInteger = [&](EBranch eRecord, bool bInteger) {
        if (CSplineProperty* pCurve = Edit(eRecord).GetLinkedCurve())
            pCurve->SetFlag(ESplineFlag::Integer, bInteger);
        else
            Edit(eRecord).GetLinkedProperty()->SetType(bInteger ? RylPropertyType::Integer : RylPropertyType::Real);
    };
    const auto eStyle = GetChoiceAs<ESegmentStyle>(EBranch::SegmentsStyle);
    SetInteger(EBranch::SegmentsLength, CountsLengthSegments(eStyle));
    SetInteger(EBranch::PhysicsBones, GetChoiceAs<EMeasureStyle>(EBranch::PhysicsBoneStyle) != EMeasureStyle::Relative);
    for (const EBranch eRecord : {EBranch::SegmentsRadial, EBranch::SegmentsCap, EBranch::SegmentsFrondShape})
        SetInteger(eRecord, CountsRadialSegments(eStyle));

    // The property bar is rebuilt because the types above may have changed, and the rebuild is
    // requested without forcing it to happen at once.
    if (IsSelected())
        SysApp().UpdatePropertyBar(/*bRebuild=*/true, /*bImmediate=*/false);
}

bool CSpineNode::IsRandomSeedProperty(const RylProperty* pProperty) const
{
    using enum EBranch;
    // Properties are matched by address. Null is ruled out first, since it would otherwise match a
    // seed that has no linked property.
    return pProperty &&
           std::ranges::any_of(std::array{DisturbanceSeed, BreakSeed, ForkSeed, FlareSeed},
                               [&](EBranch eRecord) { return Edit(eRecord).GetLinkedProperty() == pProperty; });
}

// ---- Push buttons ----

bool CSpineNode::IsActionProperty(const RylProperty* pProperty) const
{
    return pProperty &&
           (pProperty == Edit(EBranch::EditGlobalWind).GetLinkedProperty() || CStemNode::IsActionProperty(pProperty));
}

bool CSpineNode::IsKindActionProperty(const RylProperty* pProperty, const PropertyList& vProperties) const
{
    // Does for a generator's property list what IsActionProperty does for a node: the button is
    // found in the list passed in, not through this node's edits.
    return pProperty == PropertyOf(vProperties, EBranch::EditGlobalWind) ||
           CStemNode::IsKindActionProperty(pProperty, vProperties);
}

void CSpineNode::OnPropertyAction(RylProperty* pProperty)
{
    // Presses that arrive while the node's edits are being rebuilt do not select the wind. The
    // flag is tested before Edit, so the linked property isn't looked up in that state, and the
    // base class is told of the action in every case.
    if (AreButtonsLive() && !m_bRebuildingNodeEdits && pProperty == Edit(EBranch::EditGlobalWind).GetLinkedProperty())
        GetTreeModel()->SelectGlobalWind();
    CStemNode::OnPropertyAction(pProperty);
}

void CSpineNode::OnGeneratorPropertyAction(RylProperty* pProperty, CGenerator& generator)
{
    // The button is looked up in the generator's own list and the model is reached through the
    // generator, so nothing here depends on this node's edits.
    if (AreButtonsLive() && pProperty == PropertyOf(generator.GetKindProperties(), EBranch::EditGlobalWind))
        generator.GetTreeModel()->SelectGlobalWind();
    CStemNode::OnGeneratorPropertyAction(pProperty, generator);
}

// ---- A generator's properties ----

void CSpineNode::UpdateGeneratorPropertyStates(const PropertyList& vProperties) const
{
    // Applies the same count or density rule as UpdateNodePropertyStates, but to the generator's
    // curves, where the lower limit has to move as well. Counted segments need at least 1, while
    // counted bones may be 0.
    const auto eStyle = static_cast<ESegmentStyle>(PropertyOf(vProperties, EBranch::SegmentsStyle)->GetInt());
    const auto eBones = static_cast<EMeasureStyle>(PropertyOf(vProperties, EBranch::PhysicsBoneStyle)->GetInt());
    MakeCountOrDensity(CurveOf(vProperties, EBranch::SegmentsLength), CountsLengthSegments(eStyle), 1.0f);
    MakeCountOrDensity(CurveOf(vProperties, EBranch::PhysicsBones), eBones != EMeasureStyle::Relative, 0.0f);
    for (const EBranch eRecord : {EBranch::SegmentsRadial, EBranch::SegmentsCap, EBranch::SegmentsFrondShape})
        MakeCountOrDensity(CurveOf(vProperties, eRecord), CountsRadialSegments(eStyle), 1.0f);
}

bool CSpineNode::IsOmittedFromTemplate(const RylProperty* pProperty, const PropertyList& vProperties) const
{
    return pProperty == PropertyOf(vProperties, EBranch::PhysicsCapOverride);
}

bool CSpineNode::CanSyncMaterials(const PropertyList& vProperties)
{
    // Syncing needs a choice in the branch list and in at least one of the other two. Rows of 3, 1
    // and 2 for branch, frond and cap qualify; 1, 5 and 5 do not.
    return HasSeveralRows(vProperties, EBranch::BranchMaterial) &&
           (HasSeveralRows(vProperties, EBranch::FrondMaterial) || HasSeveralRows(vProperties, EBranch::CapMaterial));
}

bool CSpineNode::UsesSharedGroupChoice(const PropertyList& vProperties) const
{
    // The switch alone is not enough: it may still be on after rows were removed, so the lists are
    // checked again.
    return PropertyOf(vProperties, EBranch::MaterialSyncIndex)->GetBool() && CanSyncMaterials(vProperties);
}

void CSpineNode::CopyMaterialSettings(RylPropertyContainer& source, RylPropertyContainer& target, bool bTexCoords)
{
    using enum EBranch;
    CopyMaterialRows(source, target, HasBranch, BranchMaterial);
    CopyMaterialRows(source, target, HasCap, CapMaterial);
    CopyMaterialRows(source, target, HasFrond, FrondMaterial);
    if (!bTexCoords)
        return;

    CopyRelativeTiles(source, target);
    // The detail layer is copied whatever its style, unlike the base tiles, which
    // CopyRelativeTiles filters.
    for (const EBranch eRecord : {DetailStyle, DetailUTile, DetailVTile, DetailTwist, DetailClampStyle, DetailClampLeft,
                                  DetailClampRight, DetailClampBottom, DetailClampTop})
        CopyRecord(source, target, eRecord);
}
