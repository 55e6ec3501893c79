/*
 * Draws small skins through OpenGL and judges the result by counting and reading pixels.
 */
#include "gl/RylImmediateModeBuffer.h"
#include "support/geometry/TestSkins.h"
#include "support/gl/GlFixture.h"

using SkinDraw = CGlTest;

TEST_F(SkinDraw, DrawsARelativeSkinAtItsAnchor)
{
    CSkin skin = MakeSquareSkin();
    // The unit square covers 32 by 32 pixels, and this anchor puts its centre at pixel (16, 16).
    skin.SetAnchor({-1, -1, 0}, /*bRelative=*/true);
    glBegin(GL_QUADS);
    skin.DrawImmediate(/*bWithNormals=*/true, /*bWithAnchor=*/true);
    glEnd();
    EXPECT_EQ(CountDrawnPixels(), 32 * 32);
    EXPECT_EQ(Pixel(16, 16), c_uiWhite);
}

TEST_F(SkinDraw, AppendedSkinsKeepTheirOwnVertices)
{
    CSkin skin = MakeSquareSkin();
    skin.ClearQuadIndices(/*bFree=*/true);
    RylImmediateModeBuffer buffer;
    skin.AppendToGeometryBuffer(&buffer);
    // Moved between the two appends, so the squares must land apart for the pixel counts to add
    // up.
    skin.MoveOrigin({1, 1, 0});
    skin.AppendToGeometryBuffer(&buffer);

    m_app.m_bShaderVertexAttributes = false;
    ASSERT_TRUE(buffer.DrawImmediate(RylPrimitive::Triangles));
    EXPECT_EQ(CountDrawnPixels(), 2 * 32 * 32);
}

TEST_F(SkinDraw, ShowsTangentsInRedAndBinormalsInGreen)
{
    // The vertex lies at the centre of pixel (32, 32).
    MakeSkin({{1 / 64.0f, 1 / 64.0f, 0}}, {}).DrawVertexFrames(2.0f);
    // The line runs past 12 pixels from the vertex but ends before 20.
    EXPECT_EQ(Pixel(44, 32), c_uiRed);
    EXPECT_EQ(Pixel(32, 44), c_uiGreen);
    EXPECT_EQ(Pixel(52, 32), c_uiClear);
}
