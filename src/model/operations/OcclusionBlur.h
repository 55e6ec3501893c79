// A Gaussian blur of ambient occlusion values that lie scattered in space.
#pragma once

#include "framework/math/RylBoundingBox.h"
#include "framework/math/RylVector4.h"

#include <vector>

class COcclusionBlur
{
public:
    // The box is the model's; points may lie a little outside it. The width is the Gaussian's standard deviation.
    COcclusionBlur(const RylBoundingBox& box, float fWidth);

    void Add(const RylVector3& vecPosition, const RylVector4& vecValue);
    // The weighted mean of the values about a point, with a unit direction. Any number of threads may ask at once.
    RylVector4 Evaluate(const RylVector3& vecPoint) const;

private:
    struct SSplat
    {
        RylVector3 m_vecPosition;
        RylVector4 m_vecValue;
    };

    struct SOcclusionSplatNode
    {
        RylBoundingBox m_box;
        RylBoundingBox m_boxUsed; // of the splats at and below the node
        std::vector<SOcclusionSplatNode> m_vChildren;
        std::vector<SSplat> m_vItems; // of a node without children
    };

    void Insert(SOcclusionSplatNode& node, int nDepth, const SSplat& splat);
    void Sum(const SOcclusionSplatNode& node, const RylVector3& vecPoint, RylVector4& vecSum, float& fWeights) const;

    SOcclusionSplatNode m_sRoot;
    float m_fWeightScale;
    float m_fExponentFactor; // times a squared distance
    int m_nMaxDepth;
};
