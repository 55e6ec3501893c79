/*
 * Finds places for children on the skin of a mesh zone. The constructor weighs the triangles by
 * forces and area, sorts them, and may drop those that face away from the pull. FindSpot then
 * draws a triangle and a point on it from seeds in the request, and tries again if masks refuse
 * the point. The same request therefore gives the same spot as long as the surface and masks are
 * unchanged. Triangles that pass a set of masks are listed once and kept until the masks are
 * forgotten.
 */
#include "model/nodes/zone/ZoneSurface.h"

#include "assets/Assets.h"
#include "framework/math/RandomTable.h"
#include "geometry/Skin.h"
#include "model/graph/NodeTypes.h"

#include <algorithm>

namespace
{
constexpr float c_fThird = 0.3333f; // stored models depend on this very number
constexpr double c_dSeedRange = 2147483648.0;
// The seeds of an attempt repeat with the table, and its stream alternates: later attempts try nothing new.
constexpr int c_nDistinctAttempts = 2 * (c_uiRandomTableSize - 1);

// Twice the area long.
RylVector3 GetFaceVector(const std::array<SZonePoint, 3>& aCorners)
{
    return Cross(aCorners[1].m_vecPosition - aCorners[0].m_vecPosition,
                 aCorners[2].m_vecPosition - aCorners[0].m_vecPosition);
}

// 1 for a triangle that faces the way the forces pull, -1 for one that faces away.
float GetForceWeight(const std::array<SZonePoint, 3>& aCorners, const SZoneSurfaceSettings& settings)
{
    // The pull is evaluated once per triangle, at its centre, in a frame built from the face
    // normal and the first edge.
    const RylVector3 vecCentroid =
        (aCorners[0].m_vecPosition + aCorners[1].m_vecPosition + aCorners[2].m_vecPosition) * c_fThird;
    const RylVector3 vecNormal = Normalized(GetFaceVector(aCorners));
    const RylVector3 vecEdge = Normalized(aCorners[1].m_vecPosition - aCorners[0].m_vecPosition);
    const RylMatrix3 matFrame(-Normalized(Cross(vecNormal, vecEdge)), vecEdge, vecNormal);
    const float fWeight = Dot(Normalized(settings.m_fnPull(vecCentroid, matFrame)), vecNormal);
    // A triangle without area or a pull without length can make the result NaN, which would break
    // the ordering that the later sort needs.
    return std::isnan(fWeight) ? 0.0f : fWeight;
}

// Evenly spread over a triangle; takes two draws.
RylVector3 DrawBarycentric(CRandomStream& stream)
{
    // Points beyond the diagonal are folded back: draws of 0.7 and 0.6 become 0.3 and 0.4, with
    // 0.3 for the third corner. Unfolded, the third weight would be negative and the point outside
    // the triangle.
    float u = stream.Draw();
    float v = stream.Draw();
    if (u + v > 1.0f)
    {
        u = 1.0f - u;
        v = 1.0f - v;
    }
    return {u, v, 1.0f - (u + v)};
}

SZonePoint Interpolate(const std::array<SZonePoint, 3>& aCorners, const RylVector3& vecWeights)
{
    // The weights add up to 1. The blended normal is not normalized again, so it can be shorter
    // than those of the corners.
    const auto Mix = [&](auto pMember) {
        return aCorners[0].*pMember * vecWeights.x + aCorners[1].*pMember * vecWeights.y +
               aCorners[2].*pMember * vecWeights.z;
    };
    return {Mix(&SZonePoint::m_vecPosition), Mix(&SZonePoint::m_vecNormal), Mix(&SZonePoint::m_vecBaseUv),
            Mix(&SZonePoint::m_vecDetailUv)};
}

std::vector<const SAssetMask*> FindMasks(const std::vector<int>& vMaskIds, const CAssets& assets)
{
    // IDs that match no mask are skipped, so the result can be empty although IDs were given; the
    // zone then behaves as if it had no masks.
    std::vector<const SAssetMask*> vMasks;
    for (const int nMaskId : vMaskIds)
    {
        if (const SAssetMask* pMask = assets.FindMask(nMaskId))
            vMasks.push_back(pMask);
    }
    return vMasks;
}
} // namespace

