#include "support/gl/GlFixture.h"

#include "gl/CameraView.h"
#include "support/model/ModelFixture.h"

using NodeDraw = CGlTest;

TEST_F(NodeDraw, DrawsOnlyTheGeometryThatTheDrawFlagsAllow)
{
    CTestModel model;
    SetProperty(model.GetTreeGenerator(), "Shape:Radius", 0.8);
    model.Compute();

    model.m_pRootNode->Draw(0, false, SCameraView());
    EXPECT_GT(CountDrawnPixels(), 100);
    EXPECT_EQ(Pixel(32, 32), c_uiClear);

    Clear();
    model.m_uiDrawFlags &= ~DRAW_ZONES;
    model.m_pRootNode->Draw(0, false, SCameraView());
    EXPECT_EQ(CountDrawnPixels(), 0);
}
