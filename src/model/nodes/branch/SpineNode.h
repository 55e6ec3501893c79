// A trunk, a branch or the stem of a frond: a spine that is grown or drawn by hand, and skinned for every level of
// detail into a tube with its caps and fronds.
#pragma once

#include "model/graph/Node.h"
#include "model/nodes/branch/BranchProperties.h"
#include "model/nodes/branch/SpineRecords.h"

struct SHandDrawnCurve;

class CSpineNode : public CNode
{
public:
    CSpineNode();
    ~CSpineNode() override;

    // ---- What the builders of the geometry work on ----

    template <typename TChoice>
    TChoice GetChoiceAs(EBranch eRecord) const
    {
        return static_cast<TChoice>(Edit(eRecord).GetChoiceIndex());
    }

    SSpineShape& GetShape() { return m_sShape; }
    const SSpineShape& GetShape() const { return m_sShape; }
    SSpineGrowth& GetGrowth() { return m_sGrowth; }
    const SSpineGrowth& GetGrowth() const { return m_sGrowth; }
    // At full resolution. An arm begins at the foot of the branch, like the main part.
    const GrownSpine& GetGrownSpine(int nPart) const { return m_avSpinePoints[nPart]; }
    std::span<SSpineLod> GetLods() { return m_vLods; }
    std::span<const SSpineLod> GetLods() const { return m_vLods; }
    // for (const auto& pPart : GetParts(lod)): the main part, and the arms of a forked node.
    std::span<const std::unique_ptr<SSpinePart>> GetParts(const SSpineLod& lod) const
    {
        return std::span(lod.m_apParts).first(m_sShape.GetPartCount());
    }

    // Both are c_fChildRadiusShare of the parent's; -1 for a parent without a radius.
    float GetParentRadius() const { return m_fParentRadius; }
    float GetParentBaseRadius() const { return m_fParentRadiusAux; }
    const SSpineLocation& GetWeldAnchor() const { return m_sWeldAnchor; }
    int GetBranchMaterial() const { return m_nBranchMaterial; }
    int GetCapMaterial() const { return m_nCapMaterial; }
    int GetFrondMaterial() const { return m_nFrondMaterial; }
    void SetFrondMeshId(int nMeshId) { m_nFrondMeshId = nMeshId; }
    int GetWindLevel() const { return m_nWindLevel; }
    void SetWindLevel(int nLevel) { m_nWindLevel = nLevel; }
    void SetHasSkin(bool bHasSkin) { m_bHasSkin = bHasSkin; }
    // The builders grow this box; it becomes the node's extents once they have finished.
    RylBoundingBox& GetGeometryBox() { return m_boxGeometry; }
    // The generator's value of a NodeSeed record, plus the node's edit.
    uint32_t GetNodeSeed(EBranch eRecord) const;

private:
    SSpineShape m_sShape;
    SSpineGrowth m_sGrowth;
    std::array<GrownSpine, c_nMaxParts> m_avSpinePoints;
    std::vector<SSpineLod> m_vLods;
    std::unique_ptr<SHandDrawnCurve> m_pHandDrawnCurve;
    SSpineLocation m_sWeldAnchor;
    RylBoundingBox m_boxGeometry;
    float m_fTotalLength = 0.0f; // the main part and the longer arm, at full detail

    int m_nBranchMaterial = 0;
    int m_nCapMaterial = 0;
    int m_nFrondMaterial = 0;
    int m_nFrondMeshId = 0; // while there are mesh fronds
    int m_nWindLevel = 0;   // 1 for a trunk, 2 for what grows on it; 0 for none
};
