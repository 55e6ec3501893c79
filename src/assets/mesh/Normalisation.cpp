/*
 * Brings a loaded level into the program's axes, cleans its faces, gives its vertices tangent
 * frames and scales it down by its size. The order matters: faces are judged against normals that
 * are already turned, and triangles leave sums in Tangent and Binormal that are then made into the
 * final frames. Extents are measured after the turn and before the scaling. The remaining
 * functions measure, repair or rescale a level on their own.
 */
#include "assets/mesh/Normalisation.h"

#include <algorithm>

namespace
{

constexpr float c_fDegenerateAreaSquared = 1e-12f;
constexpr float c_fShortestFrameVector = 0.1f;

// Returns whether the faces must be reversed to keep agreeing with the normals.
bool Reorient(const SAssetMesh& mesh, SAssetMeshLod& lod)
{
    MeshAxes axes = OrientAxes(mesh.Orient);
    for (RylVector3& vecAxis : axes)
        vecAxis = ComponentProduct(vecAxis, FlipSigns(mesh.Flip));

    const auto Transform = [&](const RylVector3& v) { return v.x * axes[0] + v.y * axes[1] + v.z * axes[2]; };
    for (SAssetMeshVertex& vertex : lod.Vertices)
    {
        vertex.Position = Transform(vertex.Position);
        // Normals can take the same transform as positions because the axes are signed unit axes,
        // which neither stretch nor skew.
        vertex.Normal = Transform(mesh.FlipNormals ? -vertex.Normal : vertex.Normal);
    }

    // A negative determinant means a mirror image, which turns the winding round. XZY alone gives
    // (X x Z) . Y = -1.
    const bool bMirrored = Dot(Cross(axes[0], axes[1]), axes[2]) < 0.0f;
    // Mirroring and flipped normals each call for a reversal, and together they cancel out.
    return bMirrored != mesh.FlipNormals;
}

template <size_t N>
using SFace = std::array<uint32_t, N>;

// Zero for a degenerate face.
RylVector3 FaceNormal(const SAssetMeshLod& lod, const SFace<3>& face)
{
    const RylVector3& p0 = lod.Vertices[face[0]].Position;
    const RylVector3 vecNormal = Cross(lod.Vertices[face[1]].Position - p0, lod.Vertices[face[2]].Position - p0);
    // The cross product's length is twice the area, so anything below 1e-6 counts as degenerate.
    // Faces are cleaned before scaling, so this is in the units of the loaded file.
    return vecNormal.LengthSquared() >= c_fDegenerateAreaSquared ? vecNormal : RylVector3();
}

RylVector3 FaceNormal(const SAssetMeshLod& lod, const SFace<4>& face)
{
    // Each half counts equally, whatever its size. A quad with one degenerate half is kept by the
    // other, while one folded back on itself sums to zero and is dropped.
    const RylVector3 vecSum = FaceNormal(lod, SFace<3>{face[0], face[1], face[2]}).Normalized() +
                              FaceNormal(lod, SFace<3>{face[0], face[2], face[3]}).Normalized();
    return vecSum.LengthSquared() >= c_fDegenerateAreaSquared ? vecSum : RylVector3();
}

template <size_t N>
bool OpposesVertexNormals(const SAssetMeshLod& lod, const SFace<N>& face, const RylVector3& vecFaceNormal)
{
    RylVector3 vecSum;
    for (const uint32_t uiVertex : face)
        vecSum += lod.Vertices[uiVertex].Normal;
    return Dot(vecFaceNormal, vecSum) < 0.0f;
}

void AddTangentSums(SAssetMeshLod& lod, const SFace<3>& face)
{
    const SAssetMeshVertex& origin = lod.Vertices[face[0]];
    const RylVector3 vecEdge1 = lod.Vertices[face[1]].Position - origin.Position;
    const RylVector3 vecEdge2 = lod.Vertices[face[2]].Position - origin.Position;
    const RylVector2 vecStep1 = lod.Vertices[face[1]].TexCoord - origin.TexCoord;
    const RylVector2 vecStep2 = lod.Vertices[face[2]].TexCoord - origin.TexCoord;

    const float fDeterminant = Cross(vecStep1, vecStep2);
    // Without area in texture space there is no solution; a factor of 1 keeps the sums finite.
    const float fFactor = fDeterminant != 0.0f ? 1.0f / fDeterminant : 1.0f;
    // Solves for the directions in which u and v grow. Edges (2,0,0) and (0,2,0) with steps (1,0)
    // and (0,1) give (2,0,0) along u and (0,2,0) along v.
    const RylVector3 vecAlongU = (vecStep2.y * vecEdge1 - vecStep1.y * vecEdge2) * fFactor;
    const RylVector3 vecAlongV = (vecStep1.x * vecEdge2 - vecStep2.x * vecEdge1) * fFactor;
    for (const uint32_t uiVertex : face)
    {
        // Adds to what the vertex already holds; nothing here clears it first.
        lod.Vertices[uiVertex].Tangent += vecAlongU;
        lod.Vertices[uiVertex].Binormal += vecAlongV;
    }
}

// Reverses and drops faces as needed. Triangles also add to their corners' tangent sums.
template <size_t N>
void CleanFaces(SAssetMeshLod& lod, std::vector<uint32_t>& vIndices, bool bReverse, bool bFixWinding)
{
    auto itKept = vIndices.begin();
    for (size_t i = 0; i + N <= vIndices.size(); i += N)
    {
        SFace<N> face;
        std::copy_n(&vIndices[i], N, face.begin());
        // Swapping the second and last corners reverses the winding and keeps the first: 0,1,2,3
        // becomes 0,3,2,1.
        if (bReverse)
            std::swap(face[1], face[N - 1]);

        const RylVector3 vecNormal = FaceNormal(lod, face);
        if (vecNormal.IsZero())
            continue;
        if constexpr (N == 3)
            AddTangentSums(lod, face);
        if (bFixWinding && OpposesVertexNormals(lod, face, vecNormal))
            std::swap(face[1], face[N - 1]);
        // Kept faces move up over dropped ones in the same list. The write place never passes the
        // read place, and the face is a copy, so nothing unread is overwritten.
        itKept = std::copy(face.begin(), face.end(), itKept);
    }
    vIndices.erase(itKept, vIndices.end());
}

RylVector3 Abs(const RylVector3& v)
{
    return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}

RylVector3 WithSignsOf(const RylVector3& v, const RylVector3& vecSigns)
{
    return {vecSigns.x < 0.0f ? -v.x : v.x, vecSigns.y < 0.0f ? -v.y : v.y, vecSigns.z < 0.0f ? -v.z : v.z};
}

// The normal gives the frame's magnitudes and the sums give its signs, so mirrored textures keep their handedness.
void FinishTangentFrame(SAssetMeshVertex& vertex)
{
    // With normal (0,0,1) and sums (-3,0,0) and (0,-2,0), the magnitudes are (2,0,0) and (0,2,0),
    // and the frame becomes (-1,0,0) and (0,-1,0). The sums are read here before the lines below
    // overwrite them.
    const RylVector3 vecTangent = Abs(Cross(vertex.Normal, vertex.Binormal));
    const RylVector3 vecBinormal = Abs(Cross(vecTangent, vertex.Normal));
    vertex.Tangent = WithSignsOf(vecTangent.Normalized(), vertex.Tangent);
    vertex.Binormal = WithSignsOf(vecBinormal.Normalized(), vertex.Binormal);
    RepairVertexTangents(vertex);
}

float InverseOrZero(float fScale)
{
    return fScale != 0.0f ? 1.0f / fScale : 0.0f;
}

} // namespace

