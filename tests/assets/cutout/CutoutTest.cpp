/*
 * Paints small opacity masks from point predicates, fits outlines and grids to them and checks the
 * points, triangles and finished meshes that come back. Paint turns a shape into a mask, and
 * Covers asks whether a fit's triangles reach a point. The expectations concern coverage, area,
 * winding, texture frames, scale and vertex counts rather than exact vertex positions, so a fitter
 * may place its points differently and still pass.
 */
#include "assets/cutout/CutoutMesh.h"
#include "framework/image/RylImage.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>

namespace
{
using Shape = std::function<bool(const RylVector2&)>;

// Shapes are asked in 0 to 1 coordinates taken at a pixel's low corner, x / nWidth, so column 16
// of 32 gives exactly 0.5 and a test for equality can hit it. Pixels outside the shape get alpha
// 10 rather than 0, so the mask has to count faint pixels as empty.
COpacityMask Paint(int nWidth, int nHeight, const Shape& shape)
{
    RylImage image(nWidth, nHeight, 4);
    for (int y = 0; y < nHeight; ++y)
    {
        for (int x = 0; x < nWidth; ++x)
            image.GetPixel(x, y)[3] = shape({float(x) / float(nWidth), float(y) / float(nHeight)}) ? 255 : 10;
    }
    return COpacityMask(image);
}

Shape Disc(float fRadius, RylVector2 vecCenter = {0.5f, 0.5f})
{
    return [=](const RylVector2& vecAt) { return Distance(vecAt, vecCenter) < fRadius; };
}

// The corners are taken relative to the point, and k % 3 lets corner(3) wrap round to the first. A
// point on an edge counts as covered. A triangle wound the other way gives negative products for
// points inside it, so this checks the winding as well.
bool Covers(const SCutoutFit& fit, const RylVector2& vecAt)
{
    for (size_t i = 0; i < fit.m_vTriangles.size(); i += 3)
    {
        const auto corner = [&](size_t k) { return fit.m_vPoints[fit.m_vTriangles[i + k % 3]] - vecAt; };
        if (Cross(corner(0), corner(1)) >= 0 && Cross(corner(1), corner(2)) >= 0 && Cross(corner(2), corner(3)) >= 0)
            return true;
    }
    return false;
}
} // namespace

TEST(Cutout, BothFitsHugTheShapeWithoutCuttingIt)
{
    for (const int nSize : {128, 2048})
    {
        const COpacityMask mask = Paint(nSize, nSize, Disc(0.3f));
        for (const SCutoutFit& fit : {FitOutline(mask, 8, ECutoutCenter::MeshCenter, {}),
                                      FitGrid(mask, 3, 7, ECutoutCenter::Pivot, {0.4f, 0.5f})})
        {
            // The disc covers about 0.283 of the unit square, so the limit is about 0.353; a plain
            // rectangle round the disc would already take 0.36.
            EXPECT_LT(fit.ComputeArea(), 1.25f * std::numbers::pi_v<float> * 0.3f * 0.3f) << nSize;
            for (float fAngle = 0.0f; fAngle < 6.3f; fAngle += 0.1f)
                EXPECT_TRUE(Covers(fit, {0.5f + 0.28f * std::cos(fAngle), 0.5f + 0.28f * std::sin(fAngle)})) << nSize;
        }
    }
}

TEST(Cutout, AwkwardImagesGiveFiniteMeshesOrNone)
{
    // In order: two separate discs, a single column of pixels, a single row, and a fully opaque
    // image. The thin shapes are one pixel wide in a 32 pixel mask, because just x or y 16 gives
    // 0.5.
    const Shape aShapes[] = {[](const RylVector2& v) {
                                 return Disc(0.1f, {0.5f, 0.1f})(v) || Disc(0.1f, {0.5f, 0.9f})(v);
                             },
                             [](const RylVector2& v) { return v.x == 0.5f; },
                             [](const RylVector2& v) { return v.y == 0.5f; }, [](const RylVector2&) { return true; }};
    for (const ECutoutStyle eStyle : {ECutoutStyle::Adaptive, ECutoutStyle::Grid})
    {
        const SCutoutSettings settings{.m_eStyle = eStyle, .m_nHeightSteps = 12, .m_fZFalloff = 1.0f};
        for (const Shape& shape : aShapes)
        {
            // A NaN fails this comparison just as a huge value does, and a mesh without vertices
            // passes.
            for (const SAssetMeshVertex& vertex : CutOutMesh(Paint(32, 32, shape), settings).m_sLod.Vertices)
                EXPECT_LT(vertex.Position.Length(), 1e4f);
        }
        EXPECT_TRUE(CutOutMesh(Paint(32, 32, Disc(0.0f)), settings).IsEmpty());
        EXPECT_TRUE(CutOutMesh(COpacityMask(RylImage(32, 32, 3)), settings).IsEmpty());
    }
}

