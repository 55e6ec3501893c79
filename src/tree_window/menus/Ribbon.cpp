/*
 * Builds a row of grouped buttons from two tables, one for the groups and one for the buttons,
 * both keyed by EButton. A click runs the button's command on the window, and Refresh then brings
 * texts, ticks and icons back in line with the model and the window's properties. Whether texts
 * are shown depends on the user's choice, kept in the settings, and on whether they fit, which
 * FitTexts measures when the container is resized or shown. Refresh itself never measures, so
 * FitTexts can end by calling it.
 */
#include "tree_window/menus/Ribbon.h"

#include "display/manipulators/TransformManipulator.h"
#include "framework/properties/RylProperty.h"
#include "tree_window/TreeWindow.h"
#include "tree_window/menus/MenuIcons.h"
#include "widgets/FlowLayout.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QSettings>

namespace
{
constexpr const char* c_pszCompressedKey = "preferences/m_bCompressedToolbar";
constexpr const char* c_pszToolTip = "Select which tool is used for selected scene objects.";

// A run of neighbouring buttons, both ends included.
struct SGroup
{
    const char* m_pszTitle;
    CRibbon::EButton m_eFirst;
    CRibbon::EButton m_eLast;
};

// Together the runs must cover every button exactly once: the constructor creates buttons by
// walking them, while SetTexts goes through all ButtonCount pointers and would meet one that was
// never set.
constexpr SGroup c_aGroups[] = {{"View", CRibbon::Render, CRibbon::Target},
                                {"Edit", CRibbon::Mode, CRibbon::AmbientOcclusion},
                                {"Focus", CRibbon::Focus, CRibbon::ClearFocus},
                                {"Scene", CRibbon::Forces, CRibbon::Wind},
                                {"Misc", CRibbon::FastEdit, CRibbon::Compress}};

struct SButton
{
    const char* m_pszText;
    const char* m_pszIcon; // null where it shows a state
    // Empty for Compress, which the ribbon handles itself; calling an empty function would throw.
    std::function<void(CTreeWindow&)> m_command;
    const char* m_pszToolTip;
};

// Indexed by EButton, so a row's place is its meaning. A new button needs its row at the same
// place as its enumerator, and a group that includes it.
const SButton c_aButtons[CRibbon::ButtonCount] = {
    {"Render", "render_icon.png", &CTreeWindow::SlotNewRenderModeMenu,
     "Specify the style in which the scene is rendered.\n\n"
     "Hot key: Shift+W (toggles between the last two rendering modes), more keys listed in the menu"},
    {"Show", "show_icon.png", &CTreeWindow::SlotNewShowMenu, "Control which geometry types are shown in the viewport."},
    {"Zoom", "zoom_icon.png", &CTreeWindow::SlotZoomSmart,
     "Zoom the camera view to show the selection.  If nothing is selected, zoom out far enough to show the whole "
     "model.\n\nHot key: Z (A forces zoom all, S forces zoom selected)"},
    {"Target", "view_target_icon.png", &CTreeWindow::SlotNavigationFocus,
     "Click this button and then click any spot on the model to set the view's\n"
     "pivot point on that part of the model.  The camera will zoom to and pivot around\n"
     "the selected point.\n\n"
     "Hot key: N\n('double-clicking' anywhere on the model is a shortcut for this action)"},

    {"Generators", nullptr, &CTreeWindow::SlotAllowNodeEditing,
     "Toggle between editing generators and nodes.  Nodes are individual parts of the tree (like a leaf\n"
     "or a branch).  Generators are groups of nodes that represent a section of the model. Most editing\n"
     "should be done on the generators to efficiently control large portions of the model.  Switch to editing\n"
     "nodes to fine tune the model before exporting.\n\nHot key: Tab"},
    {"Add", "add_icon.png", &CTreeWindow::SlotAddGeometry,
     "Add geometry to the model based on a set of predefined templates.  Once a template has been added,\n"
     "select any of the new generators to edit the model."},
    {"AO", "ao_icon.png", &CTreeWindow::SlotAO,
     "Compute ambient occlusion on the model. Once computed, ambient occlusion settings can be edited\n"
     "on each generator.  Recomputing the tree will clear AO values.  You can force AO to be computed\n"
     "each time the model is saved via 'Edit->Preferences'.\n\nHot key: O"},

    {"Target", "focus_icon.png", &CTreeWindow::SlotComputeFocus,
     "Click this button and then click any spot on the model to restrict computing\n"
     "and rendering to the selected node's ancestors and descendants. Use this\n"
     "feature to significantly improve interaction with the model.\n\n"
     "Hot key: F\n('Alt+double-clicking' anywhere on the model is a shortcut for this action)"},
    {"Clear", "clear_focus_icon.png", &CTreeWindow::SlotEndComputeFocus,
     "Shows the entire model, ending compute focus.\n\nHot key: Ctrl+F"},

    {"Forces", "forces_icon.png", &CTreeWindow::SlotNewForcesMenu,
     "Access force functions.  Forces are modeling tools that manipulate growth in world-space.  Examples\n"
     "of their use include gravity (downward direction forces) and growing geometry around 3d\n"
     "geometry (mesh forces)\n\nHot key: 6 (toggles forces in the viewport)"},
    {"Collision", "collision_icon.png", &CTreeWindow::SlotNewCollisionObjectsMenu,
     "Access collision object functions.  Collision objects are simple geometric primitives\n"
     "that can be accessed via the SDK to assist with collision at run-time.\n\n"
     "Hot key: 7 (toggles collision objects in the viewport)"},
    {"Wind", "wind_icon.png", &CTreeWindow::SlotNewWindMenu,
     "Access high level wind functions.  Wind is controlled by a combination of properties in the\n"
     "model (typically in the 'Wind' group) and properties of the fan object.\n\nHot key: 8 (toggles wind)"},

    {"Fast Edit", nullptr, &CTreeWindow::SlotFastEdit, "Enable this option to speed up computation time during edits."},
    {"Tool", nullptr, &CTreeWindow::SlotTransformMenu, c_pszToolTip},
    {"Window", "tree_window_properties.png", &CTreeWindow::SlotWindowMenu, c_pszToolTip},
    {"", nullptr, nullptr, "Collapse or expand the toolbar."}};

// A mode other than the three transforms gets the plain selection icon.
const char* GetToolIcon(EManipulatorMode eMode)
{
    switch (eMode)
    {
    case EManipulatorMode::Translate:
        return "translate.png";
    case EManipulatorMode::Rotate:
        return "rotate.png";
    case EManipulatorMode::Scale:
        return "scale.png";
    default:
        return "selection_only.png";
    }
}

// A refresh comes with every change of the selection, and must not read files or lay the ribbon out again.
void SetStateIcon(QPushButton* pwButton, const char* pszFile)
{
    // A QIcon does not tell which file it came from, so the name is kept on the button as a
    // dynamic property and compared first.
    if (pwButton->property("iconFile").toString() == pszFile)
        return;
    pwButton->setProperty("iconFile", QString(pszFile));
    pwButton->setIcon(ToolBarIcon(pszFile));
}
} // namespace

