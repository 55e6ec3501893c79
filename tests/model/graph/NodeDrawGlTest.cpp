/*
 * Draws a one-generator tree model and a set of overlay buffers into the test's GL target, then
 * checks the pixels read back or the object and depth that a pick reports. The model tests draw
 * the same root node twice, with and without zones, so the first draw proves that the second had
 * something to leave out. The overlay test compares the buffers' own draw calls with a picture
 * made by drawing their parts one by one. GL state is shared by all of these calls, so a test that
 * turns something on turns it off again at its end.
 */
#include "support/gl/GlFixture.h"

#include "gl/CameraView.h"
#include "gl/DepthPick.h"
#include "model/graph/NodeOverlayBuffers.h"
#include "support/model/ModelFixture.h"

#include <algorithm>

using NodeDraw = CGlTest;

TEST_F(NodeDraw, DrawsOnlyTheGeometryThatTheDrawFlagsAllow)
{
    CTestModel model;
    SetProperty(model.GetTreeGenerator(), "Shape:Radius", 0.8);
    model.Compute();

    model.m_pRootNode->Draw(0, false, SCameraView());
    EXPECT_GT(CountDrawnPixels(), 100);
    EXPECT_EQ(Pixel(32, 32), c_uiClear);

    // Without this the first draw's pixels would still be counted and the zero below could not
    // hold.
    Clear();
    model.m_uiDrawFlags &= ~DRAW_ZONES;
    model.m_pRootNode->Draw(0, false, SCameraView());
    EXPECT_EQ(CountDrawnPixels(), 0);
}

// Picking a material reads the depth after each kind of a node's geometry, so the part under the pointer is known.
TEST_F(NodeDraw, ADepthPickFindsTheNodeWhoseGeometryIsUnderThePixel)
{
    CTestModel model;
    SetProperty(model.GetTreeGenerator(), "Shape:Radius", 0.8);
    model.Compute();
    model.m_pRootNode->Draw(0, false, SCameraView());
    const std::vector<uint32_t> vPixels = Pixels();
    const auto itDrawn = std::ranges::find_if(vPixels, [](uint32_t uiPixel) { return uiPixel != c_uiClear; });
    ASSERT_NE(itDrawn, vPixels.end());
    // Pixels run row after row, so the index splits into column and row by the width: at a width
    // of 64, index 650 would be column 10, row 10.
    const int nDrawn = static_cast<int>(itDrawn - vPixels.begin());

    const RylDisplayObject* const pRoot = model.m_pRootNode;
    // OpenGL writes no depth while the depth test is off, so a pick would find only the cleared
    // value.
    glEnable(GL_DEPTH_TEST);
    model.m_bDrawingDepthPick = true;
    for (const uint32_t uiFlags : {model.m_uiDrawFlags, model.m_uiDrawFlags & ~DRAW_ZONES})
    {
        model.m_uiDrawFlags = uiFlags;
        Clear();
        BeginDepthPick(nDrawn % m_target.GetWidth(), nDrawn / m_target.GetWidth());
        model.m_pRootNode->Draw(0, false, SCameraView());
        const bool bZones = (uiFlags & DRAW_ZONES) != 0;
        EXPECT_EQ(GetDepthPickObject(), bZones ? pRoot : nullptr) << bZones;
        // With zones off nothing covers the pixel, so its depth stays at the cleared 1.0 and no
        // object is reported.
        EXPECT_EQ(GetDepthPickDepth() < 1.0f, bZones) << bZones;
    }
    ClearDepthPick();
    glDisable(GL_DEPTH_TEST);
}

// Filled surfaces are drawn with smoothing off, which must change no pixel of theirs nor of the lines and points after.
TEST_F(NodeDraw, OverlaySurfacesDrawAsWithSmoothingOnAndTheLinesStaySmooth)
{
    SNodeOverlayBuffers buffers;
    for (const auto& [x, y] : {std::pair(-0.9f, -0.7f), {0.3f, -0.8f}, {0.1f, 0.6f}})
        SNodeOverlayBuffers::AddMarkerVertex(buffers.m_cSurfaces, {x, y, 0.0f}, 1.0f);
    buffers.AddLine({-0.8f, 0.9f, 0.0f}, {0.9f, -0.3f, 0.0f}, 1.0f);
    buffers.AddPoint({0.7f, 0.7f, 0.0f}, 1.0f);
    buffers.Finish();

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPointSize(5.0f);
    // In line mode the triangle's edges are themselves rasterised as lines, which smoothing does
    // change, so there the surfaces must keep it for the pictures to match.
    for (const GLenum eMode : {GL_FILL, GL_LINE})
    {
        glPolygonMode(GL_FRONT_AND_BACK, eMode);
        glEnable(GL_LINE_SMOOTH);
        glEnable(GL_POINT_SMOOTH);
        Clear();
        // The reference picture: surfaces, lines, points, all smoothed. Blending makes the order
        // count where they overlap.
        buffers.m_cSurfaces.DrawIndexed(RylPrimitive::Triangles);
        buffers.m_cLines.DrawIndexed(RylPrimitive::Lines);
        buffers.m_cPoints.DrawIndexed(RylPrimitive::Points);
        const std::vector<uint32_t> vSmooth = Pixels();
        // Smoothing shows: some pixels are partly covered.
        EXPECT_TRUE(std::ranges::any_of(vSmooth, [](uint32_t uiPixel) {
            return (uiPixel & 0xFF) > 0 && (uiPixel & 0xFF) < 0xFF;
        })) << eMode;

        Clear();
        buffers.Draw(false);
        EXPECT_EQ(Pixels(), vSmooth) << eMode;
        EXPECT_TRUE(glIsEnabled(GL_LINE_SMOOTH) && glIsEnabled(GL_POINT_SMOOTH)) << eMode;

        // Marks of zero stand for the start of the buffers, so the range up to the current marks
        // covers everything and must give the same picture.
        const SNodeOverlayBuffers::SIndexMarks anNone{};
        Clear();
        buffers.DrawBetween(anNone, buffers.GetIndexMarks(), false);
        EXPECT_EQ(Pixels(), vSmooth) << eMode;
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_BLEND);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_POINT_SMOOTH);
}
