// The commands of the Tools menu that are more than one call to the model.
#pragma once

class CTreeWindow;
class MainWindow;

void BakeAmbientOcclusion(MainWindow& mainWindow, CTreeWindow& window);
void ClearAmbientOcclusion(MainWindow& mainWindow, CTreeWindow& window);
void CreateMeshFromSelection(MainWindow& mainWindow, CTreeWindow& window);
void CreateCollectionFromSelection(MainWindow& mainWindow, CTreeWindow& window);
// Replaces the selected generators, with everything below them, by fronds that wear their picture.
void SimplifySelection(MainWindow& mainWindow, CTreeWindow& window);
void ScaleSceneByFactor(MainWindow& mainWindow, CTreeWindow& window);
void ConvertSceneUnits(MainWindow& mainWindow, CTreeWindow& window);
void SwitchToSubstances(MainWindow& mainWindow, CTreeWindow& window);
void ResetLightmapScalars(MainWindow& mainWindow, CTreeWindow& window);
void RemoveUnusedAssets(MainWindow& mainWindow, CTreeWindow& window);
