/*
 * Turns one refined mesh back into separate skins, one per branch and skin kind. DistributeQuads
 * first computes normals and directions over the whole mesh, so that branches which meet read the
 * same shared values. Then each share is built on its own, possibly in parallel: workers read the
 * common cage and write to their own collectors and skins, so no two shares may name the same
 * skin. The index of a refined quad alone leads back to its cage face and its place in it, which
 * requires the quads to be in the order that SubdivideCatmullClark produces.
 */
#include "model/nodes/subdivision/CageSkins.h"

#include "geometry/Skin.h"
#include "model/nodes/subdivision/CatmullClark.h"

#include <exception>
#include <unordered_map>

namespace
{
struct SVertexFrame
{
    RylVector3 m_vecNormal;
    RylVector3 m_vecAlong; // towards the tip, the way V runs
};

// The bark and the cut face keep apart, which creases the edge between them.
using VertexFrames = std::array<SVertexFrame, SUBDIV_SKIN_COUNT>;

// Refers to the mesh and the faces without owning them, so both must outlive it.
struct SRefinedCage
{
    // Each level multiplies the quads by four, which is two bits of the index. At level 2, quad 37
    // belongs to face 37 >> 4 = 2.
    const SCagePolygon& GetFace(size_t uiQuad) const { return *m_faces[uiQuad >> 2 * m_nLevel]; }

    const SQuadMesh& m_sMesh;
    int m_nLevel;
    std::span<const SCagePolygon* const> m_faces;
    std::vector<VertexFrames> m_vFrames = {};
};

std::vector<VertexFrames> ComputeFrames(const SRefinedCage& cage)
{
    const std::vector<RylVector3>& vPositions = cage.m_sMesh.m_vPositions;
    std::vector<VertexFrames> vFrames(vPositions.size());
    for (size_t uiQuad = 0; uiQuad < cage.m_sMesh.GetQuadCount(); ++uiQuad)
    {
        const std::span<const int, 4> quad = cage.m_sMesh.GetQuad(uiQuad);
        const RylVector3 vecFirst = vPositions[quad[0]] - vPositions[quad[2]];
        const RylVector3 vecSecond = vPositions[quad[1]] - vPositions[quad[3]];
        // The cross product of the diagonals also works for a quad that is not flat. Normalizing
        // it gives every quad the same say in a vertex normal, whatever its size.
        const RylVector3 vecNormal = Normalized(Cross(vecFirst, vecSecond));
        for (const int nVertex : quad)
        {
            SVertexFrame& frame = vFrames[nVertex][cage.GetFace(uiQuad).m_eSkin];
            frame.m_vecNormal += vecNormal;
            // The sum of the diagonals equals corners 0 + 1 minus corners 2 + 3, so it points to
            // the edge between corners 0 and 1. It is not normalized, so longer quads weigh more.
            frame.m_vecAlong += vecFirst + vecSecond;
        }
    }

    for (VertexFrames& frames : vFrames)
    {
        for (SVertexFrame& frame : frames)
            frame = {Normalized(frame.m_vecNormal), Normalized(frame.m_vecAlong)};
    }
    return vFrames;
}

// Bilinear. The places are multiples of a power of two, so in double precision both quads at an edge get the same
// values there, and a constant stays constant.
SCornerValues InterpolateValues(const SCagePolygon& face, const RylVector2& vecPlace)
{
    const double s = vecPlace.x;
    const double t = vecPlace.y;
    // The four weights add up to 1. At (0.5, 0) they are 0.5, 0.5, 0 and 0, so a point on an edge
    // depends on that edge's two corners alone.
    const auto Mix = [&](double d0, double d1, double d2, double d3) {
        return static_cast<float>((1 - s) * (1 - t) * d0 + s * (1 - t) * d1 + s * t * d2 + (1 - s) * t * d3);
    };
    const auto& c = face.m_asCorners;
    const auto MixPair = [&](RylVector2 SCornerValues::*p) {
        return RylVector2(Mix((c[0].*p).x, (c[1].*p).x, (c[2].*p).x, (c[3].*p).x),
                          Mix((c[0].*p).y, (c[1].*p).y, (c[2].*p).y, (c[3].*p).y));
    };
    return {MixPair(&SCornerValues::m_vecBaseUv), MixPair(&SCornerValues::m_vecDetailUv),
            MixPair(&SCornerValues::m_vecBlendUv),
            Mix(c[0].m_fBlendWeight, c[1].m_fBlendWeight, c[2].m_fBlendWeight, c[3].m_fBlendWeight),
            MixPair(&SCornerValues::m_vecWindWeights)};
}

SSkinVertex MakeVertex(const RylVector3& vecPosition, const SVertexFrame& frame, const SCornerValues& values,
                       const std::array<float, 4>& afWind)
{
    SSkinVertex vertex;
    vertex.SetUnitDefaults();
    vertex.m_vecPosition = vecPosition;
    vertex.m_vecNormal = frame.m_vecNormal;
    vertex.m_vecBinormal = frame.m_vecAlong;
    // For a direction of +z and a normal of +x this is +y, the way in which the ring angle grows.
    vertex.m_vecTangent = Cross(frame.m_vecAlong, frame.m_vecNormal);
    vertex.m_vecBaseUv = values.m_vecBaseUv;
    vertex.m_vecDetailUv = values.m_vecDetailUv;
    vertex.m_vecBlendUv = values.m_vecBlendUv;
    vertex.m_fBlendWeight = values.m_fBlendWeight;
    // Truncating after the interpolation keeps the weight whole: 2.5 becomes 2, and a constant of
    // 0.25 makes it 2.25. Slots 1 and 3 are the same for the whole branch.
    vertex.m_vecWind = {std::trunc(values.m_vecWindWeights.x) + afWind[0], afWind[1],
                        std::trunc(values.m_vecWindWeights.y) + afWind[2], afWind[3]};
    return vertex;
}

// Collects quads, and numbers their vertices as they are first met.
class CSkinCollector
{
public:
    // Corners at one vertex of the mesh stay apart only where their values differ.
    void AddCorner(int nMeshVertex, const SSkinVertex& vertex)
    {
        // One mesh vertex can own several skin vertices, for example where texture coordinates
        // jump at a seam. The comparison is exact, so the tiniest difference splits them.
        for (auto [it, itEnd] = m_mapVertexIndex.equal_range(nMeshVertex); it != itEnd; ++it)
        {
            if (m_vVertices[it->second] == vertex)
            {
                m_vQuadIndices.push_back(it->second);
                return;
            }
        }
        // The index is taken from the size before the vertex is appended; swapping the two
        // statements would make it one too high.
        m_mapVertexIndex.emplace(nMeshVertex, m_vQuadIndices.emplace_back(static_cast<uint32_t>(m_vVertices.size())));
        m_vVertices.push_back(vertex);
    }

