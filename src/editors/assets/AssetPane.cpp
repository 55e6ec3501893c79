/*
 * Runs the part that the asset panes share: the header with its list of names, adding and
 * removing, copy and paste, and files that are dropped or browsed for. The current record is held
 * as an index together with its id, and Refresh brings both, the combo and the enabled states in
 * line with the library. An edit first asks CanEdit, then records an undo step, and only then
 * changes the library. Changes to the list end in FinishListChange, which refreshes this pane and
 * informs the model and the other panes. What differs between kinds comes from SAssetPaneKind and
 * from virtual methods.
 */
#include "editors/assets/AssetPane.h"

#include "assets/Assets.h"
#include "editors/assets/AssetAddRemoveDialog.h"
#include "editors/assets/PaneWidgets.h"
#include "framework/ScopedValue.h"
#include "framework/app/RylSysApp.h"
#include "framework/files/Paths.h"
#include "framework/text/Text.h"
#include "model/TreeModel.h"
#include "widgets/Shell.h"

#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QToolButton>

namespace
{
// A preview gives up height before the pane begins to scroll.
class CPaneBody : public QWidget
{
public:
    // Qt's scroll area takes this as the height the body needs when its layout ties height to
    // width. The usual answer is the layout's preferred height, with which scrolling would begin
    // while a preview could still shrink.
    int heightForWidth(int) const override { return minimumSizeHint().height(); }
};

// Gives the index of the entry with this id, or -1 when there is none.
int FindEntry(const std::vector<SAssetListEntry>& vEntries, int nId)
{
    const auto it = std::ranges::find(vEntries, nId, &SAssetListEntry::m_nId);
    return it == vEntries.end() ? -1 : int(it - vEntries.begin());
}

// "Oak", "Oak Copy", "Oak Copy 2" ...: the first that no record but the target has.
std::string MakePastedName(const std::string& strName, std::vector<SAssetListEntry> vEntries, int nTarget)
{
    // The list is a copy, so the target can be taken out of it; nTarget must be a valid index.
    // With \"Oak\" and \"Oak Copy\" among the others, the loop tries both and stops at \"Oak Copy
    // 2\". Pasting \"Oak\" over itself keeps the name, as its own entry is gone.
    vEntries.erase(vEntries.begin() + nTarget);
    std::string strResult = strName;
    for (int i = 1; std::ranges::find(vEntries, strResult, &SAssetListEntry::m_strName) != vEntries.end(); ++i)
        strResult = strName + (i == 1 ? " Copy" : FormatString(" Copy %d", i));
    return strResult;
}

QStringList GetLocalFiles(const QMimeData& mime)
{
    QStringList vPaths;
    // A URL that is not a local file gives an empty path, which IsUsablePath turns down later.
    for (const QUrl& url : mime.urls())
        vPaths.append(url.toLocalFile());
    return vPaths;
}

bool IsUsablePath(const std::string& strPath)
{
    return !strPath.empty() && CAssets::IsValidFilename(strPath);
}
} // namespace

CAssetPane::CAssetPane(SAssetPaneKind sKind, QWidget* pParent)
    : QDockWidget(sKind.m_pszTitle, pParent), m_sKind(std::move(sKind))
{
    setObjectName(m_sKind.m_pszObjectName);
    // A kind without a file filter has nothing to add from files and takes no drops.
    setAcceptDrops(!m_sKind.m_strFileFilter.empty());

    auto* pwBody = new CPaneBody;
    m_pBody = new QVBoxLayout(pwBody);
    m_pBody->setContentsMargins(0, 0, 0, 0);
    m_pBody->setSpacing(4);

    auto* pwScroll = new QScrollArea;
    pwScroll->setFrameShape(QFrame::NoFrame);
    pwScroll->setWidgetResizable(true);
    pwScroll->setWidget(pwBody);

    auto* pwContents = new QWidget;
    auto* pColumn = new QVBoxLayout(pwContents);
    pColumn->setContentsMargins(4, 2, 4, 4);
    pColumn->setSpacing(4);
    // The header stays outside the scroll area, so it remains in view while the body scrolls.
    pColumn->addLayout(CreateHeader());
    pColumn->addWidget(pwScroll, 1);
    setWidget(pwContents);
}

