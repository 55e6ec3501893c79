/*
 * Runs the text, OBJ and compiled mesh readers on files written into the fixture's folder, and
 * saves meshes to load them back. Well-formed and faulty input is passed through Read, and the
 * resulting indices, areas and extents are compared with values worked out by hand. Messages are
 * read from the test application's output, so a test that expects silence compares that output
 * with an empty string.
 */
#include "support/assets/AssetFiles.h"

#include "assets/formats/CompiledMesh.h"
#include "assets/formats/ObjMesh.h"
#include "assets/formats/TextMesh.h"
#include "framework/text/RylTextScanner.h"

#include <cmath>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

using SIndices = std::vector<uint32_t>;

class MeshFormats : public CAssetsTest
{
protected:
    // The caller picks the reader, as the file has no extension to choose it by. Filename is set
    // before reading, since messages name the mesh by it. A failed open is an EXPECT, because an
    // ASSERT can't be used in a function that returns a value.
    SAssetMeshLod Read(void (*pfnReader)(RylTextScanner&, SAssetMeshLod&), const std::string& strText)
    {
        RylTextScanner scanner;
        SAssetMeshLod lod;
        lod.Filename = m_folder.Write("mesh", strText);
        EXPECT_TRUE(OpenMeshScanner(scanner, lod.Filename));
        pfnReader(scanner, lod);
        return lod;
    }
};

// The area is signed and seen along Z: a clockwise triangle subtracts, so a reversed face lowers
// the sum.
float TriangleArea(const SAssetMeshLod& lod)
{
    float fArea = 0.0f;
    for (size_t i = 0; i < lod.Indices.size(); i += 3)
    {
        const auto Point = [&](size_t n) { return lod.Vertices.at(lod.Indices[i + n]).Position; };
        fArea += Cross(Point(1) - Point(0), Point(2) - Point(0)).z / 2;
    }
    return fArea;
}

} // namespace

TEST_F(MeshFormats, TextMeshCornersAreWeldedInAscendingOrder)
{
    // The count reads as 2 and the text after the sixth corner is left alone. Vertices are
    // numbered by ascending position, so (0,0,0) is 0, (0,1,0) is 1, (1,0,0) is 2 and (1,1,0) is
    // 3. Corners one and four share vertex 2 although their normals are 1 and 5 long, so normals
    // are brought to unit length before welding. The five extra numbers of one corner are its
    // second texture coordinates and Extra3, which is (1,1,1) where it isn't given.
    const SAssetMeshLod lod =
        Read(ReadTextMesh, "2.9 triangles\n"
                           "1 0 0 0 0 1 1 0\n0 1 0 0 0 1 0 1\n0 0 0 0 0 1 0 0\n"
                           "1 0 0 0 0 5 1 0\n1 1 0 0 0 1 1 1 7 8 2 3 4\n0 1 0 0 0 1 0 1\nignored");
    EXPECT_EQ(lod.Indices, (SIndices{2, 1, 0, 2, 3, 1}));
    EXPECT_EQ(lod.Vertices[0].Extra3, RylVector3(1, 1, 1));
    EXPECT_EQ(lod.Vertices[3].Extra3, RylVector3(2, 3, 4));
    EXPECT_EQ(lod.Vertices[3].TexCoord2, RylVector2(7, 8));
    EXPECT_EQ(m_app.m_strOutput, "");
}

TEST_F(MeshFormats, AFaultyTextMeshKeepsItsWholeTriangles)
{
    // The text ends long before the promised count. 1e99 is read as 0, the short line "1 2"
    // becomes (1,2,0) with a warning, and the fourth corner, at (5,5,5), is dropped because its
    // triangle is never completed. That leaves one triangle within (0,0,0) to (1,2,0).
    const SAssetMeshLod lod =
        Read(ReadTextMesh, "1000000000\n1e99 0 0 1e99 0 1 0 0\n1 2\n0 1 0 0 0 1 0 0\n5 5 5 0 0 1 0 0");
    EXPECT_EQ(lod.Indices.size(), 3u);
    EXPECT_EQ(lod.ComputeExtents(), (RylBoundingBox{{0, 0, 0}, {1, 2, 0}}));
    EXPECT_TRUE(m_app.Printed("Invalid mesh vertex data on line 3"));
}

