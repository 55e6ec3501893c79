// The material pane's texture layers: choosing one, and giving it a file by typing, browsing or dropping.
#include "editors/assets/AssetMaterialPane.h"

#include "editors/assets/FileRow.h"
#include "editors/assets/PaneWidgets.h"
#include "editors/assets/cutout/OptimalMeshDialog.h"
#include "editors/assets/preview/OpenGLPreview.h"
#include "editors/assets/preview/OpenGLPushButton.h"
#include "framework/app/RylSysApp.h"
#include "framework/files/Files.h"
#include "framework/files/Paths.h"
#include "model/TreeModel.h"
#include "widgets/Shell.h"

#include <QCheckBox>

namespace
{
// What the pane shows for a layer. The table below is indexed by ETextureLayer, so its rows must
// keep the order of that enumeration.
struct SLayerInfo
{
    // Broken over two lines where needed to fit a narrow button; the title is the one-line form
    // for the preview group.
    const char* m_pszButton;
    const char* m_pszTitle;
    // The channels that ShowLayers passes to the preview and the button. Diffuse and detail
    // include alpha, since there it is opacity or blend; in the other layers alpha is separate
    // data or unused, so only the colours are shown.
    EChannelView m_eChannels;
    const char* m_pszTip;
};

// By ETextureLayer.
constexpr SLayerInfo c_aLayers[NUM_TEXTURE_LAYERS] = {
    {"Diffuse", "Diffuse", EChannelView::Rgba,
     "Diffuse map.  The alpha channel is used as an opacity map if it exists."},
    {"Normal\nHeight", "Normal/Height", EChannelView::Rgb,
     "Normal map.  The alpha channel is treated as a height map for displacement and as a bump map in exported "
     "meshes."},
    {"Specular\nTrans", "Specular/Transmission", EChannelView::Rgb,
     "Specular map.  The alpha channel is treated as a light transmission mask (e.g., mask off the light scattering "
     "effect)."},
    {"Detail", "Detail", EChannelView::Rgba,
     "Detail map.  This map can be overlayed on geometry that has a second uv set.  The alpha channel controls the "
     "blend between the deatil and diffuse maps."},
    {"Detail\nNormal", "Detail normal", EChannelView::Rgb, "Normal map associated with the detail map."},
};

// A layer whose file follows that of another. Of two rows for one layer the first that applies holds.
struct SCompanion
{
    ETextureLayer m_eLeader;
    ETextureLayer m_eLayer;
    const char* m_pszSuffix;

    std::string NameFor(const std::string& strPath) const
    {
        // The suffix brings its own dot, so the path is joined from a stem and an extension
        // without one: "oak.png" with "_Normal." becomes "oak_Normal.png".
        return StripExtension(strPath) + m_pszSuffix + GetExtension(strPath);
    }
};

// Row order sets the preference: if both "oak_Spec.png" and "oak_Specular.png" exist and the layer
// is empty, the first row fills it, and the second then finds a name that is not its own and
// leaves it.
constexpr SCompanion c_aCompanions[] = {{LAYER_DIFFUSE, LAYER_NORMAL, "_Normal."},
                                        {LAYER_DIFFUSE, LAYER_SPECULAR, "_Spec."},
                                        {LAYER_DIFFUSE, LAYER_SPECULAR, "_Specular."},
                                        {LAYER_DETAIL, LAYER_DETAIL_NORMAL, "_Normal."}};

// Call before the leader gets its new file. A file that the user chose for a companion layer stays.
void FollowWithCompanions(SAssetMaterial& material, ETextureLayer eLeader, const std::string& strNewPath)
{
    for (const SCompanion& companion : c_aCompanions)
    {
        const std::string& strCurrent = material.Layers[companion.m_eLayer].Filename;
        // A layer follows if it is empty or still has the name derived from the leader's old file.
        // When the leader goes from "oak.png" to "elm.png", "oak_Normal.png" may become
        // "elm_Normal.png", but a normal map named "bark.png" stays.
        const bool bFollows = strCurrent.empty() || strCurrent == companion.NameFor(material.Layers[eLeader].Filename);
        // The new companion must exist on disk; otherwise the layer keeps the name it has.
        if (companion.m_eLeader == eLeader && bFollows && FileExists(companion.NameFor(strNewPath)))
            material.SetLayerFilename(companion.m_eLayer, companion.NameFor(strNewPath));
    }
}
} // namespace

