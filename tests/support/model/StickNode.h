// The least node kind that grows a tree: a straight stick of random length, which counts the work done on it.
#pragma once

#include "model/graph/Node.h"

enum class EStick
{
    Length, // "Stick:Length", a curve with variance; dirties the node
    Radius, // "Stick:Radius"; dirties only the geometry
    Note,   // "Stick:Note", a text; dirties nothing
    Flag    // "Stick:Flag"; dirties nothing
};

class CStickNode : public CNode
{
public:
    CStickNode();

    std::string GetClassName() const override { return "Stick"; }
    SObjectGuid GetClassGuid() const override { return GetKindId(); }
    SObjectGuid GetKindId() const override { return {0x571C4, 1, 2, 3}; }
    std::unique_ptr<CNode> CreateInstance() const override { return std::make_unique<CStickNode>(); }
    bool CanHaveChildren() const override { return true; }

    void Calculate() override;
    void Compute() override;
    void BuildGeometry() override;
    float GetLength() const override { return m_fLength; }
    bool PlaceChild(const SPlacementRequest& request, SPlacementSpot& spot) const override;

    void CollectUsedCollections(AssetIdSet& setMeshIds) const override;
    void DirtyForMeshes(const AssetIdSet& setMeshIds) override;
    bool UsesAnyMesh(bool bInitialCompute, const AssetIdSet& setMeshIds) const override;
    void AddToCollections() override;

    RylVector3 GetTip() const { return m_vecStartPos + m_matStart.Row(2) * m_fLength; }

    int m_nComputes = 0;
    int m_nGeometryBuilds = 0;
    int m_nCollectionAdditions = 0;
    int m_nCollectionThreads = 0; // the size of the thread team in which it last added itself

private:
    std::vector<int> GetCollections() const;

    float m_fLength = 0.0f;
};

// A stick that counts as a leaf.
class CStickLeafNode : public CStickNode
{
public:
    std::string GetClassName() const override { return "StickLeaf"; }
    SObjectGuid GetKindId() const override { return {0x571C4, 4, 5, 6}; }
    std::unique_ptr<CNode> CreateInstance() const override { return std::make_unique<CStickLeafNode>(); }
    bool CanHaveChildren() const override { return false; }
    bool IsLeafNode() const override { return true; }
};
