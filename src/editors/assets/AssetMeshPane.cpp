// The mesh pane's frame, values and preview.
#include "editors/assets/AssetMeshPane.h"

#include "editors/assets/FileRow.h"
#include "editors/assets/PaneWidgets.h"
#include "editors/assets/preview/OpenGLPreview.h"
#include "framework/app/RylSysApp.h"
#include "model/TreeModel.h"

#include <QCheckBox>
#include <QLabel>
#include <QSettings>

namespace
{
// The same key serves the read in CreateAlignmentHelpBox and the write when the box is toggled, so
// a new spelling would drop the choice that users have stored.
constexpr const char* c_pszAlignmentHelpKey = "preferences/meshpane/showalignmenthelp";

// The list of orientations begins with the four coordinate systems, whose codes come last.
constexpr int c_nOrientCount = 10;
// This is the code behind row 0 of the combo. With the four coordinate systems at the end of ten
// codes it is 6, so rows 0 to 3 stand for codes 6 to 9 and rows 4 to 9 for codes 0 to 5.
constexpr int c_nFirstListedOrient = int(EMeshOrient::ZUpRightHanded);

// The base pane is driven by this record: it calls the library and the model through the member
// pointers and builds its texts from the strings. The file filter does several jobs. It serves the
// open dialogs, a filter that is not empty turns on drops, and dragEnterEvent searches it for the
// lowercase extension of each dragged file. A format that is added here in lowercase is therefore
// taken by drops as well.
SAssetPaneKind DescribeKind()
{
    return {.m_eKind = EAssetKind::Mesh,
            .m_pszObjectName = "AssetMeshPane",
            .m_pszTitle = "Meshes",
            .m_pszItem = "Mesh",
            .m_pszDragTip = "Drag this mesh and drop it on the model or a generator to use it.",
            .m_pszNamesTip = "Select a mesh to edit.\nMeshes are used as leaf, frond, and terrain geometry.  They can "
                             "also be used\nwith force meshes to shape tree geometry or become part of the model.",
            .m_pszAddRemoveTip = "Manage the meshes.",
            .m_pszAddSpecialTip = "Browse for a mesh and add it to the list automatically...",
            .m_pszCopyPasteTip = "Copy/Paste menu...",
            .m_pszOpenCaption = "Open Mesh",
            .m_strFileFilter = "Supported meshes (*.qhg *.obj *.qlw *.fbx *.dae *.3ds);;Quercoria mesh (*.qhg);;"
                               "Wavefront object (*.obj);;Quercoria runtime model (*.qlw);;Autodesk FBX (*.fbx);;"
                               "Collada (*.dae);;Autodesk 3DS (*.3ds);;All files (*.*)",
            .m_pfnAdd = &CAssets::AddMesh,
            .m_pfnRemove = &CAssets::RemoveMesh,
            .m_pfnNotify = &CTreeModel::OnMeshesChanged};
}

// The rows are +X, +Y, +Z, -X, -Y, -Z.
int GetWindRow(const SAssetMesh& mesh)
{
    const RylVector3& vecWind = mesh.WindDirection;
    // An axis counts as chosen when its component is not zero, tested in the order Z, X, Y. (0, 0,
    // -1) gives axis 2 and row 5, and (1, 0, 0) gives row 0. A zero vector falls through to axis 1
    // and shows as +Y; a slanted vector shows only the first axis that is found.
    const int nAxis = vecWind.z != 0.0f ? 2 : vecWind.x != 0.0f ? 0 : 1;
    return vecWind[nAxis] < 0.0f ? nAxis + 3 : nAxis;
}

void SetWindRow(SAssetMesh& mesh, int nRow)
{
    // Clearing first leaves a single component set, so that GetWindRow gives the same row back.
    // Row 4, for example, sets index 4 % 3 = 1 to -1, which is -Y.
    mesh.WindDirection = {};
    mesh.WindDirection[nRow % 3] = nRow < 3 ? 1.0f : -1.0f;
}

// The rows are Normal, X, Y, Z.
int GetRippleRow(const SAssetMesh& mesh)
{
    // The flag wins over the vector: while it is set, RippleDirection is not looked at.
    if (mesh.RippleDirectionIsNormal)
        return 0;
    // Z is what remains when neither Y nor X is set, so a zero vector shows as row 3.
    return mesh.RippleDirection.y != 0.0f ? 2 : mesh.RippleDirection.x != 0.0f ? 1 : 3;
}

void SetRippleRow(SAssetMesh& mesh, int nRow)
{
    mesh.RippleDirectionIsNormal = nRow == 0;
    mesh.RippleDirection = {};
    // Row 0 stores the Z axis beside the flag, so the vector has unit length whichever row is
    // chosen. Rows 1 to 3 set index 0 to 2.
    mesh.RippleDirection[nRow == 0 ? 2 : nRow - 1] = 1.0f;
}

// The box lies over the right end of the group's title line. It is no child of the group, so it is enabled on its own.
QLayout* PutOnTitle(QGroupBox* pwGroup, QCheckBox* pwBox)
{
    // Right to left puts the check mark behind its text, at the outer end of the line.
    pwBox->setLayoutDirection(Qt::RightToLeft);
    auto* pCell = new QGridLayout;
    pCell->addWidget(pwGroup, 0, 0);
    // Both widgets share one cell, and the box is added second so that it is stacked above the
    // group. AlignAbsolute keeps it on the right where the layout is mirrored.
    pCell->addWidget(pwBox, 0, 0, Qt::AlignTop | Qt::AlignRight | Qt::AlignAbsolute);
    return pCell;
}
} // namespace

