/*
 * Sends mouse, key and drop input to a shown tree window that holds one trunk, and checks the
 * selection, the camera and the model. Positions on the tree are projected from space to pixels
 * when they are needed, so they follow the camera. Frame is called where a later step depends on
 * what was drawn or laid out. Held keys come from the set in m_app, while single key presses are
 * sent as events.
 */
#include "assets/Assets.h"
#include "model/forces/RylLight.h"
#include "model/wind/Fan.h"
#include "support/framework/MathMatchers.h"
#include "support/tree_window/WindowFixture.h"
#include "tree_window/hud/HeadsUpDisplay.h"
#include "widgets/AssetDrag.h"

#include <QMimeData>

namespace
{
// A pixel beside the tree: a click here clears the selection, and a drag from here turns the
// camera.
constexpr RylVector2 c_vecSky(120.0f, 250.0f);

class TreeWindowInput : public CTreeWindowTest
{
protected:
    TreeWindowInput() { Show(); }

    RylVector2 OnTrunk() const { return PixelOf({0.0f, 0.0f, 6.0f}); }
    // Hands the event straight to the window, without the drag moves that come before a real drop.
    void Drop(const QMimeData& mime, const RylVector2& vecPixel)
    {
        QDropEvent event(ToWidget(vecPixel), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        m_window.DropEvent(&event);
        Frame();
    }

    // Member initializers run before the constructor's body, so the trunk is already in the model
    // when the window is first shown.
    CGenerator* m_pTrunk = AddTrunk();
};
} // namespace

TEST_F(TreeWindowInput, AClickSelectsWhatIsUnderItAndADragTurnsTheCamera)
{
    Click(OnTrunk());
    EXPECT_TRUE(m_pTrunk->IsSelected());

    const RylVector3 vecBefore = m_display.GetActiveView().m_vecPosition;
    // A press that moves this far is no click: releasing it must not clear the selection, although
    // nothing lies under the pointer.
    Drag(c_vecSky, c_vecSky + RylVector2(80.0f, 0.0f));
    Frame();
    EXPECT_GT(Distance(m_display.GetActiveView().m_vecPosition, vecBefore), 1.0f);
    EXPECT_TRUE(m_pTrunk->IsSelected());

    Click(c_vecSky);
    EXPECT_FALSE(m_pTrunk->IsSelected());
}

TEST_F(TreeWindowInput, ADragWithTheSpaceKeyDrawsABranch)
{
    m_app.m_setKeys = {' '};
    const RylVector2 vecStart = OnTrunk();
    Press(vecStart);
    for (int i = 1; i <= 6; ++i)
    {
        Move(vecStart + RylVector2(20.0f, 8.0f) * float(i));
        Frame();
    }
    Release();
    // The space key has to be up before the click below, which is meant to select and not to draw.
    m_app.m_setKeys.clear();
    Frame();

    // The tree generator, the trunk and the new branch. The click then hits the middle of the
    // stroke, at its third of six steps.
    ASSERT_EQ(m_model.m_vGenerators.size(), 3u);
    Click(vecStart + RylVector2(60.0f, 24.0f));
    EXPECT_TRUE(m_model.m_vGenerators.back()->IsSelected());
}

TEST_F(TreeWindowInput, AFocusModeLastsForOneClick)
{
    Key(Qt::Key_N);
    EXPECT_EQ(m_pwView->cursor().shape(), Qt::BitmapCursor);
    Click(PixelOf({0.0f, 0.0f, 2.0f}));
    Frame();
    EXPECT_FALSE(m_window.IsInFocusMode());
    EXPECT_NE(m_pwView->cursor().shape(), Qt::BitmapCursor);
    // The clicked point must end up near the middle of the view, which is 640 by 480 pixels.
    EXPECT_LT(Distance(PixelOf({0.0f, 0.0f, 2.0f}), RylVector2(320.0f, 240.0f)), 30.0f);
}

TEST_F(TreeWindowInput, KeysActOnlyWithTheirOwnModifiers)
{
    const auto GetMode = [&] { return m_window.Property(EWindow::ManipulatorMode).GetInt(); };
    // The key of the mode that is already on switches it off: the first R gives 3 and the second
    // 0.
    for (const auto& [nKey, nMode] :
         {std::pair(Qt::Key_E, 2), {Qt::Key_R, 3}, {Qt::Key_R, 0}, {Qt::Key_W, 1}, {Qt::Key_Q, 0}})
    {
        Key(nKey);
        EXPECT_EQ(GetMode(), nMode);
    }
    // While a mouse button is down the mode keys do nothing, so W leaves the mode at 0.
    Press(c_vecSky);
    Key(Qt::Key_W);
    Release();
    EXPECT_EQ(GetMode(), 0);

    // With Shift added the shortcut does not match, and the render mode stays at its starting
    // value. The plain 3 belongs to another command, which hides the branches.
    Key(Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(m_model.m_eRenderMode, ERenderMode::Realistic);
    Key(Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(m_model.m_eRenderMode, ERenderMode::Unlit);
    Key(Qt::Key_3);
    EXPECT_FALSE(m_model.m_uiDrawFlags & DRAW_BRANCHES);
}

TEST_F(TreeWindowInput, TheTildeKeyCyclesThroughTheSelectionStyles)
{
    m_model.SetHighlightStyle(int(ESelectionStyle::Outline));
    // Three steps lead round to the outline again. The last case shows that the key works without
    // Shift too.
    for (const auto& [modifiers, eNext] :
         {std::pair{Qt::KeyboardModifiers(Qt::ShiftModifier), ESelectionStyle::Wireframe},
          {Qt::ShiftModifier, ESelectionStyle::Box},
          {Qt::ShiftModifier, ESelectionStyle::Outline},
          {Qt::NoModifier, ESelectionStyle::Wireframe}})
    {
        Key(Qt::Key_AsciiTilde, modifiers);
        EXPECT_EQ(m_model.m_eHighlightStyle, eNext);
    }
}

TEST_F(TreeWindowInput, DeletingInTheMiddleOfADragIsSafe)
{
    Key(Qt::Key_Tab);
    Click(OnTrunk());
    Frame();
    Press(OnTrunk());
    Move(OnTrunk() + RylVector2(10.0f, 0.0f));
    // The button is still down when the trunk goes, so the next move and the release must cope
    // with a drag whose object no longer exists. Only the tree generator remains.
    Key(Qt::Key_Tab);
    Key(Qt::Key_Delete);
    Move(OnTrunk() + RylVector2(20.0f, 0.0f));
    Frame();
    Release();
    EXPECT_EQ(m_model.m_vGenerators.size(), 1u);
    EXPECT_FALSE(m_window.IsManipulating());
}

TEST_F(TreeWindowInput, ADragTurnsTheLightAboutOneAxisAtATime)
{
    const auto GetAxis = [&] { return m_model.GetLight()->GetMatrix().Row(2); };
    const RylVector3 vecBefore = GetAxis();
    m_app.m_setKeys = {'V'};
    // The larger part of a movement decides the axis: 32 across beats 8 down, so the light turns
    // about z by 32 and the 8 is ignored.
    Drag(c_vecSky, c_vecSky + RylVector2(32.0f, 8.0f));
    EXPECT_TRUE(IsNear(GetAxis(), vecBefore * RylMatrix3::Rotation(c_vecUnitZ, 32.0f), 1e-3f));

    m_window.RotateLightByDrag({3.0f, -40.0f});
    // Here the vertical part wins, and 40 pixels raise the light by 10 degrees. The first turn was
    // about z and left the height unchanged, so vecBefore.z still serves as the start.
    EXPECT_NEAR(std::asin(GetAxis().z) - std::asin(vecBefore.z), 10.0f * c_fTwoPi / 360.0f, 1e-3f);
}

TEST_F(TreeWindowInput, TheLodSliderTakesInputOnlyWhileItIsShown)
{
    SetProperty(m_model.GetTreeGenerator(), "Level of Detail:Enabled", 1);
    m_model.m_pRootNode->SetLodPreviewStyle(int(ELodPreviewStyle::Manual));
    Frame();
    const SSliderTrack track = m_window.GetHud().GetLodSlider().GetTrack();
    // Both ends lie 2 pixels above their points on the track, so the offset of the grip cancels
    // out. A quarter of the way down stands for 0.75.
    Drag({26.0f, track.m_fTop - 2.0f}, {26.0f, track.GetY(0.25f) - 2.0f});
    EXPECT_NEAR(m_model.m_sLod.m_fManualFraction, 0.75f, 0.01f);

    m_window.ToggleOverlay();
    Frame();
    EXPECT_FALSE(m_window.GetHud().HitTestLodSlider({26.0f, track.GetY(0.25f)}));
}

TEST_F(TreeWindowInput, TheWindWidgetSetsStrengthAndGusts)
{
    CFan& fan = *m_model.GetFan();
    SetProperty(&fan, "Settings:Enabled", 1);
    SetProperty(&fan, "Gusting:Enabled", 1);
    SetProperty(&fan, "Settings:Strength", 0.1);
    fan.SetGustStrength(0.5f);
    fan.SetGustVariance(0.1f);
    fan.SetWindWidgetValue(0.0f);
    Frame();
    const SSliderTrack track = m_window.GetHud().GetWindWidget().GetTrack();
    // Turns a distance from the right edge and a fraction of the track into a pixel. The columns
    // at 40, 26 and 12 hold different handles.
    const auto At = [&](float fFromRight, float f) { return RylVector2(640.0f - fFromRight, track.GetY(f)); };

    // Moving up by 0.3 raises the variance from 0.1 to 0.4.
    Drag(At(26, 0.6f), At(26, 0.9f));
    EXPECT_NEAR(fan.GetGustVariance(), 0.4f, 0.02f);
    Drag(At(40, 0.1f), At(40, 0.3f));
    EXPECT_NEAR(fan.FindProperty("Settings:Strength")->GetFloat(), 0.3, 0.02);
    // The order of the drags matters: strength is now 0.3 and gust strength 0.5, so the gust
    // handle is found at 0.8. Pulled below the strength, it stops at 0.026 instead of going
    // negative.
    Drag(At(40, 0.8f), At(40, 0.0f));
    EXPECT_FLOAT_EQ(fan.GetGustStrength(), 0.026f);
    Drag(At(12, 0.0f), At(12, 0.5f));
    EXPECT_NEAR(fan.GetWindWidgetValue(), 0.5f, 0.02f);
}

TEST_F(TreeWindowInput, OnlyAWholeDropOfAKnownAssetIsApplied)
{
    m_model.GetAssets().AddMaterial("Bark");
    const int nMaterial = m_model.GetAssets().GetMaterials().back().ID;
    m_model.OnMaterialsChanged(/*bGenerators=*/true, /*bNodes=*/true);
    // Closes the step left by adding the material, so that an open step after the two refused
    // drops could only come from them.
    m_window.CloseUndoStep();

    QMimeData cutShort;
    cutShort.setData("Vq_Material", "short");
    QMimeData stale;
    // Well formed, but no material has this ID.
    WriteAssetDrag(stale, {EAssetKind::Material, 0, nMaterial + 50});
    Drop(cutShort, OnTrunk());
    Drop(stale, OnTrunk());
    EXPECT_FALSE(m_window.IsUndoStepOpen());

    QMimeData whole;
    WriteAssetDrag(whole, {EAssetKind::Material, 0, nMaterial});
    Drop(whole, OnTrunk());
    std::set<int> setCopied;
    std::set<int> setAtlased;
    m_model.CollectUsedMaterialIds(setCopied, setAtlased);
    // Either set will do, since the test asks only whether the material is used.
    EXPECT_TRUE(setCopied.contains(nMaterial) || setAtlased.contains(nMaterial));
}
