// What the displacement and mask panes share: a record that reads one channel of an image file.
#pragma once

#include "editors/assets/AssetRecordPane.h"

class CFileRow;
class COpenGLPreview;

template <class TRecord>
class CAssetImagePane : public CAssetRecordPane<TRecord>
{
protected:
    using ImageLoader = bool (*)(TRecord&);

    CAssetImagePane(SAssetPaneKind sKind, typename CAssetRecordPane<TRecord>::RecordsGetter pfnRecords,
                    ImageLoader pfnLoad, const char* pszLoadLabel, QWidget* pParent);

    // The file row, the channel with a second field beside it, and the preview.
    QWidget* CreateImagePage(const char* pszLabel, const char* pszTip, QWidget* pwField);
    void Reload();
    void AddRecordFromFile(const std::string& strPath, CAssetPane::EFileSource eSource) override;

    CFileRow* m_pwFile = nullptr;
    COpenGLPreview* m_pwPreview = nullptr;

private:
    void Filename(const std::string& strPath);
    void OnCopied(TRecord& copy) override { copy.Image = {}; }
    void OnPasted(TRecord& record) override { m_pfnLoad(record); }

    ImageLoader m_pfnLoad;
    const char* m_pszLoadLabel;
};

extern template class CAssetImagePane<SAssetDisplacement>;
extern template class CAssetImagePane<SAssetMask>;
