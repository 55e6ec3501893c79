// Keeps the properties that choose assets in step with the library, and takes assets that are dropped on the generator.
#include "model/graph/Generator.h"

#include "assets/Assets.h"
#include "framework/app/RylSysApp.h"
#include "framework/properties/RylMultiProperty.h"
#include "model/TreeModel.h"
#include "model/graph/MaterialGroup.h"
#include "model/graph/Node.h"

#include <algorithm>

namespace
{
using AssetList = std::vector<SAssetListEntry>;

// The choices of one kind of asset, and what becomes of a value whose asset is gone.
struct SAssetChoices
{
    AssetList m_vFixed; // the entries before the assets
    // Held by reference, so a set of choices must not outlive the list that it was made from.
    const AssetList& m_vAssets;
    // Has to be the id of one of the fixed entries, as those are there even when the library is
    // empty.
    int m_nFallback = 0;
    // When true, a negative value stays as it is even if no entry has that id; when false, it
    // falls back like any other unknown id.
    bool m_bKeepNegative = true;
};

// The elements of one column of a list, or a single property itself.
std::vector<RylProperty*> GetColumn(RylProperty* pProperty, int nColumn)
{
    // The column means nothing for a single property and is ignored.
    if (!pProperty->IsMultiProperty())
        return {pProperty};

    const auto* pList = static_cast<const RylMultiProperty*>(pProperty);
    // One element for each row, from the top, so a list without rows gives an empty result and
    // callers' loops do nothing.
    std::vector<RylProperty*> vElements;
    for (int nRow = 0; nRow < pList->GetInstanceCount(); ++nRow)
        vElements.push_back(pList->GetElement(nRow, nColumn));
    return vElements;
}

void ApplyChoices(RylProperty* pProperty, int nColumn, const SAssetChoices& choices)
{
    // The two vectors run in parallel: the name at a position belongs to the id at the same
    // position. Fixed entries come first.
    std::vector<std::string> vNames;
    std::vector<int> vIds;
    for (const AssetList* pEntries : {&choices.m_vFixed, &choices.m_vAssets})
    {
        for (const SAssetListEntry& entry : *pEntries)
        {
            vNames.push_back(entry.m_strName);
            vIds.push_back(entry.m_nId);
        }
    }

    if (pProperty->IsMultiProperty())
        static_cast<RylMultiProperty*>(pProperty)->SetColumnEnumeration(nColumn, vNames, vIds);
    else
        pProperty->SetEnumeration(vNames, vIds);

    // The values are checked against the new ids. If the ids were 0, 3 and 5, an element at 5
    // would stay and one at 4 would get the fallback; one at -2 would stay only with
    // m_bKeepNegative.
    for (RylProperty* pElement : GetColumn(pProperty, nColumn))
    {
        const int nId = pElement->GetInt();
        if (!(nId < 0 && choices.m_bKeepNegative) && std::ranges::find(vIds, nId) == vIds.end())
            pElement->SetInt(choices.m_nFallback);
    }
}

AssetList GetFixedMeshChoices(const SPropertyRecord& record)
{
    // The first entry has the same id under each of its three names, so the fallback of the mesh
    // choices is in the list for every record. Cards wins where a record has both marks.
    AssetList vFixed = {{record.m_bCardsEntry ? "Cards" : record.m_bSpikesEntry ? "Spikes" : "None", c_nNoMeshChoice}};
    if (record.m_bInheritedEntry)
        vFixed.push_back({"Inherited", c_nInheritedMeshChoice});
    if (record.m_bSimpleLeafEntry)
        vFixed.push_back({"Simple leaf", c_nSimpleLeafMeshChoice});
    return vFixed;
}

// False when no element was replaced.
bool ReplaceIds(const std::vector<RylProperty*>& vElements, int nOldId, int nNewId, bool bAll)
{
    // Stays false for an empty list even with bAll, which lets a caller add a row instead.
    bool bReplaced = false;
    for (RylProperty* pElement : vElements)
    {
        if (bAll || pElement->GetInt() == nOldId)
        {
            pElement->SetInt(nNewId);
            bReplaced = true;
        }
    }
    return bReplaced;
}

void AddRow(RylMultiProperty& list, int nColumn, int nId)
{
    // The list may refuse another row; then nothing is set, and the last existing row keeps its
    // value.
    if (list.AddInstance())
        list.GetElement(list.GetInstanceCount() - 1, nColumn)->SetInt(nId);
}

void InsertPositiveIds(const std::vector<RylProperty*>& vElements, std::set<int>& setIds)
{
    for (const RylProperty* pElement : vElements)
    {
        // Zero and negative ids never enter the set.
        if (pElement->GetInt() > 0)
            setIds.insert(pElement->GetInt());
    }
}
} // namespace

