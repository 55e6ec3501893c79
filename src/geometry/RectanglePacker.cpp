#include "geometry/RectanglePacker.h"

namespace
{
constexpr float c_fExactFit = 1e-9f;
} // namespace

CRectanglePacker::SRoom::SRoom(const RylVector2& vecSize)
    : m_vecSize(vecSize), m_fShorterSide(std::min(vecSize.x, vecSize.y))
{
}

CRectanglePacker::SRoom::SRoom(const SRoom& a, const SRoom& b)
    : m_vecSize(Max(a.m_vecSize, b.m_vecSize)), m_fShorterSide(std::max(a.m_fShorterSide, b.m_fShorterSide))
{
}

bool CRectanglePacker::SRoom::Holds(const SRoom& need) const
{
    return need.m_fShorterSide <= m_fShorterSide && need.m_vecSize.x <= m_vecSize.x && need.m_vecSize.y <= m_vecSize.y;
}

void CRectanglePacker::Reset(const RylVector2& vecSize)
{
    m_vNodes.assign(1, {.m_sRoom = SRoom(vecSize)});
    m_nRoot = 0;
}

std::optional<RylVector2> CRectanglePacker::Insert(const RylVector2& vecSize)
{
    if (m_nRoot == c_nNoNode)
        return std::nullopt;
    return Insert(m_nRoot, SRoom(vecSize));
}

// Replaces nNode by what takes its place in the tree.
std::optional<RylVector2> CRectanglePacker::Insert(int& nNode, const SRoom& need)
{
    if (!m_vNodes[nNode].m_sRoom.Holds(need))
        return std::nullopt;

    if (m_vNodes[nNode].IsCell())
    {
        const RylVector2 vecSpare = m_vNodes[nNode].m_sRoom.m_vecSize - need.m_vecSize;
        if (std::max(vecSpare.x, vecSpare.y) < c_fExactFit)
        {
            m_vNodes[nNode].m_sRoom = SRoom();
            return m_vNodes[nNode].m_vecCorner;
        }
        Split(nNode, need.m_vecSize);
    }

    int nFirst = m_vNodes[nNode].m_nFirst;
    std::optional<RylVector2> vecCorner = Insert(nFirst, need);
    m_vNodes[nNode].m_nFirst = nFirst;
    if (!vecCorner)
    {
        int nSecond = m_vNodes[nNode].m_nSecond;
        vecCorner = Insert(nSecond, need);
        m_vNodes[nNode].m_nSecond = nSecond;
    }
    if (vecCorner)
        Mend(nNode);
    return vecCorner;
}

// Cuts across the axis with more to spare, so that the first side fits the size exactly along it.
void CRectanglePacker::Split(int nNode, const RylVector2& vecSize)
{
    const RylVector2 vecCorner = m_vNodes[nNode].m_vecCorner;
    const RylVector2 vecCell = m_vNodes[nNode].m_sRoom.m_vecSize;
    const int nAxis = vecCell.x - vecSize.x > vecCell.y - vecSize.y ? 0 : 1;

    RylVector2 vecFirst = vecCell;
    vecFirst[nAxis] = vecSize[nAxis];
    RylVector2 vecCut;
    vecCut[nAxis] = vecSize[nAxis];

    const int nFirst = static_cast<int>(m_vNodes.size());
    m_vNodes.push_back({.m_vecCorner = vecCorner, .m_sRoom = SRoom(vecFirst)});
    m_vNodes.push_back({.m_vecCorner = vecCorner + vecCut, .m_sRoom = SRoom(vecCell - vecCut)});
    m_vNodes[nNode].m_nFirst = nFirst;
    m_vNodes[nNode].m_nSecond = nFirst + 1;
    m_vNodes[nNode].m_nHeight = 1;
}

// After a cell below it was given out: a cut with a spent side is the other side, and one side may grow no more than
// one level taller than the other.
void CRectanglePacker::Mend(int& nNode)
{
    const SPackNode& node = m_vNodes[nNode];
    if (m_vNodes[node.m_nFirst].m_sRoom.IsSpent())
    {
        nNode = node.m_nSecond;
        return;
    }
    if (m_vNodes[node.m_nSecond].m_sRoom.IsSpent())
    {
        nNode = node.m_nFirst;
        return;
    }

    Update(nNode);
    const int nBalance = Balance(nNode);
    if (nBalance > 1)
    {
        if (Balance(m_vNodes[nNode].m_nFirst) < 0)
            m_vNodes[nNode].m_nFirst = RotateSecondUp(m_vNodes[nNode].m_nFirst);
        nNode = RotateFirstUp(nNode);
    }
    else if (nBalance < -1)
    {
        if (Balance(m_vNodes[nNode].m_nSecond) > 0)
            m_vNodes[nNode].m_nSecond = RotateFirstUp(m_vNodes[nNode].m_nSecond);
        nNode = RotateSecondUp(nNode);
    }
}

void CRectanglePacker::Update(int nNode)
{
    SPackNode& node = m_vNodes[nNode];
    const SPackNode& first = m_vNodes[node.m_nFirst];
    const SPackNode& second = m_vNodes[node.m_nSecond];
    node.m_sRoom = SRoom(first.m_sRoom, second.m_sRoom);
    node.m_nHeight = 1 + std::max(first.m_nHeight, second.m_nHeight);
}

// How much taller the first side is than the second.
int CRectanglePacker::Balance(int nNode) const
{
    const SPackNode& node = m_vNodes[nNode];
    return m_vNodes[node.m_nFirst].m_nHeight - m_vNodes[node.m_nSecond].m_nHeight;
}

// The first side's cut takes the node's place. The new top is returned.
int CRectanglePacker::RotateFirstUp(int nNode)
{
    const int nTop = m_vNodes[nNode].m_nFirst;
    m_vNodes[nNode].m_nFirst = m_vNodes[nTop].m_nSecond;
    Update(nNode);
    m_vNodes[nTop].m_nSecond = nNode;
    Update(nTop);
    return nTop;
}

int CRectanglePacker::RotateSecondUp(int nNode)
{
    const int nTop = m_vNodes[nNode].m_nSecond;
    m_vNodes[nNode].m_nSecond = m_vNodes[nTop].m_nFirst;
    Update(nNode);
    m_vNodes[nTop].m_nFirst = nNode;
    Update(nTop);
    return nTop;
}