// Entry i is where the file's axis i ends up. YUpRightHanded takes (1,2,3) to (1,-3,2). Values not
// listed leave the axes alone.
MeshAxes OrientAxes(EMeshOrient eOrient)
{
    switch (eOrient)
    {
    case EMeshOrient::XZY:
    case EMeshOrient::YUpLeftHanded:
        return {c_vecUnitX, c_vecUnitZ, c_vecUnitY};
    case EMeshOrient::YXZ:
        return {c_vecUnitY, c_vecUnitX, c_vecUnitZ};
    case EMeshOrient::YZX:
        return {-c_vecUnitZ, c_vecUnitX, -c_vecUnitY};
    case EMeshOrient::ZXY:
        return {c_vecUnitY, -c_vecUnitZ, -c_vecUnitX};
    case EMeshOrient::ZYX:
        return {c_vecUnitZ, c_vecUnitY, c_vecUnitX};
    case EMeshOrient::YUpRightHanded:
        return {c_vecUnitX, c_vecUnitZ, -c_vecUnitY};
    case EMeshOrient::ZUpLeftHanded:
        return {c_vecUnitX, c_vecUnitY, -c_vecUnitZ};
    default:
        return {c_vecUnitX, c_vecUnitY, c_vecUnitZ};
    }
}

