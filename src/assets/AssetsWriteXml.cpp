/*
 * Writes the asset tables into a document and lists the files that the assets name. WriteAssetsXml
 * passes each table to WriteRecords with a function for the contents, and most fields go through
 * VisitFields with a CAssetFieldWriter. The listing reuses VisitFields for displacements, masks
 * and emitters, with a visitor that keeps paths and ignores other values, and walks the layers of
 * materials and the levels of meshes itself. ListNamedFiles reduces the result of ListFileUses to
 * the bare paths.
 */
#include "assets/Assets.h"

#include "assets/AssetFields.h"
#include "assets/formats/EmbeddedMesh.h"

namespace
{

// One element for each record, holding its ID, its name and what the function writes.
template <class TRecord>
void WriteRecords(RylXMLInterface& xml, const char* pszElement, std::vector<TRecord>& vRecords,
                  const auto& writeContents)
{
    for (TRecord& record : vRecords)
    {
        // The scope object keeps the element open until the end of the pass, so the attributes and
        // contents land inside it.
        const auto element = CXmlScope::Add(xml, pszElement);
        xml.WriteAttributeInt("ID", record.ID);
        xml.WriteAttributeString("Name", record.Name);
        writeContents(record);
    }
}

void WriteTextures(RylXMLInterface& xml, const CAssetFieldWriter& writer, SAssetMaterial& material, bool bCopied,
                   bool bAtlased)
{
    const auto textures = CXmlScope::Add(xml, "Textures");
    // Copy and Atlas tell how the material is used at this save, whereas the Force pair are the
    // material's own settings.
    xml.WriteAttributeBool("Copy", bCopied);
    xml.WriteAttributeBool("Atlas", bAtlased);
    xml.WriteAttributeBool("ForceCopy", material.ForceCopy);
    xml.WriteAttributeBool("ForceAtlas", material.ForceAtlas);
    for (const ETextureLayer eLayer : c_aeTextureLayers)
    {
        SMaterialLayer& layer = material.Layers[eLayer];
        // The path goes first because it makes the element that is entered next to receive the
        // attributes.
        writer.Path(CAssets::TextureLayerName(eLayer), layer.Filename, ImageFile());
        const auto element = CXmlScope::Enter(xml, CAssets::TextureLayerName(eLayer));
        xml.WriteAttributeBool("Enabled", layer.Enabled);
        xml.WriteAttributeInt("SubstanceOutput", layer.SubstanceOutput);
    }
}

void WriteMesh(RylXMLInterface& xml, SAssetMesh& mesh, AssetFilesLeftOut* pvLeftOut)
{
    // An embedded mesh is written without a list of files left out, just as every asset is when
    // assets are not being copied.
    const CAssetFieldWriter writer(xml, mesh.Embedded ? nullptr : pvLeftOut);
    const bool bWithGeometry = mesh.Embedded && !mesh.Collection; // a collection is gathered anew
    VisitFields(writer, mesh);
    if (bWithGeometry)
        WriteEmbeddedMesh(xml, mesh.Lods[0]);

    // Level 0 is covered by the fields of the mesh itself. Each lower level gets its element even
    // when it has no filename.
    for (int nLod = 1; nLod < c_nMeshLodCount; ++nLod)
    {
        const auto element = CXmlScope::Add(xml, LodElementName(nLod));
        writer.Path("Filename", mesh.Lods[nLod].Filename, MeshFile(mesh, nLod));
        if (bWithGeometry)
            WriteEmbeddedMesh(xml, mesh.Lods[nLod]);
    }
}

} // namespace

