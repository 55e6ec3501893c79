/*
 * Cuts a mesh from the opacity of an image and shows it twice: flat over the image and as a 3D
 * mesh. The controls write straight into m_sSettings and call Recompute, which makes m_sCutout
 * anew from m_cMask and refreshes the labels, the buttons and both previews. Prepare has to run
 * before the dialog is shown, because it sets m_pAssets, on which Save and StoreGeneratedMesh
 * rely. StoreGeneratedMesh then puts the last cutout into the library.
 */
#include "editors/assets/cutout/OptimalMeshDialog.h"

#include "assets/Assets.h"
#include "editors/assets/cutout/OptimalMeshWidget.h"
#include "editors/assets/preview/OpenGLPreview.h"
#include "framework/app/RylSysApp.h"
#include "framework/image/QtImage.h"
#include "widgets/DoubleSpinBox.h"
#include "widgets/NoWheelComboBox.h"
#include "widgets/Shell.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>

namespace
{
// AddChoice turns the index of an entry into the enum value, so the order here must be that of the
// values of the two centre settings.
const QStringList c_vCenters = {"None", "Pivot", "Mesh center"};

QFormLayout* AddPage(QStackedWidget* pwStack)
{
    auto* pForm = new QFormLayout(pwStack->widget(pwStack->addWidget(new QWidget)));
    pForm->setContentsMargins(0, 0, 0, 0);
    return pForm;
}
} // namespace

COptimalMeshDialog::COptimalMeshDialog(QWidget* pParent)
    : QDialog(pParent), m_pwPreview(new COptimalMeshWidget), m_pwMeshPreview(new COpenGLPreview)
{
    setObjectName("OptimalMeshDialog");
    setWindowTitle(tr("Generate Mesh"));

    auto* pwSplitter = new QSplitter;
    pwSplitter->addWidget(m_pwPreview);
    pwSplitter->addWidget(m_pwMeshPreview);
    pwSplitter->setSizes({300, 300});
    m_pwMeshPreview->setMinimumSize(50, 50);
    // The preview keeps this address, so Recompute only has to refill m_sPreviewMesh and call
    // ResetView; it needs no second SetMesh.
    m_pwMeshPreview->SetMesh(&m_sPreviewMesh);
    connect(m_pwPreview, &COptimalMeshWidget::PivotMoved, this, &COptimalMeshDialog::Recompute);

    auto* pLayout = new QGridLayout(this);
    pLayout->addWidget(pwSplitter, 0, 0, 1, 2);
    pLayout->addWidget(CreateAlgorithmGroup(), 1, 0);
    pLayout->addWidget(CreateShapeGroup(), 1, 1);
    pLayout->addWidget(CreateCreationGroup(), 2, 0);
    pLayout->addWidget(CreateInformationGroup(), 2, 1);
    pLayout->addWidget(CreateButtons(), 3, 0, 1, 2);
    pLayout->setRowStretch(0, 1);
    for (const int nColumn : {0, 1})
        pLayout->setColumnStretch(nColumn, 1);
    resize(620, 680);
}

// The combo opens on its first entry without looking at eSetting, so the setting must start with
// the enum value 0 for the two to agree. The handler keeps a reference to eSetting, which
// therefore has to be a member that lives as long as the combo.
template <typename TChoice>
QComboBox* COptimalMeshDialog::AddChoice(QFormLayout* pForm, const QString& strLabel, const QStringList& vEntries,
                                         TChoice& eSetting)
{
    auto* pwChoice = new CNoWheelComboBox;
    pwChoice->addItems(vEntries);
    pForm->addRow(strLabel, pwChoice);
    connect(pwChoice, &QComboBox::currentIndexChanged, this, [this, &eSetting](int nIndex) {
        eSetting = TChoice(nIndex);
        Recompute();
    });
    return pwChoice;
}

template <typename TNumber>
void COptimalMeshDialog::AddNumber(QFormLayout* pForm, const QString& strLabel, double fMin, double fMax,
                                   TNumber& setting)
{
    auto* pwNumber = new CDoubleSpinBox;
    pwNumber->setDecimals(std::is_integral_v<TNumber> ? 0 : 3);
    pwNumber->setSingleStep(std::is_integral_v<TNumber> ? 1.0 : 0.001);
    pwNumber->setRange(fMin, fMax);
    // Set before the connection is made, so that no Recompute runs during construction, when the
    // result labels and buttons do not exist yet.
    pwNumber->setValue(setting);
    pForm->addRow(strLabel, pwNumber);
    connect(pwNumber, &QDoubleSpinBox::valueChanged, this, [this, &setting](double fValue) {
        setting = TNumber(fValue);
        Recompute();
    });
}

