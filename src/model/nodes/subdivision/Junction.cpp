#include "model/nodes/subdivision/Junction.h"

#include "geometry/CurveFitting.h"
#include "geometry/Intersection.h"

#include <map>
#include <set>
#include <span>

namespace
{
using Corners = std::array<RylVector3, 4>;

// Where the child's axis leaves the parent.
struct SExit
{
    RylVector3 Project(const RylVector3& vec) const { return vec - m_vecOut * Dot(m_vecOut, vec - m_vecPoint); }

    int m_nFace = 0;
    RylVector3 m_vecPoint;
    RylVector3 m_vecOut;
    RylVector3 m_vecAround; // along the parent's rings
    RylVector3 m_vecDown;   // towards the parent's foot
};

Corners GetCorners(const SCagePolygon& face)
{
    const auto& c = face.m_asCorners;
    return {c[0].m_vecPosition, c[1].m_vecPosition, c[2].m_vecPosition, c[3].m_vecPosition};
}

bool CanBeCut(const SCagePolygon& face)
{
    return face.m_bPresent && face.m_bTubePolygon;
}

// In ascending order, a superset of the polygons that come within that distance of a line with a unit direction.
std::vector<int> FindFacesNearLine(const SBranchCage& cage, const SRay& line, float fDistance)
{
    constexpr float c_fSlack = 1.01f;
    std::vector<int> vFaces;
    for (int nRun = 0; nRun < std::ssize(cage.m_vFaceRuns); ++nRun)
    {
        const SFaceRun& run = cage.m_vFaceRuns[nRun];
        if (Length(Cross(run.m_vecCentre - line.m_vecOrigin, line.m_vecDirection)) >
            c_fSlack * (run.m_fRadius + fDistance))
            continue;
        const int nEnd = std::min((nRun + 1) * SFaceRun::c_nFaces, static_cast<int>(cage.m_vCageFaces.size()));
        for (int nFace = nRun * SFaceRun::c_nFaces; nFace < nEnd; ++nFace)
            vFaces.push_back(nFace);
    }
    return vFaces;
}

// The ray comes from inside, so the triangles are wound inwards.
std::optional<RylVector3> IntersectFromInside(const SRay& ray, const Corners& c)
{
    for (const auto& [vecSecond, vecThird] : {std::pair(c[1], c[0]), std::pair(c[0], c[3])})
    {
        if (const auto hit = RayTriangleIntersect(ray.m_vecOrigin, ray.m_vecDirection, c[2], vecSecond, vecThird))
            return hit->Interpolate(c[2], vecSecond, vecThird);
    }
    return std::nullopt;
}

// Takes the first polygon in the list that is hit, not the nearest.
std::optional<SExit> CastRay(const SBranchCage& cage, const SRay& ray)
{
    for (const int nFace : FindFacesNearLine(cage, ray, 0.0f))
    {
        const SCagePolygon& face = cage.m_vCageFaces[nFace];
        const Corners c = GetCorners(face);
        if (const auto vecHit = CanBeCut(face) ? IntersectFromInside(ray, c) : std::nullopt)
            return SExit{nFace, *vecHit, ray.m_vecDirection, Normalized((c[1] - c[0]) + (c[2] - c[3])),
                         Normalized((c[3] - c[0]) + (c[2] - c[1]))};
    }
    return std::nullopt;
}

// Evenly spread children often aim exactly at an edge, where rounding can slip the ray between two triangles.
std::optional<SExit> FindExit(const SBranchCage& cage, const SJunction& junction)
{
    constexpr RylVector3 c_vecNudged(0.0007f, 1.0f, 0.0003f);
    const auto Cast = [&](const RylVector3& vecLocal) {
        return CastRay(cage, {junction.m_vecStartPos, Normalized(vecLocal * junction.m_matStart)});
    };
    const std::optional<SExit> exit = Cast(c_vecUnitY);
    return exit ? exit : Cast(c_vecNudged);
}

bool IsInRegion(const Corners& c, const SExit& exit, const SJunction& junction)
{
    constexpr float c_fLeastFacing = 0.25f;
    const RylVector3 vecNormal =
        Normalized(Normalized(Cross(c[0] - c[2], c[1] - c[2])) + Cross(c[3] - c[2], c[0] - c[2]));
    if (Dot(exit.m_vecOut, vecNormal) < c_fLeastFacing)
        return false;

    for (int i = 0; i < 4; ++i)
    {
        RylVector3 vecClosest;
        const float fDistance =
            ClosestPointOnSegment(exit.m_vecPoint, exit.Project(c[i]), exit.Project(c[(i + 1) % 4]), vecClosest);
        const float fAbove = Dot(Normalized(exit.m_vecPoint - vecClosest), exit.m_vecDown);
        const float fSpread = fAbove > 0.0f ? fAbove * junction.m_fUpperSpread : -fAbove * junction.m_fLowerSpread;
        if (fDistance < junction.m_fRadius * (1.0f + fSpread))
            return true;
    }
    return false;
}

// The polygons to cut; none when one of them cannot be.
std::vector<int> FindRegion(const SBranchCage& cage, const SExit& exit, const SJunction& junction)
{
    const float fReach =
        junction.m_fRadius * (1.0f + std::max({junction.m_fUpperSpread, junction.m_fLowerSpread, 0.0f}));
    std::vector<int> vRegion;
    for (const int nFace : FindFacesNearLine(cage, {exit.m_vecPoint, exit.m_vecOut}, fReach))
    {
        if (!IsInRegion(GetCorners(cage.m_vCageFaces[nFace]), exit, junction))
            continue;
        if (!CanBeCut(cage.m_vCageFaces[nFace]))
            return {};
        vRegion.push_back(nFace);
    }
    if (vRegion.empty())
        vRegion.push_back(exit.m_nFace);
    return vRegion;
}

// For each vertex on the region's rim the next one, in the winding of the polygons, which is the one that the child's
// join polygons need. Empty when the rim touches itself.
std::map<int, int> FindRim(const SBranchCage& cage, const std::vector<int>& vRegion)
{
    std::set<std::pair<int, int>> setEdges;
    for (const int nFace : vRegion)
    {
        const SQuadFace& quad = cage.m_vCageFaceMarks[nFace];
        for (int i = 0; i < 4; ++i)
        {
            if (!setEdges.erase({quad[(i + 1) % 4], quad[i]}))
                setEdges.emplace(quad[i], quad[(i + 1) % 4]);
        }
    }

    std::map<int, int> mapNext(setEdges.begin(), setEdges.end());
    if (mapNext.size() != setEdges.size())
        mapNext.clear();
    return mapNext;
}

// Starts on the side on which the child's rings start. Empty when the rim is not a single loop.
std::vector<SCageVertex> WalkRim(const SBranchCage& cage, const std::map<int, int>& mapNext, const SExit& exit)
{
    if (mapNext.empty())
        return {};
    const int nStart = std::ranges::max_element(mapNext, {}, [&](const auto& edge) {
                           const RylVector3 vecOnPlane = exit.Project(cage.m_vRingVertices[edge.first].m_vecPosition);
                           return Dot(exit.m_vecAround, Normalized(vecOnPlane - exit.m_vecPoint));
                       })->first;

    std::vector<SCageVertex> vLoop;
    int nVertex = nStart;
    do
    {
        vLoop.push_back(cage.m_vRingVertices[nVertex]);
        nVertex = mapNext.at(nVertex);
    } while (nVertex != nStart);

    if (vLoop.size() != mapNext.size())
        vLoop.clear();
    return vLoop;
}
} // namespace

