/*
 * Draws real pixels and reads them back to check depth picking and the selection box.
 * BeginDepthPick fixes a pixel and forgets the last result; after that each object is drawn first
 * and then offered to UpdateDepthPick, which compares the depth its drawing left there. The
 * selection box tests also check that the GL state they switch on is still on afterwards.
 */
#include "gl/DepthPick.h"

#include "framework/object/RylDisplayObject.h"
#include "support/gl/GlFixture.h"

#include <string_view>

namespace
{
struct CSquare : RylDisplayObject
{
    std::string GetClassName() const override { return "Square"; }

    bool DrawAndPick(float x, float z)
    {
        glLoadIdentity();
        glTranslatef(x, 0, z);
        DrawIcon();
        return UpdateDepthPick(this);
    }
};

using DepthPick = CGlTest;
using SelectionBox = CGlTest;
} // namespace

TEST_F(DepthPick, FindsTheNearestObjectAtThePixel)
{
    CSquare middle, nearest, farthest, beside;
    glEnable(GL_DEPTH_TEST);
    BeginDepthPick(48, 48);
    EXPECT_TRUE(middle.DrawAndPick(0, 0));
    EXPECT_TRUE(nearest.DrawAndPick(0, -0.5f));
    EXPECT_FALSE(farthest.DrawAndPick(0, 0.5f));
    // Nearer than the others at -0.9, but moved one unit left it misses pixel 48, so the depth
    // there doesn't change.
    EXPECT_FALSE(beside.DrawAndPick(-1, -0.9f));
    EXPECT_EQ(GetDepthPickObject(), &nearest);
    // Window depth is (z + 1) / 2, so z = -0.5 gives 0.25.
    EXPECT_NEAR(GetDepthPickDepth(), 0.25f, 1e-4f);

    BeginDepthPick(48, 48);
    EXPECT_EQ(GetDepthPickObject(), nullptr);
}

TEST_F(SelectionBox, MarksOnlyTheCornersOfValidExtents)
{
    CSquare object;
    object.DrawSelectionBox(0, /*bCulled=*/false);
    object.SetExtents({{-0.75f, -0.75f, 0}, {0.75f, 0.75f, 0}});
    object.DrawSelectionBox(0, /*bCulled=*/true);
    EXPECT_EQ(CountDrawnPixels(), 0);

    glEnable(GL_LIGHTING);
    object.DrawSelectionBox(0, /*bCulled=*/false);
    // The corner at -0.75 falls on pixel (-0.75 + 1) * 32 = 8. Pixel 10 is just along the bottom
    // edge from it, while 32 is the middle of that edge, which stays blank.
    EXPECT_EQ(Pixel(10, 8), c_uiRed | c_uiGreen);
    EXPECT_EQ(Pixel(32, 8), c_uiClear);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
}

TEST_F(SelectionBox, StaysYellowUnderAnAssemblyProgram)
{
    if (!GLEW_ARB_fragment_program)
        GTEST_SKIP() << "no assembly programs";
    constexpr std::string_view c_strBlue = "!!ARBfp1.0\nMOV result.color, {0, 0, 1, 1};\nEND\n";
    GLuint uiProgram = 0;
    glGenProgramsARB(1, &uiProgram);
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, uiProgram);
    glProgramStringARB(GL_FRAGMENT_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB, GLsizei(c_strBlue.size()),
                       c_strBlue.data());
    glEnable(GL_FRAGMENT_PROGRAM_ARB);

    CSquare object;
    object.SetExtents({{-0.75f, -0.75f, 0}, {0.75f, 0.75f, 0}});
    object.DrawSelectionBox(0, /*bCulled=*/false);
    EXPECT_EQ(Pixel(10, 8), c_uiRed | c_uiGreen);
    EXPECT_TRUE(glIsEnabled(GL_FRAGMENT_PROGRAM_ARB));

    glDisable(GL_FRAGMENT_PROGRAM_ARB);
    glDeleteProgramsARB(1, &uiProgram);
}
