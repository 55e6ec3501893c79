// CRectanglePacker hands out rectangles of one larger rectangle. Each goes into the first free cell that holds it, in a
// binary tree of cuts.
#pragma once

#include "framework/math/RylVector2.h"

#include <optional>
#include <vector>

class CRectanglePacker
{
public:
    // Starts over, keeping the memory.
    void Reset(const RylVector2& vecSize);

    // The corner of the place given, or nothing when no free cell is large enough.
    std::optional<RylVector2> Insert(const RylVector2& vecSize);

private:
    // The most that any free cell below a node offers. It lets a search pass over the parts that are full, without
    // which packing would be quadratic.
    struct SRoom
    {
        RylVector2 m_vecSize;
        float m_fShorterSide = 0.0f;

        SRoom() = default;
        explicit SRoom(const RylVector2& vecSize);
        SRoom(const SRoom& a, const SRoom& b);
        bool Holds(const SRoom& need) const;
    };

    struct CPackNode
    {
        RylVector2 m_vecCorner;
        SRoom m_sRoom;
        int m_nFirstChild = 0; // the second follows it; 0 for a cell
    };

    int Insert(int nNode, const SRoom& need);
    void Split(int nNode, const RylVector2& vecSize);

    std::vector<CPackNode> m_vNodes;
};
