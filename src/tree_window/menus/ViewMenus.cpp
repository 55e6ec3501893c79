/*
 * Fills the menus that change how a tree window draws its model, what is selected, which
 * manipulator is active and how the wind blows. Most entries come from tables that pair a text
 * with a value; the value is turned into an int and handed to one slot of the window that serves
 * the whole group. Check marks and enabled states are read from the model, the window or the
 * application as the menu is filled, and nothing here updates them afterwards. The wind and fan
 * entries share a single slot, so their numbers must stay distinct within EWindMenuCommand.
 */
#include "display/manipulators/TransformManipulator.h"
#include "framework/app/RylSysApp.h"
#include "framework/properties/RylProperty.h"
#include "model/wind/Fan.h"
#include "tree_window/menus/MenuChoices.h"
#include "tree_window/menus/MenuEntries.h"
#include "tree_window/menus/WindowMenus.h"

#include <span>

namespace
{
// The model draws the first list, and takes the nearest of them for any other style.
constexpr SMenuChoice<int> c_aDrawnStyles[] = {{"Outline", 1}, {"Wireframe", 2}, {"Box", 4}};
// The numbers are compared with m_eHighlightStyle cast to int, so they have to follow that enum.
constexpr SMenuChoice<int> c_aAllStyles[] = {{"Highlight", 0}, {"Outline", 1}, {"Wireframe", 2},
                                             {"Frame", 3},     {"Box", 4},     {"None", 5}};

constexpr SMenuChoice<ESelectionAction> c_aSelectionActions[] = {
    {"Parent\tDown", ESelectionAction::Parent},
    {"Next sibling\tRight", ESelectionAction::NextSibling},
    {"Previous sibling\tLeft", ESelectionAction::PreviousSibling},
    {"All siblings", ESelectionAction::AllSiblings},
    {"Child\tUp", ESelectionAction::Child},
    {"All children", ESelectionAction::AllChildren}};

// Each value is added to FirstConditions in the wind menu, so the commands from there on must run
// in the order of EWindConditions.
constexpr SMenuChoice<EWindConditions> c_aWindConditions[] = {
    {"Breezy", EWindConditions::Breezy},
    {"Calm, occasional gusts", EWindConditions::CalmWithGusts},
    {"Calm, occasional breezes", EWindConditions::CalmWithBreezes},
    {"Calm", EWindConditions::Calm},
    {"Stormy", EWindConditions::Stormy}};

// The caller picks the list of styles. If the current style is not in it, no entry is checked:
// style 3, "Frame", leaves the shorter list without a mark.
void AddSelectionStyleEntries(QMenu& menu, CTreeWindow& window, std::span<const SMenuChoice<int>> styles)
{
    const SSelectionCounts& counts = CountSelection(window.m_cTreeModel);
    // Any kind of selected object will do, so the four counts are added up; with nothing selected
    // the entry is greyed out.
    AddEntry(menu, window, "Toggle highlighting\t~", &CTreeWindow::SlotToggleHighlighting)
        ->setEnabled(counts.m_nGenerators + counts.m_nNodes + counts.m_nForces + counts.m_nCollisionObjects > 0);
    menu.addSeparator();
    for (const auto& [pszText, nStyle] : styles)
    {
        SetCheckMark(AddValueEntry(menu, window, pszText, nStyle, &CTreeWindow::SlotSelectionStyleResult),
                     nStyle == int(window.m_cTreeModel.m_eHighlightStyle));
    }
}

void AddFanVisibilityMenu(QMenu& parent, CTreeWindow& window)
{
    QMenu& menu = *parent.addMenu("Show fan");
    for (const auto& choice : c_aFanVisibilities)
    {
        // The visibility is sent as an offset from FanAlways, so a visibility of value 2 becomes
        // the command FanAlways + 2. The fan commands must therefore be consecutive and in the
        // order of the visibility enum.
        const int nCommand = int(EWindMenuCommand::FanAlways) + int(choice.m_value);
        SetCheckMark(AddValueEntry(menu, window, choice.m_pszText, nCommand, &CTreeWindow::SlotWindMenuResult),
                     choice.m_value == SysApp().GetFanVisibility());
    }
}

QAction* AddWindEntry(QMenu& menu, CTreeWindow& window, const QString& strText, EWindMenuCommand eCommand)
{
    return AddValueEntry(menu, window, strText, int(eCommand), &CTreeWindow::SlotWindMenuResult);
}
} // namespace

void AddDrawFlagEntry(QMenu& menu, CTreeWindow& window, const QString& strText, uint32_t uiFlags)
{
    // One shared bit is enough for the check mark. An entry for the flags 0x6 is checked when the
    // model has only 0x2 set, so a mark on a combined entry does not prove that all its flags are
    // on.
    SetCheckMark(AddValueEntry(menu, window, strText, int(uiFlags), &CTreeWindow::SlotToggleDrawFlag),
                 (window.m_cTreeModel.m_uiDrawFlags & uiFlags) != 0);
}

void AddGeometryFlagEntries(QMenu& menu, CTreeWindow& window)
{
    for (const auto& [pszText, uiFlags] : c_aGeometryFlags)
        AddDrawFlagEntry(menu, window, pszText, uiFlags);
}

void FillRenderModeMenu(QMenu& menu, CTreeWindow& window)
{
    for (const auto& choice : c_aRenderModes)
    {
        // A row without a text marks a gap between groups and has no render mode to offer. It must
        // be caught before its text is used.
        if (!choice.m_pszText)
        {
            menu.addSeparator();
            continue;
        }
        SetCheckMark(
            AddValueEntry(menu, window, choice.m_pszText, int(choice.m_value), &CTreeWindow::SlotSetRenderMode),
            choice.m_value == window.m_cTreeModel.m_eRenderMode);
    }
}

