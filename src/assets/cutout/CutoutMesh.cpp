/*
 * Builds the vertices and triangles of a cut-out from an opacity mask. CutOutMesh picks one of the
 * two fits, PlaceVertices lifts its points into space, and AddTriangles adds normals and indices
 * that refer to the same points. A back side is optional, and comes before the orientation because
 * its gap lies along z in the unturned mesh. StoreCutout copies the result into an asset's level
 * and scales it there, while the cut-out itself stays as it is.
 */
#include "assets/cutout/CutoutMesh.h"

#include "assets/mesh/Normalisation.h"

#include <algorithm>

namespace
{
constexpr float c_fBackSideGap = 0.001f;

// The mesh is laid out on a square from -1 to 1.
RylVector2 ToSquare(const RylVector2& vecTexture)
{
    return 2.0f * vecTexture - RylVector2(1.0f, 1.0f);
}

void PlaceVertices(const COpacityMask& mask, const SCutoutSettings& settings, SCutout& cutout)
{
    const std::vector<RylVector2>& vPoints = cutout.m_sFit.m_vPoints;
    RylVector2 vecMean;
    for (const RylVector2& vecPoint : vPoints)
        vecMean += ToSquare(vecPoint);
    // Listed in the order of ECutoutApex, which serves as the index. The texture's centre (0.5,
    // 0.5) is the square's origin.
    const RylVector2 avecApexes[] = {ToSquare(settings.m_vecPivot), vecMean / float(vPoints.size()), {0.0f, 0.0f}};
    const auto fromApex = [&](const RylVector2& vecPoint) {
        // A grid bends about its length only.
        const RylVector2 vecAway = ToSquare(vecPoint) - avecApexes[int(settings.m_eApex)];
        return settings.m_eStyle == ECutoutStyle::Grid ? RylVector2(vecAway.x, 0.0f) : vecAway;
    };

    float fFarthestSquared = 0.0f;
    for (const RylVector2& vecPoint : cutout.m_sFit.m_vPoints)
        fFarthestSquared = std::max(fFarthestSquared, fromApex(vecPoint).LengthSquared());

    // The longer side of the image spans the square.
    const float fWidth = float(mask.GetWidth());
    const float fHeight = float(mask.GetHeight());
    // An image of 200 by 100 pixels gives (1, 0.5), so the whole image would be 2 units wide and 1
    // high.
    const RylVector2 vecAspect =
        fHeight < fWidth ? RylVector2(1.0f, fHeight / fWidth) : RylVector2(fWidth / fHeight, 1.0f);
    for (const RylVector2& vecPoint : cutout.m_sFit.m_vPoints)
    {
        const RylVector2 vecFlat = ComponentProduct(ToSquare(vecPoint) - ToSquare(settings.m_vecPivot), vecAspect);
        // With all points on the apex there is no distance to divide by, and the mesh stays flat.
        const float fBend = fFarthestSquared > 0.0f ? (fromApex(vecPoint) / fFarthestSquared).LengthSquared() : 0.0f;
        SAssetMeshVertex& vertex = cutout.m_sLod.Vertices.emplace_back();
        vertex.Position = {vecFlat.x, vecFlat.y, settings.m_fZOffset + settings.m_fZFalloff * fBend};
        vertex.TexCoord = vecPoint;
    }
}

// Every triangle gives to the normals; only those large enough are kept.
void AddTriangles(const std::vector<uint32_t>& vTriangles, float fMinArea, SAssetMeshLod& lod)
{
    for (auto it = vTriangles.begin(); it != vTriangles.end(); it += 3)
    {
        const RylVector3& vecFirst = lod.Vertices[it[0]].Position;
        const RylVector3 vecNormal =
            Cross(lod.Vertices[it[1]].Position - vecFirst, lod.Vertices[it[2]].Position - vecFirst);
        // The normals are added at unit length, so a sliver weighs as much as a large triangle.
        for (int i = 0; i < 3; ++i)
            lod.Vertices[it[i]].Normal += vecNormal.Normalized();
        // The cross product is twice the triangle's area, hence the factor. A triangle that is
        // dropped leaves its vertices behind.
        if (vecNormal.Length() >= 2.0f * fMinArea)
            lod.Indices.insert(lod.Indices.end(), it, it + 3);
    }
    for (SAssetMeshVertex& vertex : lod.Vertices)
        vertex.Normal = vertex.Normal.Normalized();
}

// The back reads the texture one repeat further to the right.
void AddBackSide(SAssetMeshLod& lod)
{
    const auto uiCount = uint32_t(lod.Vertices.size());
    for (uint32_t i = 0; i < uiCount; ++i)
    {
        // A copy and not a reference, since push_back may move the vertices.
        SAssetMeshVertex back = lod.Vertices[i];
        back.Position.z -= c_fBackSideGap;
        back.Normal = -back.Normal;
        back.TexCoord.x += 1.0f;
        lod.Vertices.push_back(back);
    }
    for (size_t i = 0, n = lod.Indices.size(); i < n; i += 3)
    {
        // Swapping the last two corners turns the winding: with 4 front vertices, 0, 1, 2 becomes
        // 4, 6, 5.
        for (const size_t uiCorner : {i, i + 2, i + 1})
            lod.Indices.push_back(uiCount + lod.Indices[uiCorner]);
    }
}
} // namespace

SCutout CutOutMesh(const COpacityMask& mask, const SCutoutSettings& settings)
{
    SCutout cutout;
    // The fits need an opaque pixel, so an empty mask gives an empty cut-out.
    if (mask.IsEmpty())
        return cutout;

    cutout.m_sFit = settings.m_eStyle == ECutoutStyle::Adaptive
                        ? FitOutline(mask, settings.m_nCorners, settings.m_eAdaptiveCenter, settings.m_vecPivot)
                        : FitGrid(mask, settings.m_nWidthSteps, settings.m_nHeightSteps, settings.m_eGridCenter,
                                  settings.m_vecPivot);
    PlaceVertices(mask, settings, cutout);
    AddTriangles(cutout.m_sFit.m_vTriangles, settings.m_fMinArea, cutout.m_sLod);
    if (settings.m_bDoubleSided)
        AddBackSide(cutout.m_sLod);

    // This asset gets no geometry here and only carries the two settings to OrientAndFrameLod.
    SAssetMesh orientation;
    orientation.Orient = settings.m_eOrient;
    orientation.Flip = settings.m_eFlip;
    OrientAndFrameLod(orientation, cutout.m_sLod);
    cutout.m_sLod.Extents = cutout.m_sLod.OrigExtents = cutout.m_sLod.ComputeExtents();
    return cutout;
}

void StoreCutout(const SCutout& cutout, SAssetMeshLod& lod)
{
    lod.ClearGeometry();
    lod.Vertices = cutout.m_sLod.Vertices;
    lod.Indices = cutout.m_sLod.Indices;
    lod.OrigExtents = cutout.m_sLod.OrigExtents;
    MeasureOrigScale(lod);
    NormaliseByScale(lod, lod.OrigScale);
}