TEST_F(MeshFormats, ObjDialectsGiveTheSameTriangle)
{
    const std::string strPoints = "v 0 0 0\nv 2 0 0\nv 0 2 0\n";
    // In order: plain indices, indices counted back from the end, normals alone, texture
    // coordinates with indices out of range, a continued line with a comment, unusable faces that
    // are skipped in silence, a face ahead of its points, a byte order mark with mixed case, tabs
    // and missing numbers read as zero, and lines of 20000 characters.
    const std::string aTexts[] = {
        strPoints + "f 1 2 3",
        strPoints + "f -3 -2 -1\n",
        strPoints + "vn 0 0 3\nf 1//1 2//1 3//-1\n",
        strPoints + "vn 1 0 0\nvt 0 0\nf 1/1 2/9 3/1/9\n",
        strPoints + "f 1 2 \\\n 3 # the only face\n",
        strPoints + "f 1 2 4\nf 0 1 2\nf 1 2\nf a b c\nf 1 2 3\n",
        "f 1 2 3\n" + strPoints,
        "\xEF\xBB\xBFv\nV  2\r\n\r\n\tv\t0 2.0e0 0 1 1 1\r\ng \"a b\"\r\nusemtl x\r\nF 1 2 3 \r\n",
        "# " + std::string(20000, 'x') + "\n" + strPoints + "f 1" + std::string(20000, ' ') + "2 3\n"};
    for (const std::string& strText : aTexts)
    {
        const SAssetMeshLod lod = Read(ReadObjMesh, strText);
        // Ascending positions put (0,2,0) at 1 and (2,0,0) at 2, so the file's order 1 2 3 becomes
        // 0, 2, 1 and the triangle still runs counterclockwise.
        EXPECT_EQ(lod.Indices, (SIndices{0, 2, 1})) << strText.substr(0, 80);
        EXPECT_EQ(TriangleArea(lod), 2.0f);
        for (const SAssetMeshVertex& vertex : lod.Vertices)
            EXPECT_TRUE(vertex.Normal == c_vecUnitZ && vertex.TexCoord == RylVector2());
    }
    EXPECT_EQ(m_app.m_strOutput, "");
}

TEST_F(MeshFormats, ObjPolygonsAreTessellatedAndQuadsKept)
{
    // An L of six corners: four triangles, 12 indices, and an area of 2 * 2 less the missing unit
    // square.
    const SAssetMeshLod concave =
        Read(ReadObjMesh, "v 2 1 0\nv 1 1 0\nv 1 2 0\nv 0 2 0\nv 0 0 0\nv 2 0 0\nf 1 2 3 4 5 6");
    EXPECT_EQ(concave.Indices.size(), 12u);
    EXPECT_EQ(TriangleArea(concave), 3.0f);

    // The first side and the one from (2,0) to (0,2) cross at (1,1), where the outline gets a
    // sixth vertex. It is appended behind the five sorted ones instead of being sorted in.
    const SAssetMeshLod crossed = Read(ReadObjMesh, "v 0 0 0\nv 2 2 0\nv 3 1 0\nv 2 0 0\nv 0 2 0\nf 1 2 3 4 5");
    ASSERT_EQ(crossed.Vertices.size(), 6u);
    EXPECT_EQ(crossed.Vertices[5].Position, RylVector3(1, 1, 0));

    const SAssetMeshLod quad = Read(ReadObjMesh, RectangleObj(1, 1));
    EXPECT_TRUE(quad.Indices.empty());
    EXPECT_EQ(quad.QuadIndices, (SIndices{0, 2, 3, 1}));
}

// Tracing an outline takes up to the square of its corners, so one face of many takes a fan, and the faces after it
// are traced as before.
TEST_F(MeshFormats, AnObjFaceOfTooManyCornersIsCutIntoAFan)
{
    constexpr int c_nCorners = 40000;
    std::string strText = "v 2 1 0\nv 1 1 0\nv 1 2 0\nv 0 2 0\nv 0 0 0\nv 2 0 0\n";
    // The circle stands round (10,0), clear of the L, and its vertices start at number 7. %g keeps
    // six digits, hence the tolerance on the area below.
    for (int i = 0; i < c_nCorners; ++i)
        strText +=
            FormatString("v %g %g 0\n", 10 + std::cos(2 * M_PI * i / c_nCorners), std::sin(2 * M_PI * i / c_nCorners));
    strText += "f";
    for (int i = 0; i < c_nCorners; ++i)
        strText += FormatString(" %d", 7 + i);
    strText += "\nf 1 2 3 4 5 6\n";

    const SAssetMeshLod lod = Read(ReadObjMesh, strText);
    EXPECT_EQ(lod.Indices.size(), 3u * (c_nCorners - 2) + 12u);
    EXPECT_NEAR(TriangleArea(lod), M_PI + 3.0, 1e-3);
    EXPECT_TRUE(m_app.Printed("Mesh [" + m_folder.Path("mesh") +
                              "]: the face on line 40007 has 40000 corners, more "
                              "than the program cuts along their outline in one mesh besides its other faces: it is "
                              "cut into a fan from its first corner"))
        << m_app.m_strOutput;
    m_app.m_strOutput.clear();
}

