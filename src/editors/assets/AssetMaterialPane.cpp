// The material pane's frame and the settings below the texture layers.
#include "editors/assets/AssetMaterialPane.h"

#include "editors/assets/PaneWidgets.h"
#include "framework/app/RylSysApp.h"
#include "model/TreeModel.h"
#include "widgets/AssetDrag.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>

namespace
{
// The rows of the "Usage" list.
enum ECompilerUsage
{
    // The values double as row numbers of the list in CreateCompilerGroup, so a new entry must be
    // added at the same position in both places.
    USAGE_DEFAULT,
    USAGE_FORCE_ATLAS,
    USAGE_FORCE_COPY
};

constexpr double c_fMaxFactor = 99.99;
constexpr double c_fMaxAdjustment = 0.999;

SAssetPaneKind DescribeKind()
{
    return {.m_eKind = EAssetKind::Material,
            .m_pszObjectName = "AssetMaterialPane",
            .m_pszTitle = "Materials",
            .m_pszItem = "Material",
            .m_pszDragTip = "Drag this material and drop it on the model or a generator to use it",
            .m_pszNamesTip = "Select a material to edit.\nMaterials are applied to geometry by dragging/dropping\nor "
                             "selecting them from material properties.",
            .m_pszAddRemoveTip = "Manage the materials.",
            .m_pszAddSpecialTip = "Broswe for a material and add it the list automatically.",
            .m_pszOpenCaption = "Open Texture",
            .m_strFileFilter = ImageFileFilter(),
            .m_pfnAdd = &CAssets::AddMaterial,
            .m_pfnRemove = &CAssets::RemoveMaterial,
            .m_pfnNotify = &CTreeModel::OnMaterialsChanged};
}

QLayout* PutSideBySide(QWidget* pwLeft, QWidget* pwRight)
{
    auto* pRow = new QHBoxLayout;
    pRow->setSpacing(2);
    pRow->addWidget(pwLeft, 1);
    pRow->addWidget(pwRight, 1);
    return pRow;
}

void RequestRedraw()
{
    SysApp().RequestRedraw();
}

// Gives the id of a dragged colour set. A drag without asset data and a drag of another kind of
// asset both give nullopt, which lets the callers pass the event on to the base class.
std::optional<int> ReadDraggedColorSet(const QMimeData& mime)
{
    const std::optional<SAssetDragData> drag = ReadAssetDrag(mime);
    return drag && drag->m_eKind == EAssetKind::ColorSet ? std::optional(drag->m_nAssetId) : std::nullopt;
}
} // namespace

CAssetMaterialPane::CAssetMaterialPane(QWidget* pParent)
    : CAssetRecordPane(DescribeKind(), &CAssets::GetMaterials, pParent)
{
    // The widgets must all exist before the refresh at the end, because ShowDetails fills the
    // colour set list, the layer buttons and the preview without checking for null.
    GetBody()->addWidget(CreateColorSetRow());
    GetBody()->addWidget(CreateTexturesGroup());
    GetBody()->addWidget(CreatePreviewGroup(), 1);
    GetBody()->addLayout(PutSideBySide(CreateHeightMapGroup(), CreateCompilerGroup()));
    GetBody()->addLayout(PutSideBySide(CreateBlendingGroup(), CreateUnwrappingGroup()));
    GetBody()->addWidget(CreateColorAdjustmentGroup());
    Refresh();
}

// The row is hidden: a material gets its colour set by a drop.
QWidget* CAssetMaterialPane::CreateColorSetRow()
{
    auto* pwRow = new QWidget;
    auto* pGrid = new CFieldGrid(pwRow);
    m_pwColorSet = pGrid->Add(tr("Color set"),
                              tr("The color set used by this material.  Color sets allow you to share colors and\n"
                                 "lighting information between materials."),
                              CreateCombo({}));
    // Qt emits "activated" only when the user picks a row, so ShowColorSets can clear and refill
    // the list without changing the material.
    connect(m_pwColorSet, &QComboBox::activated, this, [this] { SetColorSet(m_pwColorSet->currentData().toInt()); });
    pwRow->hide();
    return pwRow;
}

QWidget* CAssetMaterialPane::CreateHeightMapGroup()
{
    QGroupBox* pwGroup =
        CreateGroup(tr("Normal/Height Map"), tr("Tune the behavior of height maps used for displacement."));
    auto* pGrid = new CFieldGrid(pwGroup);
    // The value sits inside RoughnessSource and has to be written through SetRoughnessSmooth, so a
    // getter and a setter are given here instead of a pointer to a member.
    m_cBinder.Bind(
        pGrid->Add(tr("Disp. smoothing"), tr("Amount of smoothing applied to the map prior to displacement."),
                   CreateSpinBox(0.0, c_fMaxImageSmooth)),
        "smoothing change", [this] { return Current().RoughnessSource.Smooth; },
        [this](float fSmooth) {
            Current().SetRoughnessSmooth(fSmooth);
            // Branches can be displaced by this material's height map, so a new smoothing changes
            // geometry and a redraw alone would not do.
            GetModel()->OnDisplacementsChanged(true, true);
        });
    Bind(pGrid->Add(tr("Invert green"),
                    tr("Invert the green channel of the normal map (helps with coordinate system conversions)."),
                    new QCheckBox),
         "texture invert green channel", &SAssetMaterial::InvertGreenChannel, [this] { OnTexturesChanged(false); });
    return pwGroup;
}

