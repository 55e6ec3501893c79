/*
 * Edits masks through common fields and a stack of three pages, one for each mask type. Range
 * fields only tell the model when they change, while fields that alter the image or what the pane
 * shows go through Apply, which loads the image if the type needs it, refreshes and then tells the
 * model. ShowDetails picks the page and enables the elevation range that is in force. The
 * constructor must build all pages before its refresh, because ShowDetails touches widgets from
 * each of them.
 */
#include "editors/assets/AssetMaskPane.h"

#include "editors/assets/FileRow.h"
#include "editors/assets/PaneWidgets.h"
#include "editors/assets/preview/OpenGLPreview.h"
#include "framework/image/RylImage.h"
#include "model/TreeModel.h"

#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>

#include <cfloat>

// Two fields that are not kept in order: a minimum above the maximum is stored as it is.
struct CAssetMaskPane::SRange
{
    const char* m_pszTip;
    // The two limits hold for both boxes, so the minimum can be set as high as the maximum's upper
    // limit.
    double m_fLowest;
    double m_fHighest;
    const char* m_pszMinLabel;
    // Pointers to members let AddRange bind any pair of float fields without knowing which ones
    // they are.
    float SAssetMask::*m_pMin;
    const char* m_pszMaxLabel;
    float SAssetMask::*m_pMax;
};

namespace
{
SAssetPaneKind DescribeKind()
{
    return {.m_eKind = EAssetKind::Mask,
            .m_pszObjectName = "AssetMaskPane",
            .m_pszTitle = "Masks",
            .m_pszItem = "Mask",
            .m_pszDragTip = "Drag this mask and drop it on the model or a generator to use it.",
            .m_pszNamesTip = "Select a mask to edit.\nMasks are applied in the 'Generation' group to control where "
                             "children can grow.",
            .m_pszAddRemoveTip = "Manage the masks.",
            .m_pszAddSpecialTip = "Browse to an image and add it as a mask.",
            .m_pszOpenCaption = "Open Mask",
            .m_strFileFilter = GetImageFileFilter(),
            .m_pfnAdd = &CAssets::AddMask,
            .m_pfnRemove = &CAssets::RemoveMask,
            .m_pfnNotify = &CTreeModel::OnMasksChanged};
}

// A page with the columns "Min" and "Max".
QGridLayout* CreateRangeGrid(QWidget* pwPage)
{
    // The header takes row 0 and the titles column 0, so AddRange can append its rows by asking
    // for the row count.
    auto* pGrid = new CFieldGrid(pwPage);
    pGrid->setAlignment(Qt::AlignTop);
    pGrid->addWidget(new QLabel(QObject::tr("Min")), 0, 1, Qt::AlignHCenter);
    pGrid->addWidget(new QLabel(QObject::tr("Max")), 0, 2, Qt::AlignHCenter);
    pGrid->setColumnStretch(1, 1);
    pGrid->setColumnStretch(2, 1);
    return pGrid;
}

QLabel* CreateTitle(const QString& strText)
{
    auto* pwLabel = new QLabel(strText);
    pwLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pwLabel->setMinimumWidth(50);
    return pwLabel;
}
} // namespace

CAssetMaskPane::CAssetMaskPane(QWidget* pParent)
    : CAssetImagePane(DescribeKind(), &CAssets::GetMasks, &CAssets::LoadMaskImage, "load mask", pParent),
      m_pwStack(new QStackedWidget)
{
    // The order matters: ShowDetails uses the mask type's number as the page index, so terrain,
    // texcoord and image have to be added in this sequence.
    m_pwStack->addWidget(CreateTerrainPage());
    m_pwStack->addWidget(CreateTexcoordPage());
    m_pwStack->addWidget(CreateImagePage(
        "Layer", "Selects the texture layer from which to pull the UV coordinates for this mask.", CreateLayerCombo()));
    GetBody()->addLayout(CreateCommonFields());
    GetBody()->addSpacing(6);
    GetBody()->addWidget(m_pwStack, 1);
    Refresh();
}

QLayout* CAssetMaskPane::CreateCommonFields()
{
    auto* pGrid = new CFieldGrid(nullptr, 2);
    // Stores the chosen row in the Exclusive flag: row 0, "Inclusive", is false and row 1,
    // "Exclusive", is true. The order of the two texts therefore carries the meaning.
    Bind(pGrid->Add(tr("Behavior"), tr("Control whether this mask controls what passes or what fails."),
                    CreateCombo({tr("Inclusive"), tr("Exclusive")})),
         "behavior change", &SAssetMask::Exclusive, [this] { Apply(); });
    Bind(pGrid->Add(tr("Fuzziness"), tr("Adds noise to the result to make mask edges more organic."),
                    CreateSpinBox(0.0, 1.0)),
         "fuzziness change", &SAssetMask::Fuzziness, [this] { TellModel(); });
    Bind(pGrid->Add(tr("Type"), tr("Select the mask type (objects must pass all applied masks)."),
                    CreateCombo({tr("Terrain"), tr("Texcoord"), tr("Image")})),
         "mask type change", &SAssetMask::Type, [this] { Apply(); });
    return pGrid;
}