TEST(Cutout, FacesAndFramesAgreeInEveryOrientation)
{
    const COpacityMask mask = Paint(64, 32, Disc(0.4f));
    for (int nCase = 0; nCase < 6 * 8; ++nCase)
    {
        const SCutoutSettings settings{.m_eStyle = ECutoutStyle::Grid,
                                       .m_eOrient = EMeshOrient(nCase / 8),
                                       .m_eFlip = EMeshFlip(nCase % 8),
                                       .m_bDoubleSided = true};
        const SAssetMeshLod lod = CutOutMesh(mask, settings).m_sLod;
        // Each side has 10 points and 8 triangles, the counts expected below of 2 columns by 5
        // rows, and the second side doubles both.
        ASSERT_EQ(lod.Vertices.size(), 20u);
        ASSERT_EQ(lod.Indices.size(), 48u);
        for (size_t i = 0; i < lod.Indices.size(); i += 3)
        {
            const auto& [a, b, c] = std::tie(lod.Vertices[lod.Indices[i]], lod.Vertices[lod.Indices[i + 1]],
                                             lod.Vertices[lod.Indices[i + 2]]);
            EXPECT_GT(Dot(Cross(b.Position - a.Position, c.Position - a.Position), a.Normal), 0.0f) << nCase;
            // The mask is twice as wide as it is high and its longer side spans two units, so a
            // step of 0.25 in u is 0.5 along the tangent, while v maps one to one.
            EXPECT_NEAR(Dot(b.Position - a.Position, a.Tangent), 2.0f * (b.TexCoord.x - a.TexCoord.x), 1e-4f) << nCase;
            EXPECT_NEAR(Dot(b.Position - a.Position, a.Binormal), b.TexCoord.y - a.TexCoord.y, 1e-4f) << nCase;
        }
    }
}

TEST(Cutout, AStoredLevelForgetsTheSizeOfTheOneItReplaces)
{
    SAssetMeshLod lod;
    lod.Extents = lod.OrigExtents = {{-50, -50, -50}, {50, 50, 50}};
    StoreCutout(CutOutMesh(Paint(64, 64, Disc(0.25f)), {.m_eStyle = ECutoutStyle::Grid}), lod);
    // The disc is half as wide as the mask, which spans two units, so its size is about 1. Sizes
    // left over from the old box would give about 100.
    EXPECT_NEAR(lod.OrigScale, 1.0f, 0.1f);
    EXPECT_NEAR(lod.ComputeExtents().GetSize().y, 1.0f, 0.1f);
}

TEST(Cutout, AGridHasARowOfPointsForEveryStepAndTheLongerSideSpansTwoUnits)
{
    struct SCase
    {
        int m_nColumns;
        int m_nRows;
        ECutoutCenter m_eCenter;
        size_t m_uiPoints;
        size_t m_uiTriangles;
    };
    // A centre adds one column, and the triangles number 2 * (columns - 1) * (rows - 1): 3 by 7
    // with a centre has 4 * 7 = 28 points and 2 * 3 * 6 = 36 triangles. The last case asks for one
    // column and expects the counts of 2 columns by 20 rows.
    const SCase aCases[] = {{2, 5, ECutoutCenter::None, 10, 8},
                            {2, 5, ECutoutCenter::Pivot, 15, 16},
                            {3, 7, ECutoutCenter::MeshCenter, 28, 36},
                            {1, 40, ECutoutCenter::None, 40, 38}};
    const COpacityMask disc = Paint(64, 64, Disc(0.3f));
    for (const SCase& test : aCases)
    {
        const SCutoutFit fit = FitGrid(disc, test.m_nColumns, test.m_nRows, test.m_eCenter, {0.45f, 0.5f});
        EXPECT_EQ(fit.m_vPoints.size(), test.m_uiPoints) << test.m_nColumns << "x" << test.m_nRows;
        EXPECT_EQ(fit.m_vTriangles.size(), 3 * test.m_uiTriangles) << test.m_nColumns << "x" << test.m_nRows;
    }

    const SCutoutSettings settings{.m_eStyle = ECutoutStyle::Grid};
    for (const auto& [nWidth, nHeight] : {std::pair(64, 32), std::pair(32, 64)})
    {
        const RylVector3 vecSize = CutOutMesh(Paint(nWidth, nHeight, [](const RylVector2&) { return true; }), settings)
                                       .m_sLod.ComputeExtents()
                                       .GetSize();
        EXPECT_NEAR(vecSize.x, nWidth > nHeight ? 2.0f : 1.0f, 0.07f);
        EXPECT_NEAR(vecSize.y, nWidth > nHeight ? 1.0f : 2.0f, 0.07f);
    }
}