QWidget* CAssetMaterialPane::CreateCompilerGroup()
{
    QGroupBox* pwGroup = CreateGroup(tr("Compiler"), tr("These settings are used by the external model compiler."));
    auto* pGrid = new CFieldGrid(pwGroup);
    m_cBinder.Bind(
        pGrid->Add(tr("Usage"), tr("Dictate how the Compiler will treat this material."),
                   CreateCombo({tr("Default"), tr("Force atlas"), tr("Force copy")})),
        "compiler usage change",
        [this] {
            // Two flags are shown as one choice. Should a material have both set, ForceAtlas wins
            // and the list shows "Force atlas".
            return Current().ForceAtlas ? USAGE_FORCE_ATLAS : Current().ForceCopy ? USAGE_FORCE_COPY : USAGE_DEFAULT;
        },
        [this](int nUsage) {
            // Both flags are written each time, so at most one is set afterwards: row 2 gives
            // ForceAtlas false and ForceCopy true, and row 0 clears both.
            Current().ForceAtlas = nUsage == USAGE_FORCE_ATLAS;
            Current().ForceCopy = nUsage == USAGE_FORCE_COPY;
            SysApp().RequestRedrawAll();
        });
    m_cBinder.Bind(
        pGrid->Add(tr("User data"), tr("String associated with this material that can be retrieved via the SDK."),
                   new QLineEdit),
        "user data change", [this] { return Current().UserData; },
        [this](std::string strText) { Current().UserData = std::move(strText); });
    return pwGroup;
}

QWidget* CAssetMaterialPane::CreateBlendingGroup()
{
    QGroupBox* pwGroup = CreateGroup(tr("Branch Intersection Blending"),
                                     tr("Enables smoothing of areas where welded branches intersect their parent."));
    // The group box itself edits the flag, so the switch for blending sits in its title and the
    // weight inside it.
    Bind(pwGroup, "intersection blending change", &SAssetMaterial::BlendBranchIntersections, [this] { RedrawModel(); });
    auto* pGrid = new CFieldGrid(pwGroup);
    Bind(pGrid->Add(tr("Weight"), tr("Controls how strong the blend texture is applied to the child branch."),
                    CreateSpinBox(0.0, c_fMaxFactor)),
         "weight change", &SAssetMaterial::BlendWeight, RequestRedraw);
    return pwGroup;
}

QWidget* CAssetMaterialPane::CreateUnwrappingGroup()
{
    QGroupBox* pwGroup =
        CreateGroup(tr("Unwrapping"), tr("Control how this material is treated in unwrapped exports."));
    auto* pGrid = new CFieldGrid(pwGroup);
    Bind(pGrid->Add(tr("Scale"), tr("Scale the size of this material in unwrapped maps."),
                    CreateSpinBox(0.0, c_fMaxFactor)),
         "unwrap scale change", &SAssetMaterial::UnwrapScale, [this] { OnUnwrapScaleChanged(); });
    return pwGroup;
}

QWidget* CAssetMaterialPane::CreateColorAdjustmentGroup()
{
    QGroupBox* pwGroup = CreateGroup(tr("Color Adjustment"));
    Bind(pwGroup, "use color adjustment change", &SAssetMaterial::UseColorAdjustment, RequestRedraw);

    auto* pGrid = new CFieldGrid(pwGroup);
    pGrid->addWidget(new QLabel(tr("Color")), 1, 0, Qt::AlignRight);
    pGrid->addWidget(new QLabel(tr("Amount")), 2, 0, Qt::AlignRight);
    // Adds one column with the layer's name in row 0, its colour in row 1 and its amount in row 2,
    // beside the row titles in column 0. The callbacks outlive this function, so they capture only
    // the pane and none of the locals that the outer lambda holds by reference.
    const auto addColumn = [&](int nColumn, const QString& strLayer, uint32_t SAssetMaterial::*pColor,
                               float SAssetMaterial::*pAmount) {
        // The object name is put together from the layer, for example "ColorAdjustmentDetail", so
        // the two buttons can be told apart.
        CColorButton* pwColor = CreateColorButton("ColorAdjustment" + strLayer);
        CDoubleSpinBox* pwAmount = CreateSpinBox(0.0, c_fMaxAdjustment);
        Bind(pwColor, "color adjustment change", pColor, [this] { RedrawModel(); });
        Bind(pwAmount, "color adjustment amount change", pAmount, RequestRedraw);
        pGrid->addWidget(new QLabel(strLayer), 0, nColumn, Qt::AlignHCenter);
        pGrid->addWidget(pwColor, 1, nColumn);
        pGrid->addWidget(pwAmount, 2, nColumn);
        pGrid->setColumnStretch(nColumn, 1);
    };
    addColumn(1, "Diffuse", &SAssetMaterial::ColorAdjustment, &SAssetMaterial::ColorAdjustmentAmount);
    addColumn(2, "Detail", &SAssetMaterial::ColorAdjustmentDetail, &SAssetMaterial::ColorAdjustmentAmountDetail);
    return pwGroup;
}

