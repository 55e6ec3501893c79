// The pane of the colour sets: the lighting values that materials share, shown on a lit sphere.
#pragma once

#include "editors/assets/AssetRecordPane.h"

class COpenGLPreview;

class CAssetColorSetPane : public CAssetRecordPane<SAssetColorSet>
{
    Q_OBJECT

public:
    explicit CAssetColorSetPane(QWidget* pParent = nullptr);

    // Asks for a name instead of files.
    void AddSpecial() override;

private:
    QWidget* CreateLightingGroup();
    QWidget* CreateSpecularGroup();
    QWidget* CreateTransmissionGroup();
    QWidget* CreateVisibilityGroup();

    void ShowDetails(const SAssetColorSet* pColorSet) override;
    void ShowAmbient(const SAssetColorSet& colorSet);
    void Apply();

    const std::function<void()> m_apply = [this] { Apply(); };
    CColorButton* m_pwAmbient = nullptr;
    COpenGLPreview* m_pwPreview = nullptr;
};
