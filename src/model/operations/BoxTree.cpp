#include "model/operations/BoxTree.h"

#include <algorithm>
#include <array>

namespace
{
// A leaf of the tree is also a group of CBoxTree::GetGroups: larger groups share more of their searches.
constexpr uint32_t c_uiMaxEntriesPerNode = 32;

// RylBoundingBox::Overlaps without stopping at the first side that fails, which is cheaper where the answer is hard
// to guess.
bool Touches(const RylBoundingBox& a, const RylBoundingBox& b)
{
    return (a.m_vecMin.x <= b.m_vecMax.x) & (a.m_vecMax.x >= b.m_vecMin.x) & (a.m_vecMin.y <= b.m_vecMax.y) &
           (a.m_vecMax.y >= b.m_vecMin.y) & (a.m_vecMin.z <= b.m_vecMax.z) & (a.m_vecMax.z >= b.m_vecMin.z);
}

// The same for the box that is the point.
bool Touches(const RylVector3& a, const RylBoundingBox& b)
{
    return (a.x <= b.m_vecMax.x) & (a.x >= b.m_vecMin.x) & (a.y <= b.m_vecMax.y) & (a.y >= b.m_vecMin.y) &
           (a.z <= b.m_vecMax.z) & (a.z >= b.m_vecMin.z);
}

bool IsFindable(const RylBoundingBox& box)
{
    return box.m_vecMin.IsFinite() && box.m_vecMax.IsFinite() && box.IsValid();
}

bool IsFindable(const RylVector3& vecPoint)
{
    return IsFindable(RylBoundingBox{vecPoint, vecPoint});
}

const RylVector3& GetStart(const RylBoundingBox& box)
{
    return box.m_vecMin;
}

const RylVector3& GetStart(const RylVector3& vecPoint)
{
    return vecPoint;
}
} // namespace

RylBoundingBox MakeSearchCube(const RylVector3& vecCentre, float fHalfSize)
{
    constexpr float c_fSlack = 1e-5f;
    const float fMagnitude = fHalfSize + std::abs(vecCentre.x) + std::abs(vecCentre.y) + std::abs(vecCentre.z);
    const float fReach = fHalfSize + fMagnitude * c_fSlack;
    return {vecCentre - RylVector3(fReach, fReach, fReach), vecCentre + RylVector3(fReach, fReach, fReach)};
}

template <class TShape>
CShapeTree<TShape>::CShapeTree(std::span<const TShape> shapes)
{
    m_vEntries.reserve(shapes.size());
    for (uint32_t i = 0; i < shapes.size(); ++i)
    {
        if (IsFindable(shapes[i]))
            m_vEntries.push_back({shapes[i], i});
    }
    AddNode(0, static_cast<uint32_t>(m_vEntries.size()));
}

// Puts the entries before the middle one that start no later along the axis, and those after that start no earlier.
// The axis is fixed for each comparison to be cheap.
template <class TShape>
template <float RylVector3::*pCoordinate>
void CShapeTree<TShape>::SplitAt(SEntry* pFirst, SEntry* pMiddle, SEntry* pEnd)
{
    std::nth_element(pFirst, pMiddle, pEnd, [](const SEntry& a, const SEntry& b) {
        return GetStart(a.m_shape).*pCoordinate < GetStart(b.m_shape).*pCoordinate;
    });
}

// Halves the entries across their longest side.
template <class TShape>
void CShapeTree<TShape>::AddNode(uint32_t uiFirst, uint32_t uiEnd)
{
    SNode node;
    for (uint32_t i = uiFirst; i < uiEnd; ++i)
        node.m_box.Grow(m_vEntries[i].m_shape);

    const size_t uiNode = m_vNodes.size();
    m_vNodes.emplace_back();
    if (uiEnd - uiFirst <= c_uiMaxEntriesPerNode)
    {
        node.m_uiFirst = uiFirst;
        node.m_uiEnd = uiEnd;
    }
    else
    {
        const RylVector3 vecSize = node.m_box.GetSize();
        const int nAxis = vecSize.x >= vecSize.y && vecSize.x >= vecSize.z ? 0 : (vecSize.y >= vecSize.z ? 1 : 2);
        const uint32_t uiMiddle = uiFirst + (uiEnd - uiFirst) / 2;
        SEntry* pEntries = m_vEntries.data();
        constexpr std::array<void (*)(SEntry*, SEntry*, SEntry*), 3> c_aSplits{
            &SplitAt<&RylVector3::x>, &SplitAt<&RylVector3::y>, &SplitAt<&RylVector3::z>};
        c_aSplits[nAxis](pEntries + uiFirst, pEntries + uiMiddle, pEntries + uiEnd);
        AddNode(uiFirst, uiMiddle);
        AddNode(uiMiddle, uiEnd);
    }
    node.m_uiNext = static_cast<uint32_t>(m_vNodes.size());
    m_vNodes[uiNode] = node;
}

template <class TShape>
void CShapeTree<TShape>::FindOverlaps(const RylBoundingBox& box, std::vector<uint32_t>& vFound) const
{
    vFound.clear();
    for (uint32_t uiNode = 0; uiNode < m_vNodes.size();)
    {
        const SNode& node = m_vNodes[uiNode];
        if (!Touches(node.m_box, box))
        {
            uiNode = node.m_uiNext;
            continue;
        }
        // Whether an entry touches is as good as random, so it is counted rather than branched on.
        size_t uiFound = vFound.size();
        vFound.resize(uiFound + (node.m_uiEnd - node.m_uiFirst));
        for (uint32_t i = node.m_uiFirst; i < node.m_uiEnd; ++i)
        {
            vFound[uiFound] = m_vEntries[i].m_uiIndex;
            uiFound += static_cast<size_t>(Touches(m_vEntries[i].m_shape, box));
        }
        vFound.resize(uiFound);
        ++uiNode;
    }
}

template <class TShape>
std::vector<typename CShapeTree<TShape>::SGroup> CShapeTree<TShape>::GetGroups() const
{
    std::vector<SGroup> vGroups;
    for (const SNode& node : m_vNodes)
    {
        if (node.m_uiFirst == node.m_uiEnd)
            continue;
        SGroup& group = vGroups.emplace_back(SGroup{node.m_box, {}});
        group.m_vMembers.reserve(node.m_uiEnd - node.m_uiFirst);
        for (uint32_t i = node.m_uiFirst; i < node.m_uiEnd; ++i)
            group.m_vMembers.push_back(m_vEntries[i].m_uiIndex);
    }
    return vGroups;
}

template class CShapeTree<RylBoundingBox>;
template class CShapeTree<RylVector3>;