void CGenerator::UpdateMaterialChoices(const AssetList& vMaterials)
{
    // Only the label depends on the kind. The id behind it is the same, so stored values mean the
    // same choice either way.
    const char* pszNoMaterial = m_pTemplateNode->OffersInheritedMaterial() ? "Inherited" : "None";
    const SAssetChoices choices{{{pszNoMaterial, c_nNoMaterialId}}, vMaterials, c_nNoMaterialId, false};
    // Records and properties share their index. A record's property may be a list or a single one;
    // ApplyChoices takes both.
    for (size_t i = 0; i < m_aPropertyRecords.size(); ++i)
    {
        if (m_aPropertyRecords[i].m_bMaterialChoice)
            ApplyChoices(m_vProperties[i], GetMaterialColumn(m_aPropertyRecords[i]), choices);
    }
}

void CGenerator::UpdateMeshChoices(const AssetList& vMeshes)
{
    for (size_t i = 0; i < m_aPropertyRecords.size(); ++i)
    {
        const SPropertyRecord& record = m_aPropertyRecords[i];
        // Built anew for each record, since the fixed entries depend on its marks. Negative values
        // survive here, even those that the record does not offer.
        if (record.m_bMaterialChoice && record.m_bGeometryColumn)
            ApplyChoices(m_vProperties[i], c_nGeometryColumn, {GetFixedMeshChoices(record), vMeshes, c_nNoMeshChoice});
    }

    // Calculate reads the switches, so it must not be set off while they are being replaced.
    RefreshIfDirty();
    // A copy, because only the collections among the meshes get a switch while the choices above
    // offer every mesh.
    AssetList vCollections = vMeshes;
    std::erase_if(vCollections, [this](const SAssetListEntry& mesh) {
        return !m_pTreeModel->GetAssets().IsMeshCollection(mesh.m_nId);
    });
    RebuildCollectionProperties(*this, m_vCollectionSwitches, vCollections, "Generation:Collections:");
    if (SysApp().IsRestoringObjects())
        Refresh();
}

void CGenerator::UpdateDisplacementChoices(const AssetList& vDisplacements)
{
    const SAssetChoices choices{{{"Noise", c_nNoiseDisplacementId}, {"Use material", c_nMaterialDisplacementId}},
                                vDisplacements,
                                c_nNoiseDisplacementId};
    for (size_t i = 0; i < m_aPropertyRecords.size(); ++i)
    {
        if (m_aPropertyRecords[i].m_bDisplacementChoice)
            ApplyChoices(m_vProperties[i], 0, choices);
    }
}

void CGenerator::UpdateMaskChoices(const AssetList& vMasks)
{
    ApplyChoices(m_sShared.m_pMasks, 0, {{{"None", c_nNoAssetId}}, vMasks, c_nNoAssetId});
}

void CGenerator::RefreshAssetChoices()
{
    const CAssets& assets = m_pTreeModel->GetAssets();
    UpdateMaterialChoices(assets.ListMaterials());
    UpdateDisplacementChoices(assets.ListDisplacements());
    UpdateMeshChoices(assets.ListMeshes());
    UpdateMaskChoices(assets.ListMasks());
}

// Null for an index out of range, silently, and for a property that is no list, with an error
// printed. As the index is checked here, callers may index the records with it once they have a
// group.
RylMultiProperty* CGenerator::GetMaterialGroup(int nIndex) const
{
    if (!IsValidIndex(nIndex))
        return nullptr;
    if (m_vProperties[nIndex]->IsMultiProperty())
        return static_cast<RylMultiProperty*>(m_vProperties[nIndex]);
    Printf("<error>[INTERNAL ERROR - '%s'] property index %d should be a multiproperty but isn't.\n", GetName(),
           nIndex);
    return nullptr;
}

void CGenerator::ApplyDroppedMaterial(int nOldMaterialId, int nNewMaterialId, int nIndex, bool bAllRows, bool bAdd)
{
    RylMultiProperty* pGroup = GetMaterialGroup(nIndex);
    if (!pGroup)
        return;

    const int nColumn = GetMaterialColumn(m_aPropertyRecords[nIndex]);
    // Reads the column again at each call. For a selected generator every row is replaced,
    // whatever its old id.
    const auto Replace = [&](int nOldId) {
        return ReplaceIds(GetColumn(pGroup, nColumn), nOldId, nNewMaterialId, bAllRows || IsSelected());
    };
    // Tried in order: rows with the old material, then rows with none, then a new row. Dropping 12
    // on 7 turns rows 7, 9, 7 into 12, 9, 12; if no row has 7 or is without a material, 12 is
    // appended. With bAdd or Alt held, nothing is replaced. A group without rows gets its first
    // one this way, even with bAllRows.
    if (bAdd || SysApp().IsAltDown() || !(Replace(nOldMaterialId) || Replace(c_nNoMaterialId)))
        AddRow(*pGroup, nColumn, nNewMaterialId);

    // Comes before Refresh, so that whatever the kind changes in the properties is covered by the
    // same refresh.
    m_pTemplateNode->OnMaterialDropped(m_vProperties);
    Refresh();
    DirtyNodes();
}

