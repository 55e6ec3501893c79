/*
 * Drives the tree window through its menus, ribbon and dialogs and checks what changes in the
 * model. The fixture fills a menu with one of the window's fill functions, finds an entry by its
 * path and triggers it, then refreshes the window and closes the undo step, so that a choice can
 * be undone by itself. Check marks and enabled states are set while a menu is filled, so a test
 * opens the menu again to see the effect of a choice. Some tests call the window's slots directly,
 * to cover calls that come without an action.
 */
#include "assets/Assets.h"
#include "model/forces/CollisionObject.h"
#include "model/nodes/root/StartNode.h"
#include "model/wind/Fan.h"
#include "support/model/ForceFixture.h"
#include "support/tree_window/ModalAnswer.h"
#include "support/tree_window/WindowFixture.h"
#include "tree_window/menus/CollisionDialog.h"
#include "tree_window/menus/WindowMenus.h"
#include "widgets/Shell.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>

namespace
{
using FillFunction = void (*)(QMenu&, CTreeWindow&);

// Keeps one menu open at a time. Actions returned by Find belong to that menu or its submenus and
// must not be used after the next Open or Choose.
class Menus : public CTreeWindowTest
{
protected:
    QMenu& Open(FillFunction pFill)
    {
        m_pwMenu = std::make_unique<QMenu>();
        pFill(*m_pwMenu, m_window);
        return *m_pwMenu;
    }

    // The path leads through submenus with ">", and leaves the keys out.
    static QAction* Find(const QMenu& menu, const QString& strPath)
    {
        for (QAction* pAction : menu.actions())
        {
            // The text after a tab is the shortcut, so it is cut off before comparing.
            // "Window>Layout>Four" matches "Window" here and searches its submenu for
            // "Layout>Four". An entry followed by ">" must have a submenu, and only the first
            // match is followed.
            if (pAction->text().section('\t', 0, 0) == strPath.section('>', 0, 0))
                return strPath.contains('>') ? Find(*pAction->menu(), strPath.section('>', 1)) : pAction;
        }
        return nullptr;
    }

    // A missing or disabled entry fails the test, but the assertion leaves only this method, so
    // the calling test runs on.
    void Choose(FillFunction pFill, const QString& strPath)
    {
        QAction* pAction = Find(Open(pFill), strPath);
        ASSERT_TRUE(pAction && pAction->isEnabled()) << strPath.toStdString();
        pAction->trigger();
        m_window.RefreshIfDirty();
        m_window.CloseUndoStep();
    }

    // Writes a menu as one line: "|" between entries, "-" for a separator and "*" before a checked
    // entry. Submenus appear by their title alone.
    static std::string List(const QMenu& menu)
    {
        QStringList entries;
        for (const QAction* pAction : menu.actions())
            entries << (pAction->isSeparator()
                            ? "-"
                            : (pAction->isChecked() ? "*" : "") + pAction->text().section('\t', 0, 0));
        return entries.join('|').toStdString();
    }

    // Searches by tool tip because the text of a button is empty while the ribbon is compressed. A
    // button must match, since the result is dereferenced at once.
    QPushButton* FindButton(const QWidget& parent, const QString& strToolTipStart)
    {
        const QList<QPushButton*> buttons = parent.findChildren<QPushButton*>();
        return *std::ranges::find_if(buttons,
                                     [&](auto* pwButton) { return pwButton->toolTip().startsWith(strToolTipStart); });
    }

    // Owns the menu last opened, which lets a test look at it further without filling it again.
    std::unique_ptr<QMenu> m_pwMenu;
};
} // namespace

