/*
 * Checks the grid's view arithmetic without a GL context. The fixture shows 20 by 10 units in a
 * window of 200 by 100 pixels, so a pixel is 0.1 units and the aspect is 2. Panning, zooming,
 * framing and rubber bands all change that one view, and a stack of saved views lets some of these
 * be undone. The last test sends the settings through XML and back.
 */
#include "framework/xml/RylXMLInterface.h"
#include "gl/RylGrid.h"

#include <gtest/gtest.h>

namespace
{

class Grid : public testing::Test
{
protected:
    Grid()
    {
        m_grid.SetMapSize(200, 100);
        m_grid.SetView({{0, 0}, {20, 10}});
    }

    static testing::AssertionResult IsNear(const RylRect& rect, const RylRect& expected)
    {
        if (Distance(rect.m_vecMin, expected.m_vecMin) + Distance(rect.m_vecMax, expected.m_vecMax) < 1e-4f)
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << rect.m_vecMin.x << ", " << rect.m_vecMin.y << " to " << rect.m_vecMax.x << ", " << rect.m_vecMax.y;
    }

    testing::AssertionResult Shows(const RylRect& expected) const { return IsNear(m_grid.GetView(), expected); }

    RylGrid m_grid;
};

} // namespace

TEST_F(Grid, PansAndZoomsByPixels)
{
    m_grid.Pan(10, -20);
    EXPECT_TRUE(Shows({{-1, 2}, {19, 12}}));
    // Ten pixels are added at either end of the 100 pixel height, so both dimensions grow by 1.2
    // about the centre: 20 by 10 becomes 24 by 12.
    m_grid.Zoom(0, 10);
    EXPECT_TRUE(Shows({{-3, 1}, {21, 13}}));
    m_grid.Zoom(200, 0); // This would turn the view inside out.
    EXPECT_TRUE(Shows({{-3, 1}, {21, 13}}));
    // Plain scaling would leave 12 * (1 - 0.98) = 0.24 units of height. The view stops at a height
    // of 1.002 instead, still centred on (9, 7) and twice as wide as high.
    m_grid.Zoom(0, -49);
    EXPECT_TRUE(Shows({{9 - 1.002f, 7 - 0.501f}, {9 + 1.002f, 7 + 0.501f}}));
}

TEST_F(Grid, FitsTheViewAndSavedViewsToTheWindow)
{
    m_grid.SetView({{0, 0}, {10, 10}});
    m_grid.PushSavedView();
    m_grid.SetView({{0, 0}, {40, 10}});
    m_grid.FitViewToMapSize();
    // Fitting extends the short side and crops nothing: 40 units of width need 20 of height, so 5
    // are added above and below. Popping the 10 by 10 view fits it in the same way.
    EXPECT_TRUE(Shows({{0, -5}, {40, 15}}));
    m_grid.PopSavedView();
    EXPECT_TRUE(Shows({{-5, 0}, {15, 10}}));

    m_grid.SetMapSize(50, 100);
    EXPECT_TRUE(m_grid.FitViewWidthToAspect());
    // This one keeps the height and may crop: the aspect is now 0.5, so 10 units of height leave 5
    // of width about the centre.
    EXPECT_TRUE(Shows({{2.5f, 0}, {7.5f, 10}}));
}

TEST_F(Grid, FramingForgetsSavedViewsAndZoomingKeepsThem)
{
    m_grid.ZoomToRect({{0, 0}, {4, 2}}, 1, 5);
    EXPECT_NEAR(m_grid.GetView().GetHeight(), 20.4f, 1e-4f);
    // ZoomToRect saved the view it replaced, so popping brings that back. FrameRect instead
    // empties the stack, and the pop after it changes nothing.
    m_grid.PopSavedView();
    EXPECT_TRUE(Shows({{0, 0}, {20, 10}}));

    m_grid.PushSavedView();
    m_grid.FrameRect({{0, 0}, {40, 2}});
    m_grid.PopSavedView();
    // Two units of margin on either side make the width 44, and the aspect then asks for a height
    // of 22 about y = 1.
    EXPECT_TRUE(Shows({{-2, -10}, {42, 12}}));
}

