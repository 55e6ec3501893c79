/*
 * Implements what panes for single-image records have in common: a page with file row, channel and
 * preview, and the steps that keep the loaded pixels in line with the record's file name. A typed
 * path, a reload or a new channel ends in Reload, which runs the loader given to the constructor,
 * refreshes the pane and then tells the model. Derived panes must call CreateImagePage before
 * their first refresh, since it creates the file row and preview they fill.
 */
#include "editors/assets/AssetImagePane.h"

#include "editors/assets/FileRow.h"
#include "editors/assets/PaneWidgets.h"
#include "editors/assets/preview/OpenGLPreview.h"

template <class TRecord>
CAssetImagePane<TRecord>::CAssetImagePane(SAssetPaneKind sKind,
                                          typename CAssetRecordPane<TRecord>::RecordsGetter pfnRecords,
                                          ImageLoader pfnLoad, const char* pszLoadLabel, QWidget* pParent)
    : CAssetRecordPane<TRecord>(std::move(sKind), pfnRecords, pParent), m_pfnLoad(pfnLoad), m_pszLoadLabel(pszLoadLabel)
{
}

template <class TRecord>
QWidget* CAssetImagePane<TRecord>::CreateImagePage(const char* pszLabel, const char* pszTip, QWidget* pwField)
{
    const SAssetPaneKind& sKind = this->GetKindInfo();
    m_pwFile = new CFileRow(sKind.m_pszOpenCaption, QString::fromStdString(sKind.m_strFileFilter), "Reload this file.");
    QObject::connect(m_pwFile, &CFileRow::PathEntered, this, &CAssetImagePane::Filename);
    QObject::connect(m_pwFile, &CFileRow::ReloadRequested, this, &CAssetImagePane::Reload);
    auto* pFileGrid = new CFieldGrid;
    pFileGrid->Add("Filename", "Select the filename for the image.", m_pwFile);

    auto* pGrid = new CFieldGrid(nullptr, 2);
    // The channel is picked out during loading, so a change has to go through Reload.
    this->Bind(pGrid->Add("Channel", "Select which channel of the image to use.",
                          CreateCombo({"Greyscale", "Red", "Green", "Blue", "Alpha"})),
               "channel change", &TRecord::Channel, [this] { Reload(); });
    pGrid->Add(pszLabel, pszTip, pwField);
    // Gives the label column the width of the "Filename" label, so that the fields of both grids
    // start at the same place.
    pGrid->setColumnMinimumWidth(0, pFileGrid->itemAt(0)->widget()->sizeHint().width());

    m_pwPreview = new COpenGLPreview;
    m_pwPreview->setMinimumSize(100, 100);

    auto* pwPage = new QWidget;
    auto* pColumn = new QVBoxLayout(pwPage);
    pColumn->setContentsMargins(0, 0, 0, 0);
    pColumn->setSpacing(4);
    pColumn->addLayout(pFileGrid);
    pColumn->addLayout(pGrid);
    pColumn->addWidget(m_pwPreview);
    pColumn->addStretch();
    return pwPage;
}

template <class TRecord>
void CAssetImagePane<TRecord>::Reload()
{
    if (!this->CanEdit())
        return;
    m_pfnLoad(this->Current());
    this->Refresh();
    this->TellModel();
}

template <class TRecord>
void CAssetImagePane<TRecord>::Filename(const std::string& strPath)
{
    if (!this->CanEdit())
        return;
    if (strPath != this->Current().Filename)
    {
        // A rejected path is not stored; the refresh puts the record's own name back into the row.
        if (!CAssets::IsValidFilename(strPath))
            return this->Refresh();
        this->RecordUndo(m_pszLoadLabel);
        this->Current().Filename = strPath;
    }
    // Entering the name the record already has also gets here: it reads the file again but records
    // no undo step.
    Reload();
}

template <class TRecord>
void CAssetImagePane<TRecord>::AddRecordFromFile(const std::string& strPath, CAssetPane::EFileSource eSource)
{
    CAssetPane::AddRecordFromFile(strPath, eSource);
    // The base call has just appended the record, so it is the last one.
    TRecord& record = this->Records().back();
    record.Filename = strPath;
    m_pfnLoad(record);
}

// The template bodies are in this source file, so each record type that uses them needs an
// instantiation here.
template class CAssetImagePane<SAssetDisplacement>;
template class CAssetImagePane<SAssetMask>;
