/*
 * Works out which material groups of a generator can receive a dragged asset, and carries out the
 * drop. GetDropParts offers the groups by name, and DropOnGenerator gets one of those names back
 * and looks it up anew on each target, since the targets may have different groups. Both rely on
 * GetReceivingGroups, so a drop follows the same filter as the offer. The refreshes come once,
 * after the last target has changed.
 */
#include "editors/generation/GeneratorDrops.h"

#include "assets/Assets.h"
#include "framework/app/RylSysApp.h"
#include "model/TreeModel.h"
#include "model/graph/Generator.h"
#include "model/graph/Node.h"
#include "model/graph/PropertyRecord.h"

#include <algorithm>

namespace
{
// Only meshes and displacements are restricted: a mesh needs a geometry column, a displacement a
// drop target index of 0 or more. Masks are dealt with before the groups are ever asked.
bool Takes(const SPropertyRecord& group, EAssetKind eKind)
{
    if (eKind == EAssetKind::Mesh)
        return group.m_bGeometryColumn;
    return eKind != EAssetKind::Displacement || group.m_nDropTargetIndex >= 0;
}

// The records of the material groups that are in use and can take that kind of asset.
std::vector<int> GetReceivingGroups(const CGenerator& generator, EAssetKind eKind)
{
    const std::vector<SPropertyRecord>& vRecords = generator.GetTemplateNode()->GetPropertyRecords();
    std::vector<int> vGroups;
    for (const SPropertyRecord& record : vRecords)
    {
        // The stored m_nIndex is used below as a position in vRecords, and by GetPartName as one
        // in the kind properties, so these orders must agree.
        if (record.m_bMaterialChoice && record.m_bMaterialGroup)
            vGroups.push_back(record.m_nIndex);
    }

    // A kind's only group counts even while it is not shown: the drop switches it on.
    const bool bOnlyGroup = vGroups.size() == 1;
    // bOnlyGroup was counted before this filter, over groups of any kind. With two groups in use,
    // a hidden one stays out even if it alone could take the asset.
    std::erase_if(vGroups, [&](int nGroup) {
        return !Takes(vRecords[nGroup], eKind) || !(bOnlyGroup || generator.IsPropertyShownByIndex(nGroup));
    });
    return vGroups;
}

std::string GetPartName(const CGenerator& generator, int nGroup)
{
    // Keeps what follows the last colon: "Material:Branch" gives "Branch". Without a colon, rfind
    // answers npos, adding 1 wraps it to 0, and the whole name is kept.
    const std::string strPath = generator.GetKindProperties()[nGroup]->GetName();
    return strPath.substr(strPath.rfind(':') + 1);
}

// The pane may have changed since the drag began.
bool AssetExists(const CAssets& assets, const SAssetDragData& sDrag)
{
    const auto IsListed = [&](const std::vector<SAssetListEntry>& vEntries) {
        return std::ranges::find(vEntries, sDrag.m_nAssetId, &SAssetListEntry::m_nId) != vEntries.end();
    };
    switch (sDrag.m_eKind)
    {
    case EAssetKind::ColorSet:
        return IsListed(assets.ListColorSets());
    case EAssetKind::Material:
        return IsListed(assets.ListMaterials());
    case EAssetKind::Mesh:
        return IsListed(assets.ListMeshes());
    case EAssetKind::Displacement:
        return IsListed(assets.ListDisplacements());
    case EAssetKind::Mask:
        return IsListed(assets.ListMasks());
    }
    return false;
}

void DropOnGroup(CGenerator& generator, int nGroup, const SAssetDragData& sDrag, bool bAdd)
{
    CModelOwner& owner = generator.GetTreeModel()->GetOwner();
    const int nId = sDrag.m_nAssetId;
    if (sDrag.m_eKind == EAssetKind::Material)
    {
        // In each branch the undo record comes before the change, while the generator still has
        // its old state.
        owner.RecordUndo(&generator, "dropped material");
        generator.ApplyDroppedMaterial(c_nNoAssetId, nId, nGroup, /*bAllRows=*/true, bAdd);
    }
    else if (sDrag.m_eKind == EAssetKind::Mesh)
    {
        owner.RecordUndo(&generator, "dropped mesh");
        generator.ApplyDroppedMesh(c_nNoAssetId, c_nNoAssetId, nId, nGroup, /*bAllRows=*/true, bAdd);
    }
    else
    {
        owner.RecordUndo(&generator, "dropped displacement");
        // Only displacements get here, as DropOnOne handles masks and colour sets itself. A
        // displacement is a single property, so bAdd has no effect.
        generator.SetIntPropertyByIndex(nId, generator.GetTemplateNode()->GetDropTargetIndex(nGroup));
    }
}

void DropOnOne(CGenerator& generator, const SAssetDragData& sDrag, const std::string& strPart, bool bAdd)
{
    // Besides turning away generators without a use for the asset, this ensures that
    // vGroups.front() below has an element, and keeps masks off the root.
    if (GetDropParts(generator, sDrag.m_eKind).empty())
        return;
    if (sDrag.m_eKind == EAssetKind::Mask)
        return generator.ApplyDroppedMask(sDrag.m_nAssetId);

    const std::vector<int> vGroups = GetReceivingGroups(generator, sDrag.m_eKind);
    if (sDrag.m_eKind == EAssetKind::ColorSet)
    {
        // A colour set goes to every receiving group, whatever part was named.
        for (const int nGroup : vGroups)
            generator.ApplyColorSetToMaterials(sDrag.m_nAssetId, nGroup);
        return;
    }
    // If "Frond" was chosen and this target has only "Branch", the search fails and "Branch" gets
    // the asset. Among groups of equal name the first wins.
    const auto it = std::ranges::find(vGroups, strPart, [&](int nGroup) { return GetPartName(generator, nGroup); });
    DropOnGroup(generator, it != vGroups.end() ? *it : vGroups.front(), sDrag, bAdd);
}
} // namespace

std::vector<std::string> GetDropParts(const CGenerator& generator, EAssetKind eKind)
{
    // The number is a count of empty strings: none for the root, otherwise one nameless part.
    if (eKind == EAssetKind::Mask)
        return std::vector<std::string>(generator.IsRootGenerator() ? 0 : 1);

    std::vector<std::string> vParts;
    for (const int nGroup : GetReceivingGroups(generator, eKind))
        vParts.push_back(GetPartName(generator, nGroup));
    return eKind == EAssetKind::ColorSet && !vParts.empty() ? std::vector<std::string>(1) : vParts;
}

void DropOnGenerator(CGenerator& generator, const SAssetDragData& sDrag, const std::string& strPart, bool bAdd)
{
    CTreeModel& model = *generator.GetTreeModel();
    // An asset that is no longer listed ends the drop before anything is changed or refreshed.
    if (!AssetExists(model.GetAssets(), sDrag))
        return;
    for (CGenerator* pTarget : model.GetDropTargetGenerators(&generator))
    {
        DropOnOne(*pTarget, sDrag, strPart, bAdd);
        model.InvalidateCages(pTarget);
    }

    model.Invalidate();
    model.MarkBatchesForRebuild();
    if (sDrag.m_eKind == EAssetKind::ColorSet)
        SysApp().RequestMaterialPaneUpdate();
    SysApp().UpdatePropertyBar(/*bRebuild=*/true, /*bImmediate=*/false);
    SysApp().RequestRedrawAll();
}