TEST_F(Menus, AChosenEntryIsCheckedAtTheNextOpening)
{
    const std::pair<FillFunction, const char*> aChoices[] = {{FillRenderModeMenu, "Unlit"},
                                                             {FillShowMenu, "Normals"},
                                                             {FillShowMenu, "Edges"},
                                                             {FillShowMenu, "Selection style>Box"},
                                                             {FillTransformMenu, "Rotate"},
                                                             {FillContextMenu, "Window>Layout>Four"},
                                                             {FillContextMenu, "Window>Navigation>Traveler"},
                                                             {FillViewportMenu, "Disable background image"},
                                                             {FillViewportMenu, "Demo camera"},
                                                             {FillViewportMenu, "XZ Plane"},
                                                             {FillWindMenu, "Enabled"}};
    Show();
    for (const auto& [pFill, pszPath] : aChoices)
    {
        // The choices add up in one window, so an entry must still be unchecked when its turn
        // comes. Otherwise the check after choosing it would prove nothing.
        EXPECT_FALSE(Find(Open(pFill), pszPath)->isChecked()) << pszPath;
        Choose(pFill, pszPath);
        Frame();
        EXPECT_TRUE(Find(Open(pFill), pszPath)->isChecked()) << pszPath;
    }
    EXPECT_FALSE(Find(Open(FillContextMenu), "Window>Navigation>Standard")->isEnabled());
}

TEST_F(Menus, StylesThatAreNotDrawnShowAsTheNearestThatIs)
{
    for (const auto& [pszChosen, pszShown] : {std::pair("None", "Box"), {"Highlight", "Outline"}, {"Frame", "Box"}})
    {
        // The chosen style has an entry of its own, but the check mark lands on the style that is
        // drawn in its place.
        Choose(FillSelectionStyleMenu, pszChosen);
        EXPECT_TRUE(Find(Open(FillSelectionStyleMenu), pszShown)->isChecked()) << pszChosen;
    }
}

TEST_F(Menus, TheForcesMenuGrowsWithTheForces)
{
    EXPECT_EQ(List(Open(FillForcesMenu)), "Add force");
    EXPECT_EQ(List(*Find(*m_pwMenu, "Add force>Mesh")->menu()), "No specified mesh");

    Choose(FillForcesMenu, "Add force>Magnet");
    // A star marks a selected force, and a new force starts out selected. "Select all" joins the
    // list only once there are two forces.
    EXPECT_EQ(List(Open(FillForcesMenu)), "Toggle visibility|-|*Magnet|-|Add force");
    Choose(FillForcesMenu, "Add force>Curl");
    Choose(FillForcesMenu, "Select all");
    EXPECT_EQ(List(Open(FillForcesMenu)), "Toggle visibility|-|Select all|-|*Magnet|*Curl|-|Add force");
    Choose(FillContextMenu, "Select>Forces>Magnet");
    EXPECT_EQ(List(Open(FillForcesMenu)), "Toggle visibility|-|Select all|-|*Magnet|Curl|-|Add force");

    // The force goes while its entry is still on show.
    m_window.Undo();
    // This is still the menu listed above, whose Curl entry now stands for a force that is gone.
    // Triggering it must neither fail nor select Magnet instead.
    Find(*m_pwMenu, "Curl")->trigger();
    EXPECT_EQ(List(Open(FillForcesMenu)), "Toggle visibility|-|Magnet|-|Add force");
}

TEST_F(Menus, AMeshForceIsNamedAfterItsMeshAndCanBeUndone)
{
    // Valid force types run from 0 to c_nForceTypeCount - 1, so both calls lie just outside and
    // add nothing.
    EXPECT_EQ(m_window.AddForce(c_nForceTypeCount), nullptr);
    EXPECT_EQ(m_window.AddForce(-1), nullptr);

    const int nMesh = AddFloorMesh(m_model);
    const std::string strMesh = m_model.GetAssets().ListMeshes().front().m_strName;
    // With Alt held the offer ends in a force at once, so no menu or dialog has to be answered
    // here.
    m_app.m_bAlt = true;
    m_window.OfferMeshForce(0);
    m_window.CloseUndoStep();
    m_model.ComputeAndCull();

    ASSERT_EQ(m_model.m_vForceObjects.size(), 1u);
    const CForceObject* pForce = m_model.GetLastForceObject();
    EXPECT_EQ(pForce->GetName(), strMesh);
    EXPECT_TRUE(pForce->IsMeshForce());
    EXPECT_EQ(pForce->Property(EForce::Mesh).GetInt(), nMesh);
    // The new force must be in the window's object list exactly once, neither missing nor entered
    // twice.
    EXPECT_EQ(std::ranges::count(*m_window.GetObjectList(), pForce), 1);

    EXPECT_EQ(m_window.GetUndoName(), "new force");
    m_window.Undo();
    EXPECT_TRUE(m_model.m_vForceObjects.empty());
}

