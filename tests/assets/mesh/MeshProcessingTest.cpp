/*
 * Runs the steps that make loaded meshes usable: normalisation, the joining of triangles into
 * quads, and the check for overlapping texture coordinates. Most meshes are built by MakeLod from
 * a few points, so the expected indices can be followed by hand. The overlap check is compared
 * with a slow search over pairs on random triangles. Winding is judged throughout by whether a
 * face's own direction agrees with its first vertex's normal.
 */
#include "assets/mesh/LightmapUvCheck.h"
#include "assets/mesh/Normalisation.h"
#include "assets/mesh/Quads.h"
#include "framework/math/SmallRandom.h"
#include "geometry/Polygon2D.h"
#include "support/framework/TestApp.h"

namespace
{

using SIndices = std::vector<uint32_t>;

// Texture coordinates follow x and y.
SAssetMeshLod MakeLod(const std::vector<RylVector3>& vPoints, SIndices indices,
                      const RylVector3& vecNormal = c_vecUnitZ)
{
    SAssetMeshLod lod;
    for (const RylVector3& vecPoint : vPoints)
        lod.Vertices.push_back({.Position = vecPoint, .Normal = vecNormal, .TexCoord = {vecPoint.x, vecPoint.y}});
    lod.Indices = std::move(indices);
    return lod;
}

// Corner 3 lies opposite corner 0, so {0, 1, 2} and {2, 1, 3} are the two counterclockwise halves,
// sharing the edge from 1 to 2.
const std::vector<RylVector3> c_vSquare = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};

// Looks at the first three corners only, so it serves triangles and quads alike. A face without
// area gives 0 and fails.
bool FacesAlongItsNormal(const SAssetMeshLod& lod, const SIndices& face)
{
    const auto Point = [&](int i) { return lod.Vertices[face.at(i)].Position; };
    return Dot(Cross(Point(1) - Point(0), Point(2) - Point(0)), lod.Vertices[face[0]].Normal) > 0.0f;
}

bool OverlapsByEveryPair(const SAssetMeshLod& lod)
{
    std::vector<RylVector2> vPoints;
    for (size_t i = 0; i < lod.Indices.size(); ++i)
    {
        const auto Uv = [&](size_t n) { return lod.Vertices[lod.Indices[n]].TexCoord; };
        const size_t uiFirst = i / 3 * 3;
        // Pulling each corner 1 percent towards the triangle's centre keeps neighbours that merely
        // share an edge or a corner from touching.
        vPoints.push_back(Lerp(Uv(i), (Uv(uiFirst) + Uv(uiFirst + 1) + Uv(uiFirst + 2)) / 3.0f, 0.01f));
    }
    for (size_t a = 0; a < vPoints.size(); ++a)
    {
        for (size_t b = 0; b < vPoints.size(); ++b)
        {
            const auto Next = [](size_t i) { return i % 3 == 2 ? i - 2 : i + 1; };
            // Crossing edges show a partial overlap, and the corner test finds a triangle lying
            // wholly inside another. Since a and b both run over all corners, either of the two
            // may be the inner one.
            if (a / 3 != b / 3 && (SegmentsIntersect2D(vPoints[a], vPoints[Next(a)], vPoints[b], vPoints[Next(b)]) ||
                                   PointInTriangle2D(vPoints[a], vPoints[b], vPoints[Next(b)], vPoints[Next(Next(b))])))
                return true;
        }
    }
    return false;
}

} // namespace