QWidget* CAssetMaterialPane::CreateTexturesGroup()
{
    QGroupBox* pwGroup = CreateGroup(tr("Textures"));
    auto* pRow = new QHBoxLayout(pwGroup);
    pRow->setContentsMargins(3, 3, 3, 3);
    pRow->setSpacing(3);
    for (const ETextureLayer eLayer : c_aeTextureLayers)
    {
        auto* pwButton = m_apwLayers[eLayer] = new COpenGLPushButton(c_aLayers[eLayer].m_pszButton);
        pwButton->setToolTip(c_aLayers[eLayer].m_pszTip);
        pwButton->setCheckable(true);
        pwButton->setAutoExclusive(true);
        // Set before the signal is connected. Otherwise the first check would call ChangeTexture,
        // which refreshes the pane while the file row and preview do not exist yet.
        pwButton->setChecked(eLayer == m_eLayer);
        pRow->addWidget(pwButton, 1);
        connect(pwButton, &QPushButton::toggled, this, [this, eLayer](bool bOn) {
            // A change of layer toggles two buttons, one off and one on, and only the one going on
            // may act.
            if (bOn)
                ChangeTexture(eLayer);
        });
    }
    return pwGroup;
}

QWidget* CAssetMaterialPane::CreatePreviewGroup()
{
    m_pwFile = new CFileRow(GetKindInfo().m_pszOpenCaption, ImageFileFilter(), tr("Reload this file."));
    connect(m_pwFile, &CFileRow::PathEntered, this, &CAssetMaterialPane::Filename);
    connect(m_pwFile, &CFileRow::ReloadRequested, this, &CAssetMaterialPane::Reload);

    m_pwPreview = new COpenGLPreview;
    m_pwPreview->setMinimumSize(100, 100);
    m_pwPreview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    m_pwPreviewGroupBox = new QGroupBox;
    auto* pColumn = new QVBoxLayout(m_pwPreviewGroupBox);
    pColumn->setContentsMargins(4, 4, 4, 4);
    pColumn->setSpacing(3);
    pColumn->addWidget(m_pwFile);
    pColumn->addWidget(m_pwPreview, 1);
    pColumn->addLayout(CreateLayerOptions());
    return m_pwPreviewGroupBox;
}

QLayout* CAssetMaterialPane::CreateLayerOptions()
{
    auto* pwEnabled = new QCheckBox(tr("Enabled"));
    pwEnabled->setToolTip(tr("Enable/Disable this map in both the Tree Window and in exported meshes."));
    pwEnabled->setLayoutDirection(Qt::RightToLeft);
    // The getter and setter read m_eLayer when they run, so this one box serves whichever layer is
    // shown; the refresh in ChangeTexture brings it to the new layer's state.
    m_cBinder.Bind(
        pwEnabled, "texture enable", [this] { return Current().Layers[m_eLayer].Enabled; },
        [this](bool bOn) {
            Current().Layers[m_eLayer].Enabled = bOn;
            OnTexturesChanged(false);
        });

    m_pwDimensions = new QPushButton;
    m_pwDimensions->setObjectName("m_pwDimensions");
    m_pwDimensions->setFlat(true);
    m_pwDimensions->setToolTip(tr("Selects which channel(s) of the map are displayed in the preview."));
    connect(m_pwDimensions, &QPushButton::clicked, this,
            [this] { m_pwPreview->ShowChannelMenu(m_pwDimensions->mapToGlobal(m_pwDimensions->rect().bottomLeft())); });

    m_pwGenerateMesh = new QPushButton(tr(" Generate Mesh..."));
    m_pwGenerateMesh->setObjectName("m_pwGenerateMesh");
    m_pwGenerateMesh->setToolTip(tr("Generate a mesh based on the alpha channel of this material's diffuse map."));
    connect(m_pwGenerateMesh, &QPushButton::clicked, this, &CAssetMaterialPane::GenerateMesh);

    auto* pRow = new QHBoxLayout;
    pRow->addWidget(pwEnabled);
    pRow->addStretch();
    pRow->addWidget(m_pwDimensions);
    pRow->addWidget(m_pwGenerateMesh);
    return pRow;
}