// The Create methods build the widgets and hook them up, and Refresh then fills them.
// CreatePreview makes the LOD combo and the preview that the file rows refer to; their handlers
// reach both through the members and only run on a signal, so the groups may be built in a
// different order.
CAssetMeshPane::CAssetMeshPane(QWidget* pParent) : CAssetRecordPane(DescribeKind(), &CAssets::GetMeshes, pParent)
{
    auto* pGroups = new QVBoxLayout;
    pGroups->addWidget(CreateCollectionGroup());
    pGroups->addWidget(CreateWindGroup());
    pGroups->addWidget(CreateProxyGroup());
    pGroups->addStretch();

    auto* pColumns = new QHBoxLayout;
    pColumns->addLayout(pGroups);
    // The stretch gives the preview the width that the groups leave over.
    pColumns->addLayout(CreatePreview(), 1);

    GetBody()->addLayout(CreateGeometryGroup());
    GetBody()->addLayout(pColumns);
    GetBody()->addLayout(CreateLodGroup());
    GetBody()->addStretch(1);
    // This has to come last, because ShowDetails uses the widgets made above. It also belongs here
    // and not in the base constructor, where a virtual call would not yet reach the overrides of
    // this class.
    Refresh();
}

QLayout* CAssetMeshPane::CreateGeometryGroup()
{
    QGroupBox* pwGroup =
        CreateGroup(tr("Geometry"), tr("Specify the mesh file and what processing should be applied to it."));
    auto* pGrid = new CFieldGrid(pwGroup);
    pGrid->Add(tr("Main"), tr("Highest LOD mesh file."), CreateFileRow(0));
    pGrid->addWidget(CreateProcessingFields(), 1, 0, 1, 2);

    auto* pwEmbed = new QCheckBox(tr("Embed in tree"));
    pwEmbed->setToolTip(tr("Store this geometry in the model rather than retrieve it from disk each time."));
    // Embed does the whole change, including the refresh and the word to the model, so nothing
    // follows it here.
    m_cBinder.Bind(
        pwEmbed, "Embed mesh", [this] { return Current().Embedded; }, [this](bool bOn) { Embed(bOn); });

    // ShowDetails disables these for a collection. The group takes its children along, among them
    // the file row and the processing fields, while the box needs an entry of its own.
    m_vpwFileWidgets.insert(m_vpwFileWidgets.end(), {pwGroup, pwEmbed});
    return PutOnTitle(pwGroup, pwEmbed);
}

