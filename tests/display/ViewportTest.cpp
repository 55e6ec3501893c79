/*
 * Tests how the display splits its window into viewports, aims a camera in each, answers the mouse
 * and stores its views in XML. The first three tests call the layout, label and culling code
 * directly; the others use the CDisplayTest fixture, whose display, document, shell and mouse work
 * together within one test. A typical one adds a trunk, picks a layout, sends mouse input and
 * compares the resulting view with known points projected to pixels. Pixel rows count from the
 * bottom, so a small y lies in a lower viewport. Moving the mouse into a viewport makes it the
 * active one, on which later calls act.
 */
#include "support/display/DisplayFixture.h"

#include "assets/scene/SceneFiles.h"
#include "display/Axis.h"
#include "display/FrustumCull.h"
#include "display/SceneMarkers.h"
#include "display/cameras/3dCamera.h"
#include "display/cameras/DemoCamera.h"
#include "framework/ScopedValue.h"
#include "framework/xml/RylXMLInterface.h"

namespace
{
using Viewports = CDisplayTest;

TEST(ViewportLayout, EveryPixelOfAViewportBelongsToItWhateverTheWindowsSize)
{
    CViewportLayout layout;
    layout.SetWindowSize(200, 100);
    layout.SetLayout(LO_FOUR);
    // The split lies at the middle, 100 and 50, with a border of six pixels astride it: the left
    // viewports end at 97, the right ones start at 103 and are 200 - 103 = 97 wide.
    EXPECT_EQ(layout.GetRect(PT_UPPER_RIGHT), (SViewportRect{103, 53, 97, 47}));
    EXPECT_EQ(layout.GetRect(PT_LOWER_LEFT), (SViewportRect{0, 0, 97, 47}));

    // Pushes the split far beyond the window, so that each layout and size below has to bring it
    // back inside. Sizes near ten leave hardly any room beside the border, and 0 leaves none.
    layout.MoveSplit({true, true}, {-500, 500});
    for (const EViewportLayout eLayout : {LO_ONE, LO_FOUR, LO_TWO_HORIZONTAL, LO_TWO_VERTICAL})
    {
        layout.SetLayout(eLayout);
        for (const int nSize : {0, 10, 11, 25, 31, 200})
        {
            layout.SetWindowSize(nSize, nSize);
            for (const EViewportPosition ePosition : layout.GetViewports())
            {
                const auto [x, y, nWidth, nHeight] = layout.GetRect(ePosition);
                ASSERT_TRUE(nWidth >= 0 && nHeight >= 0 && x + nWidth <= nSize && y + nHeight <= nSize);
                ASSERT_TRUE(nWidth > 0 || nSize < 200);
                // An empty viewport owns no pixel: its last column, x + nWidth - 1, would lie
                // before its first.
                if (nWidth == 0)
                    continue;
                EXPECT_EQ(layout.DetermineProjection({float(x), float(y)}), ePosition);
                EXPECT_EQ(layout.DetermineProjection({float(x + nWidth - 1), float(y + nHeight - 1)}), ePosition);
            }
        }
    }
}

// The height's label stands over the ruler's top, unless that would put it over the axis indicator.
TEST(HeightLabel, KeepsClearOfTheAxisIndicator)
{
    const SViewportRect viewport{.m_nX = 10, .m_nY = 20, .m_nWidth = 640, .m_nHeight = 480};
    const RylRect square = GetAxisIndicatorRect(viewport);
    // The square is 65 on a side. It ends 650 - 598 = 52 from the viewport's right edge and 500 -
    // 484 = 16 below its top, so the viewport's own offset of 10 and 20 counts.
    EXPECT_EQ(square, (RylRect{{533.0f, 419.0f}, {598.0f, 484.0f}}));
    const RylVector2 vecSize(30.0f, 12.0f);
    // The label is 30 wide, centred on its anchor, and rises 12 from it; edges that merely touch
    // do not overlap. At 516 it ends at 531, short of the square's 533. At (525, 410) it reaches
    // 540 and 422, past both 533 and 419.
    const auto IsOver = [&](const RylVector2& vecAnchor) {
        return vecAnchor.x + 15.0f > square.m_vecMin.x && vecAnchor.x - 15.0f < square.m_vecMax.x &&
               vecAnchor.y + 12.0f > square.m_vecMin.y && vecAnchor.y < square.m_vecMax.y;
    };
    const std::pair<RylVector2, bool> aCases[] = {
        {{560.0f, 450.0f}, true},  // in the square
        {{525.0f, 410.0f}, true},  // over its lower left corner
        {{610.0f, 470.0f}, true},  // over its right edge
        {{300.0f, 450.0f}, false}, // beside it
        {{560.0f, 300.0f}, false}, // below it
        {{516.0f, 450.0f}, false}, // just clear of its left edge
    };
    for (const auto& [vecAnchor, bMoves] : aCases)
    {
        // Checks the table's own flag first, so that a wrong entry is not mistaken for a wrong
        // placement.
        ASSERT_EQ(IsOver(vecAnchor), bMoves) << vecAnchor.x << ", " << vecAnchor.y;
        const RylVector2 vecPlaced = KeepLabelClearOf(vecAnchor, vecSize, square);
        EXPECT_FALSE(IsOver(vecPlaced)) << vecAnchor.x << ", " << vecAnchor.y;
        // Room is made sideways only, so the label stays at the height it marks.
        EXPECT_EQ(vecPlaced.y, vecAnchor.y);
        EXPECT_EQ(vecPlaced == vecAnchor, !bMoves) << vecAnchor.x << ", " << vecAnchor.y;
    }
}

TEST(FrustumCull, CullsOnlySpheresWhollyOutside)
{
    CFrustumCull frustum;
    // The view looks from x = 10 into a box that reaches 4, 2 and 8 to either side. Each offset
    // puts a sphere of radius 1 exactly against a plane, as 5 - 1 = 4, and touching counts as
    // outside; a radius of 1.01 reaches 0.01 into the box and must be kept.
    frustum.ExtractPlanes(RylMatrix4::Translation({-10, 0, 0}), MakeOrthoMatrix({-4, -2}, {4, 2}, -8, 8));
    for (const RylVector3& vecOffset : {RylVector3(5, 0, 0), RylVector3(0, 3, 0), RylVector3(0, 0, 9)})
    {
        for (const float fSign : {1.0f, -1.0f})
        {
            EXPECT_TRUE(frustum.IsSphereCulled(RylVector3(10, 0, 0) + vecOffset * fSign, 1.0f));
            EXPECT_FALSE(frustum.IsSphereCulled(RylVector3(10, 0, 0) + vecOffset * fSign, 1.01f));
        }
    }
}

TEST_F(Viewports, EveryViewportShowsTheTreeWhereItsViewSaysItIs)
{
    m_display.SetLayout(LO_FOUR);
    // A grid line under the sampled pixel would also differ from the background and pass for the
    // trunk.
    m_display.SetGridRenderingEnabled(false);
    AddTrunk();
    const uint32_t uiBackground = Pixel(c_nWidth - 2, 2);
    for (const EViewportPosition ePosition : {PT_UPPER_LEFT, PT_LOWER_LEFT, PT_UPPER_RIGHT, PT_LOWER_RIGHT})
    {
        const RylVector2 vecPixel = ProjectToPixel(m_display.GetView(ePosition), {0.1f, 0.1f, 4});
        EXPECT_NE(Pixel(int(vecPixel.x), int(vecPixel.y)), uiBackground) << ePosition;
    }

    // These heights leave little or nothing for a viewport. No result is compared: the frames only
    // have to get through.
    for (const int nSize : {0, 1, 10, 11, 12})
    {
        m_display.InitGLState(c_nWidth, nSize);
        Frame();
    }
}

TEST_F(Viewports, AGridSpacingOfNoSizeDrawsTheHeightRulerWithoutTicks)
{
    AddTrunk();
    m_display.m_sSettings.m_bShowHeight = true;
    // Neither spacing can lead from the ruler's bottom to its top, so the frame has to finish
    // without stepping by it.
    for (const int nSpacing : {0, -5})
    {
        m_display.SetGridSpacing(nSpacing);
        Frame();
    }
}

TEST_F(Viewports, TheMouseMovesTheBordersAndChoosesTheActiveViewport)
{
    m_display.SetLayout(LO_FOUR);
    MoveTo({200, 150});
    EXPECT_EQ(m_document->m_eCursor, EViewCursor::SizeAll);
    Drag({200, 150}, {0, 180});
    // The drag asks for a split at x = 0, but it stops at 40, which leaves 40 - 3 = 37 for the
    // left side. The height follows the mouse: 180 - 3 = 177.
    EXPECT_EQ(m_display.GetView(PT_LOWER_LEFT).m_sViewport, (SViewportRect{0, 0, 37, 177}));
    // Dragging a border must not also count as a click or a selection in the scene.
    EXPECT_EQ(m_shell.m_mapCalls["OnSelectionChanged"], 0);

    MoveTo({300, 20});
    EXPECT_EQ(m_document->m_eCursor, EViewCursor::Arrow);
    m_mouse.SetButton(EMouseButton::Middle);
    // The first double click enlarges the viewport under the mouse, here the lower right one with
    // its YZ plane; the second brings the four back.
    m_display.MouseDoubleClick(m_mouse);
    EXPECT_EQ(m_display.GetLayout(), LO_ONE);
    EXPECT_EQ(m_display.GetActiveProjectionType(), EProjectionType::YZPlane);
    m_display.MouseDoubleClick(m_mouse);
    EXPECT_EQ(m_display.GetLayout(), LO_FOUR);

    bool bIgnored = false;
    m_display.MouseMove(m_mouse, {300, 0}, bIgnored);
    EXPECT_FALSE(bIgnored);
    // The flag is not reset between the two calls, so it is this second move that sets it.
    m_display.MouseMove(m_mouse, {301, 0}, bIgnored);
    EXPECT_TRUE(bIgnored);
}

TEST_F(Viewports, DragsOrbitAPerspectiveAndPanAndZoomAPlane)
{
    AddTrunk();
    const RylVector3 vecRight = m_display.GetActiveView().m_vecRight;
    Drag({20, 100}, {200, 100});
    // The drag is 180 pixels across and turns the view by a quarter, half a degree a pixel: a
    // right vector of (1, 0, 0) becomes (0, -1, 0).
    EXPECT_TRUE(IsNear(m_display.GetActiveView().m_vecRight, Cross(vecRight, c_vecUnitZ), 1e-3f));

    ShowFrontView();
    const RylVector2 vecOrigin = PixelOf({});
    Drag({20, 100}, {50, 80}, EMouseButton::Middle);
    EXPECT_TRUE(IsNear(PixelOf({}), vecOrigin + RylVector2(30, -20), 0.01f));

    const RylVector3 vecCorner = *Unproject(m_display.GetActiveView(), {100, 100}, 0.5f);
    m_shell.m_bShift = true;
    // With Shift held the drag draws a box to zoom to. At 40 by 30 it has the window's proportions
    // and fills it, so the box's lower left corner lands on pixel (0, 0).
    Drag({100, 100}, {140, 130});
    EXPECT_TRUE(IsNear(PixelOf(vecCorner), RylVector2(0, 0), 0.1f));
}

TEST_F(Viewports, KindsCamerasAndTheActiveViewportSurviveADocument)
{
    AddTrunk();
    m_display.SetLayout(LO_FOUR);
    Drag({220, 200}, {260, 230});
    Drag({20, 20}, {50, 40}, EMouseButton::Middle);
    MoveTo({300, 20});
    m_display.SetProjectionType(EProjectionType::Perspective);
    m_display.ToggleBackground();
    Frame();

    RylXMLInterface xml;
    xml.NewDocument("Extra");
    m_display.WriteXml(xml);
    CViewDocument loaded;
    loaded.m_display.SetWindowSize(c_nWidth, c_nHeight);
    loaded.m_display.SetLayout(LO_FOUR);
    loaded.m_display.ReadXml(xml);
    // No frame is drawn for the loaded document, so its views have to be worked out from the
    // projections before they are compared.
    loaded.m_display.UpdateViews();

    EXPECT_EQ(loaded.m_display.GetActiveViewport(), PT_LOWER_RIGHT);
    EXPECT_FALSE(loaded.m_display.GetActiveProjection().m_bShowBackground);
    for (const EViewportPosition ePosition : {PT_UPPER_LEFT, PT_LOWER_LEFT, PT_UPPER_RIGHT, PT_LOWER_RIGHT})
    {
        EXPECT_NEAR(loaded.m_display.GetView(ePosition).m_fFar, m_display.GetView(ePosition).m_fFar, 0.01f);
        EXPECT_TRUE(IsNear(ProjectToPixel(loaded.m_display.GetView(ePosition), {1, 2, 15}),
                           ProjectToPixel(m_display.GetView(ePosition), {1, 2, 15}), 0.05f));
    }

    // The stored view can be returned to, and an undo leaves the camera alone.
    const RylVector3 vecStored = m_display.GetActiveView().m_vecPosition;
    m_display.ReadXml(xml);
    m_display.MouseWheel(m_mouse, 500);
    {
        // With the undo flag set, reading the same data must not move the camera back from where
        // the wheel took it. The flag holds for this block only; the Reset below then returns to
        // the stored position.
        const CScopedValue undo(SysApp().GetDocumentActivity().m_bApplyingUndo, true);
        m_display.ReadXml(xml);
    }
    Frame();
    EXPECT_GT(Distance(m_display.GetActiveView().m_vecPosition, vecStored), 1.0f);
    m_display.CameraViewCommand(ECameraViewCommand::Reset);
    Frame();
    EXPECT_TRUE(IsNear(m_display.GetActiveView().m_vecPosition, vecStored, 1e-3f));
}

TEST_F(Viewports, DamagedViewDataGivesAUsableView)
{
    RylXMLInterface xml;
    xml.LoadFromString("<Extra><Near_Clip>5</Near_Clip><Far_Clip>-1</Far_Clip><Projection_Types><PT_UPPER_RIGHT>4"
                       "</PT_UPPER_RIGHT><PT_LOWER_LEFT>99</PT_LOWER_LEFT></Projection_Types><Projection_Upper_Right/>"
                       "<Current_Projection>-7</Current_Projection></Extra>");
    m_display.ReadXml(xml);
    m_display.SetLayout(EViewportLayout(12));
    Frame();

    // Each damaged value falls back by itself: the viewport -7 to the upper right one, the kind 99
    // to the XZ plane, and a far clip of -1, which lies before the near clip, to 100.
    EXPECT_EQ(m_display.GetActiveViewport(), PT_UPPER_RIGHT);
    EXPECT_EQ(m_display.GetActiveProjectionType(), EProjectionType::Perspective);
    EXPECT_EQ(m_display.GetProjection(PT_LOWER_LEFT).GetType(), EProjectionType::XZPlane);
    EXPECT_EQ(m_display.GetActiveView().m_fFar, 100.0f);
    // The missing node has to be reported, and the expected message is then removed from the
    // output.
    EXPECT_TRUE(m_shell.Printed("Failed to locate node 'Grid_Lower_Right'"));
    m_shell.m_strOutput.clear();
}

TEST_F(Viewports, ASceneCameraIsMovedLeftOrKeptAsItsLockSays)
{
    AddTrunk();
    C3dCamera camera;
    m_display.AddObject(&camera);
    // Names are matched with their case: the camera answers to "Camera", as the loop below shows.
    m_display.SetCameraByName("camera");
    EXPECT_TRUE(m_shell.Printed("Camera 'camera' not found (projection unchanged)"));
    m_shell.m_strOutput.clear();

    for (const auto eLock : {ECameraInputLock::Normal, ECameraInputLock::Locked, ECameraInputLock::Frozen})
    {
        m_display.SetCameraByName("Camera");
        camera.Property(ECamera::Frozen).SetInt(int(eLock));
        const RylVector3 vecBefore = camera.GetTranslation();
        m_display.MouseWheel(m_mouse, 10);
        Frame();
        // A normal camera moves with the wheel and stays in use, a locked one stays in use
        // unmoved, and a frozen one is left unmoved while the viewport goes on without it. In all
        // three the view stays within one unit of where the camera stood.
        EXPECT_EQ(camera.GetTranslation() != vecBefore, eLock == ECameraInputLock::Normal);
        EXPECT_EQ(m_display.GetActiveCameraObject() != &camera, eLock == ECameraInputLock::Frozen);
        EXPECT_LT(Distance(m_display.GetActiveView().m_vecPosition, vecBefore), 1.0f);
    }

    m_display.SetCameraByPointer(1);
    camera.Property(ECamera::FieldOfView).SetFloat(400);
    Frame();
    // The camera's 400 degrees are limited in the view.
    EXPECT_EQ(m_display.GetActiveView().m_fFieldOfView, 179.0f);
    // The camera is local to this test and the display refers to it, so it is taken out before it
    // goes.
    m_display.RemoveObject(&camera);
    EXPECT_EQ(m_display.GetActiveProjectionType(), EProjectionType::Perspective);
}

TEST_F(Viewports, ALostCameraLeavesAFramedPerspectiveInItsOwnViewportOnly)
{
    AddTrunk();
    m_display.SetLayout(LO_FOUR);
    C3dCamera camera;
    m_display.AddObject(&camera);
    MoveTo({20, 280});
    m_display.SetCameraByName("Camera");
    MoveTo({300, 280});
    Drag({300, 280}, {340, 260});
    // A copy, taken after the orbit, to show that losing the camera in the upper left viewport
    // does not reframe this one.
    const RylVector3 vecActive = m_display.GetView(PT_UPPER_RIGHT).m_vecPosition;

    m_display.RemoveObject(&camera);
    Frame();
    EXPECT_EQ(m_display.GetActiveViewport(), PT_UPPER_RIGHT);
    EXPECT_TRUE(IsNear(m_display.GetView(PT_UPPER_RIGHT).m_vecPosition, vecActive, 1e-4f));
    const SCameraView& view = m_display.GetView(PT_UPPER_LEFT);
    ASSERT_EQ(m_display.GetProjection(PT_UPPER_LEFT).GetType(), EProjectionType::Perspective);
    const RylVector3 vecToTree = RylVector3(0, 0, 10) - view.m_vecPosition;
    EXPECT_GT(vecToTree.Length(), 10.0f);
    // Framed means here that the view stands more than 10 units from a point in the tree and looks
    // within 20 degrees of it.
    EXPECT_LT(AngleBetween(view.m_vecDirection, Normalized(vecToTree)), 20.0f);
}

TEST_F(Viewports, TheDemoCameraKeepsTheWindowAnimating)
{
    CDemoCamera demo;
    EXPECT_FALSE(m_display.Animate());
    m_display.SetProjectionType(EProjectionType::Camera, &demo);
    EXPECT_TRUE(m_display.Animate());
    EXPECT_EQ(m_display.CollectViewportCameras(), std::vector<Ryl3dCamera*>{&demo});
}

TEST_F(Viewports, AnImportedCameraIsLetterboxedAndItsWheelStepsTheTimeline)
{
    const CTempFolder folder;
    // A Collada camera looks along its negative Z axis; the quarter turn about X points it along
    // +Y, from y = -50 towards the trunk at the origin.
    const std::string strPath = folder.Write(
        "a.dae", ColladaText(R"(<node id="Wide"><translate>0 -50 10</translate><rotate>1 0 0 90</rotate>
                                <instance_camera url="#lens"/></node>)",
                             R"(<library_cameras><camera id="lens" name="Lens"><optics><technique_common><perspective>
                                <yfov>30</yfov><aspect_ratio>2</aspect_ratio><znear>1</znear><zfar>90</zfar>
                                </perspective></technique_common></optics></camera></library_cameras>)"));
    m_document->m_pFbxScene = CreateFbxScene(strPath);
    CGenerator* pTrunk = AddTrunk();
    m_display.SetProjectionType(EProjectionType::FbxCamera, nullptr, m_document->m_pFbxScene->GetCameraNames().at(0));
    Frame();
    // An aspect ratio of 2 across 400 pixels gives a height of 200, and the remaining 100 rows are
    // shared as bars of 50 below and above.
    EXPECT_EQ(m_display.GetActiveView().m_sViewport, (SViewportRect{0, 50, 400, 200}));
    EXPECT_TRUE(IsNear(m_display.GetActiveView().m_vecDirection, c_vecUnitY, 1e-4f));

    Click(PixelOf({0, 0, 4}));
    EXPECT_TRUE(pTrunk->IsSelected());
    m_shell.m_bShift = true;
    // With Shift held the wheel steps frames instead of zooming, 25 units to a frame: 250 / 25 =
    // 10.
    m_display.MouseWheel(m_mouse, 250);
    EXPECT_EQ(m_document->m_nFramesStepped, 10);
}
} // namespace
