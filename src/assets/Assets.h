#pragma once

#include "assets/AssetApexEmitter.h"
#include "assets/AssetColorSet.h"
#include "assets/AssetDisplacement.h"
#include "assets/AssetMask.h"
#include "assets/AssetMaterial.h"
#include "assets/AssetMesh.h"
#include "assets/AssetObserver.h"
#include "assets/AssetPaths.h"
#include "assets/AssetTable.h"
#include "assets/MaterialBinding.h"
#include "framework/math/RylColor.h"
#include "framework/object/RylDisplayObject.h"

#include <map>
#include <set>
#include <tuple>

class CShaderManager;
class CSkin;
struct RylMatrix4;
class RylXMLInterface;

// A model's colour sets, materials, meshes, displacement images, APEX emitters and masks.
//
// Other objects keep IDs only: adding or removing a record moves the others of its kind. The library is changed on
// the main thread, between computes; its const operations and MarkMaterialUsage may run on any number of workers.
// Unless an operation says so, it records no undo step and does not tell the observer. Only the operations under
// "Drawing" need an OpenGL context.
class CAssets : public RylDisplayObject
{
public:
    explicit CAssets(CAssetObserver* pObserver = nullptr);
    ~CAssets() override;

    SObjectGuid GetClassGuid() const override;
    std::string GetClassName() const override;
    CAssetObserver* GetObserver() const { return m_pObserver; }

    // Records. Call RebuildIdMaps after changing the order or an ID by hand.
    std::vector<SAssetColorSet>& GetColorSets() { return m_cColorSets.Records(); }
    std::vector<SAssetMaterial>& GetMaterials() { return m_cMaterials.Records(); }
    std::vector<SAssetMesh>& GetMeshes();
    std::vector<SAssetDisplacement>& GetDisplacements() { return m_cDisplacements.Records(); }
    std::vector<SAssetApexEmitter>& GetApexEmitters() { return m_cApexEmitters.Records(); }
    std::vector<SAssetMask>& GetMasks() { return m_cMasks.Records(); }
    void RebuildIdMaps();

    // Look-ups by ID; null for an unknown one.
    const SAssetColorSet* FindColorSet(int nId) const { return m_cColorSets.Find(nId); }
    const SAssetMaterial* FindMaterial(int nId) const { return m_cMaterials.Find(nId); }
    SAssetMaterial* FindMaterial(int nId) { return m_cMaterials.Find(nId); }
    const SAssetMesh* GetMesh(int nId) const;
    SAssetMesh* GetMesh(int nId);
    const SAssetDisplacement* FindDisplacement(int nId) const { return m_cDisplacements.Find(nId); }
    const SAssetMask* FindMask(int nId) const { return m_cMasks.Find(nId); }

    // Editing. An adder returns the record's index; given an ID that is in use it only renames that record.
    int AddColorSet(std::string strName, int nId = c_nNewAssetId);
    int AddMaterial(std::string strName, int nId = c_nNewAssetId);
    int AddMesh(std::string strName, int nId = c_nNewAssetId);
    int AddDisplacement(std::string strName, int nId = c_nNewAssetId);
    int AddApexEmitter(std::string strName, int nId = c_nNewAssetId);
    int AddMask(std::string strName, int nId = c_nNewAssetId);
    int AddDefaultColorSet(std::string strName); // a matt one; returns its ID

    void RemoveColorSet(size_t uiIndex);
    void RemoveMaterial(size_t uiIndex) { m_cMaterials.Remove(uiIndex); }
    void RemoveMesh(size_t uiIndex) { m_cMeshes.Remove(uiIndex); }
    void RemoveDisplacement(size_t uiIndex) { m_cDisplacements.Remove(uiIndex); }
    void RemoveApexEmitter(size_t uiIndex) { m_cApexEmitters.Remove(uiIndex); }
    void RemoveMask(size_t uiIndex) { m_cMasks.Remove(uiIndex); }
    void RemoveUnusedAssets(const SUsedAssets& used); // tells the observer and has the panes refreshed
    void ClearAssets();

    // A colour set is removable when no material uses it.
    std::vector<SAssetListEntry> ListColorSets(std::vector<bool>* pRemovable = nullptr) const;
    std::vector<SAssetListEntry> ListMaterials() const { return m_cMaterials.List(); }
    std::vector<SAssetListEntry> ListMeshes() const { return m_cMeshes.List(); }
    std::vector<SAssetListEntry> ListDisplacements() const { return m_cDisplacements.List(); }
    std::vector<SAssetListEntry> ListMasks() const { return m_cMasks.List(); }

