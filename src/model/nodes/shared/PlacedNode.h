// The base of the kinds that put a finished shape on their parent instead of growing a spine: leaves, zones, proxies.
#pragma once

#include "model/graph/Node.h"

#include <span>

struct SLodBasis;

class CPlacedNode : public CNode
{
public:
    void Calculate() override;
    void AddManipulators(std::vector<CNodeManipulator>& vManipulators) override;
    void UpdateManipulators(std::vector<CNodeManipulator>& vManipulators) override;

protected:
    using CNode::CNode;

    virtual bool OffersManipulators() const { return true; }
    // The handles of the model's manipulator mode. The node has its properties.
    virtual std::vector<CNodeManipulator> MakeManipulators() = 0;
    // The spot on the parent, before the node's own angle and offsets; failing that, the point with the start frame.
    SPlacementSpot FindHandleSpot(const RylVector3& vecFallback) const;

    // How far from its start the node floats, when the share says where between the inner and the outer distance.
    float GetFloatingDistance(const COffsetProperty& inner, const COffsetProperty& outer, float fShare,
                              float fExponent) const;
    // A wider band to float in has room for more nodes.
    static float GetBandMultiplier(const CSplineProperty& inner, const CSplineProperty& outer);
    static SLodBasis MeasureSizes(const CSplineProperty& size);
    static void SetFaces(CSkin& skin, std::span<const uint32_t> triangles, std::span<const uint32_t> quads);

    std::vector<int> GetCollections() const;
    // As its geometry, through a force, or as a collection that it feeds.
    bool UsesMeshFrom(const AssetIdSet& setMeshIds) const;
    // A node that uses a collection, as that mesh or through a force, waits for the second pass unless it feeds one.
    bool WaitsForCollections(int nMeshId) const;
};