void CZoneSurface::STriangleList::Add(const SZoneTriangle& triangle)
{
    // Both lists grow together and share their indices. Areas of 2, 3 and 5 are stored as 2, 5 and
    // 10, ready for a binary search.
    m_vTriangles.push_back(triangle);
    m_vRunningAreas.push_back((m_vRunningAreas.empty() ? 0.0f : m_vRunningAreas.back()) + triangle.m_fArea);
}

CZoneSurface::CZoneSurface(const CSkin& skin, const SZoneRelief& relief, const SZoneSurfaceSettings& settings)
    : m_cSkin(skin), m_sRelief(relief), m_bAreaInfluence(settings.m_bAreaInfluence),
      m_bAdaptToMasks(settings.m_bAdaptToMasks), m_fIterationScale(settings.m_fIterationScale)
{
    std::vector<SZoneTriangle> vTriangles = WeighTriangles(settings);
    // Strongest weights come first. A stable sort leaves equal weights in skin order, so the
    // choice of triangles can be repeated.
    std::ranges::stable_sort(vTriangles, std::greater(), &SZoneTriangle::m_fWeight);
    if (settings.m_fnPull && vTriangles.size() > 1)
    {
        // With 101 triangles and an influence of 0.5, the best 50 stay. At an influence of 1 a
        // single triangle remains, so children still have somewhere to go.
        const float fKept = static_cast<float>(vTriangles.size() - 1) * Clamp01(1.0f - settings.m_fForceInfluence);
        vTriangles.resize(std::max(1, TruncateToInt(fKept)));
    }
    for (const SZoneTriangle& triangle : vTriangles)
        m_sAll.Add(triangle);
}

// Takes a position in the index list, not a triangle number. The skin's origin is added to give
// positions in the same space as the zone's centre.
std::array<SZonePoint, 3> CZoneSurface::GetCorners(uint32_t uiFirstIndex) const
{
    const auto Corner = [&](uint32_t i) {
        const SSkinVertex& vertex = m_cSkin.Vertices()[m_cSkin.GetIndex(uiFirstIndex + i)];
        return SZonePoint{vertex.m_vecPosition + m_cSkin.GetOrigin(), vertex.m_vecNormal, vertex.m_vecBaseUv,
                          vertex.m_vecDetailUv};
    };
    return {Corner(0), Corner(1), Corner(2)};
}

// Also adds up m_fArea, over all triangles, so the area does not shrink when the constructor later
// drops some.
std::vector<SZoneTriangle> CZoneSurface::WeighTriangles(const SZoneSurfaceSettings& settings)
{
    std::vector<SZoneTriangle> vTriangles;
    float fLargest = 0.0f;
    for (uint32_t i = 0; i < m_cSkin.GetTriangleCount(); ++i)
    {
        const std::array<SZonePoint, 3> aCorners = GetCorners(3 * i);
        const float fArea = 0.5f * GetFaceVector(aCorners).Length();
        vTriangles.push_back({3 * i, settings.m_fnPull ? GetForceWeight(aCorners, settings) : 0.0f, fArea});
        m_fArea += fArea;
        fLargest = std::max(fLargest, fArea);
    }

    // The largest triangle gains 1 and the others their share of it. The check avoids dividing by
    // zero when no triangle has an area.
    if (m_bAreaInfluence && fLargest != 0.0f)
    {
        // The detour by way of 0 rounds tiny shares alike, which decides their order.
        for (SZoneTriangle& triangle : vTriangles)
            triangle.m_fWeight += (triangle.m_fArea / fLargest - 1.0f) + 1.0f;
    }
    return vTriangles;
}

const CZoneSurface::STriangleList& CZoneSurface::GetMaskTriangles(const std::vector<int>& vMaskIds,
                                                                  const std::vector<const SAssetMask*>& vMasks) const
{
    // The lock is held while a new list is filled, so another worker that asks for the same masks
    // waits for a complete one. The reference outlives the lock, hence the lists must not be
    // forgotten while a search is running.
    const std::lock_guard lock(m_mutexMasks);
    // The key is the list of IDs as given, so the same masks in another order get a list of their
    // own.
    const auto [itList, bNew] = m_mMaskTriangles.try_emplace(vMaskIds);
    if (!bNew)
        return itList->second;

    for (const SZoneTriangle& triangle : m_sAll.m_vTriangles)
    {
        const std::array<SZonePoint, 3> aCorners = GetCorners(triangle.m_uiFirstIndex);
        if (std::ranges::all_of(
                vMasks, [&](const SAssetMask* pMask) { return MaskKeepsTriangle(*pMask, m_sRelief, aCorners); }))
            itList->second.Add(triangle);
    }
    return itList->second;
}

