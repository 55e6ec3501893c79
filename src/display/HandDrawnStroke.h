// The points that the user draws in the view, from a spot on a branch or on the ground. The window makes a branch of
// them. Positions are window pixels.
#pragma once

#include "framework/math/Ray.h"
#include "model/graph/NodeTypes.h"

#include <vector>

class CNode;
struct SCameraView;
struct SStrokeSpacing;

class CHandDrawnStroke
{
public:
    // Each starts a stroke when the spot can carry a branch, and answers whether it did.
    bool BeginOnBranch(CNode& branch, const SCameraView& view, const RylVector3& vecPoint,
                       const SStrokeSpacing& spacing);
    bool BeginOnGround(CNode& root, const SCameraView& view, const RylVector2& vecPixel, const SStrokeSpacing& spacing);
    void AddHandDrawnPoint(const SCameraView& view, const RylVector2& vecPixel);
    // Takes no more points.
    void Stop() { m_bDrawing = false; }
    void Clear() { *this = {}; }

    bool IsDrawing() const { return m_bDrawing; }
    // The node on which the stroke starts, and the spot on it; null without a stroke.
    CNode* GetNode() const { return m_pNode; }
    const SSpinePick& GetStart() const { return m_sStart; }
    const std::vector<RylVector3>& GetPoints() const { return m_vPoints; }

private:
    bool Begin(CNode& node, const SCameraView& view, const RylVector3& vecPoint, const RylVector3& vecPlaneUp,
               const SStrokeSpacing& spacing);

    bool m_bDrawing = false;
    CNode* m_pNode = nullptr;
    SSpinePick m_sStart;
    SPlane m_sPlane;
    float m_fSpacing = 0.0f;
    std::vector<RylVector3> m_vPoints;
};