TEST_F(MeshFormats, SavedMeshesLoadBackInFileUnits)
{
    // A normal whose three components differ, so that no two can change places unseen.
    SAssetMesh source;
    // The added normal (2,3,6) has length 7, and the added triangle rises to z 3, so that swapped
    // axes or a lost scale would show in the copy.
    LoadLod(source, 0, "source.obj", RectangleObj(4, 2) + "v 4 4 3\nvt 1 2\nvn 2 3 6\nf 4/4/2 3/3/2 5/5/2\n");
    const std::vector<SAssetMeshVertex>& vSource = source.Lods[0].Vertices;
    ASSERT_TRUE(std::ranges::any_of(vSource, [](const SAssetMeshVertex& v) { return v.Normal.x != 0.0f; }));
    for (const auto& [pszName, bQuads] :
         {std::pair("a.QHG", false), std::pair("a.obj", false), std::pair("b.obj", true)})
    {
        m_bQuads = bQuads;
        SAssetMesh copy;
        copy.Lods[0].Filename = m_folder.Path(pszName);
        ASSERT_TRUE(m_assets.SaveMesh(source, source.Lods[0], copy.Lods[0].Filename));
        ASSERT_TRUE(CAssets::LoadMesh(copy, 0));
        // Loading scales the vertices, so these extents return only if saving wrote the file's own
        // units.
        EXPECT_EQ(copy.Lods[0].OrigExtents, (RylBoundingBox{{0, 0, 0}, {4, 4, 3}})) << pszName;
        // The rectangle gives two triangles and one quad, the added triangle one of each, as a
        // lone triangle also takes four quad indices.
        EXPECT_EQ(copy.Lods[0].Indices.size(), 9u);
        EXPECT_EQ(copy.Lods[0].QuadIndices.size(), 8u);
        const std::vector<SAssetMeshVertex>& vCopy = copy.Lods[0].Vertices;
        ASSERT_EQ(vCopy.size(), vSource.size()) << pszName;
        for (size_t i = 0; i < vCopy.size(); ++i)
        {
            EXPECT_LT(Distance(vCopy[i].Position, vSource[i].Position), 1e-5f) << pszName << ", vertex " << i;
            EXPECT_LT(Distance(vCopy[i].Normal, vSource[i].Normal), 1e-5f) << pszName << ", vertex " << i;
            EXPECT_LT(Distance(vCopy[i].TexCoord, vSource[i].TexCoord), 1e-5f) << pszName << ", vertex " << i;
        }
    }
    // This counts each letter f in the file, so nothing but the two faces may contain one.
    EXPECT_EQ(std::ranges::count(m_folder.Read("b.obj"), 'f'), 2);

    EXPECT_FALSE(m_assets.SaveMesh(source, source.Lods[0], m_folder.Path("no/folder.obj")));
    EXPECT_TRUE(m_app.Printed("Could not save file"));
}

// A document may name any path as a mesh: a pipe would hold its load up until something wrote to it, and a device, such
// as a link to /dev/zero beside the document, may never end.
TEST_F(MeshFormats, OnlyPlainFilesAreRead)
{
    const std::string strPipe = m_folder.Path("pipe");
    ASSERT_EQ(mkfifo(strPipe.c_str(), 0600), 0);
    const std::string strDevice = m_folder.Path("device");
    std::filesystem::create_symlink("/dev/null", strDevice);

    const std::function<bool(const std::string&)> afnReaders[] = {[](const std::string& strPath) {
                                                                      RylTextScanner scanner;
                                                                      return OpenMeshScanner(scanner, strPath);
                                                                  },
                                                                  [](const std::string& strPath) {
                                                                      std::string strDetail;
                                                                      return ReadCompiledModel(strPath, strDetail) !=
                                                                             nullptr;
                                                                  }};
    for (const std::string& strPath : {strPipe, strDevice})
    {
        for (const auto& fnRead : afnReaders)
        {
            std::future<bool> reading = std::async(std::launch::async, fnRead, strPath);
            const bool bAnswered = reading.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
            // The future from std::async waits for its thread, so a reader stuck on the pipe would
            // hang the test here. Opening the write end frees it, and O_NONBLOCK makes that open
            // fail at once when no reader is waiting.
            if (!bAnswered)
                close(open(strPipe.c_str(), O_WRONLY | O_NONBLOCK)); // lets a reader that waits for a writer go on
            EXPECT_TRUE(bAnswered) << strPath;
            EXPECT_FALSE(reading.get()) << strPath;
        }
    }
}