    void Fill(CSkin& skin, bool bKeepQuads) const
    {
        // Clearing comes before the empty check, so a kind without quads ends up with an empty
        // skin and not with its former content.
        skin.Clear();
        if (m_vQuadIndices.empty())
            return;
        skin.SetVertices(m_vVertices);
        skin.SetQuadIndices(m_vQuadIndices, bKeepQuads);
        skin.ApplyStoredAmbientOcclusion(/*bResetWhenAbsent=*/true, /*bClearPending=*/true);
    }

private:
    std::unordered_multimap<int, uint32_t> m_mapVertexIndex;
    std::vector<SSkinVertex> m_vVertices;
    std::vector<uint32_t> m_vQuadIndices;
};

void BuildSkins(const SRefinedCage& cage, const SCageShare& share, bool bKeepQuads)
{
    std::array<CSkinCollector, SUBDIV_SKIN_COUNT> aCollectors;
    // First quad 3 and count 2 at level 1 give the refined quads 12 to 19.
    const size_t uiEnd = (share.m_uiFirstQuad + share.m_uiQuadCount) << 2 * cage.m_nLevel;
    for (size_t uiQuad = share.m_uiFirstQuad << 2 * cage.m_nLevel; uiQuad < uiEnd; ++uiQuad)
    {
        const SCagePolygon& face = cage.GetFace(uiQuad);
        const std::array<RylVector2, 4> avecPlaces = LocateRefinedQuad(uiQuad, cage.m_nLevel);
        for (int k = 0; k < 4; ++k)
        {
            const int nVertex = cage.m_sMesh.GetQuad(uiQuad)[k];
            aCollectors[face.m_eSkin].AddCorner(
                nVertex, MakeVertex(cage.m_sMesh.m_vPositions[nVertex], cage.m_vFrames[nVertex][face.m_eSkin],
                                    InterpolateValues(face, avecPlaces[k]), share.m_afWindConstant));
        }
    }

    // Every kind is filled, even one without quads, so all the pointers in the share must be set.
    for (int nSkin = 0; nSkin < SUBDIV_SKIN_COUNT; ++nSkin)
        aCollectors[nSkin].Fill(*share.m_apSkins[nSkin], bKeepQuads);
}
} // namespace

void DistributeQuads(const SQuadMesh& mesh, int nLevel, std::span<const SCagePolygon* const> faces,
                     std::span<const SCageShare> shares, bool bKeepQuads)
{
    SRefinedCage cage{mesh, nLevel, faces};
    // Has to be complete before the loop, whose workers only read it.
    cage.m_vFrames = ComputeFrames(cage);

    // An exception may not leave a worker.
    const int nCount = static_cast<int>(shares.size());
    // One slot per share, so workers can record a failure without a lock.
    std::vector<std::exception_ptr> vFailures(nCount);
#pragma omp parallel for schedule(dynamic) if (nCount > 1)
    for (int i = 0; i < nCount; ++i)
    {
        try
        {
            BuildSkins(cage, shares[i], bKeepQuads);
        }
        catch (const std::exception&)
        {
            vFailures[i] = std::current_exception();
        }
    }

    // Rethrows the first failure in share order and drops the others. The remaining shares have
    // been worked through by then, so their skins may already be replaced.
    for (const std::exception_ptr& pFailure : vFailures)
    {
        if (pFailure)
            std::rethrow_exception(pFailure);
    }
}
