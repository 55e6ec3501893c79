/*
 * Orders and cleans mesh vertices and keeps a level's lists and boxes in step. The vertex methods
 * treat a record as a run of floats, so they depend on the order of its members.
 */
#include "assets/AssetMesh.h"

#include <cstddef>
#include <cstring>

namespace
{

// Gives 0 while the floats from uiFrom up to uiTo (byte offsets) are equal, -1 for less, 1 for greater or unordered.
int CompareFloats(const SAssetMeshVertex& a, const SAssetMeshVertex& b, size_t uiFrom, size_t uiTo)
{
    for (size_t uiOffset = uiFrom; uiOffset < uiTo; uiOffset += sizeof(float))
    {
        float fA;
        float fB;
        std::memcpy(&fA, reinterpret_cast<const char*>(&a) + uiOffset, sizeof fA);
        std::memcpy(&fB, reinterpret_cast<const char*>(&b) + uiOffset, sizeof fB);
        // A NaN is unequal even to itself and gives 1 both ways round, which is no usable order:
        // run Sanitize before sorting or welding.
        if (fA != fB)
            return fA < fB ? -1 : 1;
    }
    return 0;
}

} // namespace

bool SAssetMeshVertex::operator<(const SAssetMeshVertex& other) const
{
    using Vertex = SAssetMeshVertex;
    // Binormal and Tangent are skipped, so vertices that differ only there count as the same.
    int nOrder = CompareFloats(*this, other, offsetof(Vertex, Position), offsetof(Vertex, Binormal));
    if (nOrder == 0)
        nOrder = CompareFloats(*this, other, offsetof(Vertex, TexCoord), offsetof(Vertex, LightmapTexCoord));
    return nOrder < 0;
}

void SAssetMeshVertex::Sanitize()
{
    // The floats before Reserved: 37 - 16 = 21.
    std::array<float, offsetof(SAssetMeshVertex, Reserved) / sizeof(float)> afValues;
    std::memcpy(afValues.data(), this, sizeof afValues);
    for (float& fValue : afValues)
    {
        if (!std::isfinite(fValue))
            fValue = 0.0f;
    }
    std::memcpy(static_cast<void*>(this), afValues.data(), sizeof afValues);
}

void SAssetMeshLod::ClearGeometry()
{
    Vertices.clear();
    Indices.clear();
    VertexDistances.clear();
    QuadIndices.clear();
    Extents = OrigExtents = RylBoundingBox();
}

void SAssetMeshLod::Unload()
{
    ClearGeometry();
    // Must follow ClearGeometry, which resets both boxes to their default.
    Extents = OrigExtents = {RylVector3(), RylVector3()};
}

void SAssetMeshLod::Scale(float fFactor)
{
    for (SAssetMeshVertex& vertex : Vertices)
        vertex.Position *= fFactor;
    // OrigExtents and OrigScale stay, as they describe the file's size.
    if (Extents.IsValid())
        Extents = {Extents.m_vecMin * fFactor, Extents.m_vecMax * fFactor};
}

RylBoundingBox SAssetMeshLod::ComputeExtents() const
{
    RylBoundingBox box;
    for (const SAssetMeshVertex& vertex : Vertices)
        box.Grow(vertex.Position);
    return box;
}

void SAssetMesh::ResetCollection()
{
    CollectionPivot = {};
    CollectionPositions.clear();
    // Otherwise level 0 would still be due for normalising from pieces that are gone.
    CollectionPending = false;
}