QLayout* CAssetPane::CreateHeader()
{
    m_pwDrag = CreateSmallButton("drag", {}, m_sKind.m_pszDragTip);
    m_pwDrag->setFixedSize(42, 40);
    m_pwDrag->setIconSize({28, 28});
    m_pwDrag->setCursor(Qt::OpenHandCursor);
    m_pwNameCombo = CreateCombo({});
    m_pwNameCombo->setObjectName("m_pwNameCombo");
    m_pwNameCombo->setToolTip(m_sKind.m_pszNamesTip);
    QPushButton* pwAddRemove = CreateSmallButton({}, "+/-", m_sKind.m_pszAddRemoveTip);
    pwAddRemove->setObjectName("m_pwAddRemove");
    pwAddRemove->setFocusPolicy(Qt::TabFocus);
    QPushButton* pwAddSpecial = CreateSmallButton("add_special", {}, m_sKind.m_pszAddSpecialTip);
    auto* pwLine = new QFrame;
    pwLine->setFrameStyle(QFrame::HLine | QFrame::Sunken);

    // The drag starts on the press, because the button must still be held down; a click would come
    // too late.
    connect(m_pwDrag, &QPushButton::pressed, this, &CAssetPane::Drag);
    connect(m_pwNameCombo, &QComboBox::currentIndexChanged, this, &CAssetPane::NameComboChange);
    connect(pwAddRemove, &QPushButton::clicked, this, &CAssetPane::AddRemove);
    connect(pwAddSpecial, &QPushButton::clicked, this, &CAssetPane::AddSpecial);

    auto* pHeader = new QGridLayout;
    pHeader->setSpacing(3);
    pHeader->addWidget(m_pwDrag, 0, 0, 2, 1);
    pHeader->addWidget(m_pwNameCombo, 0, 1);
    pHeader->addWidget(pwAddRemove, 0, 2);
    pHeader->addWidget(pwAddSpecial, 0, 3);
    pHeader->addWidget(CreateCopyPasteButton(), 0, 4);
    pHeader->addWidget(pwLine, 1, 1, 1, 4);
    pHeader->setColumnStretch(1, 1);
    return pHeader;
}

QWidget* CAssetPane::CreateCopyPasteButton()
{
    auto* pwButton = new QToolButton;
    pwButton->setIcon(AssetBarIcon("copy_paste"));
    pwButton->setToolTip(m_sKind.m_pszCopyPasteTip);
    pwButton->setFixedSize(25, 23);
    pwButton->setPopupMode(QToolButton::InstantPopup);

    // The texts follow the order of ECopyPaste, since the index is cast to it below and Refresh
    // finds the actions by it.
    const QString astrTexts[] = {tr("Copy %1"), tr("Paste over this %1"), tr("Paste into this %1"),
                                 tr("Paste to new %1")};
    for (size_t i = 0; i < m_apCopyPaste.size(); ++i)
    {
        m_apCopyPaste[i] = new QAction(astrTexts[i].arg(QString::fromStdString(GetNoun())), this);
        pwButton->addAction(m_apCopyPaste[i]);
        connect(m_apCopyPaste[i], &QAction::triggered, this, [this, i] { CopyPaste(ECopyPaste(i)); });
    }
    return pwButton;
}

std::string CAssetPane::GetNoun() const
{
    return ToLower(m_sKind.m_pszItem);
}

CAssets& CAssetPane::GetAssets() const
{
    return m_pModel->GetAssets();
}

bool CAssetPane::CanEdit() const
{
    // The library may have changed since the last refresh.
    return !m_bRefreshing && m_nCurrent >= 0 && FindEntry(ListRecords(), m_nCurrentId) == m_nCurrent;
}

void CAssetPane::RecordUndo(const std::string& strLabel) const
{
    SysApp().RecordUndo(&GetAssets(), strLabel);
}

void CAssetPane::TellModel() const
{
    (m_pModel->*m_sKind.m_pfnNotify)(true, true);
}

