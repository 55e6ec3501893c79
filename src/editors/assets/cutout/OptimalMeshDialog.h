// The "Generate Mesh" dialog: cuts a mesh from the alpha of a material's image. It keeps its settings between uses.
#pragma once

#include "assets/cutout/CutoutMesh.h"

#include <QDialog>

#include <functional>

class CAssets;
class COpenGLPreview;
class COptimalMeshWidget;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct SAssetMaterial;

class COptimalMeshDialog : public QDialog
{
    Q_OBJECT

public:
    explicit COptimalMeshDialog(QWidget* pParent = nullptr);

    // Readies the dialog for exec(). The library must last until it has ended.
    void Prepare(CAssets& assets, const SAssetMaterial& material);
    // After OK: records an undo step, stores the mesh in a new or the chosen asset, and answers that asset's ID.
    int StoreGeneratedMesh();

private:
    QWidget* CreateAlgorithmGroup();
    QWidget* CreateShapeGroup();
    QWidget* CreateCreationGroup();
    QWidget* CreateInformationGroup();
    QWidget* CreateButtons();

    template <typename TChoice>
    QComboBox* AddChoice(QFormLayout* pForm, const QString& strLabel, const QStringList& vEntries, TChoice& eSetting);
    template <typename TNumber>
    void AddNumber(QFormLayout* pForm, const QString& strLabel, double fMin, double fMax, TNumber& setting);

    void SetImage(const std::string& strFileName);
    void FillMeshCombo();
    void Recompute();
    void Save();

    CAssets* m_pAssets = nullptr;
    COpacityMask m_cMask;
    SCutoutSettings m_sSettings;
    SCutout m_sCutout;
    SAssetMesh m_sPreviewMesh;

    COptimalMeshWidget* m_pwPreview;
    COpenGLPreview* m_pwMeshPreview;
    QRadioButton* m_pwNewMeshRadio = nullptr;
    QLineEdit* m_pwName = nullptr;
    QRadioButton* m_pwReplaceMeshRadio = nullptr;
    QComboBox* m_pwReplace = nullptr;
    QComboBox* m_pwLODChoice = nullptr;
    QLabel* m_pwVertices = nullptr;
    QLabel* m_pwTriangles = nullptr;
    QLabel* m_pwCoverage = nullptr;
    QPushButton* m_pwSave = nullptr;
    QPushButton* m_pwOK = nullptr;
};
