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
constexpr int c_nGroupsPerReport = 1024;
constexpr int c_nGroupsPerTask = 16;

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

        const std::vector<CBoxTree::SGroup> vGroups = tree.GetGroups();
        const int nGroups = static_cast<int>(vGroups.size());

        for (int nFirst = 0; nFirst < nGroups; nFirst += c_nGroupsPerReport)
        {
            const bool bGoOn = progress(nPass, static_cast<int>(int64_t{nCount} * nFirst / nGroups));
            const int nEnd = std::min(nFirst + c_nGroupsPerReport, nGroups);
#pragma omp parallel if (nEnd - nFirst > c_nGroupsPerTask)
            {
                SScratch scratch;
#pragma omp for schedule(dynamic, c_nGroupsPerTask)
                for (int i = nFirst; i < nEnd; ++i)
                    GatherGroupMoves(vGroups[i], tree, scratch);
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
    struct SScratch
    {
        std::vector<uint32_t> m_vIndices;
        std::vector<SSpreadSphere> m_vSpheres; // the same neighbours, where they are now
    };

    SSpreadSphere GetCurrent(uint32_t i) const
    {
        return {m_vPositions[i], m_aSpheres[i].m_fRadius, m_aSpheres[i].m_fScalar};
    }

    // Each sphere sums its own pushes, in list order, so that no two threads write to the same one.
    void GatherGroupMoves(const CBoxTree::SGroup& group, const CBoxTree& tree, SScratch& scratch)
    {
        std::vector<uint32_t>& vIndices = scratch.m_vIndices;
        tree.FindOverlaps(group.m_box, vIndices);
        std::ranges::sort(vIndices);
        scratch.m_vSpheres.clear();
        for (const uint32_t k : vIndices)
            scratch.m_vSpheres.push_back(GetCurrent(k));

        for (const uint32_t i : group.m_vMembers)
        {
            const size_t uiSelf = std::ranges::lower_bound(vIndices, i) - vIndices.begin();
            const SSpreadSphere self = GetCurrent(i);
            RylVector3 vecMove = m_vMoves[i];
            for (size_t k = 0; k < uiSelf; ++k)
                AddPush(scratch.m_vSpheres[k], self, -1.0f, vecMove);
            for (size_t k = uiSelf + 1; k < vIndices.size(); ++k)
                AddPush(self, scratch.m_vSpheres[k], 1.0f, vecMove);
            m_vMoves[i] = vecMove + (m_aSpheres[i].m_vecCentre - self.m_vecCentre) * c_fPullBack;
        }
    }

    // The push on the first of a pair, whose scalar alone counts; with a sign of -1, that on the second.
    void AddPush(const SSpreadSphere& first, const SSpreadSphere& second, float fSign, RylVector3& vecMove) const
    {
        const float fTarget = (second.m_fRadius + first.m_fRadius) * first.m_fScalar * m_fFactor;
        const RylVector3 vecApart = first.m_vecCentre - second.m_vecCentre;
        if (!(Square(fTarget) > vecApart.LengthSquared()))
            return;
        const float fDistance = vecApart.Length();
        vecMove +=
            (fDistance != 0.0f ? vecApart * ((fTarget - fDistance) * c_fPush / fDistance) : c_vecCoincidentPush) *
            fSign;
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