void CAssets::WriteAssetsXml(RylXMLInterface& xml, bool bCopyAssets)
{
    // Without an observer both sets stay empty, and each material is written with Copy and Atlas
    // false.
    std::set<int> setCopied;
    std::set<int> setAtlased;
    if (m_pObserver)
        m_pObserver->CollectUsedMaterialIds(setCopied, setAtlased);

    // Emptied even when no assets are copied, so that entries of an earlier save do not linger.
    m_vFilesLeftOut.clear();
    AssetFilesLeftOut* pvLeftOut = bCopyAssets ? &m_vFilesLeftOut : nullptr;
    const CAssetFieldWriter writer(xml, pvLeftOut);
    WriteRecords(xml, "ColorSet", GetColorSets(), [&](SAssetColorSet& colorSet) {
        // Stores the ambient that GetAmbient gives, which the reader falls back on when the set's
        // own ambient is 0.
        SColorSetExtras extras{colorSet.GetAmbient()};
        VisitFields(writer, colorSet, extras);
    });
    WriteRecords(xml, "Material", GetMaterials(), [&](SAssetMaterial& material) {
        // The smoothing lies outside the visited fields of the material and is passed beside it,
        // as the reader does with its local value.
        VisitFields(writer, material, material.RoughnessSource.Smooth);
        WriteTextures(xml, writer, material, setCopied.contains(material.ID), setAtlased.contains(material.ID));
    });
    WriteRecords(xml, "Mesh", GetMeshes(), [&](SAssetMesh& mesh) { WriteMesh(xml, mesh, pvLeftOut); });

    const auto WriteFields = [&](auto& record) { VisitFields(writer, record); };
    WriteRecords(xml, "Roughness", GetDisplacements(), WriteFields);
    WriteRecords(xml, "ApexEmitter", GetApexEmitters(), WriteFields);
    WriteRecords(xml, "Mask", GetMasks(), WriteFields);
}

namespace
{
// Takes the paths of the fields, with the record that names them, and leaves their values.
class CAssetPathLister
{
public:
    explicit CAssetPathLister(std::vector<CAssets::SFileUse>& vUses) : m_vUses(vUses) {}

    // The identity type keeps the last parameter out of deduction, so T follows from the value
    // alone and a default of another type, such as 0 for a float, is converted.
    template <class T>
    void operator()(const char* /*pszName*/, const T& /*value*/, std::type_identity_t<T> /*missing*/) const
    {
    }

    // Each path is filed under the record last given to Of, so Of has to be called before the
    // fields of a record are visited.
    void Path(const char* /*pszName*/, const std::string& strPath, const SAssetFile& /*file*/ = {}) const
    {
        if (!strPath.empty())
            m_vUses.push_back({strPath, m_pszKind, m_strName});
    }

    // The record whose fields follow.
    void Of(const char* pszKind, const std::string& strName)
    {
        m_pszKind = pszKind;
        m_strName = strName;
    }

private:
    // Only referred to, so the vector has to outlive the lister.
    std::vector<CAssets::SFileUse>& m_vUses;
    // The pointer is kept without copying the text; the callers here pass string literals.
    const char* m_pszKind = "";
    std::string m_strName;
};
} // namespace

std::vector<std::string> CAssets::ListNamedFiles()
{
    std::vector<std::string> vPaths;
    // The paths can be moved out because the list is a temporary, which the loop keeps alive to
    // its end. A file named by two assets appears twice.
    for (SFileUse& use : ListFileUses())
        vPaths.push_back(std::move(use.m_strPath));
    return vPaths;
}

std::vector<CAssets::SFileUse> CAssets::ListFileUses()
{
    std::vector<SFileUse> vUses;
    CAssetPathLister lister(vUses);
    for (SAssetMaterial& material : GetMaterials())
    {
        lister.Of("material", material.Name);
        // The field name can be null because Path ignores it.
        for (const ETextureLayer eLayer : c_aeTextureLayers)
            lister.Path(nullptr, material.Layers[eLayer].Filename);
    }
    for (SAssetMesh& mesh : GetMeshes())
    {
        lister.Of("mesh", mesh.Name);
        for (const SAssetMeshLod& lod : mesh.Lods)
            lister.Path(nullptr, lod.Filename);
    }
    for (SAssetDisplacement& displacement : GetDisplacements())
    {
        lister.Of("displacement", displacement.Name);
        VisitFields(lister, displacement);
    }
    for (SAssetMask& mask : GetMasks())
    {
        lister.Of("mask", mask.Name);
        VisitFields(lister, mask);
    }
    for (SAssetApexEmitter& emitter : GetApexEmitters())
    {
        lister.Of("emitter", emitter.Name);
        VisitFields(lister, emitter);
    }
    return vUses;
}
