/*
 * Lets the user add, rename, reorder and remove entries in a working copy, m_vRows, whose order
 * matches the rows of the list widget. Adding, moving and removing change the copy first, and then
 * FillList rebuilds the widget from it. Renaming in place goes the other way, from the widget into
 * the copy. SetEntries loads the copy and GetEntries returns it in its current order.
 */
#include "editors/assets/AssetAddRemoveDialog.h"

#include "assets/AssetIds.h"
#include "editors/assets/PaneWidgets.h"

#include <QLabel>
#include <QListWidget>

#include <algorithm>

CAssetAddRemoveDialog::CAssetAddRemoveDialog(QWidget* pParent)
    : QDialog(pParent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint), m_pwList(new QListWidget)
{
    setWindowTitle(tr("Add/Remove Assets"));
    setSizeGripEnabled(true);
    m_pwList->setSelectionMode(QAbstractItemView::ExtendedSelection);

    auto* pColumn = new QVBoxLayout(this);
    pColumn->setContentsMargins(3, 3, 3, 3);
    pColumn->setSpacing(3);
    pColumn->addWidget(m_pwList, 1);
    pColumn->addLayout(CreateEditButtons());
    pColumn->addSpacing(3);
    pColumn->addLayout(CreateBottomRow());
    resize(252, 188);

    connect(m_pwList, &QListWidget::itemSelectionChanged, this, &CAssetAddRemoveDialog::SelectionChanged);
    // The item's row serves directly as the index into m_vRows, which is why the two must not get
    // out of step.
    connect(m_pwList, &QListWidget::itemChanged, this, [this](QListWidgetItem* pItem) {
        m_vRows[m_pwList->row(pItem)].m_sEntry.m_strName = pItem->text().toStdString();
    });
}

QLayout* CAssetAddRemoveDialog::CreateEditButtons()
{
    auto* pRow = new QHBoxLayout;
    const auto add = [&](QPushButton* pwButton, void (CAssetAddRemoveDialog::*pfnSlot)()) {
        // Push buttons in a dialog are auto-default, so Enter would press the focused one of these
        // instead of OK.
        pwButton->setAutoDefault(false);
        if (pwButton->icon().isNull())
            pwButton->setFixedWidth(60);
        pRow->addWidget(pwButton);
        connect(pwButton, &QPushButton::clicked, this, pfnSlot);
        // Adding needs no selection; the other buttons are collected so that SelectionChanged can
        // switch them together.
        if (pfnSlot != &CAssetAddRemoveDialog::Add)
            m_vpwSelectionButtons.push_back(pwButton);
    };
    add(new QPushButton(tr("Add")), &CAssetAddRemoveDialog::Add);
    add(new QPushButton(tr("Rename")), &CAssetAddRemoveDialog::Rename);
    pRow->addStretch();
    add(CreateSmallButton("move_up", {}, tr("Move up")), &CAssetAddRemoveDialog::MoveUp);
    add(CreateSmallButton("move_down", {}, tr("Move down")), &CAssetAddRemoveDialog::MoveDown);
    pRow->addStretch();
    add(new QPushButton(tr("Remove")), &CAssetAddRemoveDialog::Remove);
    return pRow;
}

