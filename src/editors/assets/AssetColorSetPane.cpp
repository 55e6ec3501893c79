/*
 * Builds the pane for editing a color set, with groups of controls beside a preview. Controls are
 * bound to fields of SAssetColorSet, so most of the code is a table of label, tip, control and
 * field. Apply brings the ambient button, the model and the preview up to date after an edit, and
 * ShowDetails does so for the button and preview when a set is shown. Only the ambient color and
 * the shininess need more than a plain binding.
 */
#include "editors/assets/AssetColorSetPane.h"

#include "editors/assets/PaneWidgets.h"
#include "editors/assets/preview/OpenGLPreview.h"
#include "model/TreeModel.h"
#include "widgets/Theme.h"

#include <QInputDialog>
#include <QToolButton>

namespace
{
// The field shows the exponent as a share of its range.
constexpr float c_fMinShininess = 1.0f;
constexpr float c_fShininessRange = 126.0f;

SAssetPaneKind DescribeKind()
{
    // What is particular to color sets reaches the shared pane as data: its texts and the member
    // functions for adding, removing and notifying. Designated initializers must keep the order in
    // which the struct declares its members.
    return {.m_eKind = EAssetKind::ColorSet,
            .m_pszObjectName = "AssetColorSetPane",
            .m_pszTitle = "Color Sets",
            .m_pszItem = "Color set",
            .m_pszDragTip =
                "Drag this color set and drop it on the model to change the color set of the associated material.",
            .m_pszNamesTip = "Select a color set to edit.\nColor sets are applied to materials.  Multiple materials "
                             "can use the same color set.",
            .m_pszAddRemoveTip = "Manage the color sets.",
            .m_pszAddSpecialTip = "Add a named color set.",
            .m_pfnAdd = &CAssets::AddColorSet,
            .m_pfnRemove = &CAssets::RemoveColorSet,
            .m_pfnNotify = &CTreeModel::OnMaterialsChanged};
}

QToolButton* CreateLockButton()
{
    QIcon icon;
    // The Off and On images follow the button's checked state, so no code has to swap them:
    // checked shows the closed lock.
    icon.addFile(AppDataFile("Asset Bars/unlock.png"), {}, QIcon::Normal, QIcon::Off);
    icon.addFile(AppDataFile("Asset Bars/lock.png"), {}, QIcon::Normal, QIcon::On);

    auto* pwLock = new QToolButton;
    pwLock->setIcon(icon);
    pwLock->setCheckable(true);
    pwLock->setFixedSize(18, 20);
    pwLock->setStyleSheet("QToolButton { border:0; background:transparent; border-image:none; }");
    return pwLock;
}
} // namespace

CAssetColorSetPane::CAssetColorSetPane(QWidget* pParent)
    : CAssetRecordPane(DescribeKind(), &CAssets::GetColorSets, pParent), m_pwPreview(new COpenGLPreview)
{
    m_pwPreview->setMinimumSize(100, 100);

    auto* pGroups = new QVBoxLayout;
    pGroups->addWidget(CreateSpecularGroup());
    pGroups->addWidget(CreateTransmissionGroup());
    pGroups->addWidget(CreateVisibilityGroup());
    pGroups->addStretch();

    auto* pPreview = new QVBoxLayout;
    pPreview->addSpacing(fontMetrics().height() + 4); // level with the frame of the first group
    pPreview->addWidget(m_pwPreview);
    pPreview->addStretch();

    auto* pColumns = new QHBoxLayout;
    // Equal stretch gives the groups and the preview the same share of the width.
    pColumns->addLayout(pGroups, 1);
    pColumns->addLayout(pPreview, 1);
    GetBody()->addWidget(CreateLightingGroup());
    GetBody()->addLayout(pColumns, 1);
    // Waits until the groups exist, since showing a color set uses m_pwAmbient, which
    // CreateLightingGroup creates.
    Refresh();
}

QWidget* CAssetColorSetPane::CreateLightingGroup()
{
    QGroupBox* pwGroup =
        CreateGroup(tr("Lighting"),
                    tr("Direct lighting controls.  These values are applied to each material using this color set."));
    auto* pGrid = new CFieldGrid(pwGroup, 2);

    // Kept as a member, unlike the other color buttons, because ShowAmbient and the lock's
    // callback need to reach it.
    m_pwAmbient = CreateColorButton("Ambient");
    m_pwAmbient->setToolTip(tr("Ambient color."));
    QToolButton* pwLock = CreateLockButton();
    // The color button and its lock share one field of the grid, so a plain widget without margins
    // holds them both.
    auto* pwAmbientRow = new QWidget;
    auto* pRow = new QHBoxLayout(pwAmbientRow);
    pRow->setContentsMargins(0, 0, 0, 0);
    pRow->setSpacing(2);
    pRow->addWidget(m_pwAmbient, 1);
    pRow->addWidget(pwLock);

    Bind(pGrid->Add(tr("Diffuse"), tr("Diffuse color."), CreateColorButton("Diffuse")), "diffuse change",
         &SAssetColorSet::Diffuse, m_apply);
    Bind(pGrid->Add(tr("Light scalar"), tr("Multiplier applied to diffuse lighting."), CreateSpinBox(0.0, 100.0)),
         "light scalar change", &SAssetColorSet::LightScalar, m_apply);
    pGrid->Add(tr("Ambient"), tr("Ambient color (with an option to lock it to diffuse)."), pwAmbientRow);
    // An edit goes to ActualAmbient, whereas ShowAmbient displays GetAmbient(). The stored and the
    // shown color are thus read separately, and the button is disabled while the two colors are
    // linked.
    Bind(m_pwAmbient, "ambient change", &SAssetColorSet::ActualAmbient, m_apply);
    Bind(pwLock, "linked ambient change", &SAssetColorSet::LinkedAmbient, [this] {
        // Apply may disable the ambient button, so a color dialog is detached from it first.
        m_cBinder.DetachColorDialog(m_pwAmbient);
        Apply();
    });
    Bind(pGrid->Add(tr("Contrast"), tr("Back lighting effect used to improve contrast in ambiently lit areas."),
                    CreateSpinBox(0.0, 1.0)),
         "contrast change", &SAssetColorSet::Contrast, m_apply);
    return pwGroup;
}

