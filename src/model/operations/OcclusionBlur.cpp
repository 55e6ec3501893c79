/*
 * Answers queries for a Gaussian-weighted mean of scattered values, with an octree to skip splats
 * too far away to matter. Add sends a splat from the root to a leaf, and Insert splits leaves that
 * grow too full. Evaluate lets Sum collect weighted values and weights from the nodes in reach,
 * then normalises them. Evaluate only reads the tree while Add reshapes it, so the adding must be
 * over before threads start to ask.
 */
#include "model/operations/OcclusionBlur.h"

#include <cmath>
#include <utility>

namespace
{
constexpr float c_fLeastExponent = -10.0f; // weights beyond it are left out
constexpr float c_fLeastWeightSum = 1e-6f;
constexpr float c_fTwoPiCubed = 248.05023f;
constexpr size_t c_uiMaxLeafItems = 100;
constexpr int c_nMaxDepth = 10;

// Bit 4 stands for the upper half in x, 2 in y and 1 in z, so a point high in x and z is in octant
// 5. GetOctant must use the same bits.
size_t FindOctant(const RylBoundingBox& box, const RylVector3& vecPoint)
{
    const RylVector3 vecCentre = box.GetCenter();
    return (vecPoint.x >= vecCentre.x ? 4u : 0u) + (vecPoint.y >= vecCentre.y ? 2u : 0u) +
           (vecPoint.z >= vecCentre.z ? 1u : 0u);
}

RylBoundingBox GetOctant(const RylBoundingBox& box, size_t uiOctant)
{
    RylBoundingBox octant = box;
    for (int nAxis = 0; nAxis < 3; ++nAxis)
        (uiOctant & (4u >> nAxis) ? octant.m_vecMin : octant.m_vecMax)[nAxis] = box.GetCenter()[nAxis];
    return octant;
}

float DistanceSquaredToBox(const RylVector3& vecPoint, const RylBoundingBox& box)
{
    // Clamping the point into the box gives the box's nearest point; from inside, the distance is
    // 0.
    return DistanceSquared(vecPoint, Max(box.m_vecMin, Min(vecPoint, box.m_vecMax)));
}
} // namespace

// The width must not be zero. A width of 0.5 makes the exponent factor -2, so a splat counts while
// its squared distance is below 5, and a box whose squared diagonal is below 5 stays a single
// node.
COcclusionBlur::COcclusionBlur(const RylBoundingBox& box, float fWidth)
    : m_fWeightScale(1.0f / (std::sqrt(c_fTwoPiCubed) * fWidth)), m_fExponentFactor(-1.0f / (2.0f * fWidth * fWidth)),
      // When every point reaches every other, an octree saves nothing.
      m_nMaxDepth(box.GetSize().LengthSquared() * m_fExponentFactor > c_fLeastExponent ? 0 : c_nMaxDepth)
{
    m_sRoot.m_box = box;
}

void COcclusionBlur::Add(const RylVector3& vecPosition, const RylVector4& vecValue)
{
    Insert(m_sRoot, 0, {vecPosition, vecValue});
}

void COcclusionBlur::Insert(SOcclusionSplatNode& node, int nDepth, const SSplat& splat)
{
    const auto PassDown = [&](const SSplat& item) {
        Insert(node.m_vChildren[FindOctant(node.m_box, item.m_vecPosition)], nDepth + 1, item);
    };

    // Grown on the way down as well, so an inner node's used box covers everything below it.
    node.m_boxUsed.Grow(splat.m_vecPosition);
    if (!node.m_vChildren.empty())
    {
        PassDown(splat);
        return;
    }

    node.m_vItems.push_back(splat);
    // The 101st item splits a leaf, but at the greatest depth a leaf grows without limit, which
    // ends the recursion when many splats coincide.
    if (nDepth >= m_nMaxDepth || node.m_vItems.size() <= c_uiMaxLeafItems)
        return;
    // All eight children exist before any item moves down, because FindOctant may name any of
    // them.
    for (size_t uiOctant = 0; uiOctant < 8; ++uiOctant)
        node.m_vChildren.emplace_back().m_box = GetOctant(node.m_box, uiOctant);
    for (const SSplat& item : std::exchange(node.m_vItems, {}))
        PassDown(item);
}

RylVector4 COcclusionBlur::Evaluate(const RylVector3& vecPoint) const
{
    RylVector4 vecSum;
    float fWeights = 0.0f;
    Sum(m_sRoot, vecPoint, vecSum, fWeights);
    // The direction needs no division by the weights, as it is normalised anyway. With no splat in
    // reach the weights are 0, and the test avoids dividing by them.
    return {Normalized(vecSum.Xyz()), fWeights * m_fWeightScale >= c_fLeastWeightSum ? vecSum.w / fWeights : 0.0f};
}

void COcclusionBlur::Sum(const SOcclusionSplatNode& node, const RylVector3& vecPoint, RylVector4& vecSum,
                         float& fWeights) const
{
    for (const SSplat& item : node.m_vItems)
    {
        const float fExponent = m_fExponentFactor * DistanceSquared(vecPoint, item.m_vecPosition);
        if (fExponent > c_fLeastExponent)
        {
            const float fWeight = std::exp(fExponent);
            vecSum += item.m_vecValue * fWeight;
            fWeights += fWeight;
        }
    }
    if (node.m_vChildren.empty())
        return;

    // The first test only saves time. The second also cuts off some of the Gaussian's faint rim.
    const float fRadiusSquared = DistanceSquared(node.m_box.GetCenter(), node.m_box.m_vecMin);
    // With a factor of -2, a parent half diagonal of 1 and a child centre 2.6 away, the second
    // test gets -2 * (6.76 - 1) = -11.52 and skips the child, though a splat in its near corner,
    // 2.1 away, would have had -8.82.
    for (const SOcclusionSplatNode& child : node.m_vChildren)
    {
        if (m_fExponentFactor * DistanceSquaredToBox(vecPoint, child.m_boxUsed) > c_fLeastExponent &&
            m_fExponentFactor * (DistanceSquared(vecPoint, child.m_box.GetCenter()) - fRadiusSquared) >
                c_fLeastExponent)
            Sum(child, vecPoint, vecSum, fWeights);
    }
}
