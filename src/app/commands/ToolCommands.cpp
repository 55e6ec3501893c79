#include "app/commands/ToolCommands.h"

#include "app/MainWindow.h"
#include "app/dialogs/ToolDialogs.h"
#include "assets/Assets.h"
#include "editors/simplify/SimplifyDialog.h"
#include "framework/ScopedValue.h"
#include "model/forces/ForceObject.h"
#include "model/graph/Generator.h"
#include "model/graph/Node.h"
#include "model/nodes/root/StartNode.h"
#include "tree_window/TreeWindow.h"

#include <algorithm>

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

// False when no mesh was made, which the model has reported.
bool ShowCreatedMesh(MainWindow& mainWindow, int nMeshIndex)
{
    if (nMeshIndex < 0)
        return false;
    mainWindow.UpdateAssetPanes();
    mainWindow.GotoAsset(EAssetKind::Mesh, nMeshIndex, /*bValueIsIndex=*/true);
    return true;
}

// A compute focus hides every branch outside it until it ends.
bool HasComputeFocus(const CTreeModel& model)
{
    return std::ranges::any_of(model.m_vGenerators, [](const CGenerator* pGenerator) {
        return std::ranges::any_of(pGenerator->GetNodes(), &CNode::IsHiddenByFocus);
    });
}
} // namespace

void BakeAmbientOcclusion(MainWindow& mainWindow, CTreeWindow& window)
{
    CTreeModel& model = window.m_cTreeModel;
    const std::optional<SAmbientOcclusionSettings> sSettings =
        mainWindow.GetPreferences().m_bBypassAoDialog ? model.m_sAoSettings
                                                      : AskAmbientOcclusion(&mainWindow, model.m_sAoSettings);
    if (!sSettings)
        return;
    model.m_sAoSettings = *sSettings;
    model.ComputeAmbientOcclusion(/*bOnLoad=*/false);
}

void ClearAmbientOcclusion(MainWindow&, CTreeWindow& window)
{
    window.RecordUndo(window.m_cTreeModel.m_pRootNode, "clear ambient occlusion");
    window.m_cTreeModel.ClearAmbientOcclusion();
}

void CreateMeshFromSelection(MainWindow& mainWindow, CTreeWindow& window)
{
    const std::optional<SMeshFromSelection> choice = AskMeshFromSelection(&mainWindow, window.m_cTreeModel.GetAssets());
    if (!choice)
        return;
    const int nMeshIndex = window.m_cTreeModel.CreateMeshAssetFromSelection(
        choice->m_bNewMesh, choice->m_strName, choice->m_nMeshIndex, choice->m_nLod, choice->m_nOrientation,
        choice->m_nFlip, /*bCollection=*/false);
    if (!ShowCreatedMesh(mainWindow, nMeshIndex) || !choice->m_bCreateForce)
        return;

    if (CForceObject* pForce = window.AddForce(c_nForceTypeCount + nMeshIndex))
    {
        pForce->SetRotation({});
        pForce->SetTranslation({});
    }
}

void CreateCollectionFromSelection(MainWindow& mainWindow, CTreeWindow& window)
{
    ShowCreatedMesh(mainWindow, window.m_cTreeModel.CreateMeshAssetFromSelection(/*bNewMesh=*/true, "Collection", 0, 0,
                                                                                 0, 0, /*bCollection=*/true));
}

void SimplifySelection(MainWindow& mainWindow, CTreeWindow& window)
{
    CTreeModel& model = window.m_cTreeModel;
    const std::vector<CGenerator*> vGenerators = ChooseGeneratorsToSimplify(model);
    if (vGenerators.empty())
        return;
    // The pictures show the branches as the tree grows them, and the fronds grow wherever the branches did: a focus
    // that hides part of the tree ends first, as the window's command ends it.
    if (HasComputeFocus(model))
        window.SlotEndComputeFocus();
    if (!model.ComputeAndCull())
        return;
    std::vector<SSimplifyPart> vParts = PlanSimplification(model, vGenerators);
    if (vParts.empty())
        return;

    mainWindow.SetSimplifying(true);
    const CScopeExit done([&] {
        mainWindow.SetSimplifying(false);
        mainWindow.RefreshEverything();
    });
    CSimplifyDialog dialog(window, std::move(vParts), &mainWindow);
    dialog.exec();
}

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
    // With nothing to switch the document stays as it was, unmodified and with no undo step.
    if (!assets.CanSwitchMaterialsToSubstances())
        return;
    window.RecordUndo(&assets, "switch to Substances");
    assets.SwitchMaterialsToSubstances();
    mainWindow.RefreshEverything();
}

// Each of these changes the document: without its undo step, closing would not ask to save it and auto-save would
// not keep it.
void ResetLightmapScalars(MainWindow& mainWindow, CTreeWindow& window)
{
    CTreeModel& model = window.m_cTreeModel;
    if (!model.m_pRootNode)
        return;
    // The step holds what the reset changes. With nothing to change the document stays as it was, unmodified and
    // with no undo step.
    const std::vector<RylPropertyContainer*> vChanged = model.FindLightmapScalarsToReset();
    if (vChanged.empty())
        return;
    for (RylPropertyContainer* pObject : vChanged)
        window.RecordUndo(pObject, "reset lightmap scalars");
    model.ResetLightmapScalars();
    mainWindow.RefreshEverything();
}

void RemoveUnusedAssets(MainWindow& mainWindow, CTreeWindow& window)
{
    window.RecordUndo(&window.m_cTreeModel.GetAssets(), "remove unused assets");
    window.m_cTreeModel.RemoveUnusedAssets();
    mainWindow.RefreshEverything();
}