QWidget* CAssetMeshPane::CreateProcessingFields()
{
    // The processing options take effect as a mesh is loaded, so a change of one calls for another
    // load before the pane and the model are brought up to date. The lambda is copied into each
    // binding, since the bindings outlive this function.
    const auto reloadAll = [this] {
        CAssets::LoadMesh(Current());
        Apply();
    };

    // The options sit in a widget of their own so that ShowDetails can disable them together while
    // the mesh is embedded.
    m_pwProcessing = new QWidget;
    auto* pGrid = new CFieldGrid(m_pwProcessing, 2);
    Bind(pGrid->Add(tr("Flip normals"), tr("Make the models normals point in the opposite direction."), new QCheckBox),
         "flip normals change", &SAssetMesh::FlipNormals, reloadAll);
    m_cBinder.Bind(
        pGrid->Add(tr("Orientation"),
                   tr("Reorient the mesh, if necessary.  Often used to convert coordinate systems and align the mesh "
                      "for use as a frond or leaf."),
                   CreateCombo({tr("Z-Up Right-handed"), tr("Y-Up Right-handed"), tr("Z-Up Left-handed"),
                                tr("Y-Up Left-handed"), "XYZ", "XZY", "YXZ", "YZX", "ZXY", "ZYX"})),
        "orient change",
        [this] {
            // Turns a code into its row. The first remainder brings codes of 10 and above into
            // range, and adding 10 before the subtraction keeps the result from going negative:
            // with 6 as the first listed code, code 0 gives (0 + 10 - 6) % 10 = 4, the row of XYZ.
            return (int(Current().Orient) % c_nOrientCount + c_nOrientCount - c_nFirstListedOrient) % c_nOrientCount;
        },
        [this, reloadAll](int nRow) {
            // The reverse of the getter: row 4 gives (4 + 6) % 10 = 0, and row 0 gives 6.
            Current().Orient = EMeshOrient((nRow + c_nFirstListedOrient) % c_nOrientCount);
            reloadAll();
        });
    Bind(pGrid->Add(tr("Match winding"),
                    tr("Ensure that the winding of each face matches the surface normals (ensures proper face culling "
                       "in real-time rendering)."),
                    new QCheckBox),
         "winding fix change", &SAssetMesh::FixWinding, reloadAll);
    // Unlike the orientation, this combo is bound to the field without a translation, so the order
    // of its rows must agree with the values of SAssetMesh::Flip.
    Bind(pGrid->Add(tr("Flip"),
                    tr("Flip the model around the specified axis.  Often used to convert coordinate systems and align "
                       "the mesh for use as a frond or leaf."),
                    CreateCombo({tr("None"), "X", "Y", "Z", "XY", "XZ", "YZ", "XYZ"})),
         "flip change", &SAssetMesh::Flip, reloadAll);
    pGrid->setColumnStretch(3, 4);
    return m_pwProcessing;
}

QWidget* CAssetMeshPane::CreateCollectionGroup()
{
    QGroupBox* pwGroup =
        CreateGroup(tr("Collection"),
                    tr("Collections are meshes built dynamically when a tree is computed.\n"
                       "Use them for things like making vines cling to a mesh generated from the trunk.\n"
                       "Make generators contribute to collections by checking them in the \"Generation\" group."));
    m_cBinder.Bind(
        pwGroup, "toggle collection", [this] { return Current().Collection; },
        [this](bool bOn) {
            // The switch goes through the library instead of a plain assignment. Apply must
            // follow, because the Collection flag decides in ShowDetails which file widgets are
            // enabled.
            CAssets::SetMeshCollection(Current(), bOn);
            Apply();
            // Generators show a switch for each collection.
            SysApp().UpdatePropertyBar(/*bRebuild=*/true, /*bImmediate=*/false);
        });

    auto* pGrid = new CFieldGrid(pwGroup);
    // The two combos only tell the model. No other widget of the pane depends on their values, so
    // a refresh is not needed.
    Bind(pGrid->Add(tr("Spines"), tr("Specifies which type of spine geometry is collected."),
                    CreateCombo({tr("Branches"), tr("Fronds"), tr("Both")})),
         "spine collection change", &SAssetMesh::SpineStyle, [this] { TellModel(); });
    Bind(pGrid->Add(tr("Pivot"),
                    tr("Use \"Origin\" if you want the collected mesh to lie on top of the originating geometry.\n"
                       "Use \"First\" to make the pivot relative to the first object in the collection."),
                    CreateCombo({tr("Origin"), tr("First")})),
         "pivot style change", &SAssetMesh::PivotStyle, [this] { TellModel(); });
    return pwGroup;
}