void BuildFaceRuns(SBranchCage& cage)
{
    cage.m_vFaceRuns.clear();
    for (std::span<const SCagePolygon> rest = cage.m_vCageFaces; !rest.empty();)
    {
        const size_t uiCount = std::min<size_t>(rest.size(), SFaceRun::c_nFaces);
        RylBoundingBox box;
        for (const SCagePolygon& face : rest.first(uiCount))
        {
            for (const SCageCorner& corner : face.m_asCorners)
                box.Grow(corner.m_vecPosition);
        }
        cage.m_vFaceRuns.push_back({Lerp(box.m_vecMin, box.m_vecMax, 0.5f), 0.5f * Length(box.GetSize())});
        rest = rest.subspan(uiCount);
    }
}

bool CutJunctionHole(SBranchCage& cage, SJunction& junction)
{
    junction.m_vJoinVertices.clear();
    junction.m_vJoinFaces.clear();
    junction.m_fParentURepeat = cage.m_fBaseURepeat;

    const std::optional<SExit> exit = FindExit(cage, junction);
    if (!exit)
        return false;
    junction.m_vecStartPos = exit->m_vecPoint;

    std::vector<int> vRegion = FindRegion(cage, *exit, junction);
    junction.m_vJoinVertices = WalkRim(cage, FindRim(cage, vRegion), *exit);
    if (junction.m_vJoinVertices.empty())
        return false;

    for (const int nFace : vRegion)
        cage.m_vCageFaces[nFace].m_bPresent = false;
    junction.m_vJoinFaces = std::move(vRegion);
    return true;
}
