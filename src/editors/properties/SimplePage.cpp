#include "editors/properties/SimplePage.h"

#include "framework/app/RylSysApp.h"
#include "model/TreeModel.h"
#include "model/graph/Generator.h"
#include "model/wind/Fan.h"
#include "widgets/Shell.h"
#include "widgets/Theme.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>

namespace
{
constexpr int c_nColumns = 2;
constexpr int c_nIconSize = 40;
constexpr int c_nBoxGap = 40;

using Action = std::function<void()>;

struct SButton
{
    const char* m_pszText;
    const char* m_pszIcon;
    const char* m_pszToolTip;
    Action m_action; // without one the button is left out
};

void SelectOnly(RylDisplayObject* pObject)
{
    SysApp().SelectAll(false);
    if (pObject)
        pObject->SetSelected(true);
    SysApp().OnSelectionChanged();
}

Action WithModel(void (*pfnAct)(CTreeModel&))
{
    return [=] {
        if (CTreeModel* pModel = Shell().GetActiveModel())
            pfnAct(*pModel);
    };
}

Action HelpTopic(const char* pszTopic)
{
    return [=] { Shell().OpenHelpTopic(pszTopic); };
}

Action WebPage(const char* pszSettingsKey)
{
    const QString strAddress = QSettings().value(pszSettingsKey).toString();
    return strAddress.isEmpty() ? Action() : [=] { Shell().OpenUrl(strAddress); };
}

void Randomize(QWidget* pParent)
{
    if (CTreeModel* pModel = Shell().GetActiveModel())
        return pModel->RandomizeGenerators(/*bSelectedOnly=*/false);
    QMessageBox::information(pParent, CSimplePage::tr("No Tree Model Open"),
                             CSimplePage::tr("There is currently no tree model open to randomize.  Please use the "
                                             "'Open a sample tree' button above to open a model."));
}

std::vector<SButton> GetModelButtons(QWidget* pPage)
{
    return {
        {"Window properties", "Simple Mode/icon_windowproperty.png",
         "Edit the window properties (background color, shadow setting, etc.).",
         [] { SysApp().ShowWindowProperties(); }},
        {"Tree properties", "Simple Mode/icon_treeproperties.png",
         "Edit the global properties of this model (LOD, leaf collision, etc.).",
         WithModel([](CTreeModel& model) { SelectOnly(model.GetTreeGenerator()); })},
        {"Wind wizard", "Simple Mode/icon_windwizard.png", "Automatically set reasonable wind settings for this model.",
         WithModel([](CTreeModel& model) { model.GetFan()->RunWindWizard(); })},
        {"Wind properties", "Simple Mode/icon_wind.png",
         "Edit the wind properties (strength, oscillation distances and frequencies, etc.).",
         WithModel([](CTreeModel& model) { SelectOnly(model.GetFan()); })},
        {"Randomize", "Simple Mode/icon_9.png", "Click here to randomize the current tree model.",
         [=] { Randomize(pPage); }},
    };
}

std::vector<SButton> GetHelpButtons()
{
    return {
        {"Getting started", "Simple Mode/icon_1.png", "Learn the fundamentals of modeling with Quercoria.",
         HelpTopic("start")},
        {"Open a sample tree", "Simple Mode/icon_2.png",
         "The quickest way to get up to speed is often by studying one of our examples.",
         [] { Shell().OpenSampleModel(); }},
        {"Video tutorials", "Simple Mode/icon_13.png", "Visit our youtube channel for video tutorials and more.",
         WebPage("Links/VideoTutorials")},
        {"Hand drawing", "Simple Mode/icon_4.png", "Use a tablet device or the mouse to draw branches by hand.",
         HelpTopic("drawing")},
        {"Curves", "Simple Mode/icon_5.png",
         "Learn how to use curves to control how properties are distributed throughout the tree.", HelpTopic("curves")},
        {"Forces", "Simple Mode/icon_6.png",
         "See how forces can be used to control the shape of a tree -- including growing around and through custom "
         "meshes",
         HelpTopic("forces")},
        {"Assets", "Simple Mode/icon_7.png",
         "Assets are things like images, meshes, and materials used by the model. Click here to learn how to create "
         "them and assign them to the model.",
         HelpTopic("assets")},
        {"Templates", "Simple Mode/icon_8.png", "Learn how templates can help you model a tree from scratch.",
         HelpTopic("templates")},
        {"Working with UE4", "Unreal/ue4_icon.png", "Learn how to use Quercoria models in Unreal Engine 4.",
         WebPage("Links/UnrealEngine")},
        {"Navigation", "Simple Mode/icon_12.png", "See a list of controls for rotating, panning, and zooming.",
         HelpTopic("navigation")},
        {"Shop for models", "Simple Mode/icon_10.png", "Shop for tree models at our online store.",
         WebPage("Links/ModelStore")},
    };
}

QWidget* CreateBox(const std::vector<SButton>& vButtons, int nGapBelow)
{
    auto* pwBox = new QWidget;
    pwBox->setObjectName("SimpleWidget");
    auto* pGrid = new QGridLayout(pwBox);
    pGrid->setContentsMargins(0, 0, 0, nGapBelow);
    for (int nColumn = 0; nColumn < c_nColumns; ++nColumn)
        pGrid->setColumnStretch(nColumn, 1);

    for (const SButton& button : vButtons)
    {
        if (!button.m_action)
            continue;
        auto* pwButton = new QPushButton(AppIcon(button.m_pszIcon), CSimplePage::tr(button.m_pszText));
        pwButton->setObjectName("SimpleModeButton");
        pwButton->setIconSize({c_nIconSize, c_nIconSize});
        pwButton->setToolTip(CSimplePage::tr(button.m_pszToolTip));
        QObject::connect(pwButton, &QPushButton::clicked, pwBox, button.m_action);
        pGrid->addWidget(pwButton, pGrid->count() / c_nColumns, pGrid->count() % c_nColumns);
    }
    return pwBox;
}
} // namespace

CSimplePage::CSimplePage(QWidget* pParent)
    : QScrollArea(pParent), m_pwModelBox(CreateBox(GetModelButtons(this), c_nBoxGap))
{
    auto* pwPage = new QWidget;
    pwPage->setObjectName("SimpleWidget");
    auto* pLayout = new QVBoxLayout(pwPage);
    pLayout->setContentsMargins(0, 4, 0, 0);
    pLayout->addWidget(m_pwModelBox);
    pLayout->addWidget(CreateBox(GetHelpButtons(), 0));
    pLayout->addStretch(1);

    setFrameStyle(QFrame::NoFrame);
    setWidgetResizable(true);
    setWidget(pwPage);
}
