/*
 * Drives a tree window through its fixture and checks the outcome in the model, the display
 * system, the app's printed output and the drawn pixels. A test typically sets properties or sends
 * mouse and key input, then has the change carried through by Frame() or RefreshIfDirty() before
 * it reads anything back. Picture tests compare frames of one scene with each other or look for
 * colours in them, so no stored images are needed. Steps within a test build on one another, so
 * their order matters.
 */
#include "framework/files/Paths.h"
#include "model/forces/CollisionObject.h"
#include "model/forces/ForceObject.h"
#include "model/forces/RylLight.h"
#include "model/wind/Fan.h"
#include "support/framework/MathMatchers.h"
#include "support/framework/TempFolder.h"
#include "support/tree_window/WindowFixture.h"
#include "tree_window/ShadowPass.h"
#include "tree_window/hud/StatisticsBlock.h"

using enum EWindow;
using TreeWindow = CTreeWindowTest;

namespace
{
// Counts the pixels more than 10 grey levels darker than in the reference: 100 against 110 does
// not count, 100 against 111 does. The walk follows the first image's size, so the reference must
// be at least as large.
int CountDarker(const QImage& image, const QImage& reference)
{
    int nCount = 0;
    for (int y = 0; y < image.height(); ++y)
    {
        for (int x = 0; x < image.width(); ++x)
            nCount += qGray(image.pixel(x, y)) + 10 < qGray(reference.pixel(x, y));
    }
    return nCount;
}
} // namespace

// ---- Settings ----

TEST_F(TreeWindow, SettingsReachTheDisplaySystemAndGreyWhatTheyRuleOut)
{
    m_window.Property(Layout).SetInt(LO_FOUR);
    m_window.Property(ManipulatorMode).SetInt(3);
    m_window.Property(SpacingStyle).SetInt(0);
    m_window.Property(AutomaticPlanes).SetBool(false);
    // The display ends up with 0.1001 instead of this 0.01, so the far plane is limited on its way
    // there.
    m_window.Property(ManualFar).SetFloat(0.01);
    m_window.RefreshIfDirty();

    EXPECT_EQ(m_display.GetLayout(), LO_FOUR);
    EXPECT_EQ(m_display.GetTransformManipulator().GetMode(), EManipulatorMode::Scale);
    EXPECT_FLOAT_EQ(m_display.m_sSettings.m_sClip.m_fManualFar, 0.1001f);
    for (const EWindow eGreyed : {AbsoluteSpacing, NearScale, UpdatePlanes, HoverX})
        EXPECT_FALSE(m_window.Property(eGreyed).IsEnabled());
    for (const EWindow eOpen : {RelativeSpacing, ManualNear})
        EXPECT_TRUE(m_window.Property(eOpen).IsEnabled());

    // The grid is switched on first because the reset below must leave it on. Flipping the
    // property, whatever it held, is what sets off the reset.
    m_window.ToggleGrid();
    RylProperty& reset = m_window.Property(ResetViewport);
    reset.SetBool(!reset.GetBool());
    EXPECT_TRUE(m_window.IsGridOn());
}

TEST_F(TreeWindow, ChoicesThatAreNotOfferedTakeTheirDefaults)
{
    // None of these three values is on offer. The first two are read back from the property
    // itself, so the default has to replace the stored value, not merely be used in its place.
    m_window.Property(ShadowResolution).SetInt(0);
    m_window.Property(Layout).SetInt(17);
    m_window.Property(Transparency).SetInt(-3);
    Show();
    EXPECT_EQ(m_window.Property(ShadowResolution).GetInt(), 1024);
    EXPECT_EQ(m_window.Property(Layout).GetInt(), LO_ONE);
    EXPECT_EQ(m_model.m_eTransparencyStyle, ETransparencyStyle::AlphaToCoverage);
}

