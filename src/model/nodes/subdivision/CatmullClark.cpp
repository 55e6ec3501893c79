/*
 * Wraps the OpenSubdiv refiner for meshes of quads. SubdivideCatmullClark builds the topology,
 * carries the positions through the levels one by one and reads the quads from the last level.
 * LocateRefinedQuad recovers a quad's place from its index alone, and so depends on the order in
 * which the refiner numbers child faces.
 */
#include "model/nodes/subdivision/CatmullClark.h"

#include <opensubdiv/far/primvarRefiner.h>
#include <opensubdiv/far/topologyDescriptor.h>

#include <memory>
#include <stdexcept>

namespace
{
namespace Far = OpenSubdiv::Far;
namespace Sdc = OpenSubdiv::Sdc;

constexpr std::array<RylVector2, 4> c_avecCorners = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};

// A position with the operations that the refiner calls.
struct SRefinedPoint : RylVector3
{
    void Clear() { x = y = z = 0.0f; }
    void AddWithWeight(const RylVector3& vec, float fWeight) { *this += vec * fWeight; }
};

std::unique_ptr<Far::TopologyRefiner> CreateRefiner(const SQuadMesh& cage)
{
    // The descriptor stores bare pointers to this list and to the cage's indices, so both must
    // live until Create returns.
    const std::vector<int> vCornerCounts(cage.GetQuadCount(), 4);
    Far::TopologyDescriptor descriptor;
    descriptor.numVertices = static_cast<int>(cage.m_vPositions.size());
    descriptor.numFaces = static_cast<int>(cage.GetQuadCount());
    descriptor.numVertsPerFace = vCornerCounts.data();
    descriptor.vertIndicesPerFace = cage.m_vQuadIndices.data();

    Sdc::Options rules;
    rules.SetVtxBoundaryInterpolation(Sdc::Options::VTX_BOUNDARY_EDGE_ONLY);
    using Factory = Far::TopologyRefinerFactory<Far::TopologyDescriptor>;
    std::unique_ptr<Far::TopologyRefiner> pRefiner(
        Factory::Create(descriptor, Factory::Options(Sdc::SCHEME_CATMARK, rules)));
    if (!pRefiner)
        throw std::runtime_error("the cage cannot be subdivided");
    return pRefiner;
}
} // namespace

SQuadMesh SubdivideCatmullClark(const SQuadMesh& cage, int nLevel)
{
    const std::unique_ptr<Far::TopologyRefiner> pRefiner = CreateRefiner(cage);
    pRefiner->RefineUniform(Far::TopologyRefiner::UniformOptions(nLevel));

    // Starting from the cage's own positions makes level 0 return them unchanged.
    SQuadMesh refined{cage.m_vPositions, {}};
    const Far::PrimvarRefiner primvars(*pRefiner);
    for (int i = 1; i <= nLevel; ++i)
    {
        std::vector<SRefinedPoint> vPoints(pRefiner->GetLevel(i).GetNumVertices());
        // Each level is computed from the one before, so the levels must run in ascending order.
        primvars.Interpolate(i, refined.m_vPositions, vPoints);
        refined.m_vPositions.assign(vPoints.begin(), vPoints.end());
    }

    const Far::TopologyLevel& finest = pRefiner->GetLevel(nLevel);
    refined.m_vQuadIndices.reserve(finest.GetNumFaceVertices());
    for (int nFace = 0; nFace < finest.GetNumFaces(); ++nFace)
    {
        for (const int nVertex : finest.GetFaceVertices(nFace))
            refined.m_vQuadIndices.push_back(nVertex);
    }
    return refined;
}

// Child k of a quad is the quarter at its corner k, and keeps its orientation.
std::array<RylVector2, 4> LocateRefinedQuad(size_t uiQuad, int nLevel)
{
    RylVector2 vecOrigin;
    float fSide = 1.0f;
    for (int i = nLevel - 1; i >= 0; --i)
    {
        fSide *= 0.5f;
        // The highest bit pair names the first split. At level 2, quad 9 is 2 then 1: (0.5, 0.5)
        // plus (0.25, 0) gives the origin (0.75, 0.5) with side 0.25. The mask drops the cage
        // quad's bits, so an index into the whole mesh will do.
        vecOrigin += c_avecCorners[(uiQuad >> 2 * i) & 3] * fSide;
    }

    std::array<RylVector2, 4> avecPlaces;
    std::ranges::transform(c_avecCorners, avecPlaces.begin(),
                           [&](const RylVector2& vecCorner) { return vecOrigin + vecCorner * fSide; });
    return avecPlaces;
}
