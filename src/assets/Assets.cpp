// The library's life cycle and the editing of its lists.
#include "assets/Assets.h"

#include "framework/app/RylSysApp.h"

namespace
{

// Both RemoveUnusedAssets and ListColorSets judge by this set which colour sets are in use.
std::set<int> ColorSetIdsOf(const std::vector<SAssetMaterial>& vMaterials)
{
    std::set<int> setIds;
    for (const SAssetMaterial& material : vMaterials)
        setIds.insert(material.ColorID);
    return setIds;
}

} // namespace

// The observer is held by a plain pointer and not owned, so it must live as long as the library
// may still notify it.
CAssets::CAssets(CAssetObserver* pObserver) : m_pObserver(pObserver)
{
    // Only the bark set departs from the record's defaults; the other starting sets take them as
    // they are.
    SAssetColorSet bark;
    bark.Culling = EFaceCulling::Back;
    bark.UseTransmission = false;
    m_cColorSets.Add("Bark", c_nNewAssetId, bark);
    AddColorSet("Leaves");
    AddColorSet("Fronds");
    AddMask("Terrain");
}

CAssets::~CAssets() = default;

SObjectGuid CAssets::GetClassGuid() const
{
    return {{0x34CC16BD, 0x4939A54F, 0x5726F5A3, 0xF18FE50D}};
}

std::string CAssets::GetClassName() const
{
    return "Assets";
}

// Find takes the index stored for an ID without comparing the record's own ID, so after a reorder
// by hand it would return another record until this has run.
void CAssets::RebuildIdMaps()
{
    m_cColorSets.RebuildIdMap();
    m_cMaterials.RebuildIdMap();
    m_cMeshes.RebuildIdMap();
    m_cDisplacements.RebuildIdMap();
    m_cApexEmitters.RebuildIdMap();
    m_cMasks.RebuildIdMap();
}

int CAssets::AddColorSet(std::string strName, int nId)
{
    return m_cColorSets.Add(std::move(strName), nId);
}

int CAssets::AddDefaultColorSet(std::string strName)
{
    SAssetColorSet matt;
    matt.Contrast = 0.0f;
    matt.UseSpecular = false;
    matt.UseTransmission = false;
    const int nIndex = m_cColorSets.Add(std::move(strName), c_nNewAssetId, matt);
    // Add picks the ID itself and returns only the index, so the ID is read back from the record.
    return GetColorSets()[nIndex].ID;
}

int CAssets::AddMaterial(std::string strName, int nId)
{
    return m_cMaterials.Add(std::move(strName), nId);
}

SAssetMesh CAssets::MakeNewMesh()
{
    SAssetMesh mesh;
    mesh.WindDirection = c_vecUnitY;
    mesh.RippleDirectionIsNormal = true;
    mesh.RippleDirection = c_vecUnitZ;
    for (SAssetMeshLod& lod : mesh.Lods)
        lod.Unload();
    return mesh;
}

int CAssets::AddMesh(std::string strName, int nId)
{
    return m_cMeshes.Add(std::move(strName), nId, MakeNewMesh());
}

int CAssets::AddDisplacement(std::string strName, int nId)
{
    return m_cDisplacements.Add(std::move(strName), nId);
}

int CAssets::AddApexEmitter(std::string strName, int nId)
{
    SAssetApexEmitter emitter;
    // A new emitter starts with the first mesh and the first material in display order; where a
    // list is empty, the record's default ID stays.
    if (!m_cMeshes.Records().empty())
        emitter.MeshID = m_cMeshes.Records().front().ID;
    if (!GetMaterials().empty())
        emitter.MaterialID = GetMaterials().front().ID;
    return m_cApexEmitters.Add(std::move(strName), nId, emitter);
}

int CAssets::AddMask(std::string strName, int nId)
{
    return m_cMasks.Add(std::move(strName), nId);
}

void CAssets::RemoveColorSet(size_t uiIndex)
{
    // Remove checks the range too, but the loop below indexes the list before that.
    if (uiIndex >= GetColorSets().size())
        return;
    // Materials let go of the set before it is erased, since afterwards uiIndex names the next
    // one: with set IDs 4, 7 and 9, removing index 1 must clear 7, but index 1 then holds 9.
    for (SAssetMaterial& material : GetMaterials())
    {
        if (material.ColorID == GetColorSets()[uiIndex].ID)
            material.ColorID = c_nNoColorSetId;
    }
    m_cColorSets.Remove(uiIndex);
}

void CAssets::RemoveUnusedAssets(const SUsedAssets& used)
{
    m_cMaterials.KeepOnly(used.Materials);
    // This has to follow the trimming of the materials, so that a colour set worn only by dropped
    // materials goes with them.
    m_cColorSets.KeepOnly(ColorSetIdsOf(GetMaterials()));
    m_cMeshes.KeepOnly(used.Meshes);
    m_cDisplacements.KeepOnly(used.Displacements);
    m_cMasks.KeepOnly(used.Masks);
    NotifyAllChanged();
    SysApp().RefreshAssetPanes();
}

// Replacing the tables empties their look-ups as well. The counter behind new IDs is static and
// runs on, so it does not hand out the cleared IDs again.
void CAssets::ClearAssets()
{
    m_cColorSets = {};
    m_cMaterials = {};
    m_cMeshes = {};
    m_cDisplacements = {};
    m_cApexEmitters = {};
    m_cMasks = {};
}

std::vector<SAssetListEntry> CAssets::ListColorSets(std::vector<bool>* pRemovable) const
{
    if (pRemovable)
    {
        // The IDs are gathered once, which spares a pass over the materials for each colour set.
        // The flags run parallel to the returned list.
        const std::set<int> setUsed = ColorSetIdsOf(m_cMaterials.Records());
        pRemovable->clear();
        for (const SAssetColorSet& colorSet : m_cColorSets.Records())
            pRemovable->push_back(!setUsed.contains(colorSet.ID));
    }
    return m_cColorSets.List();
}

bool CAssets::IsPlainFilename(const std::string& strFilename)
{
    // Space (0x20) to tilde (0x7e) pass; a tab (0x09) or the UTF-8 bytes of an accented letter
    // fail. An empty name passes, as it has no character to fail.
    return std::ranges::all_of(strFilename, [](unsigned char c) { return c >= 0x20 && c <= 0x7e; });
}

bool CAssets::IsValidFilename(const std::string& strFilename)
{
    if (IsPlainFilename(strFilename))
        return true;
    Printf("<error>Filename [%s] contains invalid characters\n", strFilename);
    return false;
}

void CAssets::NotifyAllChanged()
{
    // A library may be built without an observer, which is the constructor's default.
    if (!m_pObserver)
        return;
    m_pObserver->OnMaterialsChanged(true, true);
    m_pObserver->OnMeshesChanged(true, true);
    m_pObserver->OnDisplacementsChanged(true, true);
    m_pObserver->OnMasksChanged(true, true);
}