    static bool IsPlainFilename(const std::string& strFilename); // only printable ASCII
    static bool IsValidFilename(const std::string& strFilename); // reports a name that is not printable ASCII
    void CollectMissingMeshFiles(std::vector<std::string>& vMissing) const;

    // Documents. The cursor is on the "Assets" element. Reading tells the observer.
    // Copying the assets copies only the files that were read as what they are named for.
    void WriteAssetsXml(RylXMLInterface& xml, bool bCopyAssets);
    // Every file that the records name, as they hold it: textures, the meshes of every level, displacements, masks and
    // emitters. Names may repeat, and empty ones are left out.
    std::vector<std::string> ListNamedFiles();
    // The same files, each with the kind ("material", "mesh", "displacement", "emitter" or "mask") and the name of the
    // record that names it.
    struct SFileUse
    {
        std::string m_strPath;
        const char* m_pszKind;
        std::string m_strName;
    };
    std::vector<SFileUse> ListFileUses();
    // The files that the last copy of the assets left behind, each with the reason.
    const AssetFilesLeftOut& GetFilesLeftOut() const { return m_vFilesLeftOut; }
    void ReadXml(RylXMLInterface& xml) override;

    // Materials
    static const char* TextureLayerName(ETextureLayer eLayer);
    static const SAssetColorSet& GetNoneColorSet();
    const SAssetColorSet& GetMaterialColorSet(const SAssetMaterial& material) const;
    // A material that wears the picture and every companion found beside it (leaf_Normal, leaf_Spec or
    // leaf_Specular, leaf_Detail and leaf_Detail_Normal for leaf). The ID, or -1 for a name that a material cannot
    // take.
    int AddMaterialFromImage(const std::string& strPath, int nColorSetId, bool bEnableNormalAndSpecular);
    // A material that wears the pictures given, each on its layer, and no other: nothing beside them is looked for.
    // It is named after the colour picture. The ID, or -1 without a colour picture or for a name that a material
    // cannot take.
    int AddMaterialFromImages(const MaterialImages& astrImages, int nColorSetId);
    // Adds the materials of another library, with their colour sets, and answers the ID here of each of its material
    // IDs. A material or colour set with the settings of one that is here already, names aside, is taken as that one.
    std::map<int, int> MergeMaterials(const CAssets& other);
    void SwitchMaterialsToSubstances(SAssetMaterial* pMaterial = nullptr);
    // Whether a material of the library has a layer that SwitchMaterialsToSubstances would switch.
    bool CanSwitchMaterialsToSubstances() const;
    void SetMaterialColorSet(int nMaterialId, int nColorSetId); // records an undo step
    bool MaterialUsesDetail(int nMaterialId) const;
    std::array<float, 2> GetMaterialTextureSize(int nMaterialId) const;
    float GetMaterialUnwrapScale(int nMaterialId) const;
    bool IsMaterialTwoSided(int nMaterialId) const;
    bool GetMaterialBlendBranchIntersections(int nMaterialId) const;
    void MarkMaterialUsage(int nMaterialId, bool bFirst, bool bSecond, bool bThird);
    void ResetUnwrapScales();
    bool HasUnwrapScalesToReset() const;
    int GetExportMaterialIndex(int nMaterialId, bool bVariant, bool bUseBlend); // 1, 2, 3 ... by first request

    // Textures are decoded here and uploaded when they are first drawn.
    void LoadMaterialTexture(SAssetMaterial& material, ETextureLayer eLayer);
    void MarkTextureForReload(const std::string& strFilename);
    void RequestTextureUpdate() { m_bTextureUpdatePending = true; }
    bool IsTextureUpdatePending() const { return m_bTextureUpdatePending; }
    void UpdateTextures();               // when an update is pending: loads the layers that wait and tells the observer
    void SetAnisotropyLevel(int nLevel); // filters with 2 to the power of the level
    static bool IsTextureLoaded(const SAssetMaterial& material, ETextureLayer eLayer);
    static bool TextureHasAlpha(const SAssetMaterial& material, ETextureLayer eLayer);
    static int GetTextureWidth(const SAssetMaterial& material, ETextureLayer eLayer);
    static int GetTextureHeight(const SAssetMaterial& material, ETextureLayer eLayer);
    static bool HasTextureFilename(const SAssetMaterial& material, ETextureLayer eLayer);

    // Displacement and mask images
    static bool LoadDisplacementImage(SAssetDisplacement& displacement);
    static bool LoadMaskImage(SAssetMask& mask);
    float SampleDisplacement(int nSourceId, int nMaterialId, float fU, float fV) const;
    float SampleDisplacementAsset(int nId, float fU, float fV) const;
    float SampleMaterialRoughness(int nMaterialId, float fU, float fV) const;
    static float SampleMask(const SAssetMask& mask, float fU, float fV);