void CAssetMaterialPane::ShowLayers(const SAssetMaterial* pMaterial)
{
    // Done first, because the size, the alpha and the state of the mesh button below are read from
    // the loaded texture.
    if (pMaterial)
        LoadWaitingTextures(GetAssets(), *pMaterial);

    // Stands in when there is no material, so the code below needs no null checks. Both branches
    // of the choice are lvalues, so the layer is referenced and its texture is not copied.
    const SMaterialLayer noLayer;
    const SMaterialLayer& layer = pMaterial ? pMaterial->Layers[m_eLayer] : noLayer;
    const RylTexture& texture = layer.Texture;
    m_pwPreviewGroupBox->setTitle(tr("Layer: ") + c_aLayers[m_eLayer].m_pszTitle);
    m_pwFile->SetPath(layer.Filename);
    m_pwDimensions->setText(
        QString("%1x%2  %3").arg(texture.GetWidth()).arg(texture.GetHeight()).arg(texture.HasAlpha() ? "RGBA" : "RGB"));
    // The mesh is cut from the diffuse map's alpha channel, so the button needs that layer to be
    // shown, loaded and to have alpha.
    m_pwGenerateMesh->setEnabled(m_eLayer == LAYER_DIFFUSE && texture.IsLoaded() && texture.HasAlpha());

    m_pwPreview->SetMaterialLayer(GetModel(), GetCurrentId(), m_eLayer, c_aLayers[m_eLayer].m_eChannels);
    for (const ETextureLayer eLayer : c_aeTextureLayers)
        m_apwLayers[eLayer]->SetMaterialLayer(GetModel(), GetCurrentId(), eLayer, c_aLayers[eLayer].m_eChannels);
}

void CAssetMaterialPane::ChangeTexture(ETextureLayer eLayer)
{
    // Must come before the refresh, since ShowLayers reads the current layer from this member.
    m_eLayer = eLayer;
    Refresh();
    // Choosing an empty layer opens the file dialog at once. A layer whose file is named but could
    // not be loaded does not, so its name stays visible for correction.
    if (CanEdit() && !CAssets::IsTextureLoaded(Current(), eLayer) && !CAssets::HasTextureFilename(Current(), eLayer))
        m_pwFile->Browse();
}

void CAssetMaterialPane::Filename(const std::string& strPath)
{
    if (!CanEdit())
        return;
    // The same path means reading the file again, a new valid one is loaded together with its
    // companions, and an invalid one is discarded by refreshing the row from the record.
    if (strPath == Current().Layers[m_eLayer].Filename)
        Reload();
    else if (CAssets::IsValidFilename(strPath))
        LoadTexture(m_eLayer, strPath, /*bWithCompanions=*/true);
    else
        Refresh();
}

void CAssetMaterialPane::Reload()
{
    if (!CanEdit())
        return;
    // The path is copied, so the calls below do not depend on the record's own string while
    // textures are being replaced.
    if (const std::string strPath = Current().Layers[m_eLayer].Filename; !strPath.empty())
    {
        // Every texture of the file shows it as it is now, in every window and under the name it had; the
        // materials that wear it take it up again, since its size or its alpha may have changed.
        RylTexture::ReadAgain(strPath);
        GetAssets().MarkTextureForReload(strPath);
        Shell().ReloadAssetInAllWindows(strPath);
        // Reloading in the other windows can leave one of their GL contexts current, and the
        // texture update that follows has to work in this window's.
        SysApp().MakeGLContextCurrent();
    }
    // The height map is the alpha channel of the normal layer, so only a reload of that layer
    // affects displaced branches.
    OnTexturesChanged(m_eLayer == LAYER_NORMAL);
}

