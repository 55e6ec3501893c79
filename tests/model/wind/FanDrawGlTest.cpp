/*
 * Draws the fan icon into a small OpenGL target and reads the pixels back to check its place,
 * direction, visibility and motion. Draw clears the target before it renders, so two images can be
 * compared directly. The fixture makes the fan's graphics once the target has its size.
 */
#include "framework/properties/RylProperty.h"
#include "gl/CameraView.h"
#include "model/TreeModel.h"
#include "model/wind/Fan.h"
#include "model/wind/WindState.h"
#include "support/gl/GlFixture.h"

namespace
{
class FanDraw : public CGlTest
{
protected:
    static constexpr int c_nSize = 140;

    void SetUp() override
    {
        CGlTest::SetUp();
        ResizeTarget(c_nSize, c_nSize);
        glEnable(GL_DEPTH_TEST);
        m_view.m_sViewport = {0, 0, c_nSize, c_nSize};
        m_view.m_vecDirection = c_vecUnitY;
        m_fan.InitGraphics();
    }

    std::vector<uint32_t> Draw()
    {
        Clear();
        m_fan.Draw(0, false, m_view);
        return Pixels();
    }

    // The mean column of the orange arrow, from the middle of the inset.
    float FindArrow()
    {
        const std::vector<uint32_t> vPixels = Draw();
        float fSum = 0.0f;
        int nCount = 0;
        for (int i = 0; i < c_nSize * c_nSize; ++i)
        {
            const int x = i % c_nSize;
            const int y = i / c_nSize;
            // With a target of 140 the inset covers columns 75 to 139 and rows 10 to 74. Any pixel
            // outside it must still have the clear colour.
            EXPECT_TRUE(vPixels[i] == c_uiClear || (x >= c_nSize - 65 && y >= c_nSize - 130 && y < c_nSize - 65));
            // Orange has far more red, in the lowest byte, than blue, in the third.
            if ((vPixels[i] & 0xFF) > 2 * (vPixels[i] >> 16 & 0xFF))
            {
                // Column 107 is the middle of the inset, so the sign of the mean tells which way
                // the arrow points.
                fSum += static_cast<float>(x - (c_nSize - 33));
                ++nCount;
            }
        }
        // Without an orange pixel this is 0 / 0, a NaN, which fails either comparison in the test.
        return fSum / static_cast<float>(nCount);
    }

    CTreeModel m_model;
    CFan& m_fan = *m_model.GetFan();
    SCameraView m_view;
};

TEST_F(FanDraw, PointsDownwindInItsCorner)
{
    EXPECT_GT(FindArrow(), 10.0f);
    m_fan.SetRotation({c_vecUnitZ, 180.0f});
    EXPECT_LT(FindArrow(), -10.0f);

    // Drawing must leave no message and no changed state behind: lighting stays off and the
    // viewport is again that of the whole target.
    EXPECT_EQ(m_app.m_strOutput, "");
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    GLint anViewport[4];
    glGetIntegerv(GL_VIEWPORT, anViewport);
    EXPECT_EQ(anViewport[2], c_nSize);
}

TEST_F(FanDraw, FollowsTheIconMode)
{
    m_view.m_eIconMode = EIconMode::SelectedOnly;
    Draw();
    EXPECT_EQ(CountDrawnPixels(), 0);
    m_fan.SetSelected(true);
    Draw();
    EXPECT_GT(CountDrawnPixels(), 300);
    // The fan is still selected here, so it is the square pass alone that hides it.
    m_view.m_bSquarePass = true;
    Draw();
    EXPECT_EQ(CountDrawnPixels(), 0);
}

TEST_F(FanDraw, TheBladesTurnOnlyWhileTheWindBlows)
{
    // Reports 0.1 seconds as elapsed, so the blades have time to move between two draws and equal
    // images mean that they stand still.
    struct SClock : CTestApp
    {
        double GetElapsedSeconds() const override { return 0.1; }
    } clock;

    m_model.GetWindState().WarmUp(0.0f, 10.0f, 0.2f);
    const std::vector<uint32_t> vStill = Draw();
    EXPECT_TRUE(Draw() == vStill);
    m_fan.FindProperty("Settings:Enabled")->SetBool(true);
    EXPECT_FALSE(Draw() == vStill);
}

TEST_F(FanDraw, MakesItsNoiseTextureOnce)
{
    const uint32_t uiTexture = m_fan.GetNoiseTexture();
    EXPECT_EQ(m_fan.GetNoiseTexture(), uiTexture);
    EXPECT_EQ(GetInteger(GL_TEXTURE_BINDING_2D), 0);

    // The size query reads the bound texture and none is bound at this point, so the guard has to
    // come first.
    const CGlTextureGuard texture(uiTexture);
    GLint nWidth = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &nWidth);
    EXPECT_EQ(nWidth, 256);
}
} // namespace
