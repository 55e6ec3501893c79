// The leaf in the property bar, and its use of assets.
#include "assets/Assets.h"
#include "framework/app/RylSysApp.h"
#include "geometry/Skin.h"
#include "model/TreeModel.h"
#include "model/graph/Generator.h"
#include "model/nodes/leaf/LeafNode.h"
#include "model/nodes/shared/CurveProperty.h"

#include <algorithm>

namespace
{
using enum ELeaf;

// Whether either sheet lists a record.
bool IsOffered(ELeaf eRecord, ELeafOrientation eOrientation, ELeafLightingStyle eLighting)
{
    // The four card offsets and FaceCamera stay in the table but are not listed: offsets A and B
    // also seed other random values, and FaceCamera comes from documents only. With CameraFacing
    // neither orientation test holds, so Hang, Alignment and the four sensitivity records are all
    // hidden. A record not named here is listed.
    switch (eRecord)
    {
    case CardOffsetA:
    case CardOffsetB:
    case CardOffsetC:
    case CardOffsetD:
    case FaceCamera:
        return false;
    case Hang:
    case Alignment:
        return eOrientation == ELeafOrientation::Default;
    case ParentSensitivity:
    case ParentAmount:
    case AngleSensitivity:
    case SkySensitivity:
        return eOrientation == ELeafOrientation::SkySensitive;
    case GlobalReference:
        return eLighting == ELeafLightingStyle::ParentCurveReference;
    case GlobalAnchor:
        return eLighting == ELeafLightingStyle::AnatomicalAnchor;
    default:
        return true;
    }
}

// The search finds the group anywhere in the full name, so "Growth:Timing:Offset" counts. Both
// sheets ask this first, and a hit hides the property.
bool IsTimelineProperty(const RylProperty* pProperty)
{
    const std::string& strPath = pProperty->GetName();
    return strPath.find("Season:") != std::string::npos || strPath.find("Growth:") != std::string::npos;
}

// Called while the generator's sheet decides whether to show a record, so the enabled states
// follow the flags without a pass of their own. Weld disables MaxDistance, MinDistance and
// Exponent and enables SurfaceAdhesion. Size is locked only when UseActualSize is on and
// IgnoreSizeScalar is off. Other records keep their state.
void UpdateEnabledState(ELeaf eRecord, const PropertyList& vProperties)
{
    const auto IsOn = [&](ELeaf e) { return PropertyOf(vProperties, e)->GetBool(); };
    RylProperty& property = *PropertyOf(vProperties, eRecord);
    if (eRecord == MaxDistance || eRecord == MinDistance || eRecord == Exponent)
        property.SetEnabled(!IsOn(Weld));
    else if (eRecord == SurfaceAdhesion)
        property.SetEnabled(IsOn(Weld));
    else if (eRecord == Size)
        property.SetEnabled(!IsOn(UseActualSize) || IsOn(IgnoreSizeScalar));
}

bool AreButtonsIgnored()
{
    // Both action handlers return at once in these states, so restoring or undoing moves neither
    // the selection nor the focus through them.
    return SysApp().IsRestoringObjects() || SysApp().IsApplyingUndo();
}

void ShowLeafCollisionSettings(const CTreeModel& model)
{
    SysApp().RequestPropertyGroupFocus("Leaf Collision");
    // Deselecting has to come before the tree generator is selected, or it would undo that
    // selection. Without a tree generator nothing is selected here.
    SysApp().SelectAll(false);
    if (CGenerator* pTree = model.GetTreeGenerator())
        pTree->SetSelected(true);
}
} // namespace

// ---- The property bar ----

void CLeafNode::GetPropertyTabs(std::vector<SPropertyTab>& vTabs, const PropertyList*) const
{
    vTabs = {
        {"Gen", "Generation:"},
        {"Placement", "Generation:|Placement:|Leaves:|Meshes:"},
        {"Meshes", "Leaves:|Meshes:"},
        {"Cards", "Leaves:|Cards:"},
        {"Lighting", "Normal|Ambient|Lighting|Lightmap"},
        {"LOD", "Level of Detail:"},
        {"Animation", "Wind|Growth|Season"},
    };
}