    // Meshes. The steps of loading are plain functions in "assets/mesh/" and "assets/formats/". A level that fails to
    // load is reported and left empty; loading all levels succeeds when all that name a file do.
    static bool LoadMesh(SAssetMesh& mesh, int nLod = c_nAllMeshLods);
    // A level is written in the format that the extension names. Its faces are quads in an OBJ file when the model
    // draws its fronds and leaves as quads, or when that is asked for.
    bool SaveMesh(const SAssetMesh& mesh, const SAssetMeshLod& lod, const std::string& strPath) const;
    bool SaveMesh(const SAssetMesh& mesh, const SAssetMeshLod& lod, const std::string& strPath, bool bQuads) const;
    static void SetMeshUnitized(SAssetMesh& mesh, bool bOn);

    // Collection meshes
    static void SetMeshCollection(SAssetMesh& mesh, bool bOn);
    bool IsMeshCollection(int nMeshId) const;
    bool AnyMeshIsCollection() const;
    void ClearCollectionMeshes(const std::set<int>& setMeshIds);
    void AddSkinToCollectionMesh(const CSkin* pSkin, int nMeshId, const RylVector3& vecAnchor, int nGeometryKind,
                                 const RylMatrix4* pTransform);

    // Drawing. The shader manager is null unless the model draws with its lit programs.
    void InitGraphics() override;
    RylColor BindMaterialForDrawing(const SMaterialBinding& binding, CShaderManager* pShaders);
    void BindMaterialDiffuse(int nColorSetId, int nMaterialId, uint32_t uiDrawFlags, CShaderManager* pShaders);
    static bool BindMaterialTexture(const SAssetMaterial& material, ETextureLayer eLayer);
    void SetSpecularBakePass(bool bOn) { m_bSpecularBakePass = bOn; }
    void SetTransmissionBakePass(bool bOn) { m_bTransmissionBakePass = bOn; }

    // Picking keeps the material that was bound when the depth under the pointer last changed.
    void SaveBoundMaterial();
    int GetSavedMaterialId() const { return m_nSavedMaterialId; }
    int GetSavedColorSetId() const { return m_nSavedColorSetId; }

private:
    // OpenGL names of the solid textures that stand in for missing layers.
    struct SDefaultTextures
    {
        unsigned int m_uiWhite = 0;
        unsigned int m_uiFlatNormal = 0;
        unsigned int m_uiDetail = 0;
        unsigned int m_uiMask = 0;
    };

    static SAssetMesh MakeNewMesh();
    void NotifyAllChanged();

    void BeginBinding(int nColorSetId, int nMaterialId);
    RylColor BindKnownMaterial(const SMaterialBinding& binding, const SAssetMaterial& material,
                               CShaderManager* pShaders) const;
    // Also tells the programs whether both normal units got the flat default.
    void BindShaderTextures(const SMaterialBinding& binding, const SAssetMaterial* pMaterial,
                            CShaderManager& shaders) const;
    unsigned int GetDiffuseTexture(const SAssetMaterial* pMaterial, uint32_t uiDrawFlags) const;
    void ReportUnknownMaterial(const char* pszFormat, int nMaterialId); // once for each ID

    CAssetObserver* m_pObserver;
    CAssetTable<SAssetColorSet> m_cColorSets;
    CAssetTable<SAssetMaterial> m_cMaterials;
    mutable CAssetTable<SAssetMesh> m_cMeshes; // a look-up finishes a collection that has grown
    CAssetTable<SAssetDisplacement> m_cDisplacements;
    CAssetTable<SAssetApexEmitter> m_cApexEmitters;
    CAssetTable<SAssetMask> m_cMasks;
    std::map<std::tuple<int, bool, bool>, int> m_mExportMaterials;
    AssetFilesLeftOut m_vFilesLeftOut;

    bool m_bTextureUpdatePending = false;
    int m_nAnisotropyLevel = 0;
    bool m_bAnisotropyPending = false;
    SDefaultTextures m_sDefaultTextures;
    RylTexture m_cGridTexture;

    int m_nBoundMaterialId = c_nNoMaterialId;
    int m_nSavedMaterialId = c_nNoMaterialId;
    int m_nBoundColorSetId = -1;
    int m_nSavedColorSetId = -1;
    bool m_bSpecularBakePass = false;
    bool m_bTransmissionBakePass = false;
    std::set<int> m_setReportedMaterialIds;
};

// The filter of the file dialogs that choose a texture.
const char* ImageFileFilter();
