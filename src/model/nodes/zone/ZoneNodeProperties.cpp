// The zone in the property bar, and its use of assets.
#include "assets/AssetIds.h"
#include "framework/properties/RylMultiProperty.h"
#include "model/TreeModel.h"
#include "model/graph/Generator.h"
#include "model/graph/MaterialGroup.h"
#include "model/nodes/shared/CurveProperty.h"
#include "model/nodes/zone/ZoneNode.h"

namespace
{
using enum EZone;

// The switches that decide, on a generator's sheet or on a node's, what else is offered.
struct SSwitches
{
    // The caller supplies the lookup, so the same rules serve a node's own properties and a
    // generator's list.
    template <typename TIsOn>
    explicit SSwitches(const TIsOn& IsOn)
        : m_bMesh(IsOn(MeshEnable)), m_bIncluded(m_bMesh && IsOn(IncludeInModel)), m_bActualSize(IsOn(UseActualSize)),
          m_bAdaptToMasks(IsOn(AdaptToMasks))
    {
    }

    // "Meshes:Enable" stays visible while meshes are off, as otherwise there would be no way in
    // the bar to turn them on. Occlusion needs both the mesh and its inclusion in the model.
    bool Shows(const std::string& strPath) const
    {
        if (strPath.starts_with("Ambient Occlusion:"))
            return m_bIncluded;
        return m_bMesh || !strPath.starts_with("Meshes:") || strPath == "Meshes:Enable";
    }

    // Find turns a record into its property. These properties stay in view and are merely
    // disabled, in contrast to those that Shows hides.
    template <typename TFind>
    void UpdateEnabledStates(const TFind& Find) const
    {
        Find(Size)->SetEnabled(!m_bActualSize);
        Find(IterationScale)->SetEnabled(m_bAdaptToMasks);
        Find(ApplyWind)->SetEnabled(m_bIncluded);
    }

    // Must stay declared before m_bIncluded, whose initializer reads it: members are initialized
    // in the order of their declaration.
    bool m_bMesh;
    bool m_bIncluded;
    bool m_bActualSize;
    bool m_bAdaptToMasks;
};

RylMultiProperty& GetMeshList(const PropertyList& vProperties)
{
    // The cast is unchecked and relies on the Meshes record being made as a mesh list in the zone
    // table.
    return static_cast<RylMultiProperty&>(*PropertyOf(vProperties, Meshes));
}
} // namespace

// ---- The property bar ----

bool CZoneNode::IsPropertyShown(const RylProperty* pProperty) const
{
    if (!HasProperties())
        return true;
    const auto EditOf = [&](EZone eRecord) { return Edit(eRecord).GetLinkedProperty(); };
    const SSwitches switches([&](EZone eRecord) { return IsOn(eRecord); });
    // Asking about any one property refreshes the enabled states of all that depend on the
    // switches, so the query has a side effect although it is const.
    switches.UpdateEnabledStates(EditOf);

    // These three describe the band from which a generator spreads its zones. A single node shows
    // its own Distance instead, which the generator's sheet hides in turn.
    const bool bGeneratorOnly =
        pProperty == EditOf(MaxDistance) || pProperty == EditOf(MinDistance) || pProperty == EditOf(Exponent);
    return !bGeneratorOnly && switches.Shows(pProperty->GetName());
}

bool CZoneNode::IsGeneratorPropertyShown(const RylProperty* pProperty, const PropertyList& vProperties, bool) const
{
    const SSwitches switches([&](EZone eRecord) { return PropertyOf(vProperties, eRecord)->GetBool(); });
    switches.UpdateEnabledStates([&](EZone eRecord) { return PropertyOf(vProperties, eRecord); });

    const RylMultiProperty& meshes = GetMeshList(vProperties);
    // A material has no use while the mesh is not part of the model, so that column is disabled in
    // each row.
    const int nMaterialColumn = GetMaterialColumn(GetPropertyRecords()[GetMeshPropertyIndex()]);
    for (int nRow = 0; nRow < meshes.GetInstanceCount(); ++nRow)
        meshes.GetElement(nRow, nMaterialColumn)->SetEnabled(switches.m_bIncluded);

    return pProperty != PropertyOf(vProperties, EZone::Distance) && switches.Shows(pProperty->GetName());
}

