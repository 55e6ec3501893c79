/*
 * Checks the helpers that change GL state around drawing: offscreen targets, matrix and attribute
 * guards, viewport rectangles and light allocation, along with a display system and a camera icon.
 * Most tests change the state, draw plain rectangles and read pixels or GL settings back. Expected
 * pixels follow from a window of 64 x 64, where clip coordinates -1 to 1 span the whole width.
 */
#include "framework/properties/RylProperty.h"
#include "gl/GlLights.h"
#include "gl/GlobalViewport.h"
#include "gl/QtGuiLayer.h"
#include "gl/Ryl3dCamera.h"
#include "support/gl/GlFixture.h"

namespace
{

using ViewGl = CGlTest;

// GL writes as many integers as the name calls for, so only names with at most four fit here.
std::array<GLint, 4> GetBox(GLenum eName)
{
    std::array<GLint, 4> anBox;
    glGetIntegerv(eName, anBox.data());
    return anBox;
}

} // namespace

TEST_F(ViewGl, ATargetHoldsItsOwnPixelsAndRestoresTheOuterOne)
{
    COffscreenTarget target;
    EXPECT_FALSE(target.Create(0, 5));
    EXPECT_FALSE(target.Create(1 << 30, 5));
    ASSERT_TRUE(target.Create(5, 4));
    {
        const COffscreenTarget::CScope scope(target);
        // GL writes depth only while the depth test is on, and ReadDepth below needs the
        // rectangle's depth.
        const CGlEnableGuard depth(GL_DEPTH_TEST, true);
        Clear();
        glColor3f(1, 0, 0);
        // Covers the lower half, which is rows 0 and 1 of the target's four.
        glRectf(-1, -1, 1, 0);
        EXPECT_EQ(GetInteger(GL_STENCIL_BITS), 8);
    }

    // Nothing reached the outer target. The next rectangle then fills all of it, which shows that
    // its viewport is back too.
    EXPECT_EQ(CountDrawnPixels(), 0);
    glRectf(-1, -1, 1, 1);
    EXPECT_EQ(CountDrawnPixels(), 64 * 64);

    // The rectangle lies at z = 0, halfway through the depth range. Above it, and outside the
    // target's five columns, the answer is the far depth of 1.
    EXPECT_NEAR(target.ReadDepth(4, 1), 0.5f, 1e-5f);
    EXPECT_EQ(target.ReadDepth(4, 2), 1.0f);
    EXPECT_EQ(target.ReadDepth(5, 1), 1.0f);
    // The block starts one pixel outside the corner, so only its last pixel, (0, 0), lies in the
    // target; the others read as the clear colour.
    EXPECT_EQ(target.ReadPixels(-1, -1, 2, 2), (std::vector{c_uiClear, c_uiClear, c_uiClear, c_uiRed}));

    const RylImage image = target.ReadImage(/*bAlpha=*/false);
    EXPECT_EQ(image.GetPixel(4, 1)[2], 255);
    EXPECT_EQ(image.GetPixel(0, 2)[2], 0);
}

TEST_F(ViewGl, GuardsPutMatricesAndSwitchesBack)
{
    // Halves the width, so the last rectangle spans pixels 16 to 47. Pixel 16 being white shows
    // that both this matrix and the colour outlived the guards.
    glScalef(0.5f, 1, 1);
    {
        const CGlOrthoGuard ortho(0, 64, 0, 64);
        const CGlAttribGuard state(GL_CURRENT_BIT);
        glColor3f(0, 0, 1);
        glRectf(0, 0, 8, 64);
    }
    glRectf(-1, -1, 1, 1);

    EXPECT_EQ(Pixel(7, 30), c_uiBlue);
    EXPECT_EQ(Pixel(15, 30), c_uiClear);
    EXPECT_EQ(Pixel(16, 30), c_uiWhite);
    EXPECT_EQ(GetInteger(GL_MATRIX_MODE), GL_MODELVIEW);
}

TEST_F(ViewGl, ViewportRectsAreRelativeToTheGlobalOrigin)
{
    SetGlobalViewport(10, 20, 300, 200, 300, 200);
    SetViewportRect(0, 0, 100, 50);
    // Given no size, this call and the rectangle after it must leave the viewport and scissor box
    // of the first pair in force.
    SetGlobalViewport(0, 0, 0, 0, 300, 0);
    SetViewportRect(0, 0, 1, 1);
    EXPECT_EQ(GetBox(GL_VIEWPORT), (std::array{10, 20, 100, 50}));
    EXPECT_EQ(GetBox(GL_SCISSOR_BOX), (std::array{10, 20, 100, 50}));
}

TEST_F(ViewGl, EightLightsAreHandedOut)
{
    // Finding a light does not claim it: it counts as taken once enabled, so each must be enabled
    // before the next search.
    for (int i = 0; i < 8; ++i)
        glEnable(FindFreeGLLight());
    EXPECT_TRUE(m_app.m_vMessages.empty());
    EXPECT_EQ(FindFreeGLLight(), -1);
    EXPECT_TRUE(m_app.Printed("More than 8 lights"));
    DisableAllGLLights();
    EXPECT_EQ(FindFreeGLLight(), GL_LIGHT0);
}

TEST_F(ViewGl, ADisplaySystemHasItsHiddenPropertyAndDiesQuietly)
{
    struct CView : CQtGuiLayer
    {
        std::string GetClassName() const override { return "View"; }
    };

    {
        CView view;
        EXPECT_EQ(view.GetName(), "Display System Template");
        EXPECT_TRUE(view.IsInvalid());
        // Starting from -1 shows that the call really writes the zeros.
        int nWidth = -1, nHeight = -1;
        view.GetViewportSize(nWidth, nHeight);
        EXPECT_EQ(std::pair(nWidth, nHeight), std::pair(0, 0));

        const RylProperty* pThis = view.FindProperty("Reserved:This");
        ASSERT_TRUE(pThis);
        EXPECT_FALSE(pThis->IsEnabled());
        view.ReleaseHeldObjects();
    }
    // Read after the view is destroyed, so that anything its destructor prints counts as well.
    EXPECT_EQ(m_app.m_strOutput, "");
}

TEST_F(ViewGl, ACameraIconIsYellowOnlyWhileSelected)
{
    struct CCamera : Ryl3dCamera
    {
        std::string GetClassName() const override { return "Camera"; }
        void SetupView(SCameraView& /*view*/) override {}
    };

    CCamera camera;
    LoadGlOrtho(0, 1, 0, 1);
    for (const bool bSelected : {false, true})
    {
        camera.SetSelected(bSelected);
        camera.DrawIcon();
        const uint32_t uiPixel = Pixel(32, 32);
        const std::array<int, 4> anExpected = bSelected ? std::array{255, 255, 0, 255} : std::array{230, 204, 255, 255};
        // Byte i of the pixel is channel i, red lowest. A difference of 1 allows for the driver's
        // rounding.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(int(uiPixel >> 8 * i & 0xFF), anExpected[size_t(i)], 1) << bSelected << i;
    }
    camera.ReleaseHeldObjects();
}