void FillShowMenu(QMenu& menu, CTreeWindow& window)
{
    AddGeometryFlagEntries(menu, window);
    menu.addSeparator();
    for (const auto& [pszText, uiFlags] : c_aExtraFlags)
        AddDrawFlagEntry(menu, window, pszText, uiFlags);
    // The edges are a separate bool in the model and not a draw flag, so they need their own slot
    // in place of SlotToggleDrawFlag.
    AddCheckEntry(menu, window, "Edges", window.m_cTreeModel.m_bScribed, &CTreeWindow::SlotScribed);
    menu.addSeparator();
    // This submenu offers just the styles that the model draws, while FillSelectionStyleMenu
    // offers the full list.
    AddSelectionStyleEntries(*menu.addMenu("Selection style"), window, c_aDrawnStyles);
}

void FillSelectionStyleMenu(QMenu& menu, CTreeWindow& window)
{
    AddSelectionStyleEntries(menu, window, c_aAllStyles);
}

void FillSelectionActionMenu(QMenu& menu, CTreeWindow& window)
{
    for (const auto& choice : c_aSelectionActions)
        AddValueEntry(menu, window, choice.m_pszText, int(choice.m_value), &CTreeWindow::SlotSelectAction);
}

void FillTransformMenu(QMenu& menu, CTreeWindow& window)
{
    using enum EManipulatorMode;
    // The property holds the mode as an int. The four comparisons exclude one another, so at most
    // one entry is checked, and "Select" stands for having no manipulator.
    const auto eMode = EManipulatorMode(window.Property(EWindow::ManipulatorMode).GetInt());
    AddCheckEntry(menu, window, "Select", eMode == None, &CTreeWindow::SlotSelect);
    AddCheckEntry(menu, window, "Translate\tW", eMode == Translate, &CTreeWindow::SlotTranslate);
    AddCheckEntry(menu, window, "Rotate\tE", eMode == Rotate, &CTreeWindow::SlotRotate);
    AddCheckEntry(menu, window, "Scale\tR", eMode == Scale, &CTreeWindow::SlotScale);
}

void FillWindowMenu(QMenu& menu, CTreeWindow& window)
{
    AddEntry(menu, window, "Edit window properties...", &CTreeWindow::SlotWindowProperties);
    menu.addSeparator();
    AddCheckEntry(menu, window, "Overlay", window.IsOverlayOn(), &CTreeWindow::ToggleOverlay);
    AddCheckEntry(menu, window, "Light", window.IsLightOn(), &CTreeWindow::ToggleLight);
    // The other marks in this group come from the window, but the fan's visibility comes from the
    // application object. The wind menu shows the same submenu.
    AddFanVisibilityMenu(menu, window);
    AddCheckEntry(menu, window, "Axis indicator", window.IsAxisIndicatorOn(), &CTreeWindow::ToggleAxisIndicator);
    AddCheckEntry(menu, window, "Height indicator", window.IsHeightIndicatorOn(), &CTreeWindow::ToggleHeightIndicator);
    AddCheckEntry(menu, window, "Ground", window.IsGroundOn(), &CTreeWindow::ToggleGroundShadow);
    AddCheckEntry(menu, window, "Grid", window.IsGridOn(), &CTreeWindow::ToggleGrid);
    menu.addSeparator();
    AddEntry(menu, window, "Edit background properties...", &CTreeWindow::SlotEditBackground);
}

void FillWindMenu(QMenu& menu, CTreeWindow& window)
{
    using enum EWindMenuCommand;
    CTreeModel& model = window.m_cTreeModel;
    SetCheckMark(AddWindEntry(menu, window, "Enabled\t8", ToggleWind), model.IsWindOn());
    QAction* pGusting = AddWindEntry(menu, window, "Gusting", ToggleGusting);
    SetCheckMark(pGusting, model.GetFan()->IsGusting());
    // With the wind off, the entry still shows whether gusting is set but cannot be chosen. Its
    // check mark and its enabled state are independent.
    pGusting->setEnabled(model.IsWindOn());

    menu.addSeparator();
    AddWindEntry(menu, window, "Wind wizard...", WindWizard);
    QMenu& conditions = *menu.addMenu("Set conditions");
    for (const auto& choice : c_aWindConditions)
    {
        // For example, Stormy is sent as FirstConditions + int(EWindConditions::Stormy). These
        // entries carry no check mark, so the menu does not tell which conditions were set last.
        AddValueEntry(conditions, window, choice.m_pszText, int(FirstConditions) + int(choice.m_value),
                      &CTreeWindow::SlotWindMenuResult);
    }

    menu.addSeparator();
    AddWindEntry(menu, window, "Copy", CopyWind);
    // The question goes to the class and not to this model's fan, so the answer does not depend on
    // which window's menu is open.
    AddWindEntry(menu, window, "Paste", PasteWind)->setEnabled(CFan::HasCopiedWindSettings());

    menu.addSeparator();
    const SSelectionCounts& counts = CountSelection(model);
    AddWindEntry(menu, window, "Edit global wind properties", EditGlobalWind);
    // Only generators and nodes count here. With just a force or a collision object selected, the
    // entry stays disabled, unlike the toggle for highlighting, which counts all four kinds.
    AddWindEntry(menu, window, "Edit selected object's wind properties", EditSelectedWind)
        ->setEnabled(counts.m_nGenerators + counts.m_nNodes > 0);

    menu.addSeparator();
    AddFanVisibilityMenu(menu, window);
}