TEST_F(TreeWindow, TheGradientFollowsThePreferenceAndSparesTheUsersImage)
{
    const std::string strForeign = "C:/elsewhere/app_data/background_gradient.png";
    // A stored path in another app_data folder still counts as the program's own gradient: it is
    // redirected to the local file when the preference is on and emptied when it is off. An image
    // of the user's stays as it is.
    const std::tuple<bool, std::string, std::string> aCases[] = {
        {true, strForeign, GetAppDataPath("background_gradient.png")},
        {false, strForeign, ""},
        {true, "/mine.png", "/mine.png"}};
    for (const auto& [bPreference, strStored, strExpected] : aCases)
    {
        m_app.m_bGradientBackground = bPreference;
        m_window.Property(BackgroundImage).SetString(strStored);
        m_window.UpdateBackgroundGradient();
        EXPECT_EQ(m_window.Property(BackgroundImage).GetString(), strExpected);
    }
}

TEST_F(TreeWindow, ADocumentBringsItsViewBack)
{
    AddTrunk();
    Show();
    // Moves the camera off its starting place, so that a view that was not restored would be
    // noticed.
    Drag({100, 200}, {180, 230});
    m_window.Property(FogStart).SetFloat(0.25);
    m_window.Property(Layout).SetInt(LO_TWO_VERTICAL);
    m_window.m_sRemembered = {false, true, true, DRAW_HINTS};
    Frame();
    const CTempFolder folder;
    ASSERT_TRUE(m_window.Save(folder.Path("tree.qzh")));

    m_app.m_pWindow = nullptr;
    CTreeWindow loaded;
    ASSERT_TRUE(loaded.Load(folder.Path("tree.qzh")));
    loaded.RefreshIfDirty();
    C3dDisplaySystem& display = loaded.GetDisplaySystem();
    // The loaded window is never shown, so its display is given a size and updated views by hand
    // before the camera is read.
    display.SetWindowSize(640, 480);
    display.UpdateViews();
    EXPECT_EQ(display.GetLayout(), LO_TWO_VERTICAL);
    EXPECT_EQ(display.m_sSettings.m_fFogStart, 0.25f);
    EXPECT_TRUE(IsNear(display.GetActiveView().m_vecPosition, m_display.GetActiveView().m_vecPosition, 0.01f));
    EXPECT_TRUE(loaded.m_sRemembered.m_bDegradation);
    EXPECT_EQ(loaded.m_sRemembered.m_uiExtraDrawFlags, DRAW_HINTS);
}

// Undo steps leave the cameras alone, but not the scale that the scene's was given.
TEST_F(TreeWindow, UndoingASceneScaleScalesTheViewBack)
{
    AddTrunk();
    Show();
    // The comma draws a frame first, so the position is read after pending changes are in. The
    // lambda returns a copy, which later frames cannot alter.
    const auto GetCameraPosition = [&] { return Frame(), m_display.GetActiveView().m_vecPosition; };
    const RylVector3 vecBefore = GetCameraPosition();
    const SCameraView viewBefore = m_display.GetActiveView();
    constexpr float c_fFactor = 2.54f;
    // Model and window are scaled by separate calls that need the same factor. Both fall before
    // CloseUndoStep(), and the single Undo() below has to take the camera back: a coordinate of 10
    // goes to 25.4 and returns to 10.
    m_model.ScaleScene(c_fFactor, "unit conversion");
    m_window.ScaleScene(c_fFactor, "unit conversion");
    m_window.CloseUndoStep();
    const RylVector3 vecScaled = GetCameraPosition();
    EXPECT_TRUE(IsNear(vecScaled, vecBefore * c_fFactor, 0.01f));

    m_window.Undo();
    EXPECT_TRUE(IsNear(GetCameraPosition(), vecBefore, 0.01f));
    // The icons and the clipping planes are those of the scene before it was scaled.
    EXPECT_FLOAT_EQ(m_display.GetActiveView().m_fIconSize, viewBefore.m_fIconSize);
    EXPECT_FLOAT_EQ(m_display.GetActiveView().m_fNear, viewBefore.m_fNear);
    EXPECT_FLOAT_EQ(m_display.GetActiveView().m_fFar, viewBefore.m_fFar);
    m_window.Redo();
    EXPECT_TRUE(IsNear(GetCameraPosition(), vecScaled, 0.01f));
    m_window.Undo();
    EXPECT_TRUE(IsNear(GetCameraPosition(), vecBefore, 0.01f));
}