TEST_F(Grid, NothingMovesWithoutAWindowSize)
{
    m_grid.SetMapSize(200, 0);
    m_grid.Pan(5, 5);
    m_grid.Zoom(5, 5);
    m_grid.FrameRect({{0, 0}, {1, 1}});
    m_grid.ZoomToRect({{0, 0}, {1, 1}});
    m_grid.FitViewToMapSize();
    m_grid.FitViewWidthToAspect();
    EXPECT_TRUE(Shows({{0, 0}, {20, 10}}));
}

TEST_F(Grid, RubberBandsSelectAndZoom)
{
    RylRect selection;
    m_grid.BeginZoomRect(100, 20, EZoomRectMode::Select);
    m_grid.SetZoomRectEnd(50, 60);
    EXPECT_TRUE(m_grid.EndZoomRect(&selection));
    // The band was dragged leftwards, yet the corners come back in order: x from 50 and 100
    // pixels, y from 20 and 60.
    EXPECT_TRUE(IsNear(selection, {{5, 2}, {10, 6}}));

    for (const int nWidth : {40, 9}) // The second is too narrow to count.
    {
        m_grid.BeginZoomRect(100, 60, EZoomRectMode::Zoom);
        m_grid.SetZoomRectEnd(100 + nWidth, 20);
        EXPECT_FALSE(m_grid.EndZoomRect());
        EXPECT_EQ(m_grid.GetZoomRectMode(), EZoomRectMode::None);
        // The band covers x 10 to 14 and y 2 to 6; the aspect widens it to 8 units about x = 12.
        // The narrow second band must leave this view alone and save nothing, or the single pop
        // below would not reach the first view.
        EXPECT_TRUE(Shows({{8, 2}, {16, 6}}));
    }
    m_grid.PopSavedView();
    EXPECT_TRUE(Shows({{0, 0}, {20, 10}}));
}

TEST_F(Grid, SnapsTheMouseWithHalvesAwayFromZero)
{
    m_grid.SetView({{0.74f, -0.75f}, {2, 2}});
    m_grid.SetMousePixel(0, 0);
    m_grid.SetTransSnap(true, 0.5f);
    // 0.74 / 0.5 = 1.48 rounds to 1, and -0.75 / 0.5 = -1.5 rounds to -2.
    EXPECT_EQ(m_grid.GetSnappedMouse(), RylVector2(0.5f, -1.0f));
    EXPECT_EQ(m_grid.GetSnappedMouse(/*bRaw=*/true), RylVector2(0.74f, -0.75f));
}

TEST_F(Grid, SettingsSurviveXml)
{
    m_grid.FrameRect({{0, 0}, {40, 2}});
    m_grid.BeginZoomRect(3, 4, EZoomRectMode::Select);
    m_grid.SetMousePixel(30, 40);
    m_grid.SetTransSnap(true, 0.25f);
    m_grid.SetRotSnap(true, 5);
    m_grid.SetScaleSnap(true, 2);
    m_grid.SetSpacing(7);
    m_grid.SetUnitsScale(3);
    m_grid.SetGridType(EGridType::Crosses);
    m_grid.SetGridColor({0.1f, 0.2f, 0.3f});
    m_grid.SetClipPlanes(-1, 2);
    m_grid.SetZoomThreshold(0.5f);
    m_grid.SetEnableRendering(false);

    RylXMLInterface first, second;
    first.NewDocument("Grid");
    second.NewDocument("Grid");
    m_grid.WriteXml(first);
    RylGrid loaded;
    loaded.ReadXml(first);
    loaded.WriteXml(second);
    // Comparing the two texts covers whatever WriteXml writes, so a new setting needs only a value
    // other than its default above.
    EXPECT_EQ(second.SaveToString(), first.SaveToString());
    EXPECT_TRUE(IsNear(loaded.GetView(), m_grid.GetView()));
}