void CAssetMaterialPane::GenerateMesh()
{
    if (!CanEdit())
        return;
    if (!m_pMeshDialog)
        m_pMeshDialog = new COptimalMeshDialog(this);

    // The dialog runs its own event loop, during which the pane may come to show another model.
    // The result is then dropped, as it belongs to the assets that Prepare was given.
    CTreeModel* pModel = GetModel();
    m_pMeshDialog->Prepare(GetAssets(), Current());
    if (m_pMeshDialog->exec() != QDialog::Accepted || GetModel() != pModel)
        return;

    // The mesh has to be stored and the panes updated before GotoAsset, so that the mesh pane
    // already lists the entry it is asked to select.
    const int nMeshId = m_pMeshDialog->StoreGeneratedMesh();
    pModel->OnMeshesChanged(true, true);
    Shell().UpdateAssetPanes();
    Shell().GotoAsset(EAssetKind::Mesh, nMeshId, /*bValueIsIndex=*/false);
}

void CAssetMaterialPane::LoadTexture(ETextureLayer eLayer, const std::string& strPath, bool bWithCompanions)
{
    RecordUndo("load texture");
    SAssetMaterial& material = Current();
    // A copy and not a reference, because the old name is compared after the layer may have been
    // overwritten.
    const std::string strOldNormal = material.Layers[LAYER_NORMAL].Filename;
    if (bWithCompanions)
        FollowWithCompanions(material, eLayer, strPath);
    material.SetLayerFilename(eLayer, strPath);
    // The normal layer can change directly or by following the diffuse layer, and comparing names
    // covers both. Loading "elm.png" as diffuse with "elm_Normal.png" beside it also updates the
    // displacement.
    OnTexturesChanged(material.Layers[LAYER_NORMAL].Filename != strOldNormal);
}

void CAssetMaterialPane::OnTexturesChanged(bool bHeightMap)
{
    // The request has to precede UpdateTextures, and displacement comes after both, so that
    // branches are rebuilt from the new height map.
    GetAssets().RequestTextureUpdate();
    GetAssets().UpdateTextures(); // tells the model
    if (bHeightMap)
        GetModel()->OnDisplacementsChanged(true, true);
    Refresh();
    RedrawModel();
}

void CAssetMaterialPane::AddRecordFromFile(const std::string& strPath, EFileSource eSource)
{
    if (eSource == EFileSource::Dialog)
    {
        GetAssets().AddMaterialFromImage(strPath, c_nNoAssetId, /*bEnableNormalAndSpecular=*/true);
        return;
    }
    // Dropped files stand for themselves: the companions may be among them.
    CAssetPane::AddRecordFromFile(strPath, eSource);
    Records().back().SetLayerFilename(LAYER_DIFFUSE, strPath);
    // Only requests the update and does not run it, so a drop of several files need not update the
    // textures once for each.
    GetAssets().RequestTextureUpdate();
}

bool CAssetMaterialPane::DropFileOn(QWidget* pTarget, const std::string& strPath)
{
    // A drop on a layer button goes to that button's layer, even if another is shown, and a drop
    // on the preview goes to the current one. The buttons are stored by ETextureLayer, so the
    // position found converts directly: index 2 is ETextureLayer(2).
    const auto itButton = std::ranges::find(m_apwLayers, pTarget);
    const bool bOnButton = itButton != m_apwLayers.end();
    if ((!bOnButton && pTarget != m_pwPreview) || strPath.empty() || !CAssets::IsValidFilename(strPath))
        return false;
    LoadTexture(bOnButton ? ETextureLayer(itButton - m_apwLayers.begin()) : m_eLayer, strPath,
                /*bWithCompanions=*/false);
    return true;
}
