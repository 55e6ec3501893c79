/*
 * Loads meshes of several formats into levels of detail and checks their scale, their error
 * messages, and the cost of welding corners. Vertices are stored divided by a scale, normally the
 * size of level 0, so reloading that level or unitizing the mesh changes the others too. A
 * compiled model and a gathered collection are the two cases where a level's geometry does not
 * come from its own file. Most tests write a file, load it as a level and compare extents.
 */
#include "framework/SearchSteps.h"
#include "support/assets/AssetFiles.h"
#include "support/assets/GridObj.h"

#include "framework/math/RylMatrix4.h"
#include "geometry/Skin.h"
#include "support/core/CompiledModelBuilder.h"

using MeshLoading = CAssetsTest;

namespace
{

CSkin TriangleSkin(float fSize, const RylVector3& vecAnchor)
{
    // Corner 0 stays at the origin, corner 1 lies fSize along x and corner 2 fSize along y, so the
    // largest extent is fSize.
    SSkinVertex aVertices[3];
    aVertices[1].m_vecPosition.x = aVertices[2].m_vecPosition.y = fSize;
    const uint32_t auiIndices[] = {0, 1, 2};
    CSkin skin;
    skin.SetVertices(aVertices);
    skin.SetIndices(auiIndices);
    skin.SetAnchor(vecAnchor, /*bRelative=*/true);
    return skin;
}

} // namespace

// Corners are welded by sorting them, not by looking for each among those kept: the corners compared grow a little
// faster than the triangles, not as their square.
TEST_F(MeshLoading, CornersComparedGrowAboutAsTheTriangles)
{
    const auto Steps = [&](int n) {
        SAssetMesh mesh;
        mesh.Lods[0].Filename = m_folder.Write("grid.obj", GridObj(n));
        // The counter keeps running across loads, so only the difference belongs to this one.
        const uint64_t uiStart = GetSearchSteps();
        EXPECT_TRUE(CAssets::LoadMesh(mesh, 0));
        const uint64_t uiSteps = GetSearchSteps() - uiStart;
        // Each of the n x n squares makes two triangles, six indices, and one quad, four indices.
        EXPECT_EQ(mesh.Lods[0].Indices.size(), 6u * n * n);
        EXPECT_EQ(mesh.Lods[0].QuadIndices.size(), 4u * n * n);
        return double(uiSteps);
    };
    const double dSmall = Steps(50);
    const double dLarge = Steps(200); // 80,000 triangles, sixteen times as many
    // Shows that the counter is really reached while loading.
    EXPECT_GT(dSmall, 0.0);
    // Sixteen times the triangles may cost up to 32 times the steps, which leaves room for the
    // logarithm in sorting; comparing every pair would cost about 256 times as many.
    EXPECT_LT(dLarge, 32 * dSmall) << dSmall << " steps, then " << dLarge;
    EXPECT_EQ(m_app.m_strOutput, "");
}

TEST_F(MeshLoading, LowerLevelsKeepTheirSizeThroughReloadsAndUnitizing)
{
    SAssetMesh& mesh = NewMesh("Leaf", 1);
    // The rectangles start at x = 0, so the largest x is also the width.
    const auto WidthOfLevel1 = [&] { return mesh.Lods[1].ComputeExtents().m_vecMax.x; };
    ASSERT_TRUE(LoadLod(mesh, 0, "main.OBJ", RectangleObj(2, 1)));
    ASSERT_TRUE(LoadLod(mesh, 1, "low.obj", RectangleObj(8, 1)));
    EXPECT_EQ(mesh.Lods[0].OrigScale, 2.0f);
    // 8 divided by the main level's size of 2. Once level 0 is 4 wide it becomes 8 / 4 = 2,
    // without level 1 being loaded again.
    EXPECT_EQ(WidthOfLevel1(), 4.0f);

    ASSERT_TRUE(LoadLod(mesh, 0, "main.obj", RectangleObj(4, 1)));
    EXPECT_EQ(WidthOfLevel1(), 2.0f);
    CAssets::SetMeshUnitized(mesh, true);
    // Unitized, each level is divided by its own size, 8 / 8 here; switching back returns to the
    // main level's 4.
    EXPECT_EQ(WidthOfLevel1(), 1.0f);
    CAssets::SetMeshUnitized(mesh, false);
    EXPECT_EQ(WidthOfLevel1(), 2.0f);
}

TEST_F(MeshLoading, LoadingAllLevelsNeedsEveryNamedFile)
{
    SAssetMesh& mesh = NewMesh("Leaf", 1);
    // A mesh that names no file at all counts as a failure, while levels without a name are
    // skipped once another has one.
    EXPECT_FALSE(CAssets::LoadMesh(mesh));
    mesh.Lods[2].Filename = m_folder.Write("a.obj", RectangleObj(1, 1));
    EXPECT_TRUE(CAssets::LoadMesh(mesh));
    EXPECT_EQ(m_app.m_strOutput, "");
    mesh.Lods[0].Filename = m_folder.Path("gone.obj");
    // Level 2 still loads, but one missing file fails the whole call.
    EXPECT_FALSE(CAssets::LoadMesh(mesh));
}