TEST_F(TreeWindow, ScriptCommandsAreMatchedExactly)
{
    // The result is false for the recognized command too, so it does not tell success from
    // failure. The changed projection and the empty output do.
    EXPECT_FALSE(m_window.ExecuteCommand("XZ plane", {}));
    EXPECT_EQ(m_display.GetActiveProjectionType(), EProjectionType::XZPlane);
    EXPECT_EQ(m_app.m_strOutput, "");

    EXPECT_FALSE(m_window.ExecuteCommand("zoom all", {}));
    EXPECT_FALSE(m_window.ExecuteCommand("SetCameraByName", {"a", "b"}));
    EXPECT_TRUE(m_app.Printed("Command not recognized ('zoom all')."));
    EXPECT_TRUE(m_app.Printed("SetCameraByName expects one argument (2 were passed in)."));
    m_app.m_strOutput.clear();
}

TEST_F(TreeWindow, NewObjectsGoOnThePickLineButNotUnderTheGround)
{
    // The extents centre on (0, 0, -4), under the ground, yet without a pick line the point is the
    // origin. With one, the expected points are those on the line nearest to that raised centre:
    // the upright line gives (2, 3, 0), not (2, 3, -4). The point found is not raised in turn, so
    // the level line keeps its z of -1.
    m_model.SetExtents({{-1, -1, -5}, {1, 1, -3}});
    EXPECT_EQ(m_window.GetPlacementPoint(), RylVector3());
    EXPECT_TRUE(IsNear(m_window.GetPlacementPoint({{2, -9, -1}, {2, 9, -1}}), RylVector3(2, 0, -1)));
    EXPECT_TRUE(IsNear(m_window.GetPlacementPoint({{2, 3, 10}, {2, 3, -10}}), RylVector3(2, 3, 0)));
}

TEST_F(TreeWindow, CountsAsSelectedOnlyWhenNothingElseIs)
{
    m_window.SelectAll(false);
    m_window.SetSelected(true);
    std::vector<RylPropertyContainer*> vSelected;
    m_window.GetSelectedObjects(vSelected);
    EXPECT_EQ(vSelected, std::vector<RylPropertyContainer*>{&m_window});

    m_model.GetFan()->SetSelected(true);
    vSelected.clear();
    m_window.GetSelectedObjects(vSelected);
    EXPECT_EQ(vSelected, std::vector<RylPropertyContainer*>{m_model.GetFan()});
}

// ---- Frames ----

TEST_F(TreeWindow, TheTreeCastsAShadowInTheRealisticModeOnly)
{
    Add("Spine", AddTrunk(), 12);
    Show();
    // Keeps changing text, such as the timing line, out of pictures that are compared for equality
    // below.
    m_window.ToggleOverlay();
    Drag({100, 300}, {100, 220}); // looks down on the ground
    const QImage shadowed = Frame();
    m_model.SetRenderMode(ERenderMode::RealisticNoShadows);
    const QImage plain = Frame();
    // The two counts together fix the direction: shadows darken a good many pixels, and leaving
    // them out darkens none.
    EXPECT_GT(CountDarker(shadowed, plain), 200);
    EXPECT_EQ(CountDarker(plain, shadowed), 0);

    m_model.SetRenderMode(ERenderMode::Realistic);
    EXPECT_EQ(Frame(), shadowed);
}

TEST_F(TreeWindow, TheShadowMapIsDrawnOnlyWhenItsSceneChanges)
{
    CGenerator* pTrunk = AddTrunk();
    Show();
    // The first frame uses up redraws still due from earlier steps, so that only the given change
    // can raise the count between the two readings.
    const auto IsRedrawnAfter = [&](const std::function<void()>& change) {
        Frame();
        const int nBefore = m_window.GetShadowPass().GetDrawCount();
        change();
        Frame();
        return m_window.GetShadowPass().GetDrawCount() > nBefore;
    };

    EXPECT_FALSE(IsRedrawnAfter([&] { Drag({100, 200}, {150, 220}); }));
    EXPECT_FALSE(IsRedrawnAfter([&] { Click(PixelOf({0, 0, 3})); }));
    EXPECT_FALSE(m_window.Animate());
    EXPECT_TRUE(IsRedrawnAfter([&] { SetProperty(pTrunk, "Branch:Radius", 0.5); }));
    EXPECT_TRUE(IsRedrawnAfter([&] { m_window.RotateLightByDrag({5, 0}); }));
    EXPECT_TRUE(IsRedrawnAfter([&] { m_window.Property(ShadowResolution).SetInt(256); }));
    // This starts the wind, after which even an empty change redraws the map. It has to follow the
    // other cases, which could no longer fail once the wind blows.
    EXPECT_TRUE(IsRedrawnAfter([&] { Key(Qt::Key_8); }));
    EXPECT_TRUE(IsRedrawnAfter([] {})) << "while the wind blows";
    EXPECT_TRUE(m_window.Animate());
}