QWidget* COptimalMeshDialog::CreateAlgorithmGroup()
{
    // The pages are added in the order of the entries of Type below, since its index also picks
    // the page: 0 shows Adaptive, 1 shows Grid.
    auto* pwTypeStack = new QStackedWidget;
    QFormLayout* pAdaptive = AddPage(pwTypeStack);
    AddNumber(pAdaptive, tr("Corners"), 4, 20, m_sSettings.m_nCorners);
    AddChoice(pAdaptive, tr("Add center"), c_vCenters, m_sSettings.m_eAdaptiveCenter);
    QFormLayout* pGrid = AddPage(pwTypeStack);
    AddNumber(pGrid, tr("Width steps"), 2, 20, m_sSettings.m_nWidthSteps);
    AddNumber(pGrid, tr("Height steps"), 2, 20, m_sSettings.m_nHeightSteps);
    AddChoice(pGrid, tr("Add center"), c_vCenters, m_sSettings.m_eGridCenter);

    auto* pwGroup = new QGroupBox(tr("Algorithm"));
    auto* pForm = new QFormLayout(pwGroup);
    QComboBox* pwStyle = AddChoice(pForm, tr("Type"), {"Adaptive", "Grid"}, m_sSettings.m_eStyle);
    pwStyle->setToolTip(tr("Corners - Good for angular shapes\nSides - Good for round shapes\nGrid - Good for fronds"));
    connect(pwStyle, &QComboBox::currentIndexChanged, pwTypeStack, &QStackedWidget::setCurrentIndex);
    pForm->addRow(pwTypeStack);
    return pwGroup;
}

QWidget* COptimalMeshDialog::CreateShapeGroup()
{
    auto* pwGroup = new QGroupBox(tr("3D"));
    auto* pForm = new QFormLayout(pwGroup);
    AddChoice(pForm, tr("Apex"), {"Pivot", "Mesh center", "Texture center"}, m_sSettings.m_eApex);
    AddNumber(pForm, tr("Z falloff"), -10, 10, m_sSettings.m_fZFalloff);
    AddNumber(pForm, tr("Z offset"), -10000, 10000, m_sSettings.m_fZOffset);
    AddChoice(pForm, tr("Orientation"), {"XYZ", "XZY", "YXZ", "YZX", "ZXY", "ZYX"}, m_sSettings.m_eOrient);
    AddChoice(pForm, tr("Flip"), {"None", "X", "Y", "Z", "XY", "XZ", "YZ", "XYZ"}, m_sSettings.m_eFlip);
    AddNumber(pForm, tr("Min area"), 0.001, 1, m_sSettings.m_fMinArea);

    auto* pwDoubleSided = new QCheckBox;
    pForm->addRow(tr("Double-sided"), pwDoubleSided);
    connect(pwDoubleSided, &QCheckBox::toggled, this, [this](bool bOn) {
        m_sSettings.m_bDoubleSided = bOn;
        Recompute();
    });
    return pwGroup;
}

QWidget* COptimalMeshDialog::CreateCreationGroup()
{
    auto* pwGroup = new QGroupBox(tr("Creation"));
    auto* pGrid = new QGridLayout(pwGroup);
    pGrid->addWidget(m_pwNewMeshRadio = new QRadioButton(tr("New mesh")), 0, 0);
    pGrid->addWidget(m_pwName = new QLineEdit, 0, 1, 1, 2);
    pGrid->addWidget(m_pwReplaceMeshRadio = new QRadioButton(tr("Replace mesh")), 1, 0);
    pGrid->addWidget(m_pwReplace = new CNoWheelComboBox, 1, 1);
    pGrid->addWidget(m_pwLODChoice = new CNoWheelComboBox, 1, 2);
    pGrid->setColumnStretch(1, 1);
    m_pwLODChoice->addItems({"Main", "LOD 1", "LOD 2"});

    connect(m_pwNewMeshRadio, &QRadioButton::toggled, this, [this](bool bNew) {
        m_pwName->setEnabled(bNew);
        m_pwReplace->setDisabled(bNew);
        m_pwLODChoice->setDisabled(bNew);
    });
    // Checked after the connection, so the handler runs once and disables the replace controls
    // from the start.
    m_pwNewMeshRadio->setChecked(true);
    return pwGroup;
}

QWidget* COptimalMeshDialog::CreateInformationGroup()
{
    auto* pwGroup = new QGroupBox(tr("Information"));
    auto* pForm = new QFormLayout(pwGroup);
    pForm->addRow(tr("Vertices"), m_pwVertices = new QLabel);
    pForm->addRow(tr("Triangles"), m_pwTriangles = new QLabel);
    pForm->addRow(tr("Coverage"), m_pwCoverage = new QLabel);
    return pwGroup;
}

