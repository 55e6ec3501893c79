// The frame that the five asset panes share: the header with its list of names, dragging, adding, removing and
// pasting, and files dropped from the desktop. A pane shows one record of its kind, addressed by its place in the list.
#pragma once

#include "assets/AssetDragData.h"
#include "framework/properties/AssetListEntry.h"

#include <QDockWidget>

#include <array>
#include <string>
#include <vector>

class CAssets;
class CTreeModel;
class QComboBox;
class QPushButton;
class QVBoxLayout;

// What tells one pane's frame from another's.
struct SAssetPaneKind
{
    EAssetKind m_eKind;
    const char* m_pszObjectName;
    const char* m_pszTitle; // in lower case it is the plural in texts and undo labels
    const char* m_pszItem;  // likewise the singular
    const char* m_pszDragTip;
    const char* m_pszNamesTip;
    const char* m_pszAddRemoveTip;
    const char* m_pszAddSpecialTip;
    const char* m_pszCopyPasteTip = "Copy/Paste menu.";
    const char* m_pszOpenCaption = "";
    std::string m_strFileFilter = {}; // empty for a kind that is not made from files
    int (CAssets::*m_pfnAdd)(std::string, int);
    void (CAssets::*m_pfnRemove)(size_t);
    void (CTreeModel::*m_pfnNotify)(bool, bool);
};

class CAssetPane : public QDockWidget
{
    Q_OBJECT

public:
    // The model is borrowed: hand the pane another one, or null, before it is destroyed.
    void SetTreeModel(CTreeModel* pModel);
    // Shows the library as it is now.
    void Refresh();

    // Asks for files and makes an asset of each. Does nothing without a model.
    virtual void AddSpecial();
    // Shows and raises the pane, with that asset if there is one.
    void GotoAsset(int nValue, bool bValueIsIndex);

    EAssetKind GetKind() const { return m_sKind.m_eKind; }
    int GetCurrentIndex() const { return m_nCurrent; } // -1 while there is no record

protected:
    enum class ECopyPaste
    {
        Copy,
        PasteOver,
        PasteInto, // keeps the target's name
        PasteToNew
    };

    enum class EFileSource
    {
        Dialog,
        Drop
    };

    // A derived constructor fills GetBody() and ends with Refresh().
    CAssetPane(SAssetPaneKind sKind, QWidget* pParent);

    // The records. These are called only while there is a model.
    virtual std::vector<SAssetListEntry> ListRecords() const = 0;
    // Gives the records, which are those of the entries, the entries' order and names.
    virtual void ArrangeRecords(const std::vector<SAssetListEntry>& vEntries) = 0;
    virtual void CopyRecord() = 0;
    virtual const std::string* GetCopiedName() const = 0; // null until something has been copied
    virtual void PasteRecord(int nTarget, const std::string& strName) = 0;
    // Appends one record.
    virtual void AddRecordFromFile(const std::string& strPath, EFileSource eSource);

    // The fields. The first is called while there is no record as well.
    virtual void ShowRecord() = 0;
    virtual void OnCurrentChanged() = 0;
    // True when the widget under the pointer took the file, which then makes no new asset.
    virtual bool DropFileOn(QWidget* /*pTarget*/, const std::string& /*strPath*/) { return false; }

    CTreeModel* GetModel() const { return m_pModel; }
    CAssets& GetAssets() const;
    const SAssetPaneKind& GetKindInfo() const { return m_sKind; }
    QVBoxLayout* GetBody() const { return m_pBody; }
    int GetCurrentId() const { return m_nCurrentId; }
    // False without a record, and while the pane fills its own widgets.
    bool CanEdit() const;

    void RecordUndo(const std::string& strLabel) const;
    void TellModel() const;
    // For values that change only how the tree is drawn.
    void RedrawModel() const;
    int AddRecord(const std::string& strName);
    // Shows that record after the list has changed, and lets the model and the other panes know.
    void FinishListChange(int nShown);
    // Answers how many assets it made.
    int AskForFiles();

    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;

private:
    QLayout* CreateHeader();
    QWidget* CreateCopyPasteButton();
    std::string GetNoun() const;

    void NameComboChange(int nIndex);
    void Drag();
    void AddRemove();
    void ApplyEntries(std::vector<SAssetListEntry> vEntries);
    void CopyPaste(ECopyPaste eCommand);
    int AddFiles(const QStringList& vPaths, EFileSource eSource);

    SAssetPaneKind m_sKind;
    CTreeModel* m_pModel = nullptr;
    int m_nCurrent = -1;
    int m_nCurrentId = -1;
    bool m_bRefreshing = false;

    QPushButton* m_pwDrag = nullptr;
    QComboBox* m_pwNameCombo = nullptr;
    std::array<QAction*, 4> m_apCopyPaste = {}; // by ECopyPaste
    QVBoxLayout* m_pBody = nullptr;
};