bool CLeafNode::IsPropertyShown(const RylProperty* pProperty) const
{
    if (IsTimelineProperty(pProperty) || (HasProperties() && pProperty == m_pCommonProperties->m_pChildCount))
        return false;

    // Finds the record whose edit is linked to the property. A property that belongs to no record,
    // such as a common one, leaves the loop and is shown.
    for (const int nRecord : GetPropertyOrder())
    {
        if (Edit(nRecord).GetLinkedProperty() != pProperty)
            continue;
        const auto e = static_cast<ELeaf>(nRecord);
        // The counterpart of bNodeOnly in IsGeneratorPropertyShown: these four are kept off the
        // node's sheet, while Distance, IgnoreSpread and KeepOverride are kept off the
        // generator's.
        const bool bGeneratorOnly = e == MaxDistance || e == MinDistance || e == Exponent || e == EditCollision;
        return !bGeneratorOnly &&
               IsOffered(e, Chosen<ELeafOrientation>(Orientation), Chosen<ELeafLightingStyle>(GlobalStyle));
    }
    return true;
}

bool CLeafNode::IsGeneratorPropertyShown(const RylProperty* pProperty, const PropertyList& vProperties, bool) const
{
    if (IsTimelineProperty(pProperty))
        return false;
    const auto itProperty = std::ranges::find(vProperties, pProperty);
    if (itProperty == vProperties.end())
        return true;

    // The list is indexed by record number, so the position of a property is its ELeaf value:
    // position 49 is Orientation.
    const auto e = static_cast<ELeaf>(itProperty - vProperties.begin());
    UpdateEnabledState(e, vProperties);
    const bool bNodeOnly = e == ELeaf::Distance || e == IgnoreSpread || e == KeepOverride;
    return !bNodeOnly && IsOffered(e, static_cast<ELeafOrientation>(PropertyOf(vProperties, Orientation)->GetInt()),
                                   static_cast<ELeafLightingStyle>(PropertyOf(vProperties, GlobalStyle)->GetInt()));
}

bool CLeafNode::IsActionProperty(const RylProperty* pProperty) const
{
    return pProperty == Edit(EditCollision).GetLinkedProperty() ||
           pProperty == Edit(EditGlobalWind).GetLinkedProperty() || CNode::IsActionProperty(pProperty);
}

bool CLeafNode::IsKindActionProperty(const RylProperty* pProperty, const PropertyList& vProperties) const
{
    return pProperty == PropertyOf(vProperties, EditCollision) || pProperty == PropertyOf(vProperties, EditGlobalWind);
}

void CLeafNode::OnPropertyAction(RylProperty* pProperty)
{
    if (AreButtonsIgnored())
        return;
    if (pProperty == Edit(EditGlobalWind).GetLinkedProperty())
        GetTreeModel()->SelectGlobalWind();
    CNode::OnPropertyAction(pProperty);
}

void CLeafNode::OnGeneratorPropertyAction(RylProperty* pProperty, CGenerator& generator)
{
    if (AreButtonsIgnored())
        return;
    if (pProperty == PropertyOf(generator.GetKindProperties(), EditCollision))
        ShowLeafCollisionSettings(*generator.GetTreeModel());
    else if (pProperty == PropertyOf(generator.GetKindProperties(), EditGlobalWind))
        generator.GetTreeModel()->SelectGlobalWind();
}

// ---- Resets and wind presets ----

void CLeafNode::ResetKindEdits()
{
    ResetEdit(WindScalar);
    CNode::ResetKindEdits();
}

std::optional<SLightmapScaleReset> CLeafNode::GetGeneratorLightmapScaleReset() const
{
    // Unlike the other kinds, leaves are reset to the least room in the lightmap.
    return SLightmapScaleReset{.m_nRecord = static_cast<int>(LightmapScale), .m_fValue = 0.0f};
}