QWidget* CAssetMaskPane::CreateTerrainPage()
{
    auto* pwPage = new QWidget;
    QGridLayout& grid = *CreateRangeGrid(pwPage);
    auto* pwRelative = new QRadioButton(tr("Relative elevation"));
    m_pwAbsolute = new QRadioButton(tr("Absolute elevation"));
    // Only this button is bound to the record. The other shares its parent page, so Qt makes the
    // two exclusive, and choosing "Absolute elevation" unchecks this one and thereby clears
    // UseRelative.
    Bind(pwRelative, "elevation mode change", &SAssetMask::UseRelative, [this] { Apply(); });

    AddRange(grid, CreateTitle(tr("Slope")),
             {"Restrict growth based on the slope.", -1.0, 1.0, "min slope change", &SAssetMask::MinSlope,
              "max slope change", &SAssetMask::MaxSlope});
    // Both pairs of boxes are kept because ShowDetails enables one and disables the other. The
    // record holds separate fields for each, so switching the mode loses no numbers.
    m_apwRelativeBoxes = AddRange(grid, pwRelative,
                                  {"Restrict growth based on relative elevation (0.0 = bottom, 1.0 = top).", 0.0, 1.0,
                                   "min elevation change", &SAssetMask::MinElevation, "max elevation change",
                                   &SAssetMask::MaxElevation});
    m_apwAbsoluteBoxes = AddRange(grid, m_pwAbsolute,
                                  {"Restrict growth based on the height of the parent mesh in the mesh's units.", -1e6,
                                   1e6, "abs min elevation change", &SAssetMask::AbsMinElevation,
                                   "abs max elevation change", &SAssetMask::AbsMaxElevation});
    return pwPage;
}

QWidget* CAssetMaskPane::CreateTexcoordPage()
{
    auto* pwPage = new QWidget;
    QGridLayout& grid = *CreateRangeGrid(pwPage);
    // Texture coordinates may repeat beyond 0 to 1, so the boxes accept the whole range of a
    // float.
    AddRange(grid, CreateTitle(tr("U")),
             {"Restrict growth based on the U tex coord.", -FLT_MAX, FLT_MAX, "min U change", &SAssetMask::MinU,
              "max U change", &SAssetMask::MaxU});
    AddRange(grid, CreateTitle(tr("V")),
             {"Restrict growth based on the V tex coord.", -FLT_MAX, FLT_MAX, "min V change", &SAssetMask::MinV,
              "max V change", &SAssetMask::MaxV});

    QComboBox* pwLayer = CreateLayerCombo();
    pwLayer->setToolTip(tr("Selects the texture layer for this mask."));
    const int nRow = grid.rowCount();
    grid.addWidget(CreateTitle(tr("Layer")), nRow, 1);
    grid.addWidget(pwLayer, nRow, 2);
    return pwPage;
}

QComboBox* CAssetMaskPane::CreateLayerCombo()
{
    QComboBox* pwCombo = CreateCombo({tr("Base"), tr("Detail")});
    // Called once for the texcoord page and once for the image page. Both lists edit the same
    // field, and the refresh in Apply brings the hidden one up to date.
    Bind(pwCombo, "layer change", &SAssetMask::Layer, [this] { Apply(); });
    return pwCombo;
}

CAssetMaskPane::RangeBoxes CAssetMaskPane::AddRange(QGridLayout& grid, QWidget* pwTitle, const SRange& range)
{
    CDoubleSpinBox* pwMin = CreateSpinBox(range.m_fLowest, range.m_fHighest);
    CDoubleSpinBox* pwMax = CreateSpinBox(range.m_fLowest, range.m_fHighest);
    // No refresh is needed here, since no other widget of the pane depends on a range value.
    Bind(pwMin, range.m_pszMinLabel, range.m_pMin, [this] { TellModel(); });
    Bind(pwMax, range.m_pszMaxLabel, range.m_pMax, [this] { TellModel(); });

    // Taken before anything is added, this is the first free row. On the terrain page slope gets
    // row 1, relative elevation row 2 and absolute elevation row 3.
    const int nRow = grid.rowCount();
    pwTitle->setToolTip(range.m_pszTip);
    grid.addWidget(pwTitle, nRow, 0);
    grid.addWidget(pwMin, nRow, 1);
    grid.addWidget(pwMax, nRow, 2);
    return {pwMin, pwMax};
}

void CAssetMaskPane::ShowDetails(const SAssetMask* pMask)
{
    // With no mask selected the pane falls back to the terrain page, an empty file name and
    // relative elevation.
    const EMaskType eType = pMask ? pMask->Type : EMaskType::Terrain;
    // Terrain and image use their own number as index; any other value, including one outside the
    // enumeration, leads to the texcoord page.
    m_pwStack->setCurrentIndex(
        int(eType == EMaskType::Terrain || eType == EMaskType::Image ? eType : EMaskType::Texcoord));
    m_pwFile->SetPath(pMask ? pMask->Filename : "");
    m_pwPreview->SetMask(GetModel(), GetCurrentId());

    const bool bRelative = !pMask || pMask->UseRelative;
    // Setting this button also unchecks its exclusive partner; the partner's own state comes from
    // its binding.
    m_pwAbsolute->setChecked(!bRelative);
    for (QWidget* pwBox : m_apwRelativeBoxes)
        pwBox->setEnabled(bRelative);
    for (QWidget* pwBox : m_apwAbsoluteBoxes)
        pwBox->setEnabled(!bRelative);
}

void CAssetMaskPane::AddRecordFromFile(const std::string& strPath, EFileSource eSource)
{
    CAssetImagePane::AddRecordFromFile(strPath, eSource);
    // A mask made from a file is meant to use that file, so it gets the image type whatever type a
    // new mask starts with.
    Records().back().Type = EMaskType::Image;
}

void CAssetMaskPane::Apply()
{
    // The other types do not use the image, so the file is read only when the mask depends on it.
    // Switching the type to image therefore loads the file at that moment.
    if (Current().Type == EMaskType::Image)
        CAssets::LoadMaskImage(Current());
    Refresh();
    TellModel();
}