RylVector3 FlipSigns(EMeshFlip eFlip)
{
    constexpr RylVector3 c_avecSigns[] = {{1, 1, 1},   {-1, 1, 1},  {1, -1, 1},  {1, 1, -1},
                                          {-1, -1, 1}, {-1, 1, -1}, {1, -1, -1}, {-1, -1, -1}};
    const auto uiFlip = static_cast<size_t>(eFlip);
    // The table follows the numeric values of EMeshFlip, so the two must keep the same order. A
    // value beyond it flips nothing.
    return c_avecSigns[uiFlip < std::size(c_avecSigns) ? uiFlip : 0];
}

void OrientAndFrameLod(const SAssetMesh& mesh, SAssetMeshLod& lod)
{
    const bool bReverse = Reorient(mesh, lod);
    CleanFaces<3>(lod, lod.Indices, bReverse, mesh.FixWinding);
    CleanFaces<4>(lod, lod.QuadIndices, bReverse, mesh.FixWinding);
    for (SAssetMeshVertex& vertex : lod.Vertices)
        FinishTangentFrame(vertex);
}

void NormaliseLoadedLod(SAssetMesh& mesh, int nLod)
{
    SAssetMeshLod& lod = mesh.Lods[nLod];
    OrientAndFrameLod(mesh, lod);

    lod.OrigExtents = lod.ComputeExtents();
    // With the origin inside the box, no coordinate is larger than the box's longest side, so
    // dividing by OrigScale would bring each into -1 to 1.
    lod.OrigExtents.Grow(RylVector3());
    // Lower levels take in level 0's box, so level 0 has to be normalised before them.
    if (nLod > 0 && mesh.Lods[0].OrigExtents.IsValid())
        lod.OrigExtents.Grow(mesh.Lods[0].OrigExtents);
    MeasureOrigScale(lod);
    NormaliseByScale(lod, mesh.GetLodScale(lod));
}

bool RepairVertexTangents(SAssetMeshVertex& vertex)
{
    // One short vector is enough to replace both, so the pair stays at right angles.
    if (vertex.Tangent.Length() >= c_fShortestFrameVector && vertex.Binormal.Length() >= c_fShortestFrameVector)
        return false;

    RylVector3 vecAcross = Cross(vertex.Normal, c_vecUnitX);
    // A normal along X has no cross product with it, so Y steps in: (1,0,0) gives binormal (0,0,1)
    // and tangent (0,1,0).
    if (vecAcross.LengthSquared() == 0.0f)
        vecAcross = Cross(vertex.Normal, c_vecUnitY);
    vertex.Binormal = vecAcross.Normalized();
    vertex.Tangent = Cross(vertex.Binormal, vertex.Normal).Normalized();
    return true;
}

void ComputeMeshVertexDistances(SAssetMeshLod& lod)
{
    lod.VertexDistances.clear();
    lod.VertexDistances.reserve(lod.Vertices.size());
    float fLargest = 0.0f;
    for (const SAssetMeshVertex& vertex : lod.Vertices)
        fLargest = std::max(fLargest, lod.VertexDistances.emplace_back(vertex.Position.Length()));
    // Distances become shares of the largest: 2 and 4 turn into 0.5 and 1. If all vertices lie at
    // the origin they stay 0.
    if (fLargest > 0.0f)
    {
        for (float& fDistance : lod.VertexDistances)
            fDistance /= fLargest;
    }
}

void MeasureOrigScale(SAssetMeshLod& lod)
{
    // A level without valid extents gets a scale of 0, which InverseOrZero later turns into a
    // factor of 0 and not infinity.
    const RylVector3 vecSize = lod.OrigExtents.IsValid() ? lod.OrigExtents.GetSize() : RylVector3();
    lod.OrigScale = std::max({vecSize.x, vecSize.y, vecSize.z});
}

void NormaliseByScale(SAssetMeshLod& lod, float fScale)
{
    lod.Extents = lod.OrigExtents;
    lod.Scale(InverseOrZero(fScale));
}

void ChangeMeshLodScale(SAssetMeshLod& lod, float fOldScale, float fNewScale)
{
    if (fOldScale == fNewScale)
        return;
    // Undoes the old scale before applying the new one: going from 4 to 8 multiplies by 4 and then
    // by 1/8, which halves the level.
    lod.Scale(fOldScale);
    lod.Scale(InverseOrZero(fNewScale));
    ComputeMeshVertexDistances(lod);
}
