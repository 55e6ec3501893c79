// The pane of the materials: five texture layers, of which it shows one at a time, and the settings below them.
#pragma once

#include "editors/assets/AssetRecordPane.h"

class CFileRow;
class COpenGLPreview;
class COpenGLPushButton;
class COptimalMeshDialog;

class CAssetMaterialPane : public CAssetRecordPane<SAssetMaterial>
{
    Q_OBJECT

public:
    explicit CAssetMaterialPane(QWidget* pParent = nullptr);

    // Puts a material into the pane's copy buffer.
    void SetCopiedMaterial(const SAssetMaterial& material);
    // Serves RylSysApp::RequestMaterialPaneUpdate.
    void OnIdleUpdate() { Refresh(); }
    ETextureLayer GetCurrentLayer() const { return m_eLayer; }

private:
    // ---- The frame and the settings (AssetMaterialPane.cpp) ----

    QWidget* CreateColorSetRow();
    QWidget* CreateHeightMapGroup();
    QWidget* CreateCompilerGroup();
    QWidget* CreateBlendingGroup();
    QWidget* CreateUnwrappingGroup();
    QWidget* CreateColorAdjustmentGroup();

    void ShowDetails(const SAssetMaterial* pMaterial) override;
    void ShowColorSets(const SAssetMaterial& material);
    void OnCopied(SAssetMaterial& copy) override;
    void OnPasted(SAssetMaterial& material) override;
    void SetColorSet(int nColorSetId);
    void OnUnwrapScaleChanged();

    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;

    // ---- The texture layers (AssetMaterialPaneLayers.cpp) ----

    QWidget* CreateTexturesGroup();
    QWidget* CreatePreviewGroup();
    QLayout* CreateLayerOptions();

    void ShowLayers(const SAssetMaterial* pMaterial);
    void ChangeTexture(ETextureLayer eLayer);
    void Filename(const std::string& strPath);
    void Reload();
    void GenerateMesh();
    void LoadTexture(ETextureLayer eLayer, const std::string& strPath, bool bWithCompanions);
    void OnTexturesChanged(bool bHeightMap);
    void AddRecordFromFile(const std::string& strPath, EFileSource eSource) override;
    bool DropFileOn(QWidget* pTarget, const std::string& strPath) override;

    ETextureLayer m_eLayer = LAYER_DIFFUSE;
    QComboBox* m_pwColorSet = nullptr;
    std::array<COpenGLPushButton*, NUM_TEXTURE_LAYERS> m_apwLayers = {};
    QGroupBox* m_pwPreviewGroupBox = nullptr;
    CFileRow* m_pwFile = nullptr;
    COpenGLPreview* m_pwPreview = nullptr;
    QPushButton* m_pwDimensions = nullptr;
    QPushButton* m_pwGenerateMesh = nullptr;
    COptimalMeshDialog* m_pMeshDialog = nullptr; // made at its first use, and kept for its settings
};