void CAssetMaterialPane::ShowDetails(const SAssetMaterial* pMaterial)
{
    // Without a material the list of colour sets keeps its rows, while ShowLayers accepts null and
    // shows an empty layer.
    if (pMaterial)
        ShowColorSets(*pMaterial);
    ShowLayers(pMaterial);
}

void CAssetMaterialPane::ShowColorSets(const SAssetMaterial& material)
{
    // The list is rebuilt at each refresh, so colour sets that were added, removed or renamed
    // meanwhile show up correctly.
    m_pwColorSet->clear();
    m_pwColorSet->addItem(tr("None"), c_nNoColorSetId);
    for (const SAssetListEntry& entry : GetAssets().ListColorSets())
        m_pwColorSet->addItem(QString::fromStdString(entry.m_strName), entry.m_nId);
    // findData gives -1 for an id that is not in the list, and the maximum turns that into row 0,
    // "None". Only the display falls back; the material's ColorID is not changed here.
    m_pwColorSet->setCurrentIndex(std::max(m_pwColorSet->findData(material.ColorID), 0));
}

void CAssetMaterialPane::SetCopiedMaterial(const SAssetMaterial& material)
{
    SetCopy(material);
    Refresh();
}

void CAssetMaterialPane::OnCopied(SAssetMaterial& copy)
{
    // The height image is dropped from the copy, which keeps the settings it was made with;
    // OnPasted later asks for a texture update for the record that receives them.
    copy.RoughnessSource.Image = {};
    for (const ETextureLayer eLayer : c_aeTextureLayers)
        copy.ReloadLayer(eLayer);
}

void CAssetMaterialPane::OnPasted(SAssetMaterial& material)
{
    // The colour set may have been removed since the copy was made, or may not exist among these
    // assets. The material then gets no set, so that it does not hold an id that leads nowhere.
    if (!GetAssets().FindColorSet(material.ColorID))
        material.ColorID = c_nNoColorSetId;
    GetAssets().RequestTextureUpdate();
    // Branches may be displaced by the height map that the paste replaced.
    GetModel()->OnDisplacementsChanged(true, true);
}

// Both the list and a dropped colour set end here. Choosing the set that the material already has
// returns early, so it leaves no undo step that changes nothing.
void CAssetMaterialPane::SetColorSet(int nColorSetId)
{
    if (!CanEdit() || nColorSetId == Current().ColorID)
        return;
    // Recorded before the assignment, so that the undo step holds the old id.
    RecordUndo("color set change");
    Current().ColorID = nColorSetId;
    // False because a colour set does not touch the height map, so displaced branches can stay as
    // they are.
    OnTexturesChanged(false);
}

void CAssetMaterialPane::OnUnwrapScaleChanged()
{
    // No other view shows the layout, and saving makes its own.
    if (GetModel()->m_eRenderMode == ERenderMode::LightmapDensity)
        GetModel()->EnsureLightmapUvs(/*bAskOnCancel=*/false);
    RedrawModel();
}

void CAssetMaterialPane::dragEnterEvent(QDragEnterEvent* pEvent)
{
    // A colour set is handled here alone: if the pane cannot be edited the event is not accepted,
    // and the base class is not asked either.
    if (!ReadDraggedColorSet(*pEvent->mimeData()))
        CAssetPane::dragEnterEvent(pEvent);
    else if (CanEdit())
        pEvent->acceptProposedAction();
}

void CAssetMaterialPane::dropEvent(QDropEvent* pEvent)
{
    const std::optional<int> nColorSetId = ReadDraggedColorSet(*pEvent->mimeData());
    // The id is looked up again at the drop, because the drag carries only a number and these
    // assets may have no colour set under it.
    if (nColorSetId && CanEdit() && GetAssets().FindColorSet(*nColorSetId))
        SetColorSet(*nColorSetId);
    CAssetPane::dropEvent(pEvent);
}