void CGenerator::ApplyDroppedMesh(int nOldMaterialId, int nOldMeshId, int nNewMeshId, int nIndex, bool bAllRows,
                                  bool bAdd)
{
    RylMultiProperty* pGroup = GetMaterialGroup(nIndex);
    // The group is tested first, since only then is the index known to be valid for the records.
    if (!pGroup || !m_aPropertyRecords[nIndex].m_bGeometryColumn)
        return;

    if (bAdd || SysApp().IsAltDown() || pGroup->GetInstanceCount() == 0)
        AddRow(*pGroup, c_nGeometryColumn, nNewMeshId);
    else
    {
        // A drop that names no old mesh also goes to all rows.
        const bool bAll = bAllRows || IsSelected() || nOldMeshId == c_nNoAssetId;
        for (int nRow = 0; nRow < pGroup->GetInstanceCount(); ++nRow)
        {
            RylProperty* pGeometry = pGroup->GetElement(nRow, c_nGeometryColumn);
            const RylProperty* pMaterial = pGroup->GetElement(nRow, GetMaterialColumn(m_aPropertyRecords[nIndex]));
            // Otherwise mesh and material must both match. With rows of mesh 4 on material 7 and
            // mesh 4 on material 8, a drop on mesh 4 with material 8 changes only the second.
            // Without a match no row changes and, unlike with materials, none is added.
            if (bAll || (pGeometry->GetInt() == nOldMeshId && pMaterial->GetInt() == nOldMaterialId))
                pGeometry->SetInt(nNewMeshId);
        }
    }

    m_pTemplateNode->OnMeshDropped(m_vProperties);
    Refresh();
    DirtyNodes();
}

void CGenerator::ApplyColorSetToMaterials(int nColorSetId, int nIndex)
{
    RylMultiProperty* pGroup = GetMaterialGroup(nIndex);
    if (!pGroup)
        return;
    // The colour set goes to the materials in the model's library, not to the rows, so it shows
    // wherever else those materials are used.
    for (const RylProperty* pMaterial : GetColumn(pGroup, GetMaterialColumn(m_aPropertyRecords[nIndex])))
        m_pTreeModel->GetAssets().SetMaterialColorSet(pMaterial->GetInt(), nColorSetId);
    Refresh();
    DirtyNodes();
}

void CGenerator::ApplyDroppedMask(int nMaskId)
{
    // Recorded before the row is added, so that the undo step holds the list without it. The
    // material and mesh drops above record no step themselves.
    m_pTreeModel->GetOwner().RecordUndo(this, "dropped mask");
    AddRow(*m_sShared.m_pMasks, 0, nMaskId);
}

void CGenerator::CollectMaskIds(std::vector<int>& vMaskIds) const
{
    // Goes by row, so a mask that was dropped twice is listed twice, and a row set to no mask is
    // listed too.
    for (int nRow = 0; nRow < m_sShared.m_pMasks->GetInstanceCount(); ++nRow)
        vMaskIds.push_back(m_sShared.m_pMasks->GetElement(nRow, 0)->GetInt());
}

void CGenerator::MarkUsedAssets(SUsedAssets& used) const
{
    for (size_t i = 0; i < m_aPropertyRecords.size(); ++i)
    {
        const SPropertyRecord& record = m_aPropertyRecords[i];
        RylProperty* pProperty = m_vProperties[i];
        // Assets in a group that the kind does not show at present are not marked. The question is
        // put as for a generator that is not hand drawn, whatever this one is.
        if (record.m_bMaterialChoice && record.m_bMaterialGroup &&
            m_pTemplateNode->IsGeneratorPropertyShown(pProperty, m_vProperties, /*bHandDrawn=*/false))
        {
            InsertPositiveIds(GetColumn(pProperty, GetMaterialColumn(record)), used.Materials);
            if (record.m_bGeometryColumn)
                InsertPositiveIds(GetColumn(pProperty, c_nGeometryColumn), used.Meshes);
        }
        // Unlike the groups above, a displacement counts whether or not its property is shown.
        if (record.m_bDisplacementChoice && pProperty->GetInt() >= 0)
            used.Displacements.insert(pProperty->GetInt());
    }

    std::vector<int> vMaskIds;
    CollectMaskIds(vMaskIds);
    used.Masks.insert(vMaskIds.begin(), vMaskIds.end());
}
