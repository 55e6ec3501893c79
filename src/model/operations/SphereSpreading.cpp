#include "model/operations/BoxTree.h"
#include "model/operations/SphereCollision.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <span>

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
    // The neighbours of a group, in list order: as records for the pushes, and one array per value for the search.
    struct SScratch
    {
        void Resize(size_t uiCount)
        {
            m_vSpheres.resize(uiCount);
            for (std::vector<float>* pValues : {&m_vX, &m_vY, &m_vZ, &m_vRadii, &m_vScalars})
                pValues->resize(uiCount);
            m_vNear.resize(uiCount);
            m_vPushers.resize(uiCount);
        }

        std::vector<uint32_t> m_vIndices;
        std::vector<uint64_t> m_vSeen; // a bit for each sphere, all clear between uses
        std::vector<SSpreadSphere> m_vSpheres;
        std::vector<float> m_vX, m_vY, m_vZ, m_vRadii, m_vScalars;
        std::vector<int32_t> m_vNear;
        std::vector<uint32_t> m_vPushers; // positions in the lists above
    };

    SSpreadSphere GetCurrent(uint32_t i) const
    {
        return {m_vPositions[i], m_aSpheres[i].m_fRadius, m_aSpheres[i].m_fScalar};
    }

    // Puts the indices in ascending order, by way of a bit for each: faster than sorting what lies close together.
    void SortIndices(SScratch& scratch) const
    {
        std::vector<uint32_t>& vIndices = scratch.m_vIndices;
        if (vIndices.empty())
            return;
        std::vector<uint64_t>& vSeen = scratch.m_vSeen;
        vSeen.resize((m_aSpheres.size() + 63) / 64);
        uint32_t uiFirstWord = UINT32_MAX;
        uint32_t uiLastWord = 0;
        for (const uint32_t i : vIndices)
        {
            vSeen[i / 64] |= uint64_t{1} << (i % 64);
            uiFirstWord = std::min(uiFirstWord, i / 64);
            uiLastWord = std::max(uiLastWord, i / 64);
        }
        vIndices.clear();
        for (uint32_t uiWord = uiFirstWord; uiWord <= uiLastWord; ++uiWord)
        {
            for (uint64_t uiBits = std::exchange(vSeen[uiWord], 0); uiBits != 0; uiBits &= uiBits - 1)
                vIndices.push_back(64 * uiWord + static_cast<uint32_t>(std::countr_zero(uiBits)));
        }
    }

    // Each sphere sums its own pushes, in list order, so that no two threads write to the same one.
    void GatherGroupMoves(const CBoxTree::SGroup& group, const CBoxTree& tree, SScratch& scratch)
    {
        const std::vector<uint32_t>& vIndices = scratch.m_vIndices;
        tree.FindOverlaps(group.m_box, scratch.m_vIndices);
        SortIndices(scratch);
        scratch.Resize(vIndices.size());
        for (size_t k = 0; k < vIndices.size(); ++k)
        {
            const SSpreadSphere sphere = GetCurrent(vIndices[k]);
            scratch.m_vSpheres[k] = sphere;
            scratch.m_vX[k] = sphere.m_vecCentre.x;
            scratch.m_vY[k] = sphere.m_vecCentre.y;
            scratch.m_vZ[k] = sphere.m_vecCentre.z;
            scratch.m_vRadii[k] = sphere.m_fRadius;
            scratch.m_vScalars[k] = sphere.m_fScalar;
        }

        for (const uint32_t i : group.m_vMembers)
        {
            const size_t uiSelf = std::ranges::lower_bound(vIndices, i) - vIndices.begin();
            const SSpreadSphere self = GetCurrent(i);
            RylVector3 vecMove = m_vMoves[i];
            for (const uint32_t k : FindPushers(scratch, self, uiSelf))
            {
                if (k < uiSelf)
                    AddPush(scratch.m_vSpheres[k], self, -1.0f, vecMove);
                else
                    AddPush(self, scratch.m_vSpheres[k], 1.0f, vecMove);
            }
            m_vMoves[i] = vecMove + (m_aSpheres[i].m_vecCentre - self.m_vecCentre) * c_fPullBack;
        }
    }

    // The neighbours that are near enough to push, by the test of AddPush, in order. Most are not, and a loop that
    // tests them all side by side finds out faster than one that guesses at each.
    std::span<const uint32_t> FindPushers(SScratch& scratch, const SSpreadSphere& self, size_t uiSelf) const
    {
        const int nCount = static_cast<int>(scratch.m_vSpheres.size());
        const int nSelf = static_cast<int>(uiSelf);
        const float* pX = scratch.m_vX.data();
        const float* pY = scratch.m_vY.data();
        const float* pZ = scratch.m_vZ.data();
        const float* pRadii = scratch.m_vRadii.data();
        const float* pScalars = scratch.m_vScalars.data();
        int32_t* pNear = scratch.m_vNear.data();
        const float x = self.m_vecCentre.x;
        const float y = self.m_vecCentre.y;
        const float z = self.m_vecCentre.z;
        const float fRadius = self.m_fRadius;
        const float fFactor = m_fFactor;

        // Of a pair, the scalar of the first counts: the neighbour's before the sphere, its own after it.
#pragma omp simd
        for (int k = 0; k < nSelf; ++k)
        {
            const float fTarget = (pRadii[k] + fRadius) * pScalars[k] * fFactor;
            const float dx = pX[k] - x;
            const float dy = pY[k] - y;
            const float dz = pZ[k] - z;
            pNear[k] = fTarget * fTarget > dx * dx + dy * dy + dz * dz ? 1 : 0;
        }
        const float fOwnScalar = self.m_fScalar;
#pragma omp simd
        for (int k = nSelf + 1; k < nCount; ++k)
        {
            const float fTarget = (pRadii[k] + fRadius) * fOwnScalar * fFactor;
            const float dx = pX[k] - x;
            const float dy = pY[k] - y;
            const float dz = pZ[k] - z;
            pNear[k] = fTarget * fTarget > dx * dx + dy * dy + dz * dz ? 1 : 0;
        }
        if (nSelf < nCount)
            pNear[nSelf] = 0;

        uint32_t* pPushers = scratch.m_vPushers.data();
        size_t uiFound = 0;
        for (int k = 0; k < nCount; ++k)
        {
            pPushers[uiFound] = static_cast<uint32_t>(k);
            uiFound += static_cast<size_t>(pNear[k]);
        }
        return {pPushers, uiFound};
    }

    // The push on the first of a pair, whose scalar alone counts; with a sign of -1, that on the second. A pair that
    // would keep further apart than a float reaches pushes by nothing, rather than by infinity.
    void AddPush(const SSpreadSphere& first, const SSpreadSphere& second, float fSign, RylVector3& vecMove) const
    {
        const float fTarget = (second.m_fRadius + first.m_fRadius) * first.m_fScalar * m_fFactor;
        const RylVector3 vecApart = first.m_vecCentre - second.m_vecCentre;
        if (!(Square(fTarget) > vecApart.LengthSquared()) || !std::isfinite(fTarget))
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
