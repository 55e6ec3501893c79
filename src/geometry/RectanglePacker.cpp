#include "geometry/RectanglePacker.h"

namespace
{
constexpr float c_fExactFit = 1e-9f;
constexpr int c_nNoNode = -1;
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
    m_vNodes.assign(1, {{}, SRoom(vecSize)});
}

std::optional<RylVector2> CRectanglePacker::Insert(const RylVector2& vecSize)
{
    const int nCell = m_vNodes.empty() ? c_nNoNode : Insert(0, SRoom(vecSize));
    if (nCell == c_nNoNode)
        return std::nullopt;
    return m_vNodes[nCell].m_vecCorner;
}

int CRectanglePacker::Insert(int nNode, const SRoom& need)
{
    if (!m_vNodes[nNode].m_sRoom.Holds(need))
        return c_nNoNode;

    if (m_vNodes[nNode].m_nFirstChild == 0)
    {
        const RylVector2 vecSpare = m_vNodes[nNode].m_sRoom.m_vecSize - need.m_vecSize;
        if (std::max(vecSpare.x, vecSpare.y) < c_fExactFit)
        {
            m_vNodes[nNode].m_sRoom = SRoom();
            return nNode;
        }
        Split(nNode, need.m_vecSize);
    }

    const int nFirst = m_vNodes[nNode].m_nFirstChild;
    int nCell = Insert(nFirst, need);
    if (nCell == c_nNoNode)
        nCell = Insert(nFirst + 1, need);
    if (nCell != c_nNoNode)
        m_vNodes[nNode].m_sRoom = SRoom(m_vNodes[nFirst].m_sRoom, m_vNodes[nFirst + 1].m_sRoom);
    return nCell;
}

// Cuts across the axis with more to spare, so that the first child fits the size exactly along it.
void CRectanglePacker::Split(int nNode, const RylVector2& vecSize)
{
    const RylVector2 vecCorner = m_vNodes[nNode].m_vecCorner;
    const RylVector2 vecCell = m_vNodes[nNode].m_sRoom.m_vecSize;
    const int nAxis = vecCell.x - vecSize.x > vecCell.y - vecSize.y ? 0 : 1;

    RylVector2 vecFirst = vecCell;
    vecFirst[nAxis] = vecSize[nAxis];
    RylVector2 vecCut;
    vecCut[nAxis] = vecSize[nAxis];

    m_vNodes[nNode].m_nFirstChild = static_cast<int>(m_vNodes.size());
    m_vNodes.push_back({vecCorner, SRoom(vecFirst)});
    m_vNodes.push_back({vecCorner + vecCut, SRoom(vecCell - vecCut)});
}
