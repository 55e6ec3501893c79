// Finds which of many boxes, or points, touch a given box, however unevenly they are sized or spread. Any number of
// threads may search at once.
#pragma once

#include "framework/math/RylBoundingBox.h"

#include <span>
#include <vector>

// The cube round a point, widened so that rounding never puts outside it what lies within fHalfSize.
RylBoundingBox MakeSearchCube(const RylVector3& vecCentre, float fHalfSize);

// TShape is RylBoundingBox or RylVector3.
template <class TShape>
class CShapeTree
{
public:
    // Boxes that are empty or not finite are never found, nor are points that are not finite.
    explicit CShapeTree(std::span<const TShape> shapes);

    // Replaces the list by the positions of the boxes that touch this one, in no particular order.
    void FindOverlaps(const RylBoundingBox& box, std::vector<uint32_t>& vFound) const;

    // A few boxes that lie close together. One search for a whole group is cheaper than one for each member.
    struct SGroup
    {
        RylBoundingBox m_box;
        std::vector<uint32_t> m_vMembers;
    };
    // Every box that can be found is in one group.
    std::vector<SGroup> GetGroups() const;

private:
    struct SEntry
    {
        TShape m_shape;
        uint32_t m_uiIndex;
    };

    // The nodes stand in depth-first order, so a search walks them without a stack.
    struct SNode
    {
        RylBoundingBox m_box;
        uint32_t m_uiFirst = 0; // the entries of a node without children
        uint32_t m_uiEnd = 0;
        uint32_t m_uiNext = 0; // the first node after this one's descendants
    };

    template <float RylVector3::*pCoordinate>
    static void SplitAt(SEntry* pFirst, SEntry* pMiddle, SEntry* pEnd);
    void AddNode(uint32_t uiFirst, uint32_t uiEnd);

    std::vector<SEntry> m_vEntries;
    std::vector<SNode> m_vNodes;
};

using CBoxTree = CShapeTree<RylBoundingBox>;
// A point takes half the memory of a box, which counts when many thousands are searched.
using CPointTree = CShapeTree<RylVector3>;
