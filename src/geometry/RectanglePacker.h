// CRectanglePacker hands out rectangles of one larger rectangle. Each goes into the first free cell that holds it, in
// the order of a binary tree of cuts; the cell is cut into the place given and what is left of it.
#pragma once

#include "framework/math/RylVector2.h"

#include <optional>
#include <vector>

class CRectanglePacker
{
public:
    // Starts over, keeping the memory.
    void Reset(const RylVector2& vecSize);

    // The corner of the place given, or nothing when no free cell is large enough. Sizes are above zero.
    std::optional<RylVector2> Insert(const RylVector2& vecSize);

private:
    static constexpr int c_nNoNode = -1;

    // The most that any free cell below a node offers. It lets a search pass over the parts that are full.
    struct SRoom
    {
        RylVector2 m_vecSize;
        float m_fShorterSide = 0.0f;

        SRoom() = default;
        explicit SRoom(const RylVector2& vecSize);
        SRoom(const SRoom& a, const SRoom& b);
        bool Holds(const SRoom& need) const;
        bool IsSpent() const { return !(m_fShorterSide > 0.0f); }
    };

    // A cell, or a cut with the free cells of its two sides below it. Cells that are given out leave the tree, and
    // the cuts are kept balanced, so that a search takes the logarithm of the number of free cells. Rotating a cut
    // never changes the order of the cells, and so never which one a search finds.
    struct SPackNode
    {
        RylVector2 m_vecCorner; // of a cell
        SRoom m_sRoom;
        int m_nFirst = c_nNoNode;
        int m_nSecond = c_nNoNode;
        int m_nHeight = 0; // 0 for a cell

        bool IsCell() const { return m_nFirst == c_nNoNode; }
    };
    std::optional<RylVector2> Insert(int& nNode, const SRoom& need);
    void Split(int nNode, const RylVector2& vecSize);
    void Mend(int& nNode);
    void Update(int nNode);
    int Balance(int nNode) const;
    int RotateFirstUp(int nNode);
    int RotateSecondUp(int nNode);

    std::vector<SPackNode> m_vNodes;
    int m_nRoot = c_nNoNode;
};
