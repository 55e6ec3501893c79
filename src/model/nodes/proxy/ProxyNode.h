// A simple object that stands for a plant or a part of one: a spike, a mesh, or the crossed billboards of a compiled
// model. It has a collision radius and a weight, by which the model culls the proxies that crowd heavier ones.
#pragma once

#include "geometry/Skin.h"
#include "model/nodes/proxy/ProxyRecords.h"
#include "model/nodes/shared/PlacedNode.h"

class CProxyNode final : public CPlacedNode
{
public:
    CProxyNode();

    // ---- The kind, its place and its shape (ProxyNode.cpp) ----

    SObjectGuid GetClassGuid() const override;
    std::string GetClassName() const override { return "Proxy"; }
    SObjectGuid GetKindId() const override;
    std::unique_ptr<CNode> CreateInstance() const override;
    std::string GetIconFileName(const PropertyList& vProperties, const CGenerator& generator) const override;
    bool IsProxyNode() const override { return true; }
    bool TakesPartInCulling() const override { return true; }
    bool UsesCollections() const override { return false; }
    void ReadXml(RylXMLInterface& xml) override;
    bool IsPropertyShown(const RylProperty* pProperty) const override;
    bool IsRenderable(bool bCheckAncestors) const override;

    int GetMeshPropertyIndex() const override { return static_cast<int>(EProxy::Mesh); }
    void CollectUsedAssets(SUsedAssets& used) const override;

    void Compute() override;
    void BuildGeometry() override;
    float GetLength() const override { return m_fSpikeHeight; }
    const CSkin& GetSkin() const { return m_cSkin; }
    bool GetMeshAssetGeometry(EGeometryKind eKind, int nLod, SMeshAssetPiece& piece) const override;

    void SetCulled(bool bCulled) override { m_bCulled = bCulled && Edit(EProxy::AllowCollision).GetBool(); }
    float GetCollisionRadius() const override { return m_fCollisionRadius; }
    float GetCollisionWeight() const override { return Value(EProxy::WeightScale); }

    // ---- Display (ProxyNodeDraw.cpp) ----

    void AddProxiesToBuffer(const SBufferRequest& request) override;
    void AddFrameLines(const SFrameLineRequest& request) override;
    void AddSkinsToRenderBatches(CTreeModel& model, const SBatchRequest& request) override;
    void BindKindMaterial(EGeometryKind eKind, int nLod) override;
    void DrawOverlay(bool bRecurse, int nLod) override;

private:
    float Value(EProxy eRecord) const { return Edit(eRecord).GetFloat(); }
    int GetMaterial() const { return Edit(EProxy::Mesh).GetChoice(); }
    int GetMeshId() const { return Edit(EProxy::Mesh).GetInheritedChoice(); }

    bool BuildMeshShape();
    float MeasureReach() const;
    void UpdateExtents();
    std::vector<CNodeManipulator> MakeManipulators() override;

    CSkin m_cSkin;
    float m_fSpikeHeight = 0.0f;
    float m_fCollisionRadius = 0.0f;
    bool m_bMeshShape = false; // neither a spike nor billboards
};