TEST_F(Menus, CollisionObjectsTakeTheFirstFreeNameAndModifyTheDocument)
{
    // The document has to start unmodified, or the check after the first sphere could not tell who
    // modified it.
    ASSERT_FALSE(m_window.IsModified());
    Choose(FillCollisionObjectsMenu, "Add collision object>Sphere");
    EXPECT_TRUE(m_window.IsModified());
    Choose(FillAddSceneObjectMenu, "Add collision object>Sphere");
    // Selects the first sphere so that deleting it frees the number 1. The third sphere then
    // becomes "Sphere 1" although "Sphere 2" exists, and the list keeps the order of creation.
    // Capsules count on their own and start at 1.
    Choose(FillCollisionObjectsMenu, "Sphere 1");
    m_window.DeleteSelection();
    Choose(FillContextMenu, "Add collision object>Sphere");
    Choose(FillContextMenu, "Add collision object>Capsule");

    EXPECT_EQ(List(*Find(Open(FillContextMenu), "Select>Collision Objects")->menu()),
              "All|-|Sphere 2|Sphere 1|*Capsule 1");
    const SCollisionShape shape = m_model.m_vCollisionObjects.back()->GetShape();
    EXPECT_TRUE(shape.m_bCapsule);
    EXPECT_NEAR(shape.m_vecEnd.z, 5.0f, 1e-5f);
}

// One hidden is enough for the toggle to show them all; only when none is hidden does it hide them.
TEST_F(Menus, TheVisibilityToggleShowsAllWhenAnyIsHidden)
{
    for (int i = 0; i < 3; ++i)
    {
        m_window.AddForce(int(EForceType::Twist));
        m_window.SlotAddCollisionSphere();
    }
    // Only the middle object of each kind is hidden, so both kinds start as "-h-". The first
    // toggle has to give "---" and the second "hhh".
    m_model.m_vForceObjects[1]->SetHidden(true);
    m_model.m_vCollisionObjects[1]->SetHidden(true);

    const auto Hidden = [](const auto& objects) {
        std::string strHidden;
        for (const RylDisplayObject* pObject : objects)
            strHidden += pObject->IsHidden() ? 'h' : '-';
        return strHidden;
    };
    // The state is read through functions because it has to be taken anew after each toggle.
    const std::pair<FillFunction, std::function<std::string()>> aKinds[] = {
        {FillForcesMenu, [&] { return Hidden(m_model.m_vForceObjects); }},
        {FillCollisionObjectsMenu, [&] { return Hidden(m_model.m_vCollisionObjects); }}};
    for (const auto& [pFill, HiddenNow] : aKinds)
    {
        Choose(pFill, "Toggle visibility");
        EXPECT_EQ(HiddenNow(), "---");
        Choose(pFill, "Toggle visibility");
        EXPECT_EQ(HiddenNow(), "hhh");
    }
}

TEST_F(Menus, GeometryIsOfferedOnlyBelowGenerators)
{
    // Stands in for the editor's shell. It is not passed to anything: constructing it is enough
    // for the menus to find it, so it must live as long as menus are opened. m_nAdded keeps the
    // node template that the menu asked for.
    struct CEditorShell : CShell
    {
        void FillAddGeneratorMenu(QMenu& menu) override { menu.addAction("Trunk"); }
        void AddDefaultGenerator(int nNodeTemplate) override { m_nAdded = nNodeTemplate; }
        int m_nAdded = 0;
    } shell;

    m_app.SelectAll(false);
    // Opening the menu with nothing selected selects the tree generator as the parent of the new
    // geometry. That is why the next opening already says "to selected". The tree generator itself
    // cannot be cut.
    EXPECT_TRUE(Find(Open(FillContextMenu), "Add geometry>Trunk"));
    EXPECT_TRUE(m_model.GetTreeGenerator()->IsSelected());
    EXPECT_TRUE(Find(Open(FillContextMenu), "Add geometry to selected>Trunk"));
    EXPECT_FALSE(Find(*m_pwMenu, "Add default Leaf"));
    EXPECT_FALSE(Find(*m_pwMenu, "Cut")->isEnabled());

    // Shift is held while the menu is filled, and the default leaf is then on offer.
    m_app.m_bShift = true;
    Choose(FillAddGeometryMenu, "Add default Leaf");
    EXPECT_EQ(m_model.GetNodeTemplate(shell.m_nAdded)->GetClassName(), "Leaf");

    m_window.SlotAllowNodeEditing();
    EXPECT_TRUE(List(Open(FillContextMenu)).starts_with("Add force|"));
    m_window.SlotAllowNodeEditing();
    // Back among the generators, the new force is selected. It cannot carry geometry, so the menu
    // again starts with the forces, but unlike the tree generator it can be cut.
    m_window.AddForce(int(EForceType::Twist));
    EXPECT_TRUE(List(Open(FillContextMenu)).starts_with("Add force|"));
    EXPECT_TRUE(Find(*m_pwMenu, "Cut")->isEnabled());
}