// The window is the parent and so deletes the ribbon. A missing settings key converts to false, so
// the ribbon starts expanded for a new user.
CRibbon::CRibbon(CTreeWindow& window, QWidget& container)
    : QObject(&window), m_window(window), m_container(container),
      m_bCompressed(QSettings().value(c_pszCompressedKey).toBool())
{
    for (const SGroup& group : c_aGroups)
    {
        auto* pwGroup = new QGroupBox(group.m_pszTitle, &container);
        pwGroup->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        if (group.m_eLast == Compress)
            pwGroup->setObjectName("ToolsGroup");

        auto* pLayout = new QHBoxLayout(pwGroup);
        pLayout->setContentsMargins(0, 0, 0, 0);
        pLayout->setSpacing(1);
        // The end is included, unlike in the usual loop, because m_eLast is itself a button.
        for (int i = group.m_eFirst; i <= group.m_eLast; ++i)
            pLayout->addWidget(m_apwButtons[i] = CreateButton(EButton(i), pwGroup));
        container.layout()->addWidget(pwGroup);
    }
    container.installEventFilter(this);
    // Has to follow the loop, as it touches the buttons of all groups.
    Refresh();
}

bool CRibbon::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // A ribbon sized before it came into sight gets no resize once it shows.
    if (pWatched == &m_container && (pEvent->type() == QEvent::Resize || pEvent->type() == QEvent::Show))
        FitTexts();
    // The events are only watched: the base class returns false, so the container still handles
    // them.
    return QObject::eventFilter(pWatched, pEvent);
}

