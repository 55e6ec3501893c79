// A force in the scene: it bends, attracts or stops the nodes of the generators that enable it.
//
// A force of the type Mesh holds its mesh twice: as a collision skin in model space, which growing nodes ask, and as
// one skin for each level of detail in the force's own space, which is drawn and can be a part of the model.
// Each section names the file that holds its bodies.
#pragma once

#include "framework/object/RylDisplayObject.h"
#include "framework/properties/CollectionSwitches.h"
#include "geometry/Skin.h"
#include "model/forces/MeshCollision.h"
#include "model/graph/QuercoriaBaseObject.h"

#include <array>
#include <iosfwd>
#include <set>
#include <vector>

class CForcePainter;
class CTreeModel;
struct SAssetMesh;
struct SLightmapApply;
struct SLightmapGather;
struct SMeshAssetPiece;
struct SModelStatistics;
struct SOcclusionPoints;
struct SOcclusionResults;
struct SUsedAssets;

// The properties of a force, in the order in which the property bar shows them.
enum class EForce
{
    Enabled,
    Type,
    Strength,
    Color,
    IndicatorScale,
    IncludeInModel,
    Mesh,
    ForceAction,
    CollideAction,
    KeepAction,
    ObstructionDistance,
    MaxIterations,
    MaxAngle,
    GiveUpAction,
    AmbientOccluder,
    LevelOfDetail,
    Material,
    MeshColor,
    OcclusionOffset,
    OcclusionContrast,
    OcclusionMin,
    OcclusionMax,
    LightmapScale,
    AttenuationType,
    AttenuationDistance,
    FalloffDistance,
    AttenuationIndicator,
    Count
};

class CForceObject : public RylDisplayObject, public CQuercoriaBaseObject
{
public:
    // ---- The object and its properties (ForceObject.cpp) ----

    explicit CForceObject(CTreeModel* pModel);
    ~CForceObject() override;

    // A name that another force has gets a number.
    bool SetName(const std::string& strName) override;
    void SetSelected(bool bSelected) override;
    SObjectGuid GetClassGuid() const override;
    std::string GetClassName() const override { return "Force"; }
    void Calculate() override;
    bool IsPropertyShown(const RylProperty* pProperty) const override;
    void OnTransformChanged(bool bFromParent) override;
    bool ContributesToExtents() const override { return IsIncludedMesh(/*bNeedMaterial=*/false); }
    bool SupportsRendering3D() const override { return true; }
    bool IsCullable() const override { return false; }

    CTreeModel* GetTreeModel() const { return m_pModel; }
    RylProperty& Property(EForce eProperty) const { return *m_apProperties[static_cast<size_t>(eProperty)]; }
    EForceType GetForceType() const;
    void SetForceType(EForceType eType);
    bool IsMeshForce() const { return GetForceType() == EForceType::Mesh; }
    bool IsEnabled() const;
    // "Force" for a type that does not exist.
    static std::string GetTypeName(EForceType eType);
    std::string GetForceTypeName() const { return GetTypeName(GetForceType()); }

    void Scale(float fFactor);

    bool m_bActsOnSelection = false; // a selected generator or node has this force enabled

    // ---- Growth (ForceObjectGrowth.cpp) ----

    // Runs on a worker before any node is computed, and writes only to this force.
    void Compute();

    // These read what the last Compute() left, so any number of workers may ask at once.

    // What the force adds to the unit direction of growth.
    RylVector3 ComputeOffset(float fWeight, const SGrowthState& sGrowth) const;
    float ComputeAttenuation(float fDistance) const { return m_sField.m_sAttenuation.GetFactor(fDistance); }
    // An obstruction changes the step's direction, even when it then gives up.
    ECollideAction TestCollision(SGrowthStep& sStep) const;
    ECollideAction GetCollideAction() const { return m_eCollideAction; }
    EKeepAction GetKeepAction() const { return m_eKeepAction; }

    // ---- The mesh and its levels of detail (ForceObjectMesh.cpp) ----

    // The ID of a mesh force's mesh, else -1.
    int GetMeshIndex() const;
    int GetMaterialId() const;
    bool IsIncludedMesh(bool bNeedMaterial) const;
    bool IsAmbientOccluder() const;

    void RebuildMeshGeometry();
    void OnMeshChanged(int nMeshId);
    const CSkin& GetCollisionSkin() const { return m_cCollisionSkin; }

    void SetLodCount(int nCount, bool bLodEnabled);
    // The skins depend on the model's draw flags and render mode too, so a reset of the render batches calls this.
    void MarkLodGeometryForRebuild() { m_bRebuildLodGeometry = true; }
    void BuildLodGeometry();
    // Builds the skins when they are out of date, as every operation that reads them does. Needs no OpenGL context.
    void UpdateLodGeometry();
    // Null for a level that the force does not have.
    const CSkin* GetLodSkin(int nLod);