// Starts the wind scalar at 1 without variance, under a profile that climbs from 0 at its start to
// 1 at its end.
void CLeafNode::InitCurveProperty(const PropertyList& vProperties) const
{
    RylBezierSpline stiffAtStem;
    stiffAtStem.AddControlPoint(0.0f, 0.0f, 1.0f, 0.0f, 0.5f);
    stiffAtStem.AddControlPoint(1.0f, 1.0f, 0.25f, 1.0f, 0.75f);

    CSplineProperty& scalar = CurveOf(vProperties, WindScalar);
    scalar.SetCurveValue(1.0f);
    scalar.SetVariance(0.0f);
    scalar.SetParentPreset(ECurvePreset::Max);
    scalar.SetProfileSpline(stiffAtStem);
}

void CLeafNode::AdjustWindProperties(const PropertyList& vProperties, int nGroup, bool bIndividualLeaves) const
{
    CSplineProperty& scalar = CurveOf(vProperties, WindScalar);
    // The table offers no group above 2, so such a leaf gets a wind scalar of 0, and its stored
    // group and profile stay as they were.
    if (nGroup > 2)
    {
        scalar.SetCurveValue(0.0f);
        return;
    }
    PropertyOf(vProperties, WindGroup)->SetInt(nGroup);
    // Group 2 without individual leaves keeps its present profile, such as the one
    // InitCurveProperty sets.
    if (nGroup == 1 || bIndividualLeaves)
        scalar.SetProfilePreset(ECurvePreset::Max);
}

// ---- Assets ----

void CLeafNode::CollectMaterialIds(AssetIdSet& setBranchIds, AssetIdSet& setOtherIds) const
{
    if (GetMaterial() != c_nNoMaterialId)
        setOtherIds.insert(GetMaterial());
    CNode::CollectMaterialIds(setBranchIds, setOtherIds);
}

void CLeafNode::CollectUsedAssets(SUsedAssets& used) const
{
    if (GetMeshChoice() > 0)
        used.Meshes.insert(GetMeshChoice());
    if (GetMaterial() != c_nNoMaterialId)
        used.Materials.insert(GetMaterial());
    CNode::CollectUsedAssets(used);
}

void CLeafNode::CollectUsedCollections(AssetIdSet& setMeshIds) const
{
    for (const int nMeshId : GetCollections())
        setMeshIds.insert(nMeshId);
    CNode::CollectUsedCollections(setMeshIds);
}

void CLeafNode::DirtyForMeshes(const AssetIdSet& setMeshIds)
{
    if (UsesMeshFrom(setMeshIds))
        SetDirty();
    CNode::DirtyForMeshes(setMeshIds);
}

bool CLeafNode::UsesAnyMesh(bool bInitialCompute, const AssetIdSet& setMeshIds) const
{
    // In the first compute one enabled collection on the generator is enough, whichever meshes are
    // asked about. Afterwards only a mesh from the set counts.
    return (bInitialCompute && m_pGenerator->HasEnabledCollections()) || UsesMeshFrom(setMeshIds);
}

bool CLeafNode::DependsOnAssets(int nPass) const
{
    // A leaf whose mesh choice waits for collections answers false in pass 0 and true in later
    // passes. Other leaves answer true in each pass.
    return nPass != 0 || !WaitsForCollections(GetMeshChoice());
}

void CLeafNode::AddToCollections()
{
    const CSkin* pSkin = FindSkin(0);
    if (!pSkin)
        return;
    const EGeometryKind eKind = GetWindGroup() == 1 ? GEOMETRY_LEAF_MESHES_1 : GEOMETRY_LEAF_MESHES_2;
    // The skin of a card does not count its anchor as its origin.
    const RylMatrix4 matToAnchor = RylMatrix4::Translation(pSkin->GetAnchor() - pSkin->GetOrigin());
    // The same skin goes into each collection of the leaf. The matrix shifts by anchor minus
    // origin: an anchor at (0, 0, 2) with an origin at (0, 0, 0) gives 2 along z. It is passed by
    // address and ends with this function.
    for (const int nMeshId : GetCollections())
        GetTreeModel()->AddSkinToCollection(pSkin, nMeshId, m_vecStartPos, eKind, &matToAnchor);
}