std::optional<SLightmapScaleReset> CZoneNode::GetGeneratorLightmapScaleReset() const
{
    return SLightmapScaleReset{.m_nRecord = static_cast<int>(LightmapScale), .m_fValue = 1.0f};
}

// ---- Assets ----

void CZoneNode::SetupMeshGenerator(int nMeshChoice, const PropertyList& vProperties)
{
    // Makes the generator show a mesh at the origin. An empty list gets one row first, so that
    // there is a place to store the choice; rows that exist already all receive the same mesh.
    PropertyOf(vProperties, MeshEnable)->SetBool(true);
    PropertyOf(vProperties, PlaceAtOrigin)->SetBool(true);

    RylMultiProperty& meshes = GetMeshList(vProperties);
    if (meshes.GetInstanceCount() == 0)
        meshes.AddInstance();
    for (int nRow = 0; nRow < meshes.GetInstanceCount(); ++nRow)
    {
        // The column stores mesh IDs, which part from the positions once a mesh has been removed.
        RylProperty& geometry = *meshes.GetElement(nRow, c_nGeometryColumn);
        std::vector<std::string> vNames;
        std::vector<int> vMeshIds;
        // The choice is a position in the enumeration: with the IDs 1, 2 and 5, choice 2 stores 5.
        // A choice outside the list leaves the row as it was.
        if (geometry.GetEnumeration(vNames, vMeshIds) && nMeshChoice >= 0 && nMeshChoice < std::ssize(vMeshIds))
            geometry.SetInt(vMeshIds[nMeshChoice]);
    }
}

void CZoneNode::OnMeshDropped(const PropertyList& vProperties) const
{
    PropertyOf(vProperties, MeshEnable)->SetBool(true);
}

// Leaves "Meshes:Enable" alone, so a material dropped on a zone without meshes does not turn them
// on.
void CZoneNode::OnMaterialDropped(const PropertyList& vProperties) const
{
    PropertyOf(vProperties, IncludeInModel)->SetBool(true);
}

void CZoneNode::CollectMaterialIds(AssetIdSet& setBranchIds, AssetIdSet& setOtherIds) const
{
    if (GetShownMaterial() != c_nNoMaterialId)
        setBranchIds.insert(GetMaterial());
    CNode::CollectMaterialIds(setBranchIds, setOtherIds);
}

// With meshes switched off, the zone's own mesh and material do not count as used, even though
// their choices stay stored. IDs of 0 or below name no asset here.
void CZoneNode::CollectUsedAssets(SUsedAssets& used) const
{
    if (IsOn(MeshEnable) && GetMaterial() > 0)
        used.Materials.insert(GetMaterial());
    if (IsOn(MeshEnable) && GetMeshChoice() > 0)
        used.Meshes.insert(GetMeshChoice());
    CNode::CollectUsedAssets(used);
}

void CZoneNode::CollectUsedCollections(AssetIdSet& setMeshIds) const
{
    for (const int nMeshId : GetCollections())
        setMeshIds.insert(nMeshId);
    CNode::CollectUsedCollections(setMeshIds);
}

// Only a zone that uses one of the given meshes is marked, but the base class is called either
// way.
void CZoneNode::DirtyForMeshes(const AssetIdSet& setMeshIds)
{
    if (UsesMeshFrom(setMeshIds))
        SetDirty();
    CNode::DirtyForMeshes(setMeshIds);
}

bool CZoneNode::UsesAnyMesh(bool bInitialCompute, const AssetIdSet& setMeshIds) const
{
    // On the initial compute an enabled collection is enough, whichever meshes are asked about.
    // The generator must exist in that case, as it is read without a check.
    return (bInitialCompute && m_pGenerator->HasEnabledCollections()) || UsesMeshFrom(setMeshIds);
}

bool CZoneNode::DependsOnAssets(int nPass) const
{
    // In pass 0 a zone that waits for collections reports no dependence; in later passes the
    // answer is true without asking. A zone with meshes off asks with no asset, so its stored
    // choice cannot hold it back.
    return nPass != 0 || !WaitsForCollections(IsOn(MeshEnable) ? GetMeshChoice() : c_nNoAssetId);
}

void CZoneNode::AddToCollections()
{
    // The first skin goes into each collection with the start position, so the zone has to be
    // computed before this is called.
    for (const int nMeshId : GetCollections())
        GetTreeModel()->AddSkinToCollection(GetSkin(0), nMeshId, m_vecStartPos, GEOMETRY_ZONES, nullptr);
}
