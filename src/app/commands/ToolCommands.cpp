#include "app/commands/ToolCommands.h"

#include "app/MainWindow.h"
#include "app/dialogs/ToolDialogs.h"
#include "assets/Assets.h"
#include "tree_window/TreeWindow.h"

namespace
{
void ScaleScene(MainWindow& mainWindow, CTreeWindow& window, std::optional<float> fFactor, const char* pszLabel)
{
    if (fFactor.value_or(1.0f) == 1.0f)
        return;
    window.m_cTreeModel.ScaleScene(*fFactor, pszLabel);
    window.ScaleScene(*fFactor, pszLabel);
    mainWindow.RefreshEverything();
}
} // namespace

void ScaleSceneByFactor(MainWindow& mainWindow, CTreeWindow& window)
{
    ScaleScene(mainWindow, window, AskSceneScale(&mainWindow), "scene scale");
}

void ConvertSceneUnits(MainWindow& mainWindow, CTreeWindow& window)
{
    ScaleScene(mainWindow, window, AskUnitConversion(&mainWindow), "unit conversion");
}

void SwitchToSubstances(MainWindow& mainWindow, CTreeWindow& window)
{
    CAssets& assets = window.m_cTreeModel.GetAssets();
    window.RecordUndo(&assets, "switch to Substances");
    assets.SwitchMaterialsToSubstances();
    mainWindow.RefreshEverything();
}