TEST_F(Menus, TheExtrasComeBackAsTheyWereUnlessAFlagWasChosenSince)
{
    // Returns only the extra flags that are left on after the toggle, so other draw flags do not
    // disturb the comparison.
    const auto ToggleExtras = [&] {
        m_window.SlotToggleExtras();
        return m_model.m_uiDrawFlags & c_uiExtraDrawFlags;
    };
    m_window.ToggleDrawFlags(DRAW_FRAME | DRAW_NORMALS);
    EXPECT_EQ(ToggleExtras(), 0u);
    EXPECT_EQ(ToggleExtras(), DRAW_FRAME | DRAW_NORMALS);
    EXPECT_EQ(ToggleExtras(), 0u);
    // Choosing a flag by hand drops the remembered set. With nothing to bring back, the toggle
    // switches on the bones alone instead of the frame and the normals.
    Choose(FillShowMenu, "Fronds");
    EXPECT_EQ(ToggleExtras(), DRAW_BONES);
}

TEST_F(Menus, TheDegradationButtonBringsBackWhatItSwitchedOff)
{
    // A reference, so Switches reads the settings as they are at each call.
    const SDegradationSettings& now = m_model.m_sDegradation;
    const auto Switches = [&] {
        return std::tuple(now.m_bEnabled, now.m_bInteractiveEnabled, now.m_bLowDetailNavigation);
    };
    m_model.ComputeAndCull();
    m_model.m_pRootNode->SetLowDetailNavigation(false);
    m_model.m_pRootNode->SetInteractiveDegradation(true);

    // The first press switches all three off. The second brings back just the interactive switch,
    // which was on before, and leaves low detail navigation off.
    m_window.SlotDegradationButton();
    EXPECT_EQ(Switches(), std::tuple(false, false, false));
    m_window.SlotDegradationButton();
    EXPECT_EQ(Switches(), std::tuple(false, true, false));
}

TEST_F(Menus, TheRibbonShowsTheModesAndStaysCompressedInNewWindows)
{
    m_window.BuildToolbar(*m_pwGroup);
    Show({1200, 480}); // wide enough for the texts in two rows
    QPushButton* pwMode = FindButton(*m_pwGroup, "Toggle between");
    QPushButton* pwFastEdit = FindButton(*m_pwGroup, "Enable this option");
    // The test compares with the value found here, so it does not depend on the default.
    const bool bFastEdit = m_model.m_sDegradation.m_bInteractiveEnabled;

    pwMode->click();
    EXPECT_TRUE(m_model.m_bNodeEditing);
    EXPECT_EQ(pwMode->text(), "Nodes");
    pwFastEdit->click();
    EXPECT_NE(m_model.m_sDegradation.m_bInteractiveEnabled, bFastEdit);

    // This change does not come from the button. Bringing the tool bar up to date must set the
    // button's check state, and must keep the button itself, since pwFastEdit is still used.
    m_window.SlotToggleInteractiveDegradation();
    m_window.CreateToolBar();
    EXPECT_EQ(m_model.m_sDegradation.m_bInteractiveEnabled, bFastEdit);
    EXPECT_EQ(pwFastEdit->isChecked(), bFastEdit);

    FindButton(*m_pwGroup, "Collapse")->click();
    pwMode->click();
    EXPECT_EQ(pwMode->text(), "");

    // The group takes ownership of the window, so the plain pointer is kept only to reach it. Its
    // ribbon starts compressed because that setting is shared between windows. The last click on
    // "Collapse" expands it again and so restores the shared setting.
    auto* pOther = new CTreeWindow;
    CDisplaySystemGroupWidget otherGroup{std::unique_ptr<CTreeWindow>(pOther)};
    pOther->BuildToolbar(otherGroup);
    EXPECT_EQ(FindButton(otherGroup, "Toggle between")->text(), "");
    FindButton(otherGroup, "Collapse")->click();
    EXPECT_EQ(FindButton(otherGroup, "Toggle between")->text(), "Generators");
}

