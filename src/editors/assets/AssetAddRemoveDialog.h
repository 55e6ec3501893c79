// Edits a list of assets as plain names and IDs. It never touches the library: the pane applies the accepted list.
#pragma once

#include "framework/properties/AssetListEntry.h"

#include <QDialog>

#include <vector>

class QListWidget;

class CAssetAddRemoveDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CAssetAddRemoveDialog(QWidget* pParent = nullptr);

    // Call before SetEntries. New entries are named after the noun.
    void SetAssetKind(bool bShowLocks, const std::string& strItemNoun, const QString& strTitle);
    // Entries beyond the end of the flags may be removed.
    void SetEntries(const std::vector<SAssetListEntry>& vEntries, const std::vector<bool>& vRemovable = {});
    // Those that were added have the ID c_nNewAssetId.
    std::vector<SAssetListEntry> GetEntries() const;

    void Add();
    void Rename();
    void Remove();
    void MoveUp() { Move(-1); }
    void MoveDown() { Move(1); }

private:
    struct SRow
    {
        SAssetListEntry m_sEntry;
        bool m_bRemovable = true;
    };

    QLayout* CreateEditButtons();
    QLayout* CreateBottomRow();
    void FillList();
    void SelectionChanged();
    void Move(int nStep);

    std::vector<SRow> m_vRows;
    std::string m_strItemNoun;
    int m_nNameCounter = 0;
    bool m_bShowLocks = false;

    QListWidget* m_pwList;
    std::vector<QWidget*> m_vpwSelectionButtons;
    std::vector<QWidget*> m_vpwLegend;
    QPushButton* m_pwOk = nullptr;
};
