// The editors around the views: the docks with their default arrangement, the curve editor and the colour dialog.
#pragma once

#include "assets/AssetDragData.h"
#include "framework/properties/AssetListEntry.h"

#include <array>
#include <vector>

class CAssetMaterialPane;
class CAssetMeshPane;
class CAssetPane;
class CGenerationEditorDock;
class CMiniColorDialog;
class CPropertyBar;
class CSplineEditorDialog;
class CTimelineDockWidget;
class CTreeModel;
class QDockWidget;
class QMainWindow;
class QWidget;

void RaiseDock(QDockWidget& dock);

class CEditorDocks
{
public:
    CEditorDocks(QMainWindow& mainWindow, QWidget* pwConsole);

    // In the order of the View menu.
    std::vector<QDockWidget*> GetAll() const;
    void ArrangeByDefault();
    // Deletes all but the console. Nothing else may be called afterwards.
    void DestroyEditors();

    // The editors let go of the model that they showed. Null stands for no document.
    void ShowModel(CTreeModel* pModel);
    // Hands the panes the model again; the second does so only when assets have come, gone or been renamed.
    void UpdateAssetPanes(CTreeModel* pModel);
    void FollowAssetLists(CTreeModel& model);
    void RefreshAssetPanes();
    void ShowConsole() { RaiseDock(*m_pwConsoleDock); }
    void UpdatePropertySheets(bool bRebuild);
    void RefreshCurveEditor();

    CPropertyBar* GetPropertyBar() const { return m_pwPropertyBar; }
    CGenerationEditorDock& GetGenerationDock() const { return *m_pwGeneration; }
    CAssetPane& GetPane(EAssetKind eKind) const;
    CAssetMaterialPane& GetMaterialPane() const { return *m_pwMaterialPane; }
    CAssetMeshPane& GetMeshPane() const { return *m_pwMeshPane; }
    CTimelineDockWidget& GetTimeline() const { return *m_pwTimeline; }
    CSplineEditorDialog& GetCurveEditor() const { return *m_pwCurveEditor; }
    CMiniColorDialog& GetColorDialog() const { return *m_pwColorDialog; }

private:
    QMainWindow& m_mainWindow;
    QDockWidget* m_pwConsoleDock;
    CSplineEditorDialog* m_pwCurveEditor;
    CMiniColorDialog* m_pwColorDialog;
    CPropertyBar* m_pwPropertyBar;
    CTimelineDockWidget* m_pwTimeline;
    CGenerationEditorDock* m_pwGeneration;
    CAssetMaterialPane* m_pwMaterialPane;
    CAssetMeshPane* m_pwMeshPane;
    std::array<CAssetPane*, 5> m_apwPanes;
    std::array<std::vector<SAssetListEntry>, 5> m_avShownAssets;
};