    // ---- Assets and collection meshes (ForceObjectAssets.cpp) ----

    void SetMaterialChoices(const std::vector<SAssetListEntry>& vMaterials);
    void OnMeshesChanged(const std::vector<SAssetListEntry>& vMeshes);
    void DropMaterial(int nMaterialId);
    void DropMesh(int nMeshId);
    void DropColorSet(int nColorSetId);
    void CollectMaterialIds(std::set<int>& setIds) const;
    void MarkUsedAssets(SUsedAssets& used) const;
    void SetupAsObstacle();
    void SetupAsModelMesh();

    void EnableCollection(int nMeshId);
    // When the force has changed, or one of the collections that it feeds is in the set, adds them all.
    void SpreadCollectionChanges(std::set<int>& setMeshIds) const;
    // Puts the mesh back into those of its collections that were emptied.
    void AddToCollectionMeshes(const std::set<int>& setEmptied);

    // ---- The mesh as a part of the model (ForceObjectModelMesh.cpp) ----

    // Workers may take one level each, after a call of UpdateLodGeometry().
    void CollectOcclusionGeometry(int nLod, uint32_t uiMask, SOcclusionPoints& points) const;
    void ApplyOcclusionResults(int nLod, uint32_t uiMask, SOcclusionResults& results);
    void ClearAmbientOcclusion();

    void GatherLightmapCharts(SLightmapGather& gather);
    void ApplyLightmapCharts(SLightmapApply& apply);
    void RestoreLodTexCoords(int nLod);
    void UseUnwrappedUvsAsBaseTexCoords();
    void ResetLightmapScale();
    bool HasLightmapScaleToReset() const;

    void AddStatistics(SModelStatistics& sStatistics, SModelStatistics& sSelected);
    bool GetSelectedMeshGeometry(SMeshAssetPiece& piece);

    // True when there was something to write.
    bool WriteGeometryXml(RylXMLInterface& xml, int nLod);
    // A failure shows in the state of the stream.
    void WriteGeometryFile(std::ostream& stream);
    void WriteXml(RylXMLInterface& xml) override;
    void ReadXml(RylXMLInterface& xml) override;

    // ---- Drawing (ForceObjectDraw.cpp) ----

    void Draw(int nPass, bool bCulled, const SCameraView& view) override;
    void DrawSelectionBox(int /*nPass*/, bool /*bCulled*/) override {}
    void DrawMeshNormals(int nLod);
    void ReleaseGraphics() override;

private:
    friend class CForcePainter;

    struct SForceMeshLod
    {
        CSkin m_cSkin;
        bool m_bUploadPending = true;
    };

    void CreateProperties();
    float GetFloat(EForce eProperty) const;
    bool AnyChanged(std::initializer_list<EForce> properties) const;
    void CacheSettings();
    void ReactToTypeAndMesh();
    void ReactToCollectionSwitches();
    void UpdateEnabledStates();
    bool OnlyDisplayChanged() const;

    const SAssetMesh* FindMesh() const;
    RylMatrix3 GetRotationMatrix() const;
    float GetLongestSide() const;
    void BuildLod(int nLod, const SAssetMesh& mesh, bool bResetOcclusion);
    bool HasLod(int nLod) const { return nLod >= 0 && nLod < std::ssize(m_vLods); }
    // The skin of a visible part of the model that has a material and triangles, else null.
    CSkin* FindModelSkin(int nLod);
    CSkin GetModelSpaceSkin(int nLod) const;

    CTreeModel* const m_pModel;
    std::array<RylProperty*, static_cast<size_t>(EForce::Count)> m_apProperties{};
    std::vector<SCollectionSwitch> m_vCollectionSwitches;

    // Copies of the properties, for the steps of growth.
    bool m_bEnabled = true;
    SForceField m_sField;
    SObstruction m_sObstruction;
    EMeshForceAction m_eForceAction = EMeshForceAction::None;
    ECollideAction m_eCollideAction = ECollideAction::None;
    EKeepAction m_eKeepAction = EKeepAction::All;

    CSkin m_cCollisionSkin;
    std::vector<SForceMeshLod> m_vLods;
    int m_nLodCount = 1;
    RylBoundingBox m_cLocalBox; // of level 0
    bool m_bMeshIsCollection = false;

    bool m_bConstructed = false; // until then the model hears of no change
    bool m_bCollisionGeometryDirty = true;
    bool m_bRebuildLodGeometry = true;
    bool m_bCollectionsDirty = false; // the collections that it feeds hold an outdated copy of its mesh
    bool m_bIndicatorDirty = true;

    std::unique_ptr<CForcePainter> m_pPainter; // made by the first draw
};