QWidget* CAssetMeshPane::CreateWindGroup()
{
    QGroupBox* pwGroup =
        CreateGroup(tr("Wind direction"), tr("These options provide data about this mesh to the wind system."));
    auto* pGrid = new CFieldGrid(pwGroup);
    // The field holds a vector and the combo a row, so the pair GetWindRow and SetWindRow
    // translates between them. The texts must keep the order that these two count on.
    m_cBinder.Bind(
        pGrid->Add(tr("Growth"), tr("Specifies the axis that will align with the wind direction."),
                   CreateCombo({"+X", "+Y", "+Z", "-X", "-Y", "-Z"})),
        "wind direction change", [this] { return GetWindRow(Current()); },
        [this](int nRow) {
            SetWindRow(Current(), nRow);
            TellModel();
        });
    m_cBinder.Bind(
        pGrid->Add(tr("Ripple"), tr("Specifies the vector along which rippling will occur."),
                   CreateCombo({tr("Normal"), "X", "Y", "Z"})),
        "ripple direction change", [this] { return GetRippleRow(Current()); },
        [this](int nRow) {
            SetRippleRow(Current(), nRow);
            TellModel();
        });
    return pwGroup;
}

QWidget* CAssetMeshPane::CreateProxyGroup()
{
    QGroupBox* pwGroup =
        CreateGroup(tr("Proxy collision"),
                    tr("These properties are relevant only when this mesh is used as a proxy for world-building."));
    auto* pGrid = new CFieldGrid(pwGroup);
    // Scale and weight are plain factors from 0 to 100 and change neither geometry nor files, so
    // telling the model is enough.
    Bind(pGrid->Add(tr("Scale"), tr("Multiplies the collision distance for each instance of this mesh."),
                    CreateSpinBox(0.0, 100.0)),
         "collision scale change", &SAssetMesh::CollisionScale, [this] { TellModel(); });
    Bind(pGrid->Add(tr("Weight"),
                    tr("Multiplies the weight (likelihood) that this mesh will be chosen when it collides with another "
                       "mesh."),
                    CreateSpinBox(0.0, 100.0)),
         "weight change", &SAssetMesh::Weight, [this] { TellModel(); });
    return pwGroup;
}

QLayout* CAssetMeshPane::CreatePreview()
{
    m_pwPreview = new COpenGLPreview;
    m_pwPreview->setMinimumSize(100, 100);

    m_pwLodCombo = CreateCombo({tr("Main"), tr("LOD 1"), tr("LOD 2")});
    m_pwLodCombo->setObjectName("m_pwLodCombo");
    m_pwLodCombo->setToolTip(tr("Choose which LOD mesh is displayed."));
    // Connected after the combo has got its entries, so LodIndexChanged is not called while the
    // labels below are still null.
    connect(m_pwLodCombo, &QComboBox::currentIndexChanged, this, &CAssetMeshPane::LodIndexChanged);

    auto* pCounts = new CFieldGrid(nullptr, 2);
    m_pwVertices = pCounts->Add(tr("Verts"), tr("Reports the number of vertices in the mesh."), new QLabel);
    m_pwTriangles = pCounts->Add(tr("Tris"), tr("Reports the number of triangles in the mesh."), new QLabel);
    m_pwTriangles->setObjectName("m_pwTriangles");

    auto* pRow = new QHBoxLayout;
    pRow->addWidget(m_pwLodCombo);
    pRow->addStretch();
    pRow->addLayout(pCounts);

    auto* pColumn = new QVBoxLayout;
    pColumn->addSpacing(fontMetrics().height() + 4); // level with the frame of the first group
    pColumn->addWidget(m_pwPreview);
    pColumn->addLayout(pRow);
    pColumn->addWidget(CreateAlignmentHelpBox());
    pColumn->addStretch();
    return pColumn;
}