QLayout* CAssetAddRemoveDialog::CreateBottomRow()
{
    auto* pwLock = new QLabel;
    pwLock->setPixmap(AssetBarIcon("lock").pixmap(16));
    m_vpwLegend = {pwLock, new QLabel(tr("- In use"))};

    m_pwOk = new QPushButton(tr("OK"));
    m_pwOk->setDefault(true);
    auto* pwCancel = new QPushButton(tr("Cancel"));
    connect(m_pwOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(pwCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* pRow = new QHBoxLayout;
    for (QWidget* pwLegend : m_vpwLegend)
        pRow->addWidget(pwLegend);
    pRow->addStretch();
    for (QPushButton* pwButton : {m_pwOk, pwCancel})
    {
        pwButton->setFixedWidth(70);
        pRow->addWidget(pwButton);
    }
    return pRow;
}

void CAssetAddRemoveDialog::SetAssetKind(bool bShowLocks, const std::string& strItemNoun, const QString& strTitle)
{
    // Only FillList reads this flag, so rows that are already listed keep their icons until the
    // next rebuild.
    m_bShowLocks = bShowLocks;
    m_strItemNoun = strItemNoun;
    setWindowTitle(strTitle);
    for (QWidget* pwLegend : m_vpwLegend)
        pwLegend->setVisible(bShowLocks);
}

void CAssetAddRemoveDialog::SetEntries(const std::vector<SAssetListEntry>& vEntries,
                                       const std::vector<bool>& vRemovable)
{
    m_vRows.clear();
    for (size_t i = 0; i < vEntries.size(); ++i)
        m_vRows.push_back({vEntries[i], i >= vRemovable.size() || vRemovable[i]});
    // Numbering starts from the number of entries: with three of them, the first name tried ends
    // in 4.
    m_nNameCounter = int(m_vRows.size());
    FillList();
}

std::vector<SAssetListEntry> CAssetAddRemoveDialog::GetEntries() const
{
    std::vector<SAssetListEntry> vEntries;
    for (const SRow& row : m_vRows)
        vEntries.push_back(row.m_sEntry);
    return vEntries;
}

void CAssetAddRemoveDialog::FillList()
{
    m_pwList->clear();
    for (const SRow& row : m_vRows)
    {
        // Text, flags and icon are set before the item joins the list, so they raise no
        // itemChanged and write nothing back into m_vRows.
        auto* pItem = new QListWidgetItem(QString::fromStdString(row.m_sEntry.m_strName));
        pItem->setFlags(pItem->flags() | Qt::ItemIsEditable);
        if (m_bShowLocks)
            pItem->setIcon(AssetBarIcon(row.m_bRemovable ? "empty_lock" : "lock"));
        m_pwList->addItem(pItem);
    }
    // A rebuilt list has nothing selected, and the first fill may raise no selection signal, so
    // the buttons are updated directly.
    SelectionChanged();
    m_pwOk->setFocus();
}

void CAssetAddRemoveDialog::SelectionChanged()
{
    for (QWidget* pwButton : m_vpwSelectionButtons)
        pwButton->setEnabled(m_pwList->selectionModel()->hasSelection());
}

void CAssetAddRemoveDialog::Add()
{
    std::string strName;
    // Counts on until the name is free. With the noun "Map" and three entries, one of them "Map
    // 4", the new one becomes "Map 5". Removing rows does not turn the counter back.
    do
        strName = m_strItemNoun + " " + std::to_string(++m_nNameCounter);
    while (std::ranges::any_of(m_vRows, [&](const SRow& row) { return row.m_sEntry.m_strName == strName; }));
    // The row is removable by default, so a new entry can be taken out again before the list is
    // accepted.
    m_vRows.push_back({{strName, c_nNewAssetId}});
    FillList();
    m_pwList->scrollToBottom();
}

void CAssetAddRemoveDialog::Rename()
{
    // value(0) gives null for an empty selection. With several rows selected, one is edited, and
    // the new text arrives through itemChanged.
    if (QListWidgetItem* pItem = m_pwList->selectedItems().value(0))
        m_pwList->editItem(pItem);
}

void CAssetAddRemoveDialog::Remove()
{
    // Runs from the end, because the widget keeps its old rows until FillList: erasing row i
    // leaves the lower indices matching. Selected rows that are not removable stay.
    for (int i = m_pwList->count() - 1; i >= 0; --i)
    {
        if (m_pwList->item(i)->isSelected() && m_vRows[i].m_bRemovable)
            m_vRows.erase(m_vRows.begin() + i);
    }
    FillList();
}

void CAssetAddRemoveDialog::Move(int nStep)
{
    // The rows in front go first, so that a block moves as a whole.
    const int nCount = m_pwList->count();
    std::vector<int> vMoved;
    // Starts one row in from the end moved towards, so i + nStep stays in range; with fewer than
    // two rows nothing runs. Moving B and C up in A B C D gives B A C D, then B C A D. Each swap
    // touches only the current row and one already passed, so the widget's old selection still
    // fits the rows to come.
    for (int i = nStep < 0 ? 1 : nCount - 2; i >= 0 && i < nCount; i -= nStep)
    {
        if (!m_pwList->item(i)->isSelected())
            continue;
        std::swap(m_vRows[i], m_vRows[i + nStep]);
        vMoved.push_back(i + nStep);
    }

    FillList();
    // The rebuild dropped the selection. Restoring it lets a repeated click move the same rows
    // again.
    for (const int nRow : vMoved)
        m_pwList->item(nRow)->setSelected(true);
    if (!vMoved.empty())
        m_pwList->scrollToItem(m_pwList->item(vMoved.front()));
}