void CAssetPane::RedrawModel() const
{
    m_pModel->MarkBatchesForRebuild();
    SysApp().RequestRedrawAll();
}

void CAssetPane::SetTreeModel(CTreeModel* pModel)
{
    m_pModel = pModel;
    OnCurrentChanged();
    Refresh();
}

void CAssetPane::Refresh()
{
    if (m_bRefreshing)
        return;
    const CScopedValue refreshing(m_bRefreshing, true);

    const std::vector<SAssetListEntry> vEntries = m_pModel ? ListRecords() : std::vector<SAssetListEntry>();
    const bool bAny = !vEntries.empty();
    if (m_nCurrent < 0 || m_nCurrent >= std::ssize(vEntries))
        m_nCurrent = bAny ? 0 : -1;
    const int nId = bAny ? vEntries[m_nCurrent].m_nId : c_nNoAssetId;
    if (std::exchange(m_nCurrentId, nId) != nId)
        OnCurrentChanged();

    m_pwNameCombo->clear();
    for (const SAssetListEntry& entry : vEntries)
        m_pwNameCombo->addItem(QString::fromStdString(entry.m_strName));
    if (!bAny)
        m_pwNameCombo->addItem(tr("No %1").arg(QString(m_sKind.m_pszTitle).toLower()));
    m_pwNameCombo->setCurrentIndex(std::max(m_nCurrent, 0));

    widget()->setEnabled(m_pModel != nullptr);
    for (QWidget* pwWidget : std::initializer_list<QWidget*>{m_pwDrag, m_pwNameCombo, m_pBody->parentWidget()})
        pwWidget->setEnabled(bAny);
    const bool bCopied = GetCopiedName() != nullptr;
    m_apCopyPaste[size_t(ECopyPaste::Copy)]->setEnabled(bAny);
    m_apCopyPaste[size_t(ECopyPaste::PasteOver)]->setEnabled(bCopied && bAny);
    m_apCopyPaste[size_t(ECopyPaste::PasteInto)]->setEnabled(bCopied && bAny);
    m_apCopyPaste[size_t(ECopyPaste::PasteToNew)]->setEnabled(bCopied && m_pModel);

    ShowRecord();
}

void CAssetPane::NameComboChange(int nIndex)
{
    if (!m_bRefreshing && std::exchange(m_nCurrent, nIndex) != nIndex)
        Refresh();
}

void CAssetPane::GotoAsset(int nValue, bool bValueIsIndex)
{
    show();
    raise();
    if (!m_pModel)
        return;

    const std::vector<SAssetListEntry> vEntries = ListRecords();
    const int nIndex = bValueIsIndex ? nValue : FindEntry(vEntries, nValue);
    if (nIndex >= 0 && nIndex < std::ssize(vEntries))
        m_nCurrent = nIndex;
    Refresh();
}

void CAssetPane::Drag()
{
    // The drag swallows the release.
    m_pwDrag->setDown(false);
    if (CanEdit())
        RunAssetDrag(this, {m_sKind.m_eKind, m_nCurrent, m_nCurrentId});
}

int CAssetPane::AddRecord(const std::string& strName)
{
    return (GetAssets().*m_sKind.m_pfnAdd)(strName, c_nNewAssetId);
}

void CAssetPane::FinishListChange(int nShown)
{
    GetAssets().RebuildIdMaps();
    m_nCurrent = nShown;
    Refresh();
    TellModel();
    Shell().UpdateAssetPanes();
}

void CAssetPane::AddRemove()
{
    CAssetAddRemoveDialog dialog(this);
    const bool bLocks = m_sKind.m_eKind == EAssetKind::ColorSet;
    dialog.SetAssetKind(bLocks, m_sKind.m_pszItem, m_sKind.m_pszTitle);
    std::vector<bool> vRemovable;
    const std::vector<SAssetListEntry> vEntries = bLocks ? GetAssets().ListColorSets(&vRemovable) : ListRecords();
    dialog.SetEntries(vEntries, vRemovable);

    const CTreeModel* pModel = m_pModel;
    if (dialog.exec() == QDialog::Accepted && m_pModel == pModel && dialog.GetEntries() != vEntries)
        ApplyEntries(dialog.GetEntries());
}