// The list must not be empty. By area, with running areas of 2, 5 and 10, a draw of 0.3 looks for
// the first sum above 3 and picks the second triangle. Otherwise the draw is rounded to an index:
// with three triangles, 0.8 gives 2.1 and so the last one.
const SZoneTriangle& CZoneSurface::ChooseTriangle(const STriangleList& list, float fRandom) const
{
    const size_t uiLast = list.m_vTriangles.size() - 1;
    const std::vector<float>& vAreas = list.m_vRunningAreas;
    const size_t uiChosen = m_bAreaInfluence
                                ? std::ranges::upper_bound(vAreas, fRandom * vAreas.back()) - vAreas.begin()
                                : TruncateToInt(static_cast<float>(uiLast) * fRandom + 0.5f);
    // Guards the upper end, where rounding can carry the search past the last triangle.
    return list.m_vTriangles[std::min(uiChosen, uiLast)];
}

std::optional<SZoneSpot> CZoneSurface::FindSpot(const SPlacementRequest& request, const std::vector<int>& vMaskIds,
                                                const CAssets& assets) const
{
    const std::vector<const SAssetMask*> vMasks = FindMasks(vMaskIds, assets);
    const STriangleList& list = m_bAdaptToMasks && !vMasks.empty() ? GetMaskTriangles(vMaskIds, vMasks) : m_sAll;
    if (list.m_vTriangles.empty())
        return std::nullopt;

    // Without adapting there is one attempt, and a mask that refuses it leaves the child without a
    // place. With it, 40 triangles and a scale of 0.5 allow 20 attempts, while a scale of 0 allows
    // none and finds no spot.
    const float fAttempts = m_bAdaptToMasks ? m_fIterationScale * static_cast<float>(list.m_vTriangles.size()) : 1.0f;
    const auto uiAttempts = static_cast<uint32_t>(Clamp(TruncateToInt(fAttempts), 0, c_nDistinctAttempts));
    // Spreads the 0 to 1 range over many seeds: a percent of 0.5 is passed on as 1073741824, so
    // close percents can still differ in their seeds.
    const uint32_t uiPercentSeed = FloatToSeed(request.m_fPercent * c_dSeedRange);
    const uint32_t uiTurnSeed = FloatToSeed(request.m_fTurn * c_dSeedRange);
    CRandomStream cornerStream(uiTurnSeed);
    // Drawn once for all attempts: a retry changes the triangle but keeps the relative place
    // within it.
    const RylVector3 vecWeights = DrawBarycentric(cornerStream);

    for (uint32_t k = 0; k < uiAttempts; ++k)
    {
        CRandomStream turnStream(uiTurnSeed + k);
        // Three draws are added and only the fraction is kept: 0.6, 0.7 and 0.4 make 1.7 and so
        // 0.7. Percent, turn and seed ID thus all affect the choice, and the result stays below 1.
        const float fSum =
            CRandomStream(uiPercentSeed + k).Draw() + turnStream.Draw() + CRandomStream(request.m_uiSeedId + k).Draw();
        const std::array<SZonePoint, 3> aCorners =
            GetCorners(ChooseTriangle(list, std::fmod(fSum, 1.0f)).m_uiFirstIndex);
        const SZonePoint point = Interpolate(aCorners, vecWeights);

        // A copy is handed to the masks, so draws from it do not move cornerStream on; odd
        // attempts start from the same state each time.
        CRandomStream fuzz = k % 2 == 0 ? turnStream : cornerStream;
        // Without masks this holds at once, so the first attempt is taken.
        if (std::ranges::all_of(
                vMasks, [&](const SAssetMask* pMask) { return MaskAdmitsPoint(*pMask, m_sRelief, point, fuzz); }))
            return SZoneSpot{point, Normalized(GetFaceVector(aCorners))};
    }
    return std::nullopt;
}