// Decides whether the texts fit by putting them in place and counting the rows they need. While
// the ribbon is compressed it returns early, and m_bTextsFit keeps its last value.
void CRibbon::FitTexts()
{
    constexpr int c_nMostRows = 2;
    const auto* pLayout = dynamic_cast<const CFlowLayout*>(m_container.layout());
    // A ribbon that is not on the screen has no width of its own yet.
    if (m_bCompressed || !pLayout || !m_container.isVisible())
        return;
    // The texts must be in place before the count. Measured without them, a narrow ribbon would
    // seem to have room, and the texts would come and go with each resize.
    SetTexts(true);
    // Two rows keep the texts; a third drops them from all buttons at once.
    m_bTextsFit = pLayout->CountRows(m_container.width()) <= c_nMostRows;
    Refresh();
}

QPushButton* CRibbon::CreateButton(EButton eButton, QWidget* pwGroup)
{
    const SButton& button = c_aButtons[eButton];
    auto* pwButton = new QPushButton(pwGroup);
    pwButton->setObjectName(eButton == Mode ? "ModeButton" : "RibbonButton");
    pwButton->setToolTip(button.m_pszToolTip);
    // Relies on the order of EButton: Tool and the buttons after it keep their frames.
    pwButton->setFlat(eButton < Tool);
    // These two show a state, which Refresh sets from the model.
    pwButton->setCheckable(eButton == Mode || eButton == FastEdit);
    pwButton->setFocusPolicy(Qt::NoFocus); // the keys, the space bar above all, stay with the view
    pwButton->setIconSize({20, 20});
    if (button.m_pszIcon)
        pwButton->setIcon(ToolBarIcon(button.m_pszIcon));
    if (eButton == Mode)
        pwButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    connect(pwButton, &QPushButton::clicked, this, [this, eButton] {
        // Compress is tested first because it has no command to call, and it works even while the
        // window is busy. The other buttons do nothing then.
        if (eButton == Compress)
            SlotCompress();
        else if (!m_window.IsBusy())
            c_aButtons[eButton].m_command(m_window);
        // Needed even when the command was skipped: Qt has already flipped a checkable button by
        // the time it reports the click, and this sets it back to the true state.
        Refresh();
    });
    return pwButton;
}

void CRibbon::SlotCompress()
{
    m_bCompressed = !m_bCompressed;
    QSettings().setValue(c_pszCompressedKey, m_bCompressed);
    // When expanding, this measures anew, as the width may have changed in the meantime. When
    // collapsing it returns at once, and the Refresh after the click takes the texts away.
    FitTexts();
}

void CRibbon::SetTexts(bool bShown)
{
    const bool bNodes = m_window.m_cTreeModel.m_bNodeEditing;
    for (int i = 0; i < ButtonCount; ++i)
    {
        // The Mode button names what is being edited, so its text in the table, "Generators",
        // gives way to "Nodes" in node editing.
        const QString strText = !bShown ? "" : i == Mode && bNodes ? "Nodes" : c_aButtons[i].m_pszText;
        // Setting a text lays the ribbon out again, even the same text.
        if (m_apwButtons[i]->text() != strText)
            m_apwButtons[i]->setText(strText);
    }
}

void CRibbon::Refresh()
{
    const bool bNodes = m_window.m_cTreeModel.m_bNodeEditing;
    const bool bFastEdit = m_window.m_cTreeModel.m_sDegradation.m_bInteractiveEnabled;
    // Both must agree: the user has not collapsed the ribbon, and the last measurement found room.
    SetTexts(!m_bCompressed && m_bTextsFit);

    m_apwButtons[Mode]->setChecked(bNodes);
    m_apwButtons[FastEdit]->setChecked(bFastEdit);
    SetStateIcon(m_apwButtons[Mode], bNodes ? "node_edit_mode_icon.png" : "edit_mode_icon.png");
    SetStateIcon(m_apwButtons[FastEdit], bFastEdit ? "big_checked.png" : "big_unchecked.png");
    // The Tool button shows the manipulator now in use, read from the window's property on each
    // refresh, so a change made elsewhere shows up here as well.
    SetStateIcon(m_apwButtons[Tool],
                 GetToolIcon(EManipulatorMode(m_window.Property(EWindow::ManipulatorMode).GetInt())));
    SetStateIcon(m_apwButtons[Compress], m_bCompressed ? "arrow_right.png" : "arrow_left.png");
}
