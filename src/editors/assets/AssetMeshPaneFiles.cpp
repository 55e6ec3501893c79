// The mesh pane's three files, embedding, and meshes that are added from files.
#include "editors/assets/AssetMeshPane.h"

#include "editors/assets/FileRow.h"
#include "editors/assets/MeshUse.h"
#include "editors/assets/MeshWizardDialog.h"
#include "editors/assets/PaneWidgets.h"
#include "editors/assets/preview/OpenGLPreview.h"
#include "framework/files/Files.h"
#include "widgets/Shell.h"

namespace
{
// After un-embedding, a level that was not read again still holds the geometry that the document stored.
CFileRow::EState GetFileState(const SAssetMeshLod& lod)
{
    // A level that was read from its file, or that holds no geometry, gets no mark. The marks are
    // for geometry without a current read: NotRead while the file exists, Missing when it is gone.
    if (lod.Loaded || lod.Vertices.empty())
        return CFileRow::EState::Plain;
    return FileExists(lod.Filename) ? CFileRow::EState::NotRead : CFileRow::EState::Missing;
}
} // namespace

CFileRow* CAssetMeshPane::CreateFileRow(int nLod)
{
    // The row's index is its level, and the handlers below capture it by value.
    auto* pwRow = m_apwFiles[nLod] = new CFileRow(
        GetKindInfo().m_pszOpenCaption, QString::fromStdString(GetKindInfo().m_strFileFilter), tr("Reload this mesh."));
    pwRow->setObjectName(QString("m_pwFile%1").arg(nLod));
    // The buddy is told when the field gets the focus, which leads to OnLineEditFocusIn.
    pwRow->GetField()->SetBuddy(this);
    connect(pwRow, &CFileRow::PathEntered, this, [this, nLod](const std::string& strPath) { Filename(nLod, strPath); });
    connect(pwRow, &CFileRow::BrowseStarted, this, [this, nLod] { m_pwLodCombo->setCurrentIndex(nLod); });
    connect(pwRow, &CFileRow::ReloadRequested, this, [this, nLod] { Reload(nLod); });

    QPushButton* pwExport = CreateSmallButton("export", {}, tr("Export this mesh..."));
    pwExport->setEnabled(false);
    pwRow->layout()->addWidget(pwExport);
    return pwRow;
}

void CAssetMeshPane::ShowFiles(const SAssetMesh* pMesh)
{
    // An empty level stands in when there is no mesh, so the rows are cleared by the same code.
    const SAssetMeshLod noLod;
    for (int i = 0; i < c_nMeshLodCount; ++i)
    {
        const SAssetMeshLod& lod = pMesh ? pMesh->Lods[i] : noLod;
        m_apwFiles[i]->SetPath(lod.Filename, GetFileState(lod));
        m_apwFiles[i]->setDisabled(pMesh && pMesh->Embedded);
        // The lower levels are optional and offer a reload only once they name a file.
        m_apwFiles[i]->GetReloadButton()->setEnabled(i == 0 || !lod.Filename.empty());
    }
}

void CAssetMeshPane::Filename(int nLod, const std::string& strPath)
{
    if (!CanEdit())
        return;
    // The refresh puts the stored path back into the field.
    if (!CAssets::IsValidFilename(strPath))
        return Refresh();
    // Recorded before the path changes, so that undo returns to the old file.
    RecordUndo("load mesh");
    Current().Lods[nLod].Filename = strPath;
    Reload(nLod);
}

void CAssetMeshPane::Reload(int nLod)
{
    if (!CanEdit())
        return;
    CAssets::LoadMesh(Current(), nLod);
    // Moved after the load, so that the counts and the preview show the new geometry.
    m_pwLodCombo->setCurrentIndex(nLod);
    Apply();
}

void CAssetMeshPane::Embed(bool bOn)
{
    SAssetMesh& mesh = Current();
    mesh.Embedded = bOn;
    // Embedding marks the geometry in memory as loaded without reading a file. Un-embedding clears
    // the marks, and the loop below reads the levels again.
    for (SAssetMeshLod& lod : mesh.Lods)
        lod.Loaded = bOn;

    if (!bOn)
    {
        // A level whose file has gone keeps its geometry, so that it can be embedded again.
        RecordUndo("load mesh");
        for (int i = 0; i < c_nMeshLodCount; ++i)
        {
            if (FileExists(mesh.Lods[i].Filename))
                CAssets::LoadMesh(mesh, i);
        }
        m_pwLodCombo->setCurrentIndex(0);
    }
    Apply();
}

void CAssetMeshPane::OnLineEditFocusIn(QLineEdit* pwEdit)
{
    const auto itRow = std::ranges::find(m_apwFiles, pwEdit, &CFileRow::GetField);
    const int nLod = int(itRow - m_apwFiles.begin());
    // The index is used only after the test for the end. A level with neither geometry nor a path
    // does not take over the preview.
    if (itRow != m_apwFiles.end() && CanEdit() && (!Current().Lods[nLod].Vertices.empty() || !pwEdit->text().isEmpty()))
        m_pwLodCombo->setCurrentIndex(nLod);
}

void CAssetMeshPane::AddSpecial()
{
    // The question concerns a single mesh, so it is skipped after none or several.
    if (AskForFiles() != 1 || !m_bShowMeshWizard)
        return;

    CMeshWizardDialog wizard(this);
    // Checked again, since the library can change while the dialog is open.
    if (wizard.exec() == QDialog::Accepted && CanEdit())
        UseMesh(*GetModel(), Shell().GetActiveTreeWindow(), GetCurrentIndex(), wizard.GetUse());
}

void CAssetMeshPane::AddRecordFromFile(const std::string& strPath, EFileSource eSource)
{
    // The base appends the record, which is why it is found at the back. AddFiles records the undo
    // step before this and tells the model afterwards.
    CAssetPane::AddRecordFromFile(strPath, eSource);
    SAssetMesh& mesh = Records().back();
    mesh.Lods[0].Filename = strPath;
    CAssets::LoadMesh(mesh);
}

bool CAssetMeshPane::DropFileOn(QWidget* pTarget, const std::string& strPath)
{
    const auto itRow = std::ranges::find(m_apwFiles, pTarget, &CFileRow::GetField);
    const bool bOnField = itRow != m_apwFiles.end();
    if (!bOnField && pTarget != m_pwPreview)
        return false;
    // A drop on the preview replaces the level it shows. Embedded meshes and collections ignore
    // the file.
    if (!Current().Embedded && !Current().Collection && !strPath.empty())
        Filename(bOnField ? int(itRow - m_apwFiles.begin()) : m_pwPreview->GetLodIndex(), strPath);
    // Reported as handled even when ignored, so that dropEvent does not add a new mesh instead.
    return true;
}
