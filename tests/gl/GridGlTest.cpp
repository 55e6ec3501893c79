/*
 * Renders the grid and its rubber band into a 64 by 64 target and checks single pixels or counts
 * of them. DrawFrom picks a view in which pixel (i, j) shows the world point (x + i, y + j), so
 * expected positions can be worked out by adding.
 */
#include "gl/RylGrid.h"
#include "support/gl/GlFixture.h"

namespace
{

class GridGl : public CGlTest
{
protected:
    GridGl()
    {
        m_grid.SetMapSize(64, 64);
        m_grid.SetGridColor({0, 1, 0});
    }

    // One unit to the pixel, with whole coordinates at the pixels' centres.
    void DrawFrom(float x, float y)
    {
        m_grid.SetView({{x - 0.5f, y - 0.5f}, {x + 63.5f, y + 63.5f}});
        Clear();
        m_grid.Draw();
    }

    RylGrid m_grid;
};

} // namespace

TEST_F(GridGl, DrawsEachPatternAtMultiplesOfTheSpacing)
{
    m_grid.SetSpacing(20);
    for (const EGridType eType : {EGridType::Lines, EGridType::Points, EGridType::Crosses})
    {
        m_grid.SetGridType(eType);
        DrawFrom(-70, 5);
        // From (-70, 5), pixel (10, 15) is the world point (-60, 20), a crossing. Pixel (10, 25)
        // is (-60, 30), on a vertical line but between crossings, so only the line pattern colours
        // it.
        EXPECT_EQ(Pixel(10, 15), c_uiGreen);
        EXPECT_EQ(Pixel(50, 55), c_uiGreen);
        EXPECT_EQ(Pixel(10, 25), eType == EGridType::Lines ? c_uiGreen : c_uiClear);
        EXPECT_EQ(Pixel(20, 25), c_uiClear);
    }
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(GridGl, AFineGridLeavesOnlyTheAxesThatAreInView)
{
    m_grid.SetSpacing(4);
    DrawFrom(100, -10);
    EXPECT_EQ(Pixel(30, 10), c_uiGreen);
    // Four pixels between lines is too fine to show. The view spans y from -10 to 53 but x only
    // from 100, so just the horizontal axis remains, three pixels thick.
    EXPECT_NEAR(CountDrawnPixels(), 3 * 64, 3);

    DrawFrom(-10, 100);
    EXPECT_EQ(Pixel(10, 30), c_uiGreen);
    EXPECT_NEAR(CountDrawnPixels(), 3 * 64, 3);
}

TEST_F(GridGl, AnImpossibleSpacingDrawsNoGrid)
{
    for (const float fDensity : {0.0f, -1.0f, 1e-20f, NAN})
    {
        m_grid.SetDensity(fDensity);
        // Neither axis is in this view, so a single drawn pixel would have to come from the grid.
        DrawFrom(5, 5);
        m_grid.DrawWithCurrentMatrices();
        EXPECT_EQ(CountDrawnPixels(), 0) << fDensity;
    }
}

TEST_F(GridGl, AReversedSelectionBoxIsDashed)
{
    const auto countYellow = [&](int nFrom, int nTo) {
        Clear();
        m_grid.BeginZoomRect(nFrom, 56, EZoomRectMode::Select);
        m_grid.SetZoomRectEnd(nTo, 8);
        m_grid.DrawZoomRect();
        return double(std::ranges::count(Pixels(), c_uiRed | c_uiGreen));
    };
    // The outline has four sides of 56 - 8 = 48 pixels. Dragged from right to left it is dashed,
    // which leaves about half of them.
    EXPECT_NEAR(countYellow(8, 56), 4 * 48, 4);
    EXPECT_NEAR(countYellow(56, 8), 2 * 48, 8);
}