void CAssetPane::ApplyEntries(std::vector<SAssetListEntry> vEntries)
{
    RecordUndo(ToLower(m_sKind.m_pszTitle) + " change");
    for (SAssetListEntry& entry : vEntries)
    {
        if (entry.m_nId != c_nNewAssetId)
            continue;
        const int nIndex = AddRecord(entry.m_strName);
        entry.m_nId = ListRecords()[nIndex].m_nId;
    }

    const std::vector<SAssetListEntry> vRecords = ListRecords();
    for (size_t i = vRecords.size(); i-- > 0;)
    {
        if (FindEntry(vEntries, vRecords[i].m_nId) < 0)
            (GetAssets().*m_sKind.m_pfnRemove)(i);
    }
    ArrangeRecords(vEntries);

    const int nShown = FindEntry(vEntries, m_nCurrentId);
    FinishListChange(nShown >= 0 ? nShown : m_nCurrent);
}

void CAssetPane::CopyPaste(ECopyPaste eCommand)
{
    if (eCommand != ECopyPaste::PasteToNew && !CanEdit())
        return;
    if (eCommand == ECopyPaste::Copy)
    {
        CopyRecord();
        Refresh();
        return;
    }

    RecordUndo("paste " + GetNoun());
    const std::string& strCopied = *GetCopiedName();
    const int nTarget = eCommand == ECopyPaste::PasteToNew ? AddRecord(strCopied) : m_nCurrent;
    const std::vector<SAssetListEntry> vEntries = ListRecords();
    PasteRecord(nTarget, eCommand == ECopyPaste::PasteInto ? vEntries[nTarget].m_strName
                                                           : MakePastedName(strCopied, vEntries, nTarget));
    FinishListChange(nTarget);
}

void CAssetPane::AddSpecial()
{
    AskForFiles();
}

int CAssetPane::AskForFiles()
{
    if (!m_pModel)
        return 0;
    const QStringList vPaths =
        Shell().GetOpenFileNames(this, m_sKind.m_pszOpenCaption, QString::fromStdString(m_sKind.m_strFileFilter));
    const int nAdded = m_pModel ? AddFiles(vPaths, EFileSource::Dialog) : 0;
    if (nAdded > 0)
    {
        show();
        raise();
    }
    return nAdded;
}

int CAssetPane::AddFiles(const QStringList& vPaths, EFileSource eSource)
{
    int nAdded = 0;
    for (const QString& strPath : vPaths)
    {
        if (!IsUsablePath(strPath.toStdString()))
            continue;
        if (nAdded++ == 0 || eSource == EFileSource::Dialog)
            RecordUndo("add " + GetNoun());
        AddRecordFromFile(strPath.toStdString(), eSource);
    }
    if (nAdded > 0)
        FinishListChange(int(ListRecords().size()) - 1);
    return nAdded;
}

void CAssetPane::AddRecordFromFile(const std::string& strPath, EFileSource)
{
    AddRecord(StripPath(StripExtension(strPath)));
}

void CAssetPane::dragEnterEvent(QDragEnterEvent* pEvent)
{
    const QStringList vPaths = GetLocalFiles(*pEvent->mimeData());
    const auto isListed = [this](const QString& strPath) {
        return Contains(m_sKind.m_strFileFilter, "*." + ToLower(GetExtension(strPath.toStdString())));
    };
    if (m_pModel && !vPaths.isEmpty() && std::ranges::all_of(vPaths, isListed))
        pEvent->acceptProposedAction();
}

void CAssetPane::dropEvent(QDropEvent* pEvent)
{
    const QStringList vPaths = GetLocalFiles(*pEvent->mimeData());
    if (m_pModel && !vPaths.isEmpty())
    {
        QWidget* pTarget = childAt(pEvent->position().toPoint());
        if (!pTarget || !CanEdit() || !DropFileOn(pTarget, vPaths.front().toStdString()))
            AddFiles(vPaths, EFileSource::Drop);
    }
    pEvent->acceptProposedAction();
    SysApp().RequestRedraw();
}