QWidget* CAssetMeshPane::CreateAlignmentHelpBox()
{
    auto* pwBox = new QCheckBox(tr("Show Alignment Help"));
    pwBox->setToolTip(tr("For best results, use the \"Orientation\" and \"Flip\" options to orient\n"
                         "the mesh based on its intended use as indicated by the figure."));
    // The global flag is set from the stored setting, which counts as on when nothing has been
    // stored yet.
    g_bShowMeshAlignmentHelp = QSettings().value(c_pszAlignmentHelpKey, true).toBool();
    // Set before the connection is made, so that restoring the state does not write the setting
    // again or touch the preview.
    pwBox->setChecked(g_bShowMeshAlignmentHelp);
    connect(pwBox, &QCheckBox::toggled, this, [this](bool bOn) {
        g_bShowMeshAlignmentHelp = bOn;
        QSettings().setValue(c_pszAlignmentHelpKey, bOn);
        // The preview has to be repainted for the new flag to show.
        m_pwPreview->update();
    });
    return pwBox;
}

QLayout* CAssetMeshPane::CreateLodGroup()
{
    QGroupBox* pwGroup = CreateGroup(
        tr("LOD Geometry"), tr("Use this group to specify lower detail version of this mesh.  The lower detail meshes\n"
                               "are used by generators according to settings in their \"Level of Detail\" group."));
    auto* pGrid = new CFieldGrid(pwGroup);
    pGrid->Add(tr("LOD 1"), tr("Middle LOD mesh file."), CreateFileRow(1));
    pGrid->Add(tr("LOD 2"), tr("Lowest LOD mesh file."), CreateFileRow(2));
    // Like the main file, the lower levels are of no use to a collection. The Unitize box is left
    // off the list and stays enabled.
    m_vpwFileWidgets.push_back(pwGroup);

    auto* pwUnitize = new QCheckBox(tr("Unitize"));
    pwUnitize->setToolTip(
        tr("Fit each LOD into a unit box.  Use this when changing from one generic shape to another.\n"
           "Do not use it for LOD meshes where pieces are removed that may affect the extents."));
    m_cBinder.Bind(
        pwUnitize, "unitize change", [this] { return Current().Unitized; },
        [this](bool bOn) {
            CAssets::SetMeshUnitized(Current(), bOn);
            Apply();
        });
    return PutOnTitle(pwGroup, pwUnitize);
}

// Brings the details in line with the given mesh, or empties them when it is null. The shown level
// has to be settled first, because ShowCounts reads the combo.
void CAssetMeshPane::ShowDetails(const SAssetMesh* pMesh)
{
    // Another mesh starts at its main level, while a refresh of the same mesh keeps the level that
    // the user chose. During a refresh CanEdit is false, so the change of index reaches only the
    // preview, and the counts follow below.
    if (std::exchange(m_nShownId, GetCurrentId()) != GetCurrentId())
        m_pwLodCombo->setCurrentIndex(0);
    ShowCounts(pMesh);
    ShowFiles(pMesh);
    m_pwPreview->SetMesh(GetModel(), GetCurrentId());

    // An embedded mesh keeps its stored geometry, so the options that would load it again are off.
    m_pwProcessing->setDisabled(pMesh && pMesh->Embedded);
    for (QWidget* pwWidget : m_vpwFileWidgets)
        pwWidget->setDisabled(pMesh && pMesh->Collection);
}

void CAssetMeshPane::ShowCounts(const SAssetMesh* pMesh)
{
    // The combo's three rows are used directly as indices into Lods.
    const SAssetMeshLod* pLod = pMesh ? &pMesh->Lods[m_pwLodCombo->currentIndex()] : nullptr;
    m_pwVertices->setText(QString::number(pLod ? pLod->Vertices.size() : 0));
    // Three indices make a triangle, so 36 indices are reported as 12.
    m_pwTriangles->setText(QString::number(pLod ? pLod->Indices.size() / 3 : 0));
}

void CAssetMeshPane::LodIndexChanged(int nLod)
{
    // Current may be used only when CanEdit holds. The preview is told in either case, so that it
    // stays in step with the combo.
    if (CanEdit())
        ShowCounts(&Current());
    m_pwPreview->SetLodIndex(nLod);
}

// For changes that alter what the pane itself shows, such as counts, file states or enabled
// widgets. Values that affect nothing else in the pane call TellModel alone.
void CAssetMeshPane::Apply()
{
    Refresh();
    TellModel();
}

void CAssetMeshPane::OnIdleUpdate(bool bResetView)
{
    // The view is reset on request only; an ordinary update leaves it as the user has it.
    if (bResetView)
        m_pwPreview->ResetView();
    Refresh();
}