QWidget* COptimalMeshDialog::CreateButtons()
{
    auto* pwButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    m_pwOK = pwButtons->button(QDialogButtonBox::Ok);
    // A button with the reset role neither accepts nor rejects, so the dialog stays open after
    // saving.
    m_pwSave = pwButtons->addButton(tr("Save mesh..."), QDialogButtonBox::ResetRole);
    m_pwSave->setAutoDefault(false);
    connect(m_pwSave, &QPushButton::clicked, this, &COptimalMeshDialog::Save);
    connect(pwButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pwButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    return pwButtons;
}

void COptimalMeshDialog::Prepare(CAssets& assets, const SAssetMaterial& material)
{
    // The library has to be set before FillMeshCombo reads it. SetImage comes last and ends in
    // Recompute, so the cutout fits the new image and the settings kept from the last use.
    m_pAssets = &assets;
    m_pwName->setText(QString::fromStdString(material.Name));
    FillMeshCombo();
    SetImage(material.Layers[LAYER_DIFFUSE].Filename);
}

void COptimalMeshDialog::SetImage(const std::string& strFileName)
{
    RylImage image;
    if (!image.Load(strFileName))
        Printf("<warning> Could not load image [%s]\n", strFileName);
    m_cMask = COpacityMask(image);
    m_pwPreview->SetTexture(image.IsEmpty() ? QImage() : ToQImage(image));
    Recompute();
}

void COptimalMeshDialog::FillMeshCombo()
{
    // The choice is kept by position, not by mesh: if entry 3 was chosen and only two meshes are
    // left, it falls back to 0. The first call finds -1 and also gives 0.
    const int nBefore = m_pwReplace->currentIndex();
    m_pwReplace->clear();
    for (const SAssetMesh& mesh : m_pAssets->GetMeshes())
        m_pwReplace->addItem(QString::fromStdString(mesh.Name), mesh.ID);

    // Judged before the placeholder goes in, which would make the count 1. The placeholder has no
    // ID, so "New mesh" is checked to keep StoreGeneratedMesh from asking for it.
    m_pwReplaceMeshRadio->setEnabled(m_pwReplace->count() > 0);
    if (m_pwReplace->count() == 0)
    {
        m_pwReplace->addItem(tr("<No Meshes>"));
        m_pwNewMeshRadio->setChecked(true);
    }
    m_pwReplace->setCurrentIndex(nBefore >= 0 && nBefore < m_pwReplace->count() ? nBefore : 0);
}

void COptimalMeshDialog::Recompute()
{
    m_sSettings.m_vecPivot = m_pwPreview->GetPivot();
    m_sCutout = CutOutMesh(m_cMask, m_sSettings);

    const bool bAny = !m_sCutout.IsEmpty();
    m_pwVertices->setText(bAny ? QString::number(m_sCutout.m_sLod.Vertices.size()) : QString());
    // Three indices make a triangle, so 36 indices show as 12.
    m_pwTriangles->setText(bAny ? QString::number(m_sCutout.m_sLod.Indices.size() / 3) : QString());
    m_pwCoverage->setText(bAny ? QString::number(100.0f * m_sCutout.m_sFit.ComputeArea()) + "%" : QString());
    // An empty cutout disables both buttons, so the user can neither store nor save a mesh without
    // geometry.
    m_pwOK->setEnabled(bAny);
    m_pwSave->setEnabled(bAny);

    m_pwPreview->SetGeometry(m_sCutout.m_sFit);
    StoreCutout(m_sCutout, m_sPreviewMesh.Lods[0]);
    m_pwMeshPreview->ResetView();
}

void COptimalMeshDialog::Save()
{
    const QString strPath = Shell().GetSaveFileName(
        this, tr("Save Mesh"), "Supported meshes (*.qhg *.obj);;Quercoria mesh (*.qhg);;Wavefront object (*.obj)");
    m_pAssets->SaveMesh(m_sPreviewMesh, m_sPreviewMesh.Lods[0], strPath.toStdString());
}

int COptimalMeshDialog::StoreGeneratedMesh()
{
    // Comes before any change to the library, so that the step can hold the earlier state.
    SysApp().RecordUndo(m_pAssets, "add mesh");

    // An ID that GetMesh does not find leaves pMesh null, and the cutout then goes into a new
    // mesh, as with "New mesh".
    SAssetMesh* pMesh =
        m_pwNewMeshRadio->isChecked() ? nullptr : m_pAssets->GetMesh(m_pwReplace->currentData().toInt());
    // The chosen level counts only for a replaced mesh; a new one gets its first level.
    const int nLod = pMesh ? m_pwLODChoice->currentIndex() : 0;
    if (!pMesh)
        pMesh = &m_pAssets->GetMeshes()[m_pAssets->AddMesh(m_pwName->text().toStdString())];

    // These belong to the entire asset, so replacing just one level resets them for the other
    // levels too.
    pMesh->Embedded = true;
    pMesh->FixWinding = pMesh->FlipNormals = false;
    pMesh->Weight = pMesh->CollisionScale = 1.0f;
    StoreCutout(m_sCutout, pMesh->Lods[nLod]);
    CAssets::LoadMesh(*pMesh);
    return pMesh->ID;
}
