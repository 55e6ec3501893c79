/*
 * Drives the 3D camera and the demo camera through wheel turns, drags, framing and XML, and
 * compares the resulting matrices with positions worked out by hand. The fixture puts its camera
 * in a known place, and a test sets buttons, modifier keys and control scheme on the application
 * object before it sends a movement, because the camera reads them from there. Matrices hold
 * right, up and backward in their first three rows and the position in the translation. Tests with
 * several cases mostly place the camera again, since movements add up.
 */
#include "display/cameras/3dCamera.h"
#include "display/cameras/DemoCamera.h"
#include "display/cameras/RylFocalPoint.h"
#include "framework/app/RylMouseState.h"
#include "framework/properties/RylProperty.h"
#include "framework/xml/RylXMLInterface.h"
#include "gl/CameraView.h"
#include "support/framework/MathMatchers.h"
#include "support/framework/TestApp.h"

namespace
{
using enum EMouseAction;

constexpr float c_fTolerance = 1e-3f;
constexpr RylBoundingBox c_boxFive{{-2.5f, -2.5f, -2.5f}, {2.5f, 2.5f, 2.5f}};

// The camera stands at (0, -10, 0) and looks along +y at the origin; the framed size is 5.
class Camera : public CAppTest
{
protected:
    Camera() { Place(m_camera); }
    // Puts the reverse switches back, so that a test that turned one on does not hand it to the
    // next.
    ~Camera() override { SetReverseNavigation(false, false, false); }

    static void Place(C3dCamera& camera)
    {
        // The direction has to be set first: framing keeps it and moves the eye back to twice the
        // box's edge, 2 * 5 = 10.
        camera.SetMatrix(AimFrom({0, -1, 0}, {}));
        camera.FrameBox(c_boxFive, c_vecUnitX, c_vecUnitZ, 1.0f);
    }
    void Drag(std::set<EMouseAction> setButtons, const RylVector2& vecDelta)
    {
        m_app.m_setButtons = std::move(setButtons);
        bool bHandled = false;
        m_camera.Drag({}, vecDelta, bHandled);
    }
    void SetType(ENavigationType eType) { m_camera.Property(ECamera::NavigationType).SetInt(int(eType)); }
    RylVector3 Eye() const { return m_camera.GetMatrix().GetTranslation(); }
    RylVector3 Forward() const { return -m_camera.GetMatrix().Row(2); }
    RylVector3 Pivot() { return m_camera.GetNavigation().GetPivot(); }

