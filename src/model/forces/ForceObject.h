// A force in the scene: it bends, attracts or stops the nodes of the generators that enable it.
#pragma once

#include "framework/object/RylDisplayObject.h"
#include "framework/properties/AssetListEntry.h"
#include "model/graph/QuercoriaBaseObject.h"

#include <set>
#include <vector>

class CTreeModel;

class CForceObject : public RylDisplayObject, public CQuercoriaBaseObject
{
public:
    explicit CForceObject(CTreeModel* pModel) : m_pModel(pModel) {}

    std::string GetClassName() const override { return "Force"; }
    CTreeModel* GetTreeModel() const { return m_pModel; }
    bool IsMeshForce() const;
    int GetMeshIndex() const; // the ID of a mesh force's mesh

    // ---- For the model ----

    // Runs on a worker before any node is computed, and writes only to this force.
    void Compute();
    void Scale(float fFactor);
    void SetLodCount(int nCount, bool bLodEnabled);

    void SetMaterialChoices(const std::vector<SAssetListEntry>& vMaterials);
    void OnMeshesChanged(const std::vector<SAssetListEntry>& vMeshes);
    void OnMeshChanged(int nMeshId);
    void CollectMaterialIds(std::set<int>& setIds) const;

    // When one of the collections that this force feeds is in the set, adds them all.
    void SpreadCollectionChanges(std::set<int>& setMeshIds) const;
    void AddToCollectionMeshes();

    bool m_bActsOnSelection = false; // a selected generator or node has this force enabled

private:
    CTreeModel* const m_pModel;
};