TEST(CollisionDialog, GivesBackEverySettingWithinItsRange)
{
    // Puts the settings into a tuple so that a single comparison covers them all.
    const auto Fields = [](const SCollisionDialogSettings& s) {
        return std::tuple(s.m_bClearExisting, s.m_bCapsules, s.m_nBranchCapsules, s.m_fEncompassPercentage,
                          s.m_bSpheres, s.m_bSphereLeaves, s.m_bSphereForces, s.m_bSphereZones, s.m_nLeafSpheres,
                          s.m_fLeafEncompassPercentage);
    };
    using S = SCollisionDialogSettings;
    // Switches off one option per round, so that an option lost in the dialog or exchanged with
    // another shows up.
    for (bool S::*pSwitch : {&S::m_bClearExisting, &S::m_bCapsules, &S::m_bSpheres, &S::m_bSphereLeaves,
                             &S::m_bSphereForces, &S::m_bSphereZones})
    {
        // 7 capsules are within range and come back unchanged, while 20000 spheres are above the
        // limit and come back as 10000.
        S settings{.m_nBranchCapsules = 7, .m_nLeafSpheres = 20000};
        settings.*pSwitch = false;
        const S shown = CCollisionDialog(settings).GetSettings();
        settings.m_nLeafSpheres = 10000;
        EXPECT_EQ(Fields(shown), Fields(settings));
    }
}

TEST_F(Menus, CollisionPrimitivesAreGeneratedOnlyOnOk)
{
    AddTrunk();
    Show();
    for (const bool bOk : {false, true})
    {
        // The answer has to be prepared first, because the dialog is modal and the trigger below
        // returns only when it is closed. The cancelled round comes first, while the settings
        // still hold their default of 3: the 1 typed in must not reach the model.
        AnswerNextDialog([=](QDialog& dialog) {
            FindField<QDoubleSpinBox>(dialog, "Number").setValue(1.0);
            dialog.done(bOk ? QDialog::Accepted : QDialog::Rejected);
        });
        Choose(FillCollisionObjectsMenu, "Generate collision primitives...");
        EXPECT_EQ(m_model.m_sCollisionSettings.m_nBranchCapsules, bOk ? 1 : 3);
        EXPECT_EQ(m_model.m_vCollisionObjects.size(), bOk ? 1u : 0u);
    }
}

TEST_F(Menus, TheWindMenuCarriesItsCommandsInItsEntries)
{
    Show();
    Choose(FillWindMenu, "Enabled");
    ASSERT_TRUE(m_model.IsWindOn());
    // Whether gusting starts on is left open, so only the change is checked.
    const bool bGusting = m_model.GetFan()->IsGusting();
    Choose(FillWindMenu, "Gusting");
    EXPECT_NE(m_model.GetFan()->IsGusting(), bGusting);

    Choose(FillWindMenu, "Copy");
    EXPECT_TRUE(Find(Open(FillWindMenu), "Paste")->isEnabled());
    Choose(FillWindMenu, "Enabled");
    EXPECT_FALSE(m_model.IsWindOn());
}