    C3dCamera m_camera;
};

TEST_F(Camera, ANewOneFramesFromTheDiagonalAtTwiceTheLongestEdge)
{
    C3dCamera camera;
    camera.FrameBox({{0, 0, 0}, {1, 1, 1}}, c_vecUnitX, c_vecUnitZ, 1.0f);
    // The distance is 2 * 1 along the diagonal (-1, -1, 0), which is the square root of 2 on each
    // axis, counted from the centre (0.5, 0.5, 0.5).
    EXPECT_TRUE(IsNear(camera.GetTranslation(), {0.5f - std::sqrt(2.0f), 0.5f - std::sqrt(2.0f), 0.5f}, c_fTolerance));
    EXPECT_TRUE(IsNear(camera.GetMatrix().Row(1), c_vecUnitZ, c_fTolerance));
}

TEST_F(Camera, TheWheelFollowsTheSchemeAndTheReverseSwitchAndStopsShortOfThePivot)
{
    // At distance 10 a delta of 120 is worth 1.2 units. Default moves away, Maya moves closer, and
    // the reverse switch flips the sign. A delta of -2000 would carry the eye 20 units, past the
    // pivot, so it is held at 0.005.
    const struct
    {
        EControlScheme m_eScheme;
        bool m_bReverse;
        int m_nDelta;
        float m_fDistance;
    } aCases[] = {{EControlScheme::Default, false, 120, 11.2f},
                  {EControlScheme::Default, true, 120, 8.8f},
                  {EControlScheme::Maya, false, 120, 8.8f},
                  {EControlScheme::Max, true, 120, 11.2f},
                  {EControlScheme::Default, false, -2000, 0.005f}};
    for (const auto& test : aCases)
    {
        Place(m_camera);
        m_app.m_eControlScheme = test.m_eScheme;
        SetReverseNavigation(false, false, test.m_bReverse);
        m_camera.Wheel({}, test.m_nDelta);
        EXPECT_TRUE(IsNear(Eye(), {0, -test.m_fDistance, 0}, 1e-4f)) << test.m_fDistance;
    }
}

TEST_F(Camera, EachSchemeTurnsPansAndZoomsWithItsOwnButtons)
{
    // Ten pixels turn the camera by 5 degrees about the pivot, with the eye staying 10 units away.
    const RylVector3 vecTurned(-10 * std::sin(DegToRad(5)), -10 * std::cos(DegToRad(5)), 0);
    // The eye moves against the pointer, by 0.2625 units for ten pixels, so that the scene follows
    // it.
    const RylVector3 vecPanned(-10 * 0.05f * 2.1f * 0.25f, -10, 0);
    using enum EControlScheme;
    // The zoom rows show which axes count. Default reads y alone, so (7, 10) gives one unit; Maya
    // also counts the 10 pixels to the left, so (-10, 10) gives two; Max moves closer where the
    // others move away.
    const struct
    {
        EControlScheme m_eScheme;
        std::set<EMouseAction> m_setButtons;
        bool m_bAlt;
        bool m_bControl;
        RylVector2 m_vecDelta;
        RylVector3 m_vecEye;
    } aCases[] = {
        {Default, {Select}, false, false, {10, 0}, vecTurned},
        {Default, {Select}, false, false, {0, 10}, {0, vecTurned.y, vecTurned.x}},
        {Default, {Navigate}, false, false, {10, 0}, vecPanned},
        {Default, {Select, Navigate}, false, false, {7, 10}, {0, -11, 0}},
        {Maya, {Select}, false, false, {10, 0}, {0, -10, 0}},
        {Maya, {Select}, true, false, {10, 0}, vecTurned},
        {Maya, {Navigate}, true, false, {10, 0}, vecPanned},
        {Maya, {Context}, true, false, {-10, 10}, {0, -12, 0}},
        {Max, {Navigate}, true, false, {10, 0}, vecTurned},
        {Max, {Navigate}, false, false, {10, 0}, vecPanned},
        {Max, {Navigate}, true, true, {0, 10}, {0, -9, 0}},
    };
    for (const auto& test : aCases)
    {
        Place(m_camera);
        m_app.m_eControlScheme = test.m_eScheme;
        m_app.m_bAlt = test.m_bAlt;
        m_app.m_bControl = test.m_bControl;
        Drag(test.m_setButtons, test.m_vecDelta);
        EXPECT_TRUE(IsNear(Eye(), test.m_vecEye, c_fTolerance)) << "case " << &test - aCases;
        // Whatever the movement was, the camera must still look at its pivot, so a pan has to take
        // the pivot along.
        EXPECT_TRUE(IsNear(Forward(), Normalized(Pivot() - Eye()), c_fTolerance));
    }
}

TEST_F(Camera, ShiftDolliesThePivot)
{
    m_app.m_bShift = true;
    Drag({Select, Navigate}, {0, -10});
    EXPECT_TRUE(IsNear(Pivot(), {0, 10 * 0.05f * 2.1f * 0.25f, 0}, c_fTolerance));
    EXPECT_NEAR(Distance(Eye(), Pivot()), 10.0f, c_fTolerance);
}

TEST_F(Camera, OnlyTheTrackballRollsTheHorizon)
{
    for (const ENavigationType eType : {ENavigationType::Standard, ENavigationType::Trackball})
    {
        SetType(eType);
        // The tilt of 30 degrees has to come first. On a level camera its own up axis and the
        // world's coincide, and the sideways turn would look the same for both types.
        Drag({Select}, {0, 60});
        Drag({Select}, {60, 0});
        EXPECT_EQ(std::abs(m_camera.GetMatrix().Row(0).z) > 0.1f, eType == ENavigationType::Trackball);
        EXPECT_NEAR(Eye().Length(), 10.0f, c_fTolerance);
    }
}

TEST_F(Camera, TheTravelerWalksOnTheLevelUnlessShiftIsHeldAndCarriesThePivot)
{
    SetType(ENavigationType::Traveler);
    // For a traveler the wheel tilts the view: -1200 lowers it by 30 degrees, and the sine of 30
    // is 0.5.
    m_camera.Wheel({}, -1200);
    EXPECT_NEAR(Forward().z, -0.5f, c_fTolerance);

    Drag({Select}, {0, 100});
    // The step is 100 * 0.0075 * 5 = 3.75 units and ignores the tilt, so the height stays 0. With
    // Shift the same step follows the view and sinks by half its length.
    EXPECT_TRUE(IsNear(Eye(), {0, -10 + 100 * 0.0075f * 5, 0}, c_fTolerance));
    EXPECT_TRUE(IsNear(Pivot(), Eye() + Forward() * 10.0f, c_fTolerance));

    m_app.m_bShift = true;
    Drag({Select}, {0, 100});
    EXPECT_NEAR(Eye().z, -0.5f * 3.75f, c_fTolerance);
}

TEST_F(Camera, ATravelerKeepsItsPlaceAndPivotThroughADocument)
{
    SetType(ENavigationType::Traveler);
    Drag({Select}, {40, 100});
    RylXMLInterface xml;
    xml.NewDocument("Camera");
    m_camera.WriteXml(xml);
    m_camera.WriteCameraAttributes(xml);

    C3dCamera loaded;
    loaded.ReadXml(xml);
    loaded.ReadCameraAttributes(xml);
    EXPECT_EQ(loaded.GetNavigation().GetType(), ENavigationType::Traveler);
    EXPECT_TRUE(IsNear(loaded.GetMatrix(), m_camera.GetMatrix(), c_fTolerance));
    EXPECT_TRUE(IsNear(loaded.GetNavigation().GetPivot(), Pivot(), c_fTolerance));
}

TEST_F(Camera, DamagedAttributesGiveDefaults)
{
    RylXMLInterface xml;
    // A navigation type out of range, an infinite scale and a zero on the matrix diagonal must
    // each give way to a usable default.
    xml.LoadFromString("<C><Special_Camera_Attributes><Navigation_type>7</Navigation_type><Rotation_scale>inf"
                       "</Rotation_scale><transform_1_1>0</transform_1_1></Special_Camera_Attributes></C>");
    m_camera.ReadCameraAttributes(xml);
    EXPECT_TRUE(IsNear(m_camera.GetMatrix(), RylMatrix4()));
    EXPECT_EQ(m_camera.Property(ECamera::RotationScale).GetFloat(), 1.0);
    EXPECT_EQ(m_camera.GetNavigation().GetType(), ENavigationType::Standard);
    EXPECT_TRUE(m_app.Printed("Default reached in C3dCamera::Calculate( )"));
}

TEST_F(Camera, TheWheelCanChangeTheFieldOfViewInstead)
{
    m_camera.Property(ECamera::HandleZoomingBy).SetInt(1);
    m_camera.Wheel({}, 120);
    m_app.m_bAlt = true;
    m_camera.Wheel({}, 120);
    // The wheel adds 4.8 degrees, and four times as much with Alt: 45 + 4.8 + 19.2 = 69.
    EXPECT_NEAR(m_camera.Property(ECamera::FieldOfView).GetFloat(), 45 + 4.8 + 19.2, 1e-3);
    EXPECT_TRUE(IsNear(Eye(), {0, -10, 0}, c_fTolerance));
}

TEST_F(Camera, ATargetHoldsTheAimUntilItIsDeleted)
{
    RylFocalPoint target;
    target.SetDisplayMatrix(RylMatrix4::Translation({10, 0, 0}));
    m_camera.Property(ECamera::Target).SetDisplayObject(&target);
    // While a target is set the wheel must not move the eye, which the view below confirms.
    m_camera.Wheel({}, 120);

    SCameraView view;
    m_camera.SetupView(view);
    EXPECT_TRUE(IsNear(view.m_matCamera.GetTranslation(), {0, -10, 0}, c_fTolerance));
    EXPECT_TRUE(IsNear(Forward(), Normalized({1, 1, 0}), c_fTolerance));

    // The target is a local object and dies before the fixture's camera, so the camera's pointer
    // to it must be cleared here.
    target.ReleaseHeldObjects();
    EXPECT_FALSE(m_camera.HasTarget());
}

TEST_F(Camera, FramingMovesAFreeFocalPointToTheBox)
{
    RylFocalPoint focus;
    m_camera.SetParent(&focus);
    m_camera.FrameBox({{2, 2, 2}, {4, 4, 4}}, c_vecUnitX, c_vecUnitZ, 1.0f);
    // The box has its centre at (3, 3, 3) and an edge of 2, so the eye stands 4 units back at y =
    // 3 - 4 = -1. World coordinates are compared because the camera is now a child.
    EXPECT_TRUE(IsNear(m_camera.GetWorldMatrix().GetTranslation(), {3, -1, 3}, c_fTolerance));
}

TEST_F(Camera, TheDemoCameraCirclesTheSceneAndCutsAtAClick)
{
    constexpr RylBoundingBox c_box{{-5, -5, -30}, {5, 5, 20}};
    CDemoCamera demo(7);
    for (int nShot = 1; nShot < 20; ++nShot)
    {
        demo.Advance(5.0f * float(nShot), c_box);
        const RylMatrix4 mat = demo.GetDisplayMatrix();
        // The box's centre lies at z = -5, yet the aim is near z = 8: the part below the ground
        // must not pull the view down.
        const RylVector3 vecToScene = RylVector3(0, 0, 8) - mat.GetTranslation();
        EXPECT_GT(vecToScene.Length(), 10.0f);
        EXPECT_LT(AngleBetween(-mat.Row(2), vecToScene.Normalized()), 15.0f);
    }

    const RylMatrix4 matBefore = demo.GetDisplayMatrix();
    // The same time repeated, and then an empty box, must both leave the view alone. After the
    // press the time is again 95, so the new view can come from the press alone.
    demo.Advance(95.0f, c_box);
    demo.Advance(200.0f, RylBoundingBox());
    EXPECT_EQ(demo.GetDisplayMatrix(), matBefore);
    demo.OnPress({});
    demo.Advance(95.0f, c_box);
    EXPECT_NE(demo.GetDisplayMatrix(), matBefore);
}

TEST_F(Camera, EveryShotOfTheDemoCameraTakesTwentyOneRandomValues)
{
    constexpr RylBoundingBox c_box{{-5, -5, 0}, {5, 5, 20}};
    CDemoCamera first(7);
    first.Advance(1.0f, c_box);
    first.Advance(10.0f, c_box);
    // The seed acts as a position in the random sequence: the second shot from seed 7 starts 21
    // values on, where the first shot from seed 28 starts.
    CDemoCamera second(7 + 21);
    second.Advance(10.0f, c_box);
    EXPECT_EQ(first.GetDisplayMatrix(), second.GetDisplayMatrix());
}
} // namespace
