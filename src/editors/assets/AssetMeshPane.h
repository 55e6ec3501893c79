// The pane of the meshes: a file for each of three levels of detail, and what is done to them as they are read.
#pragma once

#include "editors/assets/AssetRecordPane.h"
#include "widgets/MyLineEdit.h"

class CFileRow;
class COpenGLPreview;
class QLabel;

class CAssetMeshPane : public CAssetRecordPane<SAssetMesh>, public CCMyLineEditBuddy
{
    Q_OBJECT

public:
    explicit CAssetMeshPane(QWidget* pParent = nullptr);

    // While m_bShowMeshWizard is set, adding a single file ends with the question what the mesh is for.
    void AddSpecial() override;
    // Serves RylSysApp::RequestMeshPaneUpdate.
    void OnIdleUpdate(bool bResetView);

    bool m_bShowMeshWizard = true;

private:
    // ---- The frame and the values (AssetMeshPane.cpp) ----

    QLayout* CreateGeometryGroup();
    QWidget* CreateProcessingFields();
    QWidget* CreateCollectionGroup();
    QWidget* CreateWindGroup();
    QWidget* CreateProxyGroup();
    QLayout* CreatePreview();
    QWidget* CreateAlignmentHelpBox();
    QLayout* CreateLodGroup();

    void ShowDetails(const SAssetMesh* pMesh) override;
    void ShowCounts(const SAssetMesh* pMesh);
    void LodIndexChanged(int nLod);
    void Apply();

    // ---- The files (AssetMeshPaneFiles.cpp) ----

    CFileRow* CreateFileRow(int nLod);
    void ShowFiles(const SAssetMesh* pMesh);
    void Filename(int nLod, const std::string& strPath);
    void Reload(int nLod);
    void Embed(bool bOn);
    void OnLineEditFocusIn(QLineEdit* pwEdit) override;
    void AddRecordFromFile(const std::string& strPath, EFileSource eSource) override;
    bool DropFileOn(QWidget* pTarget, const std::string& strPath) override;

    std::array<CFileRow*, c_nMeshLodCount> m_apwFiles = {};
    QWidget* m_pwProcessing = nullptr;
    std::vector<QWidget*> m_vpwFileWidgets; // what a collection has no use for
    COpenGLPreview* m_pwPreview = nullptr;
    QComboBox* m_pwLodCombo = nullptr;
    QLabel* m_pwVertices = nullptr;
    QLabel* m_pwTriangles = nullptr;
    int m_nShownId = -1;
};