TEST_F(Menus, ASlotTakesOnlyAValueOfItsOwnFromTheAction)
{
    const ERenderMode eBefore = m_model.m_eRenderMode;
    // Called directly, the slots have no sending action to read a value from, and must leave
    // everything as it is.
    m_window.SlotSetRenderMode(); // without an action
    m_window.SlotWindMenuResult();
    EXPECT_EQ(m_model.m_eRenderMode, eBefore);
    EXPECT_FALSE(m_model.IsWindOn());

    QAction action;
    QObject::connect(&action, &QAction::triggered, &m_window, &CTreeWindow::SlotSetRenderMode);
    // 13 and -1 lie outside the render modes, and the text is not a number. The valid value after
    // the loop shows that the connection works, so the refusals come from the slot.
    for (const QVariant& value : {QVariant(13), QVariant(-1), QVariant("unlit")})
    {
        action.setData(value);
        action.trigger();
        EXPECT_EQ(m_model.m_eRenderMode, eBefore) << value.toString().toStdString();
    }
    action.setData(int(ERenderMode::Unlit));
    action.trigger();
    EXPECT_EQ(m_model.m_eRenderMode, ERenderMode::Unlit);
}

TEST_F(Menus, TheRenderModeGoesBackAndTheZoomTakesAllOrTheSelection)
{
    m_model.SetRenderMode(ERenderMode::Unlit);
    m_model.SetRenderMode(ERenderMode::Wireframe);
    // The slot swaps the current mode with the one before, so calling it twice returns to the
    // wireframe.
    m_window.SlotRenderMode();
    EXPECT_EQ(m_model.m_eRenderMode, ERenderMode::Unlit);
    m_window.SlotRenderMode();
    EXPECT_EQ(m_model.m_eRenderMode, ERenderMode::Wireframe);

    // A sphere of radius 5 at the foot of a trunk 20 long: framed alone, it looks larger.
    AddTrunk();
    Show();
    m_window.SlotAddCollisionSphere();
    // The distance on screen between the foot of the trunk and a point 5 above it, which grows as
    // the camera comes closer.
    const auto Span = [&] { return Distance(PixelOf({0.0f, 0.0f, 5.0f}), PixelOf({})); };
    m_window.SlotZoomAll();
    Frame();
    const float fWhole = Span();

    QAction action;
    QObject::connect(&action, &QAction::triggered, &m_window, &CTreeWindow::SlotZoomResult);
    // False frames the selection, here the new sphere, and true the whole tree. The second false
    // moves the camera close again, so that the last case, which has no action and must frame the
    // whole, really has to change the view.
    const std::pair<QVariant, bool> aCases[] = {{false, false}, {true, true}, {false, false}, {QVariant(), true}};
    for (const auto& [value, bWhole] : aCases)
    {
        if (value.isValid())
        {
            action.setData(value);
            action.trigger();
        }
        else
        {
            m_window.SlotZoomResult(); // without an action
        }
        Frame();
        if (bWhole)
            EXPECT_NEAR(Span(), fWhole, 1.0f) << value.toString().toStdString();
        else
            EXPECT_GT(Span(), 1.5f * fWhole) << value.toString().toStdString();
    }
}

TEST_F(Menus, TheSelectedNodesAreDrawnByHandAndBackUnderTheirUndoLabel)
{
    CGenerator* pTrunk = AddTrunk();
    m_model.ComputeAndCull();
    ASSERT_EQ(pTrunk->GetNodes().size(), 1u);
    CNode& trunk = *pTrunk->GetNodes().front();
    m_window.SlotAllowNodeEditing();
    EXPECT_FALSE(Find(Open(FillContextMenu), "Toggle hand drawn")->isEnabled());

    trunk.SetSelected(true);
    // The same entry switches both ways. Undoing the second switch therefore leaves the trunk
    // drawn by hand.
    for (const bool bDrawn : {true, false})
    {
        Choose(FillContextMenu, "Toggle hand drawn");
        EXPECT_EQ(trunk.IsHandDrawn(), bDrawn);
        EXPECT_EQ(m_window.GetUndoName(), "Toggle hand drawn");
    }
    m_window.Undo();
    EXPECT_TRUE(trunk.IsHandDrawn());

    // Only branches can be drawn.
    m_app.SelectAll(false);
    const CGenerator* pLeaves = Add("Leaf", pTrunk, 2);
    m_model.ComputeAndCull();
    // The selection was cleared above, so the leaf is the only selected node and the trunk cannot
    // enable the entry.
    pLeaves->GetNodes().front()->SetSelected(true);
    EXPECT_FALSE(Find(Open(FillContextMenu), "Toggle hand drawn")->isEnabled());
}