TEST(Normalisation, EveryOrientationAndFlipKeepsFacesAgreeingWithTheirNormals)
{
    // Where each orientation takes the point (1,2,4). Normalising divides by 4, the largest
    // coordinate, and a flip of all three axes negates the result, hence the factors 4 and -4
    // below.
    const RylVector3 avecImages[] = {{1, 2, 4}, {1, 4, 2}, {2, 1, 4},  {2, -4, -1}, {-4, 1, -2},
                                     {4, 2, 1}, {1, 2, 4}, {1, -4, 2}, {1, 2, -4},  {1, 4, 2}};
    // The units digit picks the orientation, the tens the flip, and the upper half repeats both
    // with flipped normals: case 93 is orientation 3, flip 1, flipped.
    for (int nCase = 0; nCase < 10 * 8 * 2; ++nCase)
    {
        SAssetMesh mesh;
        mesh.Orient = EMeshOrient(nCase % 10);
        mesh.Flip = EMeshFlip(nCase / 10 % 8);
        mesh.FlipNormals = nCase >= 80;
        SAssetMeshLod& lod = mesh.Lods[0] = MakeLod({{1, 2, 4}, {0, 2, 4}, {0, 0, 4}, {1, 0, 4}}, {0, 1, 2});
        lod.QuadIndices = {0, 1, 2, 3};
        NormaliseLoadedLod(mesh, 0);

        // Mirroring an odd number of axes, or flipping the normals, has to reverse the index order
        // as well, or the faces would turn away from their normals.
        EXPECT_TRUE(FacesAlongItsNormal(lod, lod.Indices) && FacesAlongItsNormal(lod, lod.QuadIndices)) << nCase;
        if (mesh.Flip == EMeshFlip::None || mesh.Flip == EMeshFlip::XYZ)
        {
            const float fFactor = mesh.Flip == EMeshFlip::None ? 4.0f : -4.0f;
            EXPECT_EQ(lod.Vertices[0].Position * fFactor, avecImages[nCase % 10]) << nCase;
        }
    }
}

TEST(Normalisation, DropsDegenerateFacesAndRepairsWinding)
{
    SAssetMesh mesh;
    mesh.FixWinding = true;
    // 0,0,1 and 3,3,3 have no area and go, while the clockwise 0,2,1 becomes 0,1,2. Of the quads,
    // 0,0,1,1 goes, 0,1,2,2 stays as a triangle stored in a quad, and 0,2,3,1 is turned into
    // 0,1,3,2.
    SAssetMeshLod& lod = mesh.Lods[0] = MakeLod(c_vSquare, {0, 0, 1, 0, 2, 1, 3, 3, 3, 2, 1, 3});
    lod.QuadIndices = {0, 0, 1, 1, 0, 1, 2, 2, 0, 2, 3, 1};
    NormaliseLoadedLod(mesh, 0);
    EXPECT_EQ(lod.Indices, (SIndices{0, 1, 2, 2, 1, 3}));
    EXPECT_EQ(lod.QuadIndices, (SIndices{0, 1, 2, 2, 0, 1, 3, 2}));
}

TEST(Normalisation, FramesFollowTheTextureAndNeverCollapse)
{
    for (const float fDirection : {1.0f, -1.0f})
    {
        SAssetMesh mesh;
        mesh.Lods[0] = MakeLod(c_vSquare, {0, 1, 2});
        mesh.Lods[0].Vertices[1].TexCoord.x = fDirection;
        NormaliseLoadedLod(mesh, 0);
        EXPECT_EQ(mesh.Lods[0].Vertices[0].Tangent, c_vecUnitX * fDirection);
        EXPECT_EQ(mesh.Lods[0].Vertices[0].Binormal, c_vecUnitY);
    }
    // Normals along different axes matter because a frame built from one fixed helper axis would
    // collapse when the normal is parallel to it. Either handedness is accepted.
    for (const RylVector3& vecNormal : {c_vecUnitX, -c_vecUnitX, c_vecUnitZ})
    {
        SAssetMeshVertex vertex{.Normal = vecNormal};
        EXPECT_TRUE(RepairVertexTangents(vertex));
        EXPECT_EQ(std::abs(Dot(Cross(vertex.Tangent, vertex.Binormal), vecNormal)), 1.0f);
    }
}

TEST(Quads, OnlyFlatConvexPairsAreJoined)
{
    // Lifting the far corner by 0.3 bends the pair by about 23 degrees, which is still joined; 0.4
    // bends it by about 29.5 degrees and is not. The last corner lies in the plane but makes the
    // outline concave at corner 1.
    const std::pair<RylVector3, size_t> aFarCorners[] = {
        {{1, 1, 0}, 1}, {{1, 1, 0.3f}, 1}, {{1, 1, 0.4f}, 2}, {{3, -1, 0}, 2}};
    for (const auto& [vecCorner, uiQuads] : aFarCorners)
    {
        SAssetMeshLod lod = MakeLod(c_vSquare, {0, 1, 2, 2, 1, 3});
        lod.Vertices[3].Position = vecCorner;
        BuildQuadIndices(lod);
        ASSERT_EQ(lod.QuadIndices.size(), 4 * uiQuads) << vecCorner.x << " " << vecCorner.z;
        EXPECT_TRUE(FacesAlongItsNormal(lod, lod.QuadIndices));
        // A triangle left alone repeats its last corner.
        EXPECT_EQ(lod.QuadIndices[2] == lod.QuadIndices[3], uiQuads == 2);
    }
}

