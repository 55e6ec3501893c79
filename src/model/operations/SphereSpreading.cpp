#include "model/operations/BoxTree.h"
#include "model/operations/SphereCollision.h"

#include <algorithm>

namespace
{
constexpr float c_fPush = 0.15f; // of the overlap, in each pass
constexpr float c_fPullBack = 0.1f;
constexpr float c_fDamping = 0.5f;
constexpr float c_fAtRest = 0.01f;                             // the sum of all squared moves of a pass
constexpr RylVector3 c_vecCoincidentPush(0.01f, 0.01f, 0.01f); // for spheres with no direction between them
constexpr int c_nSpheresPerReport = 4096;

class CRelaxation
{
public:
    CRelaxation(std::span<const SSpreadSphere> spheres, float fFactor)
        : m_aSpheres(spheres), m_fFactor(fFactor), m_vMoves(spheres.size()), m_vReaches(spheres.size())
    {
        for (const SSpreadSphere& sphere : spheres)
        {
            m_vPositions.push_back(sphere.m_vecCentre);
            m_fLargestScalar = std::max(m_fLargestScalar, std::abs(sphere.m_fScalar * fFactor));
        }
    }

    // False when cancelled.
    bool GatherMoves(int nPass, const CollisionProgress& progress)
    {
        const int nCount = static_cast<int>(m_aSpheres.size());
        for (int i = 0; i < nCount; ++i)
            m_vReaches[i] = MakeSearchCube(m_vPositions[i], std::abs(m_aSpheres[i].m_fRadius) * m_fLargestScalar);
        const CBoxTree tree(m_vReaches);

        for (int nFirst = 0; nFirst < nCount; nFirst += c_nSpheresPerReport)
        {
            const bool bGoOn = progress(nPass, nFirst);
            const int nEnd = std::min(nFirst + c_nSpheresPerReport, nCount);
#pragma omp parallel if (nEnd - nFirst > 256)
            {
                std::vector<uint32_t> vNeighbours;
#pragma omp for schedule(dynamic, 64)
                for (int i = nFirst; i < nEnd; ++i)
                    GatherMove(i, tree, vNeighbours);
            }
            if (!bGoOn)
                return false;
        }
        return true;
    }

    // Answers the sum of the squared moves. Half of each carries over into the next pass.
    float ApplyMoves()
    {
        float fSum = 0.0f;
        for (size_t i = 0; i < m_vMoves.size(); ++i)
        {
            m_vPositions[i] += m_vMoves[i];
            fSum += m_vMoves[i].LengthSquared();
            m_vMoves[i] *= c_fDamping;
        }
        return fSum;
    }

    std::vector<RylVector3> TakePositions()
    {
        return std::move(m_vPositions);
    }

private:
    // Of a pair, only the scalar of the first counts.
    float GetTargetDistance(uint32_t uiFirst, uint32_t uiSecond) const
    {
        const SSpreadSphere& first = m_aSpheres[uiFirst];
        return (m_aSpheres[uiSecond].m_fRadius + first.m_fRadius) * first.m_fScalar * m_fFactor;
    }

    // Each sphere sums its own pushes, in list order, so that no two threads write to the same one.
    void GatherMove(uint32_t i, const CBoxTree& tree, std::vector<uint32_t>& vNeighbours)
    {
        tree.FindOverlaps(m_vReaches[i], vNeighbours);
        std::erase_if(vNeighbours, [&](uint32_t k) {
            const float fTarget = GetTargetDistance(std::min(i, k), std::max(i, k));
            return k == i || !(Square(fTarget) > DistanceSquared(m_vPositions[i], m_vPositions[k]));
        });
        std::ranges::sort(vNeighbours);

        RylVector3 vecMove = m_vMoves[i];
        for (const uint32_t k : vNeighbours)
            vecMove += i < k ? GetPush(i, k) : -GetPush(k, i);
        m_vMoves[i] = vecMove + (m_aSpheres[i].m_vecCentre - m_vPositions[i]) * c_fPullBack;
    }

    // On the first of an overlapping pair.
    RylVector3 GetPush(uint32_t uiFirst, uint32_t uiSecond) const
    {
        const RylVector3 vecApart = m_vPositions[uiFirst] - m_vPositions[uiSecond];
        const float fDistance = vecApart.Length();
        if (fDistance == 0.0f)
            return c_vecCoincidentPush;
        return vecApart * ((GetTargetDistance(uiFirst, uiSecond) - fDistance) * c_fPush / fDistance);
    }

    std::span<const SSpreadSphere> m_aSpheres;
    float m_fFactor;
    float m_fLargestScalar = 0.0f; // with the factor
    std::vector<RylVector3> m_vPositions;
    std::vector<RylVector3> m_vMoves;
    std::vector<RylBoundingBox> m_vReaches; // two spheres can push each other only where these touch
};
} // namespace

std::vector<RylVector3> SpreadSpheres(std::span<const SSpreadSphere> spheres, float fFactor,
                                      const CollisionProgress& progress)
{
    CRelaxation relaxation(spheres, fFactor);
    for (int nPass = 0; nPass < c_nMaxSpreadPasses; ++nPass)
    {
        const bool bGoOn = relaxation.GatherMoves(nPass, progress);
        if (relaxation.ApplyMoves() < c_fAtRest || !bGoOn)
            break;
    }
    return relaxation.TakePositions();
}