TEST_F(MeshLoading, ABrokenFileIsNamedAndCostsOnlyItsOwnLevel)
{
    // Each row has a file name, its contents and the start of the message. The second declares two
    // billion triangles and supplies a single corner, so the count cannot be taken on trust before
    // the data is read.
    const char* aapszCases[][3] = {
        {"a.obj", "v 0 0 0\nf 1 2 3\n", "failed to load.\n"},
        {"a.qhg", "2000000000\n0 0 0 0 0 1 0 0\n", "failed to load.\n"},
        {"a.fbx", "; FBX 7.4.0 project file\nObjects: { Geometry: 1", "failed to load"},
        {"a.dae", "<COLLADA><library_geometries>", "failed to load"},
        {"a.3ds", "MM\xff\xff\xff\x7f=\x3d\xff\xff\xff\x7f garbage", "failed to load"},
        {"plain", "", "failed to load"},
        {"a.qlw", "QLW 0", "failed to load [not recognized as an .qlw file].\n"},
        {"a.qlw", "QLW 06.0.0", "failed to load [qlw header 'QLW 06.0.0' does not match 'QLW 07.0.0'].\n"},
        {"a.qlw", "QLW 07.0.0", "failed to load ["}};
    SAssetMesh& mesh = NewMesh("Leaf", 1);
    LoadLod(mesh, 0, "main.obj", RectangleObj(2, 1));
    LoadLod(mesh, 1, "low.obj", RectangleObj(1, 1));
    for (const auto& [pszName, pszContents, pszMessage] : aapszCases)
    {
        // Otherwise a message from an earlier row could satisfy the check.
        m_app.m_strOutput.clear();
        EXPECT_FALSE(LoadLod(mesh, 0, pszName, pszContents));
        EXPECT_TRUE(m_app.Printed("Mesh [" + m_folder.Path(pszName) + "] " + pszMessage)) << m_app.m_strOutput;
        EXPECT_TRUE(mesh.Lods[0].Vertices.empty() && !mesh.CompiledModel);
        // Level 1 is 1 wide and is still divided by 2, the size from the last good load of level
        // 0.
        EXPECT_EQ(mesh.Lods[1].ComputeExtents().m_vecMax.x, 0.5f);
    }
}

TEST_F(MeshLoading, ACompiledModelIsKeptUntilAnotherFileReplacesIt)
{
    SAssetMesh mesh;
    ASSERT_TRUE(LoadLod(mesh, 0, "tree.QLW", BuildCompiledModel().m_strBytes)) << m_app.m_strOutput;
    // An empty file would fail if it were parsed; success shows that lower levels are not read
    // while a compiled model is in place.
    EXPECT_TRUE(LoadLod(mesh, 1, "never_read.qlw", ""));
    EXPECT_TRUE(mesh.CompiledModel && mesh.Lods[0].Vertices.empty());

    ASSERT_TRUE(LoadLod(mesh, 0, "a.obj", RectangleObj(1, 1)));
    EXPECT_EQ(mesh.CompiledModel, nullptr);
}

TEST_F(MeshLoading, ACollectionGathersPiecesAroundItsPivot)
{
    SAssetMesh& mesh = NewMesh("Twig", 1);
    LoadLod(mesh, 0, "a.obj", RectangleObj(1, 1));
    mesh.PivotStyle = ECollectionPivotStyle::FirstPiece;
    CAssets::SetMeshCollection(mesh, true);

    const RylVector3 vecAnchor(2, 0, 3);
    const CSkin small = TriangleSkin(10, vecAnchor);
    const CSkin large = TriangleSkin(30, vecAnchor);
    RylMatrix4 matShift;
    matShift.SetTranslation({10, 0, 0});
    m_assets.AddSkinToCollectionMesh(&small, 1, vecAnchor, 0, nullptr);
    // The first piece replaces the rectangle from the file, so the scale is now the triangle's own
    // 10.
    EXPECT_EQ(m_assets.GetMesh(1)->Lods[0].OrigScale, 10.0f);
    m_assets.AddSkinToCollectionMesh(&large, 1, {}, /*a frond, which it does not take*/ 4, nullptr);
    // The shift puts this piece at x from 10 to 40, so the whole is rescaled by 40: height 30
    // becomes 0.75, and the first piece's corner at 10 moves to 0.25.
    m_assets.AddSkinToCollectionMesh(&large, 1, {}, 1, &matShift);

    const SAssetMeshLod& lod = m_assets.GetMesh(1)->Lods[0];
    // The second piece's indices are moved up by the three vertices already there. Had the frond
    // been taken, there would be nine.
    EXPECT_EQ(lod.Indices, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(lod.OrigExtents, (RylBoundingBox{{0, 0, 0}, {40, 30, 0}}));
    EXPECT_EQ(lod.Extents.m_vecMax, RylVector3(1, 0.75f, 0));
    EXPECT_EQ(lod.Vertices[1].Position, RylVector3(0.25f, 0, 0));
    EXPECT_EQ(lod.VertexDistances.at(4), 1.0f);

    // Even with quads asked for, pieces made of triangles are written as three-cornered faces, and
    // OBJ counts from 1, so indices 3 to 5 become 4 to 6.
    m_bQuads = true;
    ASSERT_TRUE(m_assets.SaveMesh(mesh, lod, m_folder.Path("twig.obj")));
    EXPECT_TRUE(m_folder.Read("twig.obj").ends_with("f 4/4/4 5/5/5 6/6/6\n"));

    CAssets::SetMeshCollection(mesh, false);
    m_assets.ClearCollectionMeshes({1});
    // Back to the rectangle's four corners: leaving collection mode restores the file's geometry,
    // and clearing collections does not touch a mesh that is no longer one.
    EXPECT_EQ(m_assets.GetMesh(1)->Lods[0].Vertices.size(), 4u);
}