TEST(Quads, TheEarliestNeighbourIsTakenAndTheShorterDiagonalLeads)
{
    // The first triangle could pair across its first edge or, with an earlier triangle, across its second.
    SAssetMeshLod lod = MakeLod({{0, 0, 0}, {2, 0, 0}, {1, 2, 0}, {3, 2, 0}, {1, -2, 0}}, {0, 1, 2, 2, 1, 3, 1, 0, 4});
    BuildQuadIndices(lod);
    // The first triangle takes the second one, though its first edge touches the third. The
    // diagonal from 1 to 2 is about 2.24 long against 3.61 for 0 to 3, so the quad starts at
    // corner 1.
    EXPECT_EQ(lod.QuadIndices, (SIndices{1, 3, 2, 0, 1, 0, 4, 4}));
}

TEST(Quads, TrianglesAndQuadsFromAFileAreMerged)
{
    SAssetMeshLod lod = MakeLod({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 5}}, {0, 1, 4});
    lod.QuadIndices = {0, 1, 2, 3};
    SyncMeshTrianglesAndQuads(lod, /*bKeep=*/true);
    EXPECT_EQ(lod.Indices.size(), 3u);
    SyncMeshTrianglesAndQuads(lod, /*bKeep=*/false);
    // Triangles come first in both lists, and the file's quad is split along the diagonal from 1
    // to 3.
    EXPECT_EQ(lod.QuadIndices, (SIndices{0, 1, 4, 4, 0, 1, 2, 3}));
    EXPECT_EQ(lod.Indices, (SIndices{0, 1, 4, 0, 1, 3, 1, 2, 3}));
}

TEST(LightmapUvCheck, FindsTheSameAnswerAsTestingEveryPair)
{
    CSmallRandom random(3);
    int nOverlapping = 0;
    for (int nTrial = 0; nTrial < 200; ++nTrial)
    {
        std::vector<RylVector3> vPoints;
        for (int i = 0; i < 24; ++i)
        {
            const RylVector3 vecPlace{random.NextRange(-9, 9), random.NextRange(-9, 9), 0};
            // One triangle six times the size of the others can hold a small one whole, where no
            // edges cross.
            const float fSize = i == 0 ? 3.0f : 0.5f;
            for (int nCorner = 0; nCorner < 3; ++nCorner)
                vPoints.push_back(vecPlace + RylVector3{random.NextUnit(), random.NextUnit(), 0} * fSize);
        }
        SIndices indices(vPoints.size());
        std::iota(indices.begin(), indices.end(), 0);
        const SAssetMeshLod lod = MakeLod(vPoints, indices);
        ASSERT_EQ(HasOverlappingUvs(lod), OverlapsByEveryPair(lod)) << nTrial;
        nOverlapping += HasOverlappingUvs(lod);
    }
    // Both answers must turn up often, or agreement with the slow search would prove little.
    EXPECT_TRUE(nOverlapping > 20 && nOverlapping < 180) << nOverlapping;
}

TEST(LightmapUvCheck, SharedEdgesPassAndAnOverlapIsRememberedForGood)
{
    CTestApp app;
    SAssetMesh mesh;
    mesh.Name = "Leaf";
    SAssetMeshLod clean = MakeLod(c_vSquare, {0, 1, 2, 2, 1, 3});
    CheckMeshLightmapUvs(mesh, clean);
    EXPECT_TRUE(mesh.UvsUnwrapped);
    EXPECT_EQ(clean.Vertices[3].LightmapTexCoord, RylVector2(1, 1));

    // The same triangle wound both ways covers the same area twice, so direction doesn't excuse an
    // overlap.
    SAssetMeshLod doubled = MakeLod(c_vSquare, {0, 1, 2, 0, 2, 1});
    CheckMeshLightmapUvs(mesh, doubled);
    // A passing level afterwards must not set the flag again, nor may a second warning appear.
    CheckMeshLightmapUvs(mesh, clean);
    EXPECT_FALSE(mesh.UvsUnwrapped);
    EXPECT_TRUE(app.Printed("Mesh 'Leaf' does not have unwrapped uv coordinates"));
    EXPECT_EQ(app.GetWarningCount(), 1);
}