TEST_F(TreeWindow, EveryRenderModeAndLayoutDrawsWithAndWithoutShaders)
{
    Add("Leaf", AddTrunk(), 5);
    Show({320, 240});
    m_window.ToggleOverlay();
    for (const bool bShaders : {true, false})
    {
        m_window.Property(UseShaders).SetBool(bShaders);
        // Relies on LightmapDensity being the last mode and on the values running from 0 without
        // gaps. A mode added after it would go untested.
        for (int nMode = 0; nMode <= int(ERenderMode::LightmapDensity); ++nMode)
        {
            m_model.SetRenderMode(ERenderMode(nMode));
            // Layouts take turns with the modes, so mode 5 is drawn in layout 1. Not every pair of
            // mode and layout is covered.
            m_window.Property(Layout).SetInt(nMode % 4);
            m_model.SetDrawFlags(DRAW_DEFAULT);
            const QImage withTree = Frame();
            // Leaving out the branches must change the picture, which proves that the mode really
            // drew them and not just a background.
            m_model.SetDrawFlags(DRAW_DEFAULT & ~DRAW_BRANCHES);
            EXPECT_NE(withTree, Frame()) << "mode " << nMode << ", shaders " << bShaders;
            EXPECT_EQ(m_window.IsRenderingWithShaders(), bShaders);
        }
    }
}

TEST_F(TreeWindow, StatisticsListTheKindsThatAreThere)
{
    m_app.SelectAll(false);
    SModelStatistics& statistics = m_model.m_sStatistics;
    // The two leaf card counts share one row, 400 + 600 = 1,000, and the total adds quads and
    // triangles alike: 1,234,567 + 1,000 + 12 = 1,235,579.
    statistics.m_anPrimitiveCounts[GEOMETRY_BRANCHES] = 1234567;
    statistics.m_anPrimitiveCounts[GEOMETRY_LEAF_CARDS_1] = 400;
    statistics.m_anPrimitiveCounts[GEOMETRY_LEAF_CARDS_2] = 600;
    statistics.m_aePrimitiveTypes[GEOMETRY_LEAF_CARDS_1] = SModelStatistics::c_nQuads;
    statistics.m_nMeshForceTriangles = 12;
    statistics.m_nVertexTotal = 7;
    const std::vector<SStatisticsRow> vExpected = {{"branches:", "1,234,567", " tris"},
                                                   {"leaf cards:", "1,000", " quads"},
                                                   {"mesh forces:", "12", " tris"},
                                                   {"TOTAL:", "1,235,579"},
                                                   {},
                                                   {"# bones:", "7"}};
    EXPECT_EQ(DescribeStatistics(m_model).m_vRows, vExpected);
    EXPECT_EQ(DescribeStatistics(m_model).m_strTitle, "POLYGONS - TREE");

    AddTrunk()->SetSelected(true);
    m_app.OnSelectionChanged();
    m_model.m_bIsolationActive = true;
    EXPECT_EQ(DescribeStatistics(m_model).m_strTitle, "POLYGONS - SELECTED (ISOLATION 'I')");
}

TEST_F(TreeWindow, TheHeadsUpTextStandsOnABackingThatReadsOverADarkScene)
{
    AddTrunk();
    // On black, anything bright in the text areas must come from the text or its backing.
    m_window.Property(BackgroundColor).SetColor(RylColor(0.0f, 0.0f, 0.0f).ToPacked());
    Show();
    const QImage frame = Frame();
    // The statistics hang from the top left, the timing line stands in the bottom right.
    const auto Brightest = [&](const QRect& area) {
        int nBrightest = 0;
        // QRect's bottom() and right() are the last row and column inside it, hence <=. A top of
        // 32 and a height of 30 cover rows 32 to 61.
        for (int y = area.top(); y <= area.bottom(); ++y)
        {
            for (int x = area.left(); x <= area.right(); ++x)
                nBrightest = std::max(nBrightest, qGray(frame.pixel(x, y)));
        }
        return nBrightest;
    };
    EXPECT_GT(Brightest({40, 32, 100, 30}), 120);
    EXPECT_GT(Brightest({frame.width() - 200, frame.height() - 18, 190, 12}), 120);
    EXPECT_LT(Brightest({150, 150, 100, 100}), 40) << "beside the trunk, the scene stays dark";
}