QWidget* CAssetColorSetPane::CreateSpecularGroup()
{
    QGroupBox* pwGroup = CreateGroup(tr("Specular"), tr("Specular reflections."));
    // The group box is itself the control for UseSpecular, so it is bound like any field inside
    // it.
    Bind(pwGroup, "use specular change", &SAssetColorSet::UseSpecular, m_apply);

    auto* pGrid = new CFieldGrid(pwGroup);
    Bind(pGrid->Add(tr("Specular"),
                    tr("Specular color (this color is multiplied by the specular map of the material using the color "
                       "set)."),
                    CreateColorButton("Specular")),
         "specular change", &SAssetColorSet::Specular, m_apply);
    // The field shows a share and not the stored exponent, so it needs a getter and a setter, and
    // the setter has to call Apply itself. A stored 64 shows as 63 / 126 = 0.5.
    m_cBinder.Bind(
        pGrid->Add(tr("Shininess"), tr("Tunes the sharpness of the specular highlight."), CreateSpinBox(0.0, 1.0)),
        "shininess change", [this] { return (Current().Shininess - c_fMinShininess) / c_fShininessRange; },
        [this](float fShare) {
            // The inverse of the getter: 0 gives an exponent of 1, 0.5 gives 64 and 1 gives 127.
            // Both directions must use the same two constants.
            Current().Shininess = c_fMinShininess + fShare * c_fShininessRange;
            Apply();
        });
    return pwGroup;
}

QWidget* CAssetColorSetPane::CreateTransmissionGroup()
{
    QGroupBox* pwGroup =
        CreateGroup(tr("Transmission"), tr("Light transmission throught semitransparent surfaces (light scattering)."));
    // As with the specular group, the box itself switches the effect through UseTransmission.
    Bind(pwGroup, "use transmission change", &SAssetColorSet::UseTransmission, m_apply);

    auto* pGrid = new CFieldGrid(pwGroup);
    Bind(pGrid->Add(tr("Transmission"),
                    tr("Back side color (this is the color of scattered light as seen through the geometry\nlooking "
                       "towards the light source)."),
                    CreateColorButton("Transmission")),
         "transmission change", &SAssetColorSet::Transmission, m_apply);
    Bind(pGrid->Add(tr("View influence"), tr("Influence of the direction of the observer on the scattering effect."),
                    CreateSpinBox(0.0, 1.0)),
         "view influence change", &SAssetColorSet::TransmissionViewDependence, m_apply);
    Bind(pGrid->Add(tr("Shadow offset"), tr("Lightens shadows on surfaces that transmit light."),
                    CreateSpinBox(0.0, 1.0)),
         "shadow offset change", &SAssetColorSet::TransmissionShadowLightness, m_apply);
    return pwGroup;
}

QWidget* CAssetColorSetPane::CreateVisibilityGroup()
{
    QGroupBox* pwGroup =
        CreateGroup(tr("Visibility"), tr("Properties that affect the visibility of objects with this material."));
    auto* pGrid = new CFieldGrid(pwGroup);
    Bind(pGrid->Add(tr("Alpha scalar"), tr("Multiplies the value of the opacity map (diffuse alpha)."),
                    CreateSpinBox(0.0, 100.0)),
         "alpha scalar change", &SAssetColorSet::DiffuseAlphaScalar, m_apply);
    Bind(pGrid->Add(tr("Culled faces"), tr("Face culling."), CreateCombo({tr("None"), tr("Back"), tr("Front")})),
         "face culling change", &SAssetColorSet::Culling, m_apply);
    return pwGroup;
}

void CAssetColorSetPane::ShowDetails(const SAssetColorSet* pColorSet)
{
    // Without a color set the ambient button keeps its last state, but the preview below is still
    // told of the current ID.
    if (pColorSet)
        ShowAmbient(*pColorSet);
    m_pwPreview->SetColorSet(GetModel(), GetCurrentId());
}

void CAssetColorSetPane::ShowAmbient(const SAssetColorSet& colorSet)
{
    // SetPackedColor and the disabled state go together: a linked ambient color is shown but
    // cannot be edited here.
    m_pwAmbient->SetPackedColor(colorSet.GetAmbient());
    m_pwAmbient->setDisabled(colorSet.LinkedAmbient);
}

void CAssetColorSetPane::Apply()
{
    // Needs a current color set, and runs after the field has been written. Redoing the ambient
    // button here lets it follow a change of the lock or of a color it is linked to.
    ShowAmbient(Current());
    RedrawModel();
    m_pwPreview->update();
}

void CAssetColorSetPane::AddSpecial()
{
    if (!GetModel())
        return;
    const QString strName = QInputDialog::getText(this, tr("New Color Set"), tr("Enter name of the new color set"));
    // The input dialog runs its own event loop, so the model may be gone when it returns and is
    // checked again. Cancelling gives an empty name, just like entering none, and adds nothing.
    if (strName.isEmpty() || !GetModel())
        return;
    // Recorded before the list changes, so that the undo step holds the state without the new set.
    RecordUndo("add color set");
    FinishListChange(AddRecord(strName.toStdString()));
}