// The document stores which forces and collision objects are hidden, so showing or hiding them is a change to save,
// though not one to undo.
TEST_F(TreeWindow, ShowingOrHidingForcesAndCollisionObjectsIsAChangeToSave)
{
    CTempFolder folder;
    AddTrunk();
    CForceObject* pForce = m_window.AddForce(int(EForceType::Twist));
    m_window.SlotAddCollisionSphere();
    ASSERT_TRUE(pForce && !m_model.m_vCollisionObjects.empty());
    Show();
    ASSERT_TRUE(m_window.Save(folder.Path("oak.qzh")));
    const size_t uiUndoSteps = m_window.GetUndoCount();

    // The cases run in order and depend on it: the keys hide the objects that the last two cases
    // show again. In each, the comma acts first and then reports the new state.
    const std::pair<const char*, std::function<bool()>> aCases[] = {
        {"key 6", [&] { return Key(Qt::Key_6), pForce->IsHidden(); }},
        {"key 7", [&] { return Key(Qt::Key_7), m_model.m_vCollisionObjects.front()->IsHidden(); }},
        {"the forces shown again", [&] { return m_model.ToggleForceVisibility(), !pForce->IsHidden(); }},
        {"the collision objects shown again",
         [&] { return m_model.ToggleCollisionObjectVisibility(), !m_model.m_vCollisionObjects.front()->IsHidden(); }}};
    for (const auto& [pszCase, toggle] : aCases)
    {
        SCOPED_TRACE(pszCase);
        ASSERT_FALSE(m_window.IsModified());
        EXPECT_TRUE(toggle());
        EXPECT_TRUE(m_window.IsModified()) << "closing would ask to save";
        EXPECT_EQ(m_window.GetUndoCount(), uiUndoSteps);
        // Clears the modified flag for the next case, which begins by asserting it. The path is
        // the one given to the first save.
        ASSERT_TRUE(m_window.Save());
    }
}

// The outline of a selected generator's nodes is drawn over the nodes as they are, whatever regrew them.
TEST_F(TreeWindow, ASelectedGeneratorStaysOutlinedThroughRegrowthUndoAndRedo)
{
    CGenerator* pTrunk = AddTrunk();
    Show();
    const auto CountOutline = [&] {
        const QImage frame = Frame();
        int nCount = 0;
        for (int y = 0; y < frame.height(); ++y)
        {
            for (int x = 0; x < frame.width(); ++x)
            {
                const QColor color = frame.pixelColor(x, y);
                nCount += color.red() < 80 && color.green() > 200 && color.blue() > 200; // the selection's cyan
            }
        }
        return nCount;
    };
    // Nothing else in the scene may pass the colour test, or the counts below would prove nothing.
    ASSERT_EQ(CountOutline(), 0);
    pTrunk->SetSelected(true);
    m_app.OnSelectionChanged();
    ASSERT_GT(CountOutline(), 50);

    // The step is opened before the radius changes and closed after it, so one Undo() or Redo()
    // covers the change.
    m_app.RecordUndo(pTrunk, "property change", false);
    SetProperty(pTrunk, "Branch:Radius", 0.5);
    m_window.CloseUndoStep();
    // The first step does nothing, so that the outline is also checked straight after the
    // regrowth.
    const std::pair<const char*, std::function<void()>> aSteps[] = {
        {"regrown", [] {}}, {"undone", [&] { m_window.Undo(); }}, {"redone", [&] { m_window.Redo(); }}};
    for (const auto& [pszStep, step] : aSteps)
    {
        step();
        EXPECT_GT(CountOutline(), 50) << pszStep;
    }
}
